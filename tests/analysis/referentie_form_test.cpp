// The reference-point editor: what opening it does to the recording, the
// markers it draws, marking by mouse and keys, the P toggle, the lead pairs,
// and OK and Cancel (OK writes record 1 of a three-record file and nothing
// else; Cancel writes nothing).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/referentie_form.h"
#include "core/ecg_record_format.h"
#include "core/language.h"
#include "core/recording_loader.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// Record 0 has no points, record 1 has all six, record 2 has no P wave.
const RefPointArray kStored{100, 130, 148, 187, 220, 283, 9};
const RefPointArray kNoP{1, 2, 448, 478, 510, 580, 9};

class ReferentieFormTest : public ::testing::Test {
 protected:
  ReferentieFormTest() {
    SetScreenSizeForTests(1024, 768);
    state.settings.Taal = kTaalEnglish;
    folder = prefix.Path() + "/c/Data";
    QDir().mkpath(folder);
    path = folder + "/three.ecg";
    std::vector<EcgRecordData> records;
    const RefPointArray points[3] = {RefPointArray{1, 1, 1, 1, 1, 1, 9}, kStored, kNoP};
    for (int r = 0; r < 3; ++r) {
      fixtures::SyntheticEcgParams params;
      params.heartRate = 60 + 15 * r;
      params.leadFactors = {1, 1.2, -0.6, 0.5, 1.5, 1.3, 1.1, 0.8};
      records.push_back(fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params), {}, points[r]));
    }
    fixtures::WriteRecordingFile(path, records);
    before = fixtures::ReadBytes(path);
  }
  ~ReferentieFormTest() override { ResetScreenSize(); }

  std::unique_ptr<TReferentieForm> Open(int record) {
    state.currentDir.Set(folder);
    state.CurrentEcgFile = "three.ecg";
    state.RecordIndex = record;
    EXPECT_TRUE(LoadEcgRecord(state));
    auto form = CreateForm<TReferentieForm>(state);
    LocaliseReferentieForm(*form, state);
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }

  // Pixels of colour c in column x of the picture.
  static int CountInColumn(const QImage& picture, int x, ColorValue c) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y) n += FromQRgb(picture.pixel(x, y)) == c ? 1 : 0;
    return n;
  }

  void ExpectFileUnchanged() { EXPECT_EQ(fixtures::ReadBytes(path), before); }

  // The file differs from before only in record r's 28 bytes of points.
  void ExpectOnlyPointsOf(int r, const RefPointArray& points) {
    EXPECT_EQ(fixtures::RewriteDifference(before, fixtures::ReadBytes(path), RecordOffset(r) + kRefPointsOffset,
                                          EncodeRefPoints(points)),
              QString());
  }

  static RefPointSet Six(const RefPointArray& p) { return {p[0], p[1], p[2], p[3], p[4], p[5]}; }

  static QString Prompt(int n) { return StringText(StringId(n, kTaalEnglish)); }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  QString folder;
  QString path;
  QByteArray before;
};

TEST_F(ReferentieFormTest, OpeningShowsTheStoredPointsAndWritesNothing) {
  auto form = Open(1);
  ExpectFileUnchanged();
  EXPECT_EQ(form->EditPoints(), Six(kStored));
  EXPECT_TRUE(form->PWaveShown());
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(form->StatusBar1->text(), Prompt(99));
  EXPECT_EQ(form->Caption(), "References");
  EXPECT_EQ(form->BitBtn2->text(), "&Cancel");
  EXPECT_EQ(form->Label1->text(), "D1");
  EXPECT_EQ(form->Label2->text(), "D2");
  EXPECT_EQ(form->Label1->x(), 1024 - 54);
  EXPECT_EQ(form->StringGrid1->y(), 768 * 14 / 20);
  // PQ 160, PP 100 as painted; QRS 130 and QT 450 without flags.
  const QStringList cells = {form->StringGrid1->Cells(1, 0), form->StringGrid1->Cells(1, 1),
                             form->StringGrid1->Cells(1, 2), form->StringGrid1->Cells(1, 3),
                             form->StringGrid1->Cells(2, 3)};
  EXPECT_EQ(cells, QStringList({"160", "100", "130", "450", "320-420"}));

  // One marker above each trace: P green, QRS red, T blue.
  const QImage picture = form->Picture();
  EXPECT_GE(CountInColumn(picture, 100, clGreen), 20);
  EXPECT_GE(CountInColumn(picture, 130, clGreen), 20);
  EXPECT_GE(CountInColumn(picture, 220, clBlue), 20);
  EXPECT_EQ(CountInColumn(picture, 115, clGreen), 0);
  // Painting twice gives the same picture.
  form->FormPaint();
  EXPECT_EQ(form->Picture(), picture);
}

