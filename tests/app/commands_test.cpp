// The main window's commands: the command table (menus, function keys, tool
// buttons, pop-up menus), the enabling rule, the printer choice, each
// command's load rule and flow, and one new recording end to end against the
// simulated recorder.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "acquisition/opname_form.h"
#include "acquisition/par_opname_form.h"
#include "analysis/referentie_form.h"
#include "analysis/population_statistics.h"
#include "analysis/reference_points.h"
#include "analysis/setup_prot_form.h"
#include "analysis/setup_prot_texts.h"
#include "display/vector_form.h"
#include "core/ecg_record_format.h"
#include "display/extract_commands.h"
#include "display/view_commands.h"
#include "display/view_form.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/printers.h"
#include "platform/screen.h"
#include "platform/shell_service.h"
#include "platform/text_files.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "analysis/conclusion_protocol.h"
#include "app/main_commands.h"
#include "app/main_menu_table.h"
#include "app/main_window.h"
#include "app/main_window_logic.h"
#include "patient/naam_form.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/parallel_recorder_simulator.h"
#include "tests/support/recorder_simulator.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "tests/support/write_failure.h"
#include "variants/programs.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

using C = MainCommand;
using W = CommandWindow;

const QString kNoEcg = QString::fromLatin1(kNoEcgFoundMessage);

// A prefix with Vantrel32.ini and the work directory C:\Work, a 1024 x 768
// screen, scripted dialogs, three printers, a log of the commands that go
// through the dispatcher and of the windows the flows reach. By default every
// window is stood in for (shown and closed at once), so whole flows run.
class CommandsTest : public ::testing::Test {
 protected:
  explicit CommandsTest(Build build = Build::Vantrel32) : state(build) {}
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    // The Info commands hand addresses to the desktop: no browser or mail
    // program may start from a test.
    SetShellService(&shell);
    SetMainDispatchObserver([this](const QString& name) { calls << name; });
    SetCommandWindowObserver([this](CommandWindow w) {
      windows << CommandWindowName(w);
      if (onWindow) onWindow(w);
      return !standIns;
    });
    ASSERT_TRUE(QDir().mkpath(workDir));
  }
  void TearDown() override {
    SetShellService(nullptr);
    SetMainDispatchObserver(nullptr);
    SetCommandWindowObserver(nullptr);
    ResetScreenSize();
  }
  void Ini(const QByteArray& extra = {}) {
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\n" + extra);
  }
  void Recording(const QString& file, const QString& name, int qrsOnset = 1, int records = 1) {
    fixtures::RecordText t;
    t.name = name;
    t.dateText = "01/01/2020 10:00:00";
    t.lines = {"Sinus rhythm of " + name};
    static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    std::vector<EcgRecordData> all(size_t(records), fixtures::MakeRecord(ecg, t, {1, 1, qrsOnset, 1, 1, 1, 1}));
    fixtures::WriteRecordingFile(workDir + "/" + file, all);
  }
  void Start(const QStringList& args = {}) {
    state.Arguments = args;
    window = StartMainWindow(state);
    Clear();
  }
  void Clear() {
    calls.clear();
    windows.clear();
    dialogs->Clear();
  }
  // Runs a command as its menu item, button or key would (an error ends
  // in the error box).
  void Run(const QString& handler) {
    if (handler == "PrintSpeedButtonClick") {
      RunGuarded([this] { window->PrintSpeedButtonClick(); });
      return;
    }
    if (handler == "Button2Click") {
      RunGuarded([this] { window->Button2Click(); });
      return;
    }
    if (handler == "Button1Click") {
      RunGuarded([this] { window->Button1Click(); });
      return;
    }
    if (handler == "AdvancedSpeedButtonClick") {
      RunGuarded([this] { window->AdvancedSpeedButtonClick(); });
      return;
    }
    for (C c : AllMainCommands()) {
      if (handler == MainCommandName(c)) {
        RunGuarded([this, c] { window->RunCommand(c); });
        return;
      }
    }
    ADD_FAILURE() << "no command " << handler.toStdString();
  }
  // Runs each flow of kFlows (only those `only` names, when given) and
  // checks the windows it reaches and what it says: with an empty index "No
  // ecg found" as often as the flow loads, with a recording nothing.
  void CheckFlows(bool withRecording, const std::set<QString>& only = {});
  // The menus of language `taal`, the analysis commands enabled or not.
  void ShowMenusIn(int taal, bool analysisEnabled = true) {
    state.settings.Taal = taal;
    window->SetMenuLanguage();
    state.AnalysisEnabled = analysisEnabled ? 1 : 0;
    window->EnableAnalysisCommands();
  }
  QList<QAction*> MenuItems() const {
    QList<QAction*> items;
    for (QAction* menu : window->MainMenu->actions()) items << menu->menu()->actions();
    return items;
  }
  // The handler the dispatcher sees first when `trigger` runs.
  QString HandlerOf(const std::function<void()>& trigger) {
    Clear();
    trigger();
    if (!window->Visible()) window->Show();  // Quit closed it
    return calls.value(0);
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  RecordingShellService shell;
  testing::ScopedTestPrinters printers{{"Alpha", "Beta", "PDF file"}};
  QString workDir = prefix.Path() + "/c/Work";
  AppState state;
  QStringList calls;
  QStringList windows;
  bool standIns = true;
  std::function<void(CommandWindow)> onWindow;
  std::unique_ptr<TTERMINAL> window;
};

// The bytes in which `after` differs from `before`, as "first-last" of each
// run ("" when none).
QString ChangedBytes(const QByteArray& before, const QByteArray& after) {
  const qsizetype size = std::max(before.size(), after.size());
  const auto differs = [&](qsizetype i) {
    return i >= before.size() || i >= after.size() || before[i] != after[i];
  };
  QStringList runs;
  for (qsizetype i = 0; i < size; ++i) {
    if (!differs(i)) continue;
    qsizetype last = i;
    while (last + 1 < size && differs(last + 1)) ++last;
    runs << QStringLiteral("%1-%2").arg(i).arg(last);
    i = last;
  }
  return runs.join(' ');
}

// --- the command table ----------------------------------------------------------

// The main window's commands as the program defines them: handler,
// function key (0 none), tool
// button with its hint text (or fixed hint), and grid pop-up item; then
// whether Vantrel16 has the command ("" without a button of its own, else
// its button; nullptr: not in Vantrel16).
struct CommandRow {
  const char* handler;
  int key;
  const char* button;
  int hintText;
  const char* fixedHint;
  const char* gridItem;
  const char* parallel = nullptr;
};

const CommandRow kCommandRows[] = {
    {"OpnameClick", 3, "RecSpeedButton", 4, nullptr, nullptr, "RecSpeedButton"},
    {"Delete1Click", 5, nullptr, 0, nullptr, "Delete Ecg", ""},
    {"Export1Click", 0, nullptr, 0, nullptr, "Export Ecg"},
    {"Importeren1Click", 0, nullptr, 0, nullptr, nullptr},
    {"ExporterennaarClick", 0, nullptr, 0, nullptr, nullptr},
    {"UpdateSpeedButtonClick", 0, nullptr, 0, nullptr, nullptr, ""},
    {"StoppenClick", 12, "SpeedButton6", 3, nullptr, nullptr, "StopSpeedButton"},
    {"ViewClick", 6, "SpeedButton4", 7, nullptr, "View", "ViewSpeedButton"},
    {"RefClick", 7, "SpeedButton9", 14, nullptr, "References", ""},
    {"ComparatorClick", 8, "SpeedButton10", 0, "Comparator engine", nullptr},
    {"ProtocolClick", 9, "SpeedButton5", 12, nullptr, nullptr, ""},
    {"SpeedButton11Click", 0, "SpeedButton11", 15, nullptr, "Vectorcardio"},
    {"PrintenClick", 10, nullptr, 0, nullptr, "Print", ""},
    {"Ecg5sec1Click", 0, nullptr, 0, nullptr, nullptr, ""},
    {"Average1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Condens1Click", 0, nullptr, 0, nullptr, nullptr},
    {"PDF27sec1Click", 0, nullptr, 0, nullptr, "PDF2.7"},
    {"PDF5sec1Click", 0, "SpeedButton1", 0, nullptr, "PDF5"},
    {"PDFCondens1Click", 0, nullptr, 0, nullptr, nullptr},
    {"PrintSpeedButtonClick", 0, "PrintSpeedButton", 18, nullptr, nullptr, "PrintSpeedButton"},
    {"Start1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Stop2Click", 0, nullptr, 0, nullptr, nullptr},
    {"SetupClick", 11, "SpeedButton8", 26, nullptr, nullptr, "SetupSpeedButton"},
    {"Comport1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Taal1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Directory1Click", 0, nullptr, 0, nullptr, nullptr},
    {"SetupPrinter1Click", 0, nullptr, 0, nullptr, nullptr},
    {"SetupProtocol1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Interface1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Gebruikers1Click", 0, nullptr, 0, nullptr, nullptr, ""},
    {"Onlinehandleiding1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Website1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Onlinebibliotheek1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Emailons1Click", 0, nullptr, 0, nullptr, nullptr},
    {"Author1Click", 0, nullptr, 0, nullptr, nullptr, ""},
    {"SpeedButton2Click", 1, "SpeedButton2", 265, nullptr, nullptr, ""},
    {"ManySpeedButtonClick", 0, "ManySpeedButton", 0, "Multi", "Protocol", "ManySpeedButton"},
    // Vantrel16 only: the main program, started on the selected row.
    {"AdvancedSpeedButtonClick", 0, nullptr, 0, nullptr, nullptr, "AdvancedSpeedButton"},
};

// The table is what the tests below hold the windows against, so a command
// without a row would go unchecked: each command of the program has exactly
// one row, and the only other rows are the tool buttons' calls of their own.
TEST(CommandTable, EachCommandAndButtonCallHasExactlyOneRow) {
  std::set<std::string> handlers;
  for (C c : AllMainCommands()) handlers.insert(MainCommandName(c));
  const std::map<ToolButtonCall, const char*> ownCallHandlers = {
      {ToolButtonCall::PrintSpeedButtonClick, "PrintSpeedButtonClick"},
      {ToolButtonCall::AdvancedSpeedButtonClick, "AdvancedSpeedButtonClick"},
  };
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    for (const ToolButtonDef& button : MainToolButtons(build)) {
      if (button.call == ToolButtonCall::Command) continue;
      const auto handler = ownCallHandlers.find(button.call);
      ASSERT_NE(handler, ownCallHandlers.end()) << button.name.toStdString() << " calls a handler the table lacks";
      handlers.insert(handler->second);
    }
  }
  std::map<std::string, int> rows;
  for (const CommandRow& row : kCommandRows) ++rows[row.handler];
  for (const std::string& handler : handlers) EXPECT_EQ(rows[handler], 1) << "rows of " << handler;
  for (const CommandRow& row : kCommandRows) EXPECT_EQ(handlers.count(row.handler), 1u) << row.handler << " is no command";
}

