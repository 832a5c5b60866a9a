#pragma once
// The per-lead measurement table the protocol window fills and the formula
// evaluator reads: 8 rows of 12 leads, tenths of a millimetre.

#include <array>
#include <cstdint>

namespace vantrel {

// Rows of the table, in the order the protocol window fills them.
enum MeasurementRow : int {
  kRowPPositive = 0,  // P+  (>= 0)
  kRowPNegative,      // P-  (<= 0)
  kRowQ,              // Q depth (>= 0)
  kRowR,              // R height
  kRowS,              // S depth
  kRowSt60,           // ST level 50 to 67 ms after QRS end
  kRowTPositive,      // T+  (>= 0)
  kRowTNegative,      // T-  (<= 0)
};

constexpr int kMeasurementRows = 8;
constexpr int kMeasuredLeads = 12;  // I, II, III, aVR, aVL, aVF, V1..V6

// Entry [row][lead - 1], lead numbers 1 to 12 in lead-buffer order.
using LeadMeasurementTable =
    std::array<std::array<int32_t, kMeasuredLeads>, kMeasurementRows>;

}  // namespace vantrel
