#include "core/recording_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/text_compare.h"

namespace vantrel {
namespace {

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
        SplitCase{"a*b*c*d*e*f*g*h", {"a", "b", "c", "d", "e", "f", "g*h"}},
        // The trim of the record fields: every character up to 32 goes from
        // both ends, nothing else (a no-break space stays).
        SplitCase{"Smith\xC2\xA0*\x1C" "John\x1F*\x01*\xC2\xA0" "2*C:\\D\t*a.ecg\x1F*01/01/2000\x1E",
                  {"Smith\xC2\xA0", "John", "", "\xC2\xA0" "2", "C:\\D", "a.ecg", "01/01/2000"}}),
    [](const auto& info) {
      const std::string name = test_names::CaseName(info.param.line);
      return name.empty() ? std::string("EmptyLine") : name;
    });

TEST(ComposeIndexLine, CutsTrimsAndJoinsTheFields) {
  EcgTextBlock text;
  Put(text.PatientName, "ABCDEFGHIJKLMNOPQRSTUVWXY     ");  // 25 letters, 5 blanks
  Put(text.PatientFirstName, "ABCDEFGHIJKLMNOP");           // 16 letters
  Put(text.PatientBirthDate, "01/02/1950");
  Put(text.PatientNumber, "  42  ");
  for (auto& line : text.HeaderLines) line.fill(' ');
  Put(text.HeaderLines[9], "03/02/2009 14:05:09");
  EXPECT_EQ(ComposeIndexLine(text, "C:\\Vantrel32", "x.ecg"),
            "ABCDEFGHIJKLMNOPQRST*ABCDEFGHIJKLMNO*01/02/1950*42*C:\\Vantrel32*x.ecg*03/02/2009 14:05:09");
}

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

// A line break anywhere would make two index lines of one recording; every
// control character becomes a blank, in every field.
TEST(ComposeIndexLine, ControlCharactersBecomeBlanksInEveryField) {
  const struct {
    const char* what;
    const char* name;
    const char* number;
    const char* line10;
    const char* dir;
    const char* file;
    std::array<const char*, 7> fields;
  } cases[] = {
      {"CR LF in the name", "Smith\r\nJohn", "1", "03/02/2009 14:05:09", "C:\\W", "r.ecg",
       {"Smith  John", "A", "", "1", "C:\\W", "r.ecg", "03/02/2009 14:05:09"}},
      {"tab, bell, DEL and NUL", "a\tb\x07" "c\x7f", "\x00" "7", "03/02/2009\n14:05:09", "C:\\W", "r.ecg",
       {"a b c", "A", "", "7", "C:\\W", "r.ecg", "03/02/2009 14:05:09"}},
      {"line 10 ends in a line break", "X", "2", "03/02/2009 14:05:09\r\n", "C:\\W", "r.ecg",
       {"X", "A", "", "2", "C:\\W", "r.ecg", "03/02/2009 14:05:09"}},
      {"folder and file name", "X", "3", "d", "C:\\W\nX", "r\r.ecg",
       {"X", "A", "", "3", "C:\\W X", "r .ecg", "d"}},
      // 0x81 and 0x9D have no letter in Windows-1252: control characters.
      {"C1 controls", "\x81" "a\x81" "b\x9d", "4\x8f", "\x90" "d", "C:\\W", "r.ecg",
       {"a b", "A", "", "4", "C:\\W", "r.ecg", "d"}},
  };
  for (const auto& c : cases) {
    EcgTextBlock text;
    Put(text.PatientName, c.name);
    Put(text.PatientFirstName, "A");
    Put(text.PatientBirthDate, "");
    text.PatientNumber.fill(' ');
    std::memcpy(text.PatientNumber.data(), c.number, 2);  // the NUL too
    for (auto& line : text.HeaderLines) line.fill(' ');
    Put(text.HeaderLines[9], c.line10);
    const QString line =
        ComposeIndexLine(text, QString::fromLatin1(c.dir), QString::fromLatin1(c.file));
    const auto control = [](QChar ch) { return ch.unicode() < 32 || ch.unicode() == 127; };
    EXPECT_FALSE(std::any_of(line.begin(), line.end(), control)) << c.what;
    const QStringList fields = SplitIndexLine(line);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(fields[i], QString::fromLatin1(c.fields[i])) << c.what << ", field " << i + 1;
    }
  }
}

TEST(IndexableFileName, RefusesStarsAndControlCharacters) {
  EXPECT_TRUE(IndexableFileName("03_02_2009 14_05_09.ecg"));
  EXPECT_TRUE(IndexableFileName(QString::fromUtf8("Müller (2).ECG")));
  for (const char* name : {"a*b.ecg", "*.ecg", "a\nb.ecg", "a\rb.ecg", "a\tb.ecg", "a\x01" "b.ecg"}) {
    EXPECT_FALSE(IndexableFileName(QString::fromLatin1(name))) << name;
  }
}

TEST(ComposeIndexLine, KeepsWindows1252Letters) {
  EcgTextBlock text;
  Put(text.PatientName, "M\xfcller");  // ü in Windows-1252
  for (auto& line : text.HeaderLines) line.fill(' ');
  EXPECT_TRUE(ComposeIndexLine(text, "C:\\W", "r.ecg").startsWith(QString::fromUtf8("Müller*")));
}

TEST(SortIndexList, ComparesWholeLinesWithoutCase) {
  QStringList lines{"de Vries*Jan*", "Bakker*Piet*", "bakker*Anna*", "Zwart*A*", "Aarts*B*"};
  SortIndexList(lines);
  EXPECT_EQ(lines, (QStringList{"Aarts*B*", "bakker*Anna*", "Bakker*Piet*", "de Vries*Jan*", "Zwart*A*"}));
}

// MIJNPAT as written (sorted) with lines appended after it, the appended ones
// sorted apart and merged in: the order of one stable sort of the whole list
// by CompareWithoutCase, whatever part of it is in order, with lines that tie
// (differ in case only) on either side and lines outside ASCII.
TEST(SortIndexList, GivesTheOrderOfOneStableSortWhateverPartWasSorted) {
  QStringList pool;
  for (const char* line :
       {"Jansen*Piet*01/01/1950*1*C:\\W*a.ecg*", "JANSEN*PIET*01/01/1950*1*C:\\W*A.ECG*",
        "jansen*piet*01/01/1950*1*c:\\w*a.ecg*", "Jansen*Pieter*01/01/1950*1*C:\\W*d.ecg*",
        "Jansen*Piet*01/01/1950*2*C:\\W*e.ecg*", "Jansen*Piet*01/01/1951*1*C:\\W*f.ecg*",
        "Jans*Piet*01/01/1950*1*C:\\W*g.ecg*", "M\u00FCller*Anna*02/02/1960*3*C:\\W*h.ecg*",
        "m\u00DCLLER*ANNA*02/02/1960*3*C:\\W*H.ECG*", "Muller*Anna*02/02/1960*3*C:\\W*h.ecg*",
        "Aarts*B*03/03/1970*4*C:\\W*k.ecg*", "aarts*b*03/03/1970*4*C:\\W*K.ecg*",
        "Zwart*\u212Aees*04/04/1980*5*C:\\W*m.ecg*", "Zwart*Kees*04/04/1980*5*C:\\W*M.ecg*",
        "Zwart*kees*04/04/1980*5*C:\\W*m.ECG*", "de Vries*Jan*05/05/1990*6*C:\\W*p.ecg*"}) {
    pool << QString::fromUtf8(line);
  }
  const auto before = [](const QString& a, const QString& b) { return CompareWithoutCase(a, b) < 0; };
  std::mt19937 random(3);
  for (int round = 0; round < 10; ++round) {
    std::shuffle(pool.begin(), pool.end(), random);
    for (const qsizetype sorted : {qsizetype(0), qsizetype(1), pool.size() / 2, pool.size() - 1}) {
      QStringList lines = pool;
      std::stable_sort(lines.begin(), lines.begin() + sorted, before);
      QStringList expected = lines;
      std::stable_sort(expected.begin(), expected.end(), before);
      SortIndexList(lines);
      ASSERT_EQ(lines, expected) << "round " << round << ", sorted " << sorted;
    }
  }
}

TEST(DateTimeText, UsesDayMonthYearAndTwentyFourHours) {
  EXPECT_EQ(DateTimeText(QDateTime(QDate(2009, 2, 3), QTime(14, 5, 9))), "03/02/2009 14:05:09");
  EXPECT_EQ(DateTimeText(QDateTime(QDate(2021, 12, 31), QTime(0, 0, 0))), "31/12/2021 00:00:00");
}

}  // namespace
}  // namespace vantrel

// ---- index lines from recording files ------------------------------------------

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/text_files.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/pending_index_lines.h"
#include "tests/support/child_processes.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using fixtures::RecordText;

void SetFileTime(const QString& path, const QDateTime& when) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

const QDateTime kFileTime(QDate(2009, 2, 3), QTime(14, 5, 9));

EcgRecordData Record(const RecordText& text) { return fixtures::MakeRecord(RecordChannels{}, text); }

RecordText Text(const QString& name, const QString& dateText = QStringLiteral("01/10/2020 10:00:00")) {
  RecordText t;
  t.name = name;
  t.firstName = name + QStringLiteral("-first");
  t.number = QStringLiteral("N-") + name;
  t.dateText = dateText;
  return t;
}

// A work directory C:\W under a throw-away prefix, with scripted dialogs and a
// state whose header holds a previous recording's patient and date.
class IndexFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(hostDir));
    state.settings.Taal = 3;
    PoisonHeader();
  }
  void PoisonHeader() {
    StrToFixedField(QStringLiteral("PREVIOUS"), state.EcgHeader.PatientName);
    StrToFixedField(QStringLiteral("PREV"), state.EcgHeader.PatientFirstName);
    StrToFixedField(QStringLiteral("31/12/1999 23:59:59"), state.EcgHeader.HeaderLines[9]);
  }
  QString Path(const QString& name) const { return hostDir + "/" + name; }
  void Write(const QString& name, const RecordText& text) {
    fixtures::WriteRecordingFile(Path(name), {Record(text)});
    SetFileTime(Path(name), kFileTime);
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  QString hostDir = prefix.Path() + "/c/W";
  AppState state;
};

