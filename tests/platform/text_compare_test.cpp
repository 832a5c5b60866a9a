#include <gtest/gtest.h>

#include <QString>

#include "platform/text_compare.h"

namespace vantrel {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// The order and the ties are Qt's case-blind comparison's, including the
// characters outside ASCII that fold onto ASCII letters.
TEST(CompareWithoutCase, OrdersAsQtCompareWithoutCase) {
  const char* cases[][2] = {
      {"", ""},
      {"abc", "ABC"},
      {"Bakker*Piet*", "bakker*Anna*"},
      {"a", "ab"},
      {"AB", "a"},
      {"Z", "a"},
      {"_", "a"},         // '_' lies between the upper and lower case letters
      {"[", "A"},
      {"\u212A", "k"},    // Kelvin sign folds to k
      {"\u212A", "l"},
      {"\u017F", "S"},    // long s folds to s
      {"M\u00FCller", "m\u00DCLLER"},
      {"M\u00FCller", "Muller"},
      {"\u00E9a", "\u00C9b"},
      {"x\U0001D400", "x\U0001D401"},  // outside the BMP: the pair as one character
      {"x\U00010400", "x\U00010428"},  // Deseret capital and small letter fold together
      {"x\U00010400y", "X\U00010428Z"},
  };
  for (const auto& c : cases) {
    const QString a = QString::fromUtf8(c[0]);
    const QString b = QString::fromUtf8(c[1]);
    SCOPED_TRACE(std::string(c[0]) + " / " + c[1]);
    EXPECT_EQ(Sign(CompareWithoutCase(a, b)), Sign(QString::compare(a, b, Qt::CaseInsensitive)));
    EXPECT_EQ(Sign(CompareWithoutCase(b, a)), Sign(QString::compare(b, a, Qt::CaseInsensitive)));
  }
}

}  // namespace
}  // namespace vantrel
