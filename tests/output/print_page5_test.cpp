// The 5-second page on the recording printer: rows, columns, labels, pulses,
// the report's two columns and the vector caption at the awkward page size;
// which samples each page offset draws and the base window that would reach
// past the lead.

#include <array>

#include <gtest/gtest.h>

#include "core/fixed_fields.h"
#include "output/page_report.h"
#include "output/print_page5.h"
#include "output/print_texts.h"
#include "tests/output/print_fixture.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using testing::FillPlateauRecord;
using testing::kFlat;

class PrintPage5Test : public testing::PrintTest {
 protected:
  PrintPage5Test() {
    UseAwkwardPage();  // 3299 × 2551
    StrToFixedField(QStringLiteral("  Dr Stored  "), state.EcgHeader.HeaderLines[10]);
  }
  void Print() { PrintEcgPage5(state, Printer(), {}); }
  std::vector<CanvasCall> Polylines() { return Page().CallsOf(CanvasOp::Polyline); }
};

TEST_F(PrintPage5Test, DrawsRowsColumnsPulsesAndTextAtTheirPositions) {
  QStringList report;
  for (int i = 1; i <= 11; ++i) report << QStringLiteral("line %1").arg(i);
  WriteReport(report);
  state.CurrentRefPoints = {1, 1, 298, 301, 298, 301};
  Print();
  const RecordingCanvas& page = Page();
  const std::vector<CanvasCall> lines = Polylines();
  // 12 leads, six pulses, two loops.
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0].points[0], QPoint(109, 42));               // I: (W / 30, H / 60)
  ASSERT_EQ(lines[0].points.size(), 1495u);                      // lead-in and samples 7..1500
  EXPECT_EQ(lines[6].points[0], QPoint(1649, 42));               // V1
  EXPECT_EQ(lines[9].points[0], QPoint(1649, 883 + 42));         // V4, row 3 at 9 × H / 26
  // The pulses: samples 7..150 at (j + 1500) × W / 3360 + W / 2, the first
  // at its own x, rows at (3k + 1) × H / 26.
  EXPECT_EQ(lines[12].points.front(), QPoint(3128, 98));
  EXPECT_EQ(lines[12].points[1], QPoint(3128, 98));
  EXPECT_EQ(lines[12].points.back().x(), 3269);
  EXPECT_EQ(lines[17].points.front().y(), 1569);  // 16 × H / 26
  // Labels in twenty-fourths of H.
  EXPECT_EQ(TextAt(page, 824, 318), "D2");
  EXPECT_EQ(TextAt(page, 2474, 318), "V2");
  // Report: nine lines on the left, the rest on the right from 26 × H / 36.
  EXPECT_EQ(TextAt(page, 131, 1842), "line 1");
  EXPECT_EQ(TextAt(page, 131, 2409), "line 9");  // 34 × H / 36
  EXPECT_EQ(TextAt(page, 1319, 1842), "line 10");
  EXPECT_EQ(TextAt(page, 1319, 1842 + 70), "line 11");
  EXPECT_EQ(TextAt(page, 1319, 2338), StringText(3139));
  EXPECT_EQ(TextAt(page, 1319, 2409), "Dr Stored");  // the record's user, trimmed
  EXPECT_EQ(TextAt(page, 1979, 2480), PageFooterText());
  EXPECT_EQ(TextAt(page, 2639, 1913), "FRONTAL VECTOR");
  EXPECT_EQ(TextAt(page, 2639, 2480), "QRS red T blue");
  // Only rows 1..140 carry the grid: no cross below 140 × H / 200.
  for (const RecordedLine& l : page.Lines()) {
    if (l.pen.color == state.settings.PrinterGrid && l.pen.width == 1) {
      ASSERT_LE(l.to.y(), 1785 + 8);  // 140 × H / 200 and a cross's arm
    }
  }
}

