#pragma once
// A synthetic 12-lead ECG with known beats, for tests that need exact answers.
//
// Each beat is a chain of straight segments between knots (P onset, P peak, P
// end, QRS onset, Q trough, R peak, S trough, QRS end, T onset, T peak, T end),
// so every wave's extreme is an exact integer at a known sample and neighbours
// are strictly smaller whenever the wave rises by at least one count per
// sample. Amplitudes are deflections in raw counts in the voltage sense
// (positive = up; 18 counts per mm, 180 per mV); the stored sample is
// baseline − deflection, because a larger raw value is a more negative voltage.
// The eight measured channels (I, II, V1..V6) carry the beats scaled per lead;
// the auxiliary channel is constant. Samples are clamped to 0..4095.

#include <array>
#include <cstdint>
#include <vector>

#include "core/ecg_record_format.h"

namespace vantrel::fixtures {

constexpr int kMeasuredChannels = 8;  // I, II, V1..V6 in file order

enum class Wave { P, Q, R, S, T, ST };

// Deflections from the baseline; Q and S are usually negative.
struct WaveAmplitudes {
  int p = 27;
  int q = -18;
  int r = 216;
  int s = -54;
  int t = 54;
  int st = 0;  // level of the ST segment (QRS end to T onset)
};

// Knot positions in samples relative to the R peak; must increase strictly.
// Defaults: P 90 ms, PR 150 ms, QRS 100 ms, QT 400 ms at 300 samples per second.
struct BeatShape {
  int pOnset = -60;
  int pPeak = -47;
  int pEnd = -33;
  int qrsOnset = -15;
  int qTrough = -7;
  int sTrough = 7;
  int qrsEnd = 15;
  int tOnset = 45;
  int tPeak = 75;
  int tEnd = 105;
};

struct SyntheticEcgParams {
  // Regular rhythm: R-R interval 18000 / heartRate samples from firstRPeak on,
  // as many whole beats as fit in the record. Ignored when rPeaks is given.
  int heartRate = 60;
  int firstRPeak = 100;
  // Explicit R-peak positions (0..2999, increasing) for an irregular rhythm;
  // beats reaching past either end are cut off.
  std::vector<int> rPeaks;
  WaveAmplitudes amplitudes;
  BeatShape shape;
  // Per measured channel (I, II, V1..V6); a deflection is round(factor × amplitude).
  std::array<double, kMeasuredChannels> leadFactors{1, 1, 1, 1, 1, 1, 1, 1};
  int baseline = 2048;
  uint16_t auxValue = 400;
  // Uniform noise of ± noiseAmplitude counts on the measured channels, seeded.
  int noiseAmplitude = 0;
  uint32_t noiseSeed = 1;
  // No beats at all: every measured channel at the baseline.
  bool flatLine = false;
};

// Ground truth of one beat (absolute sample indices, possibly outside 0..2999
// for a beat cut off at either end).
struct SyntheticBeat {
  int rPeak = 0;
  int pOnset = 0, pPeak = 0, pEnd = 0;
  int qrsOnset = 0, qTrough = 0, qrsEnd = 0, sTrough = 0;
  int tOnset = 0, tPeak = 0, tEnd = 0;
  bool complete = true;  // P onset and T end inside the record
};

struct SyntheticEcg {
  RecordChannels channels{};  // file order: I, II, V1..V6, aux
  std::vector<SyntheticBeat> beats;
  int baseline = 2048;
  std::array<WaveAmplitudes, kMeasuredChannels> leadAmplitudes{};  // after the lead factors

  std::vector<int> RPeaks() const;
  // Deflection of a wave's extreme in a measured channel, and its raw value.
  int Deflection(int channel, Wave wave) const;
  int RawValue(int channel, Wave wave) const { return baseline - Deflection(channel, wave); }
};

// Deterministic: the same parameters give the same samples. Throws
// std::invalid_argument for knots that do not increase, R peaks out of range
// or out of order, overlapping beats or a heart rate of 0 or less.
SyntheticEcg GenerateSyntheticEcg(const SyntheticEcgParams& params = {});

}  // namespace vantrel::fixtures
