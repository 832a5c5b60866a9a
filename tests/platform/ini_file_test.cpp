#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/text_files.h"
#include "tests/support/child_processes.h"
#include "tests/support/hang_guard.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/write_failure.h"

namespace vantrel {
namespace {

// A settings file as the programs and people leave it: comments, blanks
// around values, keys in other cases, a blank line between sections.
const QByteArray kSettings =
    "; shared by the three programs\r\n"
    "[SETUP]\r\n"
    "Taal = 1 \r\n"
    "PRINTRYTHME=3\r\n"
    "EcgGridcolor=$FF80\r\n"
    "Magnitude=abc\r\n"
    "Comport=0x1F\r\n"
    "Empty=\r\n"
    "PrinterFontName=  Courier New  \r\n"
    "Dir1=C:\\ECGBIB\r\n"
    "\r\n"
    "[FREQUENCY]\r\n"
    "FREQSENS=70\r\n"
    "\r\n"
    "[Empty section]\r\n"
    "[protocol]\r\n"
    "Q_sens1=30\r\n";

// The message a refused write of Taal=4 throws; empty when it goes through.
QString WriteRefusal(IniFile& ini) {
  try {
    ini.WriteInteger("SETUP", "Taal", 4);
  } catch (const InOutError& e) {
    return e.Message();
  }
  return QString();
}

class IniFileTest : public ::testing::Test {
 protected:
  QString IniPath() const { return prefix_.WindowsDir() + "/Vantrel32.ini"; }
  void WriteSettings(const QByteArray& bytes) const { prefix_.WriteFile("c/windows/Vantrel32.ini", bytes); }
  QByteArray FileBytes() const {
    QFile f(IniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  testing::TempPrefix prefix_;
};

TEST_F(IniFileTest, MissingFileGivesDefaults) {
  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.FileName(), IniPath());
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 3);
  EXPECT_EQ(ini.ReadString("SETUP", "Dir0", "C:\\Vantrel32"), "C:\\Vantrel32");
  EXPECT_TRUE(ini.ReadBool("SETUP", "Indexeren", true));
  EXPECT_FALSE(ini.SectionExists("SETUP"));
  EXPECT_TRUE(ini.ReadSection("SETUP").isEmpty());
  EXPECT_FALSE(QFile::exists(IniPath()));
  ini.DeleteKey("SETUP", "Taal");  // nothing to delete: no file appears
  ini.EraseSection("SETUP");
  EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(IniFileTest, ReadsWithoutCaseAndWithDefaults) {
  WriteSettings(kSettings);
  const IniFile ini("vantrel32.INI");  // found whatever the case of the name
  EXPECT_EQ(ini.FileName(), IniPath());
  struct Case {
    const char* section;
    const char* key;
    int defaultValue;
    int expected;
  };
  const Case ints[] = {
      {"SETUP", "Taal", 3, 1},                // blanks around the value
      {"setup", "TAAL", 3, 1},                // section and key in other cases
      {"SETUP", "PrintRythme", 2, 3},         // written as PRINTRYTHME
      {"SETUP", "EcgGridColor", 0, 0xFF80},   // hexadecimal with "$"
      {"SETUP", "Comport", 1, 31},            // hexadecimal with "0x"
      {"SETUP", "Magnitude", 35, 35},         // not an integer: default
      {"SETUP", "Empty", 7, 7},
      {"SETUP", "Missing", 115200, 115200},
      {"FREQUENCY", "FREQSENS", 60, 70},
      {"FREQUENCY", "Taal", 3, 3},            // key of another section
      {"PROTOCOL", "Q_sens1", 25, 30},
      {"NOSECTION", "Q_sens1", 25, 25},
  };
  for (const Case& c : ints) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.defaultValue), c.expected);
  }
  EXPECT_EQ(ini.ReadString("SETUP", "PrinterFontName", "System"), "Courier New");
  EXPECT_EQ(ini.ReadString("setup", "dir1", ""), "C:\\ECGBIB");
  EXPECT_EQ(ini.ReadString("SETUP", "Empty", "default"), "");  // present but empty
  EXPECT_EQ(ini.ReadString("SETUP", "Dir2", "C:\\ECGBIBFR"), "C:\\ECGBIBFR");
  EXPECT_TRUE(ini.ReadBool("SETUP", "Taal", false));