TEST_F(PrintPage5Test, PageOffsetChoosesTheSamplesAndTheBaseWindowStaysInsideTheLead) {
  // Lead I: 100 counts higher from sample 860 on, and another 150 over the
  // last 50 samples.
  auto fill = [this] {
    FillPlateauRecord(state.LeadBuffers);
    for (int k = 0; k < kLeadSamples; ++k) state.LeadBuffers[kLeadI][k] = k < 860 ? kFlat : kFlat + 100;
    for (int k = 2950; k < kLeadSamples; ++k) state.LeadBuffers[kLeadI][k] = kFlat + 250;
  };
  struct Case {
    int pageOffset, after;
    int y1000;  // y of sample 1000 (step 0, lead I)
    int yLast;  // y of the last sample drawn
  };
  // H / 60 = 42; 100 counts are H × 100 / 3500 = 72 dots, 150 are 109.
  const int y0 = 42;
  const Case cases[] = {
      // Base over 110..2490: 0, so sample 1000 is 100 up.
      {0, 0, y0 + 72, y0 + 72},
      // Base over 860..3000 (the window's part inside the lead): 100.
      {750, 750, y0, y0},
      {1500, 1500, y0, y0 + 109},
      {2250, 1500, y0, y0 + 109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageOffset);
    fill();
    state.PageOffset = c.pageOffset;
    Print();
    EXPECT_EQ(state.PageOffset, c.after);
    const std::vector<QPoint> leadI = Polylines()[0].points;
    if (c.after <= 1000 - 7) {
      EXPECT_EQ(leadI[1000 - c.after - 7 + 1].y(), c.y1000);
    }
    EXPECT_EQ(leadI.back().y(), c.yLast);
  }
}

// What the programs do differently on this page: Vantrel16 puts each label
// on its trace's row, the traces H / 30 below it, and says "Busy..wait!"
// (its text 143 is another message).
TEST_F(PrintPage5Test, EachProgramPlacesTracesAndLabelsOnItsOwnRows) {
  // Rows 3 k × H / 26 and the pulses' (3 k + 1) × H / 26, k = 0..5, on the
  // awkward page (H = 2551).
  const std::array<int, 6> rows = {0, 294, 588, 883, 1177, 1471};
  const std::array<int, 6> pulseRows = {98, 392, 686, 981, 1275, 1569};
  struct Case {
    Build build;
    int traceOffset;              // below the row: H / 60 or H / 30
    std::array<int, 6> labelY;    // 3 k × H / 24, or the rows themselves
    const char* busy;
  };
  const Case cases[] = {
      {Build::Vantrel32, 42, {0, 318, 637, 956, 1275, 1594}, "Some patiency please"},
      {Build::Vantrel16, 85, rows, "Busy..wait!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BuildName(c.build).toStdString());
    state.build = c.build;
    FillPlateauRecord(state.LeadBuffers);
    Print();
    const RecordingCanvas& page = Page();
    const std::vector<CanvasCall> lines = Polylines();
    ASSERT_GE(lines.size(), 18u);
    for (int k = 0; k < 6; ++k) {
      // V1..V6 are at their minimum at sample 7, so the lead-in stands on
      // the trace's origin (aVR is not: its plateau points down).
      EXPECT_EQ(lines[size_t(k + 6)].points[0].y(), rows[size_t(k)] + c.traceOffset) << k;
      // Label columns W / 4 and 6 × W / 8.
      EXPECT_EQ(TextAt(page, 824, c.labelY[size_t(k)]), LeadShortName(k + 1)) << k;
      EXPECT_EQ(TextAt(page, 2474, c.labelY[size_t(k)]), LeadShortName(k + 7)) << k;
      // The pulses keep their origins.
      EXPECT_EQ(lines[size_t(12 + k)].points[0].y(), pulseRows[size_t(k)]) << k;
    }
    EXPECT_EQ(PrintForm6Texts(3, 1024, 768, c.build).TextsOf("Panel1", LocalisedProperty::Caption),
              std::vector<QString>{QString::fromUtf8(c.busy)});
  }
}

}  // namespace
}  // namespace vantrel
