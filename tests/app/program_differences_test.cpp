// What the programs do differently in the routines they share, from one
// table: the main window's row after a new recording (the same in all), how
// the multi-window view opens and closes, the work-directory command, the end of a
// comparator run, the protocol window's QT hint and lead I's baseline in the
// axis amplitude. Each case runs the shared routine under every program.

#include <gtest/gtest.h>

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include "analysis/comparator.h"
#include "analysis/comparator_calibration.h"
#include "analysis/measurements.h"
#include "analysis/protocol_form.h"
#include "analysis/vergelijk_form.h"
#include "app/main_commands.h"
#include "app/main_menu_table.h"
#include "app/main_window.h"
#include "app/main_window_logic.h"
#include "core/fixed_fields.h"
#include "core/multi_view.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "tests/analysis/comparator_library_fixture.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

struct ProgramRow {
  Build build;
  bool protocolShownOnce;       // the view's protocol window is shown only after the other two
  bool viewClosesAtOnce;        // a click on the main window closes a view just opened
  bool directoryKeepsList;      // confirming an unchanged work directory refreshes nothing
  bool runEndsWithHistograms;   // a comparator run ends with the lamp's histograms
  const char* qtHint;
  int axisAmplitudeAtStart;     // lead I's kind-1 amplitude of a window starting at sample 1
};

const ProgramRow kPrograms[] = {
    {Build::Vantrel32, false, false, false, false, "320-400", 600},
    {Build::Vantrel32N, true, true, true, true, "320-420", 700},
    {Build::Vantrel16, false, false, false, false, "320-400", 600},
};

std::string RowName(const ::testing::TestParamInfo<ProgramRow>& info) {
  return BuildName(info.param.build).toStdString();
}

const fixtures::SyntheticEcg& Ecg() {
  static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
  return ecg;
}

void WriteRecording(const QString& path, const QString& name, const RefPointArray& points = {40, 50, 60, 75, 100,
                                                                                              130, 190}) {
  fixtures::RecordText t;
  t.name = name;
  t.lines = {"Sinus rhythm of " + name};
  QDir().mkpath(QFileInfo(path).absolutePath());
  fixtures::WriteRecordingFile(path, {fixtures::MakeRecord(Ecg(), t, points)});
}

// --- the main window ---------------------------------------------------------------------

// Six recordings (Aarts .. Fransen, rows 1 to 6) in C:\Work, a 1024 x 768
// screen, scripted dialogs and the real main window of the program.
class MainWindowDifferences : public ::testing::TestWithParam<ProgramRow> {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\nDir1=C:\\Other\r\n");
    for (int i = 0; i < 6; ++i) WriteRecording(File(i + 1), kNames[i]);
    window = StartMainWindow(state);
  }
  void TearDown() override {
    SetCommandWindowObserver(nullptr);
    window.reset();
    ResetScreenSize();
  }
  QString File(int n) const { return workDir + QString("/%1.ecg").arg(n); }
  void ClickMainWindow() {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 300), QPointF(5, 300), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
  }
  int Row() const { return window->EcgList->Row(); }

  static constexpr const char* kNames[6] = {"Aarts", "Bakker", "Claes", "Dekker", "Evers", "Fransen"};
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha", "PDF file"}};
  QString workDir = prefix.Path() + "/c/Work";
  AppState state{GetParam().build};
  std::unique_ptr<TTERMINAL> window;
};

// No program returns to the row the view was opened from: every activation
// keeps the recording selected last, here the one a new recording selected.
TEST_P(MainWindowDifferences, ActivationKeepsTheRowANewRecordingSelectedHeldToTheList) {
  window->EcgList->SetRow(5);
  window->ManySpeedButtonClick();
  CloseMultiView(state);
  EXPECT_EQ(Row(), 5);

  // A new recording selects its own row when it ends.
  SetCommandWindowObserver([&](CommandWindow w) {
    if (w == CommandWindow::RecordingWindow) {
      WriteRecording(File(7), "Zeeman");
      state.CurrentEcgFile = "7.ecg";
    }
    if (w == CommandWindow::ReferenceEditor) {
      EXPECT_EQ(Row(), 7);
    }
    return false;
  });
  window->OpnameClick();
  SetCommandWindowObserver(nullptr);
  EXPECT_EQ(Row(), 7);
  window->RunActivation();
  EXPECT_EQ(Row(), 7);

  // The list shrank below the selected row: its last row.
  for (int n : {4, 5, 6, 7}) ASSERT_TRUE(QFile::remove(File(n)));
  window->RunActivation();
  EXPECT_EQ(window->EcgList->RowCount(), 4);
  EXPECT_EQ(Row(), 3);
}

