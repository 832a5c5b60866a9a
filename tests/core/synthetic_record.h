#pragma once
// Synthetic records for the signal tests: a flat baseline of 2048 on every
// lead with narrow R spikes at known sample positions. A larger raw value is
// a more negative voltage, so an upright R wave lowers the raw samples.

#include <array>
#include <vector>

#include "core/app_state.h"

namespace vantrel::testing {

constexpr uint16_t kBaseline = 2048;

// Spike profile around the R position (offsets -3..+3), in raw units for a
// lead of scale 100 percent.
constexpr std::array<int, 7> kRSpike = {60, 160, 320, 400, 320, 160, 60};

// Percent of the spike per lead, in LeadBuffers order for I, II, V1..V6;
// V1 and V2 point mostly downwards.
struct LeadScale {
  int lead;
  int percent;
};
constexpr std::array<LeadScale, 8> kLeadScales = {{{kLeadI, 50},
                                                   {kLeadII, 100},
                                                   {kLeadV1, -60},
                                                   {kLeadV2, -30},
                                                   {kLeadV3, 70},
                                                   {kLeadV4, 120},
                                                   {kLeadV5, 100},
                                                   {kLeadV6, 80}}};

inline void FillFlat(LeadBufferSet& leads) {
  for (auto& lead : leads) lead.fill(kBaseline);
}

inline void AddBeat(LeadBufferSet& leads, int r) {
  for (const auto& [lead, percent] : kLeadScales) {
    for (int k = 0; k < static_cast<int>(kRSpike.size()); ++k) {
      const int i = r + k - 3;
      if (i < 0 || i >= kLeadSamples) continue;
      leads[lead][i] = static_cast<uint16_t>(leads[lead][i] - kRSpike[k] * percent / 100);
    }
  }
}

// A record with R waves at the given positions.
inline void MakeRecord(LeadBufferSet& leads, const std::vector<int>& rPositions) {
  FillFlat(leads);
  for (int r : rPositions) AddBeat(leads, r);
}

// Positions first, first + period, ... up to last (inclusive).
inline std::vector<int> RegularBeats(int first, int period, int last) {
  std::vector<int> positions;
  for (int r = first; r <= last; r += period) positions.push_back(r);
  return positions;
}

// What a picture or an average of such a record shows of its spikes: each
// run of levels that differ from `flat`, in order.
inline std::vector<std::vector<int>> RunsOffFlat(const std::vector<int>& levels, int flat) {
  std::vector<std::vector<int>> runs;
  bool inRun = false;
  for (int level : levels) {
    if (level == flat) {
      inRun = false;
      continue;
    }
    if (!inRun) runs.emplace_back();
    runs.back().push_back(level);
    inRun = true;
  }
  return runs;
}

}  // namespace vantrel::testing
