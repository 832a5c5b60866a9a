// The program's start and end around its main window: the first start of an
// installation, and the message loop that ends when the main window closes,
// also when the settings file cannot be read and a recording is named on the
// command line.

#include <gtest/gtest.h>

#include <chrono>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include "app/main_window.h"
#include "app/program.h"
#include "core/multi_view.h"
#include "platform/screen.h"
#include "setup/setup_form.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/hang_guard.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel {
namespace {

const QStringList kExamples = {"EcgPrtDu.ini", "EcgPrtEn.ini", "EcgPrtFr.ini", "EcgPrtNl.ini"};

QStringList Examples(const testing::TempPrefix& prefix) {
  return QDir(prefix.WindowsDir()).entryList({"EcgPrt*.ini"}, QDir::Files, QDir::Name);
}

TEST(FirstStart, MakesTheSettingsFileWithTheExamplesOnceAndNeverBringsARemovedOneBack) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  PrepareFirstStart();
  EXPECT_TRUE(QFileInfo(prefix.WindowsDir() + "/Vantrel32.ini").isFile());
  EXPECT_EQ(Examples(prefix), kExamples);

  ASSERT_TRUE(QFile::remove(prefix.WindowsDir() + "/EcgPrtEn.ini"));
  PrepareFirstStart();
  EXPECT_EQ(Examples(prefix), (QStringList{"EcgPrtDu.ini", "EcgPrtFr.ini", "EcgPrtNl.ini"}));
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

// Whatever stands in the settings file's place is the settings file: nothing
// is installed beside it, and a named pipe is never opened (a reader would
// wait for a writer).
TEST(FirstStart, AnythingInTheSettingsFilesPlaceCountsAsTheSettingsFile) {
  struct Case {
    const char* what;
    std::function<bool(const QString&)> make;
  };
  const Case cases[] = {
      {"folder", [](const QString& path) { return QDir().mkpath(path); }},
      {"named pipe", [](const QString& path) { return testing::MakeNamedPipe(path); }},
      {"link to nothing", [](const QString& path) { return QFile::link(path + ".missing", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempPrefix prefix;
    const QString settings = prefix.WindowsDir() + "/Vantrel32.ini";
    ASSERT_TRUE(c.make(settings));
    testing::CallUnlessHung([] { PrepareFirstStart(); }, [&] { testing::ReleasePipeReader(settings); });
    EXPECT_TRUE(Examples(prefix).isEmpty());
  }
}

// The message loop ends when the main window closes, and does not begin for
// a main window that closed while it started.
TEST(ProgramLoop, EndsWithTheMainWindowAlsoWhenItClosedBeforeTheLoopBegan) {
  for (const bool closedFirst : {true, false}) {
    SCOPED_TRACE(closedFirst ? "closed before the loop" : "closed in the loop");
    TForm window;
    window.Show();
    if (closedFirst) window.Close();
    bool rescued = false;
    // A loop that never ends would stop the test binary: the guard ends it
    // and the test fails.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&rescued] {
      rescued = true;
      QCoreApplication::exit(1);
    });
    guard.start(testing::kHungAfter);
    if (!closedFirst) QTimer::singleShot(50, &window, [&window] { window.Close(); });
    EXPECT_EQ(RunUntilMainWindowCloses(window), 0);
    EXPECT_FALSE(rescued) << "hung: the loop did not end";
    EXPECT_FALSE(window.Visible());
  }
}

// An unreadable settings file and a recording on the command line: the start
// says so, opens the setup window (no settings were ever confirmed) and the
// multi-window view; once the user has closed them and quit, the program ends.
class UnreadableSettingsStart : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { SetScreenSizeForTests(1024, 768); }
  void TearDown() override { ResetScreenSize(); }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha"}};
};

TEST_P(UnreadableSettingsStart, TheProgramEndsWhenItsWindowsClose) {
  const QString settings = prefix.WindowsDir() + "/Vantrel32.ini";
  const QString kind = GetParam();
  if (kind == "folder") {
    ASSERT_TRUE(QDir().mkpath(settings));
  } else if (kind == "named pipe") {
    ASSERT_TRUE(testing::MakeNamedPipe(settings));
  } else if (kind == "device") {
    ASSERT_TRUE(QFile::link("/dev/zero", settings));
  } else {
    prefix.WriteFile("c/windows/Vantrel32.ini", QByteArray((17 << 20), 'x'));
  }
  const QString work = prefix.Path() + "/c/Vantrel32";
  ASSERT_TRUE(QDir().mkpath(work));
  fixtures::RecordText text;
  text.name = "Aarts";
  fixtures::WriteRecordingFile(work + "/x.ecg",
                               {fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(), text)});

  AppState state(Build::Vantrel32);
  state.Arguments = {work + "/x.ecg"};
  int setupWindows = 0;
  std::function<void()> cancelSetup = [&] {
    WhenShown<TSetupForm>([&](TSetupForm& form) {
      ++setupWindows;
      form.BitBtn2Click();
      cancelSetup();
    });
  };
  cancelSetup();
  const std::unique_ptr<TTERMINAL> window = StartMainWindow(state);
  ASSERT_FALSE(dialogs->Messages().isEmpty());
  EXPECT_TRUE(dialogs->Messages()[0].contains("cannot be read")) << dialogs->Messages()[0].toStdString();
  EXPECT_GE(setupWindows, 1);

  // The user closes the view's windows, then the main window.
  QTimer::singleShot(50, [&] {
    CloseMultiView(state);
    window->Close();
  });
  QTimer guard;
  bool rescued = false;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&rescued] {
    rescued = true;
    QCoreApplication::exit(1);
  });
  guard.start(testing::kHungAfter);
  EXPECT_EQ(RunUntilMainWindowCloses(*window), 0);
  EXPECT_FALSE(rescued) << "hung: the program did not end";
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableSettingsStart,
                         ::testing::Values("folder", "named pipe", "device", "17 MiB"),
                         [](const auto& info) { return test_names::CaseName(info.param); });

}  // namespace
}  // namespace vantrel
