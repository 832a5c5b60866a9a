// The main window becoming active again (a window over it closing, a click
// on it, the statistics commands) keeps the recording the user selected, so
// the next command acts on it. The recording is found by its file: another
// program's change of the index that moves its row moves the selection with
// it, and a recording gone leaves the row where it stood. The command line's
// row and the patient interface choose their rows as before. Each flow runs
// with the real windows of each program and is judged by the patient its
// pages print.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "analysis/conclusion_protocol.h"
#include "analysis/protocol_form.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/language.h"
#include "core/multi_view.h"
#include "core/program_profile.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"
#include "core/settings.h"
#include "core/window_registry.h"
#include "display/view_form.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "platform/printers.h"
#include "platform/screen.h"
#include "setup/dir_form.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "variants/programs.h"

namespace vantrel {
namespace {

using A = ScriptedAnswer;
using C = MainCommand;

const QStringList kPatients = {"ALPHA", "BERTA", "BRAVO", "CHARLIE", "DELTA"};

ProgramDefinition ProgramOf(Build build) {
  switch (build) {
    case Build::Vantrel32N: return Vantrel32NProgram();
    case Build::Vantrel16: return Vantrel16Program();
    case Build::Vantrel32: break;
  }
  return Vantrel32Program();
}

// ALPHA, BRAVO, CHARLIE and DELTA in C:\Work, indexed by another program
// (rows 1 to 4); CHARLIE was recorded at ALPHA's moment on another device.
// The program's own windows open as the user would see them.
class KeptSelectionTest : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    SelectStringTable(GetParam());
    ASSERT_TRUE(QDir().mkpath(workDir));
    prefix.WriteFile("c/windows/Vantrel32.ini", "");
    InstallDefaultConclusionProtocols();
    FourRecordings();
  }
  void TearDown() override {
    window.reset();
    SetCommandWindowObserver(nullptr);
    SelectStringTable(Build::Vantrel32);
    ResetScreenSize();
  }
  // The folder as the fixture has it, whatever a case did to it.
  void FourRecordings() {
    window.reset();
    for (const QString& file : QDir(workDir).entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(workDir + "/" + file));
    Store("a.ecg", "ALPHA", "01/01/2020 10:00:00");
    Store("b.ecg", "BRAVO", "02/01/2020 10:00:00");
    Store("c.ecg", "CHARLIE", "01/01/2020 10:00:00");
    Store("d.ecg", "DELTA", "04/01/2020 10:00:00");
    AppState other;
    other.settings.WorkDir = "C:\\Work";
    ReindexWorkDir(other);
  }
  void Store(const QString& file, const QString& name, const QString& date) {
    static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    fixtures::RecordText t;
    t.name = name;
    t.dateText = date;
    fixtures::WriteRecordingFile(workDir + "/" + file, {fixtures::MakeRecord(ecg, t, {40, 50, 60, 75, 100, 130, 190})});
  }
  // Another program's new recording, its line in the index.
  void AddAsAnotherProgram(const QString& file, const QString& name) {
    Store(file, name, "05/01/2020 10:00:00");
    AppState other;
    other.settings.WorkDir = "C:\\Work";
    AddRecordingToIndex(other, "C:\\Work", file);
  }
  // Another program's delete: the file and its line gone.
  void DeleteAsAnotherProgram(const QString& file) {
    const RecordingLineMatch gone("C:\\Work", file);
    ASSERT_TRUE(QFile::remove(workDir + "/" + file));
    AppState other;
    other.settings.WorkDir = "C:\\Work";
    RemoveRecordingFromIndex(other, "C:\\Work", gone);
  }
  // A run of the program from its start, with these settings and arguments.
  void Start(const QByteArray& settings = {}, const QStringList& args = {}) {
    window.reset();
    state = std::make_unique<AppState>(GetParam());
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nTaal=3\r\nDir0=C:\\Work\r\n" + settings);
    InstallProgramWindows(*state, ProgramOf(GetParam()));
    state->Arguments = args;
    window = StartMainWindow(*state);
    printed = printers.Printer().Jobs().size();
  }
  void Run(MainCommand command) {
    RunGuarded([&] { window->RunCommand(command); });
  }
  int Row() const { return window->EcgList->Row(); }
  QString Shown() const { return window->EcgList->Cells(0, Row()); }
  void PressKey(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window->EcgList, &press);
  }
  // Up and Down in the grid, as the user moves to a row.
  void SelectWithKeys(int row) {
    for (int i = 0; i < 10 && Row() != row; ++i) PressKey(Row() < row ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(Row(), row);
  }
  void ClickMainWindow() {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 300), QPointF(5, 300), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
  }
  // Runs `act` on the window of type T once it runs its modal loop, while
  // `waiting` holds.
  template <class T>
  void InItsModalLoop(const std::shared_ptr<bool>& waiting, const std::function<void(T&)>& act) {
    QTimer::singleShot(0, &timers, [this, waiting, act] {
      if (!*waiting) return;
      auto* form = dynamic_cast<T*>(TForm::ActiveForm());
      if (form == nullptr || !form->InModalLoop()) return InItsModalLoop<T>(waiting, act);
      *waiting = false;
      act(*form);
    });
  }
  // Runs `command`; the window of type T it opens is closed by `close`.
  template <class T>
  void RunClosing(MainCommand command, const std::function<void(T&)>& close) {
    const auto waiting = std::make_shared<bool>(true);
    InItsModalLoop<T>(waiting, close);
    Run(command);
    EXPECT_FALSE(*waiting) << "the window did not open";
    *waiting = false;
  }
  // F6, then the viewer's Quit; `meanwhile` runs while the viewer is open.
  void ViewAndQuit(const std::function<void()>& meanwhile = {}) {
    RunClosing<TViewForm>(C::ViewClick, [&](TViewForm& viewer) {
      if (meanwhile) meanwhile();
      QAction* quit = viewer.findChild<QAction*>("Quit1");
      ASSERT_NE(quit, nullptr);
      quit->trigger();
    });
  }
  // The patient on the first page of each job printed since the last call
  // (or the start); several names or none would show as such.
  QStringList Printed() {
    QStringList patients;
    const auto& jobs = printers.Printer().Jobs();
    for (size_t j = printed; j < jobs.size(); ++j) {
      QStringList names;
      for (const QString& text : jobs[j].pages.at(0).TextStrings()) {
        for (const QString& name : kPatients) {
          if (text.contains(name) && !names.contains(name)) names << name;
        }
      }
      patients << names.join('+');
    }
    printed = jobs.size();
    return patients;
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Printer", "PDF file"}};
  QString workDir = prefix.Path() + "/c/Work";
  std::unique_ptr<AppState> state;
  std::unique_ptr<TTERMINAL> window;
  QObject timers;  // what InItsModalLoop waits with goes with the test
  size_t printed = 0;
};

