/*
 * Checks LoadInterfacePatient, which fills the four fixed patient fields of EcgHeader and the four
 * Lookup strings from one source: the program arguments, ident.xml in the work directory, or the
 * text file named by PathTxt. settings.Interfacing and the build decide which source is used. Each
 * test builds a fresh PatientFixture, whose fields start as "?", and writes the source files into
 * the temporary prefix. It then calls the loader once and compares the stored bytes with Padded,
 * which gives Windows-1252 text filled with blanks to the field width. Failures are checked
 * through the scripted dialogs, which record each message box instead of showing it.
 */
#include <chrono>

#include <QFile>

#include <gtest/gtest.h>

#include "core/patient_interface.h"
#include "core/recording_index.h"
#include "platform/text_files.h"
#include "tests/patient/patient_test_support.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_dialogs.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// Holds two DateTime blocks. The cases below expect the number field from the first DateTimeBegin,
// so the second block must not replace it. The CRLF line ends are part of the input the loader has
// to read.
const QByteArray kIdentXml =
    "<?xml version=\"1.0\"?>\r\n"
    "<Ident>\r\n"
    "  <DateTime>\r\n"
    "    <DateTimeBegin>20240131</DateTimeBegin>\r\n"
    "  </DateTime>\r\n"
    "  <Patient>\r\n"
    "    <LastName>Peeters</LastName>\r\n"
    "    <FirstName>Anna</FirstName>\r\n"
    "    <DateOfBirth>03/04/1960</DateOfBirth>\r\n"
    "  </Patient>\r\n"
    "  <DateTime>\r\n"
    "    <DateTimeBegin>20240215</DateTimeBegin>\r\n"
    "  </DateTime>\r\n"
    "</Ident>\r\n";

// The four patient values in header order: name, first name, birth date and number. They serve
// both for the stored fields and for the Lookup strings.
struct Expected {
  QString name, firstName, birthDate, number;
};

// One row of the table test. As the labels show, Interfacing 0 to 3 are no interface, arguments,
// XML and text file. ecgArgument is the EcgArgument value the loader must leave behind.
struct LoaderCase {
  const char* label;
  QStringList args;
  int interfacing = 0;
  QByteArray identXml;  // written when not null
  QByteArray textFile;  // written to PathTxt when not null
  Expected fields;      // as they fit the fields
  // Arguments reach the lookups whole, and ident.xml values reach them in upper case. Text-file
  // mode and blank or unread ident.xml leave the lookups empty.
  Expected lookups;
  int ecgArgument = 0;
};

