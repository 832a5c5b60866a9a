#include "analysis/measurements.h"
#include "core/program_profile.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr int kLastSample = kLeadSamples - 1;  // 3000

int ClampIndex(int i) { return std::clamp(i, 0, kLastSample); }

// One sample, the index clamped into the lead.
int At(const LeadSamples& x, int i) { return x[ClampIndex(i)]; }

// Raw counts to tenths of a millimetre (18 counts per millimetre).
int ToTenths(int raw) { return raw * 10 / 18; }

// Six samples around the onset and six around the end of a wave.
int WaveBaseline(const LeadSamples& x, int on, int end) {
  int sum = 0;
  for (int i = on - 4; i <= on + 1; ++i) sum += At(x, i);
  for (int i = end - 1; i <= end + 4; ++i) sum += At(x, i);
  return sum / 12;
}

// Mean of six samples, two before the peak and three after it.
int PeakLevel(const LeadSamples& x, int peak) {
  int sum = 0;
  for (int i = peak - 2; i <= peak + 3; ++i) sum += At(x, i);
  return sum / 6;
}

// Shared by the P and T routines: baseline, strongest deviation in one
// direction over from..to (the first of equal ones), level around it.
int WaveAmplitude(const LeadSamples& x, int on, int end, int from, int to, bool upward) {
  const int base = WaveBaseline(x, on, end);
  int best = 0;
  int peak = on + 6;
  for (int i = from; i <= to; ++i) {
    const int deviation = upward ? base - At(x, i) : At(x, i) - base;
    if (deviation > best) {
      best = deviation;
      peak = i;
    }
  }
  return ToTenths(base - PeakLevel(x, peak));
}

}  // namespace

RefPointSet ClampedRefPoints(const RefPointSet& ref) {
  RefPointSet out{};
  for (size_t k = 0; k < ref.size(); ++k) out[k] = ClampIndex(ref[k]);
  return out;
}

int AxisAmplitude(const LeadBufferSet& leads, int kind, int from, int to, Build build) {
  from = ClampIndex(from);
  to = ClampIndex(to);
  const LeadSamples& leadI = leads[kLeadI];
  const LeadSamples& leadII = leads[kLeadII];
  int result = 0;
  if (kind == 1) {
    int base;
    if (ProfileOf(build).leadIBaselineOverSixSamples) {
      int sum = 0;
      for (int i = from - 4; i <= from + 1; ++i) sum += At(leadI, i);
      base = sum / 6;
    } else {
      base = (At(leadI, from - 2) + At(leadI, from + 1)) / 2;
    }
    for (int i = from; i <= to; ++i) {
      const int d = base - At(leadI, i);
      if (std::abs(d) > std::abs(result)) result = d;
    }
  } else if (kind == 6) {
    // aVF without its +4096 offset, which cancels in the difference.
    auto w = [&](int i) { return 2 * At(leadII, i) - At(leadI, i); };
    const int base = (w(from - 2) + w(from + 1)) / 4;
    for (int i = from; i <= to; ++i) {
      const int d = base - w(i) / 2;
      if (std::abs(d) > std::abs(result)) result = d;
    }
  }
  return result;
}

double FrontalAxis(const LeadBufferSet& leads, int onset, int end, Build build) {
  const int y = AxisAmplitude(leads, 6, onset, end, build);
  const int x = AxisAmplitude(leads, 1, onset, end, build);
  return std::atan2(static_cast<double>(y), static_cast<double>(x)) * 57.0;
}

int DoublePeakV1V2(const LeadBufferSet& leads, const RefPointSet& current,
                   const std::array<int32_t, 7>& stored) {
  const LeadSamples& x = leads[kLeadV1];
  const LeadSamples& y = leads[kLeadV2];
  const int pOn = ClampIndex(current[kPOnset]);
  const int pEnd = ClampIndex(current[kPEnd]);
  const int storedPEnd = ClampIndex(stored[kPEnd]);

  // Both leads share these four; the V2 searches deliberately do not reset
  // what the V1 searches left (0 = the highest level on the screen).
  int k1 = 0, l1 = 0, k2 = 0, l2 = 0;

  const int firstFrom = std::max(pOn, 36);
  const int firstTo = std::max(pOn + (2 * (pEnd - pOn)) / 3, 36);

  // A: first strong peak in the first two thirds of the P wave of V1, or else
  // the last weak one.
  const int xOn = At(x, pOn);
  for (int i = firstFrom; i <= firstTo; ++i) {
    const int v = At(x, i);
    if (v < At(x, i - 12) - 14 && v < At(x, i + 12) - 6 && v < xOn) {
      k1 = i;
      l1 = v;
      if (v < At(x, i + 12) - 14) break;
    }
  }
  // B: backward from P end for a second peak of V1.
  for (int i = std::max(pEnd, 36); i >= std::max(k1 + 10, 36); --i) {
    const int v = At(x, i);
    if (v < At(x, i - 12) - 6 && v < At(x, i + 18) - 6 && v < xOn) {
      if (v < At(x, i - 12) - 14 && v < At(x, i + 18) - 14) {
        k2 = i;
        l2 = v;
      }
      break;
    }
  }
  const bool doubleInV1 = l1 < xOn - 12 && l2 < xOn - 24 && k1 + 8 < k2;

  // C and D: the same in V2 with a narrower neighbourhood.
  const int yOn = At(y, pOn);
  auto v2Peak = [&](int i) {
    const int v = At(y, i);
    return v < At(y, i - 6) - 14 && v < At(y, i + 6) - 14 && v < yOn;
  };
  for (int i = firstFrom; i <= firstTo; ++i) {
    if (v2Peak(i)) {
      k1 = i;
      l1 = At(y, i);
      break;
    }
  }
  for (int i = std::max(k1 + 6, 36); i <= std::max(storedPEnd, 36); ++i) {
    if (v2Peak(i)) {
      l2 = At(y, i);
      break;
    }
  }
  const bool doubleInV2 = l1 < yOn - 14 && l2 < yOn - 16 && l2 < l1;

  return (doubleInV1 || doubleInV2) ? 1 : 0;
}