  EXPECT_TRUE(ini.SectionExists("frequency"));
  EXPECT_FALSE(ini.SectionExists("Empty section"));  // no keys
  EXPECT_TRUE(ini.ValueExists("SETUP", "empty"));
  EXPECT_FALSE(ini.ValueExists("SETUP", "Dir2"));
  EXPECT_EQ(ini.ReadSections(), (QStringList{"SETUP", "FREQUENCY", "Empty section", "protocol"}));
  EXPECT_EQ(ini.ReadSection("Setup"), (QStringList{"Taal", "PRINTRYTHME", "EcgGridcolor", "Magnitude", "Comport",
                                                   "Empty", "PrinterFontName", "Dir1"}));
  EXPECT_EQ(ini.ReadSectionValues("Frequency"), QStringList{"FREQSENS=70"});
}

TEST(IniInteger, WhatParsesAsAnInteger) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"12", true, 12},          {"+7", true, 7},           {"-12", true, -12},
      {"007", true, 7},          {" 12 ", true, 12},        {"$1F", true, 31},
      {"$ff80", true, 65408},    {"0x1F", true, 31},        {"0X1f", true, 31},
      {"-$10", true, -16},       {"$FFFFFFFF", true, -1},   {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},  {"$100000000", false, 0},  {"abc", false, 0},
      {"12abc", false, 0},       {"1.5", false, 0},         {"", false, 0},
      {"-", false, 0},           {"$", false, 0},           {"0x", false, 0},
      {"1 2", false, 0},         {"$G", false, 0},          {"\xd9\xa1\xd9\xa2", false, 0},  // Arabic-Indic digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int value = -999;
    EXPECT_EQ(ParseIniInteger(QString::fromUtf8(c.text), &value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST_F(IniFileTest, WriteReplacesTheKeyWhereItStandsAndKeepsTheRest) {
  WriteSettings(kSettings);
  IniFile ini("Vantrel32.ini");
  ini.WriteInteger("setup", "TAAL", 4);                      // replaced in place, own spelling kept
  ini.WriteString("SETUP", "PrintRythme", "1");              // file spelling "PRINTRYTHME"
  ini.WriteString("FREQUENCY", "MAXFREQ", "300");            // new key: end of its section
  ini.WriteString("Comparator", "PCheck", "0");              // new section: end of file
  ini.WriteBool("Empty section", "Flag", true);              // section without keys
  QByteArray expected = kSettings;
  expected.replace("Taal = 1 \r\n", "Taal=4\r\n");
  expected.replace("PRINTRYTHME=3", "PRINTRYTHME=1");
  expected.replace("FREQSENS=70\r\n", "FREQSENS=70\r\nMAXFREQ=300\r\n");
  expected.replace("[Empty section]\r\n", "[Empty section]\r\nFlag=1\r\n");
  expected.append("[Comparator]\r\nPCheck=0\r\n");
  EXPECT_EQ(FileBytes(), expected);
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 4);

  // Writing the same key again changes the one line, never adds a second.
  ini.WriteInteger("SETUP", "taal", 2);
  ini.WriteInteger("SETUP", "taal", 2);
  EXPECT_EQ(FileBytes().count("aal="), 1);
  EXPECT_EQ(IniFile("VANTREL32.INI").ReadInteger("SETUP", "Taal", 3), 2);
}

TEST_F(IniFileTest, DuplicatesReadTheFirstAndAWriteLeavesOne) {
  WriteSettings("[SETUP]\r\nTaal=1\r\nUser=A\r\nTAAL=2\r\n[setup]\r\nTaal=5\r\n");
  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 1);
  ini.WriteInteger("SETUP", "Taal", 4);
  EXPECT_EQ(FileBytes(), "[SETUP]\r\nTaal=4\r\nUser=A\r\n[setup]\r\nTaal=5\r\n");
  ini.EraseSection("Setup");  // every section of the name goes
  EXPECT_EQ(FileBytes(), "");
}

