// The vector loops on the recording canvas: the zoom and spacing rules, the
// loop spans the reference points give (held inside the record), the loop
// and waveform geometry worked out by hand on leads that rise and fall by
// known steps, and what each option draws.

#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "display/vector_loops.h"
#include "core/recording_loader.h"
#include "platform/canvas.h"
#include "tests/core/synthetic_record.h"

namespace vantrel {
namespace {

constexpr int kW = 600;
constexpr int kH = 400;
// Origins on a 600 × 400 picture.
const QPoint kFrontal(100, 200);
const QPoint kHorizontal(300, 200);
const QPoint kSagittal(500, 200);

// I rises 1 a sample, aVF falls 2, V1 + V2 rise 4 (odd sum: Z takes the
// integer part of the half sum), so Z rises 2.
LeadBufferSet Ramps() {
  LeadBufferSet leads{};
  for (int i = 0; i < kLeadSamples; ++i) {
    leads[kLeadI][i] = uint16_t(1000 + i);
    leads[kLeadAVF][i] = uint16_t(8000 - 2 * i);
    leads[kLeadV1][i] = uint16_t(1001 + 3 * i);
    leads[kLeadV2][i] = uint16_t(1000 + i);
  }
  return leads;
}

TEST(VectorLoopRules, ZoomStaysWithinOneToFiveAndSpacingFallsBackToThree) {
  EXPECT_EQ(VectorZoomDown(2), 1);
  EXPECT_EQ(VectorZoomDown(1), 1);
  EXPECT_EQ(VectorZoomUp(4), 5);
  EXPECT_EQ(VectorZoomUp(5), 5);
  const std::pair<int, int> spacing[] = {{1, 1}, {7, 7}, {10, 10}, {0, 3}, {11, 3}, {-4, 3}, {INT_MAX, 3}};
  for (const auto& [value, expected] : spacing) EXPECT_EQ(ProjectionSpacing(value), expected) << value;
}

TEST(VectorLoopRules, SpansComeFromTheWorkingPointsAndStayInsideTheRecord) {
  struct Case {
    const char* what;
    std::array<int32_t, 6> points;
    std::array<LoopSpan, 3> spans;
  };
  const Case cases[] = {
      {"a beat", {40, 67, 85, 115, 145, 205}, {{{40, 68}, {85, 115}, {145, 205}}}},
      // Unset points: every loop is one sample, the P loop still two.
      {"unset", {1, 1, 1, 1, 1, 1}, {{{1, 2}, {1, 1}, {1, 1}}}},
      {"end before start", {50, 40, 90, 80, 200, 150}, {{{50, 41}, {90, 80}, {200, 150}}}},
      // A P end on the record's last sample does not reach sample 3000.
      {"last sample", {2990, 2999, 2999, 2999, 2999, 2999}, {{{2990, 2999}, {2999, 2999}, {2999, 2999}}}},
      {"damaged", {-500, INT_MAX, INT_MIN, 4000, 3000, -1}, {{{0, 2999}, {0, 2999}, {2999, 0}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(VectorLoopSpans(c.points), c.spans) << c.what;
}

TEST(VectorLoopGeometry, LoopPointsAreScaledDifferencesFromTheLoopStart) {
  const LeadBufferSet leads = Ramps();
  EXPECT_EQ(VectorPlaneOrigin(VectorPlane::Frontal, kW, kH), kFrontal);
  EXPECT_EQ(VectorPlaneOrigin(VectorPlane::Horizontal, kW, kH), kHorizontal);
  EXPECT_EQ(VectorPlaneOrigin(VectorPlane::Sagittal, kW, kH), kSagittal);
  struct Case {
    VectorPlane plane;
    QPoint origin;
    int zoom;
    int i;  // the loop starts at sample 10
    QPoint expected;
  };
  // Three samples on: I −3, aVF +6, Z −6 from the start; at zoom 3 a
  // difference d is d × 3 / 2 truncated toward zero (−9 / 2 = −4).
  const Case cases[] = {
      {VectorPlane::Frontal, kFrontal, 3, 13, {96, 209}},
      {VectorPlane::Horizontal, kHorizontal, 3, 13, {296, 191}},
      {VectorPlane::Sagittal, kSagittal, 3, 13, {491, 209}},
      {VectorPlane::Frontal, kFrontal, 2, 13, {97, 206}},
      {VectorPlane::Frontal, kFrontal, 1, 11, {100, 201}},
      {VectorPlane::Sagittal, kSagittal, 5, 20, {450, 250}},
      {VectorPlane::Horizontal, kHorizontal, 2, 10, kHorizontal},  // the start is the origin
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VectorLoopPoint(leads, c.plane, c.origin, 10, c.i, c.zoom), c.expected)
        << static_cast<int>(c.plane) << " zoom " << c.zoom << " i " << c.i;
  }
}

// --- the picture ---------------------------------------------------------------

std::vector<RecordedLine> LinesIn(const RecordingCanvas& canvas, ColorValue color, int width,
                                  PenStyle style = PenStyle::Solid) {
  std::vector<RecordedLine> out;
  for (const RecordedLine& l : canvas.Lines()) {
    if (l.pen.color == color && l.pen.width == width && l.pen.style == style) out.push_back(l);
  }
  return out;
}

RecordingCanvas Draw(const LeadBufferSet& leads, const std::array<int32_t, 6>& points,
                     const VectorLoopOptions& options) {
  RecordingCanvas canvas(kW, kH);
  DrawVectorLoops(canvas, kW, kH, leads, points, options);
  return canvas;
}

TEST(VectorLoopPicture, LoopsRunFromEachOriginThroughTheirSamples) {
  VectorLoopOptions o;
  o.waveforms = false;
  o.pLoop = true;
  o.tLoop = true;
  const RecordingCanvas canvas = Draw(Ramps(), {40, 67, 85, 115, 145, 205}, o);
  const auto calls = canvas.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].op, CanvasOp::Rectangle);  // cleared first
  EXPECT_EQ(QRect(calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2), QRect(0, 0, kW, kH));
  EXPECT_EQ(calls[0].brush.color, clWhite);

  // One line per sample of the loop in each of the three planes.
  EXPECT_EQ(LinesIn(canvas, clGreen, 2).size(), 3u * 29);  // P: 40 .. 68
  const auto qrs = LinesIn(canvas, clRed, 2);
  ASSERT_EQ(qrs.size(), 3u * 31);  // 85 .. 115
  EXPECT_EQ(qrs[0].from, kFrontal);
  EXPECT_EQ(qrs[0].to, kFrontal);  // the first point is the loop start
  // At zoom 2 the last point of the frontal QRS loop is 30 samples on.
  EXPECT_EQ(qrs[30].to, QPoint(100 - 30, 200 + 60));
  EXPECT_EQ(qrs[31].from, kHorizontal);
  EXPECT_EQ(qrs[62].from, kSagittal);
  EXPECT_EQ(qrs[92].to, QPoint(500 - 60, 200 + 60));
  EXPECT_EQ(LinesIn(canvas, clBlue, 2).size(), 3u * 61);  // T: 145 .. 205
  EXPECT_TRUE(LinesIn(canvas, clWhite, 2).empty());

  EXPECT_EQ(canvas.TextStrings(),
            QStringList({"FRONTAL", "HORIZONTAL", "SAGITTAL", "D1", "AVF", "D1", "Z", "Z", "AVF"}));
  const auto texts = canvas.Texts();
  EXPECT_EQ(texts[0].pos, QPoint(75, 90));  // 3 × W / 24
  EXPECT_EQ(texts[4].pos, QPoint(100 - 10, 200 + 160));
  EXPECT_EQ(texts[6].pos, QPoint(300, 200 + 160));
  // Axis crosses, black, width 1.
  const auto axes = LinesIn(canvas, clBlack, 1);
  ASSERT_EQ(axes.size(), 6u);
  EXPECT_EQ(axes[0].from, QPoint(0, 200));
  EXPECT_EQ(axes[0].to, QPoint(200, 200));
  EXPECT_EQ(axes[5].from, QPoint(500, 50));
  EXPECT_EQ(axes[5].to, QPoint(500, 350));
}

TEST(VectorLoopPicture, UnsetPointsShrinkTheLoopsToTheOriginsAndUntickedLoopsAreWhite) {
  VectorLoopOptions o;  // P and T unticked, QRS ticked, waveforms on
  const RecordingCanvas canvas = Draw(Ramps(), {1, 1, 1, 1, 1, 1}, o);
  const auto white = LinesIn(canvas, clWhite, 2);
  ASSERT_EQ(white.size(), 3u * 2 + 3u * 1);  // P over samples 1 and 2, T over sample 1
  EXPECT_EQ(white[1].to, QPoint(99, 202));   // P's second sample: I +1, aVF −2
  for (const RecordedLine& l : LinesIn(canvas, clRed, 2)) EXPECT_EQ(l.from, l.to);
  // No projection line: the QRS span has no sample before its end.
  EXPECT_TRUE(LinesIn(canvas, clBlue, 1, PenStyle::Dot).empty());
}

TEST(VectorLoopPicture, ALoopWhoseEndLiesBeforeItsStartDrawsNothing) {
  VectorLoopOptions o;
  o.pLoop = o.tLoop = true;
  const RecordingCanvas canvas = Draw(Ramps(), {50, 40, 90, 80, 200, 150}, o);
  EXPECT_TRUE(LinesIn(canvas, clRed, 2).empty());
  EXPECT_TRUE(LinesIn(canvas, clBlue, 2).empty());
  EXPECT_TRUE(LinesIn(canvas, clGreen, 2).empty());  // nor the waveforms of the empty QRS
}

TEST(VectorLoopPicture, PointsPastTheRecordNeverReadBeyondItsLastSample) {
  LeadBufferSet leads{};
  for (auto& lead : leads) lead.fill(2000);
  for (auto& lead : leads) lead[kLeadSamples - 1] = 60000;  // sample 3000: not the record
  VectorLoopOptions o;
  o.pLoop = true;
  o.tLoop = true;
  o.waveforms = false;
  const RecordingCanvas canvas = Draw(leads, {2990, 2999, 2995, 40000, 2998, INT_MAX}, o);
  const std::set<std::pair<int, int>> origins = {{100, 200}, {300, 200}, {500, 200}};
  for (ColorValue color : {clGreen, clRed, clBlue}) {
    for (const RecordedLine& l : LinesIn(canvas, color, 2)) {
      EXPECT_TRUE(origins.count({l.to.x(), l.to.y()})) << l.to.x() << "," << l.to.y();
    }
  }
}

TEST(VectorLoopPicture, WaveformsAndProjectionLinesFollowTheBoxesAndSpacing) {
  const LeadBufferSet leads = Ramps();
  const std::array<int32_t, 6> points = {40, 67, 85, 115, 145, 205};  // QRS 85 .. 115
  struct Case {
    bool waveforms, qrs;
    int spacingValue;
    size_t waveLines;        // green: two waveforms of 31 points in three planes
    size_t projectionLines;  // blue dotted: two per step in three planes
  };
  const Case cases[] = {
      {true, true, 3, 3 * 2 * 31, 3 * 2 * 10},  // i = 85, 88, .. 112
      {true, true, 10, 3 * 2 * 31, 3 * 2 * 3},  // 85, 95, 105
      {true, true, 0, 3 * 2 * 31, 3 * 2 * 10},  // 0 spaces by 3
      {true, true, 1, 3 * 2 * 31, 3 * 2 * 30},
      {true, false, 3, 0, 0},  // waveforms need the QRS box
      {false, true, 3, 0, 0},
  };
  for (const Case& c : cases) {
    VectorLoopOptions o;
    o.waveforms = c.waveforms;
    o.qrsLoop = c.qrs;
    o.spacingValue = c.spacingValue;
    const RecordingCanvas canvas = Draw(leads, points, o);
    SCOPED_TRACE(::testing::Message() << c.waveforms << c.qrs << " spacing " << c.spacingValue);
    EXPECT_EQ(LinesIn(canvas, clGreen, 2).size(), c.waveLines);
    EXPECT_EQ(LinesIn(canvas, clBlue, 1, PenStyle::Dot).size(), c.projectionLines);
  }

  // The frontal plane at zoom 2: I's waveform downward from 230 above the
  // origin, aVF's to the right from 140 left of it; each projection line
  // ends on the loop point of its sample.
  VectorLoopOptions o;
  const RecordingCanvas canvas = Draw(leads, points, o);
  const auto wave = LinesIn(canvas, clGreen, 2);
  EXPECT_EQ(wave[0].from, kFrontal);
  EXPECT_EQ(wave[0].to, QPoint(100, 200 - 230));
  EXPECT_EQ(wave[30].to, QPoint(100 - 30, 200 - 230 + 30));
  EXPECT_EQ(wave[31].from, kFrontal);
  EXPECT_EQ(wave[31].to, QPoint(100 - 140, 200));
  EXPECT_EQ(wave[61].to, QPoint(100 - 140 + 30, 200 + 60));
  // Sagittal: aVF's waveform (lead b) comes first.
  EXPECT_EQ(wave[124].to, QPoint(500 + 100, 200));
  EXPECT_EQ(wave[155].to, QPoint(500, 200 + 100));
  const auto projections = LinesIn(canvas, clBlue, 1, PenStyle::Dot);
  // Sample 88 in the frontal plane: loop point (97, 206).
  EXPECT_EQ(projections[2].from, QPoint(100 - 139 + 3, 206));
  EXPECT_EQ(projections[2].to, QPoint(97, 206));
  EXPECT_EQ(projections[3].from, QPoint(97, 200 - 230 + 3));
  EXPECT_EQ(projections[3].to, QPoint(97, 206));
}

TEST(VectorLoopPicture, ABeatDrawsItsQrsLoopAwayFromTheOriginAndBackToIt) {
  // One R spike at sample 1000 on a flat record: at its peak I stands 200
  // counts up, II 400, so aVF (II − I / 2) 300; V1 60 % of 400 down and V2
  // 30 % down, so Z (their half sum) 180 down. At zoom 2 a count is a pixel.
  LeadBufferSet leads{};
  testing::MakeRecord(leads, {1000});
  DeriveLeads(leads, LeadIIIFallback::KeepSample);
  VectorLoopOptions o;
  o.waveforms = false;
  const RecordingCanvas canvas = Draw(leads, {900, 950, 990, 1010, 1100, 1200}, o);
  const auto qrs = LinesIn(canvas, clRed, 2);
  ASSERT_EQ(qrs.size(), 3u * 21);  // 990 .. 1010 in three planes
  struct Case {
    const char* plane;
    size_t first;  // the plane's first line
    QPoint origin, atR;
  };
  const Case cases[] = {
      {"frontal", 0, kFrontal, {100 + 200, 200 + 300}},      // right and down
      {"horizontal", 21, kHorizontal, {300 + 200, 200 - 180}},
      {"sagittal", 42, kSagittal, {500 - 180, 200 + 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    EXPECT_EQ(qrs[c.first].to, c.origin);       // the flat onset
    EXPECT_EQ(qrs[c.first + 10].to, c.atR);     // sample 1000
    EXPECT_EQ(qrs[c.first + 20].to, c.origin);  // the loop closes on the flat end
  }
}

}  // namespace
}  // namespace vantrel
