// The viewer window: paging through a three-record file and past its ends,
// the mouse, the check boxes whose handlers run also when code changes them,
// the option buttons and the settings the window writes.

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "display/view_form.h"
#include "display/view_drawing.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/printers.h"
#include "platform/screen.h"
#include "core/recording_loader.h"
#include "tests/support/recording_writer.h"
#include "tests/support/wait_until.h"
#include "tests/support/test_data.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

// Record r of the file has its auxiliary channel at 100 × (r + 1), so every
// load shows which record it read; record 1 has no reference points.
void WriteThreeRecordFile(const QString& path) {
  std::vector<EcgRecordData> records;
  for (int r = 0; r < 3; ++r) {
    fixtures::SyntheticEcgParams params;
    params.heartRate = 60 + 10 * r;
    params.auxValue = static_cast<uint16_t>(100 * (r + 1));
    const RefPointArray ref = r == 1 ? RefPointArray{1, 1, 1, 1, 1, 1, 1}
                                     : RefPointArray{40, 70, 85, 115, 145, 205, 1};
    records.push_back(fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params), {}, ref));
  }
  fixtures::WriteRecordingFile(path, records);
}

class ViewFormTest : public ::testing::Test {
 protected:
  ViewFormTest() {
    SetScreenSizeForTests(1024, 768);
    const QString folder = prefix.Path() + "/c/Vantrel32";
    QDir().mkpath(folder);
    WriteThreeRecordFile(folder + "/three.ecg");
    state.currentDir.Set(folder);
    state.CurrentEcgFile = "three.ecg";
    state.PageCount = PageCountOfSize(FileSize(folder + "/three.ecg"));
    LoadEcgRecord(state);
    services.loadRecord = [this](AppState& s) {
      ++loads;
      return LoadEcgRecord(s);
    };
    services.detectReferencePoints = [this](AppState& s) {
      detectedFor.push_back(s.RecordIndex);
      s.EcgHeader.RefPoints = {50, 80, 95, 125, 155, 215, 1};
    };
    services.refreshMultiView = [this] { ++refreshes; };
  }
  ~ViewFormTest() override { ResetScreenSize(); }

  std::unique_ptr<TViewForm> Open(int width = 1024, int height = 768) {
    auto form = CreateForm<TViewForm>(state);
    form->Services() = services;
    form->SetBounds(0, 0, width, height);
    LocaliseViewForm(*form, state);
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }

  int Aux() const { return state.LeadBuffers[kLeadAux][100]; }
  QString Setting(const QString& key) const { return IniFile(kSettingsFileName).ReadString("SETUP", key, "<none>"); }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  ViewerServices services;
  int loads = 0;
  int refreshes = 0;
  std::vector<int> detectedFor;
};

TEST_F(ViewFormTest, ScrollBarPagesThroughEveryPageOfTheFile) {
  auto form = Open();
  EXPECT_EQ(form->ScrollBar1()->maximum(), 11);
  EXPECT_EQ(form->Label3()->text(), "0.50 min");
  for (int p = 0; p <= 11; ++p) {
    SCOPED_TRACE(p);
    form->ScrollBar1()->setValue(p);
    EXPECT_EQ(state.RecordIndex, p / 4);
    EXPECT_EQ(state.PageOffset, (p % 4) * 750);
    EXPECT_EQ(Aux(), 100 * (p / 4 + 1));
    EXPECT_EQ(form->Label2()->text(), QString::asprintf("%3.2f min", p / 24.0));
  }
  // Past either end the bar stops at the last or first page.
  form->ScrollBar1()->setValue(12);
  EXPECT_EQ(state.RecordIndex, 2);
  EXPECT_EQ(state.PageOffset, 2250);
  form->ScrollBar1()->setValue(-1);
  EXPECT_EQ(state.RecordIndex, 0);
  EXPECT_EQ(state.PageOffset, 0);
  // The record without reference points had them found when paged to (the
  // stand-in detector stores nothing, so each of its pages asks again).
  EXPECT_EQ(detectedFor, std::vector<int>({1, 1, 1, 1}));
  // Full screen: the neighbours of the multi-window view are left alone.
  EXPECT_EQ(refreshes, 0);
}

