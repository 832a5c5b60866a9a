// The viewer's commands without the window: zones, steps, control states and
// the settings written.

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>

#include <gtest/gtest.h>

#include "display/view_commands.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "core/signal_helpers.h"
#include "platform/dialogs.h"
#include "platform/printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "tests/support/write_failure.h"
#include "core/program_profile.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

TEST(ViewCommandsTest, LeftClickZonesOfTheOverview) {
  struct Case {
    int x, y, expected;
  };
  // Window 1024 × 768: borders at x = 256, 512, 768 and y = 256, 512.
  const Case cases[] = {
      {10, 10, 1},    {10, 300, 2},   {10, 700, 3},   {300, 10, 4},  {300, 300, 5}, {600, 700, 9},
      {1000, 10, 10}, {1000, 767, 12},
      {256, 10, 20},  {512, 300, 20}, {768, 700, 20}, {10, 256, 20}, {900, 512, 20},  // borders
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(ViewModeForLeftClick(c.x, c.y, 1024, 768, 20), c.expected);
  }
}

TEST(ViewCommandsTest, PenWidthAndSensitivitySteps) {
  const std::pair<int, int> pen[] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 1}, {6, 6}, {0, 1}, {-2, -1}};
  for (auto [from, to] : pen) EXPECT_EQ(NextPendikte(from), to) << from;
  EXPECT_EQ(DikteCaption(1, "x"), "|");
  EXPECT_EQ(DikteCaption(4, "x"), "||||");
  EXPECT_EQ(DikteCaption(0, "x"), "x");
  EXPECT_EQ(DikteCaption(5, "x"), "x");

  const std::pair<int, int> down[] = {{60, 52}, {10, 2}, {2, 2}, {9, 9}};
  for (auto [from, to] : down) EXPECT_EQ(FreqSensDown(from), to) << from;
  const std::pair<int, int> up[] = {{60, 67}, {91, 98}, {98, 98}, {92, 92}};
  for (auto [from, to] : up) EXPECT_EQ(FreqSensUp(from), to) << from;

  EXPECT_EQ(ToggledTimeBase(6), 10);
  EXPECT_EQ(ToggledTimeBase(10), 6);
  EXPECT_EQ(PlusCaption(10), "+");
  EXPECT_EQ(PlusCaption(6), "-");
}

TEST(ViewCommandsTest, ControlStatesByProgramLayoutLengthAndWindowWidth) {
  constexpr Build V32 = Build::Vantrel32;
  constexpr Build V16 = Build::Vantrel16;
  struct Case {
    Build build;
    int viewMode, pageCount, formWidth, screenWidth;
    bool average, print, quit, plus, gridFilter, vorige;
  };
  const Case cases[] = {
      {V32, 20, 4, 1024, 1024, false, false, true, true, true, true},  // full screen
      {V32, 20, 12, 682, 1024, true, true, false, true, true, true},   // multi-window view: 2/3 wide
      {V32, 20, 9, 819, 1024, true, false, true, true, true, true},    // 819 = 4/5 of 1024: not narrower
      {V32, 20, 8, 818, 1024, false, true, false, true, true, true},
      {V32, 1, 8, 1920, 1920, false, false, true, false, true, true},
      {V32, 21, 8, 1535, 1920, false, true, false, false, true, false},
      {V32, 50, 40, 1920, 1920, true, false, true, false, false, false},
      {V32, 51, 40, 1920, 1920, true, false, true, false, false, false},
      {V32, 31, 40, 1920, 1920, true, false, true, false, true, false},
      // Vantrel16: the length switches nothing on, Quit stays on beside the
      // protocol window.
      {V16, 20, 12, 1024, 1024, false, false, true, true, true, true},
      {V16, 20, 12, 682, 1024, false, true, true, true, true, true},
      {V16, 20, 9, 819, 1024, false, false, true, true, true, true},
      {V16, 20, 8, 818, 1024, false, true, true, true, true, true},
      {V16, 24, 40, 1535, 1920, false, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << BuildName(c.build).toStdString() << " " << c.viewMode << " " << c.pageCount
                                      << " " << c.formWidth);
    const ViewControlStates s =
        ViewControlsFor(ProfileOf(c.build), c.viewMode, c.pageCount, c.formWidth, c.screenWidth);
    EXPECT_EQ(s.averageItems, c.average);
    EXPECT_EQ(s.printMenus, c.print);
    EXPECT_EQ(s.quit, c.quit);
    EXPECT_EQ(s.plus, c.plus);
    EXPECT_EQ(s.gridAndFilter, c.gridFilter);
    EXPECT_EQ(s.vorige, c.vorige);
  }
  EXPECT_TRUE(IsLowViewer(576, 768));   // the multi-window view: 3/4 high
  EXPECT_FALSE(IsLowViewer(768, 768));
  EXPECT_FALSE(IsLowViewer(614, 768));  // 4/5 of 768 is 614
  EXPECT_TRUE(IsBesideProtocolViewer(682, 1024));
  EXPECT_TRUE(IsBesideProtocolViewer(767, 1024));
  EXPECT_FALSE(IsBesideProtocolViewer(768, 1024));  // 3/4 of 1024
}