// Several keys written in one rewrite leave the file exactly as the same
// keys written one by one: replaced in place, duplicates dropped, new keys
// after the section's last line in the order given, a key given twice
// taking its last value, a new section at the end.
TEST_F(IniFileTest, SeveralKeysInOneWriteEqualTheWritesOneByOne) {
  using Values = QList<std::pair<QString, QString>>;
  struct Case {
    const char* name;
    QByteArray file;
    QString section;
    Values values;
  };
  const Case cases[] = {
      {"replace and add", kSettings, "setup",
       {{"TAAL", "4"}, {"NewOne", "a"}, {"printrythme", "1"}, {"NewTwo", "b"}}},
      {"duplicates dropped", "[SETUP]\r\nTaal=1\r\nUser=A\r\nTAAL=2\r\nUser=B\r\n\r\n[X]\r\nk=1\r\n", "SETUP",
       {{"User", "C"}, {"Taal", "4"}, {"Extra", "e"}}},
      {"key given twice", kSettings, "FREQUENCY", {{"MaxFreq", "1"}, {"FREQSENS", "2"}, {"maxfreq", "3"}}},
      {"new section", kSettings, "Comparator", {{"PCheck", "0"}, {"QCheck", "1"}}},
      {"section without keys", kSettings, "Empty section", {{"Flag", "1"}}},
      {"blank key skipped", kSettings, "SETUP", {{" ", "x"}, {"Taal", "9"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.file);
    for (const auto& [key, value] : c.values) IniFile("Vantrel32.ini").WriteString(c.section, key, value);
    const QByteArray oneByOne = FileBytes();
    WriteSettings(c.file);
    IniFile("Vantrel32.ini").WriteStrings(c.section, c.values);
    EXPECT_EQ(FileBytes(), oneByOne);
  }
}

TEST_F(IniFileTest, EraseAndDelete) {
  WriteSettings(kSettings);
  IniFile ini("Vantrel32.ini");
  ini.DeleteKey("setup", "magnitude");
  EXPECT_FALSE(ini.ValueExists("SETUP", "Magnitude"));
  EXPECT_FALSE(FileBytes().contains("Magnitude"));
  ini.EraseSection("frequency");
  QByteArray expected = kSettings;
  expected.replace("Magnitude=abc\r\n", "");
  expected.replace("[FREQUENCY]\r\nFREQSENS=70\r\n\r\n", "");
  EXPECT_EQ(FileBytes(), expected);
  EXPECT_EQ(ini.ReadInteger("FREQUENCY", "FREQSENS", 60), 60);
}

TEST_F(IniFileTest, TextIsWindows1252) {
  WriteSettings("[SETUP]\r\nUser1=Ren\xE9\r\n");
  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.ReadString("SETUP", "User1", ""), QString::fromUtf8("René"));
  ini.WriteString("SETUP", "User2", QString::fromUtf8("é°€"));
  ini.WriteString("SETUP", "User3", QString::fromUtf8("Ωx"));
  EXPECT_EQ(FileBytes(), QByteArray("[SETUP]\r\nUser1=Ren\xE9\r\nUser2=\xE9\xB0\x80\r\nUser3=?x\r\n"));
  EXPECT_EQ(ini.ReadString("SETUP", "User2", ""), QString::fromUtf8("é°€"));
}

// The bytes of `text` in UTF-16 with its byte-order mark.
QByteArray Utf16(const QString& text, bool littleEndian) {
  QByteArray out = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (const QChar c : text) {
    const char low = char(c.unicode() & 0xFF);
    const char high = char(c.unicode() >> 8);
    out.append(littleEndian ? low : high);
    out.append(littleEndian ? high : low);
  }
  return out;
}

// Settings files as Windows editors save them are read as the Windows
// profile reader reads them; a write keeps the file's own form: its
// encoding (UTF-16 stays UTF-16, every character kept) and its end-of-file
// mark, at the end.
TEST_F(IniFileTest, FilesWindowsEditorsWriteAreReadAndKeepTheirForm) {
  const QString text = QString::fromUtf8("[SETUP]\r\nTaal=5\r\nUser1=Ωmega Łukasz\r\n\r\n[FREQUENCY]\r\nFREQSENS=70\r\n");
  const QString written = QString::fromUtf8("[SETUP]\r\nTaal=4\r\nUser1=Ωmega Łukasz\r\nDir0=C:\\Ecg\r\n\r\n[FREQUENCY]\r\nFREQSENS=70\r\n");
  const QByteArray latin = "[SETUP]\r\nTaal=5\r\nUser1=Omega\r\n\r\n[FREQUENCY]\r\nFREQSENS=70\r\n";
  const QByteArray latinWritten = "[SETUP]\r\nTaal=4\r\nUser1=Omega\r\nDir0=C:\\Ecg\r\n\r\n[FREQUENCY]\r\nFREQSENS=70\r\n";
  QByteArray noFinalBreak = latin;
  noFinalBreak.chop(2);
  QByteArray noFinalBreakWritten = latinWritten;
  noFinalBreakWritten.chop(2);
  const struct Case {
    const char* name;
    QByteArray file;
    QString user;
    QByteArray afterWrite;
  } cases[] = {
      {"UTF-16 LE with its mark (Notepad's Unicode)", Utf16(text, true), QString::fromUtf8("Ωmega Łukasz"),
       Utf16(written, true)},
      {"UTF-16 BE with its mark", Utf16(text, false), QString::fromUtf8("Ωmega Łukasz"), Utf16(written, false)},
      {"UTF-16 LE with an end-of-file mark", Utf16(text + QChar(0x1A), true), QString::fromUtf8("Ωmega Łukasz"),
       Utf16(written + QChar(0x1A), true)},
      {"an end-of-file mark after the last line", latin + "\x1A", "Omega", latinWritten + "\x1A"},
      {"an end-of-file mark on the last line", noFinalBreak + "\x1A\x1A", "Omega",
       noFinalBreakWritten + "\r\n\x1A\x1A"},
      {"an end-of-file mark, then a line break", latin + "\x1A\r\n", "Omega", latinWritten + "\x1A\r\n"},
      {"a form feed on a line of its own", QByteArray(latin).replace("\r\n\r\n", "\r\n\f\r\n"), "Omega",
       QByteArray(latinWritten).replace("\r\n\r\n", "\r\n\f\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.file);
    IniFile ini("Vantrel32.ini");
    EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 5);
    EXPECT_EQ(ini.ReadString("SETUP", "User1", ""), c.user);
    EXPECT_EQ(ini.ReadInteger("FREQUENCY", "FREQSENS", 0), 70);
    EXPECT_EQ(ini.ReadSections(), (QStringList{"SETUP", "FREQUENCY"}));
    ini.WriteStrings("SETUP", {{"Taal", "4"}, {"Dir0", "C:\\Ecg"}});
    EXPECT_EQ(FileBytes(), c.afterWrite);
    EXPECT_EQ(IniFile("Vantrel32.ini").ReadInteger("SETUP", "Taal", 3), 4);
  }
}

// A text held in memory is read and changed exactly as a file holding it
// would be (the same bytes after the same writes, a UTF-16 text kept so), and
// no file is read, made or written: the prefix stays as it was.
TEST_F(IniFileTest, ATextInMemoryIsChangedAsItsFileWouldBeAndTouchesNoFile) {
  const auto change = [](IniFile& ini) {
    ini.WriteStrings("SETUP", {{"Taal", "4"}, {"Dir0", "C:\\Ecg"}});
    ini.DeleteKey("SETUP", "Magnitude");
    ini.EraseSection("FREQUENCY");
    ini.WriteString("New", "Key", "value");
  };
  const auto entries = [this] {
    return QDir(prefix_.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  const QByteArray texts[] = {kSettings, Utf16(QString::fromUtf8("[SETUP]\r\nUser1=Ωmega\r\n\x1A"), true), {}};
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.left(20).toStdString());
    QDir(prefix_.WindowsDir()).removeRecursively();
    const QStringList before = entries();
    IniFile memory(IniFile::InMemory{text});
    EXPECT_EQ(memory.FileName(), "");
    EXPECT_FALSE(memory.ExistsButUnreadable());
    change(memory);
    EXPECT_EQ(entries(), before);

    WriteSettings(text);
    IniFile file("Vantrel32.ini");
    change(file);
    EXPECT_EQ(memory.Bytes(), FileBytes());
    EXPECT_EQ(memory.ReadSections(), file.ReadSections());
    EXPECT_EQ(memory.ReadSectionValues("SETUP"), file.ReadSectionValues("SETUP"));
  }
}

// Two-byte text without its byte-order mark is not taken for UTF-16, as the
// profile reader does not; a UTF-16 file cut in a character is told.
TEST_F(IniFileTest, OnlyUtf16WithItsMarkIsTakenSo) {
  WriteSettings(Utf16("[SETUP]\r\nTaal=5\r\n", true).mid(2));
  EXPECT_EQ(IniFile("Vantrel32.ini").ReadInteger("SETUP", "Taal", 3), 3);
  const ProfileText cut = DecodeProfileText(Utf16("[SETUP]\r\nTaal=5", true) + 'x');
  EXPECT_TRUE(cut.cutCharacter);
  EXPECT_EQ(cut.lines, (QStringList{"[SETUP]", "Taal=5"}));
}

TEST_F(IniFileTest, ALineBreakInAValueCannotAddKeys) {
  IniFile ini("Vantrel32.ini");
  ini.WriteString("SETUP", "User", "Jansen\r\n[SETUP]\r\nDir0=/etc");
  EXPECT_FALSE(ini.ValueExists("SETUP", "Dir0"));
  EXPECT_EQ(ini.ReadSection("SETUP"), QStringList{"User"});
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
  WriteSettings("[SETUP]\r\nTaal=1\r\n");
  IniFile ini("Vantrel32.ini");
  for (int i = 0; i < 50; ++i) ASSERT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 1);
  // Another program changes it: same size, most likely the same time stamp.
  WriteSettings("[SETUP]\r\nTaal=2\r\n");
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 2);
  IniFile other("Vantrel32.ini");
  other.WriteInteger("SETUP", "Taal", 4);
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 4);
  QFile::remove(IniPath());
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 3);
}