int StLevel(const LeadSamples& lead, const RefPointSet& ref, int kind) {
  static constexpr std::array<int, 5> kOffsets{0, 4, 9, 15, 21};
  if (kind < 0 || kind >= static_cast<int>(kOffsets.size())) return 0;
  const RefPointSet p = ClampedRefPoints(ref);
  int baseSum = 0;
  for (int i = p[kQrsOnset] - 5; i <= p[kQrsOnset]; ++i) baseSum += At(lead, i);
  for (int i = p[kTEnd]; i <= p[kTEnd] + 5; ++i) baseSum += At(lead, i);
  const int base = baseSum / 2;  // six times the mean of the twelve
  const int from = p[kQrsEnd] + kOffsets[kind];
  int level = 0;
  for (int i = from; i <= from + 5; ++i) level += At(lead, i);
  return (base - level) * 10 / 108;  // 108 = 6 * 18
}

int PPositiveAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  // Without a P onset (unset points are 1) there is no baseline: no P wave.
  if (!(p[kPOnset] > 4 && p[kPEnd] > 1)) return 0;
  const int r = WaveAmplitude(lead, p[kPOnset], p[kPEnd], p[kPOnset] + 2, p[kPEnd] - 2, true);
  return std::max(r, 0);
}

int PNegativeAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  if (!(p[kPOnset] > 4)) return 0;
  const int r = WaveAmplitude(lead, p[kPOnset], p[kPEnd], p[kPOnset] + 2, p[kPEnd] - 2, false);
  return std::min(r, 0);
}

int TPositiveAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  const int r = WaveAmplitude(lead, p[kTOnset], p[kTEnd], p[kTOnset] + 4, p[kTEnd] - 4, true);
  return std::max(r, 0);
}

int TNegativeAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  const int r = WaveAmplitude(lead, p[kTOnset], p[kTEnd], p[kTOnset] + 4, p[kTEnd] - 4, false);
  return std::min(r, 0);
}

int THalfAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  const int mid = p[kTOnset] + (p[kTEnd] - p[kTOnset]) / 2;
  const int base = WaveBaseline(lead, p[kTOnset], p[kTEnd]);
  return ToTenths(base - PeakLevel(lead, mid));
}

int RAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  int lowest = 65535;
  for (int i = p[kQrsOnset]; i <= p[kQrsEnd]; ++i) lowest = std::min(lowest, At(lead, i));
  const int reference = (At(lead, p[kQrsOnset]) + At(lead, p[kQrsEnd])) / 2;
  return ToTenths(reference - lowest);
}

int SAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  const int half = p[kQrsOnset] + (p[kQrsEnd] - p[kQrsOnset]) / 2;
  int highest = 0;
  for (int i = half; i <= p[kQrsEnd]; ++i) highest = std::max(highest, At(lead, i));
  const int reference = (At(lead, p[kQrsOnset]) + At(lead, p[kQrsEnd])) / 2;
  return ToTenths(highest - reference);
}

int QAmplitude(const LeadSamples& lead, const RefPointSet& ref) {
  const RefPointSet p = ClampedRefPoints(ref);
  const int on = p[kQrsOnset];
  const int d = p[kQrsEnd] - on;
  const int onLevel = At(lead, on);
  // An early rise means there is no Q wave.
  for (int i = on; i <= on + d / 4; ++i) {
    if (At(lead, i) < onLevel - 6) return 0;
  }
  // The search starts from the onset level itself, so a QRS end before its
  // onset (empty window) gives 0 rather than minus the whole onset level.
  int deepest = onLevel;
  for (int i = on; i <= on + d / 2; ++i) {
    const int v = At(lead, i);
    if (v > deepest) deepest = v;
    if (v < onLevel - 10) break;  // the upstroke has begun
  }
  return ToTenths(deepest - onLevel);
}

LeadMeasurementTable MeasureLeads(const LeadBufferSet& leads, const RefPointSet& ref) {
  LeadMeasurementTable table{};
  for (int lead = 0; lead < kMeasuredLeads; ++lead) {
    const LeadSamples& x = leads[lead];
    table[kRowPPositive][lead] = PPositiveAmplitude(x, ref);
    table[kRowPNegative][lead] = PNegativeAmplitude(x, ref);
    table[kRowQ][lead] = QAmplitude(x, ref);
    table[kRowR][lead] = RAmplitude(x, ref);
    table[kRowS][lead] = SAmplitude(x, ref);
    table[kRowSt60][lead] = StLevel(x, ref, 3);
    table[kRowTPositive][lead] = TPositiveAmplitude(x, ref);
    table[kRowTNegative][lead] = TNegativeAmplitude(x, ref);
  }
  return table;
}

void FillLeadMeasurements(AppState& state) {
  state.LeadMeasurements = MeasureLeads(state.LeadBuffers, state.CurrentRefPoints);
}

int DoublePeakV1V2(const AppState& state) {
  return DoublePeakV1V2(state.LeadBuffers, state.CurrentRefPoints, state.EcgHeader.RefPoints);
}

double FrontalAxis(const AppState& state, int onset, int end) {
  return FrontalAxis(state.LeadBuffers, onset, end, state.build);
}

}  // namespace vantrel