struct MakeIndexCase {
  const char* what;
  std::function<void(const QString& path)> write;
  int taal;
  const char* expected;  // the index line
  bool sizeMessage;
};

class MakeIndexLineTest : public IndexFilesTest, public ::testing::WithParamInterface<MakeIndexCase> {};

TEST_P(MakeIndexLineTest, BuildsTheLineFromTheFileAlone) {
  const MakeIndexCase& c = GetParam();
  c.write(Path("r.ecg"));
  SetFileTime(Path("r.ecg"), kFileTime);
  state.settings.Taal = c.taal;
  EXPECT_EQ(MakeIndexLine(state, "C:\\W", "r.ecg"), QString::fromUtf8(c.expected)) << c.what;
  // The header in memory holds the date the line carries.
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.HeaderLines[9]), SplitIndexLine(c.expected)[6]);
  EXPECT_EQ(dialogs->Messages().size(), c.sizeMessage ? 1 : 0) << c.what;
  if (c.sizeMessage) {
    EXPECT_EQ(dialogs->Messages()[0], StringText(StringId(245, c.taal)));
  }
  // The directory of the recording becomes the current one.
  EXPECT_EQ(state.currentDir.Path(), QDir::cleanPath(hostDir));
}

std::array<EcgTextBlock, kMultilingualTextBlockCount> FourLanguages() {
  return {fixtures::MakeTextBlock(Text("Dutch", "")), fixtures::MakeTextBlock(Text("German")),
          fixtures::MakeTextBlock(Text("English", "02/02/2002 02:02:02")),
          fixtures::MakeTextBlock(Text("French", "04/04/2004 04:04:04"))};
}

void WriteFourLanguages(const QString& path) {
  fixtures::WriteMultilingualRecordingFile(path, Record(Text("x")), FourLanguages());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MakeIndexLineTest,
    ::testing::Values(
        MakeIndexCase{"whole record, names cut to 20 and 15 letters",
                      [](const QString& p) {
                        RecordText t;
                        t.name = "ABCDEFGHIJKLMNOPQRSTUVWXY";
                        t.firstName = "ABCDEFGHIJKLMNOP";
                        t.birthDate = "01/02/1950";
                        t.number = "42";
                        fixtures::WriteRecordingFile(p, {Record(t)});
                      },
                      3,
                      "ABCDEFGHIJKLMNOPQRST*ABCDEFGHIJKLMNO*01/02/1950*42*C:\\W*r.ecg*01/10/2020 10:00:00",
                      false},
        MakeIndexCase{"blank line 10 takes the file's date",
                      [](const QString& p) { fixtures::WriteRecordingFile(p, {Record(Text("A", ""))}); }, 3,
                      "A*A-first*01/02/1950*N-A*C:\\W*r.ecg*03/02/2009 14:05:09", false},
        MakeIndexCase{"two records: the first one's text",
                      [](const QString& p) {
                        fixtures::WriteRecordingFile(p, {Record(Text("One")), Record(Text("Two"))});
                      },
                      3, "One*One-first*01/02/1950*N-One*C:\\W*r.ecg*01/10/2020 10:00:00", false},
        MakeIndexCase{"short one-record file: lines 7 to 11 absent, so the file's date",
                      [](const QString& p) { fixtures::WriteShortRecordingFile(p, Record(Text("Short"))); }, 3,
                      "Short*Short-first*01/02/1950*N-Short*C:\\W*r.ecg*03/02/2009 14:05:09", false},
        MakeIndexCase{"under 50000 bytes: message, blank fields, the file's own date",
                      [](const QString& p) { fixtures::WriteBytes(p, QByteArray(49999, '\x01')); }, 3,
                      "****C:\\W*r.ecg*03/02/2009 14:05:09", true},
        MakeIndexCase{"under 50000 bytes, Dutch message",
                      [](const QString& p) { fixtures::WriteBytes(p, QByteArray(100, '\x01')); }, 1,
                      "****C:\\W*r.ecg*03/02/2009 14:05:09", true},
        MakeIndexCase{"cut inside the text part: blank fields, the file's own date",
                      [](const QString& p) {
                        fixtures::WriteTruncatedRecordingFile(p, {Record(Text("Cut"))}, 54100);
                      },
                      3, "****C:\\W*r.ecg*03/02/2009 14:05:09", true},
        MakeIndexCase{"four languages, Taal 3: the English block",
                      WriteFourLanguages, 3,
                      "English*English-first*01/02/1950*N-English*C:\\W*r.ecg*02/02/2002 02:02:02", false},
        MakeIndexCase{"four languages, Taal 4: the French block",
                      WriteFourLanguages, 4,
                      "French*French-first*01/02/1950*N-French*C:\\W*r.ecg*04/04/2004 04:04:04", false},
        MakeIndexCase{"four languages, Taal 1: block 2",
                      WriteFourLanguages, 1,
                      "German*German-first*01/02/1950*N-German*C:\\W*r.ecg*01/10/2020 10:00:00", false},
        MakeIndexCase{"four languages, Taal 2: block 2",
                      WriteFourLanguages, 2,
                      "German*German-first*01/02/1950*N-German*C:\\W*r.ecg*01/10/2020 10:00:00", false},
        MakeIndexCase{"a star in the name cannot shift the fields",
                      [](const QString& p) {
                        RecordText t = Text("Evil*..\\x*y");
                        t.firstName = "*";
                        fixtures::WriteRecordingFile(p, {Record(t)});
                      },
                      3, "Evil ..\\x y**01/02/1950*N-Evil ..\\x y*C:\\W*r.ecg*01/10/2020 10:00:00", false}),
    [](const auto& info) { return test_names::CaseName(info.param.what); });

TEST_F(IndexFilesTest, MakeIndexLineFillsTheHeaderFromTheFile) {
  RecordText t = Text("Jansen");
  fixtures::WriteRecordingFile(Path("j.ecg"), {fixtures::MakeRecord(RecordChannels{}, t,
                                                                     {5, 6, 7, 8, 9, 10, 11})});
  MakeIndexLine(state, "C:\\W", "j.ecg");
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientName), "Jansen");
  EXPECT_EQ(state.EcgHeader.RefPoints, (std::array<int32_t, 7>{5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(IndexFilesTest, MakeIndexLineOfAMissingFileIsAFileError) {
  EXPECT_THROW(MakeIndexLine(state, "C:\\W", "none.ecg"), InOutError);
}

TEST_F(IndexFilesTest, IndexFileRoundTripsAndIsFoundInAnyCase) {
  QStringList lines;
  EXPECT_FALSE(LoadIndexFile("C:\\W", lines));
  // An empty line is no recording.
  prefix.WriteFile("c/W/mijnpat", "Zwart*A****\r\n\r\n\n\rAarts*B****\r\n\r\n");
  ASSERT_TRUE(LoadIndexFile("C:\\W", lines));
  EXPECT_EQ(lines, (QStringList{"Zwart*A****", "Aarts*B****"}));
  SaveIndexFile("C:\\W", {"x*y", QString::fromUtf8("Müller*z")});
  // The existing file is rewritten, whatever its case; no second index appears.
  EXPECT_EQ(ListFiles(hostDir, "*"), QStringList{"mijnpat"});
  EXPECT_EQ(fixtures::ReadBytes(hostDir + "/mijnpat"), QByteArray("x*y\r\nM\xfcller*z\r\n"));
  EXPECT_THROW(SaveIndexFile("", {"x"}), InOutError);
}

TEST_F(IndexFilesTest, IndexLinesFromFilesTakesEveryRecordingInListOrder) {
  Write("b.ecg", Text("Zwart"));
  Write("A.ECG", Text("Bakker"));
  prefix.WriteFile("c/W/notes.txt", "x");
  const QStringList lines = IndexLinesFromFiles(state, "C:\\W");
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("Bakker*")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("Zwart*"));
  EXPECT_EQ(SplitIndexLine(lines[0])[5], "A.ECG");
}

TEST_F(IndexFilesTest, ReindexDeletesEmptyRecordingsSortsAndSaves) {
  Write("1.ecg", Text("Zwart"));
  Write("2.ecg", Text("aarts"));
  Write("3.ecg", Text("Bakker"));
  fixtures::WriteBytes(Path("x.ecg"), QByteArray());
  prefix.WriteFile("c/W/MIJNPAT", "stale*line\r\n");
  state.settings.WorkDir = "C:\\W";
  ReindexWorkDir(state);
  EXPECT_FALSE(FileExists(Path("x.ecg")));
  const QStringList expected{"aarts*aarts-first*01/02/1950*N-aarts*C:\\W*2.ecg*01/10/2020 10:00:00",
                             "Bakker*Bakker-first*01/02/1950*N-Bakker*C:\\W*3.ecg*01/10/2020 10:00:00",
                             "Zwart*Zwart-first*01/02/1950*N-Zwart*C:\\W*1.ecg*01/10/2020 10:00:00"};
  EXPECT_EQ(state.EcgIndexList, expected);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), expected);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

// The file names the index file of C:\W lists, in its order.
QStringList IndexedNames() {
  QStringList lines;
  if (!LoadIndexFile("C:\\W", lines)) return {"<no index>"};
  QStringList names;
  for (const QString& line : lines) names << SplitIndexLine(line)[5];
  return names;
}

// A link where the index goes (to another recording of the folder) is
// replaced by the index in every program: the recording it led to keeps its
// bytes and is listed like the others.
TEST_F(IndexFilesTest, ReindexReplacesALinkAtTheIndexAndKeepsTheRecordingItLedTo) {
  for (const Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    SCOPED_TRACE(BuildName(build).toStdString());
    QDir(hostDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(hostDir));
    Write("1.ecg", Text("Zwart"));
    Write("other.ecg", Text("Aarts"));
    const QByteArray other = fixtures::ReadBytes(Path("other.ecg"));
    ASSERT_TRUE(QFile::link(Path("other.ecg"), Path("MIJNPAT")));
    AppState program(build);
    program.settings.Taal = 3;
    program.settings.WorkDir = "C:\\W";
    ReindexWorkDir(program);
    EXPECT_EQ(fixtures::ReadBytes(Path("other.ecg")), other);
    EXPECT_FALSE(QFileInfo(Path("MIJNPAT")).isSymLink());
    EXPECT_EQ(IndexedNames(), (QStringList{"other.ecg", "1.ecg"}));
    EXPECT_EQ(QDir(hostDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"1.ecg", "MIJNPAT", "other.ecg"}));
  }
}

