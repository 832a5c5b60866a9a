// What the multi-window view's protocol window measures and proposes as the
// view opens and as its viewer pages: a record whose reference points were
// never set is measured on points found first, never on the unset ones, and
// every value a conclusion is judged on is the shown record's.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include "analysis/measurements.h"
#include "analysis/protocol_form.h"
#include "analysis/protocol_measures.h"
#include "app/main_window.h"
#include "core/ecg_record_format.h"
#include "core/multi_view.h"
#include "display/view_form.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel {
namespace {

const RefPointArray kUnset{1, 1, 1, 1, 1, 1, 1};

// One recording C:\Work\1.ecg of synthetic records, English, on a
// 1024 x 768 screen; the conclusion protocol is written by each test.
class MultiViewMeasuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    ASSERT_TRUE(QDir().mkpath(workDir));
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nTaal=3\r\nDir0=C:\\Work\r\n");
  }
  void TearDown() override {
    window.reset();
    ResetScreenSize();
  }
  void Recording(const std::vector<RefPointArray>& points) {
    std::vector<EcgRecordData> records;
    for (const RefPointArray& p : points) records.push_back(fixtures::MakeRecord(ecg, {}, p));
    fixtures::WriteRecordingFile(workDir + "/1.ecg", records);
  }
  void Protocol(const QByteArray& text) { prefix.WriteFile("c/windows/EcgPrtEn.ini", text); }
  // The view's protocol window (nullptr when the view did not open).
  TProtocolForm* OpenView() {
    window = StartMainWindow(state);
    window->ManySpeedButtonClick();
    if (!state.multiView) return nullptr;
    const auto protocol = std::dynamic_pointer_cast<OwnedForm<TProtocolForm>>(state.multiView->protocol);
    return protocol ? protocol->Form() : nullptr;
  }
  TViewForm* Viewer() const {
    return std::dynamic_pointer_cast<OwnedForm<TViewForm>>(state.multiView->viewer)->Form();
  }
  static QStringList Proposals(const TProtocolForm* protocol) {
    QStringList lines;
    for (int i = 0; i < protocol->ListBox1->count(); ++i) lines << protocol->ListBox1->item(i)->text();
    return lines;
  }
  static QString Field(const TProtocolForm* protocol, int field) { return protocol->ValueEdits[field]->text(); }
  RefPointArray StoredPoints(int record) const {
    return DecodeRecord(fixtures::ReadBytes(workDir + "/1.ecg").mid(record * kEcgRecordSize)).RefPoints;
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha"}};
  QString workDir = prefix.Path() + "/c/Work";
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
  AppState state;
  std::unique_ptr<TTERMINAL> window;
};

TEST_F(MultiViewMeasuresTest, ARecordingWhosePointsWereNeverSetIsMeasuredOnPointsFoundFirst) {
  Recording({kUnset, kUnset});
  // Holds for every record with a measured QRS and QT.
  Protocol("[Sinus rhythm]\r\nE7=40\r\nE8=200\r\n");
  TProtocolForm* protocol = OpenView();
  ASSERT_NE(protocol, nullptr);

  for (int record : {0, 1}) {
    SCOPED_TRACE(record);
    if (record == 1) Viewer()->ScrollBar1()->setValue(4);  // the viewer pages to record 1
    ASSERT_EQ(state.RecordIndex, record);
    // The points found are in the recording and in force.
    const RefPointArray stored = StoredPoints(record);
    ASSERT_TRUE(QrsOnsetSet(stored[kQrsOnset]));
    const RefPointSet six{stored[0], stored[1], stored[2], stored[3], stored[4], stored[5]};
    EXPECT_EQ(state.CurrentRefPoints, six);
    const ProtocolIntervals intervals = ProtocolIntervalsOf(six);
    EXPECT_GT(intervals.qrs, 40);
    EXPECT_EQ(Field(protocol, kFieldQrs), QString::number(intervals.qrs));
    EXPECT_EQ(Field(protocol, kFieldQt), QString::number(intervals.qt));
    EXPECT_NE(Field(protocol, kFieldQtc).trimmed(), "0");
    EXPECT_TRUE(Proposals(protocol).contains("Sinus rhythm"));
  }
}

TEST_F(MultiViewMeasuresTest, PagingToARecordWithAPWaveJudgesItsOwnPq) {
  const fixtures::SyntheticBeat& b = ecg.beats.at(1);
  const int pOnset = b.qrsOnset - 26;  // PQ 26 samples: 86 ms
  Recording({{1, 1, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd, 0},  // no P wave
             {pOnset, pOnset + 20, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd, 0}});
  Protocol("[First degree AV block]\r\nE6=200\r\n");
  TProtocolForm* protocol = OpenView();
  ASSERT_NE(protocol, nullptr);
  // Without a P wave the PQ bound is not tested.
  EXPECT_FALSE(protocol->ValueEdits[kFieldPq]->isVisibleTo(protocol));
  EXPECT_TRUE(Proposals(protocol).contains("First degree AV block"));

  Viewer()->ScrollBar1()->setValue(4);
  ASSERT_EQ(state.RecordIndex, 1);
  EXPECT_TRUE(protocol->ValueEdits[kFieldPq]->isVisibleTo(protocol));
  EXPECT_EQ(Field(protocol, kFieldPq), "86");
  EXPECT_EQ(state.PWavePresent, 1);
  EXPECT_FALSE(Proposals(protocol).contains("First degree AV block"));

  // And back: the record without a P wave is judged without one again.
  Viewer()->ScrollBar1()->setValue(0);
  EXPECT_EQ(state.PWavePresent, 0);
  EXPECT_TRUE(Proposals(protocol).contains("First degree AV block"));
}

}  // namespace
}  // namespace vantrel
