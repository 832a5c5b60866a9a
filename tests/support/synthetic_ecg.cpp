/*
 * Generates a synthetic ECG. It validates the beat-shape knots, scales the amplitudes per lead,
 * and places R peaks either explicitly or from the heart rate. It then records each beat's
 * ground-truth indices. Each measured channel is rendered as baseline minus a piecewise-linear
 * deflection, plus optional seeded noise, clamped to 0..4095. The auxiliary channel is filled with
 * a constant last.
 */
#include "tests/support/synthetic_ecg.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace vantrel::fixtures {
namespace {

struct Knot {
  int offset;
  int value;
};

std::array<Knot, 11> Knots(const BeatShape& s, const WaveAmplitudes& a) {
  // Knots follow BeatShape order with the R peak at offset 0. QRS end and T onset both sit at the
  // st level, so the ST segment is flat.
  return {{{s.pOnset, 0}, {s.pPeak, a.p}, {s.pEnd, 0}, {s.qrsOnset, 0}, {s.qTrough, a.q}, {0, a.r},
           {s.sTrough, a.s}, {s.qrsEnd, a.st}, {s.tOnset, a.st}, {s.tPeak, a.t}, {s.tEnd, 0}}};
}

int Scale(double factor, int amplitude) { return static_cast<int>(std::lround(factor * amplitude)); }

WaveAmplitudes ScaleAmplitudes(const WaveAmplitudes& a, double f) {
  return {Scale(f, a.p), Scale(f, a.q), Scale(f, a.r), Scale(f, a.s), Scale(f, a.t), Scale(f, a.st)};
}

// Deflection at `offset` from the R peak: linear between knots, 0 outside.
int DeflectionAt(const std::array<Knot, 11>& knots, int offset) {
  // Strict bounds make samples at or beyond the outer knots 0.
  if (offset <= knots.front().offset || offset >= knots.back().offset) return 0;
  for (std::size_t k = 1; k < knots.size(); ++k) {
    const Knot& b = knots[k];
    // Finds the first knot at or past the offset and interpolates from the one before it. At -53
    // between (-60, 0) and (-47, 27), u = 7/13, giving 14.54, which rounds to 15.
    if (offset > b.offset) continue;
    const Knot& a = knots[k - 1];
    const double u = double(offset - a.offset) / double(b.offset - a.offset);
    return static_cast<int>(std::lround(a.value + (b.value - a.value) * u));
  }
  return 0;
}

std::vector<int> RPeakPositions(const SyntheticEcgParams& p) {
  std::vector<int> peaks = p.rPeaks;
  if (peaks.empty()) {
    if (p.heartRate <= 0) throw std::invalid_argument("heart rate must be positive");
    // The R-R interval is in samples with integer division. 60 bpm gives 300, while 70 bpm gives
    // 257.
    const int rr = 18000 / p.heartRate;
    if (rr <= 0) throw std::invalid_argument("heart rate too high");
    // Peaks are generated only while the T end fits in the record. Defaults give 100, 400, 700, …
    // until r + 105 > kRecordSamples − 1. The first beat's P onset is not checked against 0.
    for (int r = p.firstRPeak; r + p.shape.tEnd <= kRecordSamples - 1; r += rr) peaks.push_back(r);
  }
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    // These checks apply to explicit and generated peaks alike.
    if (peaks[i] < 0 || peaks[i] >= kRecordSamples) throw std::invalid_argument("R peak outside the record");
    if (i > 0 && peaks[i] <= peaks[i - 1]) throw std::invalid_argument("R peaks must increase");
  }
  return peaks;
}

}  // namespace

std::vector<int> SyntheticEcg::RPeaks() const {
  std::vector<int> out;
  for (const auto& b : beats) out.push_back(b.rPeak);
  return out;
}

// leadAmplitudes.at throws std::out_of_range for a channel outside 0..7.
int SyntheticEcg::Deflection(int channel, Wave wave) const {
  const WaveAmplitudes& a = leadAmplitudes.at(static_cast<std::size_t>(channel));
  switch (wave) {
    case Wave::P: return a.p;
    case Wave::Q: return a.q;
    case Wave::R: return a.r;
    case Wave::S: return a.s;
    case Wave::T: return a.t;
    case Wave::ST: return a.st;
  }
  return 0;
}