// Two programs on one work directory, each with the list it read when its
// main window was last shown: a recording one adds or deletes changes the
// index as the file holds it now, so the other's additions stay in it.
TEST_F(IndexFilesTest, TwoProgramsChangingTheIndexKeepEachOthersRecordings) {
  for (const char* name : {"Aarts", "Bakker", "Claes", "Dirks", "Evers"}) Write(QString(name) + ".ecg", Text(name));
  state.settings.WorkDir = "C:\\W";
  AddRecordingToIndex(state, "C:\\W", "Aarts.ecg");
  AppState other;
  other.settings = state.settings;
  other.EcgIndexList = state.EcgIndexList;

  AddRecordingToIndex(other, "C:\\W", "Bakker.ecg");  // while the first records
  AddRecordingToIndex(state, "C:\\W", "Claes.ecg");   // its list lacks Bakker
  EXPECT_EQ(IndexedNames(), (QStringList{"Aarts.ecg", "Bakker.ecg", "Claes.ecg"}));
  EXPECT_EQ(state.EcgIndexList, ReadTextLines(Path("MIJNPAT")));

  // The extract or the recording window replaces a recording's line, which
  // names the file as the folder holds it and the folder as the reindex
  // writes it.
  AddRecordingToIndex(other, "c:\\w", "bakker.ECG");
  EXPECT_EQ(IndexedNames(), (QStringList{"Aarts.ecg", "Bakker.ecg", "Claes.ecg"}));
  EXPECT_EQ(SplitIndexLine(ReadTextLines(Path("MIJNPAT")).value(1)).value(4), "C:\\W");

  // A delete from a list read before the other's additions takes only its line.
  const QString aarts = other.EcgIndexList.filter("*Aarts.ecg*").value(0);
  ASSERT_FALSE(aarts.isEmpty());
  AddRecordingToIndex(state, "C:\\W", "Dirks.ecg");
  const QByteArray aartsFile = fixtures::ReadBytes(Path("Aarts.ecg"));
  ASSERT_TRUE(DeleteFile(Path("Aarts.ecg")));
  RemoveRecordingFromIndex(other, "C:\\W", RecordingLineMatch(aarts));
  EXPECT_EQ(IndexedNames(), (QStringList{"Bakker.ecg", "Claes.ecg", "Dirks.ecg"}));
  EXPECT_EQ(other.EcgIndexList, ReadTextLines(Path("MIJNPAT")));
  fixtures::WriteBytes(Path("Aarts.ecg"), aartsFile);

  // Without an index file the list in memory, built from the recordings, is the base.
  ASSERT_TRUE(DeleteFile(Path("MIJNPAT")));
  other.EcgIndexList = IndexLinesFromFiles(other, "C:\\W");
  AddRecordingToIndex(other, "C:\\W", "Evers.ecg");
  EXPECT_EQ(IndexedNames(), (QStringList{"Aarts.ecg", "Bakker.ecg", "Claes.ecg", "Dirks.ecg", "Evers.ecg"}));
}

// Programs adding recordings to one index at the same time: every line is
// in it at the end.
TEST_F(IndexFilesTest, ProgramsAddingRecordingsAtOnceLoseNoLine) {
  constexpr int kPrograms = 4;
  constexpr int kRecordings = 15;
  const auto name = [](int program, int n) { return QStringLiteral("p%1_%2.ecg").arg(program).arg(n, 2, 10, QChar('0')); };
  QStringList expected;
  for (int p = 0; p < kPrograms; ++p) {
    for (int n = 0; n < kRecordings; ++n) {
      Write(name(p, n), Text(QStringLiteral("Patient")));
      expected << name(p, n);
    }
  }
  state.settings.WorkDir = "C:\\W";
  const std::vector<int> failures = testing::RunInChildProcesses(
      kPrograms,
      [&](int p) {
        int failed = 0;
        for (int n = 0; n < kRecordings; ++n) {
          try {
            AddRecordingToIndex(state, "C:\\W", name(p, n));
          } catch (const PlatformError& e) {
            if (failed++ == 0) std::fprintf(stderr, "program %d: %s\n", p, qPrintable(e.Message()));
          }
        }
        return failed;
      });
  EXPECT_EQ(failures, std::vector<int>(kPrograms, 0));
  QStringList names = IndexedNames();
  names.sort();
  EXPECT_EQ(names, expected);
}

// One program reindexes a big folder again and again while another stores
// recordings (whole files, then their lines) and notes each one stored:
// after every reindex each noted recording has its line, and at the end
// every recording has its line and every line its recording.
TEST_F(IndexFilesTest, ARecordingStoredDuringAReindexKeepsItsLine) {
  for (int n = 0; n < 600; ++n) Write(QStringLiteral("base_%1.ecg").arg(n, 3, 10, QChar('0')), Text("Patient"));
  state.settings.WorkDir = "C:\\W";
  const QString reindexed = Path("reindexed");
  const QString stored = Path("stored");  // a name a line, once its line was added
  const std::vector<int> failures = testing::RunInChildProcesses(
      2,
      [&](int program) {
        int failed = 0;
        const auto attempt = [&](const std::function<void()>& step) {
          try {
            step();
          } catch (const PlatformError& e) {
            if (failed++ == 0) std::fprintf(stderr, "program %d: %s\n", program, qPrintable(e.Message()));
          }
        };
        if (program == 0) {
          for (int n = 0; n < 12; ++n) {
            attempt([&] { ReindexWorkDir(state); });
            const QStringList indexed = IndexedNames();
            QList<QByteArray> noted = FileExists(stored) ? ReadWholeFile(stored).split('\n') : QList<QByteArray>();
            noted.removeLast();  // empty, or a line being written
            for (const QByteArray& name : noted) {
              if (!indexed.contains(QString::fromLatin1(name))) {
                if (failed++ == 0) std::fprintf(stderr, "reindex %d lost %s\n", n, name.constData());
              }
            }
          }
          fixtures::WriteBytes(reindexed, "1");
          return failed;
        }
        QFile notes(stored);
        if (!notes.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return 1;
        // Stored as the programs store a copy: whole under another name, then renamed.
        for (int n = 0; n < 5000 && !FileExists(reindexed); ++n) {
          const QString name = QStringLiteral("new_%1.ecg").arg(n, 4, 10, QChar('0'));
          attempt([&] {
            fixtures::WriteRecordingFile(Path("partial"), {Record(Text("New"))});
            if (!QFile::rename(Path("partial"), Path(name))) throw InOutError("rename");
            AddRecordingToIndex(state, "C:\\W", name);
            notes.write(name.toLatin1() + '\n');
          });
        }
        return failed;
      });
  EXPECT_EQ(failures, std::vector<int>(2, 0));
  QStringList names = IndexedNames();
  names.sort();
  EXPECT_GT(names.size(), 600);
  EXPECT_EQ(names, ListFiles(hostDir, "*.ecg"));
}

// Waits for a file another process makes; false when it never came (the
// test hung).
bool WaitForFile(const QString& path) {
  return testing::WaitUntil([&] { return FileExists(path); }, std::chrono::milliseconds(10));
}

// Runs `count` programs at once, each as its own process; a program that
// throws says why on stderr and fails. The exit code of each, in order.
std::vector<int> RunPrograms(int count, const std::function<int(int)>& program) {
  return testing::RunInChildProcesses(
      count,
      [&](int n) {
        try {
          return program(n);
        } catch (const PlatformError& e) {
          std::fprintf(stderr, "program %d: %s\n", n, qPrintable(e.Message()));
          return 1;
        }
      });
}

// A recording another program is creating under the folder's lock, still
// empty when the reindex looks at it, is neither deleted nor left out: the
// reindex decides on empty files under the lock.
TEST_F(IndexFilesTest, AReindexLeavesARecordingInTheMakingAlone) {
  Write("old.ecg", Text("Old"));
  fixtures::WriteBytes(Path("empty.ecg"), {});
  state.settings.WorkDir = "C:\\W";
  const std::vector<int> failures = RunPrograms(2, [&](int program) {
    if (program == 0) {
      // As a recording window makes it: created new, then written through the open file.
      const FolderLock lock = LockRecordingFolder(hostDir);
      QFile file(Path("new.ecg"));
      if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const QByteArray record = fixtures::EncodeRecording({Record(Text("New"))});
      return file.write(record) == record.size() ? 0 : 1;
    }
    if (!WaitForFile(Path("new.ecg"))) return 1;
    ReindexWorkDir(state);
    return 0;
  });
  EXPECT_EQ(failures, std::vector<int>(2, 0));
  EXPECT_EQ(FileSize(Path("new.ecg")), kEcgRecordSize);
  EXPECT_FALSE(FileExists(Path("empty.ecg")));
  EXPECT_EQ(IndexedNames(), (QStringList{"new.ecg", "old.ecg"}));
}

// Every entry of a folder, hidden ones too, sorted.
QStringList FolderEntries(const QString& dir) {
  QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

// Every file under a folder, hidden ones and those of its subfolders too, by
// its path in the folder, with its bytes.
QMap<QString, QByteArray> FolderFiles(const QString& dir) {
  QMap<QString, QByteArray> files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(dir).relativeFilePath(path), fixtures::ReadBytes(path));
  }
  return files;
}

