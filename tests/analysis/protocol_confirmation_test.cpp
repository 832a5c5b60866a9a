// Confirming the protocol window without the window: the bytes of the
// recording rewritten in place (one record, a later record of a long
// recording, the short one-record file, the four-language file for each
// language), the report files' texts, Protocol.xml read back by a real
// parser, the reduced writer, the comparator's result files, and the failure
// paths (nothing written, or the reports without the record, and said so).

#include "analysis/protocol_confirmation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "analysis/protocol_window_rules.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/text_files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/write_failure.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using fixtures::RecordText;

const QString kDegree = QString(QChar(0xB0));

// The window as the activation leaves it for the fixture's record: design
// captions, values, the patient of the record, two conclusion lines.
ProtocolReport WindowReport() {
  ProtocolReport r;
  const char* const values[8] = {"75", " 60", " 45", " 40", "150", "100", "400", "446"};
  const char* const captions[8] = {"Fr", "AS P", "QRS", "T", "PQ", "QRS", "QT", "QTC"};
  for (int i = 0; i < 8; ++i) {
    r.fields[i] = {QString::fromLatin1(values[i]), false};
    r.captions[i] = QString::fromLatin1(captions[i]);
  }
  r.birthDateCaption = "BIRTHDATE";
  r.lastName = "Janssen";
  r.firstName = "Jan";
  r.birthDate = "01/02/1950";
  r.number = "123456";
  r.doctor = "Dr. Peeters";
  r.conclusionLines = {"Sinus rhythm", "Left axis"};
  return r;
}

RecordText FileText() {
  RecordText t;
  t.lines = {"Old conclusion"};
  return t;
}

class ProtocolConfirmationTest : public ::testing::Test {
 protected:
  ProtocolConfirmationTest() {
    QDir().mkpath(prefix.Path() + "/c/work");
    QDir().mkpath(prefix.Path() + "/c/ecgs");
    state.settings.WorkDir = "C:\\WORK";
    state.settings.Taal = 3;
    ecg = fixtures::GenerateSyntheticEcg({});
  }

  QString RecordingPath() const { return prefix.Path() + "/c/ecgs/PAT1.ECG"; }
  QString WorkFile(const QString& name) const { return prefix.Path() + "/c/work/" + name; }

  // Loads record `index` of the recording as the paging reader does, from
  // the recording's own folder (not the work folder).
  // The short one-record file is no whole record: `whole` false.
  void Load(int index = 0, bool whole = true) {
    state.currentDir.Set(prefix.Path() + "/c/ecgs");
    state.CurrentEcgFile = "PAT1.ECG";
    state.RecordIndex = index;
    ASSERT_EQ(LoadEcgRecord(state), whole);
    state.EcgHeader.RefPoints = {40, 70, 100, 130, 160, 220, 0};
    before = fixtures::ReadBytes(RecordingPath());
  }

  // Bytes 48000 up to the text part's end as the record should hold them:
  // its aux channel with sample 2999 the rate, the points of `state`, then
  // the text blocks.
  QByteArray ExpectedFrom48000(int index, int rate, const QByteArray& textBlocks) const {
    QByteArray aux = before.mid(RecordOffset(index) + ChannelOffset(kChannelAux), kChannelBlockSize);
    StoreUInt16LE(aux.data() + 2 * kHeartRateSample, uint16_t(rate));
    return aux + EncodeRefPoints(state.EcgHeader.RefPoints) + textBlocks;
  }

  QString Difference(int index, const QByteArray& written) const {
    return fixtures::RewriteDifference(before, fixtures::ReadBytes(RecordingPath()),
                                       RecordOffset(index) + ChannelOffset(kChannelAux), written);
  }

  QStringList ReportLines(const QString& name) const { return ReadTextLines(WorkFile(name)); }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  fixtures::SyntheticEcg ecg;
  QByteArray before;
};

// The record's text as the window's report leaves it.
RecordText ConfirmedText(const ProtocolReport& r) {
  RecordText t;
  t.name = r.lastName;
  t.firstName = r.firstName;
  t.birthDate = r.birthDate;
  t.number = r.number;
  t.lines = r.conclusionLines.mid(0, 9);
  for (QString& line : t.lines) line = line.trimmed();
  t.user = r.doctor;
  return t;
}

