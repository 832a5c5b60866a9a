/*
 * Defines the population-statistics selection, a formula with heart-rate, axis and interval
 * limits, and applies it to recordings. Designer fields become a StatisticsSelection through the
 * same bound rules a pathology uses. The selection is stored in and read back from AppState
 * fields. MeasureStatisticsRecord measures the currently loaded recording into a ConclusionRecord,
 * and SelectionMatches tests it. StatisticsWalk drives the run one row per Step through a
 * caller-supplied loader, keeping load errors and letting formula errors end the walk.
 */
#include "analysis/population_statistics.h"

#include <cmath>

#include "analysis/formula_evaluator.h"
#include "analysis/measurements.h"
#include "analysis/protocol_measures.h"
#include "core/signal_helpers.h"
#include "platform/errors.h"
#include "core/settings.h"

namespace vantrel {

namespace {

// The limit fields are read as a nameless pathology would be: the same
// integer rule and the same messages, which name the quantity and the field.
constexpr char kSelectionName[] = "selection";

}  // namespace

// Defaults come from the selection rules and may be unset. ResetSelection turns an unset default
// into 0.
ConclusionBounds StatisticsSelection::DefaultSelectionLimits() {
  return SelectionDesignerBoundRules().defaults;
}

// Only the heart-rate limits start filled (60 and 100), and every other limit field starts empty.
DesignerFields InitialDesignerFields() {
  DesignerFields fields;
  fields.limits[LowerBoundIndex(kBoundHeartRate)] = QStringLiteral("60");
  fields.limits[UpperBoundIndex(kBoundHeartRate)] = QStringLiteral("100");
  return fields;
}

// Takes only the formula lines and bounds, so the pathology's name is not carried over.
DesignerFields DesignerFieldsOf(const ConclusionPathology& pathology) {
  DesignerFields fields;
  fields.formulaLines = pathology.formulaLines;
  fields.limits = pathology.bounds;
  return fields;
}

// text keeps the joined lines for display, while formula is the normalised form the evaluator
// reduces.
StatisticsSelection SelectionFromDesigner(const DesignerFields& fields) {
  ConclusionPathology typed;
  typed.name = QString::fromLatin1(kSelectionName);
  typed.formulaLines = fields.formulaLines;
  typed.bounds = fields.limits;
  StatisticsSelection selection;
  selection.limits = ResolveBounds(typed, SelectionDesignerBoundRules());
  selection.text = JoinFormulaLines(fields.formulaLines);
  selection.formula = NormaliseFormula(selection.text);
  return selection;
}

// Touches neither the selection text nor the formula.
void ResetSelection(AppState& state) {
  const ConclusionBounds defaults = StatisticsSelection::DefaultSelectionLimits();
  for (int k = 0; k < kBoundKeys; ++k) state.SelectionLimits[k] = defaults[k].value_or(0);
  state.DesignerCancelled = 0;
}

void StoreSelection(AppState& state, const StatisticsSelection& selection) {
  // An unset limit is stored as 0, and SelectionOf gives back every limit as set, so an unset
  // limit returns as a limit of 0.
  for (int k = 0; k < kBoundKeys; ++k) state.SelectionLimits[k] = selection.limits[k].value_or(0);
  state.SelectionText = selection.text;
  state.FormulaText = selection.formula;
}

StatisticsSelection SelectionOf(const AppState& state) {
  StatisticsSelection selection;
  selection.formula = state.FormulaText;
  selection.text = state.SelectionText;
  for (int k = 0; k < kBoundKeys; ++k) selection.limits[k] = state.SelectionLimits[k];
  return selection;
}

// The order matters. The lead table, the double-peak value and the heart rate are written into
// state first, and the record copies them from there, with QTc computed from that rate.
ConclusionRecord MeasureStatisticsRecord(AppState& state) {
  FillLeadMeasurements(state);
  state.DoublePeakValue = DoublePeakV1V2(state);
  const Settings& s = state.settings;
  state.HeartRate = DetectHeartRate(state, BeatDetectionSettings{s.Filter, s.FREQSENS, s.ARSENS}, state.settings.MAXFREQ);

  const RefPointSet& ref = state.CurrentRefPoints;
  ConclusionRecord r;
  r.values[kBoundHeartRate] = state.HeartRate;
  r.values[kBoundPAxis] = FrontalAxis(state, ref[kPOnset], ref[kPEnd]);
  r.values[kBoundQrsAxis] = FrontalAxis(state, ref[kQrsOnset], ref[kQrsEnd]);
  r.values[kBoundTAxis] = FrontalAxis(state, ref[kTOnset], ref[kTEnd]);
  r.values[kBoundPDuration] = PointSpanMs(ref, kPOnset, kPEnd);
  r.values[kBoundPQ] = PointSpanMs(ref, kPOnset, kQrsOnset);
  r.values[kBoundQrs] = PointSpanMs(ref, kQrsOnset, kQrsEnd);
  const int qtMs = PointSpanMs(ref, kQrsOnset, kTEnd);
  r.values[kBoundQT] = qtMs;
  // Without a rate there is nothing to correct with; 0 fails the QTc window.
  r.values[kBoundQTc] = state.HeartRate > 0 ? double(std::llround(CorrectedQt(qtMs, state.HeartRate))) : 0.0;
  r.pWavePresent = state.PWavePresent != 0;
  r.variables.measurements = state.LeadMeasurements;
  r.variables.doublePeak = state.DoublePeakValue;
  r.variables.arSens = state.settings.ARSENS;
  return r;
}

// EvaluateFormula reduces reduced in place. The bounds are checked only when the formula holds.
bool SelectionMatches(const StatisticsSelection& selection, const ConclusionRecord& record, QString& reduced) {
  reduced = selection.formula;
  const bool holds = EvaluateFormula(reduced, record.variables);
  return holds && BoundsHold(selection.limits, SelectionDesignerBoundRules(), record.values, record.pWavePresent);
}

// For 12 matches among 40 recordings, this gives " N=12/40  " followed by the selection text.
QString StatisticsResultLabel(int matches, int recordings, const QString& selectionText) {
  return QStringLiteral(" N=%1/%2  %3").arg(matches).arg(recordings).arg(selectionText);
}

QString StatisticsRunningLabel(const QString& selectionText) { return QStringLiteral(" N=1   ") + selectionText; }

StatisticsWalk::StatisticsWalk(AppState& state, StatisticsSelection selection, int rowCount, RowLoader load)
    : state_(state), selection_(std::move(selection)), rowCount_(rowCount), load_(std::move(load)) {}

// Returns false only once finished. next_ advances before loading, so a row that throws or reports
// no load is skipped, never retried, and its error message is kept.
bool StatisticsWalk::Step() {
  if (Finished()) return false;
  const int row = next_++;
  bool loaded = false;
  try {
    loaded = load_(row);
  } catch (const PlatformError& e) {
    loadErrors_ << e.Message();
  }
  if (!loaded) return true;
  const ConclusionRecord record = MeasureStatisticsRecord(state_);
  try {
    // The reduced formula is written into state_.FormulaText. Each step starts again from
    // selection_'s own copy.
    if (SelectionMatches(selection_, record, state_.FormulaText)) matches_.push_back(row);
  } catch (const PlatformError&) {
    // The same formula fails on every recording: the walk ends here.
    failed_ = true;
    throw;
  }
  return true;
}

}  // namespace vantrel
