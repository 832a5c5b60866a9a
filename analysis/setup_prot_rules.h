#pragma once
// What the conclusion-protocol editor TSetupProtForm does apart from its
// controls: the sorted pathology list, the trial run of one pathology on the
// current record with every rewriting step shown, and saving into another
// file. The file itself is read and written only through
// analysis/conclusion_protocol.h.

#include <functional>

#include <QString>
#include <QStringList>

#include "analysis/conclusion_protocol.h"
#include "core/app_state.h"

namespace vantrel {

// --- the pathology list ---------------------------------------------------------------

// The list keeps its names sorted without regard to case, as the section
// names are compared.
bool PathologyNameBefore(const QString& a, const QString& b);
// The pathology names of the file, sorted.
QStringList SortedPathologyNames(const ConclusionProtocol& protocol);
// Puts `name` into the sorted list (after any equal names) and returns its
// index.
int InsertPathologyName(QStringList& names, const QString& name);
// The list after a save of the entry at `index` (-1: none was selected) under
// `savedName`: the entry leaves the list and the saved name is listed once
// (an entry of that name, in any case, takes it). Returns the saved name's
// index.
int ListSavedPathology(QStringList& names, int index, const QString& savedName);

// --- the trial run ----------------------------------------------------------------------

// The nine quantities the trial compares with the bounds, in BoundQuantity
// order, from the working reference points and the leads of the current
// record: heart rate as given, the three frontal axes unrounded, P duration,
// PQ, QRS and QT in ms (sample differences × 10 div 3), and QTc = QT /
// sqrt(60 / heartRate) rounded to a whole number (0 for a heart rate of 0 or
// less, where the root has no finite value).
BoundValues TrialBoundValues(const AppState& state, int heartRate);

// Called with each text the trial shows, in order.
using TrialStepSink = std::function<void(const QString&)>;

// Tests the pathology on the current record, as the editor's Execute does.
// state.FormulaText is emptied, then:
//  - without formula lines it becomes "TRUE"; otherwise the lines are joined
//    (JoinFormulaLines: remarks left out; the lines themselves are not
//    changed) and shown, normalised and shown, and evaluated against the
//    current record's measurements (its leads at the working reference
//    points, its double-peak value and the ARSENS setting), each step shown;
//  - HeartRate := the detected heart rate of the current record;
//  - one term "ANDTRUE" or "ANDFALSE" is appended per bound given, lower
//    then upper bound of each quantity in BoundQuantity order, compared as
//    ProtocolEditorBoundRules says;
//  - ReduceFormula runs 17 times and the final text is shown.
// The final text is left in state.FormulaText and returned. A pathology over
// the limits (CheckPathologyLimits) is refused before anything is shown. A
// bound that is not an integer throws ConvertError and a formula the
// evaluator refuses its error; the steps shown up to then stay shown.
QString RunPathologyTrial(AppState& state, const ConclusionPathology& pathology, const TrialStepSink& show);

// --- saving into another file -----------------------------------------------------------

// Save as: `toFile` becomes a copy of `fromFile` (every pathology, its order,
// remarks and keys as they are) with `pathology` saved into it as
// WriteConclusionPathology would save it into `fromFile` (previousName
// likewise). Both names as the "Protocol" setting holds them. The copy is
// made whole in memory (ConclusionProtocolWithPathology) and then replaces
// `toFile` in one atomic rewrite; `fromFile` is never changed. Everything
// WriteConclusionPathology refuses is refused before `toFile` is touched, a
// recording or an index as `toFile` among it; a missing `fromFile` gives a
// file holding the pathology alone; one that exists but cannot be read throws
// InOutError.
void SaveConclusionPathologyAs(const QString& fromFile, const QString& toFile, const ConclusionPathology& pathology,
                               const QString& previousName);

// True when the two names, as the "Protocol" setting holds them, lead to the
// same file.
bool SameProtocolFile(const QString& a, const QString& b);

}  // namespace vantrel