TEST(ViewCommandsTest, PagesAndMinutes) {
  EXPECT_EQ(PageAt(0).recordIndex, 0);
  EXPECT_EQ(PageAt(3).pageOffset, 2250);
  EXPECT_EQ(PageAt(5).recordIndex, 1);
  EXPECT_EQ(PageAt(5).pageOffset, 750);
  EXPECT_EQ(MinutesText(0), "0.00 min");
  EXPECT_EQ(MinutesText(12), "0.50 min");
  EXPECT_EQ(MinutesText(48), "2.00 min");
  EXPECT_EQ(MinutesText(2400), "100.00 min");
  EXPECT_EQ(PagingSmallStep(20), 1);
  EXPECT_EQ(PagingSmallStep(21), 4);
  EXPECT_EQ(PagingSmallStep(5), 1);
}

TEST(ViewCommandsTest, ApplyPagePositionLoadsDetectsAndCopiesPOnset) {
  AppState state;
  ViewerServices services;
  std::vector<int> loaded;
  int detections = 0;
  services.loadRecord = [&](AppState& s) {
    loaded.push_back(s.RecordIndex);
    s.EcgHeader.RefPoints = {s.RecordIndex == 1 ? 1 : 120, 150, s.RecordIndex == 1 ? 1 : 200, 230, 300, 400, 1};
    s.CurrentRefPoints = {7, 7, 7, 7, 7, 7};
    return true;
  };
  services.detectReferencePoints = [&](AppState& s) {
    ++detections;
    s.EcgHeader.RefPoints[0] = 111;
    s.EcgHeader.RefPoints[2] = 222;
  };
  EXPECT_FALSE(ApplyPagePosition(state, 2, services));
  EXPECT_EQ(state.RecordIndex, 0);
  EXPECT_EQ(state.PageOffset, 1500);
  EXPECT_EQ(detections, 0);
  EXPECT_EQ(state.CurrentRefPoints, (std::array<int32_t, 6>{120, 7, 7, 7, 7, 7}));

  EXPECT_FALSE(ApplyPagePosition(state, 7, services));
  EXPECT_EQ(state.RecordIndex, 1);
  EXPECT_EQ(state.PageOffset, 2250);
  EXPECT_EQ(detections, 1);  // the second record had no QRS onset
  EXPECT_EQ(state.CurrentRefPoints[0], 111);
  EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
}

TEST(ViewCommandsTest, CompareBuffersTakeTheTwelveLeadsNotTheAuxiliaryChannel) {
  AppState state;
  for (int lead = 0; lead < kLeadCount; ++lead) state.LeadBuffers[lead].fill(static_cast<uint16_t>(100 + lead));
  state.CompareLeadBuffers[kLeadAux].fill(9);
  CopyToCompareBuffers(state);
  for (int lead = kLeadI; lead <= kLeadV6; ++lead) EXPECT_EQ(state.CompareLeadBuffers[lead][3000], 100 + lead);
  EXPECT_EQ(state.CompareLeadBuffers[kLeadAux][0], 9);
}

class ViewSettingsTest : public ::testing::Test {
 protected:
  QString Read(const QString& key) const {
    return IniFile(kSettingsFileName).ReadString("SETUP", key, "<missing>");
  }
  testing::TempPrefix prefix;
};