TEST_F(CommandsTest, EveryMenuItemAndFunctionKeyOfTheFourMenusReachesItsHandler) {
  Ini();
  Recording("1.ecg", "Aarts", 40, 2);  // two records: the long-recording items stay enabled
  Start();
  std::map<QString, int> keyOf;
  for (const CommandRow& row : kCommandRows) keyOf[row.handler] = row.key;

  for (int taal = 1; taal <= 4; ++taal) {
    SCOPED_TRACE("Taal " + std::to_string(taal));
    ShowMenusIn(taal);
    std::map<int, QString> keys;  // function key -> handler
    QStringList handlers;
    for (QAction* item : MenuItems()) {
      const QKeySequence shortcut = item->shortcut();
      const QString handler = HandlerOf([item] { item->trigger(); });
      if (handler.isEmpty()) continue;  // an item without a command
      handlers << handler;
      if (!shortcut.isEmpty()) {
        const int key = shortcut[0].key() - Qt::Key_F1 + 1;
        keys[key] = handler;
        EXPECT_EQ(key, keyOf[handler]) << handler.toStdString();
      } else if (!(taal == 4 && handler == "StoppenClick")) {
        EXPECT_EQ(keyOf[handler], 0) << handler.toStdString() << " has no key";
      }
    }
    // Every handler of the table that has a menu item reaches it.
    for (const CommandRow& row : kCommandRows) {
      const QString h = row.handler;
      const bool noMenu = h == "ManySpeedButtonClick" || h == "PrintSpeedButtonClick" ||
                          h == "AdvancedSpeedButtonClick" ||
                          (h == "SetupProtocol1Click" && taal == 1) ||
                          (h == "SetupPrinter1Click" && taal == 2) ||
                          ((h == "Onlinehandleiding1Click" || h == "Emailons1Click") && taal == 2);
      EXPECT_EQ(handlers.contains(h), !noMenu) << row.handler;
    }
    EXPECT_EQ(keys.count(12), taal == 4 ? 0u : 1u);  // the French Quit has no key
    EXPECT_EQ(keys[1], "SpeedButton2Click");          // help, in every language
  }
}

TEST_F(CommandsTest, ToolButtonsCarryTheirHintsAndReachTheirHandlers) {
  Ini();
  Start();
  int buttons = 0;
  for (const CommandRow& row : kCommandRows) {
    if (row.button == nullptr) continue;
    SCOPED_TRACE(row.button);
    auto* button = window->findChild<QToolButton*>(row.button);
    ASSERT_NE(button, nullptr);
    ++buttons;
    if (row.hintText != 0) {
      EXPECT_EQ(button->toolTip(), LoadCaption(row.hintText, kTaalEnglish));
    }
    if (row.fixedHint != nullptr) {
      EXPECT_EQ(button->toolTip(), row.fixedHint);
    }
    state.AnalysisEnabled = 1;  // a new recording leaves it 0 until its reference points
    window->EnableAnalysisCommands();
    EXPECT_EQ(HandlerOf([button] { button->click(); }), row.handler);
  }
  EXPECT_EQ(buttons, 12);
  EXPECT_EQ(window->SpeedButton1->text(), "PDF");
}

TEST_F(CommandsTest, PopUpMenusReachTheirHandlers) {
  Ini();
  Start();
  std::map<QString, QString> expected;
  for (const CommandRow& row : kCommandRows) {
    if (row.gridItem != nullptr) expected[row.gridItem] = row.handler;
  }
  std::map<QString, QString> seen;
  for (QAction* item : window->GridPopup()->actions()) {
    seen[item->text()] = HandlerOf([item] { item->trigger(); });
  }
  EXPECT_EQ(seen, expected);

  std::map<QString, QString> pdf;
  for (QAction* item : window->PdfPopup()->actions()) pdf[item->text()] = HandlerOf([item] { item->trigger(); });
  EXPECT_EQ(pdf, (std::map<QString, QString>{{"PDF 2.7 sec", "PDF27sec1Click"}, {"PDF 5 sec", "PDF5sec1Click"}}));
}

TEST_F(CommandsTest, DoubleClickAndEnterOpenTheViewerOnSmallScreensElseTheMultiView) {
  Ini();
  Recording("1.ecg", "Aarts");
  Start();
  struct Case {
    int width;
    const char* handler;
  };
  for (const Case& c : {Case{1000, "ViewClick"}, Case{1001, "ManySpeedButtonClick"}}) {
    SetScreenSizeForTests(c.width, 768);
    EXPECT_EQ(HandlerOf([&] { emit window->EcgList->cellDoubleClicked(1, 0); }), c.handler);
    EXPECT_EQ(HandlerOf([&] { window->ListBox1DblClick(); }), c.handler);
  }
}

// --- enabling ------------------------------------------------------------------------

TEST_F(CommandsTest, AnalysisCommandsFollowAnalysisEnabledInEveryMenuAndPrintsStayEnabled) {
  Ini();
  Start();
  for (int enabled : {0, 1}) {
    for (int taal = 1; taal <= 4; ++taal) {
      SCOPED_TRACE("Taal " + std::to_string(taal) + ", enabled " + std::to_string(enabled));
      ShowMenusIn(taal, enabled != 0);
      for (QToolButton* b : {window->SpeedButton5, window->SpeedButton10, window->SpeedButton11}) {
        EXPECT_EQ(b->isEnabled(), enabled == 1) << b->objectName().toStdString();
      }
      EXPECT_TRUE(window->SpeedButton4->isEnabled());
      EXPECT_TRUE(window->PrintSpeedButton->isEnabled());
      int analysisItems = 0;
      for (QAction* item : MenuItems()) {
        // Which handler an item names, without running it.
        const bool isAnalysis = item->objectName().startsWith("Proto") ||
                                item->objectName().startsWith("Comparator") ||
                                item->objectName().startsWith("Vectorcardiogram");
        if (isAnalysis) {
          ++analysisItems;
          EXPECT_EQ(item->isEnabled(), enabled == 1) << item->text().toStdString();
        } else if (!item->objectName().startsWith("Average") && !item->objectName().startsWith("PDFCondens")) {
          EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
        }
      }
      EXPECT_EQ(analysisItems, 3);
      for (QAction* item : window->GridPopup()->actions()) EXPECT_TRUE(item->isEnabled());
    }
  }
  // A disabled item runs nothing (F8 and F9 do nothing then).
  state.AnalysisEnabled = 0;
  window->EnableAnalysisCommands();
  for (QAction* item : MenuItems()) {
    if (!item->isEnabled()) {
      EXPECT_EQ(HandlerOf([item] { item->trigger(); }), "") << item->text().toStdString();
    }
  }
}

TEST_F(CommandsTest, TheLoaderEnablesTheLongRecordingItemsByTheRecordCount) {
  Ini();
  Recording("1.ecg", "Aarts", 1, 1);
  Recording("2.ecg", "Bakker", 1, 2);
  Start();
  auto longItems = [&] {
    QStringList states;
    for (QAction* item : MenuItems()) {
      if (item->objectName() == "Average3" || item->objectName() == "PDFCondens3")
        states << (item->isEnabled() ? "on" : "off");
    }
    return states;
  };
  window->EcgList->SetRow(1);
  EXPECT_TRUE(window->LoadClick());
  EXPECT_EQ(longItems(), (QStringList{"off", "off"}));
  window->EcgList->SetRow(2);
  EXPECT_TRUE(window->LoadClick());
  EXPECT_EQ(longItems(), (QStringList{"on", "on"}));
}

// --- the printer choice ------------------------------------------------------------


TEST(PrinterChoice, AnIndexOutsideTheListChoosesTheDefaultPrinter) {
  struct Case {
    int index, count, chosen;
  };
  const Case cases[] = {
      {0, 3, 0}, {2, 3, 2},                            // inside
      {3, 3, kDefaultPrinterIndex},                    // equal to the count
      {7, 3, kDefaultPrinterIndex},                    // beyond
      {-1, 3, kDefaultPrinterIndex},                   // the default itself
      {-5, 3, kDefaultPrinterIndex}, {0, 0, kDefaultPrinterIndex},  // no printers
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListedPrinterOrDefault(c.index, c.count), c.chosen) << c.index << " of " << c.count;
  }
}

TEST_F(CommandsTest, PrintCommandsChooseThePrinterBeforeLoadingAndAgainBeforeThePage) {
  struct Case {
    const char* handler;
    QByteArray printer;  // the Printer setting
    const char* page;
    bool chosenAgain;  // the printer is set once more just before the page
  };
  const Case cases[] = {
      {"PrintenClick", "1", "TPrintForm", true},
      {"Ecg5sec1Click", "1", "TPrintForm6", false},
      {"Average1Click", "1", "TPrintAverage", true},
      {"Condens1Click", "1", "TPrintCondens", true},
      {"PrintenClick", "3", "TPrintForm", true},  // equal to the count: default printer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " Printer=" + c.printer.toStdString());
    Ini("Printer=" + c.printer + "\r\n");
    Recording("1.ecg", "Aarts");
    Start();
    const bool inside = c.printer == "1";
    printers.SetIndex(2);
    // The protocol (or anything before the page) moves the printer; the
    // page sees it put back only when the command chooses it again.
    bool busyAtPage = false;
    int indexAtPage = -2;
    bool defaultAtPage = false;
    onWindow = [&](CommandWindow w) {
      if (CommandWindowName(w) == QString(c.page)) {
        busyAtPage = BusyCursorShown();
        indexAtPage = printers.Index();
        defaultAtPage = printers.DefaultSelected();
      } else {
        EXPECT_EQ(printers.DefaultSelected(), !inside);
        if (inside) {
          EXPECT_EQ(printers.Index(), 1);
        }
        printers.SetIndex(2);
      }
    };
    Run(c.handler);
    ASSERT_TRUE(windows.contains(c.page)) << windows.join(",").toStdString();
    EXPECT_TRUE(busyAtPage);
    EXPECT_FALSE(BusyCursorShown());
    if (!c.chosenAgain) {
      EXPECT_EQ(indexAtPage, 2);
    } else if (inside) {
      EXPECT_EQ(indexAtPage, 1);
    } else {
      EXPECT_TRUE(defaultAtPage);  // refused again: the default printer
    }
    onWindow = nullptr;
    window.reset();
  }
}