// A key as the user types it: delivered to the control that has the focus.
void PressKey(TForm& form, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(form.focusWidget() ? form.focusWidget() : &form, &event);
}

TEST_F(ViewFormTest, KeysPageLikeTheScrollBarOncePerPressWhicheverControlHasTheFocus) {
  auto form = Open();
  struct Step {
    int key;
    int position;
  };
  const Step steps[] = {{Qt::Key_End, 11},     {Qt::Key_Home, 0},   {Qt::Key_Left, 0},  {Qt::Key_Right, 1},
                        {Qt::Key_Right, 2},    {Qt::Key_Left, 1},   {Qt::Key_Down, 2},  {Qt::Key_Up, 1},
                        {Qt::Key_PageDown, 5}, {Qt::Key_PageUp, 1}, {Qt::Key_Home, 0}};
  QWidget* const focused[] = {form->ScrollBar1(), form->CheckBox2(), form->VorigeCheckBox(), form->Button1(),
                              form->Plus()};
  for (QWidget* target : focused) {
    SCOPED_TRACE(target->objectName().toStdString());
    target->setFocus();
    ASSERT_EQ(form->focusWidget(), target);
    for (const Step& step : steps) {
      PressKey(*form, step.key);
      EXPECT_EQ(form->ScrollBar1()->value(), step.position) << "key " << std::hex << step.key;
    }
  }
  EXPECT_EQ(state.RecordIndex, 0);
  form->ScrollBar1()->setFocus();
  PressKey(*form, Qt::Key_PageDown);
  EXPECT_EQ(state.RecordIndex, 1);
  PressKey(*form, Qt::Key_Right);
  EXPECT_EQ(state.PageOffset, 750);
  PressKey(*form, Qt::Key_Home);
  // In the three-lead layouts an arrow moves by a record; the scroll event
  // sets the step, so it counts from the next step on.
  form->LayoutMenuClick(21);
  PressKey(*form, Qt::Key_Right);
  EXPECT_EQ(form->ScrollBar1()->value(), 1);
  PressKey(*form, Qt::Key_Right);
  EXPECT_EQ(form->ScrollBar1()->value(), 5);
  PressKey(*form, Qt::Key_Left);
  EXPECT_EQ(form->ScrollBar1()->value(), 1);
}

TEST_F(ViewFormTest, ClicksOnThePanelAndItsControlsLeaveTheLayoutAlone) {
  auto form = Open();
  QWidget* panel = form->findChild<QWidget*>("Panel1");
  ASSERT_NE(panel, nullptr);
  auto click = [](QWidget* target, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
  };
  // Right of OK on the panel, and on the position label.
  click(panel, QPoint(panel->width() - 20, panel->height() / 2));
  click(form->Label2(), QPoint(2, 2));
  EXPECT_EQ(state.ViewMode, kViewOverview);
  // The picture below the panel is the lead chooser.
  click(form->Surface(), QPoint(20, 300));
  EXPECT_EQ(state.ViewMode, 2);
}

