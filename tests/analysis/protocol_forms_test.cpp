// The protocol window, the measured-values table and the threshold grid as
// windows: what an activation shows, the remembered tab and the re-run of the
// activation from the tab handler, the hint click, the automatic mode, the
// windows its menu opens, and the geometry taken from the screen size.

#include <functional>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "analysis/analysis_windows.h"
#include "analysis/hint_rules.h"
#include "analysis/protocol_form.h"
#include "analysis/protocol_window_rules.h"
#include "analysis/reference_points.h"
#include "analysis/setup_grid_form.h"
#include "analysis/show_val_form.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/recording_loader.h"
#include "core/settings.h"
#include "core/window_registry.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "platform/text_files.h"
#include "platform/timer.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// Section of the settings file that holds the remembered tab; the tests read and write its
// "Tabset" key through the same IniFile the windows use.
const QString kSetup = QStringLiteral("SETUP");

// Counts the activations, the nested ones included.
class CountingProtocolForm : public TProtocolForm {
 public:
  using TProtocolForm::TProtocolForm;
  // Public so a test can reset it to zero and count only the activations a later step causes.
  int activations = 0;

 protected:
  // Counts before calling the base, so an activation that the base's tab handler starts from
  // inside this one is counted as a second one.
  void FormActivate() override {
    ++activations;
    TProtocolForm::FormActivate();
  }
};

// The default of -999 lets an assertion tell a key that was never written apart from any stored
// value.
int SettingsInt(const char* section, const QString& key, int def = -999) {
  return IniFile(kSettingsFileName).ReadInteger(QString::fromLatin1(section), key, def);
}

// Each test starts from one shared scene: a 1024 by 768 screen, language 3 with the English
// protocol file, a 75 per minute record with fixed patient fields, and a one-section protocol. The
// temporary prefix maps its "c" folder to drive C, which is why the messages later name
// "C:\windows\EcgPrtEn.ini" and WorkDir "C:\WORK" reaches prefix/c/work.
class ProtocolFormTest : public ::testing::Test {
 protected:
  ProtocolFormTest() {
    // Fixes the screen size every geometry expectation below is computed from; the destructor
    // restores it so other suites see the real screen.
    SetScreenSizeForTests(1024, 768);
    state.settings.Taal = 3;
    state.settings.ProtocolFileName = QStringLiteral("EcgPrtEn.ini");
    fixtures::SyntheticEcgParams params;
    params.heartRate = 75;
    LoadRecord(params);
    StrToFixedField(QStringLiteral("Janssen"), state.EcgHeader.PatientName);
    StrToFixedField(QStringLiteral("Jan"), state.EcgHeader.PatientFirstName);
    StrToFixedField(QStringLiteral("01/02/1950"), state.EcgHeader.PatientBirthDate);
    StrToFixedField(QStringLiteral("123456"), state.EcgHeader.PatientNumber);
    for (auto& line : state.EcgHeader.HeaderLines) StrToFixedField(QString(), line);
    // The spaces around the text are there to show that the memo trims each line.
    StrToFixedField(QStringLiteral("  Sinus rhythm  "), state.EcgHeader.HeaderLines[1]);
    StrToFixedField(QStringLiteral("Left axis"), state.EcgHeader.HeaderLines[4]);
    StrToFixedField(QStringLiteral("01/10/2020 10:00:00"), state.EcgHeader.HeaderLines[9]);
    StrToFixedField(QStringLiteral("Dr. Peeters"), state.EcgHeader.HeaderLines[10]);
    state.currentDir.Set(prefix.Path() + "/c");
    // The protocol's only pathology is not proposed for this record, so by default the conclusion
    // list holds none of its own entries.
    WriteProtocol("[Tachycardia]\r\nE1=100\r\n");
  }
  ~ProtocolFormTest() override { ResetScreenSize(); }

  // A 75 per minute record with the points of its fourth beat stored and in
  // force. With the default lead factors no hint rule fires.
  void LoadRecord(const fixtures::SyntheticEcgParams& params) {
    // Regenerates the channels, rebuilds the derived leads, and sets both the reference points in
    // force and the stored header copy from beat index 3, so a test that changes lead factors
    // still gets a consistent record.
    ecg = fixtures::GenerateSyntheticEcg(params);
    ChannelsToLeadBuffers(ecg.channels, state.LeadBuffers);
    DeriveLeads(state.LeadBuffers, LeadIIIFallback::PreviousSample);
    const fixtures::SyntheticBeat& b = ecg.beats.at(3);
    state.CurrentRefPoints = {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd};
    // The header copy must match the current points; a test that wants stored points the recording
    // refuses overwrites one of them afterwards.
    for (int i = 0; i < 6; ++i) state.EcgHeader.RefPoints[i] = state.CurrentRefPoints[i];
  }

  void WriteProtocol(const QByteArray& bytes) { prefix.WriteFile("c/windows/EcgPrtEn.ini", bytes); }

  void Tabset(int tab) { IniFile(kSettingsFileName).WriteInteger(kSetup, "Tabset", tab); }

  // The left edge decides the view: the tests pass 500 for the side-by-side view and 1 for the
  // single window, matching InMultiWindowView being true only above 400. Showing the form and
  // pumping events makes its activation run before the form is returned.
  std::unique_ptr<CountingProtocolForm> Open(int left = 1) {
    auto form = CreateForm<CountingProtocolForm>(state);
    // Stands in for the viewer so the tests can count how often a hint click asks for a repaint.
    form->Services().repaintViewer = [this] { ++viewerRepaints; };
    form->SetBounds(left, 1, 1023, 724);
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }

  // Collects every row's text so a whole list can be compared in one assertion.
  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }

  // Reads the edit's text colour from its palette, as an integer comparable with clRed and
  // clBlack.
  static int TextColour(const QLineEdit* edit) { return FromQColor(edit->palette().color(QPalette::Text)); }

  // Declared first, so it is destroyed last: the dialogs, state and record go before the temporary
  // files they may refer to.
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  fixtures::SyntheticEcg ecg;
  int viewerRepaints = 0;
};