TEST_F(CommandsTest, AnEmptyIndexStillChoosesThePrinter) {
  Ini("Printer=1\r\n");
  Start();
  printers.SetIndex(0);
  Run("PrintenClick");
  EXPECT_EQ(printers.Index(), 1);
  EXPECT_EQ(dialogs->Messages(), QStringList{kNoEcg});
}

// --- load rules and flows ---------------------------------------------------------------

TEST(CommandTable, LoadRulesAreThoseOfTheCommandTable) {
  using L = LoadRule;
  const std::map<C, L> expected = {
      {C::OpnameClick, L::Ignores},        {C::Delete1Click, L::Own},
      {C::Export1Click, L::Own},           {C::Importeren1Click, L::Own},
      {C::ExporterennaarClick, L::Ignores}, {C::ViewClick, L::Stops},
      {C::RefClick, L::Stops},             {C::ComparatorClick, L::Stops},
      {C::ProtocolClick, L::Stops},        {C::SpeedButton11Click, L::Stops},
      {C::PrintenClick, L::Stops},         {C::Ecg5sec1Click, L::Stops},
      {C::Average1Click, L::Stops},        {C::Condens1Click, L::Stops},
      {C::PDF27sec1Click, L::Stops},       {C::PDF5sec1Click, L::Stops},
      {C::PDFCondens1Click, L::Ignores},   {C::ManySpeedButtonClick, L::Ignores},
      {C::Start1Click, L::Ignores},
  };
  for (C c : AllMainCommands()) {
    const auto it = expected.find(c);
    EXPECT_EQ(LoadRuleOf(c), it != expected.end() ? it->second : L::None) << MainCommandName(c);
  }
  EXPECT_EQ(kPrintSpeedButtonLoadRule, L::Ignores);
}

// What each command reaches with an empty index and with a recording, every
// window stood in for.
struct FlowCase {
  const char* handler;
  int noEcgMessages;         // with an empty index
  QStringList emptyWindows;  // with an empty index
  QStringList windows;       // with a recording selected
};

const FlowCase kFlows[] = {
    // The reference command that follows a new recording loads once more.
    {"OpnameClick", 2, {"TNaamForm", "TOpnameForm"}, {"TNaamForm", "TOpnameForm", "TReferentieForm"}},
    {"ExporterennaarClick", 1, {"TPUTPRO"}, {"TPUTPRO"}},
    {"ViewClick", 1, {}, {"TViewForm"}},
    {"RefClick", 1, {}, {"TReferentieForm"}},
    {"ComparatorClick", 1, {}, {"TVergelijkForm"}},
    {"ProtocolClick", 1, {}, {"TProtocolForm"}},
    {"SpeedButton11Click", 1, {}, {"TVectorForm"}},
    {"PrintenClick", 1, {}, {"TProtocolForm (automatic)", "TPrintForm"}},
    {"Ecg5sec1Click", 1, {}, {"TProtocolForm (automatic)", "TPrintForm6"}},
    {"Average1Click", 1, {}, {"TPrintAverage"}},
    {"Condens1Click", 1, {}, {"TPrintCondens"}},
    {"PDF27sec1Click", 1, {}, {"TProtocolForm (automatic)", "TPDFForm1"}},
    {"PDF5sec1Click", 1, {}, {"TProtocolForm (automatic)", "TPDFForm"}},
    {"PDFCondens1Click", 1, {"TPrintPDFCondens"}, {"TPrintPDFCondens"}},
    {"PrintSpeedButtonClick", 2, {"TSelectionForm"}, {"TProtocolForm (automatic)", "TSelectionForm"}},
    // The multi view loads three times, whatever the loads gave.
    {"ManySpeedButtonClick", 3, {"TProtocolForm", "TRythmeForm", "TViewForm"},
     {"TProtocolForm", "TRythmeForm", "TViewForm"}},
    {"Interface1Click", 0, {"TInterfaceForm"}, {"TInterfaceForm"}},
    // The hidden filter-test button opens its window whatever the load gave.
    {"Button2Click", 1, {"TNewfilterForm"}, {"TNewfilterForm"}},
    {"SetupProtocol1Click", 0, {"TSetupProtForm"}, {"TSetupProtForm"}},
    // The hidden calibration button needs a recording with reference points.
    {"Button1Click", 1, {}, {"TNewVergelijkForm"}},
    // The statistics confirm the selected recording, then take the
    // selection and walk the list; without a recording only the confirmation
    // is left out.
    {"Start1Click", 2, {"TDesignerForm", "TStatisticsForm"},
     {"TProtocolForm (automatic)", "TDesignerForm", "TStatisticsForm"}},
    {"Stop2Click", 0, {}, {}},
};

void CommandsTest::CheckFlows(bool withRecording, const std::set<QString>& only) {
  for (const FlowCase& c : kFlows) {
    if (!only.empty() && only.count(c.handler) == 0) continue;
    SCOPED_TRACE(c.handler);
    Clear();
    Run(c.handler);
    EXPECT_EQ(windows, withRecording ? c.windows : c.emptyWindows);
    EXPECT_EQ(dialogs->Messages(), withRecording ? QStringList() : QStringList(c.noEcgMessages, kNoEcg));
  }
}

TEST_F(CommandsTest, WithAnEmptyIndexStoppingCommandsSayNoEcgFoundOnceAndOpenNothing) {
  Ini();
  Start();
  ASSERT_TRUE(state.EcgIndexList.isEmpty());
  CheckFlows(false);
  // Commands that do not load say nothing.
  for (C c : AllMainCommands()) {
    if (LoadRuleOf(c) != LoadRule::None || c == C::StoppenClick) continue;
    Clear();
    window->RunCommand(c);
    EXPECT_FALSE(dialogs->Messages().contains(kNoEcg)) << MainCommandName(c);
  }
}

TEST_F(CommandsTest, WithARecordingEachCommandReachesItsWindowsInOrder) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  Start();
  CheckFlows(true);
}

TEST_F(CommandsTest, AFlowEndsAtAWindowThatHasNotArrived) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  Start();
  // A program without the upload window.
  state.windows.Unregister(W::Upload);
  ASSERT_FALSE(state.windows.Has(W::Upload));
  standIns = false;
  Run("ExporterennaarClick");
  // The flow ends at the missing window: nothing opens after it.
  EXPECT_EQ(windows, (QStringList{"TPUTPRO"}));
  EXPECT_FALSE(BusyCursorShown());
}

TEST_F(CommandsTest, F10ConfirmsTheProtocolThenPrintsItsReportOnTheChosenPrinter) {
  Ini("Printer=1\r\n");
  Recording("1.ecg", "Aarts", 40);
  InstallDefaultConclusionProtocols();
  const QByteArray before = fixtures::ReadBytes(workDir + "/1.ecg");
  Start();
  standIns = false;
  Run("PrintenClick");
  EXPECT_EQ(windows, (QStringList{"TProtocolForm (automatic)", "TPrintForm"}));
  EXPECT_EQ(dialogs->Messages(), QStringList());
  const RecordingPrinter::Job& job = printers.Printer().LastJob();
  ASSERT_TRUE(job.ended);
  EXPECT_EQ(job.printerName, "Beta");
  EXPECT_EQ(job.orientation, PrinterOrientation::Landscape);
  // The page carries the report the automatic protocol has just written.
  const QStringList report = ReadTextLines(workDir + "/Protocol.txt");
  ASSERT_FALSE(report.isEmpty());
  bool patientLine = false;
  for (const QString& line : job.pages.at(0).TextStrings()) patientLine |= line.startsWith("PATIENT : Aarts");
  EXPECT_TRUE(patientLine);
  EXPECT_EQ(printers.Printer().Orientation(), PrinterOrientation::Portrait);
  EXPECT_FALSE(BusyCursorShown());
  // The confirmation stores its results behind the samples; printing changes nothing.
  const QByteArray after = fixtures::ReadBytes(workDir + "/1.ecg");
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after.left(48000), before.left(48000));
  Clear();
  Run("PrintenClick");
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/1.ecg"), after);
}

TEST_F(CommandsTest, TheReferenceEditorOpensFullScreenOnTheLoadedRecording) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  Start();
  standIns = false;
  state.AnalysisEnabled = 0;
  const QByteArray before = ReadWholeFile(workDir + "/1.ecg");
  QStringList seen;
  WhenShown<TReferentieForm>([&](TReferentieForm& form) {
    seen << QString("%1 %2 %3 %4").arg(form.Left()).arg(form.Top()).arg(form.Width()).arg(form.Height())
         << form.Caption() << QString::number(form.EditPoints()[2]);
    form.BitBtn2->click();
  });
  Run("RefClick");
  EXPECT_EQ(windows, QStringList{"TReferentieForm"});
  EXPECT_EQ(seen, (QStringList{"1 1 1023 767", "References", "40"}));
  // Cancel writes nothing and still enables the analysis commands.
  EXPECT_EQ(ReadWholeFile(workDir + "/1.ecg"), before);
  EXPECT_EQ(state.AnalysisEnabled, 1);
  EXPECT_TRUE(window->SpeedButton5->isEnabled());
}

TEST_F(CommandsTest, TheProtocolEditorOpensFullScreenOnTheRecordingInMemory) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  prefix.WriteFile("c/windows/EcgPrtEn.ini", "[LVH]\r\nL0=(R10>270)\r\n");
  Start();
  standIns = false;
  state.LeadBuffers[kLeadII][0] = 1234;  // not the recording's sample: nothing is loaded first
  QStringList seen;
  WhenShown<TSetupProtForm>([&](TSetupProtForm& form) {
    seen << QString("%1 %2 %3 %4").arg(form.Left()).arg(form.Top()).arg(form.Width()).arg(form.Height())
         << form.Caption() << form.Label12->text() << form.Edit19->text();
    form.OkBitBtnClick();
  });
  Run("SetupProtocol1Click");
  EXPECT_EQ(windows, QStringList{"TSetupProtForm"});
  EXPECT_EQ(seen, (QStringList{"0 0 1024 768", "Setup protocol Ecg", "Formula", "LVH"}));
  EXPECT_EQ(state.LeadBuffers[kLeadII][0], 1234);
}

// The protocol editor of each program that has one, opened from the main
// window: File / Save as onto a recording of the work folder, a Yes at hand
// for any question, is refused with its message before anything is asked;
// the recording and Vantrel32.ini keep every byte.
class ProtocolEditorOfEachProgram : public CommandsTest, public ::testing::WithParamInterface<Build> {
 protected:
  ProtocolEditorOfEachProgram() : CommandsTest(GetParam()) {}
};

