// The 2.7-second page and the frame it shares with the other layouts, on the
// recording printer: grid arms, lead positions, text lines and the vector
// inset at two page sizes (one where a division taken before its product
// would land elsewhere), the shared state the page changes on purpose, and
// how a job ends when the report or the printer fails.

#include <gtest/gtest.h>

#include "output/page_report.h"
#include "output/print_page27.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/output/print_fixture.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using testing::FillPlateauRecord;
using testing::kFlat;
using testing::PrintTest;

class PrintPage27Test : public PrintTest {
 protected:
  void Print() { PrintEcgPage27(state, Printer(), {}); }
  std::vector<CanvasCall> Polylines() { return Page().CallsOf(CanvasOp::Polyline); }
};

// Hand-worked positions for the default A4 page (4677 × 3307 in landscape)
// and the awkward one (3299 × 2551).
struct PageCase {
  bool awkward;
  int w, h;
  QPoint gridMajor;    // column 141, row 111: arms of 8 dots, outside the blank quarter
  QPoint gridMinor;    // column 137, row 1: arms of 1 dot
  QPoint leadIStart;   // lead I lead-in: (1, H / 30 + 0)
  QPoint leadIPlateau; // lead I, sample 300: (1 + 300 × W / 3360, H / 30 + H × 101 / 3500)
  int v4x0;            // 3 × W / 4
  int v3y0;            // 8 × H / 20 + H / 30
  QPoint rhythm300;    // (W / 2 + 300 × W / 6720, 13 × H / 20 + H × 101 / 7000)
  int reportX, reportY0, reportY2;
  int legendY, userY, footerY, footerX;
  int cx, cy, arm;
  int leadI7x;         // lead I, sample 7: 1 + 7 × W / 3360
  int iiiY0;           // 7 × H / 20 + H / 30
  QPoint blank;        // (139 × W / 280, 111 × H / 200), in the blank quarter
  int colourLegendX;   // 4 × W / 5
  int d1X;             // W / 8
  QPoint v6Label;      // (7 × W / 8, 8 × H / 20)
  QPoint rhythmLabel;  // (3 × W / 5, 12 × H / 20)
};

const PageCase kPages[] = {
    {false, 4677, 3307, {2355, 1835}, {2288, 16}, {1, 110}, {418, 205}, 3507, 1432, {2546, 2196},
     93, 1837, 2019, 3031, 3123, 3215, 2338, 4092, 2810, 275,
     10, 1267, {2321, 1835}, 3741, 584, {4092, 1322}, {2806, 1984}},
    {true, 3299, 2551, {1661, 1415}, {1614, 12}, {1, 85}, {295, 158}, 2474, 1105, {1796, 1694},
     65, 1417, 1557, 2338, 2409, 2480, 1649, 2886, 2168, 212,
     7, 977, {1637, 1415}, 2639, 412, {2886, 1020}, {1979, 1530}},
};

