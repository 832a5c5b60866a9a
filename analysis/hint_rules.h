#pragma once
// The protocol window's hints: abnormal Q waves, ST deviations and T waves
// found per lead with the hint thresholds, each with the segment the viewer
// highlights when the hint is clicked; and the thresholds themselves as the
// threshold grid edits and stores them. No widgets.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

#include "analysis/measurement_table.h"
#include "core/app_state.h"

namespace vantrel {

// HintThresholds rows (entry [row][lead - 1]).
enum HintThresholdRow : int {
  kQSens = 0,  // a Q deeper than this percentage of R
  kTPos,       // a T+ above this percentage of R
  kTNeg,       // a T+ below this percentage of R
  kStPos,      // an ST60 above this many tenths of a millimetre
  kStNeg,      // an ST60 below minus this many tenths of a millimetre
};
constexpr int kHintThresholdRows = 5;
using HintThresholdTable = std::array<std::array<int32_t, kMeasuredLeads>, kHintThresholdRows>;

// The list texts of one language: "Q wave in ", "Negative ST deviation : ",
// "Positive ST deviation : ", "T wave low in : ", "T wave high in : ".
struct HintTexts {
  QString q, stLow, stHigh, tLow, tHigh;
};
HintTexts HintTextsFor(int taal, const std::function<QString(int id)>& text);
// From the running program's string table.
HintTexts HintTextsFor(int taal);

// One hint: its list line, its detail line (the threshold that fired) and
// the highlighted segment: lead number 1..12 and its first and last sample.
struct Hint {
  QString line;
  QString detail;
  int lead = 0;
  int from = 0;
  int to = 0;

  friend bool operator==(const Hint&, const Hint&) = default;
};

// The line the list shows when no rule fired (the same in every language).
inline const QString kNoHintsLine = QStringLiteral("No abnormal Q,ST or T detected");

// The hint rules over the measurements of leads 1..12: first the Q group,
// then ST (low before high for each lead), then T (low before high; V4..V6
// without the S < R condition). Segments come from the stored reference
// points. decimalPoint is the locale's, for the ST thresholds in mm.
std::vector<Hint> FindHints(const LeadMeasurementTable& measurements, const HintThresholdTable& thresholds,
                            const std::array<int32_t, 7>& storedRefPoints, const HintTexts& texts,
                            const QString& decimalPoint);

// An ST threshold in tenths of a millimetre as millimetres in the shortest
// form: 10 gives "1", 15 gives "1.5" (with the given decimal point).
QString MillimetreText(int tenths, const QString& decimalPoint);

// The highlight list of the state: cleared (all entries 0, count 0), or
// filled from the hints in list order.
void ClearHighlightList(AppState& state);
void StoreHighlightList(AppState& state, const std::vector<Hint>& hints);

// A click on line `line` of the hint list (-1: none selected): the viewer
// starts at page 0 and shows that hint's lead with its segment highlighted,
// or, for a line without a segment, the 3 × 4 layout without highlight.
void SelectHintLine(AppState& state, int line);

// --- the threshold grid -------------------------------------------------------------

// The standard values of the grid's default button (not what a missing key
// reads as).
HintThresholdTable StandardHintThresholds();

// The grid's heading texts: row headings "Q", "T+", "T-", "ST+", "ST-".
QString HintThresholdRowName(int row);

// Reads the 60 cells, row by row and lead by lead, as integers. A cell that
// is not an integer throws ConvertError naming its text, and nothing is
// returned.
HintThresholdTable ParseHintThresholdCells(const std::function<QString(int row, int lead)>& cell);

// Stores the table into HintThresholds and writes the 60 keys of section
// PROTOCOL (Q_sens1..12, T_pos1..12, T_neg1..12, ST_pos1..12, ST_neg1..12).
void SaveHintThresholds(AppState& state, const HintThresholdTable& table);

}  // namespace vantrel
