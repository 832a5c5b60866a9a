// Every window of the three programs that shows a stored setting in a choice
// control, opened from outside and confirmed untouched (with the mouse or the
// Enter key), leaves the settings file as it was, byte for byte: a value the
// window has no item for (another program's language or printer port, an
// index past the rows) selects none, and OK stores only what the user chose.

#include <functional>
#include <map>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/main_commands.h"
#include "app/main_window.h"
#include "platform/screen.h"
#include "core/language.h"
#include "core/window_registry.h"
#include "variants/programs.h"
#include "tests/platform/ui_test_support.h"
#include "tests/setup/setup_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel {
namespace {

using Values = std::map<QByteArray, QByteArray>;

// A settings file as the programs write it (every key the windows below
// write, in their order), with `odd` in place of the usual values.
QByteArray SettingsFile(const Values& odd) {
  const std::pair<const char*, const char*> keys[] = {
      {"Protocol", "EcgPrtPt.ini"}, {"First", "1"}, {"Comport", "1"}, {"Baudrate", "115200"}, {"Parity", "0"},
      {"Taal", "3"}, {"Filter", "1"}, {"EcgType", "2"}, {"Serial", "1"}, {"PcType", "2"},
      {"EcgGridcolor", "65408"}, {"EcgPenColor", "255"}, {"EcgContrastPenColor", "255"},
      {"EcgCanvas", "16777215"}, {"Printer", "1"}, {"PRINTRYTHME", "2"}, {"PrinterSignal", "1"},
      {"PrinterSignalPen", "3"}, {"PrinterGrid", "2"}, {"PrinterGridPen", "1"}, {"PrinterFontName", "Arial"},
      {"PrinterFontSize", "10"}, {"PrinterFontColor", "0"}, {"User", "Dr. Peeters"}, {"Dir0", "C:\\Vantrel32"},
      {"Dir1", "C:\\ECGBIB"}, {"Dir2", "C:\\ECGBIBFR"}, {"Dir3", "C:\\Work3"}, {"DirNR", "0"},
      {"CompDirNR", "1"}, {"DirectStartComparator", "0"}, {"User1", "Dr. Peeters"}, {"User2", "User 2"},
      {"User3", "Dr. Maes"}, {"User4", "Dr. Claes"}, {"User5", "Dr. Wouters"}, {"User6", "Dr. Goossens"},
      {"User7", "Dr. Mertens"}, {"User8", "Dr. Willems"}, {"User9", "Dr. Dubois"}, {"User10", "Dr. Lambert"},
      {"Userindex", "0"}, {"PathTxt", "C:\\Patient\\Data.txt"}, {"Interfacing", "0"}, {"Indexeren", "0"}};
  QByteArray file = "[SETUP]\r\n";
  for (const auto& [key, usual] : keys) {
    const auto it = odd.find(key);
    file += QByteArray(key) + '=' + (it != odd.end() ? it->second : QByteArray(usual)) + "\r\n";
  }
  return file;
}

// Values no window has an item for: each file holds one value for every
// choice, so that each window meets one in each file.
const Values kOddFiles[] = {
    // A settings file shared with Vantrel16: Portuguese, LPT1.
    {{"Taal", "5"}, {"Comport", "21"}, {"Filter", "3"}, {"EcgType", "3"}, {"DirNR", "7"}, {"CompDirNR", "4"},
     {"Userindex", "12"}, {"Interfacing", "4"}, {"Printer", "7"}, {"PRINTRYTHME", "13"}},
    {{"Taal", "6"}, {"Comport", "-2147483648"}, {"Filter", "-1"}, {"EcgType", "-1"}, {"DirNR", "-1"},
     {"CompDirNR", "-1"}, {"Userindex", "-1"}, {"Interfacing", "-1"}, {"Printer", "3"}, {"PRINTRYTHME", "0"}},
    {{"Taal", "7"}, {"Comport", "2147483647"}, {"DirNR", "4"}, {"Userindex", "10"}, {"Interfacing", "5"}},
    {{"Taal", "-1"}, {"Comport", "0"}, {"DirNR", "2147483647"}, {"CompDirNR", "-2147483648"},
     {"Userindex", "-2147483648"}},
    {{"Taal", "0"}, {"Comport", "24"}, {"DirNR", "-2147483648"}, {"Userindex", "2147483647"}},
    // The current user is not User1, whom the program takes while the index
    // names no user.
    {{"User", "Dr Jones"}, {"User1", "Dr Smith"}, {"User2", "Dr Jones"}, {"Userindex", "50"},
     {"Protocol", "EcgPrtEn.ini"}},
};

enum class Press { Mouse, Enter };

// Confirms every modal window untouched while it lives (the user window a
// start opens, then the window under test), and names them.
class UntouchedConfirmations {
 public:
  explicit UntouchedConfirmations(Press press) : press_(press) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(5);
  }
  QStringList Shown() const { return shown_; }

 private:
  void Poll() {
    TForm* form = TForm::ActiveForm();
    if (form == nullptr || !form->InModalLoop() || form == last_) return;
    last_ = form;
    shown_ << form->objectName();
    if (press_ == Press::Enter) {
      // Where the focus is: a box or a radio button passes Enter on to the
      // window's default button.
      QWidget* target = form->focusWidget() != nullptr ? form->focusWidget() : form;
      QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &key);
      return;
    }
    QPushButton* ok = form->findChild<QPushButton*>(QStringLiteral("OKBitBtn"));
    if (ok == nullptr) ok = form->findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(ok, nullptr) << form->objectName().toStdString();
    const QPointF centre = QRectF(ok->rect()).center();
    QMouseEvent down(QEvent::MouseButtonPress, centre, ok->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, ok->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(ok, &down);
    QCoreApplication::sendEvent(ok, &up);
  }