TEST_P(MainWindowDifferences, TheViewShowsItsProtocolLastAndMayCloseAtOnce) {
  const ProgramRow& p = GetParam();
  std::optional<bool> protocolShownBeforeTheOthers;
  SetCommandWindowObserver([&](CommandWindow w) {
    if (w == CommandWindow::RhythmStrip) protocolShownBeforeTheOthers = state.multiView->protocol->Visible();
    return true;
  });
  window->EcgList->SetRow(2);
  window->ManySpeedButtonClick();
  SetCommandWindowObserver(nullptr);
  ASSERT_TRUE(protocolShownBeforeTheOthers.has_value());
  EXPECT_EQ(*protocolShownBeforeTheOthers, !p.protocolShownOnce);
  ASSERT_TRUE(MultiViewOpen(state));
  EXPECT_TRUE(state.multiView->protocol->Visible());
  EXPECT_TRUE(state.multiView->viewer->Visible());
  EXPECT_TRUE(state.multiView->rhythm->Visible());
  EXPECT_EQ(state.MultiViewDone, p.viewClosesAtOnce ? 1 : 0);

  window->Edit1->setText("Fra");  // the user searched meanwhile
  dialogs->Clear();
  ClickMainWindow();
  if (p.viewClosesAtOnce) {
    // Announced, then the 30-character name field as stored, blanks included.
    EXPECT_EQ(dialogs->Messages(), (QStringList{"invisible", QString("Bakker").leftJustified(30)}));
    EXPECT_EQ(state.multiView, nullptr);
    EXPECT_EQ(state.MultiViewDone, 0);
    // The search takes the name without its padding and finds the row.
    EXPECT_EQ(window->Edit1->text(), "Bakker");
    EXPECT_EQ(Row(), 2);
  } else {
    // Only the protocol window's OK readies the view for closing.
    EXPECT_TRUE(dialogs->Messages().isEmpty());
    EXPECT_TRUE(MultiViewOpen(state));
    EXPECT_EQ(window->Edit1->text(), "Fra");
  }
}

TEST_P(MainWindowDifferences, TheDirectoryCommandRefreshesForAnotherDirectory) {
  const ProgramRow& p = GetParam();
  QDir().mkpath(prefix.Path() + "/c/Other");
  WriteRecording(prefix.Path() + "/c/Other/1.ecg", "Other");
  QString chosen;  // what the user picks in the dialog; empty: nothing changed
  SetCommandWindowObserver([&](CommandWindow w) {
    if (w == CommandWindow::DirectoryDialog && !chosen.isEmpty()) state.settings.WorkDir = chosen;
    return false;
  });
  window->EcgList->SetRow(4);
  if (!ProgramHasCommand(p.build, MainCommand::Directory1Click)) {
    // A program without the command: nothing opens, nothing changes.
    bool opened = false;
    SetCommandWindowObserver([&](CommandWindow) { return opened = true; });
    window->RunCommand(MainCommand::Directory1Click);
    EXPECT_FALSE(opened);
    EXPECT_EQ(Row(), 4);
    return;
  }
  window->RunCommand(MainCommand::Directory1Click);
  // Reindex writes MIJNPAT and the list selects row 1 afterwards.
  EXPECT_EQ(FileExists(workDir + "/MIJNPAT"), !p.directoryKeepsList);
  EXPECT_EQ(Row(), p.directoryKeepsList ? 4 : 1);

  chosen = "C:\\WORK";  // the same folder typed otherwise is another text
  window->EcgList->SetRow(4);
  window->RunCommand(MainCommand::Directory1Click);
  EXPECT_TRUE(FileExists(workDir + "/MIJNPAT"));
  EXPECT_EQ(Row(), 1);

  chosen = "C:\\Other";
  window->RunCommand(MainCommand::Directory1Click);
  EXPECT_EQ(window->EcgList->RowCount(), 2);
  EXPECT_EQ(window->EcgList->Cells(0, 1), "Other");
}

