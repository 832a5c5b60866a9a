// The viewer's layouts on the recording canvas: where traces, labels, grids,
// the highlight and the reference ticks land, for two window sizes, and how
// the amplitude settings scale them. Expected numbers are worked out by hand
// from a lead that is flat at 2000 except a plateau of +100 counts over
// samples 300..399 (with Filter 0 nothing smooths it, so after the filter's
// minimum removal the lead is 0 with a plateau of 100).

#include <algorithm>

#include <gtest/gtest.h>

#include "display/view_drawing.h"
#include "platform/canvas.h"
#include "core/app_state.h"
#include "core/settings.h"

namespace vantrel {
namespace {

constexpr int kFlat = 2000;
constexpr int kPlateau = 100;

void FillPlateau(LeadBufferSet& leads) {
  for (auto& lead : leads) lead.fill(kFlat);
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6, kLeadAux}) {
    for (int k = 300; k < 400; ++k) leads[lead][k] = kFlat + kPlateau;
  }
}

class ViewDrawingTest : public ::testing::Test {
 protected:
  ViewDrawingTest() {
    FillPlateau(state.LeadBuffers);
    FillPlateau(state.CompareLeadBuffers);
    state.settings.Filter = 0;
    state.settings.EcgPenColor = clRed;
    state.settings.EcgContrastPenColor = clGreen;
    state.settings.Pendikte = 2;
  }

  ViewOptions Options(int timeBase = 10) const {
    ViewOptions o;
    o.viewMagnitude = state.settings.Magnitude;
    o.timeBase = timeBase;
    return o;
  }

  std::vector<CanvasCall> Polylines(const RecordingCanvas& canvas) const {
    return canvas.CallsOf(CanvasOp::Polyline);
  }

  AppState state;
};

// --- scale divisors -------------------------------------------------------------