TEST(LoadInterfacePatient, FillsFieldsAndLookupsByTheSourceItIsGiven) {
  // What SetQuestionMarks leaves, meaning the loader found no patient and wrote no field.
  const Expected unchanged = {"?", "?", "?", "?"};
  // The Lookup strings start empty, so this means none was set.
  const Expected noLookups = {"", "", "", ""};
  const QStringList four = {"Alpha", "Beta", "01/02/1950", "1234"};
  const Expected fourFields = {"Alpha", "Beta", "01/02/1950", "1234"};
  // Leading blanks on the first and third lines show that values are trimmed. The fifth line shows
  // that only four lines are read.
  const QByteArray textFile = "  Janssens\r\nPiet\r\n  12/12/1912\r\n42\r\nignored\r\n";
  // In the sixth row the argument has 32 characters, more than the 30-character name field. The
  // fixed-field rule therefore stores only its first character, V, while the lookup keeps the
  // argument whole. Without the source file, four arguments fill the fields in every mode. An
  // existing ident.xml in XML mode replaces them. An .ecg or SetPos first argument is no patient
  // at all, and the .ecg test is case-sensitive.
  const LoaderCase cases[] = {
      {"four arguments, no interface", four, 0, {}, {}, fourFields, fourFields},
      {"four arguments, arguments mode", four, 1, {}, {}, fourFields, fourFields},
      {"four arguments, XML mode without ident.xml", four, 2, {}, {}, fourFields, fourFields},
      {"four arguments, text mode without file", four, 3, {}, {}, fourFields, fourFields},
      {"two arguments fill two fields", {"Alpha", "beta"}, 0, {}, {}, {"Alpha", "beta", "?", "?"},
       {"Alpha", "beta", "", ""}},
      {"arguments are lookups unchanged, fields by the field rule",
       {"Vandenbroucke-Janssens-Peeters-X", "Beta"}, 0, {}, {}, {"V", "Beta", "?", "?"},
       {"Vandenbroucke-Janssens-Peeters-X", "Beta", "", ""}},
      {"an .ecg argument changes no field, even with ident.xml", {"C:\\Data\\7.ecg", "Beta"}, 2,
       kIdentXml, {}, unchanged, noLookups, 1},
      {"upper-case .ECG is no recording argument", {"7.ECG"}, 0, {}, {}, {"7.ECG", "?", "?", "?"},
       {"7.ECG", "", "", ""}},
      {"SetPos and a row are no patient", {"SetPos", "5"}, 0, {}, {}, unchanged, noLookups},
      {"SetPos, then ident.xml in XML mode", {"SetPos", "5"}, 2, kIdentXml, {},
       {"Peeters", "Anna", "03/04/1960", "20240131"}, {"PEETERS", "ANNA", "03/04/1960", "20240131"}},
      {"XML mode", {}, 2, kIdentXml, {}, {"Peeters", "Anna", "03/04/1960", "20240131"},
       {"PEETERS", "ANNA", "03/04/1960", "20240131"}},
      {"XML mode replaces the argument fields", {"Alpha", "Beta"}, 2, kIdentXml, {},
       {"Peeters", "Anna", "03/04/1960", "20240131"}, {"PEETERS", "ANNA", "03/04/1960", "20240131"}},
      {"ident.xml ignored outside XML mode", {}, 0, kIdentXml, {}, unchanged, noLookups},
      {"ident.xml without the tags gives blank fields", {}, 2, "<Other>\r\n<x>y</x>\r\n", {},
       {"", "", "", ""}, noLookups},
      {"empty ident.xml gives blank fields", {}, 2, "", {}, {"", "", "", ""}, noLookups},
      {"binary rubbish gives blank fields", {}, 2, QByteArray("\0\xFF\x01<\x80\n\n\r", 8), {},
       {"", "", "", ""}, noLookups},
      {"text mode", {}, 3, {}, textFile, {"Janssens", "Piet", "12/12/1912", "42"}, noLookups},
      {"text mode, two lines", {}, 3, {}, "Janssens\r\nPiet\r\n", {"Janssens", "Piet", "", ""},
       noLookups},
      {"text mode, empty file", {}, 3, {}, "", {"", "", "", ""}, noLookups},
      {"text mode, LF line ends", {}, 3, {}, "A\nB\nC\nD", {"A", "B", "C", "D"}, noLookups},
      {"text file ignored in XML mode", {}, 2, {}, textFile, unchanged, noLookups},
      {"no arguments, no interface", {}, 0, kIdentXml, textFile, unchanged, noLookups},
  };
  // A fresh fixture per row, so no file, field or setting from one row reaches the next.
  for (const auto& c : cases) {
    PatientFixture f;
    f.state.Arguments = c.args;
    f.state.settings.Interfacing = c.interfacing;
    // The drive letter of this Windows path maps into the temporary prefix. That is why the text
    // file is written as c/Patient/Data.txt.
    f.state.settings.PathTxt = QStringLiteral("C:\\Patient\\Data.txt");
    // A null QByteArray means no file. An empty but non-null one, as in the empty ident.xml row,
    // writes a zero-length file.
    if (!c.identXml.isNull()) f.WriteIdentXml(c.identXml);
    if (!c.textFile.isNull()) f.prefix.WriteFile("c/Patient/Data.txt", c.textFile);
    // Neither 0 nor 1, so each row proves that the loader writes EcgArgument rather than leaving
    // it alone.
    f.state.EcgArgument = 7;

    LoadInterfacePatient(f.state);

    const auto& h = f.state.EcgHeader;
    // Bytes takes the whole array, so the trailing blank padding is checked as well as the text.
    EXPECT_EQ(Bytes(h.PatientName), Padded(c.fields.name, 30)) << c.label;
    EXPECT_EQ(Bytes(h.PatientFirstName), Padded(c.fields.firstName, 20)) << c.label;
    EXPECT_EQ(Bytes(h.PatientBirthDate), Padded(c.fields.birthDate, 10)) << c.label;
    EXPECT_EQ(Bytes(h.PatientNumber), Padded(c.fields.number, 20)) << c.label;
    // The lookups are plain QStrings and are compared without padding.
    EXPECT_EQ(f.state.LookupName, c.lookups.name) << c.label;
    EXPECT_EQ(f.state.LookupFirstName, c.lookups.firstName) << c.label;
    EXPECT_EQ(f.state.LookupBirthDate, c.lookups.birthDate) << c.label;
    EXPECT_EQ(f.state.LookupNumber, c.lookups.number) << c.label;
    EXPECT_EQ(f.state.EcgArgument, c.ecgArgument) << c.label;
  }
}