TEST_F(ViewFormTest, RightClicksWalkThePagesAndWrapToTheFirst) {
  auto form = Open();
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 12; ++i) {
    form->FormMouseDown(Qt::RightButton, 500, 500);
    seen.emplace_back(state.RecordIndex, state.PageOffset);
  }
  const std::vector<std::pair<int, int>> expected = {
      {0, 750}, {0, 1500}, {0, 2250}, {1, 0}, {1, 750}, {1, 1500}, {1, 2250},
      {2, 0},   {2, 750},  {2, 1500}, {2, 2250}, {0, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(form->ScrollBar1()->value(), 0);
  EXPECT_EQ(Aux(), 100);
}

TEST_F(ViewFormTest, MouseChoosesLeadsByZoneOfTheWindowAndClearsTheHighlight) {
  auto form = Open(800, 600);
  state.HighlightFrom = 300;
  state.HighlightTo = 400;
  form->FormMouseDown(Qt::LeftButton, 700, 500);  // last quarter, last third of 800 × 600
  EXPECT_EQ(state.ViewMode, 12);
  EXPECT_EQ(state.HighlightFrom, 100);
  EXPECT_EQ(state.HighlightTo, 100);
  form->FormMouseDown(Qt::LeftButton, 200, 100);  // on the border x = 200: unchanged
  EXPECT_EQ(state.ViewMode, 12);
  form->FormMouseDown(Qt::RightButton, 10, 10);  // from a single lead back to the overview
  EXPECT_EQ(state.ViewMode, 20);
  form->LayoutMenuClick(22);
  const int page = form->ScrollBar1()->value();
  form->FormMouseDown(Qt::RightButton, 10, 10);  // above 20: only repaints
  EXPECT_EQ(state.ViewMode, 22);
  EXPECT_EQ(form->ScrollBar1()->value(), page);
}

TEST_F(ViewFormTest, MultiWindowViewGeometryFromTheBoundsTheProgramSet) {
  // Two thirds wide and three quarters high, as the multi-window view places it.
  auto multi = Open(1024 * 2 / 3, 768 * 6 / 8);
  EXPECT_TRUE(multi->MenuItem("Print1")->isEnabled());
  EXPECT_TRUE(multi->MenuItem("PrintPDF1")->isEnabled());
  EXPECT_FALSE(multi->MenuItem("Quit1")->isEnabled());
  multi->ScrollBar1()->setValue(5);
  EXPECT_EQ(refreshes, 1);
  multi->Hide();

  auto full = Open();
  EXPECT_FALSE(full->MenuItem("Print1")->isEnabled());
  EXPECT_TRUE(full->MenuItem("Quit1")->isEnabled());
  EXPECT_TRUE(full->MenuItem("AVERAGE1")->isEnabled());  // 12 pages > 8
}

// Each item of the print, PDF, reference and extract menus reaches its
// window through the registry, and the picture is drawn afresh afterwards.
TEST_F(ViewFormTest, MenuItemsOpenTheirWindows) {
  testing::ScopedTestPrinters printers({"Alpha", "Beta"});
  auto form = Open(1024 * 2 / 3, 768 * 6 / 8);
  const std::pair<const char*, CommandWindow> items[] = {
      {"Ref2", CommandWindow::ReferenceEditor},   {"Preview1", CommandWindow::LayoutChooser},
      {"Ecg1", CommandWindow::PrintPage27},       {"Ecg6sec", CommandWindow::PrintPage5},
      {"Ecg10sec1", CommandWindow::PrintPage10},  {"AverageEcg1", CommandWindow::PrintAverageEcg},
      {"Average2", CommandWindow::PrintAverage},  {"Condens1", CommandWindow::PrintCondens},
      {"PDF25sec1", CommandWindow::PdfPage25},    {"PDF5sec1", CommandWindow::PdfPage5},
      {"Average3", CommandWindow::PdfAverage},    {"Condens2", CommandWindow::PdfCondens},
      {"Extract1", CommandWindow::Extract},
  };
  std::vector<CommandWindow> opened;
  SetCommandWindowObserver([&](CommandWindow w) {
    opened.push_back(w);
    return false;
  });
  for (const auto& [name, window] : items) {
    SCOPED_TRACE(name);
    opened.clear();
    const int before = loads;
    QAction* action = form->MenuItem(name);
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(opened, std::vector<CommandWindow>{window});
    if (window != CommandWindow::Extract) {
      EXPECT_GT(loads, before);
    }
  }
  SetCommandWindowObserver(nullptr);
  EXPECT_EQ(state.AnalysisEnabled, 1);  // after "Ref"

  dialogs->Answer(ScriptedAnswer::Index(1));
  form->MenuItem("SetupPrint1")->trigger();
  EXPECT_EQ(state.settings.PrinterIndex, 1);
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::PrinterSetup).size(), 1u);

  // The hidden screen copy prints the window as it stands (a small one: a
  // square of dots for every pixel).
  form->Hide();
  auto small = Open(200, 160);
  EXPECT_TRUE(small->Button3()->isHidden());
  small->Button3()->click();
  ASSERT_EQ(printers.Printer().Jobs().size(), 1u);
  EXPECT_TRUE(printers.Printer().LastJob().ended);
  EXPECT_GT(printers.Printer().LastJob().pages[0].Count(CanvasOp::FillRect), 1000);
}