TEST(ViewScaleTest, DivisorsFollowMagnitudeAndGuardZero) {
  struct Case {
    int magnitude, divisor;
    int overview10, overview6, group, single;
  };
  const Case cases[] = {
      {35, 16, 3062, 1837, 2625, 875},
      {70, 16, 6125, 3675, 5250, 1750},
      {35, 32, 1531, 918, 1312, 437},
      {0, 16, 3062, 1837, 2625, 875},   // no amplitude setting: the default 35
      {-4, 16, 3062, 1837, 2625, 875},
      {35, 0, 3062, 1837, 2625, 875},   // no divisor: the default 16
      {1, 100000, 1, 1, 1, 1},          // never below 1
      // The largest gain the settings give.
      {Settings::kMagnitudeRange.max, 16, 87'500'000, 52'500'000, 75'000'000, 25'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.magnitude << "/" << c.divisor);
    EXPECT_EQ(OverviewDivisor(c.magnitude, c.divisor, 10), c.overview10);
    EXPECT_EQ(OverviewDivisor(c.magnitude, c.divisor, 6), c.overview6);
    EXPECT_EQ(GroupDivisor(c.magnitude, c.divisor), c.group);
    EXPECT_EQ(SingleLeadDivisor(c.magnitude, c.divisor), c.single);
  }
}

TEST(ViewScaleTest, DerivedLeadsComputedFromOneAndTwo) {
  LeadBufferSet leads{};
  leads[kLeadI].fill(1000);
  leads[kLeadII].fill(3000);
  leads[kLeadIII].fill(7);  // stored derived leads are not used
  EXPECT_EQ(ViewLeadSamples(leads, 3)[10], 3000 + 4096 - 1000);
  EXPECT_EQ(ViewLeadSamples(leads, 4)[10], (8192 - 1000 - 3000) / 2);
  EXPECT_EQ(ViewLeadSamples(leads, 5)[10], (2000 + 4096 - 3000) / 2);
  EXPECT_EQ(ViewLeadSamples(leads, 6)[10], (6000 + 4096 - 1000) / 2);
  // Outside 12 bits a rule can fail; the sample is then 0, not garbage.
  leads[kLeadI].fill(20000);
  leads[kLeadII].fill(100);
  EXPECT_EQ(ViewLeadSamples(leads, 3)[0], 0);
  EXPECT_EQ(ViewLeadSamples(leads, 4)[0], 0);
  EXPECT_EQ(ViewLeadSamples(leads, 6)[0], 0);
}

// --- 3 × 4 overview ---------------------------------------------------------------

TEST_F(ViewDrawingTest, OverviewCellsLabelsAndScaleForTwoSizes) {
  struct Case {
    int w, h;
    int rowY[3];       // y of the flat part of the first, second, third lead of a column
    int plateauDelta;  // H × 100 / 3062
    int columnX[4];
    int x150;          // x of point i = 150 (sample 300) in column 0
    int xLast;         // x of the last point in column 0
    int labelY[3];
    int labelX[3];     // W / 8, 3 W / 8, 7 W / 8
    int x5;            // x of the first sample drawn (i = 5): W × 5 / 1500
  };
  // s = (H/2 − 100 × 16 / 70) / 3; rows 15, 2H/7 + 20, 4H/7 + 20.
  const Case cases[] = {
      {1024, 768, {15 + 120, 239 + 120, 458 + 120}, 25, {0, 256, 512, 768}, 102, 252, {42, 288, 480},
       {128, 384, 896}, 3},
      {1920, 1080, {15 + 172, 328 + 172, 637 + 172}, 35, {0, 480, 960, 1440}, 192, 473, {42, 405, 675},
       {240, 720, 1680}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    RecordingCanvas canvas(c.w, c.h);
    state.ViewMode = kViewOverview;
    DrawView(canvas, state, Options());

    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0].text, "D1");
    EXPECT_EQ(texts[0].pos, QPoint(c.labelX[0], c.labelY[0]));
    EXPECT_EQ(texts[1].text, "AVR");
    EXPECT_EQ(texts[1].pos, QPoint(c.labelX[1], c.labelY[0]));
    EXPECT_EQ(texts[4].text, "D2");
    EXPECT_EQ(texts[4].pos, QPoint(c.labelX[0], c.labelY[1]));
    EXPECT_EQ(texts[11].text, "V6");
    EXPECT_EQ(texts[11].pos, QPoint(c.labelX[2], c.labelY[2]));

    const auto lines = Polylines(canvas);
    ASSERT_EQ(lines.size(), 24u);  // twelve cells, each drawn twice
    for (int lead = 1; lead <= 12; ++lead) {
      if (lead >= 3 && lead <= 6) continue;  // derived leads have other levels
      SCOPED_TRACE(lead);
      const auto& first = lines[2 * (lead - 1)].points;
      const auto& second = lines[2 * (lead - 1) + 1].points;
      const int column = c.columnX[(lead - 1) / 3];
      const int y = c.rowY[(lead - 1) % 3];
      ASSERT_EQ(first.size(), 367u);  // the start and i = 5 .. 370
      EXPECT_EQ(first[0], QPoint(column, y));
      EXPECT_EQ(first[1], QPoint(column + c.x5, y));
      EXPECT_EQ(first[150 - 5 + 1], QPoint(column + c.x150, y + c.plateauDelta));
      EXPECT_EQ(first[149 - 5 + 1].y(), y);
      EXPECT_EQ(first[199 - 5 + 1].y(), y + c.plateauDelta);
      EXPECT_EQ(first[200 - 5 + 1].y(), y);
      EXPECT_EQ(first.back(), QPoint(column + c.xLast, y));
      ASSERT_EQ(second.size(), first.size());
      EXPECT_EQ(second[150 - 5 + 1], first[150 - 5 + 1] + QPoint(0, 1));
    }
    EXPECT_EQ(lines[0].pen.color, clRed);
    EXPECT_EQ(lines[0].pen.width, 1);  // Pendikte 2, one thinner
  }
}

