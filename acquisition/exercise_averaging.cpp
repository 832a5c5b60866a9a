/*
 * Holds the table of eight lead triples offered by the recording window, and the arithmetic around
 * it. TripleOf looks a triple up, and TripleChoiceItems builds the choice list from the same
 * table. SmoothTail6 smooths a lead in place, and AverageTripleBeats averages each triple's three
 * leads over the beats that BeatsToAverage keeps. The remaining functions step the sensitivity
 * buttons and give a heart rate that falls back to 72.
 */
#include "acquisition/exercise_averaging.h"

#include <algorithm>

namespace vantrel {

namespace {

// For item 0 the averaged leads (II, V2, V5) differ from the drawn ones (I, II, V1). Only item 1
// lists kTripleLeadD3, in both arrays.
const std::array<LeadTriple, kTripleItemCount> kTriples = {{
    {"D1 D2 V1-V6", {kLeadI, kLeadII, kLeadV1}, {kLeadII, kLeadV2, kLeadV5}, {"D1", "D2", "V1"}},
    {"D1 D2 D3", {kLeadI, kLeadII, kLeadIII}, {kLeadI, kLeadII, kTripleLeadD3}, {"D1", "D2", "D3"}},
    {"V1 V2 V3", {kLeadV1, kLeadV2, kLeadV3}, {kLeadV1, kLeadV2, kLeadV3}, {"V1", "V2", "V3"}},
    {"V4 V5 V6", {kLeadV4, kLeadV5, kLeadV6}, {kLeadV4, kLeadV5, kLeadV6}, {"V4", "V5", "V6"}},
    {"D2 V1 V5", {kLeadII, kLeadV1, kLeadV5}, {kLeadII, kLeadV1, kLeadV5}, {"D2", "V1", "V5"}},
    {"D2 V1 V6", {kLeadII, kLeadV1, kLeadV6}, {kLeadII, kLeadV1, kLeadV6}, {"D2", "V1", "V6"}},
    {"D2 V2 V5", {kLeadII, kLeadV2, kLeadV5}, {kLeadII, kLeadV2, kLeadV5}, {"D2", "V2", "V5"}},
    {"D2 V2 V6", {kLeadII, kLeadV2, kLeadV6}, {kLeadII, kLeadV2, kLeadV6}, {"D2", "V2", "V6"}},
}};

}  // namespace

const LeadTriple& TripleOf(int item) {
  if (item < 0 || item >= kTripleItemCount) item = 0;
  return kTriples[item];
}

QStringList TripleChoiceItems() {
  QStringList items;
  // The list is built from the same table TripleOf reads, so choice position n always selects
  // triple n.
  for (const LeadTriple& t : kTriples) items.append(QString::fromLatin1(t.text));
  return items;
}

void SmoothTail6(LeadSamples& x, int a) {
  const int from = std::max(0, a - 36);
  // The upper bound keeps n + 6 inside the buffer. For a = 300 the pass covers n = 264 .. 294 and
  // reads up to sample 300.
  const int to = std::min(a - 6, kLeadSamples - 7);
  for (int n = from; n <= to; ++n) {
    int sum = 0;
    for (int k = 1; k <= 6; ++k) sum += x[n + k];
    x[n] = static_cast<uint16_t>(sum / 6);
  }
}

int AverageTripleBeats(const LeadBufferSet& leads, const RPeakList& rPeaks, int triple, int filter,
                       AverageBeatSet& beats) {
  const LeadTriple& t = TripleOf(triple);
  // The beat list is computed once and shared by the three leads. Each average is therefore taken
  // over the same beats, whose count is returned.
  const AveragedBeatList averaged = BeatsToAverage(rPeaks, kExerciseRLimit);
  for (int k = 0; k < 3; ++k) {
    const int lead = t.averaged[k];
    if (lead == kTripleLeadD3) {
      beats[k] = AverageBeatSamples(
          [&](int n) { return int32_t(leads[kLeadII][n]) - int32_t(leads[kLeadI][n]) + 4096; },
          averaged.Peaks(), kBeatSamplesSummed);
    } else {
      beats[k] = AverageBeatSamples([&](int n) { return leads[lead][n]; }, averaged.Peaks(), kBeatSamplesSummed);
    }
    FilterBeat(beats[k], filter);
  }
  return averaged.count;
}

int RecordingFreqSensDown(int freqSens) { return freqSens > 11 ? freqSens - 9 : freqSens; }

int RecordingFreqSensUp(int freqSens) { return freqSens < 91 ? freqSens + 8 : freqSens; }

int DetectLiveHeartRate(AppState& state) { return DetectStateHeartRate(state); }

int MeasureHeartRate(AppState& state) {
  const int rate = DetectLiveHeartRate(state);
  return rate == 0 ? 72 : rate;
}

}  // namespace vantrel
