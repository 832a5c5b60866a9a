#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/text_files.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "app/main_commands.h"
#include "app/main_window_logic.h"
#include "app/splash_form.h"
#include "core/recording_index.h"
#include "tests/support/other_user.h"
#include "tests/support/test_printers.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

// A prefix with Vantrel32.ini and a work directory C:\Work of recordings, a
// 1024 x 768 screen, scripted dialogs, two recorded printers, and a log of
// every call that goes to a window of another file.
class MainWindowTest : public ::testing::Test {
 protected:
  explicit MainWindowTest(Build build = Build::Vantrel32) : state(build) {}
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    SetMainDispatchObserver([this](const QString& name) { calls << name; });
    // The commands' own windows are not what these tests are about.
    SetCommandWindowObserver([](CommandWindow) { return false; });
    ASSERT_TRUE(QDir().mkpath(workDir));
  }
  void TearDown() override {
    SetMainDispatchObserver(nullptr);
    SetCommandWindowObserver(nullptr);
    ResetScreenSize();
  }
  void Ini(const QByteArray& extra = {}) {
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\n" + extra);
  }
  void Recording(const QString& file, const QString& name, const QString& date) {
    fixtures::RecordText t;
    t.name = name;
    t.firstName = name.left(1);
    t.number = file;
    t.dateText = date;
    fixtures::WriteRecordingFile(workDir + "/" + file, {fixtures::MakeRecord(RecordChannels{}, t)});
  }
  void ThreeRecordings() {
    Recording("1.ecg", "Zwart", "03/01/2020 10:00:00");
    Recording("2.ecg", "Aarts", "01/01/2020 10:00:00");
    Recording("3.ecg", "Bakker", "02/01/2020 10:00:00");
  }
  QStringList Column(int col) const {
    QStringList cells;
    for (int r = 1; r < window->EcgList->RowCount(); ++r) cells << window->EcgList->Cells(col, r);
    return cells;
  }
  void Start(const QStringList& args = {}) {
    state.Arguments = args;
    window = StartMainWindow(state);
  }
  // Shows and hides another window, which activates the main window again.
  void ReturnToMainWindow() {
    TForm other;
    other.Show();
    other.Hide();
  }
  void PressKey(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window->EcgList, &press);
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha", "Beta", "PDF file"}};
  QString workDir = prefix.Path() + "/c/Work";
  AppState state;
  QStringList calls;
  std::unique_ptr<TTERMINAL> window;
};

TEST_F(MainWindowTest, StartShowsTheRecordingsOfTheWorkDirectoryFullScreen) {
  Ini();
  ThreeRecordings();
  Start();
  ASSERT_TRUE(window->Visible());
  EXPECT_EQ(dialogs->Messages(), QStringList());
  EXPECT_EQ((std::array{window->Left(), window->Top(), window->Width(), window->Height()}),
            (std::array{1, 1, 1024, 768}));
  EXPECT_EQ(window->Caption(), "        ECG");
  EXPECT_EQ(window->MainMenu->objectName(), "MainMenu3");
  // Title row, then one row per recording sorted by name; column 4 is the date.
  EXPECT_EQ(window->EcgList->RowCount(), 4);
  EXPECT_EQ(window->EcgList->Cells(0, 0), "NAME");
  EXPECT_EQ(window->EcgList->Cells(2, 0), "BIRTHDATE");
  EXPECT_EQ(window->EcgList->Cells(4, 0), "");  // text 211 is missing in English
  EXPECT_EQ(Column(0), (QStringList{"Aarts", "Bakker", "Zwart"}));
  EXPECT_EQ(Column(1), (QStringList{"A", "B", "Z"}));
  EXPECT_EQ(Column(3), (QStringList{"2.ecg", "3.ecg", "1.ecg"}));
  EXPECT_EQ(Column(4), (QStringList{"01/01/2020 10:00:00", "02/01/2020 10:00:00", "03/01/2020 10:00:00"}));
  EXPECT_EQ(window->EcgList->Row(), 1);
  EXPECT_EQ(window->EcgList->ColWidth(0), 1024 * 7 / 10 * 10 / 30);
  // The index built from the files is not saved; no window of another file opened.
  EXPECT_FALSE(FileExists(workDir + "/MIJNPAT"));
  EXPECT_EQ(calls, QStringList());
  EXPECT_EQ(window->SpeedButton5->toolTip(), "Protocol");
  EXPECT_EQ(window->Label1->text(), "Search Patient :");
  EXPECT_TRUE(window->SpeedButton5->isEnabled());
  EXPECT_FALSE(window->EcgList2->isVisibleTo(window.get()));
}