// Puts the folder back as FolderFiles found it: what came since goes, the
// files it held get their bytes again (a recording stays the file it was).
void RestoreFolder(const QString& dir, const QMap<QString, QByteArray>& files) {
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QDir(dir).relativeFilePath(path);
    if (files.contains(name)) continue;
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
      QDir(path).removeRecursively();
    } else {
      QFile::remove(path);
    }
  }
  for (auto file = files.cbegin(); file != files.cend(); ++file) {
    QDir().mkpath(QFileInfo(dir + "/" + file.key()).absolutePath());
    fixtures::WriteBytes(dir + "/" + file.key(), file.value());
  }
}

// The changes waiting in a folder, as the programs leave them: the folder of
// the changes, each of its files, and files an earlier version left.
QStringList WaitingFiles(const QString& dir) {
  QStringList names = FolderEntries(dir).filter(".MIJNPAT.");
  names.removeAll("MIJNPAT");
  for (const QString& name : FolderEntries(dir + "/.MIJNPAT.waiting")) names << ".MIJNPAT.waiting/" + name;
  return names;
}

// A program stores a recording while another holds the folder's lock for
// longer than it waits (hung, or stopped in a debugger, in the middle of an
// index change or a reindex): the recording is stored, its line cannot go
// into the index. Run in a child process, it adds `name` and returns 0 when
// the add was refused for the lock, naming the recording.
int AddRefusedForTheLock(AppState& state, const QString& name) {
  try {
    AddRecordingToIndex(state, "C:\\W", name);
    std::fprintf(stderr, "%s: added under another's lock\n", qPrintable(name));
    return 1;
  } catch (const InOutError& e) {
    if (e.Message().contains("locked by another program") && e.Message().contains(name)) return 0;
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(e.Message()));
    return 1;
  }
}

// The holder of the lock writes the index when it goes on: the recording
// stored meanwhile is in it, one whose file is gone by then is not, and no
// file of the waiting lines stays behind.
TEST_F(IndexFilesTest, TheLocksHolderWritesTheRecordingsStoredMeanwhileIntoTheIndex) {
  const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
  Write("a.ecg", Text("Aarts"));
  state.settings.WorkDir = "C:\\W";
  AddRecordingToIndex(state, "C:\\W", "a.ecg");
  const QString locked = prefix.Path() + "/locked";
  const QString stored = prefix.Path() + "/stored";
  const std::vector<int> results = RunPrograms(3, [&](int program) {
    if (program == 0) {
      // An index change held up between its read and its write.
      ChangeIndexFile(state, "C:\\W", [&](QStringList&) {
        fixtures::WriteBytes(locked, "1");
        if (!WaitForFile(stored + "1") || !WaitForFile(stored + "2")) throw InOutError("no recording stored");
      }, nullptr);
      return 0;
    }
    if (!WaitForFile(locked)) return 1;
    const QString name = program == 1 ? "new.ecg" : "gone.ecg";
    Write(name, Text(program == 1 ? "Nieuw" : "Weg"));
    const int refused = AddRefusedForTheLock(state, name);
    if (program == 2 && !DeleteFile(Path(name))) return 1;
    fixtures::WriteBytes(stored + QString::number(program), "1");
    return refused;
  });
  EXPECT_EQ(results, std::vector<int>(3, 0));
  EXPECT_EQ(IndexedNames(), (QStringList{"a.ecg", "new.ecg"}));
  EXPECT_EQ(FolderEntries(hostDir), (QStringList{"MIJNPAT", "a.ecg", "new.ecg"}));
}

// When the holder ends without writing (killed), the line waits for the
// index's next write, whichever program makes it and whatever it changes.
TEST_F(IndexFilesTest, ALineThatWaitedForTheLockGoesInWithTheIndexsNextWrite) {
  const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
  Write("a.ecg", Text("Aarts"));
  Write("b.ecg", Text("Bakker"));
  state.settings.WorkDir = "C:\\W";
  AddRecordingToIndex(state, "C:\\W", "a.ecg");
  const QString aarts = state.EcgIndexList.value(0);
  const QString locked = prefix.Path() + "/locked";
  const QString stored = prefix.Path() + "/stored";
  const std::vector<int> results = RunPrograms(2, [&](int program) {
    if (program == 0) {
      const FolderLock lock = LockRecordingFolder(hostDir);
      fixtures::WriteBytes(locked, "1");
      return WaitForFile(stored) ? 0 : 1;
    }
    if (!WaitForFile(locked)) return 1;
    Write("new.ecg", Text("Nieuw"));
    const int refused = AddRefusedForTheLock(state, "new.ecg");
    fixtures::WriteBytes(stored, "1");
    return refused;
  });
  EXPECT_EQ(results, std::vector<int>(2, 0));
  EXPECT_EQ(IndexedNames(), QStringList{"a.ecg"});

  // The folder as the two programs left it, for each next writer.
  const QMap<QString, QByteArray> left = FolderFiles(hostDir);
  const struct {
    const char* what;
    std::function<void(AppState&)> write;
    QStringList indexed;
  } cases[] = {
      {"an add", [](AppState& s) { AddRecordingToIndex(s, "C:\\W", "b.ecg"); }, {"a.ecg", "b.ecg", "new.ecg"}},
      {"a delete",
       [&](AppState& s) {
         ASSERT_TRUE(DeleteFile(Path("a.ecg")));
         RemoveRecordingFromIndex(s, "C:\\W", RecordingLineMatch(aarts));
       },
       {"new.ecg"}},
      {"a reindex", [](AppState& s) { ReindexWorkDir(s); }, {"a.ecg", "b.ecg", "new.ecg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreFolder(hostDir, left);
    AppState other;
    other.settings.WorkDir = "C:\\W";
    c.write(other);
    EXPECT_EQ(IndexedNames(), c.indexed);
    EXPECT_EQ(other.EcgIndexList, ReadTextLines(Path("MIJNPAT")));
    QStringList entries = FolderEntries(hostDir);
    entries.removeAll("a.ecg");  // deleted by the delete
    EXPECT_EQ(entries, (QStringList{"MIJNPAT", "b.ecg", "new.ecg"}));
  }
}

// The holder stopped after it looked for waiting lines and before its index
// is in place (here while it sorts a big index): the line left meanwhile
// still goes in with that write, which looks again once it has written.
TEST_F(IndexFilesTest, ALineLeftWhileTheHolderWritesGoesInWithItsWrite) {
  const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
  constexpr int kLines = 100000;
  QStringList big;
  for (int n = 0; n < kLines; ++n) big << QStringLiteral("P%1*F*01/01/1950*1*C:\\W*p%1.ecg*01/10/2020 10:00:00").arg(n);
  WriteTextLines(Path("MIJNPAT"), big);
  Write("new.ecg", Text("Nieuw"));
  // As a change left earlier would have made it: the holder's look for
  // waiting changes opens it, which tells the other program when to stop it.
  ASSERT_TRUE(QDir().mkpath(Path(".MIJNPAT.waiting")));
  state.settings.WorkDir = "C:\\W";
  const QString holderPid = prefix.Path() + "/holder";
  const QString watching = prefix.Path() + "/watching";
  const std::vector<int> results = RunPrograms(2, [&](int program) {
    if (program == 0) {
      AtomicWriteFile(holderPid, QByteArray::number(::getpid()));  // never read half made
      if (!WaitForFile(watching)) return 1;
      ChangeIndexFile(state, "C:\\W", {}, nullptr);  // as the import saves it
      return 0;
    }
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(hostDir).constData(), IN_OPEN) < 0) return 1;
    if (!WaitForFile(holderPid)) return 1;
    const pid_t holder = ReadWholeFile(holderPid).toInt();
    if (holder <= 0) return 1;  // kill(0) would stop every program of the test
    fixtures::WriteBytes(watching, "1");
    alignas(struct inotify_event) char buffer[1 << 12];
    for (bool looked = false; !looked;) {
      const ssize_t got = ::read(watch, buffer, sizeof buffer);
      if (got <= 0) return 1;
      for (const char* p = buffer; p < buffer + got;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(p);
        if (event->len > 0 && std::strcmp(event->name, ".MIJNPAT.waiting") == 0) looked = true;
        p += sizeof(struct inotify_event) + event->len;
      }
    }
    ::kill(holder, SIGSTOP);
    const int refused = AddRefusedForTheLock(state, "new.ecg");
    ::kill(holder, SIGCONT);
    return refused;
  });
  EXPECT_EQ(results, std::vector<int>(2, 0));
  const QStringList names = IndexedNames();
  EXPECT_EQ(names.size(), kLines + 1);
  EXPECT_EQ(names.count("new.ecg"), 1);
  EXPECT_EQ(FolderEntries(hostDir), (QStringList{"MIJNPAT", "new.ecg"}));
}

// Reindexes hostDir while another program holds its lock: the reindex reads
// the few recordings at once, then waits while `change` changes the folder
// (true when it could). The patient names of the index afterwards, in order.
QStringList PatientsIndexedWhileTheFolderChanged(AppState& state, const QString& hostDir, const QString& marker,
                                                 const std::function<bool()>& change) {
  const std::vector<int> results = RunPrograms(2, [&](int program) {
    if (program == 0) {
      const FolderLock lock = LockRecordingFolder(hostDir);
      fixtures::WriteBytes(marker, "1");
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return change() ? 0 : 1;
    }
    if (!WaitForFile(marker)) return 1;
    ReindexWorkDir(state);
    return 0;
  });
  EXPECT_EQ(results, std::vector<int>(2, 0));
  QStringList names;
  for (const QString& line : ReadTextLines(hostDir + "/MIJNPAT")) names << SplitIndexLine(line).value(0);
  return names;
}

// Stores a new recording at `path` as the programs store one: written whole
// under another name, then renamed over it.
bool StoreAnew(const QString& path, const RecordText& text, const QDateTime& modified = {}) {
  const QString partial = QFileInfo(path).absolutePath() + "/partial";
  fixtures::WriteRecordingFile(partial, {Record(text)});
  if (modified.isValid()) {
    QFile file(partial);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(modified, QFileDevice::FileModificationTime)) {
      return false;
    }
  }
  return std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) == 0;
}