TEST_P(ProtocolEditorOfEachProgram, SaveAsOntoARecordingIsRefusedAndChangesNoByte) {
  Ini("Taal=3\r\n");
  Recording("1.ecg", "Aarts", 40);
  prefix.WriteFile("c/windows/EcgPrtEn.ini", "[LVH]\r\nL0=(R10>270)\r\n");
  Start();
  standIns = false;
  const QByteArray recording = ReadWholeFile(workDir + "/1.ecg");
  const QByteArray settings = ReadWholeFile(prefix.WindowsDir() + "/Vantrel32.ini");
  const QString refusal = SetupProtNameRefusedText(state.settings.Taal, "C:\\Work\\1.ecg");
  WhenShown<TSetupProtForm>([&](TSetupProtForm& form) {
    form.BoundEdits[6]->setText("90");
    dialogs->Answer(ScriptedAnswer::Text(workDir + "/1.ecg"));
    dialogs->Answer(ScriptedAnswer::Button(mrYes));
    form.findChild<QAction*>(QStringLiteral("Saveas%1").arg(state.settings.Taal))->trigger();
    form.OkBitBtnClick();
  });
  Run("SetupProtocol1Click");
  EXPECT_EQ(windows, QStringList{"TSetupProtForm"});
  EXPECT_EQ(dialogs->Messages(), QStringList{refusal});
  const QByteArray after = ReadWholeFile(workDir + "/1.ecg");
  EXPECT_TRUE(after == recording) << "the recording now holds " << after.size() << " bytes: "
                                  << after.left(200).toStdString();
  EXPECT_EQ(ReadWholeFile(prefix.WindowsDir() + "/Vantrel32.ini"), settings);
  EXPECT_EQ(state.settings.ProtocolFileName, "EcgPrtEn.ini");
}

INSTANTIATE_TEST_SUITE_P(Programs, ProtocolEditorOfEachProgram, ::testing::Values(Build::Vantrel32, Build::Vantrel32N),
                         [](const auto& info) { return BuildName(info.param).toStdString(); });

TEST_F(CommandsTest, TheVectorWindowOpensFullScreenAndTheEnablingRuleFollows) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  Start();
  standIns = false;
  state.AnalysisEnabled = 1;
  window->EnableAnalysisCommands();
  state.AnalysisEnabled = 0;
  QStringList seen;
  WhenShown<TVectorForm>([&](TVectorForm& form) {
    seen << QString("%1 %2 %3 %4").arg(form.Left()).arg(form.Top()).arg(form.Width()).arg(form.Height())
         << form.Caption() << QString::number(form.Picture().isNull());
    form.BitBtn1->click();
  });
  Run("SpeedButton11Click");
  EXPECT_EQ(windows, QStringList{"TVectorForm"});
  EXPECT_EQ(seen, (QStringList{"1 1 1023 767", "Vectorcardiogram", "0"}));
  EXPECT_FALSE(window->SpeedButton11->isEnabled());
}

TEST_F(CommandsTest, ReferencesFilterTheLeadsAndEnableAnalysisWhateverTheEditorDid) {
  Ini("Filter=0\r\n");
  Recording("1.ecg", "Aarts");
  Start();
  state.AnalysisEnabled = 0;
  window->EnableAnalysisCommands();
  std::unique_ptr<LeadBufferSet> atEditor;
  onWindow = [&](CommandWindow) { atEditor = std::make_unique<LeadBufferSet>(state.LeadBuffers); };
  Run("RefClick");
  ASSERT_TRUE(atEditor);
  // The editor saw the filtered leads: each lead's minimum removed.
  auto loaded = std::make_unique<AppState>();
  loaded->settings = state.settings;
  loaded->EcgIndexList = state.EcgIndexList;
  loaded->currentDir.Set(state.settings.WorkDir);
  ASSERT_TRUE(LoadSelectedRecording(*loaded, 1));
  const std::array<int, 12> codes = {1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 5, 6};
  for (int lead = 0; lead < 12; ++lead) {
    LeadSamples expected = loaded->LeadBuffers[lead];
    FilterLead(expected, codes[lead], 0);
    EXPECT_EQ((*atEditor)[lead], expected) << "lead " << lead;
  }
  EXPECT_EQ(state.AnalysisEnabled, 1);
  EXPECT_TRUE(window->SpeedButton5->isEnabled());
}

TEST_F(CommandsTest, TheComparatorNeedsAQrsOnsetAndClampsTheHeartRate) {
  EXPECT_EQ(HeartRateInRange(0), 30);
  EXPECT_EQ(HeartRateInRange(29), 30);
  EXPECT_EQ(HeartRateInRange(30), 30);
  EXPECT_EQ(HeartRateInRange(300), 300);
  EXPECT_EQ(HeartRateInRange(301), 72);
  EXPECT_EQ(HeartRateInRange(350), 72);

  Ini();
  Recording("1.ecg", "Aarts", 9);
  Start();
  Run("ComparatorClick");
  EXPECT_EQ(windows, QStringList());
  EXPECT_EQ(dialogs->Messages(), QStringList{"Reference points ?"});
}

TEST_F(CommandsTest, StatisticsListTheMatchesUnderTheGridAndAResultClickFindsThePatient) {
  Ini();
  // Reference points on beat 1; the preset window 60 < rate < 100.
  auto recording = [this](const QString& file, const QString& name, int rate, const QString& date) {
    fixtures::SyntheticEcgParams p;
    p.heartRate = rate;
    const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(p);
    const auto& b = ecg.beats.at(1);
    fixtures::RecordText t;
    t.name = name;
    t.dateText = date;
    fixtures::WriteRecordingFile(workDir + "/" + file,
                                 {fixtures::MakeRecord(ecg, t, {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset,
                                                                b.tEnd, 0})});
  };
  recording("1.ecg", "Aarts", 75, "01/01/2020 10:00:00");
  recording("2.ecg", "Bakker", 105, "01/01/2020 11:00:00");
  recording("3.ecg", "Aarts", 80, "02/01/2020 10:00:00");
  Start();
  ASSERT_EQ(state.EcgIndexList.size(), 3);
  bool cancel = false;
  // The designer is stood in for (OK with its preset, or Cancel); the walk
  // runs in its own window.
  SetCommandWindowObserver([&](CommandWindow w) {
    windows << CommandWindowName(w);
    if (w == W::SelectionDesigner) {
      StoreSelection(state, SelectionFromDesigner(InitialDesignerFields()));
      state.DesignerCancelled = cancel ? 1 : 0;
      return false;
    }
    return w == W::StatisticsRun;
  });
  Run("Start1Click");
  EXPECT_EQ(windows, (QStringList{"TProtocolForm (automatic)", "TDesignerForm", "TStatisticsForm"}));
  EXPECT_EQ(state.StatisticsShown, 1);
  EXPECT_TRUE(window->EcgList2->isVisibleTo(window.get()));
  ASSERT_EQ(window->EcgList2->RowCount(), 3);
  EXPECT_EQ(window->EcgList2->Cells(0, 1), "Aarts");
  EXPECT_EQ(window->EcgList2->Cells(4, 2), "02/01/2020 10:00:00");
  EXPECT_EQ(window->Label2->text(), " N=2/3  ");
  EXPECT_EQ(state.CurrentEcgFile, "2.ecg");  // the walk's last row (Bakker) stays loaded
  EXPECT_TRUE(dialogs->Messages().isEmpty());

  // The patient's first recording is selected, whichever of them was clicked.
  window->EcgList2->SetRow(2);
  window->EcgList2Click();
  EXPECT_EQ(window->EcgList->Row(), 1);

  // A cancelled designer walks nothing and leaves the results.
  Clear();
  cancel = true;
  Run("Start1Click");
  EXPECT_EQ(windows, (QStringList{"TProtocolForm (automatic)", "TDesignerForm"}));
  EXPECT_EQ(window->Label2->text(), "");

  Clear();
  Run("Stop2Click");
  EXPECT_EQ(state.StatisticsShown, 0);
  EXPECT_FALSE(window->EcgList2->isVisibleTo(window.get()));
}

TEST(StatisticsResultClick, FirstRowOfThePatientOrTheLast) {
  const QStringList index = {"Aarts*Jan*01/02/1950*1*C:\\Work*a.ecg*01/01/2020",
                             "aarts*Jan*01/02/1950*1*C:\\Work*b.ecg*02/01/2020",
                             "Aarts*Jan*01/02/1950*1*C:\\Work*c.ecg*03/01/2020",
                             "Bakker*Piet*03/04/1960*2*C:\\Work*d.ecg*01/01/2020"};
  const struct {
    RecordingGridRow cells;
    int row;
  } cases[] = {
      {{"Aarts", "Jan", "01/02/1950", "1", "03/01/2020"}, 1},  // date not compared
      {{"aarts", "Jan", "01/02/1950", "1", ""}, 2},            // with case
      {{"Bakker", "Piet", "03/04/1960", "2", ""}, 4},
      {{"Claes", "Jan", "01/02/1950", "1", ""}, 4},            // none: the last row
  };
  for (const auto& c : cases) EXPECT_EQ(StatisticsPatientRow(index, c.cells), c.row) << c.cells[0].toStdString();
  EXPECT_EQ(StatisticsPatientRow({}, cases[0].cells), 0);
}

TEST_F(CommandsTest, TheViewerOpensFullScreenOnTheLoadedRecordAndClearsTheArgument) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  Start();
  standIns = false;
  state.EcgArgument = 1;
  state.ViewMode = 31;
  state.AnalysisEnabled = 0;
  QStringList seen;
  WhenShown<TViewForm>([&](TViewForm& form) {
    seen << form.metaObject()->className()
         << QString("%1 %2 %3 %4").arg(form.Left()).arg(form.Top()).arg(form.Width()).arg(form.Height())
         << QString::number(state.ViewMode) << FixedFieldToTrimmedString(state.EcgHeader.PatientName);
    form.Close();
  });
  Run("ViewClick");
  EXPECT_EQ(seen, (QStringList{"vantrel::TViewForm", "0 0 1024 768", "20", "Aarts"}));
  EXPECT_EQ(state.EcgArgument, 0);
  EXPECT_FALSE(window->SpeedButton5->isEnabled());  // EnableAnalysisCommands ran
}