// A caption too wide for its button shows whole in a smaller font, and gets
// its font back when a wider screen gives the button room again.
TEST_F(MainWindowTest, ToolButtonCaptionsShrinkToFitAndGrowBack) {
  const auto advance = [](const QToolButton* b) { return QFontMetrics(b->font()).horizontalAdvance(b->text()); };
  Ini();
  SetScreenSizeForTests(1280, 1024);
  Start();
  ASSERT_EQ(window->SpeedButton11->text(), "Vectorcardiogram");
  for (const QToolButton* button : window->findChildren<QToolButton*>()) {
    if (!button->isVisibleTo(window.get())) continue;
    EXPECT_LE(advance(button), button->width() - 8) << button->text().toStdString();
  }
  const qreal narrow = window->SpeedButton11->font().pointSizeF();
  EXPECT_LT(narrow, window->UpdateSpeedButton->font().pointSizeF());  // "Reindex" fits as designed

  SetScreenSizeForTests(1920, 1080);
  ReturnToMainWindow();
  EXPECT_GT(window->SpeedButton11->font().pointSizeF(), narrow);
  EXPECT_LE(advance(window->SpeedButton11), window->SpeedButton11->width() - 8);
}

// The recording grid's five columns share out its width: at no screen size
// does a horizontal scroll bar come up that hides part of the last one.
TEST_F(MainWindowTest, TheGridColumnsFitWithoutAScrollBar) {
  Ini();
  ThreeRecordings();
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{1920, 1080}}) {
    SetScreenSizeForTests(w, h);
    if (window) {
      ReturnToMainWindow();
    } else {
      Start();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(window->EcgList->horizontalScrollBar()->maximum(), 0) << w << " x " << h;
    EXPECT_EQ(window->EcgList->ColWidth(0), w * 7 / 10 * 10 / 30);
  }
}

// Windows opened over the main window (the viewer's print and "Ref"
// commands) load the selected row's recording through it, and only while it
// exists.
TEST_F(MainWindowTest, WindowsOverItLoadTheSelectedRecordingThroughIt) {
  Ini();
  ThreeRecordings();
  Start();
  ASSERT_TRUE(state.loadSelectedRecording);
  window->EcgList->SetRow(2);  // Bakker, 3.ecg
  state.CurrentEcgFile.clear();
  EXPECT_TRUE(state.loadSelectedRecording());
  EXPECT_EQ(state.CurrentEcgFile, "3.ecg");
  window.reset();
  EXPECT_FALSE(state.loadSelectedRecording);
}

TEST_F(MainWindowTest, TheLanguageChoosesMenuCaptionAndTexts) {
  Ini("Taal=2\r\n");
  Start();
  EXPECT_EQ(window->MainMenu->objectName(), "MainMenu2");
  EXPECT_EQ(window->Caption(), "         EKG");
  EXPECT_EQ(window->MainMenu->actions().front()->text(), "&Ekg");
  EXPECT_EQ(window->EcgList->Cells(2, 0), "");  // text 113 is missing in German
  EXPECT_EQ(window->Edit3->toolTip(), "");
  EXPECT_EQ(window->SpeedButton9->toolTip(), "Referenzpunkte");
}

TEST_F(MainWindowTest, FirstRunOpensTheSetupWindowAtEveryActivationButNotInsideItself) {
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nDir0=C:\\Work\r\n");
  int nested = 0;
  SetMainDispatchObserver([&](const QString& name) {
    calls << name;
    // The setup window closing activates the main window again.
    if (name == "SetupClick" && nested++ == 0) ReturnToMainWindow();
  });
  Start();
  EXPECT_EQ(calls, QStringList{"SetupClick"});
  ReturnToMainWindow();
  EXPECT_EQ(calls, (QStringList{"SetupClick", "SetupClick"}));
}

TEST_F(MainWindowTest, TheUserWindowIsAskedForUnlessTheDefaultsStand) {
  Ini("User2=Dr. Jansen\r\n");
  Start();
  EXPECT_EQ(calls, QStringList{"UserForm"});
}