  Press press_;
  QTimer poll_;
  QPointer<TForm> last_;
  QStringList shown_;
};

struct Window {
  CommandWindow id;
  const char* name;  // the window's object name
  std::function<void(TTERMINAL&, AppState&)> open;
  bool enterConfirms;  // the window has a default button
};

void Command(TTERMINAL& main, MainCommand command) { main.RunCommand(command); }

const Window kWindows[] = {
    {CommandWindow::SetupWindow, "TSetupForm", [](TTERMINAL& m, AppState&) { Command(m, MainCommand::SetupClick); }, true},
    {CommandWindow::UserDialog, "TUserForm", [](TTERMINAL& m, AppState&) { Command(m, MainCommand::Gebruikers1Click); }, true},
    {CommandWindow::ComportDialog, "TComportForm", [](TTERMINAL& m, AppState&) { Command(m, MainCommand::Comport1Click); }, true},
    {CommandWindow::LanguageDialog, "TTaalForm", [](TTERMINAL& m, AppState&) { Command(m, MainCommand::Taal1Click); }, true},
    {CommandWindow::DirectoryDialog, "TDirForm", [](TTERMINAL& m, AppState&) { Command(m, MainCommand::Directory1Click); }, true},
    {CommandWindow::ComparatorDirectoryDialog, "TDirForm", [](TTERMINAL&, AppState& s) { OpenCommandWindow(s, CommandWindow::ComparatorDirectoryDialog); },
     true},
    {CommandWindow::PrinterDialog, "TNewPrinterSetupForm", [](TTERMINAL& m, AppState&) { Command(m, MainCommand::SetupPrinter1Click); }, true},
    // Its only button is "Quit", no default button.
    {CommandWindow::InterfaceDialog, "TInterfaceForm", [](TTERMINAL& m, AppState&) { Command(m, MainCommand::Interface1Click); }, false},
};

struct Program {
  Build build;
  ProgramDefinition (*definition)();
};

class UntouchedOkTest : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    SelectStringTable(GetParam().build);
    probe.presentPorts = {1};
  }
  void TearDown() override {
    SelectStringTable(Build::Vantrel32);
    ResetScreenSize();
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha", "Beta", "PDF file"}};
  ScopedSerialProbe probe;
};

TEST_P(UntouchedOkTest, OkUntouchedKeepsTheSettingsFile) {
  for (const Values& odd : kOddFiles) {
    const QByteArray file = SettingsFile(odd);
    SCOPED_TRACE(file.toStdString());
    for (const Window& window : kWindows) {
      for (Press press : {Press::Mouse, Press::Enter}) {
        if (press == Press::Enter && !window.enterConfirms) continue;
        SCOPED_TRACE(std::string(window.name) + (press == Press::Enter ? ", Enter" : ", mouse"));
        AppState state(GetParam().build);
        InstallProgramWindows(state, GetParam().definition());
        if (!state.windows.Has(window.id)) continue;  // Vantrel16 lacks it
        prefix.WriteFile("c/windows/Vantrel32.ini", file);
        UntouchedConfirmations confirmations(press);
        auto main = StartMainWindow(state);
        dialogs->Clear();
        window.open(*main, state);
        EXPECT_EQ(confirmations.Shown().value(confirmations.Shown().size() - 1), window.name);
        EXPECT_EQ(ReadIni(prefix).toStdString(), file.toStdString());
        for (const QString& message : dialogs->Messages()) {
          EXPECT_FALSE(message.contains("IMPOSSIBLE")) << message.toStdString();
        }
      }
    }
  }
}

// Started on an index past the users, the program says it takes User1 and
// opens the user window; Return there, then F11 and OK in the setup window:
// the stored current user and index stay.
TEST_P(UntouchedOkTest, ReturnAtStartThenF11AndOkKeepTheStoredUser) {
  const QByteArray file = SettingsFile(
      {{"User", "Dr Jones"}, {"User1", "Dr Smith"}, {"User2", "Dr Jones"}, {"Userindex", "50"},
     {"Protocol", "EcgPrtEn.ini"}});
  AppState state(GetParam().build);
  InstallProgramWindows(state, GetParam().definition());
  prefix.WriteFile("c/windows/Vantrel32.ini", file);
  UntouchedConfirmations confirmations(Press::Enter);
  auto main = StartMainWindow(state);
  EXPECT_EQ(confirmations.Shown(), QStringList{"TUserForm"});
  ASSERT_FALSE(dialogs->Messages().isEmpty());
  EXPECT_TRUE(dialogs->Messages()[0].startsWith("Userindex=50 in Vantrel32.ini names no user"))
      << dialogs->Messages()[0].toStdString();
  QAction* f11 = nullptr;
  for (QAction* item : main->findChildren<QAction*>()) {
    if (item->shortcut() == QKeySequence(Qt::Key_F11)) f11 = item;
  }
  ASSERT_NE(f11, nullptr);
  f11->trigger();
  EXPECT_EQ(confirmations.Shown(), (QStringList{"TUserForm", "TSetupForm"}));
  EXPECT_EQ(ReadIni(prefix).toStdString(), file.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Programs, UntouchedOkTest,
                         ::testing::Values(Program{Build::Vantrel32, &Vantrel32Program},
                                           Program{Build::Vantrel32N, &Vantrel32NProgram},
                                           Program{Build::Vantrel16, &Vantrel16Program}),
                         [](const ::testing::TestParamInfo<Program>& info) {
                           switch (info.param.build) {
                             case Build::Vantrel32: return std::string("Vantrel32");
                             case Build::Vantrel32N: return std::string("Vantrel32N");
                             case Build::Vantrel16: return std::string("Vantrel16");
                           }
                           return std::string("other");
                         });

}  // namespace
}  // namespace vantrel