TEST_F(CommandsTest, TheViewerFindsMissingPointsAndReportsAFileThatRefusesThemOnce) {
  Ini();
  Recording("1.ecg", "Aarts", 40, 3);  // every record with QRS onset 40
  // Records 1 and 2 without points.
  {
    BinaryFile file(workDir + "/1.ecg", BinaryFile::Mode::ReadWrite);
    const QByteArray unset = EncodeRefPoints({1, 1, 1, 1, 1, 1, 1});
    for (int r : {1, 2}) file.WriteAt(RecordOffset(r) + kRefPointsOffset, unset.constData(), unset.size());
  }
  Start();
  standIns = false;
  auto pageThrough = [&](int fromPage) {
    WhenShown<TViewForm>([fromPage](TViewForm& form) {
      for (int page = fromPage; page <= 11; ++page) form.ScrollBar1()->setValue(page);
      form.Close();
    });
    Run("ViewClick");
  };
  // Record 1's points are found and stored when it is paged to.
  {
    testing::FileSizeLimit noGrowth(RecordOffset(2));  // record 2 cannot be written
    pageThrough(4);
  }
  EXPECT_EQ(dialogs->Messages().size(), 1);  // record 2, once for its four pages
  const QByteArray bytes = ReadWholeFile(workDir + "/1.ecg");
  EXPECT_GE(DecodeRefPoints(QByteArrayView(bytes).sliced(RecordOffset(1) + kRefPointsOffset))[2], 10);
  EXPECT_EQ(DecodeRefPoints(QByteArrayView(bytes).sliced(RecordOffset(2) + kRefPointsOffset))[2], 1);
  // Record 0 had points and keeps them as they were.
  EXPECT_EQ(DecodeRefPoints(QByteArrayView(bytes).sliced(kRefPointsOffset))[2], 40);
}

// The viewer's Extract adds a line to the index while the main window's grid,
// under the viewer, still shows the rows it had; here the new line sorts
// before the viewed recording's. A "Ref" through the main window's loader
// (a viewer opened on no file of its own) then loads the selected recording
// again: it is still the viewed one, and the editor's OK stores its points
// there, never into the recording whose line took the selected row's place
// in the list. (The viewers F6 and the multi-window view open load their own
// file: ViewerOwnRecordingTest.)
TEST_F(CommandsTest, AfterAnExtractTheViewersCommandsStillLoadTheSelectedRecording) {
  Ini();
  Recording("1.ecg", "Bakker");
  Recording("2.ecg", "Zwart");
  Start();
  Run("UpdateSpeedButtonClick");  // MIJNPAT with the two
  window->SelectGridRow(2);
  ASSERT_TRUE(state.loadSelectedRecording());  // the viewer's recording
  ASSERT_EQ(state.CurrentEcgFile, "2.ecg");
  const QByteArray bakker = ReadWholeFile(workDir + "/1.ecg");

  const ExtractEntries entries{"extract.ecg", "Aarts", "An", "01/01/1950", "1"};
  ASSERT_EQ(ExtractRecording(state, entries, QDateTime::currentDateTime()), ExtractResult::Written);
  ASSERT_EQ(ReadTextLines(workDir + "/MIJNPAT").size(), 3);

  // The editor stood in for by what its OK does.
  const RefPointArray points{100, 150, 200, 240, 300, 400, 1};
  onWindow = [&](CommandWindow w) {
    if (w != W::ReferenceEditor) return;
    state.EcgHeader.RefPoints = points;
    WriteRecordRefPoints(state);
  };
  EditViewerReferencePoints(state, ViewerServices{}, false);
  EXPECT_EQ(windows, QStringList{"TReferentieForm"});
  EXPECT_EQ(state.CurrentEcgFile, "2.ecg");
  EXPECT_EQ(DecodeRefPoints(QByteArrayView(ReadWholeFile(workDir + "/2.ecg")).sliced(kRefPointsOffset)), points);
  EXPECT_EQ(ChangedBytes(bakker, ReadWholeFile(workDir + "/1.ecg")), "");
  // The grid shows the list the loader reads, its selection on the same recording.
  ASSERT_EQ(window->EcgList->RowCount(), 4);
  EXPECT_EQ(window->EcgList->Cells(0, window->EcgList->Row()), "Zwart");
}

// The full-screen viewer (F6) opened on BRAVO, the second of three
// recordings; `inViewer` runs while it is open, the windows it opens stood
// in (the reference editor by what its OK does: the points below stored into
// the loaded file). Another program's delete is BRAVO's file and index line
// gone; the grid then keeps the row number, which names CHARLIE's recording
// once the index is written again.
class ViewerOwnRecordingTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    Ini();
    Recording("a.ecg", "ALPHA", 40);
    Recording("b.ecg", "BRAVO", 40);
    Recording("zz.ecg", "CHARLIE", 40);
    Start();
    Run("UpdateSpeedButtonClick");
    window->SelectGridRow(2);
    ASSERT_EQ(window->EcgList->Cells(0, 2), "BRAVO");
    for (const char* file : {"a.ecg", "b.ecg", "zz.ecg"}) stored[file] = ReadWholeFile(workDir + "/" + file);
    onWindow = [this](CommandWindow w) {
      if (w == W::ReferenceEditor) {
        state.EcgHeader.RefPoints = kEditedPoints;
        WriteRecordRefPoints(state);
      }
      if (w == W::Extract) {
        const ExtractEntries entries{"x1.ecg", "ZULU", "Zoe", "01/01/1950", "9"};
        extracted = false;
        RunGuarded([&] {
          extracted = ExtractRecording(state, entries, QDateTime::currentDateTime()) == ExtractResult::Written;
        });
      }
      // The print, PDF and protocol windows see the recording they would show.
      if (w != W::Viewer) {
        shown << QString::fromLatin1(CommandWindowName(w)) + " " +
                     FixedFieldToTrimmedString(state.EcgHeader.PatientName);
      }
    };
  }
  void InViewer(const std::function<void(TViewForm&)>& inViewer) {
    standIns = false;
    bool ran = false;
    WhenShown<TViewForm>([&](TViewForm& form) {
      standIns = true;
      inViewer(form);
      ran = true;
      form.Close();
    });
    Run("ViewClick");
    ASSERT_TRUE(ran);
  }
  void DeleteBravoAsAnotherProgram() {
    AppState other;
    const QString line = state.EcgIndexList.value(1);
    ASSERT_TRUE(line.startsWith("BRAVO"));
    const RecordingLineMatch bravo(line);  // as the delete takes it, before the file goes
    ASSERT_TRUE(QFile::remove(workDir + "/b.ecg"));
    RemoveRecordingFromIndex(other, workDir, bravo);
  }
  QString Changed(const QString& file) { return ChangedBytes(stored[file], ReadWholeFile(workDir + "/" + file)); }
  static RefPointArray StoredPoints(const QByteArray& bytes) {
    return DecodeRefPoints(QByteArrayView(bytes).sliced(kRefPointsOffset));
  }

  static constexpr RefPointArray kEditedPoints{100, 150, 200, 240, 300, 400, 1};
  std::map<QString, QByteArray> stored;
  QStringList shown;
  bool extracted = false;  // the extract's OK wrote its file
};

// BRAVO's recording gone: the extract says so and writes nothing. Once the
// grid shows the index again its row 2 is CHARLIE's: "Ref", print and PDF
// load the viewer's own file, say that it cannot be opened, and write
// nothing; no other recording is touched.
TEST_F(ViewerOwnRecordingTest, AGoneRecordingStopsTheViewersCommandsAndNoOtherRecordingIsWritten) {
  QStringList afterExtract;
  QStringList extractMessages;
  InViewer([&](TViewForm& form) {
    DeleteBravoAsAnotherProgram();
    form.MenuItem("Extract1")->trigger();
    extractMessages = dialogs->Messages();
    window->InitialiseData();  // the list as the index holds it now
    afterExtract << state.CurrentEcgFile << window->EcgList->Cells(0, window->EcgList->Row());
    dialogs->Clear();
    form.MenuItem("Ref2")->trigger();
    for (const W page : {W::PrintPage27, W::PdfPage25, W::PrintAverage}) RunGuarded([&] { form.OutputClick(page); });
  });
  // The extract kept the viewed file the loaded one; the grid's row moved on.
  EXPECT_EQ(afterExtract, (QStringList{"b.ecg", "CHARLIE"}));
  EXPECT_EQ(shown, (QStringList{"TExtractForm BRAVO"}));
  EXPECT_FALSE(extracted);
  ASSERT_EQ(extractMessages.size(), 1);
  EXPECT_TRUE(extractMessages[0].startsWith("\"C:\\Work\\b.ecg\" was stored anew, written into or removed by "
                                            "another program"))
      << extractMessages[0].toStdString();
  const QStringList messages = dialogs->Messages();
  ASSERT_EQ(messages.size(), 4) << messages.join(" | ").toStdString();
  for (const QString& m : messages) {
    EXPECT_TRUE(m.startsWith("Cannot open file \"C:\\Work\\b.ecg\"")) << m.toStdString();
  }
  EXPECT_EQ(Changed("a.ecg"), "");
  EXPECT_EQ(Changed("zz.ecg"), "");
  EXPECT_FALSE(FileExists(workDir + "/b.ecg"));
  EXPECT_EQ(ListFiles(workDir, "*.ecg"), (QStringList{"a.ecg", "zz.ecg"}));
}

// Another program stores a recording anew under BRAVO's name (its extract
// over it) while the viewer shows BRAVO: "Ref", the extract and a page say
// so and store or print nothing; the new file stays as it was stored.
TEST_F(ViewerOwnRecordingTest, ARecordingStoredAnewUnderTheViewersNameTakesNoPointsAndGivesNoExtractOrPage) {
  QByteArray delta;
  InViewer([&](TViewForm& form) {
    fixtures::RecordText t;
    t.name = "DELTA";
    AtomicWriteFile(workDir + "/b.ecg",
                    fixtures::EncodeRecording({fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(), t)}));
    delta = ReadWholeFile(workDir + "/b.ecg");
    dialogs->Clear();
    form.MenuItem("Ref2")->trigger();
    form.MenuItem("Extract1")->trigger();
    RunGuarded([&] { form.OutputClick(W::PdfPage5); });
  });
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("TExtractForm")) << shown[0].toStdString();
  EXPECT_FALSE(extracted);
  EXPECT_EQ(ReadWholeFile(workDir + "/b.ecg"), delta);
  EXPECT_FALSE(FileExists(workDir + "/x1.ecg"));
  const QStringList messages = dialogs->Messages();
  ASSERT_EQ(messages.size(), 3) << messages.join(" | ").toStdString();
  for (const QString& m : messages) EXPECT_TRUE(m.startsWith("\"C:\\Work\\b.ecg\" was stored anew")) << m.toStdString();
  EXPECT_EQ(Changed("a.ecg"), "");
  EXPECT_EQ(Changed("zz.ecg"), "");
}

