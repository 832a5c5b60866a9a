// The main window's commands on a row whose recording another program
// stored anew (an extract over it: a new file renamed over the old one)
// after the grid was filled: what they would print, store or delete comes
// from one read of the file and is the recording the row shows; otherwise a
// message says so, nothing is done, and the row shows the file as it is, so
// the next command acts on what the user sees. A line that differs without
// meaning anything refuses one command, not every one; the program's own
// writes refuse none.

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "analysis/protocol_confirmation.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/fixed_fields.h"
#include "core/multi_view.h"
#include "core/recording_index.h"
#include "core/settings.h"
#include "core/window_registry.h"
#include "platform/atomic_write.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/screen.h"
#include "tests/support/hang_guard.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel {
namespace {

using A = ScriptedAnswer;
using C = MainCommand;
using W = CommandWindow;

// Scripted dialogs that run `before` ahead of a question or of the save
// dialog: another program at work while the user is asked.
class DialogsWithAnotherProgram : public ScriptedDialogs {
 public:
  DialogsWithAnotherProgram() { SetDialogService(this); }
  ~DialogsWithAnotherProgram() override { SetDialogService(nullptr); }
  int MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons) override {
    if (buttons == mbYesNo && ++questions == atQuestion && before) before();
    return ScriptedDialogs::MessageDlg(text, kind, buttons);
  }
  QString SaveFile(const FileDialogOptions& options) override {
    if (atSaveDialog && before) before();
    return ScriptedDialogs::SaveFile(options);
  }

  std::function<void()> before;
  int atQuestion = 0;  // the question (1, 2, ...) it comes before; 0: none
  bool atSaveDialog = false;
  int questions = 0;
};

// ALPHA, BRAVO and CHARLIE in C:\Work, indexed; the main window on BRAVO's
// row (2). Every window a command opens is stood in for and noted with the
// patient loaded then.
class ReplacedRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    ASSERT_TRUE(QDir().mkpath(workDir));
    ASSERT_TRUE(QDir().mkpath(exportDir));
    QFile::remove(exportDir + "/b.ecg");
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nTaal=3\r\nDir0=C:\\Work\r\n");
    fixtures::WriteRecordingFile(workDir + "/a.ecg", {Record("ALPHA")});
    fixtures::WriteRecordingFile(workDir + "/b.ecg", {Record("BRAVO")});
    fixtures::WriteRecordingFile(workDir + "/c.ecg", {Record("CHARLIE")});
    SetCommandWindowObserver([this](CommandWindow w) {
      windows << QString::fromLatin1(CommandWindowName(w)) + " " + Patient();
      if (onWindow) onWindow(w);
      return false;
    });
    window.reset();  // a window that goes takes the state's hooks with it
    window = StartMainWindow(state);
    window->UpdateSpeedButtonClick();
    window->SelectGridRow(2);
    ASSERT_EQ(Shown(), "BRAVO");
    dialogs.Clear();
  }
  void TearDown() override {
    window.reset();
    SetCommandWindowObserver(nullptr);
    ResetScreenSize();
  }
  static EcgRecordData Record(const QString& name) {
    static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    fixtures::RecordText t;
    t.name = name;
    t.dateText = name == "DELTA" ? "05/05/2021 11:00:00" : "01/01/2020 10:00:00";
    return fixtures::MakeRecord(ecg, t, {40, 50, 60, 75, 100, 130, 190});
  }
  // Another program's extract over b.ecg: a new file renamed over it, its
  // line put into the index by that program.
  void StoreDeltaAnew() {
    AtomicWriteFile(workDir + "/b.ecg", fixtures::EncodeRecording({Record("DELTA")}));
    AppState other;
    other.settings.WorkDir = "C:\\Work";
    AddRecordingToIndex(other, "C:\\Work", "b.ecg");
    delta = fixtures::ReadBytes(workDir + "/b.ecg");
  }
  // BRAVO's line of the index written as `line` (by hand, or by another
  // version), the grid filled from it again and on that row.
  void ShowBravoAs(const QString& line) {
    QStringList lines;
    ASSERT_TRUE(LoadIndexFile(workDir, lines));
    const qsizetype bravo = lines.indexOf(state.EcgIndexList[1]);
    ASSERT_GE(bravo, 0);
    lines[bravo] = line;
    SaveIndexFile(workDir, lines);
    window->InitialiseData();
    window->SelectGridRow(2);
  }
  // The bytes of the file at path; "<gone>" when there is none.
  static QByteArray Held(const QString& path) {
    return FileExists(path) ? fixtures::ReadBytes(path) : QByteArray("<gone>");
  }
  QString Patient() const { return FixedFieldToTrimmedString(state.EcgHeader.PatientName); }
  // The last name the selected row shows.
  QString Shown() const { return window->EcgList->Cells(0, window->EcgList->Row()); }
  void Run(MainCommand command) {
    RunGuarded([&] { window->RunCommand(command); });
  }

  testing::TempPrefix prefix;
  DialogsWithAnotherProgram dialogs;
  testing::ScopedTestPrinters printers{{"Alpha", "PDF file"}};
  QString workDir = prefix.Path() + "/c/Work";
  QString exportDir = prefix.Path() + "/c/Out";
  AppState state;
  std::unique_ptr<TTERMINAL> window;
  QStringList windows;
  std::function<void(CommandWindow)> onWindow;
  QByteArray delta;  // b.ecg as the other program stored it
};

