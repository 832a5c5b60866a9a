#pragma once
// The population statistics: every recording of the work directory's list is
// measured and tested against a selection (a formula in the conclusion-formula
// language and windows on heart rate, axes and intervals); the matching rows
// are listed by the main window. The selection is built in the designer
// TDesignerForm, from a pathology of the conclusion-protocol file or from
// scratch. No widgets here: the designer, the walk's progress window and the
// main window's result grid sit on top of it.
//
// The limits are those of SelectionDesignerBoundRules
// (analysis/conclusion_protocol.h): heart rate 0..400, axes -360..360,
// P duration 0..150, PQ -300..400, QRS 0..300, QT and QTc 0..700, every test
// strict; without a P wave the P axis, P duration and PQ are not tested.
//
//   StatisticsSelection selection = SelectionFromDesigner(lines, fields);
//   StatisticsWalk walk(state, selection, rowCount);
//   while (walk.Step()) { ...progress... }
//   walk.Matches();  // grid rows

#include <array>
#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "analysis/conclusion_protocol.h"
#include "analysis/conclusion_selection.h"
#include "core/app_state.h"

namespace vantrel {

// What a run selects with.
struct StatisticsSelection {
  // The normalised formula; empty selects on the limits alone.
  QString formula;
  // The formula as typed (lines joined, remarks removed, not normalised):
  // what the result label shows.
  QString text;
  // E1 .. E18 order: nine lower limits, then nine upper limits.
  ConclusionBounds limits = DefaultSelectionLimits();

  static ConclusionBounds DefaultSelectionLimits();
};

// The designer's fields: the formula memo's lines and the 18 limit fields
// (field n is key En of a pathology: Edit1..Edit9 lower, Edit10..Edit18 upper).
struct DesignerFields {
  QStringList formulaLines;
  std::array<QString, kBoundKeys> limits;

  bool operator==(const DesignerFields&) const = default;
};

// The designer as it opens: everything empty, the heart-rate window 60..100.
DesignerFields InitialDesignerFields();

// A pathology of the protocol file in the designer: its formula lines and its
// bounds as stored.
DesignerFields DesignerFieldsOf(const ConclusionPathology& pathology);

// The designer's OK: remarks cut from the lines, the lines joined (the
// selection text) and normalised (the formula); each non-empty field gives its
// limit, empty ones keep the default. A field that is no integer throws
// ConvertError naming the field; the designer then stays open.
StatisticsSelection SelectionFromDesigner(const DesignerFields& fields);

// The selection kept in the state between the designer and the walk:
// SelectionLimits, SelectionText and FormulaText (the normalised formula).
// A run starts from the default limits with DesignerCancelled cleared.
void ResetSelection(AppState& state);
void StoreSelection(AppState& state, const StatisticsSelection& selection);
StatisticsSelection SelectionOf(const AppState& state);

// The current recording measured as the statistics measure it: the eight
// amplitude rows of the twelve leads into LeadMeasurements, DoublePeakValue,
// HeartRate detected afresh, the exact frontal axes, the P duration, PQ, QRS
// and QT from CurrentRefPoints (PointSpanMs) and the QTc
// (the QT in ms / sqrt(60 / heart rate), to the closest whole number; 0
// without a positive heart rate). PWavePresent is taken as the loader set it.
ConclusionRecord MeasureStatisticsRecord(AppState& state);

// Whether the record matches: the formula holds (an empty one always does;
// the reduced text goes into `reduced`) and every limit that is tested holds.
// The evaluator's errors (FormulaError, ConvertError) propagate.
bool SelectionMatches(const StatisticsSelection& selection, const ConclusionRecord& record, QString& reduced);

// " N=<matches>/<recordings>  <selection text>": the result label.
QString StatisticsResultLabel(int matches, int recordings, const QString& selectionText);
// " N=1   <selection text>": the label while the walk runs.
QString StatisticsRunningLabel(const QString& selectionText);

// The walk over grid rows 1 .. rowCount − 1 of the recording list, one
// recording per Step, so that its caller can show progress and stop between
// two recordings. Each row is loaded by `load` (the main window's loader for
// that grid row; it returns false when it refused the file, having said why).
// A row that cannot be loaded is not measured and does not match (its error
// text is kept for one message at the end): measuring the buffers as they
// stand would judge the previous recording under this row's name.
class StatisticsWalk {
 public:
  using RowLoader = std::function<bool(int row)>;

  StatisticsWalk(AppState& state, StatisticsSelection selection, int rowCount, RowLoader load);

  // Loads, measures and judges the next row. False when every row has been
  // walked (nothing is done then). A formula the evaluator refuses throws its
  // error and ends the walk; rows found before stay in Matches().
  bool Step();

  bool Finished() const { return next_ >= rowCount_ || failed_; }
  int Walked() const { return next_ - 1; }
  int Total() const { return rowCount_ - 1; }
  // Grid rows (1-based) of the matching recordings, in walk order.
  const std::vector<int>& Matches() const { return matches_; }
  // Why rows could not be loaded (one text each, naming the file).
  const QStringList& LoadErrors() const { return loadErrors_; }

 private:
  AppState& state_;
  StatisticsSelection selection_;
  int rowCount_;
  RowLoader load_;
  int next_ = 1;
  bool failed_ = false;
  std::vector<int> matches_;
  QStringList loadErrors_;
};

}  // namespace vantrel