TEST_F(ViewSettingsTest, OkWritesColoursPenTimeBaseAndFilterKindWhileTicked) {
  Settings s;
  s.EcgGridColor = 1;
  s.EcgPenColor = 2;
  s.EcgContrastPenColor = 3;
  s.EcgCanvas = 4;
  s.Pendikte = 3;
  s.Filter = 2;
  WriteViewOptions(s, 2, true, 6);
  EXPECT_EQ(Read("EcgGridColor"), "1");
  EXPECT_EQ(Read("EcgPenColor"), "2");
  EXPECT_EQ(Read("EcgContrastPenColor"), "3");
  EXPECT_EQ(Read("EcgCanvas"), "4");
  EXPECT_EQ(Read("Pendikte"), "3");
  EXPECT_EQ(Read("Filter"), "2");
  EXPECT_EQ(Read("ViewPlus"), "0");
  WriteViewOptions(s, 1, true, 10);
  EXPECT_EQ(Read("Filter"), "1");
  EXPECT_EQ(Read("ViewPlus"), "1");
}

// OK stores its keys in one rewrite: a write that fails part-way leaves
// every key as it was, never the colours of this window with the pen width
// and time base of the last one.
TEST_F(ViewSettingsTest, OkStoresAllItsKeysOrNone) {
  QByteArray before = "[SETUP]\r\nEcgGridColor=7\r\nPendikte=1\r\n";
  while (before.size() < 2000) before += "; padding\r\n";
  prefix.WriteFile("c/windows/Vantrel32.ini", before);
  Settings s;
  s.EcgGridColor = 1;
  s.Pendikte = 3;
  {
    testing::FileSizeLimit limit(before.size() + 40);  // room for a key or two, not for seven
    EXPECT_THROW(WriteViewOptions(s, 2, true, 6), InOutError);
  }
  EXPECT_EQ(Read("EcgGridColor"), "7");
  EXPECT_EQ(Read("Pendikte"), "1");
  EXPECT_EQ(Read("ViewPlus"), "<missing>");
}