TEST_F(ViewFormTest, FilterBoxFollowsTheSettingAndItsHandlerRunsOnCodeChanges) {
  state.settings.Filter = 2;
  auto form = Open();
  EXPECT_TRUE(form->FilterCheckBox()->Checked());
  EXPECT_EQ(form->FilterKind(), 2);
  form->FilterCheckBox()->SetChecked(false);  // by code: the handler runs
  EXPECT_EQ(state.settings.Filter, 0);
  form->FilterCheckBox()->SetChecked(true);
  EXPECT_EQ(state.settings.Filter, 2);

  // Unticked, then activated again (as after a print window): the kind goes
  // back to 1, so ticking now gives 1.
  form->FilterCheckBox()->SetChecked(false);
  form->Activate();
  EXPECT_FALSE(form->FilterCheckBox()->Checked());
  EXPECT_EQ(form->FilterKind(), 1);
  form->FilterCheckBox()->SetChecked(true);
  EXPECT_EQ(state.settings.Filter, 1);
}

TEST_F(ViewFormTest, ActivationUntickingTheFilterBoxRepaints) {
  state.settings.Filter = 0;
  auto form = CreateForm<TViewForm>(state);
  form->Services() = services;
  form->SetBounds(0, 0, 1024, 768);
  int repaintsBefore = loads;
  form->Show();
  EXPECT_FALSE(form->FilterCheckBox()->Checked());
  EXPECT_EQ(state.settings.Filter, 0);
  // The box's handler repainted, and so did the activation.
  EXPECT_GE(loads - repaintsBefore, 2);
}

TEST_F(ViewFormTest, VorigeBoxRepaintsWithTheComparisonTrace) {
  auto form = Open();
  const QImage without = form->Picture();
  const int before = loads;
  form->VorigeCheckBox()->SetChecked(true);
  EXPECT_EQ(loads, before + 1);
  EXPECT_NE(form->Picture(), without);
}

TEST_F(ViewFormTest, OkWritesOptionsKeepsRecordForComparisonAndCloses) {
  IniFile(kSettingsFileName).WriteInteger("SETUP", "Filter", 0);
  state.settings.Filter = 0;
  state.settings.Pendikte = 2;
  auto form = Open();
  form->DikteButtonClick();
  EXPECT_EQ(form->DikteButton()->text(), "|||");
  form->PlusClick();
  EXPECT_EQ(form->TimeBase(), 6);
  EXPECT_EQ(form->Plus()->text(), "-");
  form->ScrollBar1()->setValue(8);  // record 2

  form->SpeedButton14Click();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(state.EcgArgumentDone, 1);
  EXPECT_EQ(Setting("Pendikte"), "3");
  EXPECT_EQ(Setting("ViewPlus"), "0");
  EXPECT_EQ(Setting("EcgPenColor"), QString::number(state.settings.EcgPenColor));
  EXPECT_EQ(Setting("EcgCanvas"), QString::number(state.settings.EcgCanvas));
  // The box stayed unticked: the stored "no filter" is kept.
  EXPECT_EQ(Setting("Filter"), "0");
  EXPECT_EQ(state.CompareLeadBuffers[kLeadV6], state.LeadBuffers[kLeadV6]);
  EXPECT_NE(state.CompareLeadBuffers[kLeadAux][100], 300);  // not the auxiliary channel

  // The next viewer starts with the written time base.
  auto next = Open();
  EXPECT_EQ(next->TimeBase(), 6);
  EXPECT_EQ(next->Plus()->text(), "-");
  EXPECT_EQ(next->DikteButton()->text(), "|||");
}