// The user selects row 3 (CHARLIE) with the keys, the main window becomes
// active again in one of its ways, and Print / Ecg 5 sec prints CHARLIE.
TEST_P(KeptSelectionTest, AfterTheMainWindowBecomesActiveAgainTheUsersRecordingIsPrinted) {
  struct Flow {
    const char* name;
    QByteArray settings;
    std::function<void()> before;  // before the user selects row 3
    std::function<void()> then;
    QStringList printed;  // by `then`
  };
  const Flow flows[] = {
      {"F6, Quit", {}, {}, [&] { ViewAndQuit(); }, {}},
      {"F9, OK", {}, {}, [&] {
         RunClosing<TProtocolForm>(C::ProtocolClick, [](TProtocolForm& protocol) { protocol.OKBitBtnClick(); });
       }, {}},
      {"F10 twice", {}, {}, [&] {
         Run(C::PrintenClick);
         Run(C::PrintenClick);
       }, {"CHARLIE", "CHARLIE"}},
      {"the statistics stopped", {}, {}, [&] { Run(C::Stop2Click); }, {}},
      // Reindex keeps the selection by its file, not by its moment.
      {"Reindex", {}, {}, [&] { Run(C::UpdateSpeedButtonClick); }, {}},
      {"a click on it from another window", {}, {}, [&] {
         TForm other;
         other.Show();
         ClickMainWindow();
       }, {}},
      // The reindex at every activation; CHARLIE shares its moment with ALPHA.
      {"F6, Quit with the reindex at every activation", "Indexeren=1\r\n", {}, [&] { ViewAndQuit(); }, {}},
      // The view opened on another row earlier leaves no row behind.
      {"F6, Quit after the view was opened on BRAVO", {}, [&] {
         SelectWithKeys(2);
         Run(C::ManySpeedButtonClick);
         RunGuarded([&] { CloseMultiView(*state); });
       }, [&] { ViewAndQuit(); }, {}},
  };
  for (const Flow& f : flows) {
    SCOPED_TRACE(f.name);
    Start(f.settings);
    ASSERT_EQ(Row(), 1);
    if (f.before) f.before();
    SelectWithKeys(3);
    dialogs->Clear();
    f.then();
    EXPECT_EQ(Shown(), QString("CHARLIE"));
    Run(C::Ecg5sec1Click);
    EXPECT_EQ(Printed(), f.printed + QStringList{"CHARLIE"});
    EXPECT_EQ(dialogs->Messages(), QStringList());
  }
}