TEST_F(ViewSettingsTest, UntickedFilterBoxKeepsTheStoredFilter) {
  IniFile(kSettingsFileName).WriteInteger("SETUP", "Filter", 0);
  Settings s;
  s.Filter = 0;
  WriteViewOptions(s, 1, false, 10);
  EXPECT_EQ(Read("Filter"), "0");  // not switched on behind the user's back

  IniFile(kSettingsFileName).WriteInteger("SETUP", "Filter", 2);
  WriteViewOptions(s, 1, false, 10);
  EXPECT_EQ(Read("Filter"), "2");  // nor switched off or to the other kind
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// What a print item did as its window opened: the windows, whether the
// hourglass was on, and the printer selected then.
struct OpenedWindow {
  std::vector<CommandWindow> opened;
  bool busy = false;
  bool defaultSelected = false;
  int index = -2;
};

OpenedWindow RunPrintItem(testing::ScopedTestPrinters& printers, const std::function<void()>& item) {
  OpenedWindow w;
  SetCommandWindowObserver([&](CommandWindow window) {
    w.opened.push_back(window);
    w.busy = BusyCursorShown();
    w.defaultSelected = printers.DefaultSelected();
    w.index = printers.Index();
    return false;
  });
  item();
  SetCommandWindowObserver(nullptr);
  return w;
}

// The viewer's print items: the printer each chooses, the record loaded
// again (through the viewer's loader) and the page opened with the hourglass
// on.
TEST(ViewPrintCommands, ChooseThePrinterLoadAndOpenThePage) {
  struct Case {
    CommandWindow page;
    int printerSetting;
    bool defaultAtPage;
    int indexAtPage;
  };
  const Case cases[] = {
      {CommandWindow::PrintPage27, 1, false, 1},
      {CommandWindow::PrintPage27, 2, true, 0},  // past the list: the default printer
      {CommandWindow::PrintPage5, 1, false, 1},
      {CommandWindow::PrintPage10, -7, true, 0},
      {CommandWindow::PrintAverageEcg, 0, false, 0},
  };
  testing::ScopedTestPrinters printers({"Alpha", "Beta"});
  for (const Case& c : cases) {
    SCOPED_TRACE(CommandWindowName(c.page));
    AppState state;
    state.settings.PrinterIndex = c.printerSetting;
    printers.SetIndex(0);
    int loads = 0;
    ViewerServices services;
    services.loadRecord = [&](AppState&) {
      ++loads;
      return true;
    };
    const OpenedWindow w = RunPrintItem(printers, [&] { OpenViewerOutput(state, c.page, services); });
    EXPECT_EQ(w.opened, std::vector<CommandWindow>{c.page});
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(w.busy);
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_EQ(w.defaultSelected, c.defaultAtPage);
    EXPECT_EQ(w.index, c.indexAtPage);
  }
}

// "Preview" (the chooser) and the long-recording items: which printer is
// selected when the window opens (the chooser and the printed ones take the
// remembered printer or the default one, the condensed PDF leaves it), and
// whether the record is read again first (the chooser reads it itself).
TEST(ViewPrintCommands, TheChooserAndTheLongRecordingItemsOpenTheirWindows) {
  struct Case {
    CommandWindow window;
    int printerSetting;
    int loads;
    bool defaultAtOpen;
    int indexAtOpen;
  };
  const Case cases[] = {
      {CommandWindow::LayoutChooser, 0, 0, false, 0},
      {CommandWindow::LayoutChooser, 5, 0, true, 0},
      {CommandWindow::PrintAverage, 0, 1, false, 0},
      {CommandWindow::PrintAverage, -1, 1, true, 0},
      {CommandWindow::PrintCondens, 2, 1, true, 0},
      {CommandWindow::PdfCondens, 0, 1, false, 1},  // no printer chosen
  };
  testing::ScopedTestPrinters printers({"Alpha", "Beta"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << CommandWindowName(c.window) << " " << c.printerSetting);
    AppState state;
    state.settings.PrinterIndex = c.printerSetting;
    printers.SetIndex(1);
    int loads = 0;
    ViewerServices services;
    services.loadRecord = [&](AppState&) {
      ++loads;
      return false;  // the window opens whatever the load gave
    };
    const OpenedWindow w = RunPrintItem(printers, [&] { OpenViewerOutput(state, c.window, services); });
    EXPECT_EQ(w.opened, std::vector<CommandWindow>{c.window});
    EXPECT_EQ(loads, c.loads);
    EXPECT_TRUE(w.busy);
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_EQ(w.defaultSelected, c.defaultAtOpen);
    EXPECT_EQ(w.index, c.indexAtOpen);
  }
}

// Every print and PDF item: which steps it takes in which order, seen from
// the report service, the main window's loader and the window opened. Each
// event notes the printer selected then and whether the hourglass is on;
// the printer object starts on printer 0, the setting names printer 1.
TEST(ViewPrintCommands, EachItemTakesItsStepsInItsOrder) {
  using W = CommandWindow;
  struct Case {
    CommandWindow window;
    QStringList events;
  };
  const Case cases[] = {
      {W::PrintPage27, {"report 1", "load 1 busy", "open 1 busy"}},
      {W::PrintPage5, {"report 0", "load 1 busy", "open 1 busy"}},
      {W::PrintPage10, {"report 0", "load 1 busy", "open 1 busy"}},
      {W::PrintAverageEcg, {"report 0", "load 1 busy", "open 1 busy"}},
      {W::PrintAverage, {"load 0", "open 1 busy"}},
      {W::PrintCondens, {"load 0", "open 1 busy"}},
      {W::LayoutChooser, {"report 1", "open 1 busy"}},
      {W::PdfPage25, {"report 0", "load 0", "open 0"}},
      {W::PdfPage5, {"report 0", "load 0", "open 0"}},
      {W::PdfAverage, {"load 0", "open 0 busy"}},
      {W::PdfCondens, {"load 0", "open 0 busy"}},
      {W::Viewer, {}},  // not a print or PDF item
  };
  testing::ScopedTestPrinters printers({"Alpha", "Beta"});
  for (const Case& c : cases) {
    SCOPED_TRACE(CommandWindowName(c.window));
    AppState state;
    state.settings.PrinterIndex = 1;
    printers.SetIndex(0);
    QStringList events;
    auto note = [&](const QString& what) {
      events << what + " " + QString::number(printers.Index()) + (BusyCursorShown() ? " busy" : "");
    };
    ViewerServices services;
    services.refreshReportText = [&] { note("report"); };
    services.loadRecord = [&](AppState&) {
      ADD_FAILURE() << "the viewer's reader instead of the main window's loader";
      return true;
    };
    state.loadSelectedRecording = [&] {
      note("load");
      return false;  // a failed load still opens the window
    };
    SetCommandWindowObserver([&](CommandWindow w) {
      note("open");
      EXPECT_EQ(w, c.window);
      return false;
    });
    OpenViewerOutput(state, c.window, services);
    SetCommandWindowObserver(nullptr);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(IsViewerOutput(c.window), !c.events.isEmpty());
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_EQ(state.settings.PrinterIndex, 1);
  }
}

// A viewer on a recording of its own loads it before it has the report text
// written: the text the page prints beside the leads is written only once the
// load found the file to be the recording the viewer read, from the record
// just read; a refused load writes no text and opens nothing.
TEST(ViewPrintCommands, AViewerOnItsOwnRecordingLoadsItBeforeTheReportText) {
  using W = CommandWindow;
  struct Case {
    CommandWindow window;
    bool loaded;
    QStringList events;
  };
  const Case cases[] = {
      {W::PrintPage27, true, {"load", "report", "open"}},  {W::PrintPage5, true, {"load", "report", "open"}},
      {W::PdfPage5, true, {"load", "report", "open"}},     {W::PdfPage25, true, {"load", "report", "open"}},
      {W::PdfPage5, false, {"load"}},                      {W::PrintAverageEcg, false, {"load"}},
      {W::LayoutChooser, true, {"report", "open"}},  // the chooser reads the file itself
  };
  testing::ScopedTestPrinters printers({"Alpha"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << CommandWindowName(c.window) << " " << c.loaded);
    AppState state;
    QStringList events;
    ViewerServices services;
    services.refreshReportText = [&] { events << "report"; };
    services.loadForCommands = [&](AppState&) {
      events << "load";
      return c.loaded;
    };
    SetCommandWindowObserver([&](CommandWindow) {
      events << "open";
      return false;
    });
    OpenViewerOutput(state, c.window, services);
    SetCommandWindowObserver(nullptr);
    EXPECT_EQ(events, c.events);
  }
}

// A viewer on a recording of its own (the file loaded when it opened): its
// print and PDF items load that file by its path, whatever the state names
// as loaded by then and never the main window's selected row; a file the
// loader refuses (a short file put in its place) ends each item before its
// window, so nothing is printed from what the buffers held before.
TEST(ViewPrintCommands, AViewerOnItsOwnFileLoadsItAndPrintsNothingWhenItIsRefused) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers({"Alpha", "Beta"});
  const QString dir = prefix.Path() + "/rec";
  ASSERT_TRUE(QDir().mkpath(dir));
  {
    QFile file(dir + "/short.ecg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
  }
  AppState state;
  EXPECT_FALSE(WithLoadedRecordingForCommands(state, {}).loadForCommands);  // nothing loaded
  ASSERT_TRUE(state.currentDir.Set(dir));
  state.CurrentEcgFile = "short.ecg";
  ViewerServices given;
  int givenLoads = 0;
  given.loadForCommands = [&](AppState&) { return ++givenLoads > 0; };
  EXPECT_TRUE(WithLoadedRecordingForCommands(state, given).loadForCommands(state));
  EXPECT_EQ(givenLoads, 1);  // the opener's own loader is kept

  const ViewerServices services = WithLoadedRecordingForCommands(state, {});
  state.CurrentEcgFile = "other.ecg";
  state.loadSelectedRecording = [] {
    ADD_FAILURE() << "the main window's selected row";
    return true;
  };
  for (const CommandWindow window : {CommandWindow::PrintPage27, CommandWindow::PrintPage5, CommandWindow::PrintPage10,
                                     CommandWindow::PrintAverageEcg, CommandWindow::PrintAverage,
                                     CommandWindow::PrintCondens, CommandWindow::PdfPage25, CommandWindow::PdfPage5,
                                     CommandWindow::PdfAverage, CommandWindow::PdfCondens}) {
    SCOPED_TRACE(CommandWindowName(window));
    dialogs->Clear();
    const OpenedWindow w = RunPrintItem(printers, [&] { OpenViewerOutput(state, window, services); });
    EXPECT_TRUE(w.opened.empty());
    EXPECT_EQ(dialogs->Messages().size(), 1);  // the loader's size message
    EXPECT_FALSE(BusyCursorShown());
  }
  // The chooser loads nothing before its window: it reads the file itself.
  dialogs->Clear();
  const OpenedWindow chooser =
      RunPrintItem(printers, [&] { OpenViewerOutput(state, CommandWindow::LayoutChooser, services); });
  EXPECT_EQ(chooser.opened, std::vector<CommandWindow>{CommandWindow::LayoutChooser});
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

TEST(ViewPrintCommands, SelectPrinterKeepsTheChoiceInMemoryOnly) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers({"Alpha", "Beta", "PDF file"});
  printers.Printer().SetDefaultPrinterName("Beta");
  AppState state;
  struct Case {
    int setting;
    ScriptedAnswer answer;
    int offered;  // the printer the dialog opens on
    int chosen;
  };
  const Case cases[] = {
      {0, ScriptedAnswer::Index(2), 0, 2},
      {3, ScriptedAnswer::Index(0), 1, 0},      // one past the list: the default printer is offered
      {2, ScriptedAnswer::Cancel(), 2, 2},
      {-4, ScriptedAnswer::Cancel(), 1, 1},     // the default printer's position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    dialogs->Clear();
    dialogs->Answer(c.answer);
    state.settings.PrinterIndex = c.setting;
    SelectViewerPrinter(state);
    ASSERT_EQ(dialogs->CallsOf(DialogCallKind::PrinterSetup).size(), 1u);
    EXPECT_EQ(dialogs->CallsOf(DialogCallKind::PrinterSetup)[0].number, c.offered);
    EXPECT_EQ(state.settings.PrinterIndex, c.chosen);
    EXPECT_EQ(printers.Index(), c.chosen);
  }
  EXPECT_TRUE(QDir(prefix.WindowsDir()).entryList(QDir::Files).isEmpty());  // no setting written
}

// "Ref": the editor sees the filtered leads of a freshly loaded record, and
// the analysis commands are on afterwards; without a record nothing happens.
TEST(ViewReferenceCommand, LoadsFiltersOpensTheEditorAndEnablesAnalysis) {
  AppState state;
  for (int lead = 0; lead < kLeadCount; ++lead) {
    for (int i = 0; i < kLeadSamples; ++i) state.LeadBuffers[lead][i] = uint16_t(2000 + (i * (lead + 3)) % 97);
  }
  state.LeadBuffers[kLeadII][1500] = 4000;  // a spike for the clamp
  const LeadBufferSet loaded = state.LeadBuffers;
  AppState expectedState;
  expectedState.LeadBuffers = loaded;
  FilterLeadsForReferenceEditor(expectedState);
  ASSERT_NE(expectedState.LeadBuffers[kLeadII], loaded[kLeadII]);

  bool loads = false;
  int loadCalls = 0;
  state.loadSelectedRecording = [&] {
    ++loadCalls;
    state.LeadBuffers = loaded;
    return loads;
  };
  std::vector<LeadBufferSet> seen;
  SetCommandWindowObserver([&](CommandWindow w) {
    EXPECT_EQ(w, CommandWindow::ReferenceEditor);
    seen.push_back(state.LeadBuffers);
    return false;
  });
  ViewerServices services;

  EditViewerReferencePoints(state, services);  // nothing to load
  EXPECT_EQ(loadCalls, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(state.AnalysisEnabled, 0);

  loads = true;
  EditViewerReferencePoints(state, services);
  ASSERT_EQ(seen.size(), 1u);
  for (int lead = kLeadI; lead <= kLeadV6; ++lead) EXPECT_EQ(seen[0][lead], expectedState.LeadBuffers[lead]) << lead;
  EXPECT_EQ(seen[0][kLeadAux], loaded[kLeadAux]);
  EXPECT_EQ(state.AnalysisEnabled, 1);
  SetCommandWindowObserver(nullptr);

  // A program without the editor: the command ends there.
  state.AnalysisEnabled = 0;
  EditViewerReferencePoints(state, services);
  EXPECT_EQ(state.AnalysisEnabled, 0);
}

// Vantrel16's "Ref": the record is loaded a second time after the editor,
// unfiltered, and beside the protocol window that window measures again. A
// failed load ends the command at once, so the loader's message comes once.
TEST(ViewReferenceCommand, Vantrel16LoadsAgainAfterTheEditorAndAFailedLoadOnlyOnce) {
  AppState state(Build::Vantrel16);
  LeadBufferSet stored{};
  for (int lead = 0; lead < kLeadCount; ++lead) {
    for (int i = 0; i < kLeadSamples; ++i) stored[lead][i] = uint16_t(2000 + (i * (lead + 3)) % 97);
  }
  bool loads = false;
  int loadCalls = 0;
  state.loadSelectedRecording = [&] {
    ++loadCalls;
    if (loads) state.LeadBuffers = stored;
    return loads;
  };
  int refreshes = 0;
  ViewerServices services;
  services.refreshMultiView = [&] { ++refreshes; };
  int editors = 0;
  SetCommandWindowObserver([&](CommandWindow) {
    ++editors;
    return false;
  });

  EditViewerReferencePoints(state, services, true);  // nothing to load
  EXPECT_EQ(loadCalls, 1);
  EXPECT_EQ(editors, 0);
  EXPECT_EQ(refreshes, 0);

  loads = true;
  struct Case {
    bool besideProtocol;
    int refreshes;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    loadCalls = refreshes = editors = 0;
    state.AnalysisEnabled = 0;
    EditViewerReferencePoints(state, services, c.besideProtocol);
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(loadCalls, 2);
    EXPECT_EQ(state.LeadBuffers, stored);  // not left filtered
    EXPECT_EQ(state.AnalysisEnabled, 1);
    EXPECT_EQ(refreshes, c.refreshes) << c.besideProtocol;
  }
  SetCommandWindowObserver(nullptr);
}

TEST(ViewScreenCopy, ScaleAndMarginFollowThePageWidth) {
  struct Case {
    int client, page, scale, margin;
  };
  const Case cases[] = {
      {800, 4677, 6, (4677 - 4800) / 2},  // 5 x 800 fits, then one more
      {100, 4677, 11, (4677 - 1100) / 2},  // 10 is the most
      {2400, 4677, 2, (4677 - 4800) / 2},  // no k from 2 fits: 1 + 1
      {1000, 2000, 2, 0},                  // 2 x 1000 is not below 2000
  };
  for (const Case& c : cases) {
    const ScreenCopyGeometry g = ScreenCopyGeometryFor(c.client, c.page);
    EXPECT_EQ(g.scale, c.scale) << c.client << " on " << c.page;
    EXPECT_EQ(g.margin, c.margin) << c.client << " on " << c.page;
  }
}

TEST(ViewScreenCopy, EveryPixelOfTheBandBecomesAFourDotSquare) {
  testing::ScopedTestPrinters printers({"Alpha"});
  printers.Printer().SetPageSize(500, 800);  // 800 wide in landscape
  QImage picture(40, 90, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(1, 10, QColor(255, 0, 0));
  PrintScreenCopy(picture);
  const RecordingPrinter::Job& job = printers.Printer().LastJob();
  EXPECT_TRUE(job.ended);
  EXPECT_EQ(job.orientation, PrinterOrientation::Landscape);
  ASSERT_EQ(job.pages.size(), 1u);
  const std::vector<CanvasCall> squares = job.pages[0].CallsOf(CanvasOp::FillRect);
  // x from 1 to 36, y from 90 / 20 = 4 to 90 - 10 = 80.
  ASSERT_EQ(squares.size(), 36u * 77u);
  // Scale 11, margin (800 - 440) / 2 = 180: pixel (x, y) at 180 + 11 x, 180 + 11 y.
  const CanvasCall& first = squares.front();
  EXPECT_EQ(QRect(first.x1, first.y1, first.x2 - first.x1, first.y2 - first.y1), QRect(191, 224, 4, 4));
  EXPECT_EQ(first.brush.color, clWhite);
  const auto red = std::find_if(squares.begin(), squares.end(), [](const CanvasCall& c) { return c.brush.color == clRed; });
  ASSERT_NE(red, squares.end());
  EXPECT_EQ(red->x1, 191);
  EXPECT_EQ(red->y1, 290);

  // A job the printer refuses ends quietly.
  printers.Printer().FailNextBeginDoc("out of paper");
  const size_t jobs = printers.Printer().Jobs().size();
  PrintScreenCopy(picture);
  EXPECT_FALSE(printers.Printer().Printing());
  EXPECT_LE(printers.Printer().Jobs().size(), jobs + 1);
}

}  // namespace
}  // namespace vantrel
