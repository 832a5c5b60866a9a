/*
 * Checks the numbered string table, both the built-in table compiled in as a resource and tables
 * read from text where each line holds a decimal id, a tab and the text. LoadText and LoadFile
 * replace the whole table, while OverlayText and OverlayFile change only the ids they name. Any id
 * that was not loaded reads as empty text, and Contains returns false for it.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/string_table.h"

namespace vantrel {
namespace {

TEST(StringTableResource, TheBuiltInTableIsCompiledIn) {
  ASSERT_TRUE(QFile::exists(QString::fromLatin1(kStringTableResource)));
  const StringTable& table = Strings();
  EXPECT_EQ(table.Text(3245), QStringLiteral("One *.ecg file has older or wrong format( less then 50 kb)"));
  EXPECT_EQ(table.Text(3, 30), QStringLiteral("Printer"));
  EXPECT_EQ(table.Text(3, 138), QStringLiteral("Filter ON   H: 25 /sec V:10 /mv Rythm 1/2"));
  EXPECT_EQ(table.Text(4014), QString::fromUtf8("R\xC3\xA9&f\xC3\xA9rences"));
}

TEST(StringTableTest, MissingNumbersReadEmpty) {
  StringTable table;
  table.LoadText("3030\tPrinter\n");
  EXPECT_EQ(table.Text(3030), QStringLiteral("Printer"));
  for (int id : {0, -1, 3031, 1030, 3126, 999999}) {
    EXPECT_TRUE(table.Text(id).isEmpty()) << id;
    EXPECT_FALSE(table.Contains(id)) << id;
  }
}

TEST(StringTableTest, EscapesAndBlanks) {
  struct Case {
    const char* stored;
    QString text;
  };
  // Only \t, \n and a doubled backslash are decoded; any other backslash pair, a trailing
  // backslash, outer blanks and an inner tab are kept as stored.
  const Case cases[] = {
      {"a\\tb", "a\tb"},
      {"line1\\nline2", "line1\nline2"},
      {"back\\\\slash", "back\\slash"},
      {"C:\\\\Vantrel32\\\\x", "C:\\Vantrel32\\x"},
      {"\\\\n stays a backslash and n", "\\n stays a backslash and n"},
      {"other \\x \\q kept", "other \\x \\q kept"},
      {"ends with \\", "ends with \\"},
      {"  leading and trailing blanks  ", "  leading and trailing blanks  "},
      {"tab\tinside", "tab\tinside"},
      {"", ""},
  };
  for (const Case& c : cases) {
    StringTable table;
    table.LoadText(QByteArray("1001\t") + c.stored + "\n");
    // An empty text still counts as present after a load; only an overlay treats it as removal.
    EXPECT_TRUE(table.Contains(1001)) << c.stored;
    EXPECT_EQ(table.Text(1001), c.text) << c.stored;
  }
}

TEST(StringTableTest, BadLinesAreSkippedAndTheRestIsRead) {
  const QByteArray contents =
      "\xEF\xBB\xBF"            // byte-order mark
      "1002\tfirst\r\n"         // CR LF
      "# 1003\tcomment\n"
      "\n"
      "1004 no tab\n"
      "abc\tnot a number\n"
      "-5\tnegative\n"
      "+7\tsigned\n"
      " 1005\tblank before the number\n"
      "\tno number\n"
      "0\tzero\n"
      "99999999999\ttoo large\n"
      "1006\t\xFF\xFE broken UTF-8\n"
      "1007\tlast line without a line break";
  StringTable table;
  // Three lines load: 1002 once the byte-order mark and CR are stripped, 1006 and 1007. Each other
  // line is skipped without stopping the read, including the signed, zero, blank-prefixed and
  // too-large ids.
  EXPECT_EQ(table.LoadText(contents), 3);
  EXPECT_EQ(table.Text(1002), QStringLiteral("first"));
  // Only the readable end is checked; how the bad bytes decode is left open.
  EXPECT_TRUE(table.Text(1006).endsWith(QStringLiteral(" broken UTF-8")));
  EXPECT_EQ(table.Text(1007), QStringLiteral("last line without a line break"));
  EXPECT_FALSE(table.Contains(1003));
  EXPECT_FALSE(table.Contains(1005));
  EXPECT_FALSE(table.Contains(7));
}

TEST(StringTableTest, LaterLineReplacesEarlierAndLoadReplacesTheTable) {
  StringTable table;
  table.LoadText("2030\tDrucker\n2030\tDRUCKER\n2031\tGitternetz\n");
  // With a repeated id, the later line wins.
  EXPECT_EQ(table.Text(2030), QStringLiteral("DRUCKER"));
  table.LoadText("3030\tPrinter\n");
  EXPECT_EQ(table.Count(), 1);
  EXPECT_TRUE(table.Text(2031).isEmpty());
}

TEST(StringTableTest, OverlayReplacesAddsAndRemoves) {
  StringTable table;
  table.LoadText("1001\ta\n1002\tb\n1003\tc\n");
  // The three are the removal of 1001, the change to 1002 and the new 5001; 1003 is not named and
  // stays.
  EXPECT_EQ(table.OverlayText("1001\t\n1002\tB\n5001\tnew\nbad line\n"), 3);
  EXPECT_FALSE(table.Contains(1001));  // an empty text removes the id
  EXPECT_EQ(table.Text(1002), QStringLiteral("B"));
  EXPECT_EQ(table.Text(1003), QStringLiteral("c"));
  EXPECT_EQ(table.Text(5001), QStringLiteral("new"));
  EXPECT_FALSE(table.OverlayFile(QStringLiteral("/nonexistent/overlay.txt")));
  // The missing overlay file changed nothing.
  EXPECT_EQ(table.Count(), 3);
}

TEST(StringTableTest, LoadFileFromAnotherPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("strings.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("4030\tIMPRIMANTE\n");
  file.close();

  StringTable table;
  table.LoadText("3030\tPrinter\n");
  // A failed load leaves the previous table in place.
  EXPECT_FALSE(table.LoadFile(dir.filePath(QStringLiteral("missing.txt"))));
  EXPECT_EQ(table.Text(3030), QStringLiteral("Printer"));  // unchanged
  EXPECT_TRUE(table.LoadFile(path));
  // Text(4, 30) finds the line stored as 4030.
  EXPECT_EQ(table.Text(4, 30), QStringLiteral("IMPRIMANTE"));
  EXPECT_TRUE(table.Text(3030).isEmpty());
}

}  // namespace
}  // namespace vantrel