TEST_F(ProtocolConfirmationTest, OneRecordTakesRatePointsPatientConclusionAndDoctorOnly) {
  fixtures::WriteRecordingFile(RecordingPath(), {fixtures::MakeRecord(ecg, FileText())});
  Load();
  ProtocolReport r = WindowReport();
  r.fields[kFieldRate].text = "29";
  r.firstName = "  ";  // stored, shown and reported as "-"
  // A blank second line and eleven lines: record lines 1, 3..9 from memo lines
  // 0, 2..8; memo lines 9 and 10 are not stored.
  r.conclusionLines = {"  Line 0  ", "   ", "Line 2", "Line 3", "Line 4", "Line 5",
                       "Line 6",     "Line 7", "Line 8", "Line 9", "Line 10"};
  ConfirmProtocol(state, r);

  EXPECT_EQ(r.firstName, "-");
  RecordText text = ConfirmedText(r);
  text.lines = {"Line 0", "", "Line 2", "Line 3", "Line 4", "Line 5", "Line 6", "Line 7", "Line 8"};
  EXPECT_EQ(Difference(0, ExpectedFrom48000(0, 30, EncodeTextBlock(fixtures::MakeTextBlock(text)))), "");
  EXPECT_EQ(state.HeartRate, 30);
  EXPECT_EQ(state.LeadBuffers[kLeadAux][kHeartRateSample], 30);
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientFirstName), "-");
  EXPECT_EQ(FixedFieldToTrimmedString(state.EnglishTexts.PatientFirstName), "-");  // Taal 3's set
  EXPECT_EQ(state.LookupName, "JANSSEN");
  EXPECT_EQ(state.LookupFirstName, "JAN");
  EXPECT_EQ(state.ProtocolCancelled, 0);
  EXPECT_EQ(state.EcgArgumentDone, 1);
  EXPECT_EQ(state.MultiViewDone, 1);
  // The reports went to the work folder, which is now the current one.
  EXPECT_EQ(state.currentDir.Path(), prefix.Path() + "/c/work");
  EXPECT_EQ(ReportLines("Name.txt"), (QStringList{"Janssen", "-", "01/02/1950", "123456"}));
  EXPECT_EQ(ReportLines("Protocol.txt").mid(9),
            (QStringList{"  Line 0  ", "Line 2", "Line 3", "Line 4", "Line 5", "Line 6", "Line 7", "Line 8",
                         "Line 9", "Line 10"}));
}

TEST_F(ProtocolConfirmationTest, ALaterRecordIsRewrittenAtItsOwnOffset) {
  std::vector<EcgRecordData> records;
  for (int i = 0; i < 3; ++i) {
    RecordText t = FileText();
    t.number = QString::number(i);
    records.push_back(fixtures::MakeRecord(ecg, t));
  }
  fixtures::WriteRecordingFile(RecordingPath(), records);
  Load(1);
  ProtocolReport r = WindowReport();
  r.fields[kFieldRate].text = "301";  // above 300: 72, not 300
  ConfirmProtocol(state, r);
  EXPECT_EQ(Difference(1, ExpectedFrom48000(1, 72, EncodeTextBlock(fixtures::MakeTextBlock(ConfirmedText(r))))),
            "");
  EXPECT_EQ(state.HeartRate, 72);
  EXPECT_EQ(state.LookupNumber, "1");
}

TEST_F(ProtocolConfirmationTest, TheRateIsHeldTo30Through300) {
  const struct {
    const char* text;
    int stored;
  } cases[] = {{"29", 30}, {"30", 30}, {"300", 300}, {"301", 72}, {"-5", 30}, {" 80 ", 80}};
  for (const auto& c : cases) EXPECT_EQ(ConfirmedHeartRate(c.text), c.stored) << c.text;
  for (const char* bad : {"", "7x", "abc"}) EXPECT_THROW(ConfirmedHeartRate(bad), ConvertError) << bad;
}

