#include "core/signal_helpers.h"
#include "core/program_profile.h"
#include "core/settings.h"

#include <algorithm>
#include <cstdlib>

namespace vantrel {
namespace {

constexpr int kLastSample = kLeadSamples - 1;  // 3000
constexpr int kLastBeatSample = kBeatSamples - 1;  // 300

// Each x[k], k = 0..lastK in rising order, becomes the integer mean of the
// Width samples after it. Every new x[k] is taken from samples above k that
// are not yet replaced, so a running sum over the original values gives the
// same numbers as summing each window afresh.
template <int Width>
void ForwardMean(uint16_t* x, int lastK) {
  int sum = 0;
  for (int j = 1; j <= Width; ++j) sum += x[j];
  for (int k = 0; k < lastK; ++k) {
    const int leaving = x[k + 1];  // still the original: replaced next round
    x[k] = static_cast<uint16_t>(sum / Width);
    sum += x[k + Width + 1] - leaving;
  }
  x[lastK] = static_cast<uint16_t>(sum / Width);
}

// The mains filter setting: 1 a six-point mean (one 50 Hz period at 300
// samples per second), 2 a five-point mean (one 60 Hz period), else none.
void MainsMean(uint16_t* x, int lastK, int filter) {
  if (filter == 1) ForwardMean<6>(x, lastK);
  else if (filter == 2) ForwardMean<5>(x, lastK);
}

// Window ends after the +10/-10 margins, clamped into an array of `size`
// samples; false when the window is empty.
bool WindowBounds(std::size_t size, int from, int to, int& lo, int& hi) {
  const long long first = static_cast<long long>(from) + 10;
  const long long last = static_cast<long long>(to) - 10;
  if (last < first || size == 0) return false;
  const long long clampedFirst = std::max(first, 0LL);
  const long long clampedLast = std::min(last, static_cast<long long>(size) - 1);
  if (clampedLast < clampedFirst) return false;
  lo = static_cast<int>(clampedFirst);
  hi = static_cast<int>(clampedLast);
  return true;
}

}  // namespace

void FilterLead(LeadSamples& x, int code, int filter) {
  if (code != kNoSpikeClampCode) {
    // Large jumps: recorder spikes. (prev is x[i - 1] as already clamped.)
    int prev = x[9];
    for (int i = 10; i <= kLastSample; ++i) {
      if (std::abs(x[i] - prev) > 500) x[i] = static_cast<uint16_t>(prev);
      prev = x[i];
    }
    // Smaller jumps that do not persist six samples later.
    prev = x[9];
    for (int i = 10; i <= 2990; ++i) {
      if (std::abs(x[i] - prev) > 200 && std::abs(x[i] - x[i + 6]) > 140) x[i] = static_cast<uint16_t>(prev);
      prev = x[i];
    }
  }
  uint16_t m = x[0];
  for (uint16_t v : x) m = std::min(m, v);
  for (auto& v : x) v = static_cast<uint16_t>(v - m);
  MainsMean(x.data(), 2994, filter);
  std::fill(x.begin() + 2994, x.end(), x[2993]);
}

void FilterLeadsForReferenceEditor(AppState& state) {
  constexpr std::array<int, 12> kCodes = {1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 5, 6};
  for (int lead = kLeadI; lead <= kLeadV6; ++lead) {
    FilterLead(state.LeadBuffers[lead], kCodes[lead], state.settings.Filter);
  }
}

void FilterBeat(BeatSamples& x, int filter, int jumpLimit) {
  // The minimum is taken before the jump clamp; the clamp only copies
  // existing values, so no sample falls below it.
  const uint16_t m = *std::min_element(x.begin(), x.end());
  for (int i = 10; i <= kLastBeatSample; ++i) {
    if (std::abs(x[i] - x[i - 1]) > jumpLimit) x[i] = x[i - 1];
  }
  for (auto& v : x) v = static_cast<uint16_t>(v - m);

  // Second baseline step over the beat's inner part, leaving its lowest
  // sample at 1 (or 0).
  uint16_t m2 = 60000;
  for (int j = 11; j <= 290; ++j) m2 = std::min(m2, x[j]);
  if (m2 > 0) m2 = static_cast<uint16_t>(m2 - 1);
  for (auto& v : x) {
    if (v > m2) v = static_cast<uint16_t>(v - m2);
  }

  MainsMean(x.data(), 294, filter);
  std::fill(x.begin() + 294, x.end(), x[293]);
}

uint16_t MinInWindow(std::span<const uint16_t> lead, int from, int to) {
  int lo = 0, hi = 0;
  if (!WindowBounds(lead.size(), from, to, lo, hi)) return 60000;
  return *std::min_element(lead.begin() + lo, lead.begin() + hi + 1);
}

uint16_t MaxInWindow(std::span<const uint16_t> lead, int from, int to) {
  int lo = 0, hi = 0;
  if (!WindowBounds(lead.size(), from, to, lo, hi)) return 0;
  return *std::max_element(lead.begin() + lo, lead.begin() + hi + 1);
}

int DetectHeartRate(const LeadBufferSet& leads, const BeatDetectionSettings& settings, int& maxFreq,
                    const BeatDetectionOutput& out) {
  // Slope curve: the 12-sample rise or fall summed over the eight measured
  // leads, centred on its sample. A sum of 65000 or more (a saturated or
  // disconnected lead) leaves the entry 0. The sums start at i = 12 so the
  // loops cover a multiple of four samples and vectorise; that first sum is
  // not used.
  std::array<int, kLeadSamples> sums{};
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6}) {
    const uint16_t* x = leads[lead].data();
    for (int i = 12; i <= 2999; ++i) {
      const uint16_t a = x[i];
      const uint16_t b = x[i - 12];
      sums[i] += static_cast<uint16_t>(a > b ? a - b : b - a);  // |a - b| fits 16 bits
    }
  }
  LeadSamples slope{};
  for (int i = 12; i <= 2999; ++i) {
    slope[i - 6] = sums[i] < 65000 ? static_cast<uint16_t>(sums[i]) : uint16_t{0};
  }
  slope[6] = 0;
  FilterLead(slope, kNoSpikeClampCode, settings.Filter);

  const int top = *std::max_element(slope.begin() + 20, slope.begin() + 2981);
  // 64-bit products here and for the RR tolerance, so that an edited
  // setting cannot overflow.
  const int threshold = static_cast<int>(static_cast<long long>(settings.FREQSENS) * top / 100);
  auto above = [&](int i) { return slope[i] > threshold; };

  // Counting pass: a beat, then a refractory step of 18000 div MAXFREQ.
  out.RPeakCount = 0;
  out.RPeakMarks.fill(0);
  out.RPeaks.fill(1);
  int count = 0;
  int first = 140;
  int last = 2860;
  bool seen = false;
  int i = 9;
  while (i <= kLastSample) {
    if (!above(i)) {
      ++i;
      continue;
    }
    ++count;
    out.RPeaks[out.RPeakCount] = i;
    out.RPeakMarks[out.RPeakCount] = i;
    ++out.RPeakCount;
    if (out.RPeakCount > 59) out.RPeakCount = 59;  // further beats overwrite entry 59
    if (!seen) first = i;
    else last = i;
    seen = true;
    // A zero MAXFREQ gets its default; so does a negative one, whose
    // backward step would never let the pass end.
    if (maxFreq <= 0) maxFreq = settings.countingMaxFreqDefault;
    const int step = 18000 / maxFreq;
    if (i < 2920 && i + step < 3000) i = i + step + 1;
    else break;
  }

  // A lone beat gives no interval. The rate is then taken over the default
  // span, as with no beat at all, unless the beat lies before that span's
  // start: a beat late in the record would otherwise give an absurd rate
  // (180000 div (2860 - p)) or a negative one.
  if (count == 1 && first > 140) first = 140;
  if (first - 1 > last) {
    first = 150;
    last = 2850;
  }
  if (count == 0 || count == 1) count = 11;
  if (last == first) last = last + 1;

  const int meanRr = (last - first) / (count - 1);
  const int tolerance = static_cast<int>(static_cast<long long>(settings.ARSENS) * meanRr / 100);
  const int lower = meanRr - tolerance;
  const int upper = meanRr + tolerance;

  // Rhythm pass: intervals between successive beats, stepped by
  // 30000 div MAXFREQ, judged against the mean RR.
  auto rhythmStep = [&] {
    if (maxFreq <= 0) maxFreq = settings.rhythmMaxFreqDefault;
    return 30000 / maxFreq;
  };
  out.IrregularRhythm = 0;
  int prev = 140;
  int cur = 2860;
  int deviations = 0;
  i = 29;
  while (i <= kLastSample && !above(i)) ++i;
  if (i <= kLastSample) prev = i;
  else i = kLastSample;
  // A beat before 2900 here was also counted above, so MAXFREQ is already
  // positive and rhythmStep leaves it alone.
  i = i < 2900 ? i + rhythmStep() : kLastSample;
  do {
    // cur keeps the last beat when the scan finds none, so the last beat is
    // then judged against itself: an interval of 0, one deviation below the
    // tolerance. That counting sets how sensitive the irregular flag is, and
    // stored conclusions and formulas were made with it.
    if (i < 2900) {
      do {
        ++i;
      } while (i < 2900 && !above(i));
      if (above(i)) cur = i;
    }
    const int d = cur - prev;
    if (d > upper) ++deviations;
    if (d < lower) ++deviations;
    if (deviations > 2) out.IrregularRhythm = 1;
    prev = cur;
    const int step = rhythmStep();
    i = i < 2900 ? i + step : kLastSample;
  } while (i <= 2930);

  return (count - 1) * 18000 / (last - first);
}

int DetectHeartRate(AppState& state, const BeatDetectionSettings& settings, int& maxFreq) {
  BeatDetectionSettings own = settings;
  own.countingMaxFreqDefault = state.Profile().heartRate.countingMaxFreqDefault;
  own.rhythmMaxFreqDefault = state.Profile().heartRate.rhythmMaxFreqDefault;
  return DetectHeartRate(state.LeadBuffers, own, maxFreq,
                         {state.RPeaks, state.RPeakMarks, state.RPeakCount, state.IrregularRhythm});
}

}  // namespace vantrel