TEST_F(ProtocolFormTest, ActivationShowsTheMeasuredRecordAndThePatient) {
  fixtures::SyntheticEcgParams params;
  params.heartRate = 75;
  // A negative factor on lead index 0 moves the QRS axis to 111, which the window shows in red
  // while the rate and QTc stay black.
  params.leadFactors[0] = -0.5;  // QRS axis 111: red
  LoadRecord(params);
  auto form = Open();
  EXPECT_EQ(form->ValueEdits[0]->text(), "75");
  EXPECT_EQ(form->ValueEdits[2]->text(), "111");
  EXPECT_EQ(form->ValueEdits[4]->text(), "150");
  EXPECT_EQ(form->ValueEdits[5]->text(), "100");
  EXPECT_EQ(form->ValueEdits[6]->text(), "400");
  EXPECT_EQ(form->ValueEdits[7]->text(), "447");
  EXPECT_EQ(TextColour(form->ValueEdits[2]), clRed);
  EXPECT_EQ(TextColour(form->ValueEdits[0]), clBlack);
  EXPECT_EQ(TextColour(form->ValueEdits[7]), clBlack);
  EXPECT_EQ(state.HeartRate, 75);
  // Index 1 stays visible because this record's stored P onset is not below 10.
  EXPECT_FALSE(form->ValueEdits[1]->isHidden());

  EXPECT_EQ(form->Edit11->text(), "Janssen");
  EXPECT_EQ(form->Edit113->text(), "Jan");
  EXPECT_EQ(form->Edit15->text(), "01/02/1950");
  EXPECT_EQ(form->Edit17->text(), "123456");
  EXPECT_EQ(form->Edit13->text(), "Dr. Peeters");
  EXPECT_EQ(form->Label9->text(), "Personal conclusion");
  EXPECT_EQ(form->Label10->text(), "NAME");
  EXPECT_EQ(form->Memo1->toPlainText(), "Sinus rhythm\nLeft axis");

  // What the user writes in the memo survives the next activation.
  form->Memo1->setPlainText("Mine");
  // A second activation recomputes the values but must not refill the memo the user has edited.
  form->Activate();
  EXPECT_EQ(form->Memo1->toPlainText(), "Mine");
}

TEST_F(ProtocolFormTest, TheDateStandsInForAnEmptyConclusionAndAStoredPOnsetBelow10HidesThePFields) {
  for (int i = 0; i < 9; ++i) StrToFixedField(QString(), state.EcgHeader.HeaderLines[i]);
  // A stored P onset of 5 is below 10: the activation clears PWavePresent even though it was 1,
  // and hides the P axis and PQ fields with their labels.
  state.EcgHeader.RefPoints[kPOnset] = 5;
  state.PWavePresent = 1;
  auto form = Open();
  EXPECT_EQ(form->Memo1->toPlainText(), "01/10/2020 10:00:00");
  EXPECT_EQ(state.PWavePresent, 0);
  for (int field : {kFieldPAxis, kFieldPq}) {
    EXPECT_TRUE(form->ValueEdits[field]->isHidden()) << field;
    EXPECT_TRUE(form->ValueLabels[field]->isHidden()) << field;
  }
  EXPECT_FALSE(form->ValueEdits[kFieldQrs]->isHidden());
}

TEST_F(ProtocolFormTest, ARememberedTabRunsTheActivationOnceMoreAndNoDeeper) {
  // Index 1 is the hint tab; the opening form restores it from the settings.
  Tabset(1);
  auto form = Open();
  EXPECT_EQ(form->TabSet1->TabIndex(), kTabHints);
  // Restoring the tab calls the tab handler, which activates once more; that nested activation
  // finds the tab already set and does not recurse again.
  EXPECT_EQ(form->activations, 2);  // its own and the tab handler's
  EXPECT_EQ(Items(form->ListBox1), QStringList{kNoHintsLine});

  // The user picks PERS: the choice is stored before the list is filled,
  // and the list is not measured again.
  form->activations = 0;
  // Choosing the personal tab stores 2 before the list is filled; with no Personal.txt in the
  // folder the list holds one line saying so.
  form->TabSet1->SetTabIndex(kTabPersonal);
  EXPECT_EQ(SettingsInt("SETUP", "Tabset"), 2);
  EXPECT_EQ(Items(form->ListBox1), QStringList{"<Personal.txt> not found"});
  EXPECT_EQ(form->activations, 0);

  // Back to HINT: stored first, then one activation that finds the stored
  // tab in place.
  form->TabSet1->SetTabIndex(kTabHints);
  EXPECT_EQ(SettingsInt("SETUP", "Tabset"), 1);
  EXPECT_EQ(form->activations, 1);
  EXPECT_EQ(Items(form->ListBox1), QStringList{kNoHintsLine});

  // A comparator tab stores its own index, which the next window reads as CONC.
  form->TabSet1->SetTabs({"CONC", "HINT", "PERS", "1"});
  // Index 3 exists only because the test adds comparator tabs; it is stored as 3, and since a
  // fresh window has only three tabs it opens on CONC instead.
  form->TabSet1->SetTabIndex(3);
  EXPECT_EQ(SettingsInt("SETUP", "Tabset"), 3);
  form.reset();
  auto next = Open();
  EXPECT_EQ(next->TabSet1->TabIndex(), kTabConclusions);
  // Only one activation here, because a CONC tab restored from an out-of-range value does not run
  // the tab handler.
  EXPECT_EQ(next->activations, 1);
}

TEST_F(ProtocolFormTest, APersonalTabRememberedOpensWithAnEmptyList) {
  // The file exists, yet a window opened on the remembered personal tab leaves the list empty
  // until the tab is chosen again.
  prefix.WriteFile("c/Personal.txt", "Seen by me\r\nCall back\r\n");
  Tabset(2);
  auto form = Open();
  EXPECT_EQ(form->TabSet1->TabIndex(), kTabPersonal);
  EXPECT_EQ(form->ListBox1->count(), 0);
  // Choosing it again lists the statements.
  form->TabSet1->SetTabIndex(kTabConclusions);
  form->TabSet1->SetTabIndex(kTabPersonal);
  EXPECT_EQ(Items(form->ListBox1), (QStringList{"Seen by me", "Call back"}));
}

TEST_F(ProtocolFormTest, OutOfRangeTabSettingsOpenOnConc) {
  // Values above the last tab index and negative values alike open on the conclusion tab, and none
  // of them produces a message.
  for (int stored : {3, 7, -1, -5}) {
    Tabset(stored);
    auto form = Open();
    EXPECT_EQ(form->TabSet1->TabIndex(), kTabConclusions) << stored;
    EXPECT_EQ(dialogs->Messages(), QStringList()) << stored;
  }
}