// Builds an ident.xml with no XML declaration and no Ident root. The tests show the loader still
// finds the tags without them. DateTimeBegin supplies the patient number.
QByteArray IdentWith(const QByteArray& last, const QByteArray& first, const QByteArray& birth,
                     const QByteArray& number) {
  return "<Patient>\r\n<LastName>" + last + "</LastName>\r\n<FirstName>" + first +
         "</FirstName>\r\n<DateOfBirth>" + birth + "</DateOfBirth>\r\n</Patient>\r\n"
         "<DateTime>\r\n<DateTimeBegin>" + number + "</DateTimeBegin>\r\n</DateTime>\r\n";
}

// nameBytes and firstNameBytes are the exact 30 and 20 bytes expected in the header. The two
// QStrings are the expected upper-case lookups.
struct XmlValueCase {
  const char* label;
  QByteArray identXml;
  QByteArray nameBytes, firstNameBytes;  // the stored fields
  QString lookupName, lookupFirstName;
};

TEST(LoadInterfacePatient, XmlValuesReachTheFieldsByTheFixedFieldRule) {
  // The UTF-8 and the Windows-1252 spellings of the same names end as the same Windows-1252 bytes,
  // so the loader accepts either encoding. Upper-casing keeps ß as one character. An ident.xml
  // value longer than its field is cut to the field's width: 31 v's store 30. An argument of that
  // length would be cut to a single character instead.
  const XmlValueCase cases[] = {
      {"UTF-8 names", IdentWith("M\xC3\xBC\xC3\x9Fig", "Ren\xC3\xA9", "", ""),
       Padded(QString::fromUtf8("Müßig"), 30), Padded(QString::fromUtf8("René"), 20),
       QString::fromUtf8("MÜßIG"), QString::fromUtf8("RENÉ")},
      {"Windows-1252 names", IdentWith("M\xFC\xDFig", "Ren\xE9", "", ""),
       Padded(QString::fromUtf8("Müßig"), 30), Padded(QString::fromUtf8("René"), 20),
       QString::fromUtf8("MÜßIG"), QString::fromUtf8("RENÉ")},
      {"characters Windows-1252 lacks become ?", IdentWith("\xC5\x81ukasz", "\xCE\xA9mega", "", ""),
       Padded("?ukasz", 30), Padded("?mega", 20), "?UKASZ", "?MEGA"},
      // Longer than the field: cut to the field's width (the fixed-field
      // rule would keep only the first character), and the lookup follows
      // the field.
      {"value one longer than the field", IdentWith(QByteArray(31, 'v'), QByteArray(21, 'w'), "", ""),
       QByteArray(30, 'v'), QByteArray(20, 'w'), QString(30, 'V'), QString(20, 'W')},
      {"value exactly the field's width", IdentWith(QByteArray(30, 'v'), QByteArray(20, 'w'), "", ""),
       QByteArray(30, 'v'), QByteArray(20, 'w'), QString(30, 'V'), QString(20, 'W')},
      {"trailing blanks inside the tags do not count",
       IdentWith("Vandenbroucke-Janssens" + QByteArray(10, ' '), "Anna", "", ""),
       Padded("Vandenbroucke-Janssens", 30), Padded("Anna", 20), "VANDENBROUCKE-JANSSENS", "ANNA"},
      {"a * stays in the name", IdentWith("A*B", "C", "", ""), Padded("A*B", 30), Padded("C", 20),
       "A*B", "C"},
      {"path-like name is only text", IdentWith("..\\..\\Windows", "x", "", ""),
       Padded("..\\..\\Windows", 30), Padded("x", 20), "..\\..\\WINDOWS", "X"},
  };
  for (const auto& c : cases) {
    PatientFixture f;
    // kInterfaceXml is the mode the table writes as 2.
    f.state.settings.Interfacing = kInterfaceXml;
    f.WriteIdentXml(c.identXml);
    // Each case starts from the question-mark fields, so a blank or cut result can only come from
    // the loader.
    LoadInterfacePatient(f.state);
    EXPECT_EQ(Bytes(f.state.EcgHeader.PatientName), c.nameBytes) << c.label;
    EXPECT_EQ(Bytes(f.state.EcgHeader.PatientFirstName), c.firstNameBytes) << c.label;
    EXPECT_EQ(f.state.LookupName, c.lookupName) << c.label;
    EXPECT_EQ(f.state.LookupFirstName, c.lookupFirstName) << c.label;
    // Only the files the test wrote are there: nothing was built from a value.
    EXPECT_EQ(QDir(f.WorkDirPath()).entryList(QDir::Files), QStringList({"ident.xml"})) << c.label;
  }
}

