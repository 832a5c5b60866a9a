// The viewer's commands without the window: zones, steps, control states and
// the settings written.

#include <functional>

#include <gtest/gtest.h>

#include "display/view_commands.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "tests/support/write_failure.h"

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

TEST(ViewCommandsTest, ControlStatesByLayoutLengthAndWindowWidth) {
  struct Case {
    int viewMode, pageCount, formWidth, screenWidth;
    bool average, print, quit, plus, gridFilter, vorige;
  };
  const Case cases[] = {
      {20, 4, 1024, 1024, false, false, true, true, true, true},  // full screen
      {20, 12, 682, 1024, true, true, false, true, true, true},   // multi-window view: 2/3 wide
      {20, 9, 819, 1024, true, false, true, true, true, true},    // 819 = 4/5 of 1024: not narrower
      {20, 8, 818, 1024, false, true, false, true, true, true},
      {1, 8, 1920, 1920, false, false, true, false, true, true},
      {21, 8, 1535, 1920, false, true, false, false, true, false},
      {50, 40, 1920, 1920, true, false, true, false, false, false},
      {51, 40, 1920, 1920, true, false, true, false, false, false},
      {31, 40, 1920, 1920, true, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.viewMode << " " << c.pageCount << " " << c.formWidth);
    const ViewControlStates s = ViewControlsFor(c.viewMode, c.pageCount, c.formWidth, c.screenWidth);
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
    const OpenedWindow w = RunPrintItem(printers, [&] { PrintViewerPage(state, c.page, services); });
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
    const OpenedWindow w = RunPrintItem(printers, [&] {
      if (c.window == CommandWindow::LayoutChooser) {
        OpenViewerLayoutChooser(state);
      } else {
        OpenViewerLongRecording(state, c.window, services);
      }
    });
    EXPECT_EQ(w.opened, std::vector<CommandWindow>{c.window});
    EXPECT_EQ(loads, c.loads);
    EXPECT_TRUE(w.busy);
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_EQ(w.defaultSelected, c.defaultAtOpen);
    EXPECT_EQ(w.index, c.indexAtOpen);
  }
}

}  // namespace
}  // namespace vantrel