TEST_F(ViewDrawingTest, OverviewSixSecondTimeBaseShowsSamplesFiveTo440) {
  RecordingCanvas canvas(1800, 1050);
  state.ViewMode = kViewOverview;
  DrawView(canvas, state, Options(6));
  const auto polylines = Polylines(canvas);
  const auto& first = polylines[0].points;
  ASSERT_EQ(first.size(), 437u);  // the start and i = 5 .. 440
  EXPECT_EQ(first[1].x(), 5);
  EXPECT_EQ(first.back().x(), 440);
  // D = 1837; s = (525 − 22) / 3 = 167; 1050 × 100 / 1837 = 57.
  EXPECT_EQ(first[300 - 5 + 1].y(), 15 + 167 + 57);
  EXPECT_EQ(first[299 - 5 + 1].y(), 15 + 167);
  EXPECT_EQ(first[400 - 5 + 1].y(), 15 + 167);
}

TEST_F(ViewDrawingTest, OverviewComparisonTraceLowerByFiftyInContrastColour) {
  RecordingCanvas canvas(1024, 768);
  state.ViewMode = kViewOverview;
  state.settings.EcgContrastPenColor = clRed;  // same as the trace: becomes blue
  ViewOptions o = Options();
  o.compare = true;
  DrawView(canvas, state, o);
  const auto lines = Polylines(canvas);
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[2].pen.color, clBlue);
  EXPECT_EQ(lines[2].points[0], QPoint(0, 15 + 120 + 50));
  EXPECT_EQ(state.settings.EcgContrastPenColor, clBlue);
}

TEST_F(ViewDrawingTest, OverviewOnLaterPageTakesThatPagesSamples) {
  // Plateau on page 2 (samples 1800..1899) instead of page 0.
  for (auto& lead : state.LeadBuffers) lead.fill(kFlat);
  for (int k = 1800; k < 1900; ++k) state.LeadBuffers[kLeadI][k] = kFlat + kPlateau;
  state.PageOffset = 1500;
  state.ViewMode = kViewOverview;
  RecordingCanvas canvas(1024, 768);
  DrawView(canvas, state, Options());
  const auto polylines = Polylines(canvas);
  const auto& first = polylines[0].points;
  EXPECT_EQ(first[150 - 5 + 1].y(), 135 + 25);
  EXPECT_EQ(first[149 - 5 + 1].y(), 135);
}

// --- grids --------------------------------------------------------------------------

TEST_F(ViewDrawingTest, GridLinesForTwoSizes) {
  struct Case {
    int w, h;
    int tenVertical, tenHorizontal, tenStepX, tenStepY;
    int sixStepX, sixStepY;  // 6 × W / 135, 6 × H / 105
  };
  const Case cases[] = {{1024, 768, 47, 35, 22, 22, 45, 43}, {1920, 1080, 46, 35, 42, 31, 85, 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    RecordingCanvas ten(c.w, c.h);
    TienSecGrid(ten, state.settings, true);
    const auto lines = ten.Lines();
    ASSERT_EQ(int(lines.size()), c.tenVertical + c.tenHorizontal);
    EXPECT_EQ(lines[0].from, QPoint(1, 0));
    EXPECT_EQ(lines[0].to, QPoint(1, c.h));
    EXPECT_EQ(lines[1].from.x(), 1 + c.tenStepX);
    EXPECT_EQ(lines[c.tenVertical].from, QPoint(0, 1));
    EXPECT_EQ(lines[c.tenVertical + 1].from.y(), 1 + c.tenStepY);
    EXPECT_EQ(lines[0].pen.color, state.settings.EcgGridColor);
    EXPECT_EQ(lines[0].pen.width, 1);

    RecordingCanvas six(c.w, c.h);
    ZesSecGrid(six, state.settings, true);
    const auto sixLines = six.Lines();
    ASSERT_EQ(sixLines.size(), 27u + 21u);
    EXPECT_EQ(sixLines[1].from.x(), c.sixStepX);
    EXPECT_EQ(sixLines[27 + 1].from.y(), c.sixStepY);
    EXPECT_EQ(six.Count(CanvasOp::SetPixel), 109 * 85);
    // i = 0, j = 0 get a dot ((0 − 1) mod 5 is −1); i = 1 lies on a line.
    EXPECT_EQ(six.Pixel(0, 0), state.settings.EcgGridColor);
  }
}

TEST_F(ViewDrawingTest, GridOffLeavesOnlyTheBackground) {
  state.ViewMode = kViewOverview;
  RecordingCanvas canvas(1024, 768);
  ViewOptions o = Options();
  o.grid = false;
  DrawView(canvas, state, o);
  EXPECT_EQ(canvas.Count(CanvasOp::SetPixel), 0);
  EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 0);
  EXPECT_EQ(canvas.Count(CanvasOp::FillRect), 1);

  state.ViewMode = 21;  // the three-lead layout fills the background itself too
  RecordingCanvas three(1024, 768);
  DrawView(three, state, o);
  EXPECT_EQ(three.Count(CanvasOp::FillRect), 2);
  EXPECT_EQ(three.Count(CanvasOp::LineTo), 0);
}