// V5 with a negative ST (threshold -10 mm) and a low T (threshold 200 % of R).
TEST_F(ProtocolFormTest, HintsOfTheHintTabAndTheirClickInTheSideBySideView) {
  IniFile ini(kSettingsFileName);
  // Keys are numbered from 1 per lead; key 11 is V5, and the stored -100 shows as "-10 mm" in
  // ListBox2, a tenth of the stored number.
  ini.WriteInteger(kProtocolSection, "ST_neg11", -100);
  ini.WriteInteger(kProtocolSection, "T_neg11", 200);
  Tabset(1);
  auto form = Open(500);
  EXPECT_EQ(Items(form->ListBox1), (QStringList{"Negative ST deviation : V5", "T wave low in : V5"}));
  EXPECT_EQ(Items(form->ListBox2), (QStringList{"V5 : ST > -10 mm", "V5 : T < 200 %R"}));
  // One highlight per fired hint.
  EXPECT_EQ(state.HighlightCount, 2);

  const auto& ref = state.EcgHeader.RefPoints;
  // Each expected range runs between two stored reference points: the ST hint from the QRS end to
  // the T onset, the T hint from the T onset to the T end.
  const int expected[2][2] = {{ref[kQrsEnd], ref[kTOnset]}, {ref[kTOnset], ref[kTEnd]}};
  // The first hint clicked, the second reached with the Down key: each is
  // shown once as the selection reaches it.
  for (int line = 0; line < 2; ++line) {
    // Reset before each selection so the test can see that reaching a hint resets the page offset
    // to 0.
    state.PageOffset = 750;
    if (line == 0) {
      form->ListBox1->setCurrentRow(0);
    } else {
      // A real key event through the list moves the selection the way the user's Down key does, so
      // the hint is handled from the selection change rather than a direct handler call.
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QCoreApplication::sendEvent(form->ListBox1, &down);
    }
    EXPECT_EQ(state.ViewMode, 11);
    EXPECT_EQ(state.PageOffset, 0);
    EXPECT_EQ(state.HighlightFrom, expected[line][0]);
    EXPECT_EQ(state.HighlightTo, expected[line][1]);
    EXPECT_EQ(form->ListBox1->currentRow(), line);
  }
  // One repaint per hint shown, so neither selection shows its hint twice.
  EXPECT_EQ(viewerRepaints, 2);

  // Another tab clears the highlight.
  form->TabSet1->SetTabIndex(kTabPersonal);
  // Leaving the hint tab sets both ends of the highlight to 100, the same values the no-hint line
  // leaves.
  EXPECT_EQ(state.HighlightFrom, 100);
  EXPECT_EQ(state.HighlightTo, 100);
}

TEST_F(ProtocolFormTest, AHintClickChangesNothingOutsideTheSideBySideView) {
  IniFile(kSettingsFileName).WriteInteger(kProtocolSection, "ST_neg11", -100);
  Tabset(1);
  // Left edge 1 is not the side-by-side view, so the hint click below must leave the view mode and
  // the viewer alone.
  auto form = Open(1);
  state.ViewMode = 20;
  form->ListBox1->setCurrentRow(0);
  // The handler is also called directly, after the selection change, and still changes nothing.
  form->ListBox1Click();
  EXPECT_EQ(state.ViewMode, 20);
  EXPECT_EQ(viewerRepaints, 0);
}

TEST_F(ProtocolFormTest, TheNoHintLineShowsTheOverviewWithoutHighlight) {
  Tabset(1);
  auto form = Open(500);
  // Set beforehand so the click is seen to overwrite it.
  state.HighlightFrom = 5;
  form->ListBox1->setCurrentRow(0);
  form->ListBox1Click();
  // The no-hints line switches to view mode 20 rather than 11 and shows no range.
  EXPECT_EQ(state.ViewMode, 20);
  EXPECT_EQ(state.HighlightFrom, 100);
  EXPECT_EQ(state.HighlightTo, 100);
}

// --- the conclusion tab ------------------------------------------------------------------

TEST_F(ProtocolFormTest, TheConclusionTabListsTheProposalsWithTheirFormulas) {
  // Three pathologies: the first is not proposed for this record, the second is proposed without
  // formula lines, the third is proposed through its two formula lines.
  WriteProtocol(
      "[Tachycardia]\r\nE1=100\r\n"
      "[Sinus rate]\r\nE1=60\r\nE10=100\r\n"
      "[Any R in II]\r\nL0=(R2>0) // tall\r\nL1=OR(R2<1) // or not\r\n");
  auto form = Open();
  EXPECT_EQ(Items(form->ListBox3), (QStringList{"Tachycardia", "Sinus rate", "Any R in II"}));
  QStringList expected{"Sinus rate", "Any R in II"};
  const auto& m = state.LeadMeasurements;
  // The V1 line is added after the proposals only when the record's S in V1 is below its R, so the
  // expectation follows the measured values rather than assuming either.
  if (m[kRowS][kLeadV1] < m[kRowR][kLeadV1]) expected << "V1 : R>S";
  EXPECT_EQ(Items(form->ListBox1), expected);
  // The formula lines are joined without their "//" comments; a proposal without L lines gets an
  // empty formula row so both lists keep the same row for each proposal.
  EXPECT_EQ(Items(form->ListBox2), (QStringList{"", "(R2>0)OR(R2<1)"}));
  EXPECT_EQ(form->ListBox1->item(1)->toolTip(), "(R2>0)OR(R2<1)");
  EXPECT_EQ(dialogs->Messages(), QStringList());

  // The user's memo line survives the next activation, which lists afresh.
  form->ArrowBitBtnClick();
  form->Activate();
  EXPECT_EQ(Items(form->ListBox1), expected);
  EXPECT_TRUE(form->Memo1->toPlainText().endsWith("Sinus rate"));
}

TEST_F(ProtocolFormTest, WithoutAProtocolFileTheLanguagesMessageAndNoProposal) {
  // With the file gone and language 4 chosen, the missing-file message uses that language's
  // wording and the protocol file name set for it.
  QFile::remove(prefix.WindowsDir() + "/EcgPrtEn.ini");
  state.settings.Taal = 4;
  state.settings.ProtocolFileName = QStringLiteral("EcgPrtFr.ini");
  auto form = Open();
  EXPECT_EQ(dialogs->Messages(), QStringList{"...\\Windows\\EcgPrtFr.ini pas trouvé"});
  const auto& m = state.LeadMeasurements;
  EXPECT_EQ(Items(form->ListBox1),
            QStringList{m[kRowS][kLeadV1] < m[kRowR][kLeadV1] ? QString("V1 : R>S") : QString("ECG normal ")});
  EXPECT_EQ(form->ListBox2->count(), 0);
}