TEST_F(PrintPage27Test, DrawsAtTheIntegerPositionsOfBothPageSizes) {
  state.CurrentRefPoints = {1, 1, 298, 301, 500, 400};  // QRS loop over the plateau's edge; T end before onset
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.awkward ? "awkward page" : "A4 page");
    FillPlateauRecord(state.LeadBuffers);
    if (c.awkward) UseAwkwardPage();
    Print();
    const RecordingPrinter::Job& job = Printer().LastJob();
    ASSERT_TRUE(job.ended);
    EXPECT_EQ(job.orientation, PrinterOrientation::Landscape);
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.pageWidth, c.w);
    EXPECT_EQ(job.pageHeight, c.h);
    const RecordingCanvas& page = Page();

    // Grid: a major cross, a plain one, and the blank lower left quarter.
    const QPoint m = c.gridMajor;
    EXPECT_TRUE(HasLine(page, m - QPoint(0, 8), m + QPoint(0, 8)));
    EXPECT_TRUE(HasLine(page, m - QPoint(8, 0), m + QPoint(8, 0)));
    const QPoint n = c.gridMinor;
    EXPECT_TRUE(HasLine(page, n - QPoint(0, 1), n + QPoint(0, 1)));
    EXPECT_FALSE(HasLine(page, c.blank - QPoint(0, 1), c.blank + QPoint(0, 1)));

    // Traces: 12 leads, the auxiliary channel, the rhythm strip, one loop.
    const std::vector<CanvasCall> lines = Page().CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(lines.size(), 15u);
    const std::vector<QPoint>& leadI = lines[0].points;
    ASSERT_EQ(leadI.size(), 817u);  // lead-in and samples 7..822
    EXPECT_EQ(leadI[0], c.leadIStart);
    EXPECT_EQ(leadI[1].x(), c.leadI7x);
    EXPECT_EQ(leadI[300 - 7 + 1], c.leadIPlateau);
    EXPECT_EQ(lines[0].pen.width, 3);
    EXPECT_EQ(lines[0].pen.color, 1);
    EXPECT_EQ(lines[9].points[0].x(), c.v4x0);   // V4
    EXPECT_EQ(lines[8].points[0].y(), c.v3y0);   // V3: third row at 8 / 20
    EXPECT_EQ(lines[2].points[0].y(), c.iiiY0);  // III: third row at 7 / 20
    EXPECT_EQ(lines[13].points[300 - 7 + 1], c.rhythm300);
    EXPECT_EQ(lines[13].points.size(), 2985u);

    // Text: report lines, legend, user, footer, colour legend, labels.
    EXPECT_EQ(TextAt(page, c.reportX, c.reportY0), Report()[0]);
    EXPECT_EQ(TextAt(page, c.reportX, c.reportY2), Report()[2]);
    EXPECT_EQ(TextAt(page, c.reportX, c.legendY), StringText(3139));
    EXPECT_EQ(TextAt(page, c.reportX, c.userY), "Dr Current");
    EXPECT_EQ(TextAt(page, c.footerX, c.footerY), PageFooterText());
    EXPECT_EQ(TextAt(page, c.colourLegendX, c.footerY), "QRS red T blue");
    EXPECT_EQ(TextAt(page, c.d1X, 20), "D1");
    EXPECT_EQ(TextAt(page, c.v6Label.x(), c.v6Label.y()), "V6");
    EXPECT_EQ(TextAt(page, c.rhythmLabel.x(), c.rhythmLabel.y()), "RYTHM (1/2)");

    // Vector inset: axes, then the QRS loop from the centre; the T loop,
    // whose end lies before its onset, is not drawn.
    EXPECT_TRUE(HasLine(page, QPoint(c.cx - c.arm + 10, c.cy), QPoint(c.cx + c.arm, c.cy)));
    EXPECT_TRUE(HasLine(page, QPoint(c.cx, c.cy - c.arm), QPoint(c.cx, c.cy + c.arm)));
    const CanvasCall& loop = lines[14];
    EXPECT_EQ(loop.pen.color, 0x0000FFu);
    ASSERT_EQ(loop.points.size(), 5u);
    EXPECT_EQ(loop.points[0], QPoint(c.cx, c.cy));
    EXPECT_EQ(loop.points[1], QPoint(c.cx, c.cy));
    // (0 − 101) × 3 / 2 truncates toward zero: −151, not −152.
    EXPECT_EQ(loop.points[3], QPoint(c.cx - 151, c.cy));
  }
}

TEST_F(PrintPage27Test, ReportLinesPrintAsReadAndTheLegendFollowsTheFilter) {
  WriteReport({QStringLiteral("  indented line  "), QString(), QStringLiteral("third")});
  struct Case {
    int filter;
    int text;
  };
  for (const Case c : {Case{1, 138}, Case{0, 139}, Case{2, 139}}) {
    state.settings.Filter = c.filter;
    Print();
    const RecordingCanvas& page = Page();
    EXPECT_EQ(TextAt(page, 93, 1837), "  indented line  ");
    EXPECT_EQ(TextAt(page, 93, 2019), "third");  // two lines of H / 36 = 91 down
    EXPECT_EQ(TextAt(page, 93, 3031), StringText(3000 + c.text)) << c.filter;
  }
  // German has no colour legend.
  state.settings.Taal = 2;
  Print();
  EXPECT_EQ(TextAt(Page(), 3741, 3215), QString());  // 4 × W / 5
}

TEST_F(PrintPage27Test, PageOffsetChoosesTheSamplesAndIsLoweredTo1500) {
  // A marker of 50 counts on lead I at sample 1507 shows where the traces
  // start reading.
  struct Case {
    int pageOffset;
    int after;
    int firstSample;
  };
  const Case cases[] = {{0, 0, 7}, {750, 750, 757}, {1500, 1500, 1507}, {2250, 1500, 1507},
                        {-750, -750, 7}, {99999, 1500, 1507}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageOffset);
    FillPlateauRecord(state.LeadBuffers);
    state.LeadBuffers[kLeadI][1507] = kFlat + 50;
    state.PageOffset = c.pageOffset;
    Print();
    EXPECT_EQ(state.PageOffset, c.after);
    const std::vector<QPoint> leadI = Polylines()[0].points;
    // H / 30 = 110; the raised sample 50 counts higher: H × 50 / 3500 = 47.
    const int y = 110 + (c.firstSample == 1507 ? 47 : 0);
    EXPECT_EQ(leadI[0].y(), y);
  }
}

TEST_F(PrintPage27Test, RhythmStripLeadIsCountedFromOneAndFallsBackToLeadII) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {12, 12}, {0, 2}, {13, 2}, {-1, 2}, {1000000, 2}};
  for (const auto& [setting, lead] : cases) EXPECT_EQ(RhythmStripLead(setting), lead) << setting;

  // Lead V6 alone carries a step of 150 counts over samples 900..1099: the
  // strip follows it.
  auto markV6 = [this] {
    FillPlateauRecord(state.LeadBuffers);
    for (int k = 900; k < 1100; ++k) state.LeadBuffers[kLeadV6][k] = kFlat + 150;
  };
  markV6();
  state.settings.PrintRythme = 12;
  Print();
  // 13 × H / 20 + H × 150 / 7000 = 2149 + 70.
  EXPECT_EQ(Polylines()[13].points[1000 - 7 + 1].y(), 2219);
  state.settings.PrintRythme = 0;
  markV6();
  Print();
  // Lead II: the strict step (> 0) carries the plateau that ends at sample
  // 399 over the flat samples after it.
  EXPECT_EQ(Polylines()[13].points[1000 - 7 + 1].y(), 2149 + 47);  // the plateau of 101: H × 101 / 7000
}