TEST_F(ViewDrawingTest, SingleLeadGridLinesAndCrosses) {
  state.ViewMode = 1;
  RecordingCanvas canvas(1024, 768);
  DrawView(canvas, state, Options());
  const auto lines = canvas.CallsOf(CanvasOp::LineTo);
  std::vector<int> verticalX;
  std::vector<int> horizontalY;
  for (const auto& l : lines) {
    if (l.pen.color != state.settings.EcgGridColor) continue;
    if (l.x1 == l.x2) verticalX.push_back(l.x1);
    if (l.y1 == l.y2) horizontalY.push_back(l.y1);
  }
  EXPECT_EQ(verticalX, (std::vector<int>{17, 18, 102, 187, 188, 273, 358, 359, 443, 529, 530, 614, 699,
                                         700, 785, 870, 871, 955}));
  EXPECT_EQ(horizontalY, (std::vector<int>{15, 16, 92, 168, 169, 245, 322, 323, 399, 476, 477, 552, 629,
                                           630, 706}));
  // 41 rows of crosses; the first column (i = 0) has no left arms.
  EXPECT_EQ(canvas.Count(CanvasOp::SetPixel), 41 * 7 + 48 * 41 * 9);
  EXPECT_EQ(canvas.Pixel(36, 30), state.settings.EcgGridColor);  // (2 × W / 60 + 2, 2 × H / 50)
}

// --- three leads --------------------------------------------------------------------

TEST_F(ViewDrawingTest, ThreeLeadRowsLabelsAndWholeRecordWidth) {
  struct Case {
    int w, h;
    int rows[3];
    int labelY[3];
    int xLast;  // sample 1490 of 1500 across: W × 1490 / 1500
  };
  const Case cases[] = {{1024, 768, {109 + 38, 329, 548}, {76, 307, 537}, 1017},
                        {1920, 1080, {154 + 54, 462, 771}, {108, 432, 756}, 1907}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    for (auto& lead : state.LeadBuffers) lead.fill(kFlat);
    state.ViewMode = 23;
    RecordingCanvas canvas(c.w, c.h);
    DrawView(canvas, state, Options());
    EXPECT_EQ(canvas.TextStrings(), QStringList({"V1", "V2", "V3"}));
    const auto texts = canvas.Texts();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(texts[i].pos, QPoint(4, c.labelY[i]));
    const auto lines = Polylines(canvas);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 3; ++i) {
      const auto& p = lines[2 * i].points;
      ASSERT_EQ(p.size(), 1487u);
      EXPECT_EQ(p[0], QPoint(0, c.rows[i]));
      EXPECT_EQ(p.back(), QPoint(c.xLast, c.rows[i]));
      EXPECT_EQ(lines[2 * i + 1].points[0], QPoint(0, c.rows[i] + 1));
    }
  }
}

TEST_F(ViewDrawingTest, ThreeLeadScaleUsesGroupDivisor) {
  // One sample of V1 at +100 at sample 600 (point i = 300).
  for (auto& lead : state.LeadBuffers) lead.fill(kFlat);
  state.LeadBuffers[kLeadV1][600] = kFlat + kPlateau;
  state.LeadBuffers[kLeadV1][601] = kFlat + kPlateau;
  state.ViewMode = 23;
  RecordingCanvas canvas(1024, 768);
  DrawView(canvas, state, Options());
  const auto polylines = Polylines(canvas);
  const auto& p = polylines[0].points;
  EXPECT_EQ(p[300 - 5 + 1], QPoint(204, 147 + 29));  // (W × 300 / 1500, row + H × 100 / 2625)
}