TEST_F(ProtocolConfirmationTest, TheShortOneRecordFileGrowsToAWholeRecord) {
  fixtures::WriteShortRecordingFile(RecordingPath(), fixtures::MakeRecord(ecg, FileText()));
  // Lines 7 to 11 are not in the file: they keep what the fields held (blanks here).
  static_cast<EcgTextBlock&>(state.EcgHeader) = BlankTextBlock();
  Load(0, false);
  ProtocolReport r = WindowReport();
  ConfirmProtocol(state, r);
  RecordText text = ConfirmedText(r);
  text.dateText = "";
  const QByteArray after = fixtures::ReadBytes(RecordingPath());
  ASSERT_EQ(after.size(), kEcgRecordSize);
  EXPECT_EQ(after.left(48000), before.left(48000));
  EXPECT_EQ(after.mid(48000), ExpectedFrom48000(0, 75, EncodeTextBlock(fixtures::MakeTextBlock(text))));
}

TEST_F(ProtocolConfirmationTest, TheFourLanguageFileGetsTheBlockOfTheLanguageInUse) {
  RecordText dutch = FileText(), english = FileText(), french = FileText();
  dutch.lines = {"Sinusritme"};
  english.lines = {"Sinus rhythm"};
  french.lines = {"Rythme sinusal"};
  const std::array<EcgTextBlock, 4> blocks = {fixtures::MakeTextBlock(dutch), fixtures::MakeTextBlock(dutch),
                                              fixtures::MakeTextBlock(english), fixtures::MakeTextBlock(french)};
  for (int taal = 1; taal <= 4; ++taal) {
    SCOPED_TRACE(taal);
    fixtures::WriteMultilingualRecordingFile(RecordingPath(), fixtures::MakeRecord(ecg), blocks,
                                             QByteArray(kMultilingualUntouchedSize, '\x5A'));
    state.settings.Taal = taal;
    Load();
    // The language sets as the main loader leaves them.
    state.DutchTexts = blocks[0];
    state.EnglishTexts = blocks[2];
    state.FrenchTexts = blocks[3];
    static_cast<EcgTextBlock&>(state.EcgHeader) = taal == 1 ? blocks[0] : taal == 3 ? blocks[2] : blocks[3];
    ProtocolReport r = WindowReport();
    r.conclusionLines = {"Edited"};
    ConfirmProtocol(state, r);

    std::array<EcgTextBlock, 4> expected = blocks;
    RecordText edited = ConfirmedText(r);
    const EcgTextBlock editedBlock = fixtures::MakeTextBlock(edited);
    if (taal == 1) expected[0] = expected[1] = editedBlock;
    if (taal == 3) expected[2] = editedBlock;
    if (taal == 4) expected[3] = editedBlock;
    QByteArray texts;
    for (const EcgTextBlock& b : expected) texts += EncodeTextBlock(b);
    EXPECT_EQ(Difference(0, ExpectedFrom48000(0, 75, texts)), "");
    // Taal 2 changes no block, but its reports carry the edited texts.
    EXPECT_EQ(ReportLines("Protocol.txt").last(), "Edited");
  }
}

// --- the report files ---------------------------------------------------------------------

class ProtocolReportTest : public ProtocolConfirmationTest {
 protected:
  ProtocolReportTest() {
    for (auto& line : state.EcgHeader.HeaderLines) StrToFixedField(QString(), line);
    StrToFixedField("Janssen", state.EcgHeader.PatientName);
    StrToFixedField("Jan", state.EcgHeader.PatientFirstName);
    StrToFixedField("01/02/1950", state.EcgHeader.PatientBirthDate);
    StrToFixedField("123456", state.EcgHeader.PatientNumber);
    StrToFixedField("01/10/2020 10:00:00 ", state.EcgHeader.HeaderLines[9]);
    state.EcgHeader.RefPoints[0] = 40;
  }
};

