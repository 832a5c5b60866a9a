#include "analysis/formula_evaluator.h"

#include <algorithm>
#include <vector>

#include "platform/text_trim.h"

namespace vantrel {

namespace {

// Positions count from 1, as in the formula language's definition; these two
// helpers keep that arithmetic literal.

// At most n characters of t from position p; p below 1 counts as 1; n below 1
// or p beyond the end gives the empty text.
QString Sub(const QString& t, qsizetype p, qsizetype n) {
  if (p < 1) p = 1;
  if (n < 1 || p > t.size()) return QString();
  return t.mid(p - 1, n);
}

// First occurrence of a in t (exact case), 0 when none or when a is empty.
qsizetype Position(const QString& a, const QString& t) {
  if (a.isEmpty()) return 0;
  return t.indexOf(a, 0, Qt::CaseSensitive) + 1;
}

bool Contains(const QString& t, const QString& a) { return Position(a, t) > 0; }

// Only the letters a to z change, as the file's 8-bit texts expect.
QString AsciiUpper(QString t) {
  for (QChar& c : t) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  return t;
}

bool IsOperatorChar(QChar c) {
  switch (c.unicode()) {
    case '>': case '<': case '+': case '-': case '/': case '*':
    case '(': case ')': case '%':
      return true;
    default:
      return false;
  }
}

bool ContainsOperator(const QString& t) {
  return std::any_of(t.begin(), t.end(), IsOperatorChar);
}

// An operand is read from at most five characters; up to four trailing
// characters go while an operator character is still in it.
QString CutOperand(QString operand) {
  for (int pass = 0; pass < 4; ++pass) {
    if (ContainsOperator(operand)) operand.chop(1);
  }
  return TrimText(operand);
}

// The variable Pn, Qn, Rn, Sn, STn or Tn (n = 1..12, written exactly), if any.
bool LookupLeadVariable(const QString& name, const FormulaVariables& vars, int& value) {
  int row = -1;
  qsizetype digitsFrom = 1;
  if (name.startsWith(QLatin1String("ST"))) {
    row = kRowSt60;
    digitsFrom = 2;
  } else if (!name.isEmpty()) {
    switch (name[0].unicode()) {
      case 'P': row = kRowPPositive; break;
      case 'Q': row = kRowQ; break;
      case 'R': row = kRowR; break;
      case 'S': row = kRowS; break;
      case 'T': row = kRowTPositive; break;
      default: break;
    }
  }
  if (row < 0) return false;
  const QString digits = name.mid(digitsFrom);
  for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
    if (digits == QString::number(lead)) {
      value = vars.measurements[row][lead - 1];
      return true;
    }
  }
  return false;
}

// One rewriting rule of the reduction: pattern and replacement.
struct Rule {
  QString pattern;
  QString replacement;
};

const std::vector<Rule>& GroupedRules() {
  static const std::vector<Rule> rules{
      {"(FALSEANDTRUE)", "FALSE"}, {"(TRUEANDFALSE)", "FALSE"},
      {"(FALSEANDFALSE)", "FALSE"}, {"(TRUEANDTRUE)", "TRUE"},
      {"(FALSEORTRUE)", "TRUE"}, {"(TRUEORFALSE)", "TRUE"},
      {"(FALSEORFALSE)", "FALSE"}, {"(TRUEORTRUE)", "TRUE"},
  };
  return rules;
}

const std::vector<Rule>& BareRules() {
  static const std::vector<Rule> rules{
      {"FALSEANDTRUE", "FALSE"}, {"TRUEANDFALSE", "FALSE"},
      {"FALSEANDFALSE", "FALSE"}, {"TRUEANDTRUE", "TRUE"},
      {"FALSEORTRUE", "TRUE"}, {"TRUEORFALSE", "TRUE"},
      {"FALSEORFALSE", "FALSE"}, {"TRUEORTRUE", "TRUE"},
      {"(TRUE)", "TRUE"}, {"(FALSE)", "FALSE"},
  };
  return rules;
}

// Operands are read from five characters, so a longer number is cut; that
// is how formulas were always read. A number that no 32-bit value holds,
// though, cannot be what the author meant, and is refused.
void CheckFormulaNumbers(const QString& formula) {
  const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  constexpr QStringView kLargest = u"2147483647";
  for (qsizetype i = 0; i < formula.size();) {
    if (!isDigit(formula[i])) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < formula.size() && isDigit(formula[end])) ++end;
    const QStringView digits = QStringView(formula).mid(i, end - i);
    if (digits.size() > kLargest.size() || (digits.size() == kLargest.size() && digits.compare(kLargest) > 0)) {
      constexpr qsizetype kShown = 20;
      const QString shown = digits.size() > kShown
                                ? digits.left(kShown).toString() + QStringLiteral("... (%1 digits)").arg(digits.size())
                                : digits.toString();
      throw FormulaError(QStringLiteral("The number %1 is too large; a number in a formula is at most %2.")
                             .arg(shown, kLargest.toString()));
    }
    i = end;
  }
}