// --- one lead -----------------------------------------------------------------------

struct SingleLeadScale {
  int magnitude, divisor;
  int base, plateau;  // y of the flat part and of the plateau at H = 768
};

class SingleLeadScaleTest : public ViewDrawingTest, public ::testing::WithParamInterface<SingleLeadScale> {};

TEST_P(SingleLeadScaleTest, TraceLevels) {
  const SingleLeadScale c = GetParam();
  state.settings.Magnitude = c.magnitude;
  state.settings.MagnitudeDivisor = c.divisor;
  state.ViewMode = 2;
  // The highlight at the page's last point: the whole trace is one run.
  state.HighlightFrom = state.HighlightTo = 740;
  RecordingCanvas canvas(1024, 768);
  ViewOptions o = Options();
  o.grid = false;
  DrawView(canvas, state, o);
  const auto lines = Polylines(canvas);
  ASSERT_FALSE(lines.empty());
  const auto& p = lines[0].points;
  // Sample k at W × k / 750: 6 → 8, 8 → 10, 300 → 409, 740 → 1010.
  EXPECT_EQ(p[0], QPoint(8, c.base));
  EXPECT_EQ(p[1], QPoint(10, c.base));
  EXPECT_EQ(p[300 - 8 + 1], QPoint(409, c.plateau));
  EXPECT_EQ(p[299 - 8 + 1].y(), c.base);
  EXPECT_EQ(p.back(), QPoint(1010, c.base));
}

// e = 384 − 60 − 100 × divisor / (2 × magnitude); plateau e + 768 × 100 / D.
INSTANTIATE_TEST_SUITE_P(Magnitudes, SingleLeadScaleTest,
                         ::testing::Values(SingleLeadScale{35, 16, 302, 302 + 87},
                                         SingleLeadScale{70, 16, 313, 313 + 43},
                                         SingleLeadScale{35, 32, 279, 279 + 175},
                                         SingleLeadScale{0, 16, 302, 302 + 87},
                                         SingleLeadScale{35, 0, 302, 302 + 87}),
                         [](const auto& info) {
                           return "Magnitude" + std::to_string(info.param.magnitude) + "Divisor" +
                                  std::to_string(info.param.divisor);
                         });

TEST_F(ViewDrawingTest, SingleLeadLabelAndPenForTwoSizes) {
  state.HighlightFrom = state.HighlightTo = 740;
  struct Case {
    int w, h;
    QPoint label;  // (W / 2, 52)
    int xLast;     // sample 740 of 750 across
  };
  for (const Case& c : {Case{1024, 768, {512, 52}, 1010}, Case{1920, 1080, {960, 52}, 1894}}) {
    state.ViewMode = kViewAuxLead;
    RecordingCanvas canvas(c.w, c.h);
    DrawView(canvas, state, Options());
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "TEST");
    EXPECT_EQ(texts[0].pos, c.label);
    const auto lines = Polylines(canvas);
    EXPECT_EQ(lines[0].pen.width, 2);  // full Pendikte
    EXPECT_EQ(lines[0].points.back().x(), c.xLast);
  }
}