TEST_F(ProtocolReportTest, ProtocolTextOfAKnownRecord) {
  ProtocolReport r = WindowReport();
  r.fields[kFieldQt].flagged = true;
  r.conclusionLines = {"Sinus rhythm", "", "  indented  "};
  const QStringList full = ProtocolTextLines(state, r, ProtocolTextForm::Confirmation);
  EXPECT_EQ(full, (QStringList{"Protocol ECG 01/10/2020 10:00:00", "PATIENT : Janssen Jan",
                               "01/02/1950 (  : 123456 )", "Fr : 75",
                               "P 60" + kDegree + "   QRS : 45" + kDegree + "    T : 40" + kDegree, "PQ : 150 ms",
                               "QRS : 100 ms", "QT : 400 ms *", "QTC : 446 ms", "Sinus rhythm", "  indented  "}));

  const QStringList reduced = ProtocolTextLines(state, r, ProtocolTextForm::Reduced);
  EXPECT_EQ(reduced[2], "BIRTHDATE : 01/02/1950 (  : 123456 )");
  EXPECT_EQ(reduced[4], "AS P : 60   QRS : 45   T : 40");
  EXPECT_EQ(reduced.mid(5), full.mid(5));

  // A stored P onset of 2 (or 1, unset) leaves out the P axis and PQ; 3 does not.
  state.EcgHeader.RefPoints[0] = 2;
  const QStringList noP = ProtocolTextLines(state, r, ProtocolTextForm::Confirmation);
  EXPECT_EQ(noP[4], "QRS : 45" + kDegree + "    T : 40" + kDegree);
  EXPECT_EQ(noP[5], "QRS : 100 ms");
  EXPECT_EQ(ProtocolTextLines(state, r, ProtocolTextForm::Reduced)[4], "QRS : 45   T : 40");
  state.EcgHeader.RefPoints[0] = 3;
  EXPECT_EQ(ProtocolTextLines(state, r, ProtocolTextForm::Confirmation)[5], "PQ : 150 ms");
}

// Element name -> text of every element of the document, read by Qt's parser.
QMap<QString, QString> ParseXml(const QByteArray& bytes, QString* error) {
  QMap<QString, QString> out;
  QXmlStreamReader xml(bytes);
  QStringList open;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) open << xml.name().toString();
    if (xml.isCharacters() && !xml.isWhitespace() && !open.isEmpty()) out[open.last()] += xml.text().toString();
    if (xml.isEndElement()) {
      out.insert(open.last(), out.value(open.last()));
      open.removeLast();
    }
  }
  if (xml.hasError()) *error = xml.errorString();
  return out;
}

// The declaration names no encoding, as outside programs expect it; without
// one a reader takes UTF-8, which the file is.
TEST_F(ProtocolReportTest, ProtocolXmlIsWellFormedEscapedAndUtf8UnderTheAgreedDeclaration) {
  StrToFixedField(QString::fromUtf8("D'Hondt & <Zoon>"), state.EcgHeader.PatientName);
  StrToFixedField(QString::fromUtf8("Hélène"), state.EcgHeader.PatientFirstName);
  ProtocolReport r = WindowReport();
  r.fields[kFieldQt].flagged = true;
  r.conclusionLines = {"QT > 450 & T < 0", "", "Sinus rhythm"};
  const QByteArray bytes = ProtocolXml(state, r);

  const QList<QByteArray> lines = bytes.split('\n');
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" standalone=\"yes\"?>\r");
  EXPECT_EQ(lines[1], "<!-- XML OUTPUT PROTOCOL ECG H47 -->\r");
  EXPECT_EQ(lines[2], "<PROTOCOL_ECG>\r");
  EXPECT_EQ(lines[3], "  <DATUM>01/10/2020 10:00:00</DATUM>\r");
  EXPECT_EQ(lines[6], "     <PATIENTFIRSTNAME>H\xC3\xA9l\xC3\xA8ne</PATIENTFIRSTNAME>\r");
  EXPECT_EQ(lines[11], "   <FREQUENCY>75</FREQUENCY>\r");
  EXPECT_TRUE(bytes.endsWith("  </PROTOCOL>\r\n</PROTOCOL_ECG>\r\n")) << bytes.right(60).toStdString();

  QString error;
  const QMap<QString, QString> doc = ParseXml(bytes, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(doc.value("PATIENTNAME"), "D'Hondt & <Zoon>");
  EXPECT_EQ(doc.value("PATIENTFIRSTNAME"), QString::fromUtf8("Hélène"));
  EXPECT_EQ(doc.value("AXE_P"), "60");
  EXPECT_EQ(doc.value("PQ"), "150 ms");
  EXPECT_EQ(doc.value("QT"), "400 * ms");
  EXPECT_EQ(doc.value("LINE0"), "QT > 450 & T < 0");
  EXPECT_FALSE(doc.contains("LINE1"));
  EXPECT_EQ(doc.value("LINE2"), "Sinus rhythm");

  // Without a P wave: an empty AXE_P and no PQ.
  state.EcgHeader.RefPoints[0] = 1;
  const QMap<QString, QString> noP = ParseXml(ProtocolXml(state, r), &error);
  EXPECT_TRUE(noP.contains("AXE_P"));
  EXPECT_EQ(noP.value("AXE_P"), "");
  EXPECT_FALSE(noP.contains("PQ"));

  // A control character from a damaged field never breaks the document.
  StrToFixedField(QString("Jan\x01se"), state.EcgHeader.PatientName);
  EXPECT_EQ(ParseXml(ProtocolXml(state, r), &error).value("PATIENTNAME"), "Jan se");
  EXPECT_EQ(error, "");
}

