#include "analysis/formula_evaluator.h"


#include <QStringList>

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "tests/support/huge_formulas.h"

namespace vantrel {
namespace {

// Lead numbers in formulas count from 1.
void Set(FormulaVariables& v, MeasurementRow row, int lead, int value) {
  v.measurements[row][lead - 1] = value;
}

FormulaVariables Variables() {
  FormulaVariables v;
  Set(v, kRowR, 1, 15);
  Set(v, kRowS, 1, 7);
  Set(v, kRowQ, 1, 5);
  Set(v, kRowTPositive, 1, 2);
  Set(v, kRowPPositive, 1, 3);
  Set(v, kRowSt60, 1, -7);
  Set(v, kRowR, 2, 0);
  Set(v, kRowS, 7, 150);
  Set(v, kRowR, 10, 300);
  Set(v, kRowPPositive, 12, 9);
  Set(v, kRowQ, 12, 4);
  Set(v, kRowR, 12, 12346);
  Set(v, kRowS, 12, 6);
  Set(v, kRowSt60, 12, 8);
  Set(v, kRowTPositive, 12, 12);
  // rows the language has no variable for
  Set(v, kRowPNegative, 1, -99);
  Set(v, kRowTNegative, 1, -99);
  v.arSens = 20;
  v.doublePeak = 1;
  return v;
}

struct EvalCase {
  const char* formula;  // as the loaders leave it: normalised
  const char* reduced;
  bool result;
};

// R1 = 15, S1 = 7, Q1 = 5, T1 = 2, P1 = 3, ST1 = -7, R2 = 0, S7 = 150,
// R10 = 300, P12 = 9, Q12 = 4, R12 = 12346, S12 = 6, ST12 = 8, T12 = 12,
// AR = 20, RR = 1.
const EvalCase kEvalCases[] = {
    // single comparison, parentheses optional
    {"R1>10", "TRUE", true},
    {"R1<10", "FALSE", false},
    {"(R1>15)", "FALSE", false},
    {"", "TRUE", true},
    // AND, OR, grouping
    {"(R1>10)AND(S1<5)", "FALSE", false},
    {"(R1>10)AND(S1<8)", "TRUE", true},
    {"(R1>10)OR(S1<2)", "TRUE", true},
    {"(R1<10)OR(S1<2)", "FALSE", false},
    {"((R1>10)AND(S1<2))OR((Q1>3)AND(T1>1))", "TRUE", true},
    {"((R1>10)AND(S1<2))OR((Q1>3)AND(T1>2))", "FALSE", false},
    {"(R1<0)OR(R1>10)AND(S1<5)", "FALSE", false},  // AND first
    {"(R1>10)AND(S1>1)AND(Q1>1)AND(T1>1)", "TRUE", true},
    {"(R1>10)AND(S1>1)AND(Q1>1)AND(T1>2)", "FALSE", false},
    {"(R1>10)OR(R1>10)", "TRUE", true},  // identical terms, replaced in turn
    // The rewriting order, kept as existing protocol files were written
    // against it: an OR whose right neighbour is still in parentheses can be
    // reduced before the AND that follows (T OR F AND F gives FALSE).
    {"(R1>10)OR(S1>10)AND(Q1>10)", "FALSE", false},
    // A comparison outside parentheses loses its first character (read as
    // 1<5); the text cannot be reduced and counts as TRUE because the word
    // TRUE occurs in it.
    {"(R1>10)ANDS1<5", "TRUEANDSTRUE", true},
    {"(R1<10)ANDS1<5", "FALSEANDSTRUE", true},
    // unbalanced parentheses
    {"((R1>10)", "(TRUE", true},
    {"(R1>10", "(TRUE", true},
    {"R1>10)", "TRUE)", true},
    {"(R1>10)AND(S1<5)AND", "FALSEAND", false},  // a trailing word is not scanned
    // operators: + - / * % (one per side, later tests replace earlier ones)
    {"(R10+S7>400)", "TRUE", true},
    {"(R10+S7>450)", "FALSE", false},
    {"(R1-S1>7)", "TRUE", true},
    {"(R1/4>2)", "TRUE", true},
    {"(R1/4>3)", "FALSE", false},
    {"(ST1/2<0-2)", "TRUE", true},   // -7 / 2 = -3, truncated toward zero
    {"(ST1/2<0-3)", "FALSE", false},
    {"(R1*S1>104)", "TRUE", true},
    {"(R1*S1>105)", "FALSE", false},
    {"(R1%30>3)", "TRUE", true},     // 15 * 30 div 100 = 4
    {"(R1%30>4)", "FALSE", false},
    {"(R1+S1+Q1>21)", "TRUE", true},  // + Q1 ignored: 22
    {"(R1+S1+Q1>22)", "FALSE", false},
    {"(R1+2*3>29)", "TRUE", true},    // '*' replaces '+': R1 * 2 = 30
    {"(R1+2*3>30)", "FALSE", false},
    {"(50000*50000>0)", "TRUE", true},  // no 32-bit wrap
    // negative numbers are written 0-n
    {"(Q1>0-1)", "TRUE", true},
    {"(ST1<0-6)", "TRUE", true},
    {"(ST1<0-7)", "FALSE", false},
    // operands are read from five characters
    {"(R12>123456)", "TRUE", true},   // 12346 > 12345
    {"(R12>12346)", "FALSE", false},
    {"(R12<2147483647)", "TRUE", true},  // the largest number: 12346 < 21474
    // every variable family
    {"(P1>2)AND(Q1>4)AND(R1>14)AND(S1>6)AND(ST1<0-6)AND(T1>1)", "TRUE", true},
    {"(P12>8)AND(Q12>3)AND(S12>5)AND(ST12>7)AND(T12>11)", "TRUE", true},
    {"(ST12>8)", "FALSE", false},
    {"(AR>19)AND(RR>0)", "TRUE", true},
    {"(AR>20)", "FALSE", false},
    // names that hold P, Q, R, S or T but are no variable count as 0
    {"(P13<1)AND(TX<1)AND(P01<1)AND(R0>0-1)", "TRUE", true},
    {"(P13>0)", "FALSE", false},
};

TEST(FormulaEvaluatorTest, EvaluatesAndReducesFormulas) {
  const FormulaVariables vars = Variables();
  for (const EvalCase& c : kEvalCases) {
    QString text = QString::fromLatin1(c.formula);
    const bool result = EvaluateFormula(text, vars);
    EXPECT_EQ(text, QString::fromLatin1(c.reduced)) << c.formula;
    EXPECT_EQ(result, c.result) << c.formula;
  }
}

TEST(FormulaEvaluatorTest, ShowsEveryReplacementAndTheReducedText) {
  const FormulaVariables vars = Variables();
  struct Case {
    const char* formula;
    QStringList steps;
  };
  const Case cases[] = {
      {"(R1>10)AND(S1<5)", {"(TRUE)AND(S1<5)", "(TRUE)AND(FALSE)", "FALSE"}},
      {"(R1>10)OR(R1>10)", {"(TRUE)OR(R1>10)", "(TRUE)OR(TRUE)", "TRUE"}},
  };
  for (const Case& c : cases) {
    QString text = QString::fromLatin1(c.formula);
    QStringList steps;
    EvaluateFormula(text, vars, [&](const QString& step) { steps << step; });
    EXPECT_EQ(steps, c.steps) << c.formula;
  }
}

TEST(FormulaEvaluatorTest, ErrorsStopTheEvaluationAndLeaveTheText) {
  const FormulaVariables vars = Variables();
  struct Case {
    const char* formula;
    bool conversion;  // ConvertError, else FormulaError
  };
  const Case cases[] = {
      {"(AX>1)", true},          // no P, Q, R, S or T: not a number
      {"(ZZ>1)", true},
      {"(Q1>-1)", true},         // -1 reads as an empty operand
      {"(R1)", true},            // no comparison: empty left side
      {">", true},
      {"(R1/R2>1)", false},      // R2 = 0
      {"(R1/0>1)", false},
      {"(R1>1)AND(BAD>1)", true},
      // a number no 32-bit value holds is refused, not cut to five digits
      {"(R1>123456789012345678901234567890)", false},
      {"(R1>2147483648)", false},
      {"(R1>1)OR(S1<00000000000)", false},
      {"(R12345678901>1)", false},
  };
  for (const Case& c : cases) {
    QString text = QString::fromLatin1(c.formula);
    try {
      EvaluateFormula(text, vars);
      ADD_FAILURE() << c.formula << " evaluated without error";
    } catch (const ConvertError&) {
      EXPECT_TRUE(c.conversion) << c.formula;
    } catch (const FormulaError&) {
      EXPECT_FALSE(c.conversion) << c.formula;
    }
    EXPECT_EQ(text, QString::fromLatin1(c.formula));
  }
}

QString Repeat(const QString& term, const QString& joiner, int count) {
  QStringList parts;
  for (int i = 0; i < count; ++i) parts << term;
  return parts.join(joiner);
}

TEST(FormulaEvaluatorTest, RefusesMoreThan26Terms) {
  const FormulaVariables vars = Variables();
  QString text = Repeat("(R1>10)", "OR", 26);
  EXPECT_TRUE(EvaluateFormula(text, vars));
  EXPECT_EQ(text, "TRUE");
  text = Repeat("(R1>10)", "AND", 25) + "AND(S1<5)";
  EXPECT_FALSE(EvaluateFormula(text, vars));
  EXPECT_EQ(text, "FALSE");
  text = Repeat("(R1>10)", "OR", 27);
  EXPECT_THROW(EvaluateFormula(text, vars), FormulaError);
}

// Whatever the text, the evaluation ends with a result or a reported error
// (how quickly: bench_analysis's BM_EvaluateHugeAndMalformedTexts).
TEST(FormulaEvaluatorTest, HugeAndMalformedTextsEndWithAResultOrAReportedError) {
  const FormulaVariables vars = Variables();
  for (QString text : fixtures::HugeAndMalformedFormulas()) {
    try {
      EvaluateFormula(text, vars);
    } catch (const PlatformError&) {
    }
  }
}

TEST(FormulaEvaluatorTest, NormaliseUpperCasesAsciiAndDropsBlanks) {
  EXPECT_EQ(NormaliseFormula("(r10 > 270) or (s7+ st2<2)"), "(R10>270)OR(S7+ST2<2)");
  EXPECT_EQ(NormaliseFormula(QString::fromUtf8("(r1>1) \u00e9")), QString::fromUtf8("(R1>1)\u00e9"));
  EXPECT_EQ(NormaliseFormula("   "), "");
}

TEST(FormulaEvaluatorTest, TermCutting) {
  struct Case {
    const char* formula;
    int terms;
    int firstBoundary;
  };
  const Case cases[] = {
      {"(R1>10)AND(S1<5)", 2, 11},  // just after the D
      {"(R1>10)OR(S1<2)", 2, 9},    // on the R
      {"R1>10", 1, 0},
      {"((R1>10)AND(S1<2))OR((Q1>3)AND(T1>1))", 4, 12},
      {"OR(R1>1)", 2, 0},           // a boundary within 4 characters of the start is none
      {"", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountFormulaTerms(c.formula), c.terms) << c.formula;
    EXPECT_EQ(NextTermBoundary(c.formula, 0), c.firstBoundary) << c.formula;
  }
  EXPECT_EQ(NextTermBoundary("((R1>10)AND(S1<2))OR((Q1>3)AND(T1>1))", 13), 20);
}

TEST(FormulaEvaluatorTest, StripParentheses) {
  const char* cases[][2] = {
      {"(R1>10)AN", "R1>10"},
      {"((R1>10)AN", "R1>10"},
      {"S1<2))", "S1<2"},
      {"(S1<2)", "S1<2"},
      {"R1>10", "R1>10"},
      {"", ""},
      {")(", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripParentheses(c[0]), QString(c[1])) << c[0];
}

TEST(FormulaEvaluatorTest, OperandValues) {
  const FormulaVariables vars = Variables();
  struct Case {
    const char* name;
    int value;
  };
  const Case cases[] = {
      {"R1", 15}, {"S1", 7}, {"ST1", -7}, {"T1", 2}, {"P1", 3}, {"Q1", 5},
      {"R12", 12346}, {"ST12", 8}, {"AR", 20}, {"RR", 1},
      {"P13", 0}, {"P0", 0}, {"R01", 0}, {"TX", 0}, {"XS", 0},
      {"00042", 42}, {"0", 0}, {"99999", 99999},
  };
  for (const Case& c : cases) EXPECT_EQ(OperandValue(c.name, vars), c.value) << c.name;
  for (const char* bad : {"", "AX", "1A", "4 2", "$10", "+5"}) {
    EXPECT_THROW(OperandValue(bad, vars), ConvertError) << bad;
  }
  EXPECT_EQ(EvalArithmetic("R1+S1", vars), 22);
  EXPECT_EQ(EvalArithmetic("99999*99999", vars), int64_t{99999} * 99999);
}

TEST(FormulaEvaluatorTest, ReplaceFirst) {
  const char* cases[][4] = {
      {"B", "X", "ABCB", "AXCB"},
      {"TRUE", "X", "(true)", "(X)"},      // case ignored
      {"Z", "X", "ABC", "XABC"},           // not found: put in front
      {"B", "", "ABC", "A C"},             // empty replacement: a blank
      {"", "X", "ABC", "XABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceFirst(c[0], c[1], c[2]), QString(c[3])) << c[0];
}

TEST(FormulaEvaluatorTest, ReduceFormula) {
  const char* cases[][2] = {
      {"(TRUE)AND(FALSE)", "FALSE"},
      {"(TRUEORFALSE)", "TRUE"},
      {"((TRUE)AND(TRUE))OR(FALSE)", "TRUE"},
      {"TRUEANDTRUEANDFALSE", "FALSE"},  // the protocol editor appends bound terms so
      {"FALSEORTRUEANDTRUE", "TRUE"},
      {"TRUEXFALSE", "TRUEXFALSE"},      // nothing to reduce
  };
  for (const auto& c : cases) {
    QString text = c[0];
    ReduceFormula(text);
    EXPECT_EQ(text, QString(c[1])) << c[0];
  }
}

// One call makes 21 passes per group and each rule fires at most once a
// pass, so a long chain needs several calls.
TEST(FormulaEvaluatorTest, ReduceFormulaMakesTwentyOnePassesPerGroup) {
  QString text = Repeat("TRUE", "AND", 31);  // 30 ANDs
  ReduceFormula(text);
  EXPECT_EQ(text, Repeat("TRUE", "AND", 10));
  ReduceFormula(text);
  EXPECT_EQ(text, "TRUE");
  // parenthesised pairs go in group 1, the unwrapping only in group 2
  text = Repeat("(TRUEANDTRUE)", "OR", 3);
  ReduceFormula(text);
  EXPECT_EQ(text, "TRUE");
}

TEST(FormulaEvaluatorTest, EvaluatesTheSharedState) {
  AppState state;
  state.LeadMeasurements[kRowR][6] = 12;  // R7 (V1)
  state.DoublePeakValue = 0;
  state.FormulaText = "(R7>11)AND(RR<1)AND(AR>29)";
  EXPECT_TRUE(EvaluateFormula(state, 30));
  EXPECT_EQ(state.FormulaText, "TRUE");
  state.FormulaText = "(R7>11)AND(RR<1)AND(AR>29)";
  EXPECT_FALSE(EvaluateFormula(state, 29));
  EXPECT_EQ(state.FormulaText, "FALSE");
}

}  // namespace
}  // namespace vantrel