// A recording replaced while the reindex waits for the lock (stored anew
// under its name, as a copy or an extract stores it: the same size and last
// write) is indexed as the folder holds it then, not as the reindex read it.
TEST_F(IndexFilesTest, ARecordingReplacedWhileTheReindexWaitsForTheLockIsIndexedAsItIsThen) {
  Write("a.ecg", Text("Aarts"));
  Write("b.ecg", Text("Bakker"));
  state.settings.WorkDir = "C:\\W";
  const QStringList names = PatientsIndexedWhileTheFolderChanged(state, hostDir, prefix.Path() + "/locked", [&] {
    return StoreAnew(Path("b.ecg"), Text("Nieuw"), QFileInfo(Path("b.ecg")).lastModified());
  });
  EXPECT_EQ(names, (QStringList{"Aarts", "Nieuw"}));
}

// A folder changed in several ways while the reindex waits for the lock
// (recordings removed, one stored anew, a name that became a folder, a new
// recording): the listing under the lock no longer follows the first one
// place by place, and the index holds what the folder holds then.
TEST_F(IndexFilesTest, AFolderChangedInManyWaysWhileTheReindexWaitsIsIndexedAsItIsThen) {
  const auto name = [](int n) { return QStringLiteral("r%1.ecg").arg(n, 2, 10, QChar('0')); };
  const auto patient = [](int n) { return QStringLiteral("Old%1").arg(n, 2, 10, QChar('0')); };
  for (int n = 0; n < 30; ++n) Write(name(n), Text(patient(n)));
  state.settings.WorkDir = "C:\\W";
  const QStringList names = PatientsIndexedWhileTheFolderChanged(state, hostDir, prefix.Path() + "/locked", [&] {
    return DeleteFile(Path(name(5))) && DeleteFile(Path(name(17))) && DeleteFile(Path(name(10))) &&
           QDir().mkdir(Path(name(10))) && StoreAnew(Path(name(20)), Text("New20")) &&
           StoreAnew(Path("n.ecg"), Text("Added"));
  });
  QStringList expected{"Added", "New20"};
  for (int n = 0; n < 30; ++n) {
    if (n != 5 && n != 10 && n != 17 && n != 20) expected << patient(n);
  }
  EXPECT_EQ(names, expected);
}

// The reindex reads every recording once: the pass under the lock only
// compares the listing with what it read before and opens again only what
// changed meanwhile.
TEST_F(IndexFilesTest, ReindexOpensEachRecordingOnce) {
  for (int n = 0; n < 20; ++n) Write(QStringLiteral("r%1.ecg").arg(n, 2, 10, QChar('0')), Text("Patient"));
  state.settings.WorkDir = "C:\\W";
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0) GTEST_SKIP() << "no file-system notifications here";
  ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(hostDir).constData(), IN_OPEN), 0);
  ReindexWorkDir(state);
  QHash<QString, int> opens;
  alignas(struct inotify_event) char buffer[1 << 16];
  for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (const char* p = buffer; p < buffer + got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(p);
      if (event->len > 0) ++opens[QFile::decodeName(event->name)];
      p += sizeof(struct inotify_event) + event->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(state.EcgIndexList.size(), 20);
  for (int n = 0; n < 20; ++n) {
    const QString name = QStringLiteral("r%1.ecg").arg(n, 2, 10, QChar('0'));
    EXPECT_EQ(opens.value(name), 1) << name.toStdString();
  }
}

TEST_F(IndexFilesTest, ReindexOfAMissingDirectoryChangesNothing) {
  state.settings.WorkDir = "C:\\Missing";
  state.EcgIndexList = QStringList{"kept"};
  EXPECT_THROW(ReindexWorkDir(state), InOutError);
  EXPECT_EQ(state.EcgIndexList, QStringList{"kept"});
}

TEST_F(IndexFilesTest, ReindexShowsOneMessagePerUndersizedFileAndStillListsIt) {
  fixtures::WriteBytes(Path("a.ecg"), QByteArray(1000, 'x'));
  fixtures::WriteBytes(Path("b.ecg"), QByteArray(2000, 'x'));
  state.settings.WorkDir = "C:\\W";
  ReindexWorkDir(state);
  EXPECT_EQ(dialogs->Messages().size(), 2);
  EXPECT_EQ(state.EcgIndexList.size(), 2);
}

// A recording file that exists but cannot be opened (root may open any
// file, so root gets a system file that refuses reading to everyone).
bool MakeUnopenableFile(const QString& path) {
  if (::geteuid() != 0) {
    fixtures::WriteRecordingFile(path, {Record(Text("Secret"))});
    return QFile::setPermissions(path, QFileDevice::WriteOwner);
  }
  const char* writeOnly = "/sys/bus/pci/rescan";
  const int fd = ::open(writeOnly, O_RDONLY);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return ::access(writeOnly, F_OK) == 0 && QFile::link(writeOnly, path);
}

// One recording that cannot be opened is listed with blank patient fields
// and its file date, the others as ever, and the error is shown once; the
// whole list is not lost to it.
TEST_F(IndexFilesTest, AnUnopenableRecordingKeepsItsPlaceInTheList) {
  Write("a.ecg", Text("Aarts"));
  if (!MakeUnopenableFile(Path("b.ecg"))) GTEST_SKIP() << "no file here that cannot be opened";
  Write("c.ecg", Text("Zwart"));
  const QStringList lines = IndexLinesFromFiles(state, "C:\\W");
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("Aarts*"));
  EXPECT_EQ(lines[1], "****C:\\W*b.ecg*" + DateTimeText(QFileInfo(Path("b.ecg")).lastModified()));
  EXPECT_TRUE(lines[2].startsWith("Zwart*"));
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("\"C:\\W\\b.ecg\"")) << dialogs->Messages()[0].toStdString();

  // Reindex still stops at it and leaves the saved index as it was.
  prefix.WriteFile("c/W/MIJNPAT", "kept*line\r\n");
  state.settings.WorkDir = "C:\\W";
  EXPECT_THROW(ReindexWorkDir(state), InOutError);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), QStringList{"kept*line"});
}

// A "*" or a control character in a file name (both allowed on Linux) would
// break its index line: such files are left out, named in one message, and
// left on disk.
TEST_F(IndexFilesTest, FileNamesThatWouldBreakTheLineAreLeftOut) {
  Write("ok.ecg", Text("Aarts"));
  Write("a*b.ecg", Text("Star"));
  Write("new\nline.ecg", Text("Break"));
  fixtures::WriteBytes(Path("empty\r.ecg"), QByteArray());
  const QString expectedMessage = "a*b.ecg\nempty?.ecg\nnew?line.ecg";

  const QStringList lines = IndexLinesFromFiles(state, "C:\\W");
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith("Aarts*"));
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].endsWith(expectedMessage)) << dialogs->Messages()[0].toStdString();

  dialogs->Clear();
  state.settings.WorkDir = "C:\\W";
  ReindexWorkDir(state);
  EXPECT_EQ(state.EcgIndexList.size(), 1);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")).size(), 1);
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].endsWith(expectedMessage));
  for (const char* name : {"a*b.ecg", "new\nline.ecg", "empty\r.ecg"}) {
    EXPECT_TRUE(FileExists(Path(name))) << name;
  }

  EXPECT_THROW(MakeIndexLine(state, "C:\\W", "a*b.ecg"), InOutError);
}

// A name that is not UTF-8 (a Latin-1 "Müller", bytes ff fe) cannot be
// written in the index and found again: it is left out and named, its
// other bytes shown as \xHH, and the file itself is left alone.
TEST_F(IndexFilesTest, FileNamesThatAreNotUtf8AreLeftOutAndNamed) {
  Write("ok.ecg", Text("Aarts"));
  for (const char* name : {"M\xfcller.ecg", "\xff\xfe.ecg"}) {
    QFile::copy(Path("ok.ecg"), Path("copy.ecg"));
    ASSERT_EQ(::rename(QFile::encodeName(Path("copy.ecg")).constData(),
                       (QFile::encodeName(hostDir) + '/' + name).constData()),
              0);
  }
  const auto expectOneMessage = [&] {
    ASSERT_EQ(dialogs->Messages().size(), 1);
    const QString message = dialogs->Messages()[0];
    // The listing order of the folder is not sorted here.
    EXPECT_TRUE(message.contains("\\xFF\\xFE.ecg") && message.contains("M\\xFCller.ecg") &&
                message.contains("not UTF-8"))
        << message.toStdString();
  };

  EXPECT_EQ(IndexLinesFromFiles(state, "C:\\W").size(), 1);
  expectOneMessage();

  dialogs->Clear();
  state.settings.WorkDir = "C:\\W";
  ReindexWorkDir(state);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")).size(), 1);
  expectOneMessage();
  int left = 0;
  for (const char* name : {"M\xfcller.ecg", "\xff\xfe.ecg"}) {
    left += ::access((QFile::encodeName(hostDir) + '/' + name).constData(), F_OK) == 0;
  }
  EXPECT_EQ(left, 2);
}

// The reindex reads the folder in the order the file system lists it, and
// leaves in the header the last recording by name, as reading them in name
// order did: the main window, with no row selected before, looks up its
// patient.
TEST_F(IndexFilesTest, AReindexLeavesTheLastRecordingByNameInTheHeader) {
  for (char c = 'a'; c <= 't'; ++c) Write(QStringLiteral("%1.ecg").arg(c), Text(QString(c).toUpper() + "-patient"));
  fixtures::WriteBytes(Path("u.ecg"), {});  // empty: deleted, not read
  state.settings.WorkDir = "C:\\W";
  ReindexWorkDir(state);
  EXPECT_EQ(state.EcgIndexList.size(), 20);
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientName), "T-patient");
}

// --- changes that waited for the folder's lock -------------------------------------