TEST_F(ProtocolReportTest, EachProgramsConfirmationWritesItsOwnProtocolTextLayout) {
  // Vantrel16 confirms in the rewrite's layout: the birth-date caption on
  // line 3, the axes as "caption : value" three blanks apart, no degree
  // signs, a red mark right after its value.
  ProtocolReport r = WindowReport();
  r.birthDateCaption = "GEBURSTDATUM";
  r.fields[kFieldRate].flagged = true;
  r.fields[kFieldQrsAxis] = {"-30", true};
  r.fields[kFieldQtc] = {"446", true};
  struct Case {
    Build build;
    int storedPOnset;
    QStringList lines;  // lines 3 to 6 (1-based) of Protocol.txt
  };
  const Case cases[] = {
      {Build::Vantrel32, 40,
       {"01/02/1950 (  : 123456 )", "Fr : 75 *",
        "P 60" + kDegree + "   QRS : -30" + kDegree + " *    T : 40" + kDegree, "PQ : 150 ms"}},
      {Build::Vantrel16, 40,
       {"GEBURSTDATUM : 01/02/1950 (  : 123456 )", "Fr : 75 *", "AS P : 60   QRS : -30 *   T : 40",
        "PQ : 150 ms"}},
      // No P wave stored (2 or less): line 5 begins with the QRS axis, no PQ.
      {Build::Vantrel16, 2,
       {"GEBURSTDATUM : 01/02/1950 (  : 123456 )", "Fr : 75 *", "QRS : -30 *   T : 40", "QRS : 100 ms"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << BuildName(c.build).toStdString() << ", P onset " << c.storedPOnset);
    state.build = c.build;
    state.EcgHeader.RefPoints[0] = c.storedPOnset;
    QFile::remove(WorkFile("Protocol.txt"));
    // No recording is loaded: the report files are written all the same,
    // then the missing update is reported.
    EXPECT_THROW(ConfirmProtocol(state, r), InOutError);
    const QStringList lines = ReportLines("Protocol.txt");
    EXPECT_EQ(lines.mid(2, 4), c.lines);
    EXPECT_EQ(lines.value(0), "Protocol ECG 01/10/2020 10:00:00");
    EXPECT_EQ(lines.filter("QTC : 446 ms *").size(), 1);
    EXPECT_EQ(lines.last(), "Left axis");
  }
}

TEST_F(ProtocolReportTest, TheReducedWriterRewritesProtocolTextAloneInTheWorkFolder) {
  ProtocolReport r = WindowReport();
  r.fields[kFieldRate].text = "20";
  WriteReducedProtocolText(state, r);
  EXPECT_EQ(state.HeartRate, 30);
  EXPECT_EQ(state.EcgArgumentDone, 1);
  EXPECT_EQ(ReportLines("Protocol.txt"), ProtocolTextLines(state, r, ProtocolTextForm::Reduced));
  EXPECT_FALSE(QFile::exists(WorkFile("Protocol.xml")));
  EXPECT_FALSE(QFile::exists(WorkFile("Name.txt")));
  // The degree sign is the single byte 0xB0 of the code page.
  WriteTextLines(WorkFile("x.txt"), ProtocolTextLines(state, r, ProtocolTextForm::Confirmation));
  EXPECT_TRUE(fixtures::ReadBytes(WorkFile("x.txt")).contains("P 60\xB0   QRS"));
}

// --- failures -------------------------------------------------------------------------------

TEST_F(ProtocolConfirmationTest, RefusedInputWritesNothingAndChangesNothing) {
  fixtures::WriteRecordingFile(RecordingPath(), {fixtures::MakeRecord(ecg, FileText())});
  struct Case {
    const char* what;
    std::function<void(ProtocolReport&)> edit;
    const char* message;
  };
  const Case cases[] = {
      {"rate", [](ProtocolReport& r) { r.fields[kFieldRate].text = "7O"; }, "'7O' is not a valid integer value"},
      {"long conclusion", [](ProtocolReport& r) { r.conclusionLines << QString(81, 'x'); }, "Conclusion line 3"},
      {"long name", [](ProtocolReport& r) { r.lastName = QString(31, 'n'); }, "The last name"},
      {"long doctor", [](ProtocolReport& r) { r.doctor = QString(81, 'd'); }, "The doctor's line"},
  };
  for (const Case& c : cases) {
    Load();
    const int rate = state.HeartRate;
    ProtocolReport r = WindowReport();
    c.edit(r);
    try {
      ConfirmProtocol(state, r);
      ADD_FAILURE() << c.what << ": confirmed";
    } catch (const PlatformError& e) {
      EXPECT_TRUE(e.Message().contains(c.message)) << c.what << ": " << e.Message().toStdString();
    }
    EXPECT_EQ(fixtures::ReadBytes(RecordingPath()), before) << c.what;
    EXPECT_EQ(state.HeartRate, rate) << c.what;
    EXPECT_FALSE(QFile::exists(WorkFile("Protocol.txt"))) << c.what;
    EXPECT_EQ(state.MultiViewDone, 0) << c.what;
  }
  // 80 characters fit.
  ProtocolReport r = WindowReport();
  r.conclusionLines = {QString(80, 'x')};
  ConfirmProtocol(state, r);
  EXPECT_EQ(FixedFieldToString(state.EcgHeader.HeaderLines[0]), QString(80, 'x'));
}

TEST_F(ProtocolConfirmationTest, ARecordingThatCannotBeUpdatedKeepsItsStateTheReportsAreWrittenAndItIsSaid) {
  fixtures::WriteRecordingFile(RecordingPath(), {fixtures::MakeRecord(ecg, FileText())});
  Load();
  QFile::remove(RecordingPath());
  const EcgHeaderData header = state.EcgHeader;
  const int rate = state.HeartRate;
  ProtocolReport r = WindowReport();
  r.fields[kFieldRate].text = "88";
  r.lastName = "";
  try {
    ConfirmProtocol(state, r);
    ADD_FAILURE() << "confirmed";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().startsWith("The recording was not updated")) << e.Message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(RecordingPath()));  // never created
  EXPECT_EQ(state.HeartRate, rate);
  EXPECT_EQ(state.EcgHeader.PatientName, header.PatientName);
  EXPECT_EQ(r.lastName, "");
  // The reports: patient as held, values and lines from the window.
  EXPECT_EQ(ReportLines("Name.txt")[0], "Janssen");
  EXPECT_EQ(ReportLines("Protocol.txt")[3], "Fr : 88");
}