// A settings file that exists but cannot be read is never overwritten; the
// window reports that once and closes all the same, however it is left.
TEST_F(ViewFormTest, ASettingsFileThatCannotBeWrittenIsReportedOnceAndTheWindowCloses) {
  const QString ini = prefix.WindowsDir() + "/Vantrel32.ini";
  ASSERT_TRUE(QDir().mkpath(ini));  // a folder of that name cannot be read as a file
  auto errors = [this] {
    int n = 0;
    for (const DialogCall& c : dialogs->CallsOf(DialogCallKind::Message)) n += c.kind == MsgKind::Error;
    return n;
  };
  struct Case {
    const char* how;
    std::function<void(TViewForm&)> leave;
  };
  const Case cases[] = {
      {"OK", [](TViewForm& f) { f.SpeedButton14Click(); }},
      {"close box", [](TViewForm& f) { f.close(); }},
      {"a colour, then OK", [this](TViewForm& f) {
         dialogs->Answer(ScriptedAnswer::Color(0x123456));
         f.SpeedButton19Click();
         f.SpeedButton14Click();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    dialogs->Clear();
    auto form = Open();
    c.leave(*form);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(errors(), 1);
  }

  // The modal viewer (as a recording argument opens it) returns. Should it
  // hang, the folder goes so the test can end.
  dialogs->Clear();
  auto form = CreateForm<TViewForm>(state);
  form->Services() = services;
  bool rescued = false;
  QTimer::singleShot(0, form.get(), [&] { form->SpeedButton14Click(); });
  QTimer::singleShot(testing::kHungAfter, form.get(), [&] {
    rescued = true;
    QDir(ini).removeRecursively();
    form->Close();
  });
  form->ShowModal();
  EXPECT_FALSE(rescued) << "hung: the viewer did not return";
  EXPECT_EQ(errors(), 1);
  EXPECT_TRUE(QFileInfo(ini).isDir());
}

TEST_F(ViewFormTest, ColourButtonsWriteAtOnceAndKeepContrastApart) {
  auto form = Open();
  dialogs->Answer(ScriptedAnswer::Color(0x123456));
  form->SpeedButton19Click();
  EXPECT_EQ(state.settings.EcgGridColor, 0x123456);
  EXPECT_EQ(Setting("EcgGridColor"), QString::number(0x123456));

  dialogs->Answer(ScriptedAnswer::Color(state.settings.EcgPenColor));
  form->SpeedButton1Click();
  EXPECT_EQ(state.settings.EcgContrastPenColor, clBlue);
  EXPECT_EQ(Setting("EcgContrastPenColor"), QString::number(clBlue));

  const int loadsBefore = loads;
  form->SpeedButton21Click();  // cancelled: unchanged, still repainted
  EXPECT_EQ(state.settings.EcgCanvas, Settings{}.EcgCanvas);
  EXPECT_EQ(loads, loadsBefore + 1);
  EXPECT_EQ(Setting("EcgCanvas"), "<none>");
  form->Close();
  EXPECT_EQ(Setting("EcgCanvas"), QString::number(state.settings.EcgCanvas));  // closing writes colours
}

TEST_F(ViewFormTest, ControlsShownByLayoutAndSensitivityButtons) {
  auto form = Open();
  EXPECT_TRUE(form->Plus()->isVisible());
  form->LayoutMenuClick(3);
  EXPECT_FALSE(form->Plus()->isVisible());
  EXPECT_TRUE(form->VorigeCheckBox()->isVisible());
  form->LayoutMenuClick(23);
  EXPECT_FALSE(form->VorigeCheckBox()->isVisible());
  form->MenuItem("ST601")->trigger();
  EXPECT_EQ(state.ViewMode, 50);
  EXPECT_FALSE(form->FilterCheckBox()->isVisible());
  EXPECT_FALSE(form->CheckBox2()->isVisible());
  EXPECT_FALSE(form->Edit1()->isVisible());
  form->MenuItem("AVERAGE1")->trigger();
  EXPECT_EQ(state.ViewMode, 31);
  EXPECT_TRUE(form->Edit1()->isVisible());
  state.settings.FREQSENS = 10;
  form->SpinButton1DownClick();
  EXPECT_EQ(state.settings.FREQSENS, 2);
  EXPECT_EQ(form->Edit1()->text(), "2");
  form->SpinButton1DownClick();
  EXPECT_EQ(state.settings.FREQSENS, 2);
  form->MenuItem("TEST1")->trigger();
  EXPECT_EQ(state.ViewMode, 14);
  form->MenuItem("V4V5V62")->trigger();
  EXPECT_EQ(state.ViewMode, 24);
}

TEST_F(ViewFormTest, LocalisedTexts) {
  state.settings.Taal = 1;
  auto form = Open();
  const auto top = form->TopMenuItems();
  ASSERT_EQ(top.size(), 10);
  EXPECT_EQ(top[5]->text(), "&Referentiepunten");
  EXPECT_EQ(top[6]->text(), "&Print");
  EXPECT_EQ(top[9]->text(), "S&top");
  EXPECT_EQ(form->CheckBox2()->text(), "Raster");
  EXPECT_EQ(form->SpeedButton14()->toolTip(), "Stop");
  EXPECT_EQ(form->SpeedButton21()->toolTip(), "Achtergrond");
}

TEST_F(ViewFormTest, PictureOfTheRealRecording) {
  const QString path = testing::TestDataFile("ptb-s0010.ecg");
  ASSERT_FALSE(path.isEmpty());
  const QFileInfo info(path);
  state.currentDir.Set(info.absolutePath());
  state.CurrentEcgFile = info.fileName();
  state.PageCount = PageCountOfSize(FileSize(path));
  state.RecordIndex = 0;
  auto form = Open();
  EXPECT_EQ(form->ScrollBar1()->maximum(), 11);
  const QImage picture = form->Picture();
  ASSERT_FALSE(picture.isNull());
  // Trace colour (red) appears in every cell of the overview.
  int red = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
  }
  EXPECT_GT(red, 5000);
}

// Vantrel16's viewer: the smaller menu in its order, no sensitivity spin,
// "P&rint" by the width alone and "&Quit" always on, whatever the length.
TEST_F(ViewFormTest, Vantrel16ViewerHasItsSmallerMenuAndItsOwnMenuStates) {
  state.build = Build::Vantrel16;
  auto full = Open();
  QStringList top;
  for (QAction* a : full->TopMenuItems()) top << a->objectName();
  EXPECT_EQ(top, (QStringList{"D1V62", "D1", "D1D2D31", "Ref2", "Print1", "Quit1"}));
  QStringList printItems;
  for (QAction* a : full->MenuItem("Print1")->menu()->actions()) printItems << a->text();
  EXPECT_EQ(printItems, (QStringList{"Select Printer", "Preview", " Ecg 2.7 sec", "Ecg 5 sec"}));
  EXPECT_EQ(full->SpinButton1(), nullptr);
  EXPECT_EQ(full->Edit1(), nullptr);
  EXPECT_EQ(full->findChild<QLineEdit*>("Edit1"), nullptr);
  // 12 pages, more than 8: nothing more is switched on.
  EXPECT_FALSE(full->MenuItem("Print1")->isEnabled());
  EXPECT_TRUE(full->MenuItem("Quit1")->isEnabled());
  full->Hide();

  auto multi = Open(1024 * 2 / 3, 768 * 6 / 8);
  EXPECT_TRUE(multi->MenuItem("Print1")->isEnabled());
  EXPECT_TRUE(multi->MenuItem("Quit1")->isEnabled());
  // 819 is 4/5 of 1024: not narrower, so no print menu.
  multi->Hide();
  auto wide = Open(819, 768);
  EXPECT_FALSE(wide->MenuItem("Print1")->isEnabled());
}

// Vantrel16's "Ref": after the editor the record is loaded again, and only a
// viewer narrower than 3/4 of the screen has the protocol window measure.
TEST_F(ViewFormTest, Vantrel16RefLoadsAgainAndRemeasuresBesideTheProtocolWindow) {
  state.build = Build::Vantrel16;
  int selectedLoads = 0;
  state.loadSelectedRecording = [&] {
    ++selectedLoads;
    return LoadEcgRecord(state);
  };
  SetCommandWindowObserver([](CommandWindow) { return false; });
  struct Case {
    int width;
    int refreshes;
  };
  for (const Case c : {Case{1024 * 2 / 3, 1}, Case{767, 1}, Case{768, 0}, Case{1024, 0}}) {
    SCOPED_TRACE(c.width);
    auto form = Open(c.width, 768);
    refreshes = 0;
    selectedLoads = 0;
    form->MenuItem("Ref2")->trigger();
    EXPECT_EQ(selectedLoads, 2);
    EXPECT_EQ(refreshes, c.refreshes);
    form->Hide();
  }
  SetCommandWindowObserver(nullptr);
}

}  // namespace
}  // namespace vantrel