TEST_F(MainWindowTest, AMissingWorkDirectoryIsCreatedSilently) {
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\New\\Dir\r\n");
  Start();
  EXPECT_TRUE(DirectoryExists(prefix.Path() + "/c/New/Dir"));
  EXPECT_EQ(dialogs->Messages(), QStringList());
  EXPECT_EQ(calls, QStringList());
}

TEST_F(MainWindowTest, AWorkDirectoryThatCannotBeMadeIsReportedAndOpensSetup) {
  prefix.WriteFile("c/blocked", "x");
  Ini("DirNR=1\r\nDir1=C:\\blocked\\d\r\n");
  Start();
  ASSERT_FALSE(dialogs->Messages().isEmpty());
  EXPECT_EQ(dialogs->Messages()[0], "IMPOSSIBLE DIR C:\\blocked\\d  DOES NOT EXIST");
  EXPECT_EQ(calls.value(0), "SetupClick");
  EXPECT_TRUE(window->Visible());
}

// A stored work directory that Windows reads as a device is reported as
// one that cannot be made, and no folder is made for it or above it.
TEST_F(MainWindowTest, AWorkDirectoryWindowsReadsAsADeviceIsReportedAndNothingMade) {
  Ini("DirNR=1\r\nDir1=C:\\vt6q\\NUL\r\n");
  Start();
  ASSERT_FALSE(dialogs->Messages().isEmpty());
  EXPECT_EQ(dialogs->Messages()[0], "IMPOSSIBLE DIR C:\\vt6q\\NUL  DOES NOT EXIST");
  EXPECT_EQ(calls.value(0), "SetupClick");
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/c/vt6q"));
}

TEST_F(MainWindowTest, AnOutOfRangeDirectoryChoiceFallsBackToDir0AndSaysSo) {
  Ini("DirNR=9\r\n");
  ThreeRecordings();
  Start();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("DirNR=9"));
  EXPECT_EQ(state.settings.WorkDir, "C:\\Work");
  EXPECT_EQ(window->EcgList->RowCount(), 4);
  ReturnToMainWindow();
  EXPECT_EQ(dialogs->Messages().size(), 1);  // said once, at the first load
}

// A work folder of a ward that this user may not read: the start says so,
// naming the folder, what is missing and whom to ask, never an empty list
// without a word; and once, however often the window is activated again.
TEST_F(MainWindowTest, AWorkFolderTheUserMayNotReadIsSaidOnceAtTheStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  const testing::OtherUser nurse{23452, 23452, {23450}, 022};
  Ini();
  ThreeRecordings();
  testing::LetEveryoneReach(workDir);
  ASSERT_EQ(::chown(QFile::encodeName(workDir).constData(), 23451, 23450), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(workDir).constData(), 02700), 0);
  const QString said = testing::RunAsUser(nurse, [&] {
    Start();
    ReturnToMainWindow();
    QStringList seen = dialogs->Messages();
    seen << QStringLiteral("rows %1").arg(window->EcgList->RowCount() - 1);
    return seen.join('|');
  });
  EXPECT_EQ(said,
            QString("User 23452 may not read, write into or enter the work folder \"C:\\Work\" (drwx--S--- 23451:23450): "
            "ask 23451 or the administrator to give its group 23450 read, write and enter permission (chmod "
            "g+rwx).|rows 0"));
}

TEST_F(MainWindowTest, AnEcgArgumentSelectsItsRowAndOpensTheMultiViewUntilDone) {
  prefix.WriteFile("c/windows/Vantrel32.ini",
                   "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\nInterfacing=3\r\n");
  ThreeRecordings();
  Start({prefix.Path() + "/elsewhere/3.ecg"});
  EXPECT_EQ(state.settings.Interfacing, 0);
  EXPECT_EQ(window->EcgList->Row(), 2);  // Bakker, 3.ecg
  EXPECT_EQ(calls, QStringList{"ManySpeedButtonClick"});
  state.EcgArgumentDone = 1;
  ReturnToMainWindow();
  EXPECT_EQ(calls, QStringList{"ManySpeedButtonClick"});
  EXPECT_EQ(state.settings.Interfacing, 0);  // still off after the reload
}