// Another program stored a recording anew under the loaded one's name (its
// extract over it) after the window read it: the confirmation writes nothing,
// into that file or into the report files, which would carry this window's
// texts and values under the other recording's name, and says so.
TEST_F(ProtocolConfirmationTest, ARecordingStoredAnewSinceItWasReadTakesNothingAndNoReportIsWritten) {
  fixtures::WriteRecordingFile(RecordingPath(), {fixtures::MakeRecord(ecg, FileText())});
  state.RecordIndex = 0;
  ASSERT_TRUE(LoadRecordingFile(state, RecordingPath()));  // the window's read
  RecordText other;
  other.name = "Zeeman";
  AtomicWriteFile(RecordingPath(), fixtures::EncodeRecording({fixtures::MakeRecord(ecg, other)}));
  const QByteArray zeeman = fixtures::ReadBytes(RecordingPath());
  const int rate = state.HeartRate;
  ProtocolReport r = WindowReport();
  try {
    ConfirmProtocol(state, r);
    ADD_FAILURE() << "confirmed";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().startsWith("\"C:\\ecgs\\PAT1.ECG\" was stored anew")) << e.Message().toStdString();
  }
  EXPECT_EQ(fixtures::ReadBytes(RecordingPath()), zeeman);
  EXPECT_EQ(state.HeartRate, rate);
  for (const char* report : {"Name.txt", "Protocol.txt", "Protocol.xml"}) EXPECT_FALSE(QFile::exists(WorkFile(report)));
}