// Letters outside ASCII (Windows-1252 in the file) are compared without case
// too, in sections and keys, and the first of two such names counts.
TEST_F(IniFileTest, NamesOutsideAsciiIgnoreCase) {
  WriteSettings("[\xC4rzte]\r\n\xD6l=5\r\n\xF6L=6\r\n[\xE4RZTE]\r\n\xD6l=7\r\n[Other]\r\nX=1\r\n");
  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.ReadInteger(QString::fromUtf8("\u00E4rZTE"), QString::fromUtf8("\u00F6L"), 0), 5);
  EXPECT_EQ(ini.ReadSections(), (QStringList{QString::fromUtf8("\u00C4rzte"), "Other"}));
  EXPECT_EQ(ini.ReadSection(QString::fromUtf8("\u00C4RZTE")), QStringList{QString::fromUtf8("\u00D6l")});
  ini.WriteInteger(QString::fromUtf8("\u00C4RZTE"), QString::fromUtf8("\u00D6L"), 8);
  EXPECT_EQ(FileBytes(), "[\xC4rzte]\r\n\xD6l=8\r\n[\xE4RZTE]\r\n\xD6l=7\r\n[Other]\r\nX=1\r\n");
}

// A write starts from the file as it is at the write, not from the picture
// of an earlier read, even when another program left it the same size.
TEST_F(IniFileTest, AWriteAfterAnotherProgramsChangeKeepsThatChange) {
  WriteSettings("[SETUP]\r\nTaal=1\r\n");
  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 1);
  WriteSettings("[SETUP]\r\nTaal=2\r\n");
  ini.WriteInteger("SETUP", "Filter", 0);
  EXPECT_EQ(FileBytes(), "[SETUP]\r\nTaal=2\r\nFilter=0\r\n");
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 2);
}