TEST_F(PrintPage27Test, LeavesTheAuxiliaryChannelAndLeadsIAndAVFTreatedAndNothingElse) {
  state.settings.Filter = 1;
  for (int k = 0; k < kLeadSamples; ++k) state.LeadBuffers[kLeadAux][k] = uint16_t(400 + k / 10);
  const LeadBufferSet before = state.LeadBuffers;
  Print();
  // The ramp less its lowest sample is k / 10; the six-point mean (each
  // sample the mean of the six after it) gives sample 500 the value 50 and
  // sample 2000 the value 200; the lowest of samples 20 .. 740 (2, at 20)
  // comes off up to sample 1125 only.
  EXPECT_EQ(state.LeadBuffers[kLeadAux][20], 0);
  EXPECT_EQ(state.LeadBuffers[kLeadAux][500], 50 - 2);
  EXPECT_EQ(state.LeadBuffers[kLeadAux][2000], 200);  // past sample 1125: filtered only
  // Lead I's plateau of 101 over samples 300 .. 399, filtered once: it rises
  // 16, 33, 50, 67, 84 over 294 .. 298 and falls back over 394 .. 398; the
  // flat lies at 0.
  ASSERT_EQ(before[kLeadI][300], kFlat + testing::kPlateau);
  const LeadSamples& I = state.LeadBuffers[kLeadI];
  const std::pair<int, int> once[] = {{293, 0},   {294, 16}, {295, 33}, {296, 50}, {297, 67}, {298, 84},
                                      {299, 101}, {393, 101}, {394, 84}, {396, 50}, {398, 16}, {399, 0}};
  for (const auto& [sample, value] : once) EXPECT_EQ(I[size_t(sample)], value) << sample;
  for (int i = 0; i < kLeadSamples; ++i) {
    if (i < 294 || i > 398) {
      EXPECT_EQ(I[size_t(i)], 0) << i;
    }
  }
  for (int lead : {kLeadII, kLeadIII, kLeadAVR, kLeadAVL, kLeadV1, kLeadV6}) {
    EXPECT_EQ(state.LeadBuffers[lead], before[lead]) << lead;
  }
}

TEST_F(PrintPage27Test, DamagedReferencePointsAndExtremeSettingsStayInsideTheLeads) {
  struct Case {
    std::array<int32_t, 6> points;
    int magnitude;
    int divisor;
  };
  const Case cases[] = {
      {{1, 1, -5000, 99999, 2990, 70000}, 35, 16},
      {{1, 1, 1, 1, 1, 1}, 0, 16},
      {{1, 1, 300, 310, 400, 420}, 35, 0},
      {{1, 1, 300, 310, 400, 420}, Settings::kMagnitudeRange.max, 1},
  };
  for (const Case& c : cases) {
    state.CurrentRefPoints = c.points;
    state.settings.Magnitude = c.magnitude;
    state.settings.MagnitudeDivisor = c.divisor;
    Print();
    EXPECT_TRUE(Printer().LastJob().ended);
  }
  // A gain below 1 prints as the default 35 / 16.
  EXPECT_EQ(Polylines()[0].points.size(), 817u);
}

TEST_F(PrintPage27Test, AMissingReportBeginsNoDocument) {
  DeleteFile(ReportPath());
  try {
    Print();
    FAIL() << "printed without a report";
  } catch (const InOutError& e) {
    // Named as the user knows it, by its drive.
    EXPECT_TRUE(e.Message().contains("C:\\work\\Protocol.txt")) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains(ReportPath())) << e.Message().toStdString();
  }
  EXPECT_TRUE(Printer().Jobs().empty());
  EXPECT_FALSE(Printer().Printing());
  EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);
}

TEST_F(PrintPage27Test, APrinterFailureLeavesNoJobOpen) {
  Printer().FailNextBeginDoc(QStringLiteral("Printer is offline"));
  EXPECT_THROW(Print(), PlatformError);
  EXPECT_FALSE(Printer().Printing());
  EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);

  // A failure while drawing aborts the document that was begun.
  EXPECT_THROW(RunPrintJob(state, Printer(), {}, [](PrintPage&) { throw PlatformError("device gone"); }),
               PlatformError);
  EXPECT_TRUE(Printer().LastJob().aborted);
  EXPECT_FALSE(Printer().LastJob().ended);
  EXPECT_FALSE(Printer().Printing());
  EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);

  // The next print works.
  Print();
  EXPECT_TRUE(Printer().LastJob().ended);
}

TEST_F(PrintPage27Test, ProgressRunsThroughTheGridAndTheSteps) {
  std::vector<int> seen;
  PrintEcgPage27(state, Printer(), [&](int p) { seen.push_back(p); });
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace vantrel