TEST_F(ReferentieFormTest, ARecordWithoutPointsIsDetectedAndWrittenAtOnce) {
  auto form = Open(0);
  const RefPointArray& stored = state.EcgHeader.RefPoints;
  EXPECT_GE(stored[kQrsOnset], 10);
  EXPECT_EQ(stored[6], 9);
  EXPECT_EQ(form->EditPoints(), Six(stored));
  ExpectOnlyPointsOf(0, stored);
  EXPECT_TRUE(form->PWaveShown());
}

TEST_F(ReferentieFormTest, PointsFoundForAFileThatRefusesThemAreShownAndReported) {
  state.currentDir.Set(folder);
  state.CurrentEcgFile = "three.ecg";
  state.RecordIndex = 0;
  ASSERT_TRUE(LoadEcgRecord(state));
  ASSERT_TRUE(QFile::rename(path, path + ".away"));
  auto form = CreateForm<TReferentieForm>(state);
  LocaliseReferentieForm(*form, state);
  form->Show();
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("three.ecg"));
  EXPECT_GE(form->EditPoints()[kQrsOnset], 10);
  EXPECT_EQ(form->EditPoints(), Six(state.EcgHeader.RefPoints));
  EXPECT_GE(CountInColumn(form->Picture(), form->EditPoints()[kQrsOnset], clRed), 20);
}

TEST_F(ReferentieFormTest, ARecordWithoutPOpensOnTheQrsAndOkStoresOneAndTwo) {
  auto form = Open(2);
  EXPECT_FALSE(form->PWaveShown());
  EXPECT_EQ(form->SpeedButton1->text(), "P-");
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(form->StatusBar1->text(), Prompt(101));
  EXPECT_EQ(form->StringGrid1->Cells(0, 0), "-");
  EXPECT_EQ(form->StringGrid1->Cells(1, 1), "-");
  // The P items cannot be chosen.
  form->RadioGroup1->SetItemIndex(1);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  ExpectFileUnchanged();
  form->BitBtn1->click();
  ExpectOnlyPointsOf(2, kNoP);
  EXPECT_EQ(state.CurrentRefPoints, Six(kNoP));
}

TEST_F(ReferentieFormTest, ClicksSetTheSelectedPointAndMoveOn) {
  auto form = Open(1);
  // Left click with Advance: P onset to 110, P end selected, table
  // recomputed with every flag and QT's range "320-400".
  form->FormMouseDown(Qt::LeftButton, 110, 300);
  EXPECT_EQ(form->EditPoints()[kPOnset], 110);
  EXPECT_EQ(state.EcgHeader.RefPoints[kPOnset], 110);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(form->StatusBar1->text(), Prompt(100));
  EXPECT_EQ(form->StringGrid1->Cells(1, 0), "126");
  EXPECT_EQ(form->StringGrid1->Cells(1, 2), "130 *");
  EXPECT_EQ(form->StringGrid1->Cells(1, 3), "450 *");
  EXPECT_EQ(form->StringGrid1->Cells(2, 3), "320-400");
  // The marker moved: not-xor took the old one away.
  const QImage picture = form->Picture();
  EXPECT_GE(CountInColumn(picture, 110, clGreen), 20);
  EXPECT_EQ(CountInColumn(picture, 100, clGreen), 0);

  // A right click sets and moves on, but leaves the values as they were.
  form->FormMouseDown(Qt::RightButton, 145, 300);
  EXPECT_EQ(form->EditPoints()[kPEnd], 145);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(form->StringGrid1->Cells(1, 1), "66");

  // Without Advance a left click stays on its point.
  form->Advance->SetChecked(false);
  form->FormMouseDown(Qt::LeftButton, 150, 300);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(form->StringGrid1->Cells(1, 1), "116");  // the right click's P end counts now
  // Clicking the same column twice keeps the marker.
  form->FormMouseDown(Qt::LeftButton, 150, 300);
  EXPECT_GE(CountInColumn(form->Picture(), 150, clRed), 20);

  // After T end the selection returns to P onset.
  form->RadioGroup1->SetItemIndex(5);
  form->FormMouseDown(Qt::RightButton, 300, 300);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
  // Marks are kept in memory only.
  ExpectFileUnchanged();
}

