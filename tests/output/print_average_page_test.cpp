// The averaged-ECG page: the averaged beats (which beats, 32-bit sums, the
// drawing window by heart rate, the colour test), the compressed strips and
// the auxiliary excerpt, the report block, and the shared state it changes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "output/page_report.h"
#include "output/print_average_page.h"
#include "tests/output/print_fixture.h"
#include "tests/support/synthetic_ecg.h"
#include "core/settings.h"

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
    // V1: column m = 9 of W / 32 (divided first): 9 × 103 = 927; row
    // y0 = H / 25 = 102. Cell 60 lies 3299 × 60 div 3300 = 59 to the right,
    // the block of 300 counts 2551 × 300 div 3500 = 218 below.
    EXPECT_EQ(beat[0], QPoint(927, 102));  // cell 5, flat
    EXPECT_EQ(beat[60 - 5 + 1], QPoint(986, 320));
  }
}

TEST_F(PrintAveragePageTest, TheHeartRateChoosesTheCellsDrawn) {
  BeatsOnV1(2000);
  struct Case {
    int rate, first, last;
  };
  // The first cell drawn lies at 927 + 3299 × first div 3300 (first − 1).
  for (const Case c : {Case{100, 5, 180}, Case{101, 15, 160}, Case{125, 15, 160}, Case{126, 20, 154},
                       Case{150, 20, 154}, Case{151, 25, 148}}) {
    const std::vector<QPoint> beat = BeatOfV1(c.rate);
    EXPECT_EQ(beat.size(), size_t(c.last - c.first + 2)) << c.rate;
    EXPECT_EQ(beat[1].x(), 927 + c.first - 1) << c.rate;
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
  EXPECT_EQ(lines[0].points[1].x(), 1649 + 3);      // 8 × 3299 / 6600
  EXPECT_EQ(lines[0].points.back().x(), 1649 + 1495);  // 2992 × 3299 / 6600
  // The auxiliary excerpt: samples 7..250 at 25 × H / 28, corrected in place
  // over 0..250 only.
  EXPECT_EQ(lines[12].points.size(), 245u);
  EXPECT_EQ(lines[12].points[0].x(), 1649);
  EXPECT_LT(state.LeadBuffers[kLeadAux][200], aux[200]);
  EXPECT_EQ(state.LeadBuffers[kLeadAux][251], aux[251]);
  // Divider, labels, report, legend, the stored user as stored, footer.
  EXPECT_TRUE(HasLine(page, QPoint(1649, 0), QPoint(1649, 2551)));
  EXPECT_EQ(TextAt(page, 206, 49), "D1");      // (W / 16, H / 52)
  EXPECT_EQ(TextAt(page, 1443, 883), "V6");    // (7 × W / 16, 9 × H / 26)
  EXPECT_EQ(TextAt(page, 3189, 2095), "V6");   // (29 × W / 30, 23 × H / 28)
  EXPECT_EQ(TextAt(page, 131, 1417), Report()[0]);
  EXPECT_EQ(TextAt(page, 131, 2338), StringText(3139));
  EXPECT_EQ(TextAt(page, 131, 2409), QStringLiteral("Dr Stored").leftJustified(80));
  EXPECT_EQ(TextAt(page, 2474, 2480), PageFooterText());  // 3 × W / 4

  // A page offset of 1500 stays.
  state.PageOffset = 1500;
  PrintAverageEcgPage(state, Printer(), {});
  EXPECT_EQ(state.PageOffset, 1500);
}

// --- Vantrel16's averaged-ECG page ---------------------------------------------------

TEST(SlopeBeatLength, FromTheStoredPointsHeldToTheCellsAndTheLead) {
  struct Case {
    int qrsOnset, tEnd;
    std::vector<int32_t> beats;
    int n;
  };
  const Case cases[] = {
      {100, 142, {500}, 125},                  // 42 + 72 = 114: raised
      {100, 143, {500}, 115},                  // kept
      {1, 1, {500}, 125},                      // unset points: 72
      {300, 100, {500}, 125},                  // an end before its onset
      {85, 205, {500, 800}, 192},
      {100, 400, {500}, 300},                  // 372: the last cell
      {INT32_MIN, INT32_MAX, {500}, 300},      // a damaged record
      {INT32_MAX, INT32_MIN, {500}, 125},
      {85, 400, {500, 2850}, 211},             // 2850 − 60 + 210 is sample 3000
      {85, 400, {2761}, 300},
      {85, 400, {2762}, 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.qrsOnset << ".." << c.tEnd);
    SlopeBeatList beats;
    for (int32_t b : c.beats) beats.rPeaks[size_t(beats.count++)] = b;
    EXPECT_EQ(SlopeBeatLength(c.qrsOnset, c.tEnd, beats), c.n);
  }
}

TEST(SlopeAveragedBeat, MeansOfTheBeatsThenTheLastCellRepeated) {
  LeadSamples lead;
  for (int i = 0; i < kLeadSamples; ++i) lead[size_t(i)] = uint16_t(i);
  SlopeBeatList beats;
  beats.rPeaks = {500, 801, 0, 0, 0};
  beats.count = 2;
  const BeatSamples beat = SlopeAveragedBeat(lead, beats, 125);
  // Cell i: (440 + i + 741 + i) / 2, truncated.
  EXPECT_EQ(beat[0], (440 + 741) / 2);
  EXPECT_EQ(beat[124], (564 + 865) / 2);
  for (int i = 125; i < kBeatSamples; ++i) EXPECT_EQ(beat[size_t(i)], beat[124]) << i;

  // A beat at 2850 over 211 cells reads up to sample 3000 and no further.
  beats.rPeaks = {2850, 0, 0, 0, 0};
  beats.count = 1;
  const BeatSamples late = SlopeAveragedBeat(lead, beats, 211);
  EXPECT_EQ(late[210], 3000);
  EXPECT_EQ(late[300], 3000);
}

TEST(SlopeBeatNote, SaysHowManyOfTheFourBeatsWereFound) {
  EXPECT_EQ(SlopeBeatNote(4), QString());
  EXPECT_EQ(SlopeBeatNote(3), "Averaged beats: 3 of 4 beats found");
  EXPECT_EQ(SlopeBeatNote(1), "Averaged beats: 1 of 4 beats found");
  EXPECT_EQ(SlopeBeatNote(0), "No beat found: no averaged beats");
}

class Vantrel16AveragePageTest : public PrintAveragePageTest {
 protected:
  Vantrel16AveragePageTest() {
    state.build = Build::Vantrel16;
    FlatRecord();
    state.EcgHeader.RefPoints = {40, 70, 85, 115, 145, 205, 1};  // n = 205 − 85 + 72 = 192
  }
  void FlatRecord() {
    for (auto& lead : state.LeadBuffers) lead.fill(2000);
  }
  // A one-sample spike on lead I at s: the slope detector places that beat
  // at s − 11.
  void BeatAt(int place) { state.LeadBuffers[kLeadI][size_t(place + 11)] = 3000; }
  // A block of `height` over place − 5 .. place + 5 on lead V1 (cells 55..65
  // of the average).
  void BlockOnV1(int place, int height) {
    for (int k = -5; k <= 5; ++k) state.LeadBuffers[kLeadV1][size_t(place + k)] = uint16_t(2000 + height);
  }
  void Print() { PrintAverageEcgPage(state, Printer(), {}); }
  // V1's beat: column m = 9 of W / 32 (9 × 103), row y0 = H / 25.
  static constexpr int kX0 = 927;
  static constexpr int kY0 = 102;
};

TEST_F(Vantrel16AveragePageTest, AveragesTheFirstFourSlopeBeatsOverTheStoredPointsWindow) {
  for (int place : {500, 800, 1100, 1400, 1700}) BeatAt(place);
  for (int place : {500, 800, 1100, 1400}) BlockOnV1(place, 300);
  BlockOnV1(1700, 900);  // the fifth beat is not averaged
  state.AverageRPeaks = {1, 2, 3, 4, 5};
  state.RPeakCount = -5;
  Print();
  EXPECT_EQ(state.AverageRPeaks, (std::array<int32_t, 5>{500, 800, 1100, 1400, 1700}));
  EXPECT_EQ(state.RPeakCount, -5);  // no heart-rate detection

  const std::vector<CanvasCall> lines = Page().CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(lines.size(), 25u);  // 12 strips, the auxiliary excerpt, 12 beats
  const std::vector<QPoint>& v1 = lines[13 + 6].points;
  ASSERT_EQ(v1.size(), size_t(192 - 8 + 2));  // the lead-in, cells 8..192
  EXPECT_EQ(v1[0], QPoint(kX0, kY0));
  // Cell j at kX0 + 3299 × j div 3300 (j − 1); 300 counts 218 below.
  EXPECT_EQ(v1[1], QPoint(934, 102));
  EXPECT_EQ(v1[55 - 8 + 1], QPoint(981, 320));
  EXPECT_EQ(v1[65 - 8 + 1].y(), 320);
  EXPECT_EQ(v1[66 - 8 + 1].y(), 102);
  EXPECT_EQ(v1.back().x(), 1118);
  EXPECT_EQ(TextAt(Page(), 3299 / 25, 19 * 2551 / 36), QString());  // all four found: nothing said
}

TEST_F(Vantrel16AveragePageTest, ABeatStepAbove400IsClamped) {
  for (int place : {500, 800, 1100, 1400}) BeatAt(place);
  struct Case {
    int height;
    int drawn;  // the block's height on the page
  };
  const Case cases[] = {{400, 291}, {401, 0}};  // 2551 × 400 div 3500; Vantrel32 clamps above 800
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    for (int place : {500, 800, 1100, 1400}) BlockOnV1(place, c.height);
    Print();
    const std::vector<QPoint> v1 = Page().CallsOf(CanvasOp::Polyline).at(13 + 6).points;
    EXPECT_EQ(v1[60 - 8 + 1].y(), kY0 + c.drawn);
  }
}