INSTANTIATE_TEST_SUITE_P(Programs, MainWindowDifferences, ::testing::ValuesIn(kPrograms), RowName);

// --- the comparator, the protocol window and the measurements --------------------------------

// The comparator's small library (C:\ECGLIB) and the current recording,
// loaded.
class AnalysisDifferences : public ::testing::TestWithParam<ProgramRow> {
 protected:
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state{GetParam().build};
  testing::ComparatorLibrary fixture{state, prefix.Path()};
};

TEST_P(AnalysisDifferences, AComparatorRunEndsWithTheCalibrationHistograms) {
  const ProgramRow& p = GetParam();
  // Without the calibration file the run's results stay and the program
  // that draws the histograms says the file is missing.
  {
    TVergelijkForm form(state);
    form.Activate();
    form.StartSpeedButtonClick();
    EXPECT_EQ(form.RankedColumns[0]->count(), 101);
    EXPECT_EQ(form.Label2->text(), "2");
    EXPECT_EQ(dialogs->Messages(),
              p.runEndsWithHistograms ? QStringList{kNormalisationMissingMessage} : QStringList{});
  }
  // The calibration writes DONOTDEL.fil, the comparator looks for
  // DONOTDEL.Fil: any case of folder and file is found.
  NormalisationHistograms histograms{};
  for (int block = 0; block < kHistogramBlocks; ++block) histograms[block][10 + block] = 40;
  MakeFolders(prefix.Path() + "/c/EcgBib");
  WriteNormalisationHistograms(prefix.Path() + "/c/EcgBib/donotdel.FIL", histograms);
  dialogs->Clear();
  state.settings.DirectStartComparator = 1;  // the protocol window's button
  TVergelijkForm form(state);
  form.Activate();  // runs at once
  EXPECT_TRUE(dialogs->Messages().isEmpty());
  EXPECT_TRUE(form.Timer1->Enabled());
  const QImage afterRun = form.Picture();
  form.LampSpeedButtonClick();
  EXPECT_EQ(form.Picture() == afterRun, p.runEndsWithHistograms);
}

TEST_P(AnalysisDifferences, TheProtocolWindowsQtHint) {
  TProtocolForm form(state);
  auto* qt = form.findChild<QLineEdit*>("Edit7");
  ASSERT_NE(qt, nullptr);
  EXPECT_EQ(qt->toolTip(), GetParam().qtHint);
  EXPECT_EQ(form.findChild<QLineEdit*>("Edit6")->toolTip(), "80-115");
}

TEST_P(AnalysisDifferences, LeadIBaselineOfAWindowAtTheLeadsStart) {
  // Samples before 0 count as sample 0: Vantrel32 takes (x[0] + x[2]) / 2 =
  // 2300, Vantrel32N (4 x[0] + x[1] + x[2]) / 6 = 2400; the deepest sample
  // of the window is 1700.
  LeadBufferSet leads{};
  leads[kLeadI].fill(2000);
  leads[kLeadII].fill(2000);
  leads[kLeadI][0] = 2600;
  leads[kLeadI][5] = 1700;
  EXPECT_EQ(AxisAmplitude(leads, 1, 1, 10, GetParam().build), GetParam().axisAmplitudeAtStart);
  EXPECT_EQ(AxisAmplitude(leads, 6, 1, 10, GetParam().build), AxisAmplitude(leads, 6, 1, 10, Build::Vantrel32));
}

INSTANTIATE_TEST_SUITE_P(Programs, AnalysisDifferences, ::testing::ValuesIn(kPrograms), RowName);

}  // namespace
}  // namespace vantrel