TEST_F(ReferentieFormTest, InVantrel16EveryButtonClicksAlikeAndQtReadsUpTo400) {
  state.build = Build::Vantrel16;
  auto form = Open(1);
  // As painted: the QT range is 320-400; the values stay plain.
  EXPECT_EQ(form->StringGrid1->Cells(2, 3), "320-400");
  EXPECT_EQ(form->StringGrid1->Cells(1, 3), "450");

  // A right click with Advance ticked sets, moves on and recomputes the
  // table as a left click does.
  form->FormMouseDown(Qt::RightButton, 110, 300);
  EXPECT_EQ(form->EditPoints()[kPOnset], 110);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(form->StatusBar1->text(), Prompt(100));
  EXPECT_EQ(form->StringGrid1->Cells(1, 0), "126");
  EXPECT_EQ(form->StringGrid1->Cells(1, 3), "450 *");
  EXPECT_EQ(form->StringGrid1->Cells(2, 3), "320-400");

  // Without Advance a middle or right click keeps the selection and still
  // refreshes the table.
  form->Advance->SetChecked(false);
  form->FormMouseDown(Qt::MiddleButton, 145, 300);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(form->StringGrid1->Cells(1, 1), "116");
  form->FormMouseDown(Qt::RightButton, 149, 300);
  EXPECT_EQ(form->EditPoints()[kPEnd], 149);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(form->StringGrid1->Cells(1, 1), "130 *");
  ExpectFileUnchanged();
}

TEST_F(ReferentieFormTest, InVantrel16ARecordWithoutPointsGetsItsOwnDetectorsPoints) {
  state.build = Build::Vantrel16;
  auto form = Open(0);
  const RefPointSet found =
      FindReferencePoints(state.LeadBuffers, state.settings.Filter, ReferenceDetector::PLevelCheck).points;
  EXPECT_EQ(form->EditPoints(), found);
  RefPointArray stored{};
  std::copy(found.begin(), found.end(), stored.begin());
  stored[6] = 9;
  ExpectOnlyPointsOf(0, stored);
}

TEST_F(ReferentieFormTest, RealMouseAndKeyEventsReachTheHandlers) {
  auto form = Open(1);
  QWidget* surface = form->Surface();
  auto press = [](QWidget* w, QPoint at, Qt::MouseButton button) {
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
  };
  press(surface, QPoint(112, 400), Qt::LeftButton);
  EXPECT_EQ(form->EditPoints()[kPOnset], 112);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  // A click on the panel, the status bar or the table sets nothing.
  for (QWidget* w : {form->Panel1, static_cast<QWidget*>(form->StatusBar1), static_cast<QWidget*>(form->StringGrid1)}) {
    press(w, QPoint(w->width() - 3, 3), Qt::LeftButton);
  }
  EXPECT_EQ(form->EditPoints()[kPEnd], kStored[kPEnd]);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);

  // Right and Left move the selected point a sample, without moving on.
  auto key = [&](int k) {
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
  };
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(form->EditPoints()[kPEnd], kStored[kPEnd] + 2);
  key(Qt::Key_Left);
  EXPECT_EQ(form->EditPoints()[kPEnd], kStored[kPEnd] + 1);
  EXPECT_EQ(state.EcgHeader.RefPoints[kPEnd], kStored[kPEnd] + 1);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(form->StringGrid1->Cells(1, 1), QString::number((kStored[kPEnd] + 1 - 112) * 1000 / 300));
  EXPECT_GE(CountInColumn(form->Picture(), kStored[kPEnd] + 1, clGreen), 20);
  EXPECT_EQ(CountInColumn(form->Picture(), kStored[kPEnd], clGreen), 0);
  // Keys never take a point outside the traces.
  form->RadioGroup1->SetItemIndex(0);
  for (int i = 0; i < 200; ++i) key(Qt::Key_Left);
  EXPECT_EQ(form->EditPoints()[kPOnset], 0);
}

TEST_F(ReferentieFormTest, ThePToggleHidesAndBringsBackThePPoints) {
  auto form = Open(1);
  form->SpeedButton1->click();
  EXPECT_FALSE(form->PWaveShown());
  EXPECT_EQ(form->EditPoints()[kPOnset], 1);
  EXPECT_EQ(form->EditPoints()[kPEnd], 2);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(form->StringGrid1->Cells(1, 0), "-");
  EXPECT_EQ(CountInColumn(form->Picture(), kStored[kPOnset], clGreen), 0);
  // After T end the selection returns to the QRS onset.
  form->RadioGroup1->SetItemIndex(5);
  form->FormMouseDown(Qt::RightButton, 290, 300);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);

  form->SpeedButton1->click();
  EXPECT_TRUE(form->PWaveShown());
  EXPECT_GE(CountInColumn(form->Picture(), 1, clGreen), 20);
  EXPECT_GE(CountInColumn(form->Picture(), 2, clGreen), 20);
  EXPECT_EQ(form->StringGrid1->Cells(0, 0), "PQ");
}