TEST_F(Vantrel16AveragePageTest, MissingBeatsAreSaidAndNeverAveragedAsBeats) {
  struct Case {
    std::vector<int> beats;
    size_t polylines;
    QString said;
  };
  const Case cases[] = {
      // Places 500, 1100, then nothing (99), then 500 again: two beats.
      {{500, 1100}, 25, "Averaged beats: 2 of 4 beats found"},
      {{}, 13, "No beat found: no averaged beats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said.toStdString());
    FlatRecord();
    for (int place : c.beats) {
      BeatAt(place);
      BlockOnV1(place, 300);
    }
    Print();
    const RecordingCanvas& page = Page();
    const std::vector<CanvasCall> lines = page.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(lines.size(), c.polylines);
    EXPECT_EQ(TextAt(page, 131, 1346), c.said);  // (W / 25, 19 × H / 36)
    if (c.polylines == 25) {
      // The two blocks at full height: no beat at sample 99 in the mean.
      EXPECT_EQ(lines[13 + 6].points[60 - 8 + 1].y(), kY0 + 218);  // H × 300 / 3500
    }
  }
}

TEST_F(Vantrel16AveragePageTest, ALateBeatReadsUpToSample3000AndNoFurther) {
  // A lone spike past the threshold's span: the threshold is 0 and the
  // beat is placed at 2849, the first slope above it.
  state.LeadBuffers[kLeadI][2861] = 3000;
  state.EcgHeader.RefPoints = {40, 70, 85, 115, 145, 400, 1};  // 387 asked for
  state.LeadBuffers[kLeadV1][3000] = 2077;
  Print();
  EXPECT_EQ(state.AverageRPeaks[0], 2849);
  // 300 cells would read to sample 3089; 212 end at sample 3000.
  const std::vector<QPoint> v1 = Page().CallsOf(CanvasOp::Polyline).at(13 + 6).points;
  ASSERT_EQ(v1.size(), size_t(212 - 8 + 2));
  // Cell 212 at W × 212 / 3300 = 211 past kX0; 77 counts H × 77 / 3500 = 56 below.
  EXPECT_EQ(v1.back(), QPoint(kX0 + 211, kY0 + 56));
  EXPECT_EQ(v1[v1.size() - 2].y(), kY0 + 56);  // cell 211 is sample 3000
  EXPECT_EQ(v1[v1.size() - 3].y(), kY0);
  EXPECT_EQ(TextAt(Page(), 131, 1346), "Averaged beats: 1 of 4 beats found");
}

// The strips: Vantrel16 takes 28ths of H and the minimum base, so no strip
// rises above its origin line; Vantrel32's mean base does. Its auxiliary
// excerpt is samples 7..150, corrected in the buffer over 0..150 only.
TEST_F(PrintAveragePageTest, EachProgramsStripsAndAuxiliaryExcerpt) {
  struct Case {
    Build build;
    int rows;         // y0 = 2 (step − 1) × H / rows
    bool aboveOrigin;  // some point of a strip lies above y0 + H / 30
    size_t auxPoints;
    int lastCorrected;
  };
  const Case cases[] = {
      {Build::Vantrel32, 27, true, 245, 250},
      {Build::Vantrel16, 28, false, 145, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BuildName(c.build).toStdString());
    state.build = c.build;
    ChannelsToLeadBuffers(fixtures::GenerateSyntheticEcg().channels, state.LeadBuffers);
    for (int k = 0; k < kLeadSamples; ++k) state.LeadBuffers[kLeadAux][size_t(k)] = uint16_t(400 + k / 10);
    const LeadSamples aux = state.LeadBuffers[kLeadAux];
    PrintAverageEcgPage(state, Printer(), {});
    const std::vector<CanvasCall> lines = Page().CallsOf(CanvasOp::Polyline);
    bool above = false;
    for (int step = 1; step <= 12; ++step) {
      const int origin = 2 * (step - 1) * 2551 / c.rows + 2551 / 30;
      const std::vector<QPoint>& strip = lines[size_t(step - 1)].points;
      const int top = std::min_element(strip.begin(), strip.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); })->y();
      above = above || top < origin;
      if (!c.aboveOrigin) {
        EXPECT_GE(top, origin) << step;
      }
    }
    EXPECT_EQ(above, c.aboveOrigin);
    EXPECT_EQ(lines[12].points.size(), c.auxPoints);
    EXPECT_LT(state.LeadBuffers[kLeadAux][size_t(c.lastCorrected)], aux[size_t(c.lastCorrected)]);
    EXPECT_EQ(state.LeadBuffers[kLeadAux][size_t(c.lastCorrected + 1)], aux[size_t(c.lastCorrected + 1)]);
  }
}

}  // namespace
}  // namespace vantrel