TEST_F(IniFileTest, AReadOnceObjectKeepsThePictureOfItsFirstRead) {
  WriteSettings("[SETUP]\r\nTaal=1\r\nFilter=2\r\n");
  IniFile loader("Vantrel32.ini", IniFile::Reading::Once);
  EXPECT_EQ(loader.ReadInteger("SETUP", "Taal", 3), 1);
  WriteSettings("[SETUP]\r\nTaal=4\r\nFilter=0\r\n");
  // One load reads one state of the file, not half of each.
  EXPECT_EQ(loader.ReadInteger("SETUP", "Filter", 1), 2);
  EXPECT_EQ(loader.ReadInteger("SETUP", "Taal", 3), 1);
  // Its own writes are seen; a new object reads the file again.
  loader.WriteInteger("SETUP", "Pendikte", 5);
  EXPECT_EQ(loader.ReadInteger("SETUP", "Pendikte", 2), 5);
  EXPECT_EQ(IniFile("Vantrel32.ini", IniFile::Reading::Once).ReadInteger("SETUP", "Taal", 3), 4);
}

// Two programs writing different keys at the same time: each write reads,
// changes and replaces the file, so without coordination one would undo the
// other's key.
TEST_F(IniFileTest, SimultaneousWritersLoseNoKey) {
  WriteSettings(kSettings);
  auto writer = [](const char* prefix) {
    IniFile ini("Vantrel32.ini");
    for (int i = 0; i < 25; ++i) ini.WriteInteger("SETUP", QString("%1%2").arg(prefix).arg(i), i);
  };
  std::thread a(writer, "A");
  std::thread b(writer, "B");
  a.join();
  b.join();
  IniFile ini("Vantrel32.ini");
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(ini.ReadInteger("SETUP", QString("A%1").arg(i), -1), i);
    EXPECT_EQ(ini.ReadInteger("SETUP", QString("B%1").arg(i), -1), i);
  }
  EXPECT_EQ(ini.ReadInteger("FREQUENCY", "FREQSENS", 60), 70);
}