TEST_F(MainWindowTest, SearchBoxesSelectRowsAndTheirKeysContinueTheSearch) {
  Ini();
  Recording("1.ecg", "Aarts", "01/01/2020 10:00:00");
  Recording("2.ecg", "Bakker", "02/01/2020 10:00:00");
  Recording("3.ecg", "Debakker", "03/01/2020 10:00:00");
  Start();
  auto key = [](QLineEdit* box, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
  };
  // Box 1: lower case, anywhere in the last name; clearing keeps the row.
  window->Edit1->setText("bak");
  EXPECT_EQ(window->EcgList->Row(), 2);
  window->Edit1->setText("");
  EXPECT_EQ(window->EcgList->Row(), 2);
  // Box 4 (number, the file name here): Down goes on after the selected row.
  window->Edit4->setText(".ECG");
  EXPECT_EQ(window->EcgList->Row(), 1);
  key(window->Edit4, Qt::Key_Down);
  EXPECT_EQ(window->EcgList->Row(), 2);
  key(window->Edit4, Qt::Key_Down);
  EXPECT_EQ(window->EcgList->Row(), 3);
  // On the last row Down does nothing; Up starts from the first line again.
  key(window->Edit4, Qt::Key_Down);
  EXPECT_EQ(window->EcgList->Row(), 3);
  key(window->Edit4, Qt::Key_Up);
  EXPECT_EQ(window->EcgList->Row(), 1);
  // Box 2 (first name: the initial here); no match and an emptied box give row 1.
  window->Edit2->setText("d");
  EXPECT_EQ(window->EcgList->Row(), 3);
  window->Edit2->setText("x");
  EXPECT_EQ(window->EcgList->Row(), 1);
  // Enter leaves the box for the grid; every key sets the enabling again.
  window->Edit3->setFocus();
  state.AnalysisEnabled = 0;
  key(window->Edit3, Qt::Key_Return);
  EXPECT_FALSE(window->SpeedButton5->isEnabled());
  EXPECT_TRUE(window->EcgList->hasFocus() || !window->isActiveWindow());
  EXPECT_EQ(calls, QStringList());
}

TEST_F(MainWindowTest, SetPosSelectsItsRowAtEveryActivation) {
  Ini();
  ThreeRecordings();
  Start({"SetPos", "3"});
  EXPECT_EQ(window->EcgList->Row(), 3);
  window->EcgList->SetRow(1);
  ReturnToMainWindow();
  EXPECT_EQ(window->EcgList->Row(), 3);
}

TEST_F(MainWindowTest, ANonNumericSetPosIsIgnoredAndTheStartCompletes) {
  Ini();
  ThreeRecordings();
  Start({"SetPos", "three"});
  EXPECT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->EcgList->Row(), 1);
  EXPECT_EQ(state.AnalysisEnabled, 1);
}

TEST_F(MainWindowTest, ReindexRebuildsTheIndexAndKeepsTheSelectedRecording) {
  Ini();
  ThreeRecordings();
  Start();
  window->EcgList->SetRow(2);  // Bakker, 02/01/2020
  Recording("4.ecg", "Achter", "04/01/2020 10:00:00");
  fixtures::WriteBytes(workDir + "/x.ecg", QByteArray());
  window->UpdateSpeedButtonClick();
  EXPECT_FALSE(FileExists(workDir + "/x.ecg"));
  EXPECT_EQ(Column(0), (QStringList{"Aarts", "Achter", "Bakker", "Zwart"}));
  EXPECT_EQ(ReadTextLines(workDir + "/MIJNPAT"), state.EcgIndexList);
  EXPECT_EQ(window->EcgList->Row(), 3);
  // From now on the grid comes from MIJNPAT, not from the files.
  Recording("5.ecg", "Later", "05/01/2020 10:00:00");
  ReturnToMainWindow();
  EXPECT_EQ(window->EcgList->RowCount(), 5);
}

TEST_F(MainWindowTest, ReindexDoesNothingWhileTheProtocolIsCancelled) {
  Ini();
  ThreeRecordings();
  Start();
  state.ProtocolCancelled = 1;
  window->UpdateSpeedButtonClick();
  EXPECT_FALSE(FileExists(workDir + "/MIJNPAT"));
}

TEST_F(MainWindowTest, IndexerenRebuildsTheIndexAtEveryActivation) {
  Ini("Indexeren=1\r\n");
  ThreeRecordings();
  Start();
  ASSERT_TRUE(FileExists(workDir + "/MIJNPAT"));
  Recording("4.ecg", "Achter", "04/01/2020 10:00:00");
  ReturnToMainWindow();
  EXPECT_EQ(ReadTextLines(workDir + "/MIJNPAT").size(), 4);
}

