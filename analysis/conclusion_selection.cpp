#include "analysis/conclusion_selection.h"

#include <cmath>

#include "core/language.h"
#include "platform/errors.h"
#include "core/settings.h"

namespace vantrel {

namespace {

QString PathologyContext(const ConclusionPathology& pathology) {
  return QStringLiteral("Pathology \"%1\": ").arg(pathology.name);
}

// Whether the pathology's formula holds; its normalised text goes into
// `formula`. The evaluator's errors name the pathology, since the user has to
// find the faulty section in the file.
bool FormulaHolds(const ConclusionPathology& pathology, const FormulaVariables& vars, QString& formula) {
  formula = NormaliseFormula(JoinFormulaLines(pathology.formulaLines));
  QString working = formula;
  try {
    return EvaluateFormula(working, vars);
  } catch (const ConvertError& e) {
    throw ConvertError(PathologyContext(pathology) + e.Message());
  } catch (const FormulaError& e) {
    throw FormulaError(PathologyContext(pathology) + e.Message());
  }
}

}  // namespace

int SelectionQtc(const RefPointSet& ref, int heartRate) {
  const RefPointSet held = ClampedRefPoints(ref);
  const double qtSamples = held[kTEnd] - held[kQrsOnset];
  const int q = static_cast<int>(std::llround(qtSamples / std::sqrt(60.0 / heartRate)));
  return SamplesToMs(q);
}

ConclusionRecord ConclusionRecordOf(const AppState& state, const ProtocolValues& values) {
  const RefPointSet& ref = state.CurrentRefPoints;
  ConclusionRecord r;
  r.values[kBoundHeartRate] = values.heartRate;
  r.values[kBoundPAxis] = values.pAxis;
  r.values[kBoundQrsAxis] = values.qrsAxis;
  r.values[kBoundTAxis] = values.tAxis;
  r.values[kBoundPDuration] = PointSpanMs(ref, kPOnset, kPEnd);
  r.values[kBoundPQ] = values.intervals.pq;
  r.values[kBoundQrs] = values.intervals.qrs;
  r.values[kBoundQT] = values.intervals.qt;
  r.values[kBoundQTc] = SelectionQtc(ref, values.heartRate);
  r.pWavePresent = state.PWavePresent != 0;
  r.variables.measurements = state.LeadMeasurements;
  r.variables.doublePeak = state.DoublePeakValue;
  r.variables.arSens = state.settings.ARSENS;
  return r;
}

void ProposeConclusions(const ConclusionProtocol& protocol, const ConclusionRecord& record,
                        const QString& normalLine, std::vector<ConclusionProposal>& out) {
  // Nothing is taken from a damaged file, not even "normal".
  if (!protocol.damage.isEmpty()) return;
  const ConclusionBoundRules& rules = ProtocolWindowBoundRules();
  for (const ConclusionPathology& pathology : protocol.pathologies) {
    CheckPathologyLimits(pathology);
    // The bounds are read before the formula is evaluated, so a bad bound
    // is reported even for a pathology whose formula fails.
    const ConclusionBounds bounds = ResolveBounds(pathology, rules);
    QString formula;
    const bool accepted = FormulaHolds(pathology, record.variables, formula);
    if (accepted && BoundsHold(bounds, rules, record.values, record.pWavePresent)) {
      out.push_back({pathology.name, formula});
    }
  }
  const auto& m = record.variables.measurements;
  if (m[kRowS][kLeadV1] < m[kRowR][kLeadV1]) out.push_back({QString::fromLatin1(kV1RAboveSLine), std::nullopt});
  if (out.empty()) out.push_back({normalLine, std::nullopt});
}

QString NormalEcgLine(int taal, const char* suffix) {
  return StringText(StringId(156, taal)) + QString::fromLatin1(suffix);
}

}  // namespace vantrel