TEST_F(ProtocolFormTest, APathologyWithABadBoundIsReportedAndTheListStopsThere) {
  // The bound of "Broken" is no number: one message names that pathology in quotes, "Sinus rate"
  // before it is still proposed, and "Later" after it is never read.
  WriteProtocol(
      "[Sinus rate]\r\nE1=60\r\n"
      "[Broken]\r\nE7=l20\r\n"
      "[Later]\r\n");
  auto form = Open();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("\"Broken\"")) << dialogs->Messages()[0].toStdString();
  EXPECT_EQ(Items(form->ListBox1), QStringList{"Sinus rate"});
}

// A file that is no conclusion protocol is named damaged, by its drive and
// its first bad line; nothing is proposed from it, not even "normal".
TEST_F(ProtocolFormTest, ADamagedProtocolFileIsNamedAndProposesNothing) {
  const struct {
    const char* label;
    QByteArray file;
    const char* line;
  } cases[] = {
      {"binary data", QByteArray("[A]\r\nE1=\x01\x02\xff\r\n", 13), "Line 2 (\"E1=??\xc3\xbf\"): it holds characters"},
      {"a section name without its bracket", "[Sinus rate]\r\nE1=60\r\n[Bradycardia\r\nE10=50\r\n",
       "Line 3 (\"[Bradycardia\"): the section name has no closing \"]\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Cleared per case so each case must produce exactly one message of its own.
    dialogs->Clear();
    WriteProtocol(c.file);
    auto form = Open();
    ASSERT_EQ(dialogs->Messages().size(), 1);
    const QString message = dialogs->Messages()[0];
    EXPECT_TRUE(message.startsWith("The conclusion protocol \"C:\\windows\\EcgPrtEn.ini\" is damaged"))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.line))) << message.toStdString();
    // A damaged file leaves both the proposals and the list of pathology names empty, so not even
    // a normal line is proposed.
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(form->ListBox3->count(), 0);
  }
}

// The limits and words of the protocol editor: a pathology holding a line no
// window could show stops the list there, as a formula error does.
TEST_F(ProtocolFormTest, APathologyOverTheLimitsIsReportedAsTheEditorReportsIt) {
  // The formula line holds "(R1>1) // " (10 characters) plus 1 << 20 = 1048576 letters, giving the
  // 1048586 the message reports against the limit of 2047.
  WriteProtocol("[Sinus rate]\r\nE1=60\r\n[Huge]\r\nL0=(R1>1) // " + QByteArray(1 << 20, 'r') + "\r\n[Later]\r\n");
  auto form = Open();
  EXPECT_EQ(dialogs->Messages(), QStringList{"Pathology \"Huge\": line 1 of the formula has 1048586 characters; it "
                                             "may hold at most 2047."});
  // As with a bad bound, the proposal before the oversized pathology is kept and the list stops
  // there.
  EXPECT_EQ(Items(form->ListBox1), QStringList{"Sinus rate"});
}

// --- confirmation, reduced writer and result tabs ---------------------------------------

TEST_F(ProtocolFormTest, OkConfirmsIntoTheLoadedRecordingAndTheWorkFolder) {
  QDir().mkpath(prefix.Path() + "/c/work");
  QDir().mkpath(prefix.Path() + "/c/ecgs");
  // The work folder is given as a drive path; the prefix maps it to prefix/c/work, where the
  // report is written.
  state.settings.WorkDir = "C:\\WORK";
  const QString recording = prefix.Path() + "/c/ecgs/PAT1.ECG";
  fixtures::WriteRecordingFile(recording, {fixtures::MakeRecord(ecg)});
  state.currentDir.Set(prefix.Path() + "/c/ecgs");
  state.CurrentEcgFile = "PAT1.ECG";
  state.RecordIndex = 0;
  Tabset(1);
  auto form = Open();
  // The default confirm service is replaced by one that runs Confirm directly on the form.
  form->Services().confirm = [](TProtocolForm& f) { f.Confirm(); };
  // An empty first name is confirmed as "-", both in the edit and in the recording's text block.
  form->Edit113->clear();
  form->Memo1->setPlainText("Confirmed line");
  form->OKBitBtnClick();

  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->Edit113->text(), "-");
  EXPECT_EQ(dialogs->Messages(), QStringList());
  EXPECT_EQ(SettingsInt("SETUP", "Tabset"), 1);
  // The recording is read back from disk and its text block decoded at its fixed offset, so the
  // check covers what was written, not what is in memory.
  const QByteArray bytes = fixtures::ReadBytes(recording);
  EcgTextBlock text;
  DecodeTextBlock(QByteArrayView(bytes).sliced(kTextBlockOffset), text);
  EXPECT_EQ(FixedFieldToTrimmedString(text.HeaderLines[0]), "Confirmed line");
  EXPECT_EQ(FixedFieldToTrimmedString(text.PatientFirstName), "-");
  const QStringList report = ReadTextLines(prefix.Path() + "/c/work/Protocol.txt");
  // The report's patient line joins the name with the "-" written for the empty first name; its
  // fourth line repeats the rate from the first value edit.
  EXPECT_EQ(report.value(1), "PATIENT : Janssen -");
  EXPECT_EQ(report.value(3), "Fr : " + form->ValueEdits[0]->text());
  EXPECT_EQ(report.last(), "Confirmed line");
}

TEST_F(ProtocolFormTest, AConfirmationThatFailsSaysSoAndKeepsTheWindowOpen) {
  state.settings.WorkDir = "C:\\WORK";
  // With no such recording the update fails after the report was already written, which the last
  // assertion checks.
  state.CurrentEcgFile = "GONE.ECG";  // not there
  QDir().mkpath(prefix.Path() + "/c/work");
  auto form = Open();
  form->Services().confirm = [](TProtocolForm& f) { f.Confirm(); };
  form->OKBitBtn->click();  // through the event barrier, as the user's click
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].startsWith("The recording was not updated")) << dialogs->Messages()[0].toStdString();
  // A failed confirmation shows its message and leaves the window open instead of hiding it.
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(QFile::exists(prefix.Path() + "/c/work/Protocol.txt"));
}

