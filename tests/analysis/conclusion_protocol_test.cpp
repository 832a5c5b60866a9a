/*
 * Tests reading, checking, writing and installing the conclusion protocol files, each a list of
 * pathologies with formula lines (L keys) and text bounds (E keys). The fixture gives every test a
 * fresh temporary prefix whose "c/windows" folder stands for the Windows folder, plus scripted
 * dialogs whose messages the tests inspect. Reading tests write raw bytes and compare the parsed
 * pathologies or the damage text. Writing tests compare exact bytes after
 * WriteConclusionPathology. Bounds tests resolve text bounds under one of three rule sets before
 * comparing measured values, and the last tests install the shipped files and evaluate every
 * formula in them.
 */
#include "analysis/conclusion_protocol.h"

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "analysis/formula_evaluator.h"
#include "analysis/measurements.h"
#include "core/app_state.h"
#include "core/ecg_record_format.h"
#include "core/recording_loader.h"
#include "core/settings.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/write_failure.h"

namespace vantrel {
namespace {

// The order follows the language number 1 to 4 used by the settings and the not-found messages
// (Nl, Du, En, Fr), so index 2 is the English file that the other files' formulas are compared
// against.
const QStringList kShippedFiles = {"EcgPrtNl.ini", "EcgPrtDu.ini", "EcgPrtEn.ini", "EcgPrtFr.ini"};

// Each test gets its own prefix, so files written by one test never reach another; within a test,
// cases reuse the one file by overwriting it.
class ConclusionProtocolTest : public ::testing::Test {
 protected:
  // Writes c/windows/<name> and returns its host path.
  QString Write(const QByteArray& bytes, const QString& name = "EcgPrtEn.ini") {
    // The default name is the English file that Read() also opens by default.
    return prefix.WriteFile("c/windows/" + name, bytes);
  }
  // Raw bytes, so a test can check encoding, line breaks and end-of-file marks exactly as stored.
  QByteArray Bytes(const QString& name = "EcgPrtEn.ini") const {
    return ReadWholeFile(prefix.WindowsDir() + "/" + name);
  }
  // Only a bare file name is passed; the reader resolves it into the prefix's Windows folder, as
  // the path check in the first parsing test shows.
  static ConclusionProtocol Read(const QString& name = "EcgPrtEn.ini") { return ReadConclusionProtocol(name); }

  testing::TempPrefix prefix;
  // Collects the messages the code under test would show; the install tests read them through
  // Messages().
  ScopedScriptedDialogs dialogs;
};

// Names in file order; also used to show what was parsed when an assertion fails.
QStringList Names(const ConclusionProtocol& protocol) {
  QStringList names;
  for (const ConclusionPathology& p : protocol.pathologies) names << p.name;
  return names;
}

// Bounds are given by their key number as written in the file and stored at key minus one, so {7,
// "120"} fills bounds[6], the E7 key, and {17, ...} fills bounds[16].
ConclusionPathology Pathology(const QString& name, const QStringList& lines,
                              const std::map<int, QString>& bounds = {}) {
  ConclusionPathology p;
  p.name = name;
  p.formulaLines = lines;
  for (const auto& [key, text] : bounds) p.bounds[key - 1] = text;
  return p;
}

// ---------------------------------------------------------------- reading

struct ParseCase {
  const char* label;
  // Windows-1252, so an accented letter such as é is the single byte \xe9.
  QByteArray file;  // as on disk: Windows-1252, CR LF
  std::vector<ConclusionPathology> expected;
};

// The cases show that only L0 to L16 are formula keys, that E0 and E19 are no bounds (E1 to E18
// are), that key and section names are matched without case, and that a bound is kept as raw text
// here; integer checks happen only when bounds are resolved.
TEST_F(ConclusionProtocolTest, ParsesSectionsKeysAndRemarks) {
  const ParseCase cases[] = {
      {"sections in file order, one without keys",
       "[Second]\r\nL0=(R1>10)\r\n[first]\r\nE1=50\r\n[Empty]\r\n",
       {Pathology("Second", {"(R1>10)"}), Pathology("first", {}, {{1, "50"}}), Pathology("Empty", {})}},
      {"formula keys in key order; missing, empty and blank ones skipped",
       "[X]\r\nL2=C\r\nL0=A\r\nL1=\r\nL3=   \r\nL5=D\r\n",
       {Pathology("X", {"A", "C", "D"})}},
      {"keys from L17 on are never read", "[X]\r\nL16=Q\r\nL17=Z\r\nL30=Y\r\n", {Pathology("X", {"Q"})}},
      {"keys without case; remarks kept in the line; comment lines skipped",
       "[X]\r\n; written by hand\r\nl0=(R10>270) // LVH\r\ne7=120\r\n",
       {Pathology("X", {"(R10>270) // LVH"}, {{7, "120"}})}},
      {"bounds as stored, integers or not; missing ones empty",
       "[X]\r\nE1=60\r\nE10=  100  \r\nE7=12a\r\nE18=-5\r\nE19=1\r\nE0=1\r\n",
       {Pathology("X", {}, {{1, "60"}, {10, "100"}, {7, "12a"}, {18, "-5"}})}},
      {"only the first section of a name counts", "[X]\r\nL0=A\r\n[x]\r\nL0=B\r\nE1=5\r\n",
       {Pathology("X", {"A"})}},
      {"Windows-1252 names", "[Bloc AV du premier degr\xe9]\r\nE6=200\r\n",
       {Pathology(QString::fromUtf8("Bloc AV du premier degré"), {}, {{6, "200"}})}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.label);
    Write(c.file);
    const ConclusionProtocol protocol = Read();
    EXPECT_EQ(protocol.path, prefix.WindowsDir() + "/EcgPrtEn.ini");
    // ASSERT stops the case before the loop below indexes past the shorter list.
    ASSERT_EQ(protocol.pathologies.size(), c.expected.size()) << Names(protocol).join('|').toStdString();
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(protocol.pathologies[i].name, c.expected[i].name);
      EXPECT_EQ(protocol.pathologies[i].formulaLines, c.expected[i].formulaLines);
      EXPECT_EQ(protocol.pathologies[i].bounds, c.expected[i].bounds);
    }
  }
}

// A missing file, or no name at all, yields an empty protocol rather than an exception.
TEST_F(ConclusionProtocolTest, MissingFileHasNoPathology) {
  EXPECT_TRUE(Read("EcgPrtNl.ini").pathologies.empty());
  EXPECT_TRUE(ReadConclusionProtocol(QString()).pathologies.empty());
}

// 64 KiB of bytes that are no text, the same on every run.
// The bytes of `text` in UTF-16 with its byte-order mark, as Windows editors
// save "Unicode".
QByteArray Utf16(const QString& text, bool littleEndian = true) {
  // The byte-order mark is FF FE for little-endian and FE FF for big-endian; each UTF-16 code unit
  // then becomes two bytes, so "A" (0x41) is 41 00 in little-endian and 00 41 in big-endian.
  QByteArray out = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (const QChar c : text) {
    const char low = char(c.unicode() & 0xFF);
    const char high = char(c.unicode() >> 8);
    out.append(littleEndian ? low : high);
    out.append(littleEndian ? high : low);
  }
  return out;
}

// Each byte is the low 8 bits of a 32-bit xor-shift state; every shift-and-xor step is invertible,
// so a nonzero seed never collapses to zero and the sequence never stalls.
QByteArray BinaryGarbage() {
  QByteArray bytes(64 * 1024, '\0');
  uint32_t x = 2463534242u;
  for (char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x & 0xFF);
  }
  return bytes;
}

