#include "shell/recording_index.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vantrel {
namespace {

// Fills a fixed field as records hold text: blank-padded, cut at the field width, with no
// terminator.
template <size_t N>
void Put(CharField<N>& field, const char* text) {
  field.fill(' ');
  std::memcpy(field.data(), text, std::min(N, std::strlen(text)));
}

struct SplitCase {
  const char* line;
  std::array<const char*, 7> fields;
};

class SplitIndexLineTest : public ::testing::TestWithParam<SplitCase> {};

// Every line, the empty one too, gives exactly seven fields, so callers can index them without a
// size check.
TEST_P(SplitIndexLineTest, GivesSevenTrimmedFields) {
  const SplitCase& c = GetParam();
  const QStringList fields = SplitIndexLine(QString::fromUtf8(c.line));
  ASSERT_EQ(fields.size(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[i], QString::fromUtf8(c.fields[i])) << "field " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitIndexLineTest,
    ::testing::Values(
        SplitCase{"Smith*John*01/02/1950*123*C:\\Vantrel32*x.ecg*03/02/2009 14:05:09",
                  {"Smith", "John", "01/02/1950", "123", "C:\\Vantrel32", "x.ecg", "03/02/2009 14:05:09"}},
        SplitCase{" Smith * John *  *  * C:\\D * a.ecg * 01/01/2000 00:00:00 ",
                  {"Smith", "John", "", "", "C:\\D", "a.ecg", "01/01/2000 00:00:00"}},
        // Fewer separators: the missing ones give empty fields, the rest is the last field.
        SplitCase{"Smith*John", {"Smith", "", "", "", "", "", "John"}},
        SplitCase{"", {"", "", "", "", "", "", ""}},
        // More separators: the seventh field keeps the rest.
        SplitCase{"a*b*c*d*e*f*g*h", {"a", "b", "c", "d", "e", "f", "g*h"}}));

TEST(ComposeIndexLine, CutsTrimsAndJoinsTheFields) {
  EcgTextBlock text;
  // The name is cut to 20 characters and the first name to 15 before trimming, so 25 letters give
  // A to T and 16 give A to O; the number loses its blanks.
  Put(text.PatientName, "ABCDEFGHIJKLMNOPQRSTUVWXY     ");  // 25 letters, 5 blanks
  Put(text.PatientFirstName, "ABCDEFGHIJKLMNOP");           // 16 letters
  Put(text.PatientBirthDate, "01/02/1950");
  Put(text.PatientNumber, "  42  ");
  for (auto& line : text.HeaderLines) line.fill(' ');
  Put(text.HeaderLines[9], "03/02/2009 14:05:09");
  EXPECT_EQ(ComposeIndexLine(text, "C:\\Vantrel32", "x.ecg"),
            "ABCDEFGHIJKLMNOPQRST*ABCDEFGHIJKLMNO*01/02/1950*42*C:\\Vantrel32*x.ecg*03/02/2009 14:05:09");
}

// A star in patient text becomes a blank when composing, so the directory and file name stay in
// fields 5 and 6 whatever the patient fields hold.
TEST(ComposeIndexLine, AStarInAPatientFieldCannotShiftTheFileField) {
  EcgTextBlock text;
  Put(text.PatientName, "Evil*..\\..\\etc*x");
  Put(text.PatientFirstName, "A*B");
  Put(text.PatientBirthDate, "");
  Put(text.PatientNumber, "*");
  for (auto& line : text.HeaderLines) line.fill(' ');
  const QStringList fields = SplitIndexLine(ComposeIndexLine(text, "C:\\W", "r.ecg"));
  EXPECT_EQ(fields[4], "C:\\W");
  EXPECT_EQ(fields[5], "r.ecg");
  EXPECT_EQ(fields[0], "Evil ..\\..\\etc x");
  EXPECT_EQ(fields[1], "A B");
}

// Field bytes are read as Windows-1252, where this single byte is a letter; as UTF-8 it would not
// be valid.
TEST(ComposeIndexLine, KeepsWindows1252Letters) {
  EcgTextBlock text;
  Put(text.PatientName, "M\xfcller");  // ü in Windows-1252
  for (auto& line : text.HeaderLines) line.fill(' ');
  EXPECT_TRUE(ComposeIndexLine(text, "C:\\W", "r.ecg").startsWith(QString::fromUtf8("Müller*")));
}

// Only case is ignored, so bakker*Anna comes before Bakker*Piet by the letters after the star.
TEST(SortIndexList, ComparesWholeLinesWithoutCase) {
  QStringList lines{"de Vries*Jan*", "Bakker*Piet*", "bakker*Anna*", "Zwart*A*", "Aarts*B*"};
  SortIndexList(lines);
  EXPECT_EQ(lines, (QStringList{"Aarts*B*", "bakker*Anna*", "Bakker*Piet*", "de Vries*Jan*", "Zwart*A*"}));
}

TEST(DateTimeText, UsesDayMonthYearAndTwentyFourHours) {
  EXPECT_EQ(DateTimeText(QDateTime(QDate(2009, 2, 3), QTime(14, 5, 9))), "03/02/2009 14:05:09");
  EXPECT_EQ(DateTimeText(QDateTime(QDate(2021, 12, 31), QTime(0, 0, 0))), "31/12/2021 00:00:00");
}

}  // namespace
}  // namespace vantrel
