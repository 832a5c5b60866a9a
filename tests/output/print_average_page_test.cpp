// The averaged-ECG page: the averaged beats (which beats, 32-bit sums, the
// drawing window by heart rate, the colour test), the compressed strips and
// the auxiliary excerpt, the report block, and the shared state it changes.

#include <gtest/gtest.h>

#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "output/page_report.h"
#include "output/print_average_page.h"
#include "tests/output/print_fixture.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel {
namespace {

using testing::FillPlateauRecord;

class PrintAveragePageTest : public testing::PrintTest {
 protected:
  PrintAveragePageTest() { UseAwkwardPage(); }

  // Lead V1 flat at `level` with a block of +300 over R − 5 .. R + 5 of each
  // of 17 beats, and those beats in RPeaks.
  void BeatsOnV1(int level) {
    state.RPeaks.fill(1);
    for (int b = 0; b < 17; ++b) state.RPeaks[b] = 100 + 150 * b;
    state.LeadBuffers[kLeadV1].fill(uint16_t(level));
    for (int b = 0; b < 17; ++b) {
      for (int k = -5; k <= 5; ++k) state.LeadBuffers[kLeadV1][state.RPeaks[b] + k] = uint16_t(level + 300);
    }
  }
  // The averaged beat of V1 alone, on a page of its own.
  std::vector<QPoint> BeatOfV1(int heartRate, ColorValue color = clBlack) {
    RunPrintJob(state, Printer(), {}, [&](PrintPage& page) { PrintBeatAvEcg(page, 7, heartRate, color); });
    return Page().CallsOf(CanvasOp::Polyline).at(0).points;
  }
};

TEST_F(PrintAveragePageTest, TheBeatIsDrawnAtItsCellsAndSumsInThirtyTwoBits) {
  // 17 × 4100 does not fit 16 bits; the block must still stand 300 high.
  for (int level : {2000, 3800}) {
    SCOPED_TRACE(level);
    BeatsOnV1(level);
    const std::vector<QPoint> beat = BeatOfV1(72);
    // V1: column m = 9 of W / 32 (divided first), row y0 = H / 25.
    const int x0 = 9 * (3299 / 32);
    const int y0 = 2551 / 25;
    EXPECT_EQ(beat[0], QPoint(x0, y0));  // cell 5, flat
    EXPECT_EQ(beat[60 - 5 + 1], QPoint(x0 + 60 * 3299 / 3300, y0 + 2551 * 300 / 3500));
  }
}

TEST_F(PrintAveragePageTest, TheHeartRateChoosesTheCellsDrawn) {
  BeatsOnV1(2000);
  struct Case {
    int rate, first, last;
  };
  for (const Case c : {Case{100, 5, 180}, Case{101, 15, 160}, Case{125, 15, 160}, Case{126, 20, 154},
                       Case{150, 20, 154}, Case{151, 25, 148}}) {
    const std::vector<QPoint> beat = BeatOfV1(c.rate);
    EXPECT_EQ(beat.size(), size_t(c.last - c.first + 2)) << c.rate;
    EXPECT_EQ(beat[1].x(), 9 * (3299 / 32) + c.first * 3299 / 3300) << c.rate;
  }
}

TEST_F(PrintAveragePageTest, ColourPrintersGetTheSignalColourOthersBlack) {
  const std::pair<int, ColorValue> cases[] = {{2, clBlack}, {-1, clBlack}, {3, 0x123456}, {kTrueColorCount, 0x123456}};
  for (const auto& [count, color] : cases) EXPECT_EQ(AveragedBeatColor(count, 0x123456), color) << count;

  state.settings.PrinterSignal = 0x123456;
  Printer().SetColorCount(kMonochromeColorCount);
  PrintAverageEcgPage(state, Printer(), {});
  std::vector<CanvasCall> lines = Page().CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(lines.size(), 25u);  // 12 strips, the auxiliary excerpt, 12 beats
  EXPECT_EQ(lines[0].pen.color, ColorValue(0x123456));
  EXPECT_EQ(lines[13].pen.color, clBlack);
  Printer().SetColorCount(kTrueColorCount);
  PrintAverageEcgPage(state, Printer(), {});
  EXPECT_EQ(Page().CallsOf(CanvasOp::Polyline)[13].pen.color, ColorValue(0x123456));
}

TEST_F(PrintAveragePageTest, StripsTextAndTheSharedStateItChanges) {
  ChannelsToLeadBuffers(fixtures::GenerateSyntheticEcg().channels, state.LeadBuffers);
  for (int k = 0; k < kLeadSamples; ++k) state.LeadBuffers[kLeadAux][k] = uint16_t(400 + k / 10);
  const LeadSamples aux = state.LeadBuffers[kLeadAux];
  StrToFixedField(QStringLiteral("Dr Stored"), state.EcgHeader.HeaderLines[10]);
  state.PageOffset = 2250;
  state.RPeakCount = 0;
  PrintAverageEcgPage(state, Printer(), {});
  EXPECT_EQ(state.PageOffset, 0);
  EXPECT_GT(state.RPeakCount, 5);  // refilled by the detector

  const RecordingCanvas& page = Page();
  const std::vector<CanvasCall> lines = page.CallsOf(CanvasOp::Polyline);
  // Strip of lead I: a move to W / 2, then samples 8..2992 at i × W / 6600.
  ASSERT_EQ(lines[0].points.size(), 2986u);
  EXPECT_EQ(lines[0].points[1].x(), 1649 + 8 * 3299 / 6600);
  EXPECT_EQ(lines[0].points.back().x(), 1649 + 2992 * 3299 / 6600);
  // The auxiliary excerpt: samples 7..250 at 25 × H / 28, corrected in place
  // over 0..250 only.
  EXPECT_EQ(lines[12].points.size(), 245u);
  EXPECT_EQ(lines[12].points[0].x(), 1649);
  EXPECT_LT(state.LeadBuffers[kLeadAux][200], aux[200]);
  EXPECT_EQ(state.LeadBuffers[kLeadAux][251], aux[251]);
  // Divider, labels, report, legend, the stored user as stored, footer.
  EXPECT_TRUE(HasLine(page, QPoint(1649, 0), QPoint(1649, 2551)));
  EXPECT_EQ(TextAt(page, 3299 / 16, 2551 / 52), "D1");
  EXPECT_EQ(TextAt(page, 7 * 3299 / 16, 9 * 2551 / 26), "V6");
  EXPECT_EQ(TextAt(page, 29 * 3299 / 30, 23 * 2551 / 28), "V6");
  EXPECT_EQ(TextAt(page, 131, 1417), Report()[0]);
  EXPECT_EQ(TextAt(page, 131, 2338), StringText(3139));
  EXPECT_EQ(TextAt(page, 131, 2409), QStringLiteral("Dr Stored").leftJustified(80));
  EXPECT_EQ(TextAt(page, 3 * 3299 / 4, 2480), PageFooterText());

  // A page offset of 1500 stays.
  state.PageOffset = 1500;
  PrintAverageEcgPage(state, Printer(), {});
  EXPECT_EQ(state.PageOffset, 1500);
}

}  // namespace
}  // namespace vantrel
