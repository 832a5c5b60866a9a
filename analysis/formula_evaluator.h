#pragma once
// The conclusion-formula evaluator: a text rewriter, not a parser. It cuts a
// normalised formula such as "(R10>270)OR(R10+S7>400)" into comparison terms,
// evaluates each, writes "TRUE"/"FALSE" over the terms and reduces the text
// with fixed rewriting passes. Conclusion-protocol files were written against
// its exact behaviour (term cutting by position, 5-character operands, the
// rewriting order), so every routine reproduces it character for character.
//
// Only QtCore is needed; the evaluator knows nothing of windows or of the
// shared state. Everything the variables read is passed in FormulaVariables.
//
// Errors stop the evaluation by exception (caught by the form layer, which
// shows the message): an operand that is not a number -> ConvertError;
// division by zero, a formula of more than 26 terms and a number larger than
// any 32-bit value (2147483647) -> FormulaError.
// The working text is left as it was before the substitution step then.

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

#include "analysis/measurement_table.h"
#include "platform/errors.h"

namespace vantrel {

struct AppState;

// Division by zero or a formula that is too long to evaluate.
class FormulaError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

constexpr int kMaxFormulaTerms = 26;

// What the variables of the language read.
struct FormulaVariables {
  LeadMeasurementTable measurements{};  // P1..P12, Q, R, S, ST, T rows
  int doublePeak = 1;                   // RR (DoublePeakValue)
  int arSens = 20;                      // AR (setting ARSENS)
};

// Letters a to z upper-cased, every blank removed.
QString NormaliseFormula(const QString& formula);

// 1 + the number of AND and OR found by the three-character scan.
int CountFormulaTerms(const QString& formula);

// 1-based position of the next term boundary after start (just after the D of
// AND, on the R of OR), or 0.
int NextTermBoundary(const QString& formula, int start);

// The term with its parentheses and the characters after ")" removed.
QString StripParentheses(QString term);

// Value of an operand: a variable, 0 for any other name holding P, Q, R, S or
// T, else a decimal number (ConvertError when it is none).
int OperandValue(const QString& name, const FormulaVariables& vars);

// One side of a comparison: operand [operator operand]. Computed in 64 bits,
// so a product of two five-digit numbers does not wrap.
int64_t EvalArithmetic(const QString& side, const FormulaVariables& vars);

// Side>Side or Side<Side.
bool EvalComparison(const QString& term, const FormulaVariables& vars);

// Text with the first occurrence of pattern (ignoring case) replaced; a
// pattern not found puts the replacement in front; an empty replacement
// becomes one blank.
QString ReplaceFirst(const QString& pattern, const QString& replacement, const QString& text);

// One reduction call: 21 passes of the parenthesised AND/OR rules, then 21
// passes of the bare AND/OR rules and the "(TRUE)"/"(FALSE)" unwrapping.
void ReduceFormula(QString& formula);

// Called with the working text after each term is replaced and once more
// after the reduction (the protocol editor's trial run shows these steps).
using FormulaStepObserver = std::function<void(const QString&)>;

// Evaluates the normalised formula in place: afterwards `formula` holds the
// reduced text ("TRUE", "FALSE" or what could not be reduced). An empty
// formula becomes "TRUE". The result is true when the reduced text contains
// "TRUE" anywhere.
bool EvaluateFormula(QString& formula, const FormulaVariables& vars,
                     const FormulaStepObserver& onStep = {});

// The same on the shared state: works on state.FormulaText and reads
// state.LeadMeasurements and state.DoublePeakValue; AR is the ARSENS setting,
// passed in by the caller.
bool EvaluateFormula(AppState& state, int arSens, const FormulaStepObserver& onStep = {});

}  // namespace vantrel
