#pragma once
// The protocol window's conclusion proposals: every pathology of the
// conclusion protocol (analysis/conclusion_protocol.h) whose formula holds on
// the current record's measurements and whose bounds hold on its heart rate,
// axes and intervals (ProtocolWindowBoundRules), in file order; then the
// fixed line "V1 : R>S" when R of V1 is taller than its S; and the language's
// "Normal ECG" line when nothing else was proposed. No widgets: the window
// lists these.

#include <optional>
#include <vector>

#include <QString>

#include "analysis/conclusion_protocol.h"
#include "analysis/formula_evaluator.h"
#include "analysis/protocol_measures.h"
#include "core/app_state.h"

namespace vantrel {

// One line of the conclusion list and its normalised formula (the detail
// line and the line's hint; empty for a pathology without one); the fixed
// lines have none, not even an empty detail line.
struct ConclusionProposal {
  QString line;
  std::optional<QString> formula;

  bool operator==(const ConclusionProposal&) const = default;
};

// What the proposals are tested on.
struct ConclusionRecord {
  BoundValues values{};  // BoundQuantity order
  bool pWavePresent = true;
  FormulaVariables variables;
};

inline constexpr char kV1RAboveSLine[] = "V1 : R>S";

// The QTc the proposals are tested on, apart from the one shown: the QT in
// samples (T end − QRS onset, the points held inside the lead) divided by
// sqrt(60 / heartRate), rounded to a whole number, then × 10 div 3.
// heartRate is above 0.
int SelectionQtc(const RefPointSet& ref, int heartRate);

// The record as the activation left it: heart rate, exact axes, PQ, QRS and
// QT of `values`; the P duration (PointSpanMs from P onset to P end) and the
// QTc (SelectionQtc) from CurrentRefPoints; PWavePresent; the measurement
// table, DoublePeakValue and the ARSENS setting for the formulas.
ConclusionRecord ConclusionRecordOf(const AppState& state, const ProtocolValues& values);

// Appends the proposals for the record to `out`: each pathology in file order
// whose formula (an empty one holds) and bounds hold, with its normalised
// formula; then the "V1 : R>S" line; then, when `out` is still empty,
// `normalLine` (the language's "Normal ECG" text and one blank).
//
// A pathology that cannot be judged (a bound that is no integer, a formula
// the evaluator refuses) stops the selection with the error, its message
// naming the pathology; the proposals before it stay in `out` and nothing is
// added after it, so the list never calls such a record normal.
void ProposeConclusions(const ConclusionProtocol& protocol, const ConclusionRecord& record,
                        const QString& normalLine, std::vector<ConclusionProposal>& out);

// The "Normal ECG" line of language `taal`: text 156 and the program's
// suffix (ProtocolWindowProfile::normalEcgSuffix: one blank, or " ?").
QString NormalEcgLine(int taal, const char* suffix = " ");

}  // namespace vantrel