// Vantrel16 reads ident.xml whenever it is there: its values replace a
// patient argument's, and an outside date and time longer than the number
// field keeps its first 20 characters.
TEST(LoadInterfacePatient, Vantrel16TakesIdentXmlOverAnArgumentAndCutsLongValues) {
  // Only the build is changed; Interfacing stays as the fixture leaves it, yet ident.xml is still
  // read and wins over the argument.
  PatientFixture f(Build::Vantrel16);
  f.state.Arguments = {"Argument"};
  // The number value has 29 characters. The 20-character number field and LookupNumber both keep
  // its first 20, ending at the dot.
  f.WriteIdentXml(IdentWith("Peeters", "An", "01/02/1960", "2026-12-14T19:30:00.000+01:00"));
  LoadInterfacePatient(f.state);
  const auto& h = f.state.EcgHeader;
  EXPECT_EQ(Bytes(h.PatientName), Padded("Peeters", 30));
  // The birth date has exactly ten characters, so it fills its field with no padding.
  EXPECT_EQ(Bytes(h.PatientBirthDate), QByteArray("01/02/1960"));
  EXPECT_EQ(Bytes(h.PatientNumber), QByteArray("2026-12-14T19:30:00."));
  EXPECT_EQ(f.state.LookupName, "PEETERS");
  EXPECT_EQ(f.state.LookupNumber, "2026-12-14T19:30:00.");
  // The single argument is not an .ecg file, so EcgArgument is 0.
  EXPECT_EQ(f.state.EcgArgument, 0);
}

TEST(LoadInterfacePatient, StarInANameLeavesTheIndexLineItsSevenFields) {
  PatientFixture f;
  f.state.settings.Interfacing = kInterfaceXml;
  // Every value holds a star. An earlier case shows that a star stays in the stored name, so
  // ComposeIndexLine itself must keep stars from acting as separators.
  f.WriteIdentXml(IdentWith("De*Smet", "An*na", "1*2", "*"));
  LoadInterfacePatient(f.state);
  // The index line is star-separated. Seven fields, with the recording's file name at index 5,
  // show that no value's star split it.
  const QStringList fields =
      ComposeIndexLine(f.state.EcgHeader, "C:\\Vantrel32\\Data", "1.ECG").split('*');
  ASSERT_EQ(fields.size(), 7);
  EXPECT_EQ(fields[5], "1.ECG");
}

TEST(LoadInterfacePatient, Vantrel16ReadsIdentXmlWithoutTheSettingButNoTextFile) {
  PatientFixture f(Build::Vantrel16);
  f.state.settings.Interfacing = kInterfaceNone;
  // For Vantrel16, ident.xml is read even with Interfacing set to none.
  f.WriteIdentXml(kIdentXml);
  LoadInterfacePatient(f.state);
  EXPECT_EQ(FixedFieldToTrimmedString(f.state.EcgHeader.PatientName), "Peeters");
  EXPECT_EQ(f.state.LookupName, "PEETERS");

  // A second fixture for the text-file mode. Vantrel16 reads no text file, so the name keeps its
  // question mark.
  PatientFixture g(Build::Vantrel16);
  g.state.settings.Interfacing = kInterfaceTextFile;
  g.prefix.WriteFile("c/Patient/Data.txt", "Janssens\r\n");
  LoadInterfacePatient(g.state);
  EXPECT_EQ(FixedFieldToTrimmedString(g.state.EcgHeader.PatientName), "?");
}