// The index lines of the folder's recordings as their files make them.
QStringList LinesOfFiles(AppState& state, const QStringList& names) {
  QStringList lines;
  AppState reader;
  reader.settings = state.settings;
  for (const QString& name : names) lines << MakeIndexLine(reader, "C:\\W", name);
  SortIndexList(lines);
  return lines;
}

// A hung program's flow: the line of x.ecg (ZETA) waited while another program
// held the lock; x.ecg was then stored anew (BRAVO, as an extract over it
// stores it) and added. The index says BRAVO, also after a reindex.
TEST_F(IndexFilesTest, AWaitingLineNeverTakesThePlaceOfALineMadeAfterIt) {
  Write("a.ecg", Text("Alpha"));
  Write("x.ecg", Text("Zeta"));
  state.settings.WorkDir = "C:\\W";
  AddRecordingToIndex(state, "C:\\W", "a.ecg");
  {
    const FolderLock held = LockRecordingFolder(hostDir);  // a program hung in an index change
    const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
    EXPECT_THROW(AddRecordingToIndex(state, "C:\\W", "x.ecg"), IndexChangeWaits);
  }
  ASSERT_EQ(WaitingFiles(hostDir).size(), 2);  // the change and its folder
  AtomicWriteFile(Path("x.ecg"), fixtures::EncodeRecording({Record(Text("Bravo"))}));
  AddRecordingToIndex(state, "C:\\W", "x.ecg");
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg", "x.ecg"}));
  EXPECT_EQ(WaitingFiles(hostDir), QStringList());
  ReindexWorkDir(state);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg", "x.ecg"}));
}

// ptb.ecg and PTB.ECG (copied in by another tool) are two recordings. While
// a program hangs in an index change, PTB.ECG is stored anew (an extract over
// it) and ptb.ecg deleted, in either order: both changes wait, and the next
// write leaves PTB.ECG's new line and none of ptb.ecg.
TEST_F(IndexFilesTest, WaitingChangesOfTwoNamesThatDifferInCaseStayTwoRecordings) {
  state.settings.WorkDir = "C:\\W";
  const auto storeAnew = [&] {
    AtomicWriteFile(Path("PTB.ECG"), fixtures::EncodeRecording({Record(Text("Golf"))}));
    EXPECT_THROW(AddRecordingToIndex(state, "C:\\W", "PTB.ECG"), IndexChangeWaits);
  };
  const auto deleteLower = [&] {
    const RecordingLineMatch removed("C:\\W", "ptb.ecg", RecordingLineMatch::Spelling::Exact);
    ASSERT_TRUE(DeleteFile(Path("ptb.ecg")));
    EXPECT_THROW(RemoveRecordingFromIndex(state, "C:\\W", removed), IndexChangeWaits);
  };
  for (const bool storedFirst : {true, false}) {
    SCOPED_TRACE(storedFirst ? "stored, then deleted" : "deleted, then stored");
    QDir(hostDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(hostDir));
    Write("a.ecg", Text("Alpha"));
    Write("ptb.ecg", Text("Charlie"));
    Write("PTB.ECG", Text("Delta"));
    ReindexWorkDir(state);
    ASSERT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg", "ptb.ecg", "PTB.ECG"}));
    {
      const FolderLock held = LockRecordingFolder(hostDir);
      const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
      if (storedFirst) storeAnew();
      deleteLower();
      if (!storedFirst) storeAnew();
    }
    AddRecordingToIndex(state, "C:\\W", "a.ecg");
    EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg", "PTB.ECG"}));
    EXPECT_EQ(WaitingFiles(hostDir), QStringList());
  }
}

// What became of a recording whose line waits, before the next write under
// the lock: its line is made from the file as it stands then, or dropped
// when the name no longer holds the file it was left for.
TEST_F(IndexFilesTest, AWaitingChangeIsTakenInAsItsFileStandsThen) {
  state.settings.WorkDir = "C:\\W";
  const QByteArray bravo = fixtures::EncodeRecording({Record(Text("Bravo"))});
  const struct {
    const char* what;
    std::function<void()> then;  // after the change was left
    std::function<void(AppState&)> write;
    QStringList indexed;  // the files whose lines the index holds
  } cases[] = {
      {"left as it was; an add", [] {}, [](AppState& s) { AddRecordingToIndex(s, "C:\\W", "b.ecg"); },
       {"a.ecg", "b.ecg", "x.ecg"}},
      {"its points stored in place; an add",
       [&] {
         QFile file(Path("x.ecg"));
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_EQ(file.write(bravo), bravo.size());
       },
       [](AppState& s) { AddRecordingToIndex(s, "C:\\W", "b.ecg"); }, {"a.ecg", "b.ecg", "x.ecg"}},
      {"its points stored in place; a reindex",
       [&] {
         QFile file(Path("x.ecg"));
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_EQ(file.write(bravo), bravo.size());
       },
       [](AppState& s) { ReindexWorkDir(s); }, {"a.ecg", "b.ecg", "x.ecg"}},
      {"stored anew and added by its writer", [&] { AtomicWriteFile(Path("x.ecg"), bravo); },
       [](AppState& s) { AddRecordingToIndex(s, "C:\\W", "x.ecg"); }, {"a.ecg", "x.ecg"}},
      {"deleted; an add", [&] { ASSERT_TRUE(DeleteFile(Path("x.ecg"))); },
       [](AppState& s) { AddRecordingToIndex(s, "C:\\W", "b.ecg"); }, {"a.ecg", "b.ecg"}},
      {"deleted; a delete", [&] { ASSERT_TRUE(DeleteFile(Path("x.ecg"))); },
       [&](AppState& s) {
         const RecordingLineMatch b("C:\\W", "b.ecg", RecordingLineMatch::Spelling::Exact);
         ASSERT_TRUE(DeleteFile(Path("b.ecg")));
         RemoveRecordingFromIndex(s, "C:\\W", b);
       },
       {"a.ecg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(hostDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(hostDir));
    Write("a.ecg", Text("Alpha"));
    Write("b.ecg", Text("Beta"));
    Write("x.ecg", Text("Zeta"));
    AppState writer;
    writer.settings = state.settings;
    AddRecordingToIndex(writer, "C:\\W", "a.ecg");
    // As the add refused for the lock leaves it.
    LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Add, "C:\\W", "x.ecg"});
    c.then();
    AppState next;
    next.settings = state.settings;
    c.write(next);
    EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, c.indexed));
    EXPECT_EQ(next.EcgIndexList, ReadTextLines(Path("MIJNPAT")));
    EXPECT_EQ(WaitingFiles(hostDir), QStringList());
  }
}

// The folder is writable by everyone who records into it: a waiting file
// is outside input. Only a change naming a recording of this folder, as the
// loader takes an index line, goes in, and its line is the file's own;
// anything else is dropped with its file, whichever write comes next.
TEST_F(IndexFilesTest, WaitingChangesThatNameNoRecordingOfTheFolderAreDropped) {
  const QString other = prefix.Path() + "/c/Other";
  ASSERT_TRUE(QDir().mkpath(other));
  fixtures::WriteRecordingFile(other + "/ptb.ecg", {Record(Text("Other"))});
  state.settings.WorkDir = "C:\\W";
  const QString date = "01/01/2020 10:00:00";
  const struct {
    const char* what;
    QByteArray bytes;
  } waiting[] = {
      {"another folder's recording", "ZULU*X*01/01/1990*9*C:\\Other*ptb.ecg*" + date.toLatin1()},
      {"a network share", "ZULU*X*01/01/1990*9*\\\\srv\\share\\Ecg*a.ecg*" + date.toLatin1()},
      {"a name that climbs", "ZULU*X*01/01/1990*9*C:\\W*../../../outside/secret.ecg*" + date.toLatin1()},
      {"the index", "ZULU*X*01/01/1990*9*C:\\W*MIJNPAT*" + date.toLatin1()},
      {"a device", "ZULU*X*01/01/1990*9*C:\\W*CON.ecg*" + date.toLatin1()},
      {"an empty folder", "ZULU*X*01/01/1990*9**a.ecg*" + date.toLatin1()},
      {"control bytes", "ZULU*X*01/01/1990*9*C:\\W\x01*a.ecg*" + date.toLatin1()},
      {"a recording not there", "ZULU*X*01/01/1990*9*C:\\W*gone.ecg*" + date.toLatin1()},
      {"an addition elsewhere", "add*C:\\Other*ptb.ecg*0*0*0*0*0"},
      {"a removal elsewhere", "remove*C:\\Other*ptb.ecg*0*0*0*0*0"},
      {"a removal of a recording there", "remove*C:\\W*a.ecg*0*0*0*0*0"},
      {"no change", "hello"},
      {"numbers that are none", "add*C:\\W*a.ecg*x*0*0*0*0"},
      {"two lines of recordings there", "add*C:\\W*a.ecg*0*0*0*0*0\r\nremove*C:\\W*b.ecg*0*0*0*0*0"},
  };
  const struct {
    const char* what;
    std::function<void(AppState&)> write;
  } writes[] = {
      {"an add", [](AppState& s) { AddRecordingToIndex(s, "C:\\W", "b.ecg"); }},
      {"a delete", [](AppState& s) { RemoveRecordingFromIndex(s, "C:\\W", RecordingLineMatch("C:\\W", "gone.ecg")); }},
      {"a reindex", [](AppState& s) { ReindexWorkDir(s); }},
  };
  for (const auto& w : writes) {
    for (const auto& c : waiting) {
      SCOPED_TRACE(std::string(w.what) + ", " + c.what);
      QDir(hostDir).removeRecursively();
      ASSERT_TRUE(QDir().mkpath(hostDir));
      Write("a.ecg", Text("Alpha"));
      Write("b.ecg", Text("Beta"));
      SaveIndexFile(hostDir, LinesOfFiles(state, {"a.ecg", "b.ecg"}));
      fixtures::WriteBytes(Path(".MIJNPAT.pending-1"), c.bytes);
      fixtures::WriteBytes(Path(".MIJNPAT.pending"), {});
      AppState next;
      next.settings = state.settings;
      w.write(next);
      EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg", "b.ecg"}));
      EXPECT_EQ(WaitingFiles(hostDir), QStringList());
    }
  }
  // Another patient's name for a recording that is there, its name in
  // another case: the file's own line goes in, naming the file as it is.
  QDir(hostDir).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(hostDir));
  Write("a.ecg", Text("Alpha"));
  Write("b.ecg", Text("Beta"));
  fixtures::WriteBytes(Path(".MIJNPAT.pending-1"), "ZULU*X*01/01/1990*9*C:\\W*A.ECG*" + date.toLatin1());
  fixtures::WriteBytes(Path(".MIJNPAT.pending"), {});
  AddRecordingToIndex(state, "C:\\W", "b.ecg");
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg", "b.ecg"}));
}