SyntheticEcg GenerateSyntheticEcg(const SyntheticEcgParams& params) {
  const BeatShape& s = params.shape;
  const auto shapeKnots = Knots(s, params.amplitudes);
  // The check includes the fixed R knot at 0, so a positive qTrough or a negative sTrough fails
  // here.
  for (std::size_t k = 1; k < shapeKnots.size(); ++k) {
    if (shapeKnots[k].offset <= shapeKnots[k - 1].offset) {
      throw std::invalid_argument("beat shape knots must increase");
    }
  }

  SyntheticEcg ecg;
  ecg.baseline = params.baseline;
  for (int c = 0; c < kMeasuredChannels; ++c) {
    ecg.leadAmplitudes[c] = ScaleAmplitudes(params.amplitudes, params.leadFactors[c]);
  }

  std::vector<int> peaks;
  if (!params.flatLine) peaks = RPeakPositions(params);
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const int r = peaks[i];
    SyntheticBeat b;
    b.rPeak = r;
    b.pOnset = r + s.pOnset;
    b.pPeak = r + s.pPeak;
    b.pEnd = r + s.pEnd;
    b.qrsOnset = r + s.qrsOnset;
    b.qTrough = r + s.qTrough;
    b.qrsEnd = r + s.qrsEnd;
    b.sTrough = r + s.sTrough;
    b.tOnset = r + s.tOnset;
    b.tPeak = r + s.tPeak;
    b.tEnd = r + s.tEnd;
    // Explicit peaks near either end give cut-off beats. Their indices may lie outside the record,
    // and those beats are marked incomplete.
    b.complete = b.pOnset >= 0 && b.tEnd <= kRecordSamples - 1;
    // Touching beats are allowed; overlapping ones are not. With the default shape, R peaks fewer
    // than 165 samples apart (105 − (−60)) throw.
    if (!ecg.beats.empty() && b.pOnset < ecg.beats.back().tEnd) {
      throw std::invalid_argument("beats overlap: P onset before the previous T end");
    }
    ecg.beats.push_back(b);
  }

  std::mt19937 rng(params.noiseSeed);
  // Span is 2A + 1 values. For A = 3 that is 7, and rng() % 7 − 3 lies in −3..3. A negative
  // amplitude gives a span of 1, and the noise step is skipped.
  const uint32_t noiseSpan = static_cast<uint32_t>(2 * std::max(params.noiseAmplitude, 0) + 1);
  for (int c = 0; c < kMeasuredChannels; ++c) {
    const auto knots = Knots(s, ecg.leadAmplitudes[c]);
    auto& out = ecg.channels[c];
    // Samples outside every beat keep a deflection of 0 and come out at the baseline.
    std::vector<int> deflection(kRecordSamples, 0);
    for (const auto& b : ecg.beats) {
      // Loop bounds are clipped to the record so cut-off beats draw only their visible part.
      for (int x = std::max(0, b.pOnset); x <= std::min(kRecordSamples - 1, b.tEnd); ++x) {
        deflection[x] = DeflectionAt(knots, x - b.rPeak);
      }
    }
    for (int x = 0; x < kRecordSamples; ++x) {
      // Subtracting follows the raw-value convention. With an R of 216 and a baseline of 2048 the
      // stored peak is 1832.
      int v = params.baseline - deflection[x];
      // Drawn per sample in a fixed order, mapped without a distribution
      // object so every standard library gives the same sequence.
      if (params.noiseAmplitude > 0) v += static_cast<int>(rng() % noiseSpan) - params.noiseAmplitude;
      // Clamping before the narrowing cast keeps extreme values from wrapping in uint16_t.
      out[x] = static_cast<uint16_t>(std::clamp(v, 0, 4095));
    }
  }
  // Written after the measured channels are rendered, so the constant is the channel's final
  // content.
  ecg.channels[kChannelAux].fill(params.auxValue);
  return ecg;
}

}  // namespace vantrel::fixtures