TEST_F(ProtocolConfirmationTest, AFailedRecordWriteStopsBeforeTheStateAndTheReports) {
  fixtures::WriteRecordingFile(RecordingPath(), {fixtures::MakeRecord(ecg, FileText()), fixtures::MakeRecord(ecg)});
  Load(1);
  const int rate = state.HeartRate;
  ProtocolReport r = WindowReport();
  r.fields[kFieldRate].text = "88";
  {
    testing::FileSizeLimit limit(1000);
    EXPECT_THROW(ConfirmProtocol(state, r), InOutError);
  }
  EXPECT_EQ(fixtures::ReadBytes(RecordingPath()), before);
  EXPECT_EQ(state.HeartRate, rate);
  EXPECT_FALSE(QFile::exists(WorkFile("Protocol.txt")));
  EXPECT_EQ(state.MultiViewDone, 0);
}

TEST_F(ProtocolConfirmationTest, AReportThatCannotBeWrittenStopsTheConfirmation) {
  fixtures::WriteRecordingFile(RecordingPath(), {fixtures::MakeRecord(ecg, FileText())});
  Load();
  QDir().mkpath(WorkFile("Protocol.xml"));  // a folder in its place
  ProtocolReport r = WindowReport();
  EXPECT_THROW(ConfirmProtocol(state, r), InOutError);
  EXPECT_EQ(state.MultiViewDone, 0);
  EXPECT_TRUE(QFile::exists(WorkFile("Protocol.txt")));  // the files before it are whole
}

// A link in the work folder at the name of a report file (to another
// recording of that folder) is replaced by the report in every program: the
// recording it led to keeps its bytes, the confirmed recording takes the
// confirmation, and nothing else appears.
TEST_F(ProtocolConfirmationTest, AReportFileTakesThePlaceOfALinkAndTheRecordingItLedToStays) {
  fixtures::WriteRecordingFile(WorkFile("other.ecg"), {fixtures::MakeRecord(ecg, FileText())});
  const QByteArray other = fixtures::ReadBytes(WorkFile("other.ecg"));
  for (const Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    for (const char* report : {"Protocol.txt", "Protocol.xml", "Name.txt"}) {
      SCOPED_TRACE(::testing::Message() << BuildName(build).toStdString() << ", " << report);
      for (const char* name : {"Protocol.txt", "Protocol.xml", "Name.txt"}) QFile::remove(WorkFile(name));
      ASSERT_TRUE(QFile::link(WorkFile("other.ecg"), WorkFile(report)));
      fixtures::WriteRecordingFile(RecordingPath(), {fixtures::MakeRecord(ecg, FileText())});
      state.build = build;
      Load();
      ProtocolReport r = WindowReport();
      ConfirmProtocol(state, r);
      EXPECT_EQ(fixtures::ReadBytes(WorkFile("other.ecg")), other);
      EXPECT_FALSE(QFileInfo(WorkFile(report)).isSymLink());
      EXPECT_NE(fixtures::ReadBytes(RecordingPath()), before);
      EXPECT_EQ(ReportLines("Name.txt").value(0), "Janssen");
      EXPECT_EQ(QDir(WorkFile("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                (QStringList{"Name.txt", "other.ecg", "Protocol.txt", "Protocol.xml"}));
    }
  }
}

// --- the comparator's result files ----------------------------------------------------------

TEST_F(ProtocolConfirmationTest, ComparatorResultTabsReadTheirFileFromTheWorkFolder) {
  prefix.WriteFile("c/work/2.cmp", "LIB7.ECG\r\nScore 12\r\nSinus rhythm\r\n");
  EXPECT_EQ(ComparatorResultLines(state.settings, 3), (QStringList{"LIB7.ECG", "Score 12", "Sinus rhythm"}));
  EXPECT_EQ(ComparatorResultLines(state.settings, 4), std::nullopt);
  EXPECT_EQ(ComparatorResultLines(state.settings, 2), std::nullopt);  // PERS is no result tab
}

}  // namespace
}  // namespace vantrel
