// Feeds random text to the conclusion-formula evaluator. Every outcome must
// be a result or one of the reported errors: no crash, no hang, no
// sanitizer report.

#include <cstddef>
#include <cstdint>

#include <QString>

#include "analysis/formula_evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  FormulaVariables vars;
  // A few bytes of the input vary the variables, including extreme values.
  for (size_t k = 0; k < size && k < 8; ++k) {
    const auto value = static_cast<int32_t>(uint32_t{data[k]} * 16777259u);
    vars.measurements[k % kMeasurementRows][(k * 5) % kMeasuredLeads] = value;
  }
  vars.doublePeak = size > 0 ? data[0] & 1 : 1;
  vars.arSens = size > 1 ? static_cast<int32_t>(uint32_t{data[1]} * 2147483647u) : 20;

  const QString raw = QString::fromLatin1(reinterpret_cast<const char*>(data),
                                          static_cast<qsizetype>(size));
  for (const QString& start : {raw, NormaliseFormula(raw)}) {
    QString text = start;
    try {
      const bool result = EvaluateFormula(text, vars, [](const QString&) {});
      // The result is exactly whether the reduced text holds the word.
      if (result != text.contains(QStringLiteral("TRUE"))) __builtin_trap();
    } catch (const PlatformError&) {
      // An invalid operand, a division by zero or too many terms.
    }
  }
  QString reduced = raw;
  ReduceFormula(reduced);
  return 0;
}