const char kRefused[] = "\"C:\\Work\\b.ecg\" no longer holds the recording the list showed (BRAVO Jan 01/02/1950 "
                        "123456, 01/01/2020 10:00:00): it holds DELTA Jan 01/02/1950 123456, 05/05/2021 11:00:00 "
                        "now";

// Each command that loads, prints, stores or deletes the row's recording:
// refused with the message, nothing opened, written or deleted, the row then
// on DELTA; run again, it acts on DELTA.
TEST_F(ReplacedRecordingTest, ACommandOnARowWhoseFileWasStoredAnewSaysSoAndTheNextActsOnWhatTheRowShowsThen) {
  struct Case {
    MainCommand command;
    std::vector<A> answers;  // of the second run
    QStringList windows;     // of the second run
  };
  const Case cases[] = {
      {C::ViewClick, {}, {"TViewForm DELTA"}},
      {C::RefClick, {}, {"TReferentieForm DELTA"}},
      {C::ProtocolClick, {}, {"TProtocolForm DELTA"}},
      {C::PDF5sec1Click, {}, {"TProtocolForm (automatic) DELTA", "TPDFForm DELTA"}},
      {C::PrintenClick, {}, {"TProtocolForm (automatic) DELTA", "TPrintForm DELTA"}},
      {C::Condens1Click, {}, {"TPrintCondens DELTA"}},
      {C::ManySpeedButtonClick, {}, {"TProtocolForm DELTA", "TRythmeForm DELTA", "TViewForm DELTA"}},
      {C::Delete1Click, {A::Button(mrYes), A::Button(mrYes)}, {}},
      {C::Export1Click, {A::Text(exportDir + "/b.ecg")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MainCommandName(c.command));
    SetUp();
    StoreDeltaAnew();
    windows.clear();
    Run(c.command);
    EXPECT_EQ(windows, QStringList());
    EXPECT_TRUE(dialogs.Messages().value(0).startsWith(kRefused)) << dialogs.Messages().join(" | ").toStdString();
    EXPECT_EQ(dialogs.CallsOf(DialogCallKind::SaveFile).size(), 0u);
    EXPECT_EQ(Held(workDir + "/b.ecg"), delta);
    EXPECT_FALSE(FileExists(exportDir + "/b.ecg"));
    EXPECT_EQ(Shown(), "DELTA");

    dialogs.Clear();
    for (const A& a : c.answers) dialogs.Answer(a);
    windows.clear();
    Run(c.command);
    RunGuarded([&] { CloseMultiView(state); });
    EXPECT_EQ(windows, c.windows);
    if (c.command == C::Delete1Click) {
      EXPECT_TRUE(dialogs.Messages().value(0).startsWith("Delete DELTA Jan 01/02/1950  (b.ecg) ?"))
          << dialogs.Messages().join(" | ").toStdString();
      EXPECT_FALSE(FileExists(workDir + "/b.ecg"));
    } else if (c.command == C::Export1Click) {
      EXPECT_EQ(fixtures::ReadBytes(exportDir + "/b.ecg"), delta);
    } else {
      EXPECT_EQ(dialogs.Messages(), QStringList());
    }
    TearDown();
  }
}

// The file stored anew while the user is asked (Delete's second question,
// Export's save dialog) or while the protocol writes the report a page
// prints beside the leads: that file is neither deleted, copied nor printed.
TEST_F(ReplacedRecordingTest, ARecordingStoredAnewWhileACommandRunsIsNeitherDeletedCopiedNorPrinted) {
  struct Case {
    const char* what;
    MainCommand command;
    std::vector<A> answers;
    std::function<void()> arrange;
    QStringList windows;
    const char* message;
  };
  const auto whileAsked = [this] {
    dialogs.atQuestion = 2;
    dialogs.before = [this] { StoreDeltaAnew(); };
  };
  const auto inSaveDialog = [this] {
    dialogs.atSaveDialog = true;
    dialogs.before = [this] { StoreDeltaAnew(); };
  };
  const auto duringProtocol = [this] {
    onWindow = [this](CommandWindow w) {
      if (w == W::AutomaticProtocol) StoreDeltaAnew();
    };
  };
  const char kStoredAnew[] = "\"C:\\Work\\b.ecg\" was stored anew";
  const Case cases[] = {
      {"delete", C::Delete1Click, {A::Button(mrYes), A::Button(mrYes)}, whileAsked, {}, kStoredAnew},
      {"export", C::Export1Click, {A::Text(exportDir + "/b.ecg")}, inSaveDialog, {}, kStoredAnew},
      {"PDF 5 sec", C::PDF5sec1Click, {}, duringProtocol, {"TProtocolForm (automatic) BRAVO"}, kStoredAnew},
      {"print", C::PrintenClick, {}, duringProtocol, {"TProtocolForm (automatic) BRAVO"}, kStoredAnew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const A& a : c.answers) dialogs.Answer(a);
    c.arrange();
    windows.clear();
    Run(c.command);
    EXPECT_EQ(windows, c.windows);
    ASSERT_FALSE(delta.isEmpty());
    EXPECT_EQ(Held(workDir + "/b.ecg"), delta);
    EXPECT_FALSE(FileExists(exportDir + "/b.ecg"));
    bool said = false;
    for (const QString& m : dialogs.Messages()) said = said || m.contains(c.message);
    EXPECT_TRUE(said) << dialogs.Messages().join(" | ").toStdString();
    onWindow = nullptr;
    dialogs.before = nullptr;
    dialogs.atQuestion = 0;
    dialogs.atSaveDialog = false;
    dialogs.questions = 0;
    delta.clear();
    TearDown();
  }
}

// The file only touched while the user is asked (a backup put its times
// back, changing its status), or copied back the same: still the recording
// asked about, deleted or exported.
TEST_F(ReplacedRecordingTest, AFileOnlyTouchedWhileTheUserIsAskedIsStillTheRecordingAsked) {
  const auto touch = [this] {
    const QString path = workDir + "/b.ecg";
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    testing::WaitForFileTimesToMoveOn(path);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  };
  const auto copyBack = [this] { AtomicWriteFile(workDir + "/b.ecg", fixtures::ReadBytes(workDir + "/b.ecg")); };
  for (const auto& [what, change] : {std::pair<const char*, std::function<void()>>{"touched", touch},
                                     {"copied back", copyBack}}) {
    SCOPED_TRACE(what);
    SetUp();
    const QByteArray bravo = fixtures::ReadBytes(workDir + "/b.ecg");
    dialogs.atSaveDialog = true;
    dialogs.before = change;
    dialogs.Answer(A::Text(exportDir + "/b.ecg"));
    Run(C::Export1Click);
    EXPECT_EQ(Held(exportDir + "/b.ecg"), bravo);

    dialogs.Clear();
    dialogs.atSaveDialog = false;
    dialogs.questions = 0;
    dialogs.atQuestion = 2;
    dialogs.Answer(A::Button(mrYes));
    dialogs.Answer(A::Button(mrYes));
    Run(C::Delete1Click);
    EXPECT_FALSE(FileExists(workDir + "/b.ecg"));
    EXPECT_EQ(dialogs.Messages().filter("stored anew"), QStringList());
    dialogs.before = nullptr;
    dialogs.atQuestion = 0;
    dialogs.questions = 0;
    TearDown();
  }
}

// A line an older version wrote (another date text) means nothing: the first
// command says the list showed something else, and from then on the row
// shows the line the file gives, in the index too, so no later command is
// refused, after a refill of the grid neither.
TEST_F(ReplacedRecordingTest, AHarmlessDifferenceOfTheIndexLineRefusesOneCommandOnly) {
  ShowBravoAs("BRAVO*Jan*01/02/1950*123456*C:\\Work*b.ecg*1-1-2020 10:00");

  Run(C::ViewClick);
  EXPECT_EQ(windows, QStringList());
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages()[0].contains("(BRAVO Jan 01/02/1950 123456, 1-1-2020 10:00): it holds BRAVO Jan "
                                             "01/02/1950 123456, 01/01/2020 10:00:00 now"))
      << dialogs.Messages()[0].toStdString();
  QStringList lines;
  ASSERT_TRUE(LoadIndexFile(workDir, lines));
  EXPECT_TRUE(lines.contains("BRAVO*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00"))
      << lines.join(" | ").toStdString();

  for (int i = 0; i < 2; ++i) {
    dialogs.Clear();
    windows.clear();
    window->InitialiseData();  // as every activation of the main window refills it
    Run(C::ViewClick);
    EXPECT_EQ(windows, QStringList{"TViewForm BRAVO"});
    EXPECT_EQ(dialogs.Messages(), QStringList());
  }
}

