#include "analysis/formula_evaluator.h"
#include "core/app_state.h"

namespace vantrel {

// Kept apart from formula_evaluator.cpp so the evaluator builds without the
// shared state (the fuzz target compiles it alone).
bool EvaluateFormula(AppState& state, int arSens, const FormulaStepObserver& onStep) {
  FormulaVariables vars;
  vars.measurements = state.LeadMeasurements;
  vars.doublePeak = state.DoublePeakValue;
  vars.arSens = arSens;
  return EvaluateFormula(state.FormulaText, vars, onStep);
}

}  // namespace vantrel
