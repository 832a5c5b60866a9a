#pragma once
// Conclusion formulas far past what a protocol holds, and malformed ones: the
// evaluator must end on each with a result or a reported error
// (tests/analysis/formula_evaluator_test.cpp), and quickly
// (benchmarks/bench_analysis.cpp).

#include <vector>

#include <QString>
#include <QStringList>

namespace vantrel::fixtures {

inline std::vector<QString> HugeAndMalformedFormulas() {
  const auto repeat = [](const QString& term, const QString& joiner, int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i) parts << term;
    return parts.join(joiner);
  };
  return {
      repeat("(R1>10)", "AND", 1250),
      repeat("(R1>10)", "OR", 25) + "OR(R1>10)" + QString(9000, 'X'),
      QString(10000, '1'),
      QString(10000, '('),
      QString(10000, ')'),
      repeat("TRUE", "", 2500),
      repeat("(TRUE)", "OR", 1400),
      repeat("OR", "", 5000),
      QString("(R1>10)") + QString(9990, '9'),
  };
}

}  // namespace vantrel::fixtures