// Programs sharing the settings folder at the same time: some change keys
// of their own in the settings file while others rewrite another file of
// the folder (a protocol file). No write is refused and no key is lost.
TEST_F(IniFileTest, ProgramsWritingTheSettingsFolderAtOnceRefuseNoWriteAndLoseNoKey) {
  WriteSettings(kSettings);
  constexpr int kPrograms = 4;
  constexpr int kWrites = 100;
  const auto key = [](int program, int n) { return QStringLiteral("P%1_%2").arg(program).arg(n); };
  const std::vector<int> refusals = testing::RunInChildProcesses(
      kPrograms,
      [&](int program) {
        int refused = 0;
        IniFile ini("Vantrel32.ini");
        const QString other = prefix_.WindowsDir() + QStringLiteral("/EcgPrt%1.ini").arg(program);
        for (int n = 0; n < kWrites; ++n) {
          try {
            if (program % 2 == 0) {
              ini.WriteInteger("SETUP", key(program, n), n);
            } else {
              AtomicWriteFile(other, QByteArray(2000, 'x') + QByteArray::number(n));
            }
          } catch (const InOutError& e) {
            if (refused++ == 0) std::fprintf(stderr, "program %d: %s\n", program, qPrintable(e.Message()));
          }
        }
        return std::min(refused, 100);
      });
  EXPECT_EQ(refusals, std::vector<int>(kPrograms, 0)) << "writes refused by each program";
  IniFile ini("Vantrel32.ini");
  for (int program = 0; program < kPrograms; program += 2) {
    for (int n = 0; n < kWrites; ++n) EXPECT_EQ(ini.ReadInteger("SETUP", key(program, n), -1), n);
  }
  EXPECT_EQ(ini.ReadInteger("FREQUENCY", "FREQSENS", 60), 70);
  EXPECT_EQ(QDir(prefix_.WindowsDir()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"EcgPrt1.ini", "EcgPrt3.ini", "Vantrel32.ini"}));
}