constexpr int kPassesPerGroup = 21;

// Each pass tries every rule once, in order. A pass that changes nothing
// leaves the text as the remaining passes would, so they are skipped.
// Returns whether anything changed.
bool RunPasses(QString& formula, const std::vector<Rule>& rules) {
  bool changedAny = false;
  for (int pass = 0; pass < kPassesPerGroup; ++pass) {
    bool changed = false;
    for (const Rule& rule : rules) {
      if (Contains(formula, rule.pattern)) {
        formula = ReplaceFirst(rule.pattern, rule.replacement, formula);
        changed = true;
      }
    }
    if (!changed) break;
    changedAny = true;
  }
  return changedAny;
}

bool Reduce(QString& formula) {
  const bool grouped = RunPasses(formula, GroupedRules());
  const bool bare = RunPasses(formula, BareRules());
  return grouped || bare;
}

}  // namespace

QString NormaliseFormula(const QString& formula) {
  QString out = AsciiUpper(formula);
  out.remove(QLatin1Char(' '));
  return out;
}

int CountFormulaTerms(const QString& formula) {
  int count = 1;
  qsizetype i = 0;
  while (i < formula.size() - 3) {
    const QString w = Sub(formula, i, 3);
    if (Contains(w, QStringLiteral("AND"))) {
      ++count;
      i += 3;
    }
    if (Contains(w, QStringLiteral("OR"))) {
      ++count;
      i += 2;
    }
    ++i;
  }
  return count;
}

int NextTermBoundary(const QString& formula, int start) {
  qsizetype i = start;
  while (i < formula.size() - 3) {
    const QString w = Sub(formula, i, 3);
    if (Contains(w, QStringLiteral("AND"))) {
      i += 3;
      if (i > qsizetype(start) + 4) return static_cast<int>(i);
    }
    if (Contains(w, QStringLiteral("OR"))) {
      i += 2;
      if (i > qsizetype(start) + 4) return static_cast<int>(i);
    }
    ++i;
  }
  return 0;
}

QString StripParentheses(QString term) {
  for (int pass = 0; pass < 21; ++pass) {
    const qsizetype a = Position(QStringLiteral("("), term);
    const qsizetype b = Position(QStringLiteral(")"), term);
    if (a > 0) term = Sub(term, a + 1, term.size());
    if (b > 0) term.chop(1);
  }
  return term;
}

int OperandValue(const QString& name, const FormulaVariables& vars) {
  if (name == QLatin1String("AR")) return vars.arSens;
  if (name == QLatin1String("RR")) return vars.doublePeak;
  int value = 0;
  if (LookupLeadVariable(name, vars, value)) return value;
  for (QChar c : name) {
    switch (c.unicode()) {
      case 'P': case 'Q': case 'R': case 'S': case 'T':
        return 0;
      default:
        break;
    }
  }
  // A decimal whole number; operands are at most five characters, but the
  // routine is public, so guard the range anyway.
  if (name.isEmpty()) throw ConvertError(InvalidIntegerMessage(name));
  int64_t number = 0;
  for (QChar c : name) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) throw ConvertError(InvalidIntegerMessage(name));
    number = number * 10 + (c.unicode() - '0');
    if (number > INT32_MAX) throw ConvertError(InvalidIntegerMessage(name));
  }
  return static_cast<int>(number);
}