// BRAVO's file still there while the grid selects CHARLIE: "Ref" stores its
// points into BRAVO's file, and the print and averaged commands that follow
// act on BRAVO too.
TEST_F(ViewerOwnRecordingTest, TheViewersCommandsActOnItsRecordingWhateverTheGridSelects) {
  InViewer([&](TViewForm& form) {
    window->SelectGridRow(3);
    form.MenuItem("Ref2")->trigger();
    RunGuarded([&] { form.OutputClick(W::PrintPage27); });
    RunGuarded([&] { form.AVERAGE1Click(); });
  });
  EXPECT_EQ(dialogs->Messages(), QStringList());
  EXPECT_EQ(shown, (QStringList{"TReferentieForm BRAVO", "TPrintForm BRAVO", "TProtocolForm (automatic) BRAVO"}));
  EXPECT_EQ(state.CurrentEcgFile, "b.ecg");
  EXPECT_EQ(StoredPoints(ReadWholeFile(workDir + "/b.ecg")), kEditedPoints);
  EXPECT_EQ(Changed("a.ecg"), "");
  EXPECT_EQ(Changed("zz.ecg"), "");
}

// --- the new recording ------------------------------------------------------------------

TEST_F(CommandsTest, CancelInThePatientWindowRecordsNothing) {
  Ini();
  Recording("1.ecg", "Aarts");
  Start();
  auto before = std::make_unique<LeadBufferSet>();
  onWindow = [&](CommandWindow w) {
    if (w != W::PatientWindow) return;
    *before = state.LeadBuffers;
    state.DialogCancelled = 1;
  };
  Run("OpnameClick");
  EXPECT_EQ(windows, QStringList{"TNaamForm"});
  EXPECT_EQ(calls, QStringList{"OpnameClick"});
  EXPECT_TRUE(state.LeadBuffers == *before);

  // The real window, left with Escape.
  Clear();
  onWindow = nullptr;
  standIns = false;
  WhenShown<TNaamForm>([](TNaamForm& form) { form.BitBtn2Click(); });
  Run("OpnameClick");
  EXPECT_EQ(windows, QStringList{"TNaamForm"});
  EXPECT_EQ(state.DialogCancelled, 1);
  EXPECT_EQ(ListFiles(workDir, "*.ecg"), QStringList{"1.ecg"});
  EXPECT_FALSE(FileExists(workDir + "/MIJNPAT"));
}

TEST_F(CommandsTest, ANewRecordingStartsFromFlatLeadsAndBlankHeaderLines) {
  Ini("User1=Dr. Peeters\r\n");
  Recording("1.ecg", "Aarts");
  Start();
  StrToFixedField("old", state.DutchTexts.HeaderLines[3]);
  onWindow = [&](CommandWindow w) {
    if (w != W::RecordingWindow) return;
    for (int lead : {kLeadI, kLeadV6, kLeadAux}) EXPECT_EQ(state.LeadBuffers[lead][3000], 400);
    EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.HeaderLines[9]), "");
    EXPECT_FALSE(state.settings.CurrentUser.trimmed().isEmpty());
    EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.HeaderLines[10]), state.settings.CurrentUser.trimmed());
    EXPECT_EQ(FixedFieldToTrimmedString(state.DutchTexts.HeaderLines[3]), "");
    EXPECT_EQ(FixedFieldToTrimmedString(state.EnglishTexts.PatientName), "");
    // The patient typed in the patient window stays.
    EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientName), "Aarts");
  };
  Run("OpnameClick");
  EXPECT_EQ(windows.value(1), "TOpnameForm");
}

TEST_F(CommandsTest, AfterAnExerciseRecordingNoEditorOpensAndAnalysisIsOff) {
  Ini();
  Recording("1.ecg", "Aarts");
  Start();
  state.AnalysisEnabled = 1;
  onWindow = [&](CommandWindow w) {
    if (w == W::RecordingWindow) {  // what the window leaves after MON
      state.MonModeActive = 1;
      state.DialogCancelled = 1;
    }
  };
  Run("OpnameClick");
  EXPECT_EQ(calls, QStringList{"OpnameClick"});
  EXPECT_EQ(state.AnalysisEnabled, 0);
  EXPECT_TRUE(window->SpeedButton5->isEnabled());  // until the next paint, click or command
  window->EnableAnalysisCommands();
  EXPECT_FALSE(window->SpeedButton5->isEnabled());
}

TEST_F(CommandsTest, AboveComport20NoRecordingWindowOpensAndTheEditorFollows) {
  Ini("Comport=21\r\n");
  Recording("1.ecg", "Aarts");
  Start();
  Run("OpnameClick");
  EXPECT_EQ(windows, (QStringList{"TNaamForm", "TReferentieForm"}));
  EXPECT_EQ(calls, (QStringList{"OpnameClick", "RefClick"}));
}