// A file that is no conclusion protocol gives no pathology and says why:
// the file by its drive, the first bad line's number and its beginning.
TEST_F(ConclusionProtocolTest, AFileThatIsNoProtocolIsDamagedAtItsFirstBadLine) {
  // One character over the limit: 2048 characters, against the 2047 the limits test allows.
  const QString longName(kMaxPathologyText + 1, 'N');
  const struct {
    const char* label;
    QByteArray file;
    const char* line;  // "Line n (...)" of the message
  } cases[] = {
      {"binary data", BinaryGarbage(), "): it holds characters that are no text."},
      {"a section name without its bracket", "[Sinus rate]\r\nE1=60\r\n[Bradycardia\r\nE10=50\r\n",
       "Line 3 (\"[Bradycardia\"): the section name has no closing \"]\""},
      {"a bracket missing at the first section", "; mine\r\n[Tachycardia\r\nE1=100\r\n[Other]\r\n",
       "Line 2 (\"[Tachycardia\")"},
      {"a NUL byte in a key", QByteArray("[X]\r\nL0=(R1>1)\0\r\n", 17), "Line 2 (\"L0=(R1>1)?\"): it holds characters"},
      {"a text of two-byte characters", QByteArray("[\0X\0]\0\r\0\n\0", 10), "Line 1 ("},
      {"a name too long to show", "[A]\r\n[" + longName.toLatin1() + "]\r\n",
       "Line 2 (\"[NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN...\"): the pathology name has 2048 characters"},
      // What Windows editors write is read; damage around it stays damage.
      {"a Ctrl+Z inside the file", "[A]\r\nE1=60\x1A\r\n[B]\r\nE1=70\r\n", "Line 2 (\"E1=60?\"): it holds characters"},
      {"a form feed inside a formula line", "[A]\r\nL0=(R1>1)\fOR(R2>1)\r\n", "Line 2 (\"L0=(R1>1)?OR(R2>1)\")"},
      {"UTF-16 holding a NUL", Utf16("[A]\r\nL0=(R1>1)") + QByteArray(2, '\0') + Utf16("\r\n").mid(2),
       "Line 2 (\"L0=(R1>1)?\"): it holds characters"},
      {"UTF-16 cut in a character", Utf16("[A]\r\nE1=60") + 'x',
       "Line 2 (\"E1=60\"): the file ends in the middle of a two-byte character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Write(c.file);
    const ConclusionProtocol protocol = Read();
    EXPECT_TRUE(protocol.pathologies.empty()) << Names(protocol).join('|').toStdString();
    // The host path is shown back as the Windows path the program uses, drive letter included.
    EXPECT_TRUE(protocol.damage.startsWith("The conclusion protocol \"C:\\windows\\EcgPrtEn.ini\" is damaged"))
        << protocol.damage.toStdString();
    EXPECT_TRUE(protocol.damage.contains(QString::fromLatin1(c.line))) << protocol.damage.toStdString();
    // Even the case with a 2048-character name stays short, because the quoted line is cut to its
    // beginning followed by "...".
    EXPECT_LT(protocol.damage.size(), 300);
    // For a damaged file, the problem reported for the protocol is exactly its damage text.
    EXPECT_EQ(ConclusionProtocolProblem(protocol, 3), protocol.damage);
  }
}

// Protocols as Windows editors save them are read as the Windows profile
// reader reads them, every pathology whole.
TEST_F(ConclusionProtocolTest, FilesWindowsEditorsWriteAreProtocols) {
  const QString text = QString::fromUtf8(
      "; protocol\r\n[Sinus rate]\r\nE1=60\r\nE10=100\r\n\r\n[Bradycardie sinusale]\r\nL0=(R1>1) // réveil\r\n"
      "E10=50\r\n");
  // toLatin1 writes é as the byte 0xE9, which Windows-1252 reads back as the same letter.
  const QByteArray latin = text.toLatin1();
  QByteArray noFinalBreak = latin;
  // Removes the final CR LF, so the Ctrl+Z in the second case sits on the last text line.
  noFinalBreak.chop(2);
  const struct {
    const char* label;
    QByteArray file;
  } cases[] = {
      {"an end-of-file mark after the last line", latin + "\x1A"},
      {"an end-of-file mark on the last line", noFinalBreak + "\x1A"},
      {"a form feed on a line of its own", QByteArray(latin).replace("\r\n\r\n", "\r\n\f\r\n")},
      {"a form feed between blanks", QByteArray(latin).replace("\r\n\r\n", "\r\n \f\t\r\n")},
      {"UTF-16 LE with its mark (Notepad's Unicode)", Utf16(text)},
      {"UTF-16 BE with its mark", Utf16(text, false)},
      {"UTF-16 with an end-of-file mark", Utf16(text + QChar(0x1A))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Write(c.file);
    const ConclusionProtocol protocol = Read();
    EXPECT_EQ(protocol.damage, "");
    ASSERT_EQ(Names(protocol), (QStringList{"Sinus rate", "Bradycardie sinusale"}));
    // bounds[9] is E10, which each section sets.
    EXPECT_EQ(protocol.pathologies[0].bounds[9], "100");
    EXPECT_EQ(protocol.pathologies[1].formulaLines, QStringList{QString::fromUtf8("(R1>1) // réveil")});
    EXPECT_EQ(protocol.pathologies[1].bounds[9], "50");
  }
}

// The editor's save into such a file keeps its form: UTF-16 stays UTF-16
// with every character (also those Windows-1252 has not), the end-of-file
// mark stays last.
TEST_F(ConclusionProtocolTest, SavingIntoAFileOfAWindowsEditorKeepsItsForm) {
  // The Greek name has no Windows-1252 form, so the saved file can keep it only by staying UTF-16.
  const QString text = QString::fromUtf8("[Βραδυκαρδία]\r\nE10=50\r\n[Sinus rate]\r\nE1=60\r\n");
  const QString saved = QString::fromUtf8("[Βραδυκαρδία]\r\nE10=50\r\n[Sinus rate]\r\nE1=60\r\nL0=(R1>1)\r\n");
  const struct {
    const char* label;
    QByteArray file;
    QByteArray expected;
  } cases[] = {
      {"UTF-16 LE", Utf16(text), Utf16(saved)},
      {"UTF-16 BE", Utf16(text, false), Utf16(saved, false)},
      {"an end-of-file mark", "[Sinus rate]\r\nE1=60\r\n\x1A", "[Sinus rate]\r\nE1=60\r\nL0=(R1>1)\r\n\x1A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Write(c.file);
    // No previous name is given, yet the existing "Sinus rate" section is updated in place: its
    // new L0 key goes after E1 and before any end-of-file mark.
    WriteConclusionPathology("EcgPrtEn.ini", Pathology("Sinus rate", {"(R1>1)"}, {{1, "60"}}));
    EXPECT_EQ(Bytes(), c.expected);
    EXPECT_EQ(Read().damage, "");
  }
}

// What users' own files hold besides pathologies is no damage.
TEST_F(ConclusionProtocolTest, OdditiesOfHandWrittenFilesAreNoDamage) {
  // A line without "=", keys before any section, LF-only or lone-CR line breaks and text after "]"
  // are all ignored, and a name of exactly kMaxPathologyText characters is still taken.
  const struct {
    const char* label;
    QByteArray file;
    QStringList names;
  } cases[] = {
      {"blank lines, comments, a remark line without \"=\"",
       "\r\n; protocol of the practice\r\n# checked 2019\r\n\r\n[A]\r\nSokolow-Lyon criteria\r\nL0=(R1>1)\r\n\r\n",
       {"A"}},
      {"keys before the first section", "Version=2\r\nAuthor=JB\r\n[A]\r\nE1=50\r\n", {"A"}},
      {"line feeds only, a lone CR, no final line break", "[A]\nE1=50\r[B]\r\nE1=60", {"A", "B"}},
      {"trailing blanks and tabs, text after the bracket", "  [A]  \t\r\nE1=50 \t \r\n[B] old\r\n", {"A", "B"}},
      {"Windows-1252 letters", "[Bloc AV du premier degr\xe9]\r\nE6=200\r\n",
       {QString::fromUtf8("Bloc AV du premier degré")}},
      {"a name of the longest length", "[" + QByteArray(kMaxPathologyText, 'N') + "]\r\n",
       {QString(kMaxPathologyText, 'N')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Write(c.file);
    const ConclusionProtocol protocol = Read();
    EXPECT_EQ(protocol.damage, "");
    EXPECT_EQ(Names(protocol), c.names);
  }
}

// Every reader takes the same limits, and says the same.
TEST(ConclusionProtocolLimitsTest, TextsOverTheLimitsAreRefusedNamingThePathology) {
  const QString longest(kMaxPathologyText, 'x');
  const QString over(kMaxPathologyText + 1, 'x');
  // Every text sits exactly at the limit: the formula line is 8 characters of "(R1>1)//" plus 2039
  // more, which makes 2047.
  EXPECT_NO_THROW(CheckPathologyLimits(Pathology(longest, {"(R1>1)//" + longest.mid(8)}, {{1, longest}})));
  const struct {
    ConclusionPathology pathology;
    const char* message;
  } cases[] = {
      {Pathology("LVH", {"(R1>1)", "OR(R2>1) //" + over}),
       "Pathology \"LVH\": line 2 of the formula has 2059 characters; it may hold at most 2047."},
      {Pathology("LVH", {}, {{17, over}}),
       "Pathology \"LVH\": the upper bound of QT (E17) has 2048 characters; it may hold at most 2047."},
      {Pathology(over, {}), "Pathology \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\": the name has 2048 characters"},
  };
  for (const auto& c : cases) {
    // Only FormulaError is caught; any other exception escapes and fails the test.
    try {
      CheckPathologyLimits(c.pathology);
      ADD_FAILURE() << c.message << ": not refused";
    } catch (const FormulaError& e) {
      EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.message))) << e.Message().toStdString();
    }
  }
}

// Each line is trimmed, then cut at "//", then appended with no separator, so "  (R1>10)//x", "//
// only a remark" and "OR(S1<2)" become "(R1>10)", "" and "OR(S1<2)", joined as "(R1>10)OR(S1<2)".
TEST(ConclusionFormulaTest, LinesAreTrimmedCutAtRemarksAndJoined) {
  struct Case {
    QStringList lines;
    QString formula;
  };
  const Case cases[] = {
      {{}, ""},
      {{"(R1>10)AND", "(S1<5)"}, "(R1>10)AND(S1<5)"},  // a line break never separates words
      {{"(R10>270) // LVH"}, "(R10>270) "},           // trimmed first, then cut
      {{"  (R1>10)//x", "// only a remark", "OR(S1<2)"}, "(R1>10)OR(S1<2)"},
      // A long remark goes whole: cutting only 200 characters would leave
      // the rest of it in the formula.
      {{"(R1>10)//" + QString(250, 'x'), "OR(S1<2)"}, "(R1>10)OR(S1<2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinFormulaLines(c.lines), c.formula) << c.lines.join('|').toStdString();
  }
}

// With no "Protocol" key the language names the file; a full name in the
// key is used as it stands.
TEST_F(ConclusionProtocolTest, FileIsNamedByTheProtocolSettingOrTheLanguage) {
  // Taal picks the language file (1 Nl, 4 Fr, none English), and a Protocol key holding
  // C:\Protocols\Mine.ini maps to c/Protocols/Mine.ini under the prefix.
  struct Case {
    QByteArray settings;  // Vantrel32.ini; empty: no settings file
    QString file;         // where the protocol is, under the prefix
  };
  const Case cases[] = {
      {"", "c/windows/EcgPrtEn.ini"},
      {"[SETUP]\r\nTaal=4\r\n", "c/windows/EcgPrtFr.ini"},
      {"[SETUP]\r\nTaal=1\r\n", "c/windows/EcgPrtNl.ini"},
      {"[SETUP]\r\nTaal=2\r\nProtocol=C:\\Protocols\\Mine.ini\r\n", "c/Protocols/Mine.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // Removes the settings left by the previous case, so the first case really runs without a
    // settings file.
    QFile::remove(prefix.WindowsDir() + "/Vantrel32.ini");
    if (!c.settings.isEmpty()) prefix.WriteFile("c/windows/Vantrel32.ini", c.settings);
    // The section is named after the file, so the parsed name shows which file was actually read.
    prefix.WriteFile(c.file, "[" + c.file.toLatin1() + "]\r\nE1=1\r\n");
    auto state = std::make_unique<AppState>();
    LoadSettings(*state, 0);
    const ConclusionProtocol protocol = ReadConclusionProtocol(state->settings.ProtocolFileName);
    EXPECT_EQ(protocol.path, prefix.Path() + "/" + c.file);
    EXPECT_EQ(Names(protocol), QStringList{c.file});
  }
}

TEST(ConclusionProtocolMessageTest, NotFoundMessageByLanguage) {
  const std::pair<int, QString> cases[] = {
      {1, "...\\Windows\\EcgPrtNl.ini niet gevonden"},
      {2, "...\\Windows\\EcgPrtDu.ini niet gevonden"},
      {3, "...\\Windows\\EcgPrtEn.ini not found"},
      {4, QString::fromUtf8("...\\Windows\\EcgPrtFr.ini pas trouvé")},
      {0, ""},
      {5, ""},
  };
  // Language numbers outside 1 to 4 give an empty message.
  for (const auto& [taal, text] : cases) EXPECT_EQ(ConclusionProtocolNotFoundMessage(taal), text) << taal;
}

// ---------------------------------------------------------------- bounds

// A record inside every default window.
BoundValues NormalValues() { return {70, 60, 30, 40, 90, 160, 90, 380, 400}; }

// rules points to the accessor of one reader's rule set; bounds use key numbers as in Pathology();
// pWave tells whether the record has a P wave; holds is the expected outcome.
struct BoundCase {
  const char* label;
  const ConclusionBoundRules& (*rules)();
  std::map<int, QString> bounds;              // key number -> text
  std::map<BoundQuantity, double> values;     // changes to NormalValues()
  bool pWave;
  bool holds;
};

// The cases bear out that E1 to E9 are lower bounds and E10 to E18 upper bounds of the nine
// quantities in NormalValues' order: heart rate, P axis, QRS axis, T axis, P duration, PQ, QRS,
// QT, QTc. So E7 and E16 bound QRS, and E3 = 31 fails the QRS axis of 30.
TEST(ConclusionBoundsTest, EachReaderAppliesItsOwnBounds) {
  const auto window = &ProtocolWindowBoundRules;
  const auto editor = &ProtocolEditorBoundRules;
  const auto designer = &SelectionDesignerBoundRules;
  const BoundCase cases[] = {
      // Protocol window: strict, with defaults.
      {"window: no bounds, normal record", window, {}, {}, true, true},
      {"window: heart rate 0 fails the default", window, {}, {{kBoundHeartRate, 0}}, true, false},
      {"window: heart rate 399 passes", window, {}, {{kBoundHeartRate, 399}}, true, true},
      {"window: heart rate 400 fails", window, {}, {{kBoundHeartRate, 400}}, true, false},
      {"window: QT 700 fails", window, {}, {{kBoundQT, 700}}, true, false},
      {"window: PQ -399 passes", window, {}, {{kBoundPQ, -399}}, true, true},
      {"window: QRS equal to E7 fails", window, {{7, "120"}}, {{kBoundQrs, 120}}, true, false},
      {"window: QRS above E7 passes", window, {{7, "120"}}, {{kBoundQrs, 121}}, true, true},
      {"window: upper bound strict", window, {{12, "-30"}}, {{kBoundQrsAxis, -30}}, true, false},
      {"window: P axis ignored without a P wave", window, {{2, "80"}}, {}, false, true},
      {"window: P axis tested with one", window, {{2, "80"}}, {}, true, false},
      {"window: PQ ignored without a P wave", window, {{6, "200"}}, {{kBoundPQ, 3}}, false, true},
      {"window: P duration tested without a P wave", window, {{5, "1"}}, {{kBoundPDuration, 0}}, false, false},
      // Editor: inclusive except QRS; a missing bound is not tested.
      {"editor: no bounds, anything passes", editor, {},
       {{kBoundHeartRate, -5}, {kBoundQrs, 9000}, {kBoundQTc, -1}}, true, true},
      {"editor: QRS equal to its lower bound fails", editor, {{7, "120"}}, {{kBoundQrs, 120}}, true, false},
      {"editor: QRS equal to its upper bound fails", editor, {{16, "120"}}, {{kBoundQrs, 120}}, true, false},
      {"editor: QT equal to its lower bound passes", editor, {{8, "380"}}, {}, true, true},
      {"editor: heart rate equal to its upper bound passes", editor, {{10, "70"}}, {}, true, true},
      {"editor: axis just outside fails", editor, {{3, "31"}}, {}, true, false},
      {"editor: P axis tested without a P wave", editor, {{2, "80"}}, {}, false, false},
      // Designer: strict, with its own defaults.
      {"designer: no bounds, normal record", designer, {}, {}, true, true},
      {"designer: heart rate equal to a limit fails", designer, {{1, "60"}, {10, "100"}},
       {{kBoundHeartRate, 60}}, true, false},
      {"designer: heart rate inside the limits", designer, {{1, "60"}, {10, "100"}},
       {{kBoundHeartRate, 61}}, true, true},
      {"designer: axis 360 fails the default", designer, {}, {{kBoundTAxis, 360}}, true, false},
      {"designer: P duration 150 fails the default", designer, {}, {{kBoundPDuration, 150}}, true, false},
      {"designer: P duration ignored without a P wave", designer, {}, {{kBoundPDuration, 150}}, false, true},
      {"designer: PQ -300 ignored without a P wave", designer, {}, {{kBoundPQ, -300}}, false, true},
      {"designer: QRS 0 fails", designer, {}, {{kBoundQrs, 0}}, true, false},
      {"designer: QRS 300 fails", designer, {}, {{kBoundQrs, 300}}, true, false},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.label);
    ConclusionPathology p = Pathology("X", {}, c.bounds);
    BoundValues values = NormalValues();
    // Only the listed quantities change; everything else keeps its NormalValues() value.
    for (const auto& [q, v] : c.values) values[q] = v;
    const ConclusionBoundRules& rules = c.rules();
    // ResolveBounds turns the texts into integers and fills in the rule set's defaults, and
    // BoundsHold compares the values against them using the same rules.
    EXPECT_EQ(BoundsHold(ResolveBounds(p, rules), rules, values, c.pWave), c.holds);
  }
}

// Under editor rules, a key without a bound yields no result at all rather than a pass.
TEST(ConclusionBoundsTest, EditorComparesOnlyTheBoundsGiven) {
  const ConclusionBoundRules& rules = ProtocolEditorBoundRules();
  const ConclusionPathology p = Pathology("X", {}, {{1, "50"}, {17, "300"}});
  const auto results = CheckBounds(ResolveBounds(p, rules), rules, NormalValues(), true);
  for (int k = 0; k < kBoundKeys; ++k) {
    if (k == 0) {
      // E1 = 50 is the lower heart-rate bound, and 70 meets it.
      EXPECT_EQ(results[k], std::optional<bool>(true));
    } else if (k == 16) {
      EXPECT_EQ(results[k], std::optional<bool>(false));  // QT 380 above 300
    } else {
      EXPECT_FALSE(results[k].has_value()) << BoundKey(k).toStdString();
    }
  }
}

TEST(ConclusionBoundsTest, BoundThatIsNoIntegerIsRefusedByEveryReader) {
  for (const auto rules : {&ProtocolWindowBoundRules, &ProtocolEditorBoundRules, &SelectionDesignerBoundRules}) {
    // Each text fails for a different reason: a trailing letter, a decimal point, a blank after
    // the sign, or a unit.
    for (const QString text : {"12a", "1.5", "- 3", "120 ms"}) {
      const ConclusionPathology p = Pathology("Bundle branch block", {}, {{7, text}});
      try {
        ResolveBounds(p, rules());
        ADD_FAILURE() << text.toStdString();
      } catch (const ConvertError& e) {
        EXPECT_TRUE(e.Message().contains("E7")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(text));
        EXPECT_TRUE(e.Message().contains("Bundle branch block"));
      }
    }
  }
  // A text of blanks only counts as no bound, and blanks around a number are trimmed, so " -12 "
  // resolves to -12; "- 3" above fails because its blank sits inside the number.
  const ConclusionPathology blanks = Pathology("X", {}, {{7, "  "}, {8, " -12 "}});
  const ConclusionBounds bounds = ResolveBounds(blanks, ProtocolEditorBoundRules());
  EXPECT_FALSE(bounds[6].has_value());
  EXPECT_EQ(bounds[7], std::optional<int>(-12));
}

// ---------------------------------------------------------------- writing

const QByteArray kHead = "; Protocol of the tests\r\n\r\n[Sinus tachycardia]\r\nE1=100\r\n\r\n";
// Holds a comment line, a key that is no L or E key, and "E7 = 0" with blanks around "=", none of
// which must be disturbed by a rewrite.
const QByteArray kMiddle =
    "[Left ventricular hypertrophy]\r\n"
    "; Sokolow-Lyon, checked 2019\r\n"
    "L0=(R10>270) // LVH\r\n"
    "L2=OR(R10+S7>400)\r\n"
    "Author=JB\r\n"
    "E7 = 0\r\n"
    "\r\n";
const QByteArray kTail = "[Bloc AV du premier degr\xe9]\r\nL0=(P2>0)\r\nE6=200\r\n";
const QByteArray kFile = kHead + kMiddle + kTail;

// Rewriting each pathology unchanged under its own name leaves every byte in place, spacing and
// comments included.
TEST_F(ConclusionProtocolTest, SavingAnUnchangedPathologyChangesNoByte) {
  Write(kFile);
  for (const ConclusionPathology& p : Read().pathologies) {
    WriteConclusionPathology("EcgPrtEn.ini", p, p.name);
    EXPECT_EQ(Bytes(), kFile) << p.name.toStdString();
  }
}

TEST_F(ConclusionProtocolTest, SavingKeepsOtherPathologiesOrderAndRemarks) {
  Write(kFile);
  // Find matches names without case.
  ConclusionPathology p = *Read().Find("left ventricular hypertrophy");
  p.formulaLines = {"(R10>270) // LVH", "OR(R10+S7>400)", "", "OR(S7+R11>350) // Sokolow"};
  p.bounds[6] = "";      // E7 emptied
  p.bounds[15] = "130";  // E16 new
  // Worked through: the empty third line is dropped and the rest are renumbered L0 to L2. L0 keeps
  // its value, the existing L2 line takes the new third line, and the new L1 goes after the last
  // key line. E7 is removed because it was emptied, E16 is added after L1, and the section's blank
  // line stays last.
  WriteConclusionPathology("EcgPrtEn.ini", p, p.name);

  const QByteArray after = Bytes();
  EXPECT_TRUE(after.startsWith(kHead));
  EXPECT_TRUE(after.endsWith(kTail));
  EXPECT_EQ(after.mid(kHead.size(), after.size() - kHead.size() - kTail.size()),
            "[Left ventricular hypertrophy]\r\n"
            "; Sokolow-Lyon, checked 2019\r\n"
            "L0=(R10>270) // LVH\r\n"
            "L2=OR(S7+R11>350) // Sokolow\r\n"
            "Author=JB\r\n"
            "L1=OR(R10+S7>400)\r\n"
            "E16=130\r\n"
            "\r\n");
  const ConclusionProtocol reread = Read();
  EXPECT_EQ(Names(reread), (QStringList{"Sinus tachycardia", "Left ventricular hypertrophy",
                                        QString::fromUtf8("Bloc AV du premier degré")}));
  // Empty formula lines are never stored, so they are removed before comparing with the reread
  // pathology.
  p.formulaLines.removeAll(QString());
  EXPECT_EQ(reread.pathologies[1], p);
}

// Every L key from the old formula goes, L17 included even though the reader ignores it; L01 is no
// formula key and is kept.
TEST_F(ConclusionProtocolTest, ShorterFormulaRemovesEveryStaleLineKey) {
  Write("[X]\r\nL0=(R1>1)\r\nL1=AND(R2>2)\r\nL3=AND(R3>3)\r\nL17=AND(R4>4)\r\nL01=kept\r\nE1=5\r\n");
  WriteConclusionPathology("EcgPrtEn.ini", Pathology("X", {"(Q1>1)"}, {{1, "5"}}), "X");
  EXPECT_EQ(Bytes(), "[X]\r\nL0=(Q1>1)\r\nL01=kept\r\nE1=5\r\n");
}

TEST_F(ConclusionProtocolTest, NewRenamedAndEmptyPathologies) {
  Write(kFile);
  // New: added at the end. Without formula and bounds it keeps an empty L0,
  // or it would not be listed at all.
  WriteConclusionPathology("EcgPrtEn.ini", Pathology("Normal variant", {}));
  EXPECT_EQ(Bytes(), kFile + "[Normal variant]\r\nL0=\r\n");
  const ConclusionProtocol withNew = Read();
  ASSERT_EQ(withNew.pathologies.size(), 4u);
  EXPECT_EQ(withNew.pathologies[3], Pathology("Normal variant", {}));

  // Renamed: the old section goes, the pathology is written under its name.
  ConclusionPathology renamed = withNew.pathologies[0];
  renamed.name = "Tachycardia";
  // Find("tachycardia") below can only match the new name, because the old "Sinus tachycardia"
  // section has been removed.
  WriteConclusionPathology("EcgPrtEn.ini", renamed, "Sinus tachycardia");
  EXPECT_EQ(Names(Read()), (QStringList{"Left ventricular hypertrophy", QString::fromUtf8("Bloc AV du premier degré"),
                                        "Normal variant", "Tachycardia"}));
  const ConclusionProtocol reread = Read();
  ASSERT_NE(reread.Find("tachycardia"), nullptr);
  EXPECT_EQ(*reread.Find("tachycardia"), renamed);
  // The sections that were not touched stay byte for byte.
  EXPECT_TRUE(Bytes().contains(kMiddle + kTail));
}

TEST_F(ConclusionProtocolTest, WritingCreatesAMissingFileAndFolder) {
  const ConclusionPathology p = Pathology("LVH", {"(R10>270) // LVH"}, {{7, "0"}});
  // A full Windows path maps under the prefix, and the missing Protocols folder is created.
  WriteConclusionPathology("C:\\Protocols\\Mine.ini", p);
  EXPECT_EQ(ReadWholeFile(prefix.Path() + "/c/Protocols/Mine.ini"), "[LVH]\r\nL0=(R10>270) // LVH\r\nE7=0\r\n");
}

// Every refusal is raised before anything is written, whether the pathology replaces a named
// section or is added with no previous name, which is why the outer loop runs each case both ways.
TEST_F(ConclusionProtocolTest, RefusedSavesWriteNothing) {
  struct Case {
    const char* label;
    std::function<void(ConclusionPathology&)> change;
    const char* error;  // which exception, and a word of its message
    const char* mentions;
  };
  const Case cases[] = {
      {"bound not an integer", [](ConclusionPathology& p) { p.bounds[6] = "12O"; }, "convert", "12O"},
      {"more than 17 lines", [](ConclusionPathology& p) { p.formulaLines = QStringList(18, "AND(R1>1)"); },
       "formula", "18"},
      {"empty name", [](ConclusionPathology& p) { p.name = "  "; }, "platform", "name"},
      {"name holding ]", [](ConclusionPathology& p) { p.name = "LVH [Sokolow]"; }, "platform", "]"},
      {"a remark over the limits",
       [](ConclusionPathology& p) { p.formulaLines << "// " + QString(kMaxPathologyText, 'r'); }, "formula",
       "of the formula has 2050 characters"},
      {"a name over the limits", [](ConclusionPathology& p) { p.name = QString(kMaxPathologyText + 1, 'n'); },
       "formula", "the name has 2048 characters"},
  };
  for (const QString& previous : {QString("Left ventricular hypertrophy"), QString()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      Write(kFile);
      ConclusionPathology p = *Read().Find("Left ventricular hypertrophy");
      // The extra line makes the pathology differ from the file, so an unrefused save would change
      // the bytes.
      p.formulaLines << "OR(S7+R11>350)";
      c.change(p);
      std::string error = "none";
      QString message;
      try {
        WriteConclusionPathology("EcgPrtEn.ini", p, previous);
      } catch (const ConvertError& e) {
        error = "convert", message = e.Message();
      } catch (const FormulaError& e) {
        error = "formula", message = e.Message();
      } catch (const PlatformError& e) {
        error = "platform", message = e.Message();
      }
      EXPECT_EQ(error, c.error);
      EXPECT_TRUE(message.contains(c.mentions)) << message.toStdString();
      EXPECT_EQ(Bytes(), kFile);
    }
  }
  // A refused save into a missing file does not create that file.
  EXPECT_THROW(WriteConclusionPathology("New.ini", Pathology("X", {}, {{1, "x"}})), ConvertError);
  EXPECT_FALSE(QFile::exists(prefix.WindowsDir() + "/New.ini"));

  // Into a damaged file: nothing any reader would take is written.
  const QByteArray damaged = "[Sinus rate]\r\nE1=60\r\n[Bradycardia\r\nE10=50\r\n";
  Write(damaged);
  try {
    WriteConclusionPathology("EcgPrtEn.ini", Pathology("Tall R", {"(R1>20)"}));
    ADD_FAILURE() << "written into a damaged file";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("is damaged")) << e.Message().toStdString();
  }
  EXPECT_EQ(Bytes(), damaged);
}

TEST_F(ConclusionProtocolTest, FailedWriteLeavesTheFileWhole) {
  Write(kFile);
  ConclusionPathology p = *Read().Find("Left ventricular hypertrophy");
  p.formulaLines << QString(200, 'x');
  {
    // The new content is at least 200 characters longer than kFile, so the limit of kFile.size() +
    // 100 makes the write fail partway.
    testing::FileSizeLimit limit(kFile.size() + 100);
    EXPECT_THROW(WriteConclusionPathology("EcgPrtEn.ini", p, p.name), InOutError);
  }
  EXPECT_EQ(Bytes(), kFile);
  // Besides the original bytes staying whole, no other file is left in the folder.
  EXPECT_EQ(QDir(prefix.WindowsDir()).entryList(QDir::Files), QStringList{"EcgPrtEn.ini"});
}

TEST_F(ConclusionProtocolTest, SomethingElseInTheFilesPlaceIsNeverWritten) {
  const QString path = prefix.WindowsDir() + "/EcgPrtEn.ini";
  // A named pipe takes the file's place: reading gives no pathology, and writing must throw rather
  // than write into it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  EXPECT_TRUE(Read().pathologies.empty());
  EXPECT_THROW(WriteConclusionPathology("EcgPrtEn.ini", Pathology("X", {"(R1>1)"})), InOutError);
}

// ---------------------------------------------------------------- shipped files

// The formula variables of a synthetic record, measured over its second beat.
FormulaVariables VariablesOf(const fixtures::SyntheticEcgParams& params) {
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(params);
  auto leads = std::make_unique<LeadBufferSet>();
  ChannelsToLeadBuffers(ecg.channels, *leads);
  DeriveLeads(*leads, LeadIIIFallback::PreviousSample);
  // The second beat's reference points drive the measurements.
  const fixtures::SyntheticBeat& b = ecg.beats.at(1);
  const RefPointSet ref{b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd};
  FormulaVariables vars;
  vars.measurements = MeasureLeads(*leads, ref);
  vars.doublePeak = DoublePeakV1V2(*leads, ref, {ref[0], ref[1], ref[2], ref[3], ref[4], ref[5], 1});
  return vars;
}

TEST_F(ConclusionProtocolTest, ShippedProtocolsInstallParseAndEvaluate) {
  // A first install reports no problem and shows no dialog.
  EXPECT_TRUE(InstallDefaultConclusionProtocols().isEmpty());
  EXPECT_TRUE(dialogs->Messages().isEmpty());

  fixtures::SyntheticEcgParams tall;
  tall.amplitudes = {40, -60, 500, -300, 120, 30};
  tall.heartRate = 100;
  // The cases are a default record, one with tall amplitudes at heart rate 100, and
  // default-constructed variables.
  const FormulaVariables records[] = {VariablesOf({}), VariablesOf(tall), FormulaVariables{}};

  std::vector<QStringList> formulas;
  for (const QString& file : kShippedFiles) {
    SCOPED_TRACE(file.toStdString());
    const QByteArray bytes = Bytes(file);
    // Equal counts mean that every LF is preceded by a CR.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));  // CR LF on disk
    const ConclusionProtocol protocol = Read(file);
    ASSERT_FALSE(protocol.pathologies.empty());
    QStringList fileFormulas;
    for (const ConclusionPathology& p : protocol.pathologies) {
      SCOPED_TRACE(p.name.toStdString());
      const QString formula = NormaliseFormula(JoinFormulaLines(p.formulaLines));
      fileFormulas << formula;
      for (const FormulaVariables& vars : records) {
        QString text = formula;
        // EvaluateFormula rewrites text in place, so text holds the reduced result afterwards.
        EXPECT_NO_THROW(EvaluateFormula(text, vars));
        // A sound formula reduces to one word.
        EXPECT_TRUE(text == "TRUE" || text == "FALSE") << formula.toStdString() << " -> " << text.toStdString();
      }
      for (const auto rules : {&ProtocolWindowBoundRules, &ProtocolEditorBoundRules, &SelectionDesignerBoundRules}) {
        EXPECT_NO_THROW(ResolveBounds(p, rules()));
      }
    }
    formulas.push_back(fileFormulas);
  }
  // The languages differ in names and remarks only.
  for (const QStringList& f : formulas) EXPECT_EQ(f, formulas[2]);
  EXPECT_TRUE(Bytes("EcgPrtFr.ini").contains("[Bloc AV du premier degr\xe9]\r\n"));
}

TEST_F(ConclusionProtocolTest, InstallingNeverReplacesAFileOfThatName) {
  // A lower-case name is enough to block installing EcgPrtNl.ini, so the existence check ignores
  // case; the other three files are still installed.
  Write("[Mine]\r\nE1=1\r\n", "ecgprtnl.ini");
  InstallDefaultConclusionProtocols();
  EXPECT_EQ(Bytes("ecgprtnl.ini"), "[Mine]\r\nE1=1\r\n");
  EXPECT_EQ(QDir(prefix.WindowsDir()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
            (QStringList{"EcgPrtDu.ini", "EcgPrtEn.ini", "EcgPrtFr.ini", "ecgprtnl.ini"}));
  const QByteArray english = Bytes("EcgPrtEn.ini");
  Write("[Edited]\r\n", "EcgPrtEn.ini");
  InstallDefaultConclusionProtocols();
  EXPECT_EQ(Bytes("EcgPrtEn.ini"), "[Edited]\r\n");
  // Ensures the edited content really differs from the shipped English file, so the check above
  // shows it was not overwritten.
  EXPECT_NE(english, "[Edited]\r\n");
}

TEST_F(ConclusionProtocolTest, InstallFailureIsReportedOnce) {
  QStringList problems;
  {
    // A 16-byte limit makes every install write fail.
    testing::FileSizeLimit limit(16);
    problems = InstallDefaultConclusionProtocols();
  }
  // There is one problem for each shipped file, but only one dialog, which names all four files,
  // and no partly written file is left behind.
  EXPECT_EQ(problems.size(), kShippedFiles.size());
  ASSERT_EQ(dialogs->Messages().size(), 1);
  for (const QString& file : kShippedFiles) EXPECT_TRUE(dialogs->Messages()[0].contains(file));
  EXPECT_TRUE(QDir(prefix.WindowsDir()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace vantrel