TEST_F(ViewDrawingTest, HighlightSegmentInContrastColour) {
  struct Case {
    int from, to;
    // points drawn in trace colour before, in contrast, in trace colour after
    int before, contrast, after;
    int contrastX;  // the contrast run starts at the last point before it, k: 1500 × k / 750
  };
  const Case cases[] = {
      {100, 100, 100 - 8 + 2, 2, 740 - 100 + 2, 200},  // no highlight: zero length
      {350, 450, 350 - 8 + 2, 102, 740 - 450 + 2, 700},
      {3, 200, 0, 199, 740 - 200 + 2, 12},   // from below 8: contrast from the start (k = 6)
      {600, 900, 600 - 8 + 2, 302, 0, 1200}, // to above 740: contrast to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << ".." << c.to);
    state.HighlightFrom = c.from;
    state.HighlightTo = c.to;
    state.ViewMode = 1;
    RecordingCanvas canvas(1500, 768);
    ViewOptions o = Options();
    o.grid = false;
    DrawView(canvas, state, o);
    const auto lines = Polylines(canvas);
    std::vector<CanvasCall> trace, contrast;
    for (const auto& l : lines) (l.pen.color == clRed ? trace : contrast).push_back(l);
    int before = 0, after = 0, inContrast = 0;
    if (c.before) {
      ASSERT_FALSE(trace.empty());
      before = int(trace.front().points.size());
    }
    if (c.after) after = int(trace.back().points.size());
    if (!contrast.empty()) inContrast = int(contrast.front().points.size());
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(inContrast, c.contrast);
    EXPECT_EQ(after, c.after);
    if (!contrast.empty()) {
      EXPECT_EQ(contrast.front().points[0].x(), c.contrastX);
    }
  }
}