// Whatever became of a waiting change's recording, and whoever left the
// change, the next write indexes the name as a reindex would: the line the
// file gives as it stands, in place of the line the index had; no file, no
// line. Another tool's copy indexes nothing of its own.
TEST_F(IndexFilesTest, AWaitingChangeIndexesItsNameAsAReindexWould) {
  state.settings.WorkDir = "C:\\W";
  const QByteArray yankee = fixtures::EncodeRecording({Record(Text("Yankee"))});
  const auto copyAnew = [&](const QString& name) {  // another tool's copy: a new file at the name
    ASSERT_TRUE(DeleteFile(Path(name)));
    fixtures::WriteBytes(Path(name), yankee);
  };
  const struct {
    const char* what;
    WaitingIndexChange::Kind kind;
    std::function<void()> then;  // after the change was left
    QStringList indexed;         // the files whose lines the index then holds
  } cases[] = {
      {"deleted, then copied in anew", WaitingIndexChange::Kind::Remove, [&] { copyAnew("x.ecg"); },
       {"a.ecg", "x.ecg"}},
      {"stored, then copied over", WaitingIndexChange::Kind::Add, [&] { copyAnew("x.ecg"); }, {"a.ecg", "x.ecg"}},
      {"stored, then written over in place", WaitingIndexChange::Kind::Add,
       [&] { fixtures::WriteBytes(Path("x.ecg"), yankee); }, {"a.ecg", "x.ecg"}},
      {"stored, then deleted", WaitingIndexChange::Kind::Add, [&] { ASSERT_TRUE(DeleteFile(Path("x.ecg"))); },
       {"a.ecg"}},
      {"deleted, still gone", WaitingIndexChange::Kind::Remove, [&] { ASSERT_TRUE(DeleteFile(Path("x.ecg"))); },
       {"a.ecg"}},
      {"stored, then emptied", WaitingIndexChange::Kind::Add, [&] { fixtures::WriteBytes(Path("x.ecg"), {}); },
       {"a.ecg"}},
  };
  const struct {
    const char* what;
    std::function<void(AppState&)> write;
  } writes[] = {
      {"an add", [](AppState& s) { AddRecordingToIndex(s, "C:\\W", "a.ecg"); }},
      {"a delete",
       [&](AppState& s) {
         fixtures::WriteBytes(Path("gone.ecg"), yankee);
         LeftIndexChange gone = LeaveRecordingChange("C:\\W", "gone.ecg", WaitingIndexChange::Kind::Remove);
         ASSERT_TRUE(DeleteFile(Path("gone.ecg")));
         RemoveRecordingFromIndex(s, gone);
       }},
      {"an import's save", [](AppState& s) { ChangeIndexFile(s, "C:\\W", {}, nullptr); }},
  };
  for (const auto& w : writes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(w.what) + ", " + c.what);
      QDir(hostDir).removeRecursively();
      ASSERT_TRUE(QDir().mkpath(hostDir));
      Write("a.ecg", Text("Alpha"));
      Write("x.ecg", Text("Zeta"));
      SaveIndexFile(hostDir, LinesOfFiles(state, {"a.ecg", "x.ecg"}));
      LeaveWaitingIndexChange(hostDir, {c.kind, "C:\\W", "x.ecg"});
      c.then();
      AppState next;
      next.settings = state.settings;
      w.write(next);
      EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, c.indexed));
      EXPECT_EQ(WaitingFiles(hostDir), QStringList());
    }
  }
}

// A waiting change names one file by exactly the name it holds: a name that
// the trim of every reader of a line would read as another one's (" zz.ecg"
// as "zz.ecg") is dropped, in the form earlier versions left and in ours, and
// leaves zz.ecg's line alone. A file so named is no recording of the index
// either: the reindex leaves it out and names it.
TEST_F(IndexFilesTest, AWaitingChangeNamesOneFileByOneRule) {
  state.settings.WorkDir = "C:\\W";
  Write("zz.ecg", Text("Zulu"));
  Write(" zz.ecg", Text("Blank"));
  const QStringList kept = LinesOfFiles(state, {"zz.ecg"});
  const struct {
    const char* what;
    std::function<void()> leave;
  } planted[] = {
      {"an earlier version's removal",
       [&] {
         fixtures::WriteBytes(Path(".MIJNPAT.pending-01700000000000000000-4242-0"),
                              "remove*C:\\W* zz.ecg*0*0*0*0*0\r\n");
         fixtures::WriteBytes(Path(".MIJNPAT.pending"), {});
       }},
      {"an earlier version's addition",
       [&] {
         fixtures::WriteBytes(Path(".MIJNPAT.pending-01700000000000000000-4242-0"),
                              "add*C:\\W* zz.ecg*0*0*0*0*0\r\n");
         fixtures::WriteBytes(Path(".MIJNPAT.pending"), {});
       }},
      {"a removal", [&] { LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Remove, "C:\\W", " zz.ecg"}); }},
      {"an addition", [&] { LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Add, "C:\\W", " zz.ecg"}); }},
      {"a folder with a blank",
       [&] { LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Remove, " C:\\W", "zz.ecg"}); }},
  };
  for (const auto& p : planted) {
    SCOPED_TRACE(p.what);
    SaveIndexFile(hostDir, kept);
    p.leave();
    ChangeIndexFile(state, "C:\\W", {}, nullptr);
    EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), kept);
    EXPECT_EQ(WaitingFiles(hostDir), QStringList());
  }
  ReindexWorkDir(state);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), kept);
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("\n zz.ecg")) << dialogs->Messages()[0].toStdString();
  EXPECT_THROW(AddRecordingToIndex(state, "C:\\W", " zz.ecg"), InOutError);
}

// A change that cannot be left (the folder's disk full) never lets its
// command change a recording whose change would then reach no index: the
// command holds the index's lock from before its file changes to its own
// index write, or, while another program holds that lock, is told that
// nothing was stored or deleted. A recording window, which holds its change
// for minutes, records nothing.
TEST_F(IndexFilesTest, AChangeThatCannotBeLeftHoldsTheIndexOrStopsItsCommand) {
  if (prefix.MountDisk("c/W", 1 << 20).isEmpty()) GTEST_SKIP() << "mounting a small disk needs root";
  state.settings.WorkDir = "C:\\W";
  Write("a.ecg", Text("Alpha"));
  Write("x.ecg", Text("Xray"));
  SaveIndexFile(hostDir, LinesOfFiles(state, {"a.ecg", "x.ecg"}));
  ASSERT_TRUE(testing::TempPrefix::FillDiskLeaving(hostDir, 0));
  using Kind = WaitingIndexChange::Kind;
  {
    const FolderLock otherProgram(hostDir, std::chrono::milliseconds(0), "held");
    const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
    for (const Kind kind : {Kind::Add, Kind::Remove}) {
      try {
        LeaveRecordingChange("C:\\W", "x.ecg", kind);
        ADD_FAILURE() << "left";
      } catch (const InOutError& e) {
        EXPECT_TRUE(e.Message().contains("No space left on device")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(kind == Kind::Add ? "nothing was stored" : "nothing was deleted"))
            << e.Message().toStdString();
      }
    }
  }
  EXPECT_THROW(LeaveRecordingChange("C:\\W", "x.ecg", Kind::Add, IfNotLeft::Refuse), InOutError);
  // With the lock free the change holds it: no other write of the index
  // comes between the delete and the change's own.
  LeftIndexChange gone = LeaveRecordingChange("C:\\W", "x.ecg", Kind::Remove);
  EXPECT_FALSE(gone.Left());
  EXPECT_TRUE(gone.HoldsFolderLock());
  EXPECT_THROW(FolderLock(hostDir, std::chrono::milliseconds(0), "held"), InOutError);
  ASSERT_TRUE(DeleteFile(Path("x.ecg")));
  RemoveRecordingFromIndex(state, gone);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg"}));
  EXPECT_NO_THROW(FolderLock(hostDir, std::chrono::milliseconds(0), "held"));
  EXPECT_EQ(WaitingFiles(hostDir), QStringList());
}

// A ward's shared folder (mode 0777): one user, whose files are private by
// default (umask 077), deletes a recording while another program holds the
// index; another user's program writes the index next. The waiting change is
// readable by that user and taken in: no line stays on the gone file. (Run as
// other users, which only root may become.)
TEST_F(IndexFilesTest, AnotherUsersWaitingChangeIsTakenIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  state.settings.WorkDir = "C:\\W";
  for (QString dir = hostDir; dir.size() > 1; dir = QFileInfo(dir).absolutePath()) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    ::chmod(QFile::encodeName(dir).constData(), (st.st_mode & 07777) | 0755);
  }
  ASSERT_EQ(::chmod(QFile::encodeName(hostDir).constData(), 0777), 0);
  Write("a.ecg", Text("Alpha"));
  Write("x.ecg", Text("Xray"));
  SaveIndexFile(hostDir, LinesOfFiles(state, {"a.ecg", "x.ecg"}));
  const auto asUser = [this](uid_t user, const std::function<void(AppState&)>& work) {
    return testing::RunInChildProcesses(
        1,
        [&](int) {
          ::umask(077);
          if (::setgid(user) != 0 || ::setuid(user) != 0) return 2;
          AppState mine;
          mine.settings = state.settings;
          try {
            work(mine);
          } catch (const IndexChangeWaits&) {
            return 0;
          } catch (const InOutError&) {
            return 3;
          }
          return 0;
        })[0];
  };
  {
    const FolderLock otherProgram(hostDir, std::chrono::milliseconds(0), "held");
    const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
    EXPECT_EQ(asUser(12345,
                     [](AppState& s) {
                       LeftIndexChange gone =
                           LeaveRecordingChange("C:\\W", "x.ecg", WaitingIndexChange::Kind::Remove);
                       if (!DeleteFile(gone.HostDir() + "/x.ecg")) throw InOutError("not deleted");
                       RemoveRecordingFromIndex(s, gone);
                     }),
              0);
  }
  ASSERT_FALSE(FileExists(Path("x.ecg")));
  EXPECT_EQ(asUser(12346, [](AppState& s) { ChangeIndexFile(s, "C:\\W", {}, nullptr); }), 0);
  EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg"}));
  EXPECT_EQ(WaitingFiles(hostDir), QStringList());
}