// A line that differs from its file only in letter case and blanks (written
// by hand, or by another version) shows the file's recording: no command on
// the row refuses it.
TEST_F(ReplacedRecordingTest, ALineThatDiffersOnlyInCaseAndBlanksRefusesNoCommand) {
  ShowBravoAs("bravo*JAN*01/02/1950 *123456*C:\\Work*b.ecg*01/01/2020  10:00:00");
  ASSERT_EQ(Shown(), "bravo");
  for (const MainCommand command : {C::ViewClick, C::RefClick, C::PDF5sec1Click}) {
    SCOPED_TRACE(MainCommandName(command));
    windows.clear();
    Run(command);
    EXPECT_EQ(windows.value(0).section(' ', -1), "BRAVO") << windows.join(" | ").toStdString();
    EXPECT_EQ(dialogs.Messages(), QStringList());
  }
}

// The program's own write (a conclusion confirmed with the patient's name
// corrected) gives the recording its line from the file at once: the list
// shows the corrected name, and no later command on the row refuses the
// file, after a command on another row neither. While another program holds
// the index's lock the row keeps the old name until the index's next write,
// and still no command refuses the file this program wrote.
TEST_F(ReplacedRecordingTest, TheProgramsOwnWriteNeverRefusesALaterCommand) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "the index locked by another program" : "the index free");
    SetUp();
    std::unique_ptr<FolderLock> otherProgram;
    if (locked) otherProgram = std::make_unique<FolderLock>(workDir, std::chrono::milliseconds(0), "held");
    const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
    onWindow = [this](CommandWindow w) {
      if (w != W::ProtocolWindow) return;
      ProtocolReport report;
      report.fields[kFieldRate].text = "72";
      report.lastName = "BRAVO-SMIT";
      report.firstName = "Jan";
      report.birthDate = "01/02/1950";
      report.number = "123456";
      report.conclusionLines = {"Sinus rhythm"};
      ConfirmProtocol(state, report);
    };
    Run(C::ProtocolClick);
    onWindow = nullptr;
    otherProgram.reset();
    QStringList lines;
    ASSERT_TRUE(LoadIndexFile(workDir, lines));
    if (locked) {
      ASSERT_EQ(dialogs.Messages().size(), 1);
      EXPECT_TRUE(dialogs.Messages()[0].contains("is locked by another program")) << dialogs.Messages()[0].toStdString();
      EXPECT_EQ(Shown(), "BRAVO");
      EXPECT_TRUE(lines.value(1).startsWith("BRAVO*")) << lines.join(" | ").toStdString();
    } else {
      EXPECT_EQ(dialogs.Messages(), QStringList());
      EXPECT_EQ(Shown(), "BRAVO-SMIT");
      EXPECT_EQ(lines.value(1), "BRAVO-SMIT*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00");
    }
    dialogs.Clear();
    // Another row's recording viewed in between.
    window->SelectGridRow(1);
    windows.clear();
    Run(C::ViewClick);
    EXPECT_EQ(windows, QStringList{"TViewForm ALPHA"});
    window->SelectGridRow(2);
    windows.clear();
    Run(C::ViewClick);
    Run(C::PDF5sec1Click);
    EXPECT_EQ(windows,
              (QStringList{"TViewForm BRAVO-SMIT", "TProtocolForm (automatic) BRAVO-SMIT", "TPDFForm BRAVO-SMIT"}));
    EXPECT_EQ(dialogs.Messages(), QStringList());
    // The delete asks about the recording the file holds.
    dialogs.Answer(A::Button(mrNo));
    Run(C::Delete1Click);
    EXPECT_EQ(dialogs.Messages(), QStringList{"Delete BRAVO-SMIT Jan 01/02/1950  (b.ecg) ?"});
    TearDown();
  }
}

}  // namespace
}  // namespace vantrel