TEST_F(ViewDrawingTest, ReferenceTicks) {
  struct Case {
    std::array<int32_t, 7> ref;
    int pageOffset;
    int code;
    std::vector<std::array<int, 3>> ticks;  // x, y from, y to
  };
  // W = 1500, H = 768: x = 2R; y = 302 (flat) or 389 (plateau 300..399).
  const Case cases[] = {
      {{100, 200, 300, 350, 500, 600, 1}, 0, 1,
       {{200, 308, 314}, {400, 308, 314}, {600, 395, 405}, {700, 395, 405}, {1000, 308, 316},
        {1200, 308, 316}}},
      {{10, 200, 300, 350, 500, 600, 1}, 0, 1,  // P onset not above 10: no P ticks
       {{600, 395, 405}, {700, 395, 405}, {1000, 308, 316}, {1200, 308, 316}}},
      {{100, 200, 300, 350, 500, 600, 1}, 750, 1, {}},  // later page
      {{100, 200, 300, 350, 500, 600, 1}, 0, kViewAuxLead, {}},
      // A damaged file: the tick stays at its x, its height comes from the
      // lead's last sample (flat) instead of memory past the lead.
      {{1, 1, 99999, 350, 500, -40, 1}, 0, 1,
       {{199998, 308, 318}, {700, 395, 405}, {1000, 308, 316}, {-80, 308, 316}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ref[0] << " " << c.ref[2] << " page " << c.pageOffset << " code " << c.code);
    state.EcgHeader.RefPoints = c.ref;
    state.PageOffset = c.pageOffset;
    state.ViewMode = c.code;
    RecordingCanvas canvas(1500, 768);
    ViewOptions o = Options();
    o.grid = false;
    DrawView(canvas, state, o);
    std::vector<std::array<int, 3>> ticks;
    for (const auto& l : canvas.CallsOf(CanvasOp::LineTo)) {
      EXPECT_EQ(l.pen.width, 1);
      EXPECT_EQ(l.pen.color, clGreen);
      ticks.push_back({l.x1, l.y1, l.y2});
    }
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST_F(ViewDrawingTest, SingleLeadComparisonTrace) {
  state.ViewMode = 1;
  RecordingCanvas canvas(1500, 768);
  ViewOptions o = Options();
  o.grid = false;
  o.compare = true;
  DrawView(canvas, state, o);
  const auto lines = Polylines(canvas);
  // Trace (three runs around the empty highlight, e = 302 − 80), then the
  // comparison trace once.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].points[0].y(), 222);
  const auto& cmp = lines[3].points;
  // d = 384 + 30 − 22 = 392, + 40.
  EXPECT_EQ(cmp[0], QPoint(6, 432));
  EXPECT_EQ(cmp[1], QPoint(10, 432));
  EXPECT_EQ(cmp[300 - 5 + 1], QPoint(600, 432 + 87));
  EXPECT_EQ(cmp.size(), 737u);
  EXPECT_EQ(lines[3].pen.color, clGreen);
  EXPECT_EQ(lines[3].pen.width, 2);
}

// --- dispatch and side effects -------------------------------------------------------

TEST_F(ViewDrawingTest, DrawingNeverChangesTheStoredSamples) {
  const LeadBufferSet leads = state.LeadBuffers;
  const LeadBufferSet compare = state.CompareLeadBuffers;
  state.settings.Filter = 1;
  for (int mode : {20, 21, 22, 23, 24, 1, 3, 4, 5, 6, 12, 14}) {
    for (int page : {0, 750, 2250}) {
      state.ViewMode = mode;
      state.PageOffset = page;
      ViewOptions o = Options();
      o.compare = true;
      RecordingCanvas canvas(800, 600);
      DrawView(canvas, state, o);
    }
  }
  EXPECT_EQ(state.LeadBuffers, leads);
  EXPECT_EQ(state.CompareLeadBuffers, compare);
}

TEST_F(ViewDrawingTest, OtherViewModesPaintOnlyTheBackground) {
  for (int mode : {0, 13, 15, 19, 25, 30, 40, 52}) {
    SCOPED_TRACE(mode);
    state.ViewMode = mode;
    RecordingCanvas canvas(800, 600);
    DrawView(canvas, state, Options());
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].op, CanvasOp::FillRect);
    EXPECT_EQ(canvas.Calls()[0].brush.color, state.settings.EcgCanvas);
  }
}

TEST_F(ViewDrawingTest, StLayoutsDrawTheTrendPageAndStayOnTheRecordShown) {
  // A recording of two records: every record is loaded once for the trend;
  // the viewer stays on its record, so a confirmation goes to it.
  state.PageCount = 8;
  for (const int mode : {kViewSt60, kViewSt80}) {
    SCOPED_TRACE(mode);
    state.ViewMode = mode;
    state.RecordIndex = 1;
    std::vector<int> loads;
    ViewOptions o = Options();
    o.loadRecord = [&](AppState& s) {
      loads.push_back(s.RecordIndex);
      return true;
    };
    o.windowWidth = 1024;
    o.windowHeight = 576;
    RecordingCanvas canvas(1000, 520);
    DrawView(canvas, state, o);
    EXPECT_EQ(loads, (std::vector<int>{0, 1}));
    EXPECT_EQ(state.RecordIndex, 1);
    // Fifteen panels, laid out by the canvas's size: the window's size takes
    // in its frame, and the fourth column would end past the canvas, the
    // heart-rate row below it.
    const auto frames = canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(frames.size(), 15u);
    EXPECT_EQ(frames[0].x1, 27);  // 1000 / 36
    for (const CanvasCall& frame : frames) {
      EXPECT_LE(frame.x2, 1000);
      EXPECT_LE(std::max(frame.y1, frame.y2), 520);
    }
    EXPECT_EQ(frames[0].y1, 30);  // 6 × (520 / 96)
    // Twelve lead trends, heart rate, workload and two pressures.
    EXPECT_EQ(Polylines(canvas).size(), 16u);
  }
}

TEST_F(ViewDrawingTest, HighlightAndPageFarOutsideTheLeadStayInside) {
  state.ViewMode = 1;
  state.PageOffset = 2250;
  state.HighlightFrom = 2900;
  state.HighlightTo = 90000;
  state.LeadBuffers[kLeadI][3000] = kFlat + kPlateau;
  RecordingCanvas canvas(1500, 768);
  ViewOptions o = Options();
  o.grid = false;
  DrawView(canvas, state, o);
  const auto lines = Polylines(canvas);
  ASSERT_EQ(lines.size(), 2u);
  // The highlight runs to k = 3000 at most, every point read inside the lead.
  EXPECT_EQ(lines[1].points.back().x(), 6000);  // 1500 × 3000 / 750
  EXPECT_EQ(lines[1].points.back().y(), lines[1].points[lines[1].points.size() - 2].y());
}

}  // namespace
}  // namespace vantrel