TEST_F(MainWindowTest, GridKeysRunTheirCommands) {
  Ini();
  ThreeRecordings();
  Start();
  state.PageOffset = 4;
  state.AnalysisEnabled = 0;
  PressKey(Qt::Key_Down);
  EXPECT_EQ(state.PageOffset, 0);
  EXPECT_FALSE(window->SpeedButton5->isEnabled());
  PressKey(Qt::Key_Return);
  PressKey(Qt::Key_Delete);
  SetScreenSizeForTests(1000, 768);
  PressKey(Qt::Key_Enter);
  EXPECT_EQ(calls, (QStringList{"ManySpeedButtonClick", "Delete1Click", "ViewClick"}));
}

TEST_F(MainWindowTest, MenuItemsAndButtonsGoThroughTheDispatcher) {
  Ini();
  Start();
  window->SpeedButton8->click();
  window->RecSpeedButton->click();
  for (QAction* menu : window->MainMenu->actions()) {
    for (QAction* item : menu->menu()->actions()) {
      if (item->text() == "Comparator") item->trigger();
    }
  }
  // A new recording ends with the reference points of the new ECG.
  EXPECT_EQ(calls, (QStringList{"SetupClick", "OpnameClick", "RefClick", "ComparatorClick"}));
}

TEST_F(MainWindowTest, QuitPutsThePrinterBackAndClosesTheWindow) {
  Ini();
  printers.SetIndex(1);
  Start();
  printers.SetIndex(2);
  window->StoppenClick();
  EXPECT_EQ(printers.Index(), 1);
  EXPECT_FALSE(window->Visible());
}

// --- Vantrel16's start-up -----------------------------------------------------------------

class ParallelMainWindowTest : public MainWindowTest {
 protected:
  ParallelMainWindowTest() : MainWindowTest(Build::Vantrel16) {}
  void SetUp() override {
    MainWindowTest::SetUp();
    SelectStringTable(Build::Vantrel16);
  }
  void TearDown() override {
    SelectStringTable(Build::Vantrel32);
    MainWindowTest::TearDown();
  }
  void EightRecordings() {
    for (int i = 1; i <= 8; ++i) {
      Recording(QStringLiteral("%1.ecg").arg(i), QStringLiteral("Name%1").arg(i),
                QStringLiteral("0%1/01/2020 10:00:00").arg(i));
    }
  }
  void Ident(const QByteArray& last, const QByteArray& first) {
    prefix.WriteFile("c/Work/ident.xml", "<Patient>\r\n<LastName>" + last + "</LastName>\r\n<FirstName>" + first +
                                             "</FirstName>\r\n</Patient>\r\n");
  }
};

TEST_F(ParallelMainWindowTest, StartShowsItsGridWithoutTheStatisticsGrid) {
  Ini();
  ThreeRecordings();
  Start();
  EXPECT_EQ(dialogs->Messages(), QStringList());
  EXPECT_EQ(Column(0), (QStringList{"Aarts", "Bakker", "Zwart"}));
  EXPECT_EQ(window->EcgList->height(), 768 * 13 / 20);
  EXPECT_FALSE(window->EcgList2->isVisibleTo(window.get()));
  EXPECT_FALSE(window->Label2->isVisibleTo(window.get()));
  EXPECT_EQ(window->Label1->text(), LoadCaption(268, 3));
  // The grid stands below the taller tool bar.
  EXPECT_GT(window->Label1->y(), window->RecSpeedButton->geometry().bottom());
}

TEST_F(ParallelMainWindowTest, SetPosSelectsItsRowAtEveryActivationAndIsNoPatient) {
  Ini();
  EightRecordings();
  Start({"SetPos", "7"});
  EXPECT_EQ(window->EcgList->Row(), 7);
  EXPECT_EQ(dialogs->Messages(), QStringList());
  window->EcgList->SetRow(2);
  ReturnToMainWindow();
  EXPECT_EQ(window->EcgList->Row(), 7);
  // The arguments select a row; they never name a patient.
  EXPECT_TRUE(window->Edit1->text().isEmpty());
  EXPECT_NE(state.LookupName, "SetPos");
  EXPECT_NE(FixedFieldToString(state.EcgHeader.PatientName).trimmed(), "SetPos");
}