TEST_F(ReferentieFormTest, TheLeadPairChangesTracesAndKeepsTheClicks) {
  auto form = Open(1);
  form->FormMouseDown(Qt::LeftButton, 104, 300);
  form->FormPaint();
  const QImage leadsIandII = form->Picture();
  form->RadioGroup2->SetItemIndex(3);
  EXPECT_EQ(form->Label1->text(), "V1");
  EXPECT_EQ(form->Label2->text(), "V2");
  EXPECT_NE(form->Picture(), leadsIandII);
  // The opening steps ran again: the click is kept, the selection too.
  EXPECT_EQ(form->EditPoints()[kPOnset], 104);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  form->RadioGroup2->SetItemIndex(0);
  EXPECT_EQ(form->Picture(), leadsIandII);
  ExpectFileUnchanged();
}

TEST_F(ReferentieFormTest, OkWritesThePointsIntoTheLoadedRecordOnly) {
  auto form = Open(1);
  state.RefEditOffset = 0;
  form->FormMouseDown(Qt::LeftButton, 105, 300);
  form->FormMouseDown(Qt::LeftButton, 135, 300);
  form->BitBtn1->click();
  const RefPointArray expected{105, 135, 148, 187, 220, 283, 9};
  ExpectOnlyPointsOf(1, expected);
  EXPECT_EQ(state.EcgHeader.RefPoints, expected);
  EXPECT_EQ(state.CurrentRefPoints, Six(expected));
  EXPECT_FALSE(form->Visible());
}

TEST_F(ReferentieFormTest, CancelWritesNothingButKeepsTheMarksInMemory) {
  auto form = Open(1);
  form->FormMouseDown(Qt::LeftButton, 105, 300);
  form->BitBtn2->click();
  ExpectFileUnchanged();
  const RefPointSet expected{105, 130, 148, 187, 220, 283};
  EXPECT_EQ(Six(state.EcgHeader.RefPoints), expected);
  EXPECT_EQ(state.CurrentRefPoints, expected);
  EXPECT_FALSE(form->Visible());
}

TEST_F(ReferentieFormTest, AnOkThatCannotWriteSaysSoAndStaysOpen) {
  auto form = Open(1);
  form->FormMouseDown(Qt::LeftButton, 105, 300);
  ASSERT_TRUE(QFile::rename(path, path + ".away"));
  form->BitBtn1->click();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("three.ecg")) << dialogs->Messages()[0].toStdString();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(state.EcgHeader.RefPoints[kPOnset], 105);
  ASSERT_TRUE(QFile::rename(path + ".away", path));
  form->BitBtn1->click();
  EXPECT_FALSE(form->Visible());
  ExpectOnlyPointsOf(1, {105, 130, 148, 187, 220, 283, 9});
}

TEST_F(ReferentieFormTest, AWideWindowDrawsNothingBeyondTheTraces) {
  auto form = Open(1);
  SetScreenSizeForTests(3400, 800);  // a window is kept inside the screen
  form->SetBounds(0, 0, 3300, 700);
  QCoreApplication::processEvents();
  form->FormPaint();
  const QImage picture = form->Picture();
  ASSERT_GE(picture.width(), 3200);
  EXPECT_EQ(CountInColumn(picture, 3100, clRed), 0);
  // A click out there is stored as marked; its marker stands at the
  // column, at the height of the last sample.
  form->RadioGroup1->SetItemIndex(5);
  form->FormMouseDown(Qt::LeftButton, 3150, 300);
  EXPECT_EQ(form->EditPoints()[kTEnd], 3150);
  EXPECT_GE(CountInColumn(form->Picture(), 3150, clBlue), 20);
}

TEST_F(ReferentieFormTest, TheOpenerShowsItFullScreenAndModal) {
  state.currentDir.Set(folder);
  state.CurrentEcgFile = "three.ecg";
  state.RecordIndex = 1;
  ASSERT_TRUE(LoadEcgRecord(state));
  QRect geometry;
  WhenShown<TReferentieForm>([&](TReferentieForm& form) {
    geometry = QRect(form.Left(), form.Top(), form.Width(), form.Height());
    form.BitBtn2->click();
  });
  EXPECT_EQ(ShowReferenceEditor(state), mrCancel);
  EXPECT_EQ(geometry, QRect(1, 1, 1023, 767));
  ExpectFileUnchanged();
}

}  // namespace
}  // namespace vantrel
