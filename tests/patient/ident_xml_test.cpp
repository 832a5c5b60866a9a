/*
 * Checks the text helpers for patient identity files that come from outside the program.
 * DecodeOutsideText turns raw bytes into text, SplitLines cuts that text into lines, and
 * ReadIdentXmlValue finds a value in those lines by plain tag matching, not by a real XML parser.
 * Each helper is tested on its own with table cases, and each failure names the case by its label.
 * ReadIdentXmlValue gives back the caller's default only when it matches nothing, so the default
 * also tells a missing element apart from an empty one.
 */
#include <gtest/gtest.h>

#include "core/patient_interface.h"
#include "tests/patient/patient_test_support.h"

namespace vantrel {
namespace {

struct ReaderCase {
  const char* label;
  QStringList lines;
  QString expected;
};

// Matching is literal text: the tag case must agree, and a child with attributes or a self-closing
// child does not count. A matched child whose own closing tag is not on its line gives "", not the
// default, as the continued-value and other-closing-tag rows show.
TEST(ReadIdentXmlValue, TakesTheValueOfTheFirstChildLineAfterTheParent) {
  const QString none = QStringLiteral("<none>");
  const ReaderCase cases[] = {
      {"indented child line", {"<Patient>", "   <LastName>Test</LastName>"}, "Test"},
      // Cutting by position would give "Test</" here; the value ends at its
      // closing tag instead.
      {"trailing blanks", {"<Patient>", "   <LastName>Test</LastName>  "}, "Test"},
      {"tabs before the tag", {"\t<Patient>", "\t\t<LastName>Tab</LastName>"}, "Tab"},
      {"child before the parent ignored",
       {"<LastName>Early</LastName>", "<Patient>", "<LastName>Late</LastName>"},
       "Late"},
      {"parent and child on one line", {"<Patient><LastName>Test</LastName></Patient>"}, "Test"},
      {"whole document on one line",
       {"<?xml version=\"1.0\"?><Root><Patient><LastName>One</LastName>"
        "<FirstName>Line</FirstName></Patient></Root>"},
       "One"},
      {"first of two child lines", {"<Patient>", "<LastName>A</LastName>", "<LastName>B</LastName>"},
       "A"},
      {"blanks inside the value kept", {"<Patient>", "<LastName> Van Dam </LastName>"},
       " Van Dam "},
      {"entities not interpreted", {"<Patient>", "<LastName>Smith &amp; Co</LastName>"},
       "Smith &amp; Co"},
      {"empty element", {"<Patient>", "<LastName></LastName>"}, ""},
      {"short line: opening tag only", {"<Patient>", "<LastName>"}, ""},
      {"value continues on the next line", {"<Patient>", "<LastName>Van", "Dam</LastName>"}, ""},
      {"closing tag of another child", {"<Patient>", "<LastName>X</FirstName>"}, ""},
      {"missing parent", {"<Person>", "<LastName>Test</LastName>"}, none},
      {"missing child", {"<Patient>", "<FirstName>Test</FirstName>"}, none},
      {"tag names are case-sensitive", {"<patient>", "<LastName>Test</LastName>"}, none},
      {"child with attributes not matched", {"<Patient>", "<LastName type=\"a\">X</LastName>"},
       none},
      {"self-closing child not matched", {"<Patient>", "<LastName/>"}, none},
      {"no lines", {}, none},
  };
  // The same parent, child and default are used for every row, so only the lines change the
  // result.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadIdentXmlValue(c.lines, "Patient", "LastName", none), c.expected) << c.label;
  }
}

// The lines hold nested parents, each with one child, so each lookup must stay under the parent it
// names.
TEST(ReadIdentXmlValue, EachPairHasItsOwnParent) {
  const QStringList lines = {"<Ident>",
                             "  <DateTime>",
                             "    <DateTimeBegin>20240131093000</DateTimeBegin>",
                             "  </DateTime>",
                             "  <Patient>",
                             "    <DateOfBirth>01/02/1950</DateOfBirth>",
                             "  </Patient>",
                             "</Ident>"};
  // The default here is a single blank, and it comes back only when no matching pair is found.
  EXPECT_EQ(ReadIdentXmlValue(lines, "DateTime", "DateTimeBegin", " "), "20240131093000");
  EXPECT_EQ(ReadIdentXmlValue(lines, "Patient", "DateOfBirth", " "), "01/02/1950");
  // No DateTimeBegin after a Patient line: not found.
  EXPECT_EQ(ReadIdentXmlValue(lines.mid(4), "DateTime", "DateTimeBegin", " "), " ");
}

struct DecodeCase {
  const char* label;
  QByteArray bytes;
  QString expected;
};

// The rows show the order of choice: a byte-order mark first, then an encoding named in the XML
// declaration, then a guess of UTF-8 when the bytes are valid UTF-8 and Windows-1252 when they are
// not. A declared UTF-8 with a broken byte keeps UTF-8 and gives a replacement character, while an
// unknown name falls back to the guess. A UTF-8 sequence cut off at the end makes the whole text
// invalid, so "ab\xC3" reads as Windows-1252.
TEST(DecodeOutsideText, ChoosesUtf8OrWindows1252) {
  const DecodeCase cases[] = {
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFM\xC3\xBCller", QString::fromUtf8("Müller")},
      {"valid UTF-8 without declaration", "M\xC3\xBC\xC3\x9F\xC3\xA9", QString::fromUtf8("Müßé")},
      {"Windows-1252 (not valid UTF-8)", "M\xFC\xDF\xE9 \x80", QString::fromUtf8("Müßé €")},
      {"plain ASCII", "<Patient>", "<Patient>"},
      {"UTF-16LE with a byte-order mark", QByteArray("\xFF\xFEM\0\xFC\0", 6), QString::fromUtf8("Mü")},
      {"UTF-16BE with a byte-order mark", QByteArray("\xFE\xFF\0M\0\xFC", 6), QString::fromUtf8("Mü")},
      // The declaration wins over the guess: these two bytes are valid UTF-8.
      {"declared Windows-1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n\xC3\xA9",
       QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\nÃ©")},
      {"declared ISO-8859-1 (single quotes, upper case)",
       "<?xml version='1.0' encoding='ISO-8859-1'?>\xC3\xA9",
       QString::fromUtf8("<?xml version='1.0' encoding='ISO-8859-1'?>Ã©")},
      {"declared UTF-8 with a broken byte", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>A\xFC",
       QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>A\xEF\xBF\xBD")},
      {"unknown declaration falls back to the guess",
       "<?xml version=\"1.0\" encoding=\"x-unknown\"?>\xFC",
       QString::fromUtf8("<?xml version=\"1.0\" encoding=\"x-unknown\"?>ü")},
      {"truncated UTF-8 sequence at the end", "ab\xC3", QString::fromUtf8("abÃ")},
  };
  for (const auto& c : cases) {
    QString text = DecodeOutsideText(c.bytes);
    // Line breaks are made the same before comparing, so a row such as the declared Windows-1252
    // one can write its expected text with "\n" whatever break the decoder keeps.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(text, c.expected) << c.label;
  }
}

// A blank line in the middle is kept as "", but a final line break adds no empty last line, and an
// empty input gives no lines at all.
TEST(SplitLines, BreaksAtCrLfLfAndLoneCr) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
  EXPECT_EQ(SplitLines(""), QStringList());
}

}  // namespace
}  // namespace vantrel