TEST_F(CommandsTest, TheParallelProgramOpensItsParallelPortWindowAboveComport20) {
  struct Case {
    Build build;
    const char* comport;
    QStringList windows;
  };
  const Case cases[] = {
      {Build::Vantrel16, "21", {"TNaamForm", "TParOpnameForm", "TReferentieForm"}},
      {Build::Vantrel16, "23", {"TNaamForm", "TParOpnameForm", "TReferentieForm"}},
      {Build::Vantrel16, "24", {"TNaamForm", "TParOpnameForm", "TReferentieForm"}},
      {Build::Vantrel16, "20", {"TNaamForm", "TOpnameForm", "TReferentieForm"}},
      {Build::Vantrel32N, "22", {"TNaamForm", "TReferentieForm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comport);
    Ini(QByteArray("Comport=") + c.comport + "\r\n");
    Recording("1.ecg", "Aarts");
    state.build = c.build;
    Start();
    Run("OpnameClick");
    EXPECT_EQ(windows, c.windows);
  }
}

TEST_F(CommandsTest, TwoArgumentsSkipTheLoadOfANewRecording) {
  Ini();
  Start({"Peeters", "Jan"});
  Run("OpnameClick");
  // Only the reference command that follows loads.
  EXPECT_EQ(dialogs->Messages(), QStringList{kNoEcg});
}

TEST_F(CommandsTest, AnUnreadableSelectedRecordingDoesNotKeepTheUserFromRecording) {
  Ini();
  Recording("1.ecg", "Aarts");
  Start();
  ASSERT_TRUE(DeleteFile(workDir + "/1.ecg"));
  Run("OpnameClick");
  EXPECT_EQ(windows.mid(0, 2), (QStringList{"TNaamForm", "TOpnameForm"}));
  EXPECT_FALSE(dialogs->Messages().isEmpty());  // the read error was shown
}

// The recording window against the simulated recorder, all windows real.
class NewRecordingEndToEnd : public CommandsTest {
 protected:
  explicit NewRecordingEndToEnd(Build build = Build::Vantrel32) : CommandsTest(build) {}
  void SetUp() override {
    CommandsTest::SetUp();
    standIns = false;
  }
  // Answers the patient window and chooses ECG in the recording window as
  // they become active.
  void DriveWindows(const QStringList& patient) {
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [this, patient] {
      TForm* form = TForm::ActiveForm();
      if (auto* naam = qobject_cast<TNaamForm*>(form)) {
        naam->Edit1->setText(patient[0]);
        naam->Edit2->setText(patient[1]);
        naam->Edit3->setText(patient[2]);
        naam->Edit4->setText(patient[3]);
        naam->BitBtn1->click();
      } else if (auto* ref = qobject_cast<TReferentieForm*>(form)) {
        editorPoints = state.EcgHeader.RefPoints;
        editorRow = window->EcgList->Row();
        ref->BitBtn1->click();
      } else if (auto* rec = dynamic_cast<TRecordingForm*>(form)) {
        if (auto* par = dynamic_cast<TParOpnameForm*>(form)) {
          // Vantrel16's pass takes ten seconds on a clock that runs only by its waits.
          par->Session().clock = {[this] { return passClockUs; }, [this](int64_t us) { passClockUs += us; }};
        }
        if (rec->Timer1->Enabled() && rec->RadioGroup1->ItemIndex() < 0) rec->RadioGroup1->SetItemIndex(0);
        if (!rec->Timer1->Enabled() && ++silentTicks > 10) rec->CloseSpeedButtonClick();
      }
    });
    driver.start();
  }

  QTimer driver;
  int64_t passClockUs = 0;
  int silentTicks = 0;
  RefPointArray editorPoints{};
  int editorRow = -1;
};

// The main window's activation between the patient window and the recording
// window refills the grid from the recording files (no MIJNPAT yet) or
// reindexes (Indexeren=1); neither may put another patient into the record.
class F3EndToEnd : public NewRecordingEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(F3EndToEnd, F3RecordsAnEcgThatIsIndexedAndSelected) {
  RecorderSimulator sim(std::make_shared<SyntheticRecorderSource>(1700), RecorderSimulatorOptions{});
  sim.Start();
  Ini("EcgType=1\r\nIndexeren=" + QByteArray::number(GetParam()) + "\r\nComportDriver=" +
      sim.SlaveDevicePath().toUtf8() + "\r\n");
  Recording("1.ecg", "Aarts");
  Recording("2.ecg", "Zwart");
  Start();
  QAction* f3 = nullptr;
  for (QAction* item : MenuItems()) {
    if (item->shortcut() == QKeySequence(Qt::Key_F3)) f3 = item;
  }
  ASSERT_NE(f3, nullptr);
  DriveWindows({"Mertens", "Eva", "02/03/1944", "X-1"});
  f3->trigger();
  driver.stop();

  EXPECT_EQ(windows, (QStringList{"TNaamForm", "TOpnameForm", "TReferentieForm"}));
  EXPECT_EQ(calls, (QStringList{"OpnameClick", "RefClick"}));
  EXPECT_EQ(dialogs->Messages(), QStringList());
  const QString file = state.CurrentEcgFile;
  ASSERT_TRUE(file.endsWith(".ecg") && file != "1.ecg" && file != "2.ecg") << file.toStdString();
  EXPECT_EQ(FileSize(workDir + "/" + file), kEcgRecordSize);

  // In the index file, sorted, and selected in the grid while the editor
  // was open on it and after it closed.
  const QStringList index = ReadTextLines(workDir + "/MIJNPAT");
  ASSERT_EQ(index.size(), 3);
  EXPECT_EQ(index, state.EcgIndexList);
  const QStringList fields = SplitIndexLine(index[1]);
  EXPECT_EQ(fields.mid(0, 6), (QStringList{"Mertens", "Eva", "02/03/1944", "X-1", "C:\\Work", file}));
  EXPECT_EQ(window->EcgList->RowCount(), 4);
  EXPECT_EQ(editorRow, 2);
  EXPECT_EQ(window->EcgList->Row(), 2);
  EXPECT_EQ(window->EcgList->Cells(0, 2), "Mertens");
  EXPECT_EQ(state.AnalysisEnabled, 1);  // the editor followed
  EXPECT_EQ(state.EcgArgument, 0);

  // The record itself carries the patient and the user, nothing of the
  // recordings indexed meanwhile.
  const EcgRecordData record = DecodeRecord(ReadWholeFile(workDir + "/" + file));
  EXPECT_EQ(FixedFieldToTrimmedString(record.Text.PatientName), "Mertens");
  EXPECT_EQ(FixedFieldToTrimmedString(record.Text.PatientNumber), "X-1");
  EXPECT_EQ(FixedFieldToTrimmedString(record.Text.HeaderLines[0]), "");
  EXPECT_EQ(FixedFieldToTrimmedString(record.Text.HeaderLines[10]), state.settings.CurrentUser.trimmed());
  // The editor opened on the new recording, found its points and OK stored
  // them in it.
  EXPECT_GE(editorPoints[2], 10);
  EXPECT_EQ(record.RefPoints, editorPoints);
}

INSTANTIATE_TEST_SUITE_P(GridRefill, F3EndToEnd, ::testing::Values(0, 1),
                         [](const auto& info) { return "Indexeren" + std::to_string(info.param); });

// Vantrel32N reads every new recording by the newest recorder generation,
// whatever generation the settings file names (one shared with Vantrel32, an
// older installation): closing the patient window re-activates the main
// window, whose activation loads the settings again before the recording
// window opens.
class SecondBuildNewRecording : public NewRecordingEndToEnd, public ::testing::WithParamInterface<int> {
 protected:
  SecondBuildNewRecording() : NewRecordingEndToEnd(Build::Vantrel32N) {}
};

TEST_P(SecondBuildNewRecording, TheRecordingWindowReadsTheNewestGenerationWhateverTheFileNames) {
  Ini("EcgType=" + QByteArray::number(GetParam()) + "\r\n");
  Recording("1.ecg", "Aarts");
  Start();
  int generationAtOpen = -1;
  onWindow = [&](CommandWindow w) {
    // The patient window is real; the windows after it are stood in.
    standIns = w != W::PatientWindow;
    if (w == W::RecordingWindow) generationAtOpen = state.settings.EcgType;
  };
  DriveWindows({"Mertens", "Eva", "02/03/1944", "X-1"});
  Run("OpnameClick");
  driver.stop();
  EXPECT_EQ(windows.mid(0, 2), (QStringList{"TNaamForm", "TOpnameForm"}));
  EXPECT_EQ(generationAtOpen, 2);
  // The file keeps its generation.
  EXPECT_EQ(IniFile(kSettingsFileName).ReadInteger("SETUP", "EcgType", -1), GetParam());
}

INSTANTIATE_TEST_SUITE_P(FileGeneration, SecondBuildNewRecording, ::testing::Values(0, 1),
                         [](const auto& info) { return "EcgType" + std::to_string(info.param); });

// A work folder with room for a new recording but not for the index
// rewritten with its line (a full disk), in each program and each of its
// recording windows: the recording is made, its index line is not, and the
// message says why. The reference editor that follows opens on the recording
// just made, from its file, and its OK stores the points there; the
// recordings of the other patients, one of them selected in the grid, stay
// byte for byte as they were.
struct FullDiskCase {
  Build build;
  int comport;  // above 20: Vantrel16's parallel-port window
  const char* window;
};

class FullDiskNewRecording : public NewRecordingEndToEnd, public ::testing::WithParamInterface<FullDiskCase> {
 protected:
  FullDiskNewRecording() : NewRecordingEndToEnd(GetParam().build) {}
  void SetUp() override {
    NewRecordingEndToEnd::SetUp();
    SelectStringTable(GetParam().build);
  }
  void TearDown() override {
    SelectStringTable(Build::Vantrel32);
    NewRecordingEndToEnd::TearDown();
  }
};

TEST_P(FullDiskNewRecording, TheEditorOpensOnTheRecordingJustMadeNeverOnTheSelectedOne) {
  const FullDiskCase& c = GetParam();
  if (prefix.MountDisk("c/Work", 1 << 20).isEmpty()) GTEST_SKIP() << "mounting a small disk needs root";
  const int generation = c.build == Build::Vantrel32N ? 2 : 1;
  RecorderSimulatorOptions options;
  options.generation = generation;
  RecorderSimulator sim(std::make_shared<SyntheticRecorderSource>(1700), options);
  sim.Start();
  ScopedParallelPort port{std::make_shared<SimulatedParallelRecorder>(
      std::make_shared<SyntheticEcgRecorderSource>(fixtures::GenerateSyntheticEcg()))};
  Ini("EcgType=" + QByteArray::number(generation) + "\r\nComport=" + QByteArray::number(c.comport) +
      "\r\nDelay=0\r\nComportDriver=" + sim.SlaveDevicePath().toUtf8() + "\r\n");
  Recording("1.ecg", "Aarts");
  Recording("2.ecg", "Zwart");
  Start();
  Run("UpdateSpeedButtonClick");  // MIJNPAT with the two
  window->SelectGridRow(2);
  const QByteArray aarts = ReadWholeFile(workDir + "/1.ecg");
  const QByteArray zwart = ReadWholeFile(workDir + "/2.ecg");
  const QStringList index = ReadTextLines(workDir + "/MIJNPAT");
  ASSERT_EQ(index.size(), 2);
  // Room for the patient window's Name.txt, the recording's index change
  // (a file; a folder costs the small disk no block) and the blocks of one
  // recording, none for the index's new copy.
  ASSERT_TRUE(testing::TempPrefix::FillDiskLeaving(workDir, (1 + 1 + 14) * 4096));
  Clear();

  DriveWindows({"Mertens", "Eva", "02/03/1944", "X-1"});
  Run("OpnameClick");
  driver.stop();

  EXPECT_EQ(windows, (QStringList{"TNaamForm", c.window, "TReferentieForm"}));
  EXPECT_EQ(calls, (QStringList{"OpnameClick", "RefClick"}));
  ASSERT_EQ(dialogs->Messages().size(), 1) << dialogs->Messages().join("; ").toStdString();
  EXPECT_TRUE(dialogs->Messages()[0].contains("MIJNPAT")) << dialogs->Messages()[0].toStdString();
  EXPECT_TRUE(dialogs->Messages()[0].contains("No space left on device")) << dialogs->Messages()[0].toStdString();
  QStringList made = ListFiles(workDir, "*.ecg");
  made.removeAll("1.ecg");
  made.removeAll("2.ecg");
  ASSERT_EQ(made.size(), 1) << made.join(" ").toStdString();
  const QString file = made[0];
  EXPECT_EQ(FileSize(workDir + "/" + file), kEcgRecordSize);
  EXPECT_EQ(ReadTextLines(workDir + "/MIJNPAT"), index);

  // The editor was on the new recording, found its points and OK stored
  // them in it.
  EXPECT_EQ(state.CurrentEcgFile, file);
  EXPECT_GE(editorPoints[2], 10);
  const EcgRecordData record = DecodeRecord(ReadWholeFile(workDir + "/" + file));
  EXPECT_EQ(FixedFieldToTrimmedString(record.Text.PatientName), "Mertens");
  EXPECT_EQ(record.RefPoints, editorPoints);
  EXPECT_EQ(ChangedBytes(aarts, ReadWholeFile(workDir + "/1.ecg")), "");
  EXPECT_EQ(ChangedBytes(zwart, ReadWholeFile(workDir + "/2.ecg")), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, FullDiskNewRecording,
                         ::testing::Values(FullDiskCase{Build::Vantrel32, 1, "TOpnameForm"},
                                           FullDiskCase{Build::Vantrel32N, 1, "TOpnameForm"},
                                           FullDiskCase{Build::Vantrel16, 1, "TOpnameForm"},
                                           FullDiskCase{Build::Vantrel16, 21, "TParOpnameForm"}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                           return BuildName(info.param.build).toStdString() +
                                  (info.param.comport > 20 ? "Parallel" : "Serial");
                         });

TEST_F(NewRecordingEndToEnd, ARecorderThatIsNotConnectedIsReportedAndTheProgramGoesOn) {
  Ini("ComportDriver=" + (prefix.Path() + "/no-such-device").toUtf8() + "\r\n");
  Recording("1.ecg", "Aarts");
  Start();
  DriveWindows({"Mertens", "Eva", "02/03/1944", "X-1"});
  Run("OpnameClick");
  driver.stop();
  EXPECT_EQ(windows, (QStringList{"TNaamForm", "TOpnameForm"}));
  EXPECT_EQ(dialogs->Messages().size(), 1);
  EXPECT_EQ(state.DialogCancelled, 1);
  EXPECT_EQ(ListFiles(workDir, "*.ecg"), QStringList{"1.ecg"});
  EXPECT_TRUE(window->Visible());

  // The program is still usable: the grid and the commands work.
  Clear();
  standIns = true;
  Run("ViewClick");
  EXPECT_EQ(windows, QStringList{"TViewForm"});
  EXPECT_EQ(window->EcgList->RowCount(), 2);
}

// --- Vantrel16's main window -----------------------------------------------------------

// The same window, the commands and tool bar of Vantrel16, its string table.
class ParallelCommandsTest : public CommandsTest {
 protected:
  ParallelCommandsTest() : CommandsTest(Build::Vantrel16) {}
  void SetUp() override {
    CommandsTest::SetUp();
    SelectStringTable(Build::Vantrel16);
  }
  void TearDown() override {
    SelectStringTable(Build::Vantrel32);
    CommandsTest::TearDown();
  }
  static std::set<QString> OwnHandlers() {
    std::set<QString> own;
    for (const CommandRow& row : kCommandRows) {
      if (row.parallel != nullptr) own.insert(row.handler);
    }
    return own;
  }
};

TEST_F(ParallelCommandsTest, MenusKeysAndPopUpReachExactlyTheProgramsCommands) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  Start();
  std::set<QString> menuHandlers = OwnHandlers();
  for (const char* buttonOnly : {"ManySpeedButtonClick", "PrintSpeedButtonClick", "AdvancedSpeedButtonClick"}) {
    menuHandlers.erase(buttonOnly);
  }
  for (int taal = 1; taal <= 4; ++taal) {
    SCOPED_TRACE("Taal " + std::to_string(taal));
    ShowMenusIn(taal);
    std::set<QString> handlers;
    std::map<int, QString> keys;
    for (QAction* item : MenuItems()) {
      // A new recording leaves the analysis commands off until its points.
      state.AnalysisEnabled = 1;
      window->EnableAnalysisCommands();
      const QKeySequence shortcut = item->shortcut();
      const QString handler = HandlerOf([item] { item->trigger(); });
      EXPECT_FALSE(handler.isEmpty()) << item->text().toStdString() << " does nothing";
      handlers.insert(handler);
      if (!shortcut.isEmpty()) keys[shortcut[0].key() - Qt::Key_F1 + 1] = handler;
    }
    EXPECT_EQ(handlers, menuHandlers);
    std::map<int, QString> expectedKeys;
    for (const CommandRow& row : kCommandRows) {
      if (row.parallel != nullptr && row.key != 0 && !(taal == 4 && row.key == 12)) expectedKeys[row.key] = row.handler;
    }
    EXPECT_EQ(keys, expectedKeys);
  }
  std::map<QString, QString> popup;
  for (QAction* item : window->GridPopup()->actions()) popup[item->text()] = HandlerOf([item] { item->trigger(); });
  std::map<QString, QString> expectedPopup;
  for (const CommandRow& row : kCommandRows) {
    if (row.parallel != nullptr && row.gridItem != nullptr) expectedPopup[row.gridItem] = row.handler;
  }
  EXPECT_EQ(popup, expectedPopup);
}

TEST_F(ParallelCommandsTest, SevenToolButtonsStandWhereTheLayoutPutsThemWithTheLanguagesWords) {
  Ini("Taal=5\r\n");  // a language without words of its own: the designed faces stay
  Start();
  struct Button {
    const char* name;
    int left, width;
    const char* design;
    std::array<const char*, 4> words;  // Taal 1 to 4
  };
  const Button bar[] = {
      {"RecSpeedButton", 8, 113, "Opname", {"Opname", "Aufnahme", "Record", "Enregistrer"}},
      {"ManySpeedButton", 120, 97, "Multi", {"Multi", "Multi", "Multi", "Multi"}},
      {"ViewSpeedButton", 216, 113, "View", {"Bekijken", "Ansicht", "View", "Vue"}},
      {"SetupSpeedButton", 328, 129, "Setup", {"Setup", "Configurieren", "Setup", "Configuration"}},
      {"PrintSpeedButton", 456, 105, "&Print", {"Afdrukken", "Drucken", "Print", "Imprimer"}},
      {"StopSpeedButton", 560, 121, "Stop", {"Stop", "Beenden", "Quit", "Quitter"}},
      {"AdvancedSpeedButton", 680, 97, "Advanced", {"Advanced", "Advanced", "Advanced", "Avancé"}},
  };
  // The layout's caption and English menu stay too.
  EXPECT_EQ(window->Caption(), "1234");
  EXPECT_EQ(window->MainMenu->objectName(), "MainMenu3");
  const QList<QToolButton*> buttons = window->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(buttons.size(), 7);
  int top = -1;
  for (const Button& b : bar) {
    SCOPED_TRACE(b.name);
    auto* button = window->findChild<QToolButton*>(b.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry().left(), b.left);
    EXPECT_EQ(button->width(), b.width);
    EXPECT_EQ(button->height(), 33);
    if (top < 0) top = button->y();
    EXPECT_EQ(button->y(), top);
    EXPECT_EQ(button->text(), QString::fromUtf8(b.design));
  }
  // Words and hints by language; the hint texts are those of Vantrel32's
  // buttons of the same command, "Multi" stays and "Advanced" has none.
  for (int taal : {1, 2, 3, 4, 6}) {
    SCOPED_TRACE("Taal " + std::to_string(taal));
    state.settings.Taal = taal;
    window->LocaliseMainForm();
    for (const Button& b : bar) {
      auto* button = window->findChild<QToolButton*>(b.name);
      if (taal <= 4) {
        EXPECT_EQ(button->text(), QString::fromUtf8(b.words[size_t(taal - 1)])) << b.name;
      } else {
        EXPECT_EQ(button->text(), QString::fromUtf8(b.words[3])) << b.name;  // kept from Taal 4
      }
    }
    for (const CommandRow& row : kCommandRows) {
      if (row.parallel == nullptr || *row.parallel == 0) continue;
      auto* button = window->findChild<QToolButton*>(row.parallel);
      const QString hint = row.hintText != 0   ? LoadCaption(row.hintText, taal)
                           : row.fixedHint    ? QString::fromLatin1(row.fixedHint)
                                              : QString();
      EXPECT_EQ(button->toolTip(), hint) << row.parallel;
    }
  }
  EXPECT_EQ(window->RecSpeedButton->toolTip(), LoadCaption(4, 6));
  EXPECT_FALSE(window->RecSpeedButton->toolTip().isEmpty());
  const QFont advanced = window->AdvancedSpeedButton->font();
  EXPECT_TRUE(advanced.bold());
  EXPECT_EQ(advanced.pixelSize(), 19);
  EXPECT_EQ(window->ViewSpeedButton->font().pixelSize(), 16);

  // Each button reaches its command.
  for (const CommandRow& row : kCommandRows) {
    if (row.parallel == nullptr || *row.parallel == 0) continue;
    SCOPED_TRACE(row.parallel);
    state.AnalysisEnabled = 1;
    auto* button = window->findChild<QToolButton*>(row.parallel);
    EXPECT_EQ(HandlerOf([button] { button->click(); }), row.handler);
  }
}

TEST_F(ParallelCommandsTest, CommandsAndButtonsOfTheOtherProgramsAreNotThere) {
  Ini();
  Recording("1.ecg", "Aarts", 40);
  Start();
  for (const CommandRow& row : kCommandRows) {
    if (row.button != nullptr && (row.parallel == nullptr || QString(row.parallel) != row.button)) {
      EXPECT_EQ(window->findChild<QToolButton*>(row.button), nullptr) << row.button;
    }
  }
  for (const char* hidden : {"Button1", "Button2", "Button3", "SpeedButton3", "UpdateSpeedButton"}) {
    EXPECT_EQ(window->findChild<QWidget*>(hidden), nullptr) << hidden;
  }
  // Through the dispatcher too: a command or hidden button of the other
  // programs runs nothing.
  for (C c : AllMainCommands()) {
    if (OwnHandlers().count(MainCommandName(c)) != 0) continue;
    SCOPED_TRACE(MainCommandName(c));
    Clear();
    RunGuarded([&] { window->RunCommand(c); });
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(dialogs->Calls().empty());
  }
  for (MainWindowCall call : {MainWindowCall::Button1Click, MainWindowCall::Button2Click,
                              MainWindowCall::Button3Click, MainWindowCall::SpeedButton3Click}) {
    Clear();
    RunMainWindowCall(call, state, *window);
    EXPECT_TRUE(calls.isEmpty()) << MainWindowCallName(call);
    EXPECT_TRUE(windows.isEmpty());
  }
  EXPECT_TRUE(shell.Started().empty());
}

// The flows Vantrel16 shares with Vantrel32 reach the same windows, and an
// empty index says "No ecg found" as often.
TEST_F(ParallelCommandsTest, SharedFlowsReachTheSameWindows) {
  Ini();
  Start();
  CheckFlows(false, OwnHandlers());
  Recording("1.ecg", "Aarts", 40);
  window->InitialiseData();
  CheckFlows(true, OwnHandlers());
}

TEST_F(ParallelCommandsTest, AdvancedStartsTheMainProgramBesideThisOneOnTheSelectedRow) {
  Ini();
  Recording("1.ecg", "Aarts");
  Recording("2.ecg", "Bakker");
  // A program of that name in the data folder is never what runs.
  prefix.WriteFile("c/Work/Vantrel32.exe", "#!/bin/sh\n");
  prefix.WriteFile("c/Work/Vantrel32", "#!/bin/sh\n");
  Start();
  window->EcgList->SetRow(2);
  EXPECT_EQ(HandlerOf([this] { window->AdvancedSpeedButton->click(); }), "AdvancedSpeedButtonClick");
  ASSERT_EQ(shell.Started().size(), 1u);
  EXPECT_EQ(shell.Started()[0].program, QCoreApplication::applicationDirPath() + "/Vantrel32");
  EXPECT_EQ(shell.Started()[0].args, (QStringList{"SetPos", "2"}));
  EXPECT_TRUE(dialogs->Calls().empty());
  EXPECT_TRUE(windows.isEmpty());

  shell.SetStartResult(false);
  Clear();
  window->AdvancedSpeedButton->click();
  EXPECT_EQ(dialogs->Messages(), QStringList{"Vantrel32.exe not found"});
  EXPECT_EQ(window->EcgList->Row(), 2);
}

TEST_F(ParallelCommandsTest, HelpOpensTheLanguagesHelpFileAndOtherLanguagesKeepIt) {
  Ini("Taal=2\r\n");
  Start();
  EXPECT_EQ(state.HelpFile, "ECGDU.HLP");
  EXPECT_EQ(window->Caption(), "         EKG");
  // Help shows the page of the language in force beside the help file.
  standIns = false;
  Run("SpeedButton2Click");
  state.settings.Taal = 5;
  window->SetMenuLanguage();
  EXPECT_EQ(state.HelpFile, "ECGDU.HLP");
  state.settings.Taal = 4;
  window->SetMenuLanguage();
  EXPECT_EQ(state.HelpFile, "ECGFR.HLP");
  Run("SpeedButton2Click");
  EXPECT_EQ(shell.Opened(), (QStringList{prefix.Path() + "/c/Vantrel32/ecgdu.html",
                                         prefix.Path() + "/c/Vantrel32/ecgfr.html"}));
}

TEST(ParallelProgram, HasNoneOfTheWindowsItsCommandsNeverOpen) {
  AppState state(Build::Vantrel16);
  InstallProgramWindows(state, Vantrel16Program());
  using W = CommandWindow;
  for (W w : {W::Comparator, W::VectorLoops, W::ProtocolEditor, W::PdfPage5, W::PdfPage25, W::PdfCondens,
              W::PdfAverage, W::PrintAverage, W::PrintCondens, W::FilterTest, W::Upload, W::SelectionDesigner,
              W::StatisticsRun, W::ComparatorCalibration, W::Extract, W::InterfaceDialog, W::LanguageDialog,
              W::ComportDialog, W::PrinterDialog, W::DirectoryDialog, W::ComparatorDirectoryDialog}) {
    EXPECT_FALSE(state.windows.Has(w)) << CommandWindowName(w);
  }
  for (W w : {W::PatientWindow, W::RecordingWindow, W::ParallelRecordingWindow, W::ReferenceEditor,
              W::ProtocolWindow, W::AutomaticProtocol, W::Viewer, W::PrintPage27, W::PrintPage5, W::LayoutChooser,
              W::SetupWindow, W::UserDialog}) {
    EXPECT_TRUE(state.windows.Has(w)) << CommandWindowName(w);
  }
  EXPECT_TRUE(state.windows.HasModeless(W::RhythmStrip));
  // The main program keeps them.
  AppState main(Build::Vantrel32);
  InstallProgramWindows(main, Vantrel32Program());
  EXPECT_TRUE(main.windows.Has(W::Comparator));
}

}  // namespace
}  // namespace vantrel