// However a waiting change spells the folder, the line that goes in names it
// as the reindex does: the work folder's setting text, so the index holds
// one spelling of the folder, not one per program or hand that left a change.
TEST_F(IndexFilesTest, ATakenInLineWritesTheFolderAsTheReindexDoes) {
  state.settings.WorkDir = "C:\\W";
  Write("a.ecg", Text("Alpha"));
  Write("zz.ecg", Text("Zulu"));
  ReindexWorkDir(state);
  const QStringList reindexed = ReadTextLines(Path("MIJNPAT"));
  ASSERT_EQ(reindexed, LinesOfFiles(state, {"a.ecg", "zz.ecg"}));
  const QString spellings[] = {"C:\\W\\..\\W", "c:\\w", "C:\\W.", "C:/W", "\\\\?\\C:\\W", hostDir};
  for (const QString& dir : spellings) {
    const struct {
      const char* what;
      std::function<void()> leave;
    } forms[] = {
        {"ours", [&] { LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Add, dir, "zz.ecg"}); }},
        {"an earlier version's",
         [&] {
           fixtures::WriteBytes(Path(".MIJNPAT.pending-01700000000000000000-4242-0"),
                                "add*" + dir.toUtf8() + "*zz.ecg*0*0*0*0*0\r\n");
           fixtures::WriteBytes(Path(".MIJNPAT.pending"), {});
         }},
        {"a still earlier version's line",
         [&] {
           fixtures::WriteBytes(Path(".MIJNPAT.pending-1"),
                                "ZULU*X*01/01/1990*9*" + dir.toUtf8() + "*zz.ecg*01/01/2020 10:00:00\r\n");
           fixtures::WriteBytes(Path(".MIJNPAT.pending"), {});
         }},
    };
    for (const auto& form : forms) {
      SCOPED_TRACE(dir.toStdString() + ", " + form.what);
      form.leave();
      ChangeIndexFile(state, "C:\\W", {}, nullptr);
      EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), reindexed);
      EXPECT_EQ(WaitingFiles(hostDir), QStringList());
    }
  }
}

// Two changes wait (x.ecg, deleted; y.ecg, stored), left by programs that
// could not get the lock, when a program that stores, deletes or reindexes
// is killed at a moment of its work, from its first step to its end: the
// next write of the index, by any program (an add or a reindex), leaves one
// line per recording of the folder, made from its file, none for a gone file,
// and no change file nor any temporary file behind.
TEST_F(IndexFilesTest, AProgramKilledAtAnyMomentLeavesTheIndexRightAtItsNextWrite) {
  state.settings.WorkDir = "C:\\W";
  const QByteArray recording = fixtures::EncodeRecording({Record(Text("Nieuw"))});
  const struct {
    const char* what;
    std::function<void(AppState&)> program;
  } programs[] = {
      {"an extract",
       [&](AppState& s) {
         LeftIndexChange change = LeaveRecordingChange("C:\\W", "new1.ecg", WaitingIndexChange::Kind::Add);
         AtomicWriteFile(Path("new1.ecg"), recording);
         AddRecordingToIndex(s, change);
       }},
      {"a delete",
       [&](AppState& s) {
         LeftIndexChange change = LeaveRecordingChange("C:\\W", "b.ecg", WaitingIndexChange::Kind::Remove);
         DeleteFile(Path("b.ecg"));
         RemoveRecordingFromIndex(s, change);
       }},
      {"a reindex", [](AppState& s) { ReindexWorkDir(s); }},
  };
  const auto setUp = [&] {
    QDir(hostDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(hostDir));
    Write("a.ecg", Text("Alpha"));
    Write("b.ecg", Text("Bravo"));
    Write("x.ecg", Text("Xray"));
    SaveIndexFile(hostDir, LinesOfFiles(state, {"a.ecg", "b.ecg", "x.ecg"}));
    ASSERT_TRUE(DeleteFile(Path("x.ecg")));
    LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Remove, "C:\\W", "x.ecg"});
    Write("y.ecg", Text("Yankee"));
    LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Add, "C:\\W", "y.ecg"});
  };
  for (const auto& p : programs) {
    SCOPED_TRACE(p.what);
    // How long the whole program takes here, started as it is below.
    setUp();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(testing::RunToItsEnd([&] { p.program(state); }));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    constexpr int kMoments = 40;
    for (int k = 0; k <= kMoments; ++k) {
      SCOPED_TRACE(k);
      setUp();
      testing::RunKilledAfter(whole * k / kMoments, [&] { p.program(state); });
      AppState next;
      next.settings = state.settings;
      if (k % 2 == 0) {
        AddRecordingToIndex(next, "C:\\W", "a.ecg");
      } else {
        ReindexWorkDir(next);
      }
      QStringList recordings = ListFiles(hostDir, "*.ecg");
      EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, recordings));
      EXPECT_EQ(FolderEntries(hostDir), QStringList{"MIJNPAT"} + recordings);
      if (HasFailure()) break;
    }
  }
}

// Anything put at the names of the changes' folder or of an earlier
// version's marker (a folder, a file, a link, a pipe) never keeps a change
// from being left or taken in, and nothing is written through a link.
TEST_F(IndexFilesTest, NothingPutAtTheChangesNamesStopsTheirTakingIn) {
  state.settings.WorkDir = "C:\\W";
  const QString elsewhere = prefix.Path() + "/elsewhere";
  const struct {
    const char* what;
    std::function<void()> put;
  } planted[] = {
      {"a folder at the marker", [&] { ASSERT_TRUE(QDir().mkpath(Path(".MIJNPAT.pending"))); }},
      {"a folder at the marker, not empty",
       [&] {
         ASSERT_TRUE(QDir().mkpath(Path(".MIJNPAT.pending")));
         fixtures::WriteBytes(Path(".MIJNPAT.pending/x"), "x");
       }},
      {"a file at the changes' folder", [&] { fixtures::WriteBytes(Path(".MIJNPAT.waiting"), "x"); }},
      {"a link to another folder at the changes' folder",
       [&] { ASSERT_TRUE(QFile::link(elsewhere, Path(".MIJNPAT.waiting"))); }},
      {"a link to nothing at the changes' folder",
       [&] { ASSERT_TRUE(QFile::link(prefix.Path() + "/nothing", Path(".MIJNPAT.waiting"))); }},
      {"a pipe at the changes' folder",
       [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(Path(".MIJNPAT.waiting")).constData(), 0600), 0); }},
      {"junk among the changes",
       [&] {
         ASSERT_TRUE(QDir().mkpath(Path(".MIJNPAT.waiting/1-2-3")));
         ASSERT_EQ(::mkfifo(QFile::encodeName(Path(".MIJNPAT.waiting/4-5-6")).constData(), 0600), 0);
         ASSERT_TRUE(QFile::link(Path("a.ecg"), Path(".MIJNPAT.waiting/7-8-9")));
       }},
  };
  for (const auto& p : planted) {
    SCOPED_TRACE(p.what);
    QDir(hostDir).removeRecursively();
    QDir(elsewhere).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(hostDir));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    Write("a.ecg", Text("Alpha"));
    Write("x.ecg", Text("Xray"));
    SaveIndexFile(hostDir, LinesOfFiles(state, {"a.ecg"}));
    p.put();
    {
      // As an add refused for the lock leaves it.
      const LeftIndexChange change = LeaveRecordingChange("C:\\W", "x.ecg", WaitingIndexChange::Kind::Add);
    }
    AppState next;
    next.settings = state.settings;
    AddRecordingToIndex(next, "C:\\W", "a.ecg");
    EXPECT_EQ(ReadTextLines(Path("MIJNPAT")), LinesOfFiles(state, {"a.ecg", "x.ecg"}));
    EXPECT_EQ(FolderEntries(elsewhere), QStringList());
    EXPECT_EQ(fixtures::ReadBytes(Path("a.ecg")), fixtures::EncodeRecording({Record(Text("Alpha"))}));
  }
}

// A relative folder name means the same folder however often it is used,
// although each use leaves the current directory in it (never "W/W").
TEST_F(IndexFilesTest, ARelativeFolderIsTheSameFolderEveryTime) {
  Write("a.ecg", Text("Aarts"));
  state.settings.WorkDir = "W";
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_TRUE(MakeIndexLine(state, "W", "a.ecg").startsWith("Aarts*"));
    EXPECT_EQ(IndexLinesFromFiles(state, "W").size(), 1);
    ReindexWorkDir(state);
    EXPECT_EQ(state.EcgIndexList.size(), 1);
    EXPECT_EQ(state.currentDir.Path(), hostDir);
  }
  EXPECT_EQ(SplitIndexLine(state.EcgIndexList[0])[4], "W");
  // A folder that is not there is an error, not the current folder's file.
  EXPECT_THROW(MakeIndexLine(state, "C:\\Missing", "a.ecg"), InOutError);
  EXPECT_TRUE(IndexLinesFromFiles(state, "C:\\Missing").isEmpty());
  EXPECT_EQ(state.currentDir.Path(), hostDir);
}

}  // namespace
}  // namespace vantrel