TEST_F(ProtocolFormTest, TheHiddenButtonRewritesProtocolTextAloneAndTheWindowStays) {
  QDir().mkpath(prefix.Path() + "/c/work");
  state.settings.WorkDir = "C:\\WORK";
  auto form = Open(500);
  // The hidden button writes only Protocol.txt: no XML file appears, nothing is confirmed and the
  // window stays shown.
  form->InvisibleButton->click();
  const QStringList report = ReadTextLines(prefix.Path() + "/c/work/Protocol.txt");
  // The number between parentheses follows an empty label here.
  EXPECT_EQ(report.value(2), "BIRTHDATE : 01/02/1950 (  : 123456 )");
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(QFile::exists(prefix.Path() + "/c/work/Protocol.xml"));
}

TEST_F(ProtocolFormTest, AResultTabListsItsComparatorFileOrSaysItIsMissing) {
  QDir().mkpath(prefix.Path() + "/c/work");
  state.settings.WorkDir = "C:\\WORK";
  prefix.WriteFile("c/work/2.cmp", "LIB7.ECG\r\nScore 12\r\n");
  auto form = Open();
  // Tab captions are replaced so indices 3 and 4 exist; index 3 lists 2.cmp, so the file is
  // numbered by the tab index less one, not by the caption.
  form->TabSet1->SetTabs({"CONC", "HINT", "PERS", "1", "2"});
  form->TabSet1->SetTabIndex(3);
  EXPECT_EQ(Items(form->ListBox1), (QStringList{"LIB7.ECG", "Score 12"}));
  // After a comparator file is listed the selection is on its last line.
  EXPECT_EQ(form->ListBox1->currentRow(), 1);
  form->TabSet1->SetTabIndex(4);
  // Index 4 would read 3.cmp, which is absent: the list is emptied and one message says so.
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_EQ(dialogs->Messages(), QStringList{".cmp file not found"});
}

TEST_F(ProtocolFormTest, ArrowCopiesTheSelectedOrFirstLineIntoTheMemo) {
  Tabset(1);
  auto form = Open();
  form->Memo1->clear();
  // With no row selected the arrow copies the first line, here the no-hints line.
  form->ArrowBitBtnClick();
  EXPECT_EQ(form->Memo1->toPlainText(), kNoHintsLine);
  form->TabSet1->SetTabIndex(kTabPersonal);
  form->ListBox1->clear();
  // The list is cleared by hand, so the memo keeps only what the earlier arrow press added.
  form->ArrowBitBtnClick();  // an empty list adds nothing
  EXPECT_EQ(form->Memo1->toPlainText(), kNoHintsLine);
}

TEST_F(ProtocolFormTest, CancelSetsTheFlagAndClosesTheNeighboursOnlyInTheSideBySideView) {
  for (int left : {1, 500}) {
    int closed = 0;
    state.ProtocolCancelled = 0;
    auto form = Open(left);
    // The service throws to show that Cancel swallows the error and still hides the window; it is
    // called only when the left edge is above 400.
    form->Services().closeNeighbours = [&] {
      ++closed;
      throw InOutError("gone");
    };
    form->CancelBitBtnClick();
    // The cancelled flag is set to 1 in both views.
    EXPECT_EQ(state.ProtocolCancelled, 1);
    EXPECT_EQ(closed, left > 400 ? 1 : 0);
    EXPECT_FALSE(form->Visible());
  }
}

// --- automatic mode --------------------------------------------------------------------

TEST_F(ProtocolFormTest, AutomaticModeConfirmsOnceAfterOneTickAndClosesPlacedFromTheScreen) {
  int confirmed = 0;
  ProtocolWindowLayout seen;
  QStringList menus;
  bool compHidden = false;
  ProtocolServices services;
  // The confirm service records the window's geometry, its visible menu bars and the comparator's
  // visibility at the moment of confirmation, since the window is gone once the call returns.
  services.confirm = [&](TProtocolForm& form) {
    ++confirmed;
    seen.window = WindowPlacement{form.Left(), form.Top(), form.Width(), form.Height()};
    seen.listBox1 = {form.ListBox1->x(), form.ListBox1->y(), form.ListBox1->width(), form.ListBox1->height()};
    seen.listBox2 = {form.ListBox2->x(), form.ListBox2->y(), form.ListBox2->width(), form.ListBox2->height()};
    seen.memo1 = {form.Memo1->x(), form.Memo1->y(), form.Memo1->width(), form.Memo1->height()};
    for (QMenuBar* bar : form.MainMenus) {
      if (!bar->isHidden()) menus << bar->objectName();
    }
    compHidden = form.Comp->isHidden();
  };
  state.settings.Taal = 4;
  QElapsedTimer clock;
  clock.start();
  // The call returns only after the window has confirmed by itself and closed; the elapsed time of
  // at least 250 ms shows the confirmation waited for a timer tick rather than running on show.
  EXPECT_EQ(OpenProtocolWindow(state, ProtocolMode::Automatic, services), mrOk);
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_EQ(confirmed, 1);

  const ProtocolWindowLayout expected = ProtocolWindowLayoutFor(1024, 768);
  // At 1024 by 768 the window fills the screen from (1, 1), 1023 wide and 724 high; the lists and
  // memo take the layout computed for that size.
  EXPECT_EQ(seen.window, (WindowPlacement{1, 1, 1023, 724}));
  EXPECT_EQ(seen.listBox1, expected.listBox1);
  EXPECT_EQ(seen.listBox2, expected.listBox2);
  EXPECT_EQ(seen.memo1, expected.memo1);
  // With language 4 only MainMenu4 is visible, and the comparator stays hidden.
  EXPECT_EQ(menus, QStringList{"MainMenu4"});
  EXPECT_TRUE(compHidden);
}

TEST_F(ProtocolFormTest, AFailingAutomaticConfirmationIsReportedOnceAndNotRetried) {
  int confirmed = 0;
  ProtocolServices services;
  services.confirm = [&](TProtocolForm&) {
    ++confirmed;
    // The error text of the exception is what the message shows, unchanged.
    throw ConvertError("'x' is not a valid integer value");
  };
  // The window stays open after the failure; the user leaves it once its
  // timer would have ticked again.
  WhenShown<TProtocolForm>([&confirmed](TProtocolForm& form) {
    // Waits until the first confirmation has run, then lets three more timer intervals pass so a
    // retry would have had time to happen before the user cancels.
    PumpUntil([&confirmed] { return confirmed > 0; }, "the automatic confirmation");
    PumpWhileATimerTicks(form.Timer1->Interval(), 3);
    form.CancelBitBtnClick();
  });
  // Leaving by Cancel gives mrCancel even in automatic mode, and the count of 1 shows the failed
  // confirmation was not repeated.
  EXPECT_EQ(OpenProtocolWindow(state, ProtocolMode::Automatic, services), mrCancel);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(dialogs->Messages(), QStringList{"'x' is not a valid integer value"});
}

