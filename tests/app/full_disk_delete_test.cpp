// A delete on a work folder whose disk is full: its change cannot be left
// for the index's next write, so the recording goes only while this program
// holds the index's lock and writes the index itself; while another program
// holds that lock nothing is deleted and a message says why. Either way the
// index never keeps a line of a gone recording, nor loses one of a kept one.

#include <gtest/gtest.h>

#include <chrono>

#include <QDir>
#include <QFile>

#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/recording_index.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/screen.h"
#include "platform/text_files.h"
#include "tests/support/hang_guard.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

using A = ScriptedAnswer;

class FullDiskDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    if (prefix.MountDisk("c/Work", 1 << 20).isEmpty()) GTEST_SKIP() << "mounting a small disk needs root";
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nTaal=3\r\nDir0=C:\\Work\r\n");
    for (const auto& [file, name] : {std::pair{"a.ecg", "ALPHA"}, {"b.ecg", "BRAVO"}, {"zz.ecg", "CHARLIE"}}) {
      fixtures::RecordText t;
      t.name = name;
      fixtures::WriteRecordingFile(workDir + "/" + file, {fixtures::MakeRecord(RecordChannels{}, t)});
    }
    window = StartMainWindow(state);
    window->UpdateSpeedButtonClick();
    indexed = ReadTextLines(workDir + "/MIJNPAT");
    ASSERT_EQ(indexed.size(), 3);
    window->SelectGridRow(3);
    ASSERT_TRUE(TempPrefix::FillDiskLeaving(workDir, 0));
    dialogs->Clear();
  }
  void TearDown() override {
    window.reset();
    ResetScreenSize();
  }
  using TempPrefix = testing::TempPrefix;
  void DeleteCharlie() {
    dialogs->Answer(A::Button(mrYes));
    dialogs->Answer(A::Button(mrYes));
    RunGuarded([&] { window->RunCommand(MainCommand::Delete1Click); });
  }
  // Room made and the lock free: another program's next write of the index.
  QStringList IndexAfterTheNextWrite() {
    QFile::remove(workDir + "/.filler");
    AppState other;
    other.settings.WorkDir = "C:\\Work";
    ChangeIndexFile(other, "C:\\Work", {}, nullptr);
    return ReadTextLines(workDir + "/MIJNPAT");
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  QString workDir = prefix.Path() + "/c/Work";
  AppState state;
  std::unique_ptr<TTERMINAL> window;
  QStringList indexed;
};

TEST_F(FullDiskDeleteTest, WhileAnotherProgramHoldsTheIndexNothingIsDeleted) {
  {
    const FolderLock otherProgram(workDir, std::chrono::milliseconds(0), "held");
    const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
    DeleteCharlie();
  }
  EXPECT_TRUE(FileExists(workDir + "/zz.ecg"));
  const QStringList messages = dialogs->Messages();
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.last().contains("No space left on device")) << messages.join(" | ").toStdString();
  EXPECT_TRUE(messages.last().contains("nothing was deleted")) << messages.last().toStdString();
  EXPECT_EQ(IndexAfterTheNextWrite(), indexed);
}

TEST_F(FullDiskDeleteTest, WithTheIndexFreeTheDeleteWritesTheIndexItself) {
  DeleteCharlie();
  EXPECT_FALSE(FileExists(workDir + "/zz.ecg"));
  EXPECT_EQ(dialogs->Messages().filter("No space"), QStringList());
  QStringList kept = indexed;
  kept.removeIf([](const QString& line) { return line.startsWith("CHARLIE*"); });
  ASSERT_EQ(kept.size(), 2);
  EXPECT_EQ(ReadTextLines(workDir + "/MIJNPAT"), kept);
  EXPECT_EQ(IndexAfterTheNextWrite(), kept);
}

}  // namespace
}  // namespace vantrel