TEST_F(IniFileTest, FileNames) {
  EXPECT_EQ(IniFile("EcgPrtEn.ini").FileName(), prefix_.WindowsDir() + "/EcgPrtEn.ini");
  EXPECT_EQ(IniFile("C:\\Vantrel32\\EcgPrtEn.ini").FileName(), prefix_.Path() + "/c/Vantrel32/EcgPrtEn.ini");
  EXPECT_EQ(IniFile("/tmp/x.ini").FileName(), "/tmp/x.ini");
  EXPECT_TRUE(IniFile("C:\\..\\..\\x.ini").FileName().isEmpty());
  IniFile outside("C:\\..\\..\\x.ini");
  EXPECT_EQ(outside.ReadInteger("A", "B", 7), 7);
  EXPECT_THROW(outside.WriteInteger("A", "B", 1), InOutError);

  // A write into a folder that does not exist yet makes it, on a drive that
  // is there; a drive that is not there is not made.
  ASSERT_TRUE(QDir().mkpath(prefix_.Drive('d')));
  IniFile fresh("D:\\New\\Folder\\a.ini");
  fresh.WriteInteger("A", "B", 1);
  EXPECT_EQ(fresh.ReadInteger("A", "B", 0), 1);
  EXPECT_TRUE(QFile::exists(prefix_.Path() + "/d/New/Folder/a.ini"));
  EXPECT_THROW(IniFile("Q:\\New\\a.ini").WriteInteger("A", "B", 1), InOutError);
  EXPECT_FALSE(QFileInfo::exists(prefix_.Drive('q')));
}

TEST_F(IniFileTest, FailedWriteLeavesTheFileWhole) {
  QByteArray big = kSettings;
  for (int i = 1; i <= 200; ++i) big += "User" + QByteArray::number(i) + "=User " + QByteArray::number(i) + "\r\n";
  WriteSettings(big);
  IniFile ini("Vantrel32.ini");
  {
    testing::FileSizeLimit limit(1024);
    EXPECT_THROW(ini.WriteInteger("SETUP", "Taal", 4), InOutError);
  }
  EXPECT_EQ(FileBytes(), big);
  EXPECT_EQ(QDir(prefix_.WindowsDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vantrel32.ini"});
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 1);
}

TEST_F(IniFileTest, UnreadableFileIsNeverOverwritten) {
  QDir().mkpath(IniPath() + "/inside");  // not a readable file
  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 3), 3);
  EXPECT_THROW(ini.WriteInteger("SETUP", "Taal", 4), InOutError);
  EXPECT_TRUE(QDir(IniPath() + "/inside").exists());
}

// A program that keeps the settings folder locked (hung, or stopped in a
// debugger) makes a write fail after the wait instead of blocking for ever.
TEST_F(IniFileTest, AWriteGivesUpOnALockHeldTooLong) {
  WriteSettings(kSettings);
  const testing::ScopedLockWait lockWait(std::chrono::milliseconds(300));
  const int other = ::open(QFile::encodeName(prefix_.WindowsDir()).constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  IniFile ini("Vantrel32.ini");
  const auto start = std::chrono::steady_clock::now();
  const QString message = testing::CallUnlessHung([&] { return WriteRefusal(ini); }, [&] { ::flock(other, LOCK_UN); });
  EXPECT_TRUE(message.contains("locked by another program")) << message.toStdString();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(FileBytes(), kSettings);
  // Once the other program lets go, writes go through again.
  ::close(other);
  ini.WriteInteger("SETUP", "Taal", 4);
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", 0), 4);
}

// A named pipe or a huge file in the settings file's place neither hangs the
// program nor fills its memory: reads give the defaults, writes are refused
// and leave it alone.
TEST_F(IniFileTest, SomethingOtherThanASmallFileIsNeitherReadNorReplaced) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* error;
  };
  const Case cases[] = {
      {"named pipe", [&] { ASSERT_TRUE(testing::MakeNamedPipe(IniPath())); }, "Cannot read"},
      {"huge file",
       [&] {
         WriteSettings(kSettings);
         ASSERT_TRUE(QFile::resize(IniPath(), kTextFileSizeLimit + 1));  // sparse
       },
       "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(IniPath());
    c.make();
    IniFile ini("Vantrel32.ini");
    const auto release = [&] { testing::ReleasePipeReader(IniPath()); };
    EXPECT_EQ(testing::CallUnlessHung([&] { return ini.ReadInteger("SETUP", "Taal", 3); }, release), 3);
    const QString message = testing::CallUnlessHung([&] { return WriteRefusal(ini); }, release);
    EXPECT_TRUE(message.contains(c.error)) << message.toStdString();
  }
  EXPECT_EQ(QFileInfo(IniPath()).size(), kTextFileSizeLimit + 1);
}

}  // namespace
}  // namespace vantrel