TEST_F(ProtocolFormTest, TheInteractiveWindowWaitsForTheUser) {
  int confirmed = 0;
  ProtocolServices services;
  services.confirm = [&](TProtocolForm&) { ++confirmed; };
  WhenShown<TProtocolForm>([](TProtocolForm& form) {
    // The interactive mode never starts the timer, so nothing confirms until the user presses OK.
    EXPECT_FALSE(form.Timer1->Enabled());
    // The user answers after the automatic window's timer would have ticked.
    PumpWhileATimerTicks(form.Timer1->Interval(), 3);
    // Clicking the button runs the same confirmation once and ends the window with mrOk.
    form.OKBitBtn->click();
  });
  EXPECT_EQ(OpenProtocolWindow(state, ProtocolMode::Interactive, services), mrOk);
  EXPECT_EQ(confirmed, 1);
}

// --- the window of Vantrel16 -------------------------------------------------------------

class Vantrel16ProtocolFormTest : public ProtocolFormTest {
 protected:
  // The previously selected string table is saved before this build's table is selected, and the
  // destructor puts it back so later suites see their own texts.
  Vantrel16ProtocolFormTest() : previousTable_(SelectedStringTable()) {
    state.build = Build::Vantrel16;
    SelectStringTable(Build::Vantrel16);
  }
  ~Vantrel16ProtocolFormTest() override { SelectStringTable(previousTable_); }

 private:
  Build previousTable_;
};

TEST_F(Vantrel16ProtocolFormTest, NoMenuNoComparatorAndAQtcAbove440IsRed) {
  state.settings.Taal = 2;
  auto form = Open();
  // This build shows no menu bar in any language and hides the comparator.
  for (QMenuBar* bar : form->MainMenus) EXPECT_TRUE(bar->isHidden()) << bar->objectName().toStdString();
  EXPECT_TRUE(form->Comp->isHidden());
  // The tooltip states this build's QTc limit of 440.
  EXPECT_EQ(form->ValueEdits[kFieldQtc]->toolTip(), "<440");
  // QT 400 ms at 75 per minute: a QTc of 447, red here (black in the
  // programs whose limit is 460).
  EXPECT_EQ(form->ValueEdits[kFieldQtc]->text(), "447");
  EXPECT_EQ(TextColour(form->ValueEdits[kFieldQtc]), clRed);
  // Language 2 gives the German birthdate label.
  EXPECT_EQ(form->Label12->text(), "GEBURSTDATUM");

  // Nor does the side-by-side view show the comparator.
  auto view = ShowMultiViewProtocolWindow(state, {});
  EXPECT_TRUE(view->Form()->Comp->isHidden());
  for (QMenuBar* bar : view->Form()->MainMenus) EXPECT_TRUE(bar->isHidden());
}

TEST_F(Vantrel16ProtocolFormTest, WhenNoConclusionAppliesTheNormalLineAsksAQuestion) {
  fixtures::SyntheticEcgParams params;
  params.heartRate = 75;
  // With V1 inverted the V1 line is not added, and with no pathology proposed this build's normal
  // line ends in a question mark.
  params.leadFactors[2] = -1;  // V1 upside down: its S outweighs its R
  LoadRecord(params);
  auto form = Open();
  // Checked first so the expectation below rests on the measured V1 values and not on the lead
  // factor alone.
  ASSERT_LT(state.LeadMeasurements[kRowR][kLeadV1], state.LeadMeasurements[kRowS][kLeadV1]);
  EXPECT_EQ(Items(form->ListBox1), QStringList{"Normal ECG ?"});
}

TEST_F(Vantrel16ProtocolFormTest, OkWritesProtocolTextInTheRewritesLayout) {
  QDir().mkpath(prefix.Path() + "/c/work");
  state.settings.WorkDir = "C:\\WORK";
  state.settings.Taal = 2;
  const QString recording = prefix.Path() + "/c/work/PAT1.ECG";
  fixtures::WriteRecordingFile(recording, {fixtures::MakeRecord(ecg)});
  state.currentDir.Set(prefix.Path() + "/c/work");
  state.CurrentEcgFile = "PAT1.ECG";
  state.RecordIndex = 0;
  auto form = Open();
  form->Services().confirm = [](TProtocolForm& f) { f.Confirm(); };
  // Confirms through the same replaced service as in the other builds; only the report layout
  // differs.
  form->OKBitBtnClick();
  EXPECT_EQ(dialogs->Messages(), QStringList());
  const QStringList report = ReadTextLines(prefix.Path() + "/c/work/Protocol.txt");
  EXPECT_EQ(report.value(2), "GEBURSTDATUM : 01/02/1950 (  : 123456 )");
  EXPECT_TRUE(report.value(4).startsWith("AS P : ")) << report.value(4).toStdString();
  // The report of this build contains no character 0xB0 anywhere.
  EXPECT_FALSE(report.join("").contains(QChar(0xB0)));
  // The QTc of 447 is over this build's limit of 440 and its report line ends in an asterisk.
  EXPECT_EQ(report.value(8), "QTC : 447 ms *");
}

TEST_F(Vantrel16ProtocolFormTest, PointsTheRecordingRefusesAreReportedOnceAndTheRecordIsStillMeasured) {
  // Registers the analysis windows so the command below can open the protocol window through the
  // registry.
  RegisterAnalysisWindows(state.windows);
  state.currentDir.Set(prefix.Path() + "/c");
  state.CurrentEcgFile = "GONE.ECG";
  state.RecordIndex = 0;
  // A stored QRS onset of -1 makes the recording's points unusable, so the window takes the points
  // it finds itself.
  state.EcgHeader.RefPoints[kQrsOnset] = -1;
  QString rate;
  WhenShown<TProtocolForm>([&rate](TProtocolForm& form) {
    // Posted with a zero delay so the rate is read after the activation has finished measuring,
    // then the window is left by Cancel.
    QTimer::singleShot(0, &form, [&rate, &form] {
      rate = form.ValueEdits[kFieldRate]->text();
      form.CancelBitBtnClick();
    });
  });
  // The file does not exist, so the attempt to store the found points fails; it is reported once,
  // with the file name in the message.
  EXPECT_TRUE(OpenCommandWindow(state, CommandWindow::ProtocolWindow));
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("GONE.ECG")) << dialogs->Messages()[0].toStdString();
  EXPECT_EQ(rate, "75");
  // The program's own detector found them; they stay in memory.
  const RefPointSet found =
      FindReferencePoints(state.LeadBuffers, state.settings.Filter, ReferenceDetector::PLevelCheck).points;
  EXPECT_TRUE(std::equal(found.begin(), found.end(), state.EcgHeader.RefPoints.begin()));
}