// Another program changes the folder while the viewer is open; this
// program deletes a recording. The selection stays on the recording, or,
// where that is gone, on the row where it stood.
TEST_P(KeptSelectionTest, ARecordingMovedOrGoneMovesTheSelectionWithIt) {
  struct Case {
    const char* name;
    int selected;
    std::function<void()> before;     // before F6
    std::function<void()> meanwhile;  // while the viewer is open
    int row;
    const char* shown;
  };
  const Case cases[] = {
      {"another program adds BERTA, before CHARLIE", 3, {}, [&] { AddAsAnotherProgram("e.ecg", "BERTA"); }, 4,
       "CHARLIE"},
      {"another program deletes CHARLIE", 3, {}, [&] { DeleteAsAnotherProgram("c.ecg"); }, 3, "DELTA"},
      {"another program deletes DELTA, the last row", 4, {}, [&] { DeleteAsAnotherProgram("d.ecg"); }, 3,
       "CHARLIE"},
      {"the user deletes CHARLIE", 3, [&] {
         dialogs->Answer(A::Button(mrYes));
         dialogs->Answer(A::Button(mrYes));
         Run(C::Delete1Click);
         ASSERT_FALSE(QFile::exists(workDir + "/c.ecg"));
       }, {}, 3, "DELTA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FourRecordings();
    Start();
    SelectWithKeys(c.selected);
    if (c.before) c.before();
    dialogs->Clear();
    ViewAndQuit(c.meanwhile);
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(Shown(), QString(c.shown));
    Run(C::Ecg5sec1Click);
    EXPECT_EQ(Printed(), QStringList{c.shown});
    EXPECT_EQ(dialogs->Messages(), QStringList());
  }
}

// "SetPos", the ".ecg" argument (at the start only; Vantrel16 never selects
// its row) and the patient interface still choose the row; where the
// interface's patient is not listed, the user's recording stays.
TEST_P(KeptSelectionTest, TheCommandLineAndTheInterfaceStillChooseTheirRows) {
  const bool selectsArgumentRow = GetParam() != Build::Vantrel16;
  struct Case {
    const char* name;
    QByteArray settings;
    QStringList args;
    QByteArray identName;  // ident.xml's patient; empty: none
    int atStart;
    int afterViewer;  // the user selected row 4 before F6
  };
  const Case cases[] = {
      {"SetPos 2", {}, {"SetPos", "2"}, {}, 2, 2},
      {"the .ecg argument", {}, {workDir + "/c.ecg"}, {}, selectsArgumentRow ? 3 : 1, 4},
      {"the interface's patient", "Interfacing=2\r\n", {}, "BRAVO", 2, 2},
      {"the interface's patient not listed", "Interfacing=2\r\n", {}, "ZULU", 1, 4},
      {"no argument", {}, {}, {}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(workDir + "/ident.xml");
    if (!c.identName.isEmpty()) {
      prefix.WriteFile("c/Work/ident.xml", "<Patient>\r\n<LastName>" + c.identName +
                                               "</LastName>\r\n<FirstName>Jan</FirstName>\r\n</Patient>\r\n");
    }
    // The view the argument opens stands in: the user confirmed it.
    SetCommandWindowObserver([](CommandWindow) { return false; });
    Start(c.settings, c.args);
    SetCommandWindowObserver(nullptr);
    state->EcgArgumentDone = 1;
    EXPECT_EQ(Row(), c.atStart);
    SelectWithKeys(4);
    ViewAndQuit();
    EXPECT_EQ(Row(), c.afterViewer);
  }
}

// Where the directory command refreshes the list for an unchanged directory,
// it selects row 1 itself; where it does not, the dialog closing keeps the
// row.
TEST_P(KeptSelectionTest, ConfirmingTheDirectoryDialogUnchanged) {
  Start();
  SelectWithKeys(3);
  if (!ProgramHasCommand(GetParam(), C::Directory1Click)) {
    Run(C::Directory1Click);  // a command of another program: nothing happens
    EXPECT_EQ(Row(), 3);
    return;
  }
  RunClosing<TDirForm>(C::Directory1Click, [](TDirForm& form) { form.SpeedButton1Click(); });
  EXPECT_EQ(Row(), state->Profile().directoryCommandReindexesOnChangeOnly ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, KeptSelectionTest,
                         ::testing::Values(Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16),
                         [](const auto& info) { return BuildName(info.param).toStdString(); });

}  // namespace
}  // namespace vantrel