TEST_F(ParallelMainWindowTest, ASetPosRowThatIsNoDataRowIsIgnoredWithOneMessage) {
  struct Case {
    QStringList args;
    QString message;
  };
  const Case cases[] = {
      {{"SetPos", "9"}, SetPosPastGridMessage(9, 3)},
      {{"SetPos", "seven"}, "SetPos: \"seven\" is not a row number; the argument is ignored."},
      {{"SetPos", "0"}, "SetPos: \"0\" is not a row number; the argument is ignored."},
  };
  Ini();
  ThreeRecordings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    dialogs->Clear();
    Start(c.args);
    EXPECT_EQ(dialogs->Messages(), QStringList{c.message});
    EXPECT_EQ(window->EcgList->Row(), 1);
    ReturnToMainWindow();  // said once, not at every activation
    EXPECT_EQ(dialogs->Messages().size(), 1);
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    window.reset();
  }
}

TEST_F(ParallelMainWindowTest, ALowerCaseSetposIsALastAndFirstName) {
  Ini();
  ThreeRecordings();
  Start({"setpos", "2"});
  EXPECT_EQ(window->Edit1->text(), "setpos");
  EXPECT_EQ(state.LookupFirstName, "2");
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

// ident.xml names the patient to look up whenever it is there (its values
// replace one or two arguments'); three or four arguments delete it first.
TEST_F(ParallelMainWindowTest, IdentXmlDecidesUnlessThreePatientArgumentsDo) {
  struct Case {
    QStringList args;
    bool fileKept;
    const char* searched;  // the last-name search box after start
    const char* selected;  // the last name of the selected row
  };
  const Case cases[] = {
      {{}, true, "BAKKER", "Bakker"},
      {{"Zwart"}, true, "BAKKER", "Bakker"},
      {{"Zwart", "Z"}, true, "BAKKER", "Bakker"},
      {{"Zwart", "Z", "01/01/1950"}, false, "Zwart", "Zwart"},
  };
  Ini();
  ThreeRecordings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    Ident("Bakker", "B");
    Start(c.args);
    EXPECT_EQ(FileExists(workDir + "/ident.xml"), c.fileKept);
    EXPECT_EQ(window->Edit1->text(), c.searched);
    EXPECT_EQ(Column(0).value(window->EcgList->Row() - 1), c.selected);
    window.reset();
  }
}

TEST_F(ParallelMainWindowTest, AnEcgArgumentOpensTheMultiViewWithoutMovingTheSelection) {
  Ini();
  ThreeRecordings();
  Ident("Zwart", "Z");
  Start({prefix.Path() + "/c/Work/3.ecg"});
  EXPECT_EQ(calls, QStringList{"ManySpeedButtonClick"});
  EXPECT_EQ(window->EcgList->Row(), 1);  // not Bakker's row: the view shows the file itself
  EXPECT_TRUE(window->Edit1->text().isEmpty());  // ident.xml is not read
  EXPECT_TRUE(FileExists(workDir + "/ident.xml"));
  state.EcgArgumentDone = 1;
  ReturnToMainWindow();
  EXPECT_EQ(calls, QStringList{"ManySpeedButtonClick"});
}

TEST_F(ParallelMainWindowTest, NoReindexAtActivationWhateverIndexerenSays) {
  Ini("Indexeren=1\r\n");
  ThreeRecordings();
  Start();
  EXPECT_FALSE(FileExists(workDir + "/MIJNPAT"));
}

TEST(Splash, SizeAndTimeAreTheProgramsOwn) {
  struct Case {
    Build build;
    int width, height, intervalMs;
  };
  for (const Case& c : {Case{Build::Vantrel32, 412, 273, 300}, Case{Build::Vantrel16, 503, 303, 900}}) {
    SCOPED_TRACE(BuildName(c.build).toStdString());
    TForm9 splash(c.build);
    EXPECT_EQ(splash.Width(), c.width);
    EXPECT_EQ(splash.Height(), c.height);
    EXPECT_EQ(splash.Picture().size(), QSize(c.width, c.height));  // drawn at its size, not stretched
    EXPECT_EQ(splash.Timer1->Interval(), c.intervalMs);
  }
}

}  // namespace
}  // namespace vantrel