// --- the windows of its menu ------------------------------------------------------------

TEST_F(ProtocolFormTest, ValuesOpensTheTablePlacedFromTheScreenAndMeasuresAgainAfterwards) {
  auto form = Open();
  // Reset so only the activations after the table closes are counted.
  form->activations = 0;
  bool seen = false;
  WhenShown<TShowValForm>([&](TShowValForm& table) {
    seen = true;
    // The table sits at a tenth of the screen from its top left corner and takes three quarters of
    // its width and height: 102, 76, 768 and 576 at 1024 by 768.
    EXPECT_EQ(table.Left(), 102);
    EXPECT_EQ(table.Top(), 76);
    EXPECT_EQ(table.Width(), 768);
    EXPECT_EQ(table.Height(), 576);
    EXPECT_EQ(table.Caption(), "Default");
    EXPECT_EQ(table.HelpBitBtn->text(), "Help");
    EXPECT_EQ(table.OkBitBtn->text(), "OK");
    EXPECT_EQ(table.Edits[0]->text(), "75");
    EXPECT_EQ(table.Edits[6]->text(), "100");
    // Column 4 is headed "R" and row 12 is V6; cell (4, 2) shows the R measured in lead II.
    EXPECT_EQ(table.StringGrid1->Cells(4, 0), "R");
    EXPECT_EQ(table.StringGrid1->Cells(0, 12), "V6");
    EXPECT_EQ(table.StringGrid1->Cells(4, 2), QString::number(state.LeadMeasurements[kRowR][kLeadII]));
    // A typed cell is rewritten by the next activation.
    table.StringGrid1->SetCells(4, 2, "typed");
    // Activating the table again refills every cell from the measurements, overwriting what the
    // user typed.
    table.Activate();
    EXPECT_EQ(table.StringGrid1->Cells(4, 2), QString::number(state.LeadMeasurements[kRowR][kLeadII]));
    table.OkBitBtnClick();
  });
  // Returns after the table closes; the protocol window activates at least once more and stays
  // shown.
  form->Value1Click();
  EXPECT_TRUE(seen);
  EXPECT_GE(form->activations, 1);
  EXPECT_TRUE(form->Visible());
}

TEST_F(ProtocolFormTest, HintsOpensTheGridAndTheWindowReloadsWhatItStored) {
  Tabset(1);
  auto form = Open();
  // Standard values, then OK: stored, and the hints follow them.
  WhenShown<TSetupGridForm>([](TSetupGridForm& grid) {
    // No Q key is stored for column 1 yet, so the grid shows the default of 25.
    EXPECT_EQ(grid.StringGrid1->Cells(1, 1), "25");  // the missing-key default
    // Column 11 is V5 and row 4 is ST+; with a threshold of -5 the positive ST hint fires for V5.
    grid.StringGrid1->SetCells(11, 4, "-5");          // ST+ of V5: every ST fires
    grid.OkBitBtnClick();
  });
  // After OK the grid writes every cell, so the untouched Q of column 1 is stored as 25 as well,
  // and the protocol window reloads the thresholds and relists its hints.
  form->Hints1Click();
  EXPECT_EQ(SettingsInt("PROTOCOL", "ST_pos11"), -5);
  EXPECT_EQ(SettingsInt("PROTOCOL", "Q_sens1"), 25);
  // Key 11 lands at index 10 of the table in memory: the settings keys count leads from 1, the
  // array from 0.
  EXPECT_EQ(state.HintThresholds[kStPos][10], -5);
  EXPECT_EQ(Items(form->ListBox1), QStringList{"Positive ST deviation : V5"});
}

// The Help buttons of the protocol window, its values table and its
// threshold grid open the help page, as the main window's Help does.
TEST_F(ProtocolFormTest, EveryHelpButtonOpensTheHelpPage) {
  int helpOpened = 0;
  // Registers a help page that only counts, so each Help button is seen to reach the same registry
  // entry.
  state.windows.Register(CommandWindow::HelpDocument, [&](AppState&) { ++helpOpened; });
  auto form = Open();
  form->HelpBitBtn->click();
  EXPECT_EQ(helpOpened, 1);
  WhenShown<TShowValForm>([](TShowValForm& table) {
    table.HelpBitBtn->click();
    table.OkBitBtnClick();
  });
  form->Value1Click();
  EXPECT_EQ(helpOpened, 2);
  WhenShown<TSetupGridForm>([](TSetupGridForm& grid) {
    grid.HelpBitBtn->click();
    grid.CancelBitBtnClick();
  });
  form->Hints1Click();
  EXPECT_EQ(helpOpened, 3);
}