TEST(LoadInterfacePatient, RelativeTextFileNameResolvesAgainstTheCurrentDirectory) {
  PatientFixture f;
  f.state.settings.Interfacing = kInterfaceTextFile;
  // A relative PathTxt resolves against the state's current directory, C:\Work. The file is found
  // even though its name differs in case.
  f.state.settings.PathTxt = "patient.txt";
  f.prefix.WriteFile("c/Work/Patient.TXT", "Janssens\r\n");
  LoadInterfacePatient(f.state);
  EXPECT_EQ(FixedFieldToTrimmedString(f.state.EcgHeader.PatientName), "Janssens");
}

TEST(LoadInterfacePatient, UnreadableIdentXmlShowsTheErrorAndKeepsTheFields) {
  PatientFixture f;
  ScopedScriptedDialogs dialogs;
  f.state.settings.Interfacing = kInterfaceXml;
  // A file that exists but fails on reading (what a file still held by the
  // outside program gives); works for root too, unlike permissions.
  ASSERT_TRUE(QFile::link("/proc/self/mem", f.WorkDirPath() + "/ident.xml"));
  LoadInterfacePatient(f.state);
  // Exactly one message box reports the failed read. The question mark stays and the lookup stays
  // empty.
  EXPECT_EQ(dialogs->Calls().size(), 1u);
  EXPECT_EQ(Bytes(f.state.EcgHeader.PatientName), Padded("?", 30));
  EXPECT_EQ(f.state.LookupName, "");
}

// ident.xml is found in the work directory however the settings name it,
// whatever the current directory is.
TEST(LoadInterfacePatient, IdentXmlIsFoundForEveryFormOfTheWorkDirectory) {
  PatientFixture f;
  f.state.settings.Interfacing = kInterfaceXml;
  f.WriteIdentXml(kIdentXml);
  // The Windows form, the prefix path, the prefix path with a trailing slash, and a relative path.
  // The relative one resolves to the work directory even though the current directory is C:\Work.
  for (const QString& workDir : {QStringLiteral("C:\\Vantrel32\\Data"), f.WorkDirPath(),
                                 f.WorkDirPath() + "/", QStringLiteral("Vantrel32/Data")}) {
    SCOPED_TRACE(workDir.toStdString());
    // Reset each pass, so a pass cannot succeed on fields that an earlier pass filled.
    SetQuestionMarks(f.state);
    f.state.settings.WorkDir = workDir;
    EXPECT_EQ(IdentXmlPath(f.state), f.WorkDirPath() + "/ident.xml");
    LoadInterfacePatient(f.state);
    EXPECT_EQ(FixedFieldToTrimmedString(f.state.EcgHeader.PatientName), "Peeters");
  }
  f.state.settings.WorkDir = "";
  // An empty work directory gives an empty path rather than a path in some other directory.
  EXPECT_EQ(IdentXmlPath(f.state), "");
}

// A named pipe or a huge file as ident.xml shows an error and leaves the
// fields as they were, without hanging or filling the memory.
TEST(LoadInterfacePatient, IdentXmlThatIsNoSmallFileShowsTheError) {
  struct Case {
    const char* what;
    const char* error;
  };
  // Each case pairs the kind of file with the words its error message must contain.
  for (const Case& c : {Case{"named pipe", "not a regular file"}, Case{"huge file", "too large"}}) {
    SCOPED_TRACE(c.what);
    PatientFixture f;
    ScopedScriptedDialogs dialogs;
    f.state.settings.Interfacing = kInterfaceXml;
    const QString path = f.WorkDirPath() + "/ident.xml";
    if (QByteArray(c.what) == "named pipe") {
      ASSERT_TRUE(testing::MakeNamedPipe(path));
    } else {
      f.WriteIdentXml(kIdentXml);
      // One byte over kTextFileSizeLimit is enough to be refused, and as a sparse file it needs no
      // bytes written.
      ASSERT_TRUE(QFile::resize(path, kTextFileSizeLimit + 1));  // sparse
    }
    // The second callable is there for the case where the loader does not return: it releases
    // whatever reader waits on the pipe, so the test ends instead of waiting.
    testing::CallUnlessHung([&] { LoadInterfacePatient(f.state); }, [&] { testing::ReleasePipeReader(path); });
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    // The streamed text prints the actual message when the check fails.
    EXPECT_TRUE(dialogs->Calls()[0].text.contains(c.error)) << dialogs->Calls()[0].text.toStdString();
    EXPECT_EQ(Bytes(f.state.EcgHeader.PatientName), Padded("?", 30));
  }
}

}  // namespace
}  // namespace vantrel