int64_t EvalArithmetic(const QString& side, const FormulaVariables& vars) {
  const QString l = CutOperand(Sub(side, 1, 5));
  const int64_t lv = OperandValue(l, vars);
  const bool plus = side.contains(QLatin1Char('+'));
  const bool minus = side.contains(QLatin1Char('-'));
  const bool divide = side.contains(QLatin1Char('/'));
  const bool times = side.contains(QLatin1Char('*'));
  const bool percent = side.contains(QLatin1Char('%'));
  if (!plus && !minus && !divide && !times && !percent) return lv;

  // The second operand starts after the character that follows the first.
  const QString r = CutOperand(Sub(side, l.size() + 2, 5));
  const int64_t rv = OperandValue(r, vars);
  // Every test that holds replaces the result, in this order.
  int64_t result = lv;
  if (plus) result = lv + rv;
  if (minus) result = lv - rv;
  if (divide) {
    if (rv == 0) throw FormulaError(QStringLiteral("Division by zero"));
    result = lv / rv;
  }
  if (times) result = lv * rv;
  if (percent) result = lv * rv / 100;
  return result;
}

bool EvalComparison(const QString& term, const FormulaVariables& vars) {
  qsizetype p = Position(QStringLiteral(">"), term);
  if (p == 0) p = Position(QStringLiteral("<"), term);
  const QString left = Sub(term, 1, p - 1);
  const QString right = Sub(term, p + 1, 10);
  const int64_t a = EvalArithmetic(left, vars);
  const int64_t b = EvalArithmetic(right, vars);
  return (term.contains(QLatin1Char('>')) && a > b) || (term.contains(QLatin1Char('<')) && a < b);
}

QString ReplaceFirst(const QString& pattern, const QString& replacement, const QString& text) {
  const qsizetype p = Position(AsciiUpper(pattern), AsciiUpper(text));
  QString out = text;
  if (p > 0) out.remove(p - 1, pattern.size());
  const QString inserted = replacement.isEmpty() ? QStringLiteral(" ") : replacement;
  out.insert(p < 1 ? 0 : p - 1, inserted);
  return out;
}

void ReduceFormula(QString& formula) { Reduce(formula); }

bool EvaluateFormula(QString& formula, const FormulaVariables& vars,
                     const FormulaStepObserver& onStep) {
  if (formula.isEmpty()) {
    formula = QStringLiteral("TRUE");
    return true;
  }
  CheckFormulaNumbers(formula);
  const int n = CountFormulaTerms(formula);
  if (n > kMaxFormulaTerms) {
    throw FormulaError(QStringLiteral("The formula has more than %1 terms").arg(kMaxFormulaTerms));
  }

  std::array<QString, kMaxFormulaTerms> terms;
  std::array<bool, kMaxFormulaTerms> values{};
  qsizetype from = 0;
  for (int i = 0; i <= n - 2; ++i) {
    const qsizetype c = NextTermBoundary(formula, static_cast<int>(from));
    // Cut before the boundary: this leaves "AN" or nothing of the joining
    // word, and StripParentheses removes it from behind the ")".
    const qsizetype length = c - from - (i == 0 ? 2 : 1);
    terms[i] = StripParentheses(Sub(formula, from, length));
    values[i] = EvalComparison(terms[i], vars);
    from = c + 1;
  }
  terms[n - 1] = TrimText(StripParentheses(Sub(formula, from, 20)));
  values[n - 1] = EvalComparison(terms[n - 1], vars);

  for (int i = 0; i < n; ++i) {
    formula = ReplaceFirst(terms[i], values[i] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                           formula);
    if (onStep) onStep(formula);
  }
  // n + 2 reduction calls; once a call changes nothing, neither would the rest.
  for (int k = 0; k < n + 2; ++k) {
    if (!Reduce(formula)) break;
  }
  if (onStep) onStep(formula);
  return Contains(formula, QStringLiteral("TRUE"));
}

}  // namespace vantrel
