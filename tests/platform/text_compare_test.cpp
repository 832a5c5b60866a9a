#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <QString>
#include <QStringList>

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

// The sort decides most comparisons on the first sixteen characters folded
// once, yet gives the order of a stable sort by CompareWithoutCase: ties
// (texts that differ in case only) keep their order; texts that agree in
// their first sixteen characters, that are prefixes of others or hold a NUL,
// texts outside ASCII among ASCII ones, and a character outside ASCII just
// inside and just past the sixteenth, among them the Kelvin sign, which ties
// with k and K.
TEST(StableSortWithoutCase, SortsAsAStableSortByCompareWithoutCase) {
  QStringList texts;
  for (const char* text : {"", "a", "A", "ab", "AB", "Z", "_", "[", "\u212A", "k", "K", "l", "\u017F", "S",
                           "M\u00FCller", "m\u00DCLLER", "Muller", "\u00E9a", "\u00C9b", "x\U0001D400",
                           "x\U00010400", "x\U00010428", "Bakker*Piet*", "bakker*Anna*", "BAKKER*anna*",
                           "Patient00001*Patient00001-first*01/02/1950", "patient00001*PATIENT00001-FIRST*01/02/1950",
                           "Patient00001*Patient00001-first*01/02/1951", "Patient00001*Patient00001-first",
                           "Patient00001*Pa", "Patient00001*PA", "Patient00001*P\u00E9", "Patient0000",
                           "patient0000", "Patient0000_", "Patient0000[", "Patient00000000000000001",
                           "Patient0000000000000000", "Patient00000000000000001*\u00E9",
                           "Patient00000000\u212A", "Patient00000000k", "PATIENT00000000K", "Patient00000000l",
                           "Patient00000000\u00C9", "Patient00000000\u00E9", "Patient000000000\u212A",
                           "patient000000000K", "Patient000000000k", "Patient000000000\u00E9x",
                           "PATIENT000000000\u00C9X", "Patient000000000a", "PATIENT000000000A"}) {
    texts << QString::fromUtf8(text);
  }
  texts << QString::fromLatin1("Patient0000\0b", 13) << QString::fromLatin1("Patient0000\0", 12)
        << QString::fromLatin1("PATIENT0000\0B", 13);
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(texts.begin(), texts.end(), random);
    QStringList expected = texts;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return CompareWithoutCase(a, b) < 0; });
    QStringList sorted = texts;
    StableSortWithoutCase(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace vantrel
