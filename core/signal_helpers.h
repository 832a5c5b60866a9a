#pragma once
// Signal helpers every subsystem calls: the display treatment of a lead and of
// an averaged beat, the R-peak and heart-rate detector, and window extremes.
// Their numbers are shared by screen, printer, PDF, measurements and the
// comparator, so the integer arithmetic here is exact and must stay so.

#include <array>
#include <cstdint>
#include <span>

#include "core/app_state.h"

namespace vantrel {

constexpr int kBeatSamples = 301;  // an averaged beat: samples 0..300
using BeatSamples = std::array<uint16_t, kBeatSamples>;
using RPeakList = std::array<int, 61>;

// The channel code that skips the spike clamp (used for the detector's own
// slope curve, which is not a lead).
constexpr int kNoSpikeClampCode = 30;

// In place on samples 0..3000: spike clamp (unless code is 30), minimum
// removed, forward mains mean chosen by the Filter setting (1: six points,
// 2: five points, other: none), tail 2994..3000 filled from 2993.
void FilterLead(LeadSamples& x, int code, int filter);

// What the reference-point editor is shown: the twelve leads I to V6 of
// LeadBuffers filtered in place with FilterLead, codes 1 to 6 for I to aVF
// and 5, 6, 5, 6, 5, 6 for V1 to V6 (none is 30, so the spike clamp always
// applies), by the Filter setting.
void FilterLeadsForReferenceEditor(AppState& state);

// In place on samples 0..300 of an averaged beat: minimum removed, jump clamp
// (a step of more than jumpLimit counts between neighbours keeps the sample
// before it), second baseline step, mains mean by Filter, tail 294..300
// filled from 293.
inline constexpr int kBeatJumpLimit = 800;
void FilterBeat(BeatSamples& x, int filter, int jumpLimit = kBeatJumpLimit);

// Minimum / maximum of samples from+10 .. to-10, both ends included; 60000 /
// 0 when that window is empty. The window is clamped into the array.
uint16_t MinInWindow(std::span<const uint16_t> lead, int from, int to);
uint16_t MaxInWindow(std::span<const uint16_t> lead, int from, int to);

// Settings the beat detector reads (the FREQUENCY settings and Filter).
struct BeatDetectionSettings {
  int Filter = 1;
  int FREQSENS = 60;  // threshold, percent of the slope curve's maximum
  int ARSENS = 20;    // RR tolerance of the rhythm test, percent
  // MAXFREQ in place of a setting of 0 or below: in the counting pass and in
  // the rhythm test (the program's own, HeartRateProfile).
  int countingMaxFreqDefault = 300;
  int rhythmMaxFreqDefault = 260;
};

// Where the detector leaves its results (normally the AppState fields).
struct BeatDetectionOutput {
  RPeakList& RPeaks;       // beat positions, empty entries 1
  RPeakList& RPeakMarks;   // the same positions, empty entries 0
  int& RPeakCount;         // at most 59
  uint8_t& IrregularRhythm;
};

// R-peak detection over leads I, II and V1..V6 of the current record.
// Returns beats per minute and fills the output. maxFreq is the MAXFREQ
// setting (highest rate in beats per minute counted: after a beat the count
// resumes 18000 div maxFreq samples on); a value of 0 or below is replaced in
// place by the settings' defaults (countingMaxFreqDefault, or
// rhythmMaxFreqDefault in the rhythm test), as the setting's zero default is.
// Every value ends both passes: a step of 0 (a MAXFREQ above 18000) still
// moves on by a sample.
int DetectHeartRate(const LeadBufferSet& leads, const BeatDetectionSettings& settings, int& maxFreq,
                    const BeatDetectionOutput& out);

// The heart rate the comparator, its calibration and a confirmed report
// take: a rate below 30 becomes `belowRange` (30; the comparator's scoring
// of library recordings uses 40), a rate above 300 becomes 72 (not 300).
constexpr int kLowestHeartRate = 30;
constexpr int kHighestHeartRate = 300;
constexpr int kRateAboveHighest = 72;
constexpr int HeartRateInRange(int rate, int belowRange = kLowestHeartRate) {
  if (rate < kLowestHeartRate) return belowRange;
  if (rate > kHighestHeartRate) return kRateAboveHighest;
  return rate;
}

// The same on the state's current record, filling RPeaks, RPeakMarks,
// RPeakCount and IrregularRhythm of the state, with the running program's
// defaults for a MAXFREQ of 0 (ProgramProfile::heartRate) in place of those
// `settings` holds.
int DetectHeartRate(AppState& state, const BeatDetectionSettings& settings, int& maxFreq);

}  // namespace vantrel
