// Every test source gets the toolkit's string printers from the build, with
// no include of its own: this file has none either.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using ::testing::PrintToString;

// Each case pairs what PrintToString gives with the expected text. QString, QStringView and
// QByteArray print as quoted C-like strings with escapes, QChar as u'c' with its code point, and
// lists as braced, comma-separated items.
TEST(QtPrinters, StringsListsAndBytesPrintAsQuotedText) {
  struct Case {
    const char* what;
    std::string printed;
    std::string expected;
  };
  // Bytes above 0x7F and control bytes in a QByteArray print as \x escapes, while non-ASCII text
  // in a QString prints as itself.
  const Case cases[] = {
      {"text", PrintToString(QStringLiteral("Setup")), R"("Setup")"},
      {"empty", PrintToString(QString()), R"("")"},
      {"escapes", PrintToString(QStringLiteral("a\"b\\c\r\n\t\x01")), R"("a\"b\\c\r\n\t\x01")"},
      {"beyond ASCII", PrintToString(QString::fromUtf8("Référence €")), "\"Référence €\""},
      {"view", PrintToString(QStringView(u"COM1   ")), R"("COM1   ")"},
      {"character", PrintToString(QChar(u'A')), "u'A' (U+0041)"},
      {"blank character", PrintToString(QChar(u' ')), "u' ' (U+0020)"},
      {"control character", PrintToString(QChar(u'\n')), R"(u'\n' (U+000A))"},
      {"string list", PrintToString(QStringList{"IMPOSSIBLE", "Ok"}), R"({ "IMPOSSIBLE", "Ok" })"},
      {"bytes", PrintToString(QByteArray("[SETUP]\r\nTaal=\xE9\x7F", 16)), R"("[SETUP]\r\nTaal=\xE9\x7F")"},
      {"list of bytes", PrintToString(QList<QByteArray>{"a", "b"}), R"({ "a", "b" })"},
  };
  // The case name goes into the failure message, so a failing case is found without a loop index.
  for (const Case& c : cases) EXPECT_EQ(c.printed, c.expected) << c.what;
}

}  // namespace