class SetupGridFormTest : public ProtocolFormTest {
 protected:
  std::unique_ptr<TSetupGridForm> OpenGrid() {
    // Thresholds are loaded into the state before the grid is created, since the grid shows what
    // the state holds.
    LoadProtocolThresholds(state);
    auto grid = CreateForm<TSetupGridForm>(state);
    grid->Show();
    QCoreApplication::processEvents();
    return grid;
  }
  QByteArray SettingsBytes() const {
    QFile f(IniFile(kSettingsFileName).FileName());
    // An unreadable or absent settings file gives empty bytes, which still compare correctly
    // between a before and an after.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(SetupGridFormTest, ShowsTheThresholdsWithTheirHeadingsAndTexts) {
  // T_neg3 lands in column 3, row 3 (T-) of the grid.
  IniFile(kSettingsFileName).WriteInteger(kProtocolSection, "T_neg3", 17);
  auto grid = OpenGrid();
  EXPECT_EQ(grid->Caption(), "Setup for the hints of the protocol");
  EXPECT_EQ(grid->DefaultButton->text(), "Standard");
  EXPECT_EQ(grid->OkBitBtn->text(), "&Ok");
  EXPECT_EQ(grid->CancelBitBtn->text(), "&Cancel");
  const QStringList rows = {"", "Q", "T+", "T-", "ST+", "ST-"};
  for (int r = 1; r < 6; ++r) EXPECT_EQ(grid->StringGrid1->Cells(0, r), rows[r]);
  EXPECT_EQ(grid->StringGrid1->Cells(4, 0), "AVR");
  EXPECT_EQ(grid->StringGrid1->Cells(3, 3), "17");
  // Column 12, row 5 (ST-) has no stored key and shows 20.
  EXPECT_EQ(grid->StringGrid1->Cells(12, 5), "20");
  EXPECT_EQ(grid->width(), kSetupGridClientWidth);
  EXPECT_EQ(grid->height(), kSetupGridClientHeight);
}

TEST_F(SetupGridFormTest, StandardValuesNeedAYesAndAnOk) {
  // Writes a key first, so the settings file has content before the snapshot taken next.
  IniFile(kSettingsFileName).WriteInteger(kSetup, "Taal", 3);
  const QByteArray before = SettingsBytes();
  {
    // No: nothing changes.
    auto grid = OpenGrid();
    // The scripted No is used for the first question only; the next click gets the Yes that the
    // test comment describes.
    dialogs->Answer(ScriptedAnswer::Button(mrNo));
    grid->DefaultButtonClick();
    EXPECT_EQ(grid->StringGrid1->Cells(1, 1), "25");
    EXPECT_EQ(dialogs->Messages(), QStringList{"Use default values ?"});
    // Yes, then Cancel: the grid changed, the settings did not.
    grid->DefaultButtonClick();
    // Standard values differ by lead: column 1 gets Q 30 and T- 14, while Q_sens7 below stays 25.
    EXPECT_EQ(grid->StringGrid1->Cells(1, 1), "30");
    EXPECT_EQ(grid->StringGrid1->Cells(1, 3), "14");  // T- of D1
    // Cancel discards the standard values shown in the grid: the settings file is byte for byte
    // unchanged.
    grid->CancelBitBtnClick();
    EXPECT_EQ(SettingsBytes(), before);
  }
  {
    auto grid = OpenGrid();
    // Yes and then OK store all standard values, so a freshly loaded state equals the standard
    // table.
    grid->DefaultButtonClick();
    grid->OkBitBtnClick();
  }
  AppState reloaded;
  LoadProtocolThresholds(reloaded);
  EXPECT_EQ(reloaded.HintThresholds, StandardHintThresholds());
  EXPECT_EQ(SettingsInt("PROTOCOL", "Q_sens6"), 30);
  EXPECT_EQ(SettingsInt("PROTOCOL", "Q_sens7"), 25);
}

// The grid's caption and the question that overwrites all 60 values are
// worded in every language; a language without the text (a Taal an edited
// settings file holds) asks in English rather than with an empty box.
TEST_F(SetupGridFormTest, CaptionAndStandardQuestionInEveryLanguage) {
  struct Row {
    int taal;
    const char* caption;   // UTF-8
    const char* question;  // UTF-8
  };
  const Row rows[] = {
      {1, "Instellingen voor de hints van het protocol", "Standaardwaarden gebruiken ?"},
      {2, "Einstellungen für die Hinweise des Protokolls", "Standardwerte verwenden ?"},
      {3, "Setup for the hints of the protocol", "Use default values ?"},
      {4, "Configuration des indications du protocole", "Utiliser les valeurs par défaut ?"},
      {5, "", "Use default values ?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.taal);
    state.settings.Taal = row.taal;
    auto grid = OpenGrid();
    EXPECT_EQ(grid->Caption(), QString::fromUtf8(row.caption));
    dialogs->Answer(ScriptedAnswer::Button(mrNo));
    grid->DefaultButtonClick();
    // The last message is the question asked for this language; Taal 5 has no caption text and
    // asks in English.
    EXPECT_EQ(dialogs->Messages().value(dialogs->Messages().size() - 1), QString::fromUtf8(row.question));
  }
}

TEST_F(SetupGridFormTest, ACellThatIsNoNumberKeepsTheWindowOpenAndStoresNothing) {
  auto grid = OpenGrid();
  const QByteArray before = SettingsBytes();
  const HintThresholdTable inMemory = state.HintThresholds;
  // A valid entry together with an invalid one shows that nothing is stored when any cell fails.
  grid->StringGrid1->SetCells(1, 1, "40");
  grid->StringGrid1->SetCells(5, 3, "abc");
  // Clicking the button and pumping events runs the check the same way as the user's click.
  grid->OkBitBtn->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages().value(0).contains("'abc'"));
  EXPECT_EQ(SettingsBytes(), before);
  // Neither the file nor the thresholds in memory change, so the check must come before any write.
  EXPECT_EQ(state.HintThresholds, inMemory);
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(grid->StringGrid1->Cells(1, 1), "40");  // the user's entries stay
}

// --- geometry ------------------------------------------------------------------------------

TEST(ProtocolWindowRulesTest, GeometryFollowsTheScreenSize) {
  struct Case {
    int w, h;
    WindowPlacement window;
    int half;
    WindowPlacement table;
  };
  // The expected values follow one pattern: the window starts at (1, 1) and is one pixel narrower
  // and 44 pixels lower than the screen, each list takes half the width (1366 gives 683), and the
  // table is a tenth in from each edge and three quarters of each size, truncated (1366 gives 136
  // and 1024).
  const Case cases[] = {
      {1024, 768, {1, 1, 1023, 724}, 512, {102, 76, 768, 576}},
      {800, 600, {1, 1, 799, 556}, 400, {80, 60, 600, 450}},
      {1920, 1080, {1, 1, 1919, 1036}, 960, {192, 108, 1440, 810}},
      {1366, 768, {1, 1, 1365, 724}, 683, {136, 76, 1024, 576}},
  };
  for (const Case& c : cases) {
    const ProtocolWindowLayout l = ProtocolWindowLayoutFor(c.w, c.h);
    EXPECT_EQ(l.window, c.window) << c.w;
    EXPECT_EQ(l.listBox1.left, 0);
    EXPECT_EQ(l.listBox1.width, c.half);
    EXPECT_EQ(l.listBox2.left, c.half);
    EXPECT_EQ(l.listBox2.width, c.half);
    // The memo's width does not depend on the screen: it is always twice its design width.
    EXPECT_EQ(l.memo1.width, 2 * kMemo1Design.width);
    // The lists reach down to the window's bottom without passing it.
    EXPECT_LE(l.listBox1.top + l.listBox1.height, *c.window.height);
    EXPECT_EQ(ValueTablePlacement(c.w, c.h), c.table) << c.w;
  }
  // 400 is the last left edge still treated as the single-window view; 401 is the first
  // side-by-side one.
  EXPECT_FALSE(InMultiWindowView(400));
  EXPECT_TRUE(InMultiWindowView(401));
}

}  // namespace
}  // namespace vantrel
