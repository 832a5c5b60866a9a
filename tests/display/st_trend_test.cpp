// The ST trend: the per-record tables (ST per lead, heart rate, workload,
// pressures) with their plausibility rules, and where the trend lines land,
// on synthetic exercise recordings written to disk.

#include "display/st_trend.h"

#include <gtest/gtest.h>

#include <QDir>

#include "core/recording_check.h"
#include "core/recording_loader.h"
#include "platform/binary_file.h"
#include "platform/canvas.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// --- the rules on their own --------------------------------------------------------

TEST(StTrendRules, MeanStDeviationUsesOnlyBeatsWellInsideTheRecord) {
  LeadSamples lead{};
  lead.fill(1000);
  // Beat at 100: 60 ms after R the lead is 1040, 80 ms (ST60) later 1010.
  lead[118] = 1040;
  lead[136] = 1010;
  lead[142] = 1000;
  std::array<int, 61> peaks{};
  peaks.fill(1);
  EXPECT_EQ(MeanStDeviation(lead, peaks, kSt60Offset), 0);  // no beat: 0, not a division by zero
  peaks[0] = 100;
  EXPECT_EQ(MeanStDeviation(lead, peaks, kSt60Offset), 30);
  EXPECT_EQ(MeanStDeviation(lead, peaks, kSt80Offset), 40);
  // A beat whose second point would lie at 2950 or later is left out.
  peaks[1] = 2950 - kSt60Offset;
  EXPECT_EQ(MeanStDeviation(lead, peaks, kSt60Offset), 30);
  peaks[1] = 2949 - kSt60Offset;  // counted: a flat difference of 0
  EXPECT_EQ(MeanStDeviation(lead, peaks, kSt60Offset), 15);
}

TEST(StTrendRules, PlausibilityDiffersForTheFirstRecord) {
  struct Case {
    const char* what;
    StTrendRecord in;
    bool first;
    StTrendRecord out;
  };
  auto record = [](int st, int rate, int work, int p1, int p2) {
    StTrendRecord r;
    r.st.fill(st);
    r.rate = rate;
    r.workload = work;
    r.pressure1 = p1;
    r.pressure2 = p2;
    return r;
  };
  const Case cases[] = {
      {"plausible first", record(250, 220, 400, 260, 180), true, record(250, 220, 400, 260, 180)},
      {"implausible first", record(-251, 221, 401, 261, 181), true, record(0, 72, 1, 140, 80)},
      {"slow first", record(0, 29, 300, 120, 80), true, record(0, 72, 300, 120, 80)},
      {"later keeps ST and low rates", record(-400, 29, 250, 250, 180), false, record(-400, 29, 250, 250, 180)},
      {"later out of range", record(0, 221, 300, 251, 181), false, record(0, 72, 1, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StTrendRecord r = c.in;
    ApplyStTrendPlausibility(r, c.first);
    EXPECT_EQ(r.st, c.out.st);
    EXPECT_EQ(r.rate, c.out.rate);
    EXPECT_EQ(r.workload, c.out.workload);
    EXPECT_EQ(r.pressure1, c.out.pressure1);
    EXPECT_EQ(r.pressure2, c.out.pressure2);
  }
}

TEST(StTrendRules, SystolicJumpsOfMoreThan80AreDrawnAtThePreviousValue) {
  std::vector<StTrendRecord> records(6);
  const int p1[] = {140, 20, 100, 181, 61, 150};
  for (int i = 0; i < 6; ++i) records[i].pressure1 = p1[i];
  // The first two are drawn as measured; 100 is exactly 80 above 20 and
  // stays; 181 jumps 81 and is drawn at 100, so 61 is measured against 100
  // and kept, and 150 (89 above it) is drawn at 61.
  EXPECT_EQ(DrawnSystolicPressures(records), (std::vector<int>{140, 20, 100, 100, 61, 61}));
}

TEST(StTrendRules, TimeAxisHoldsFortyMinutesAndAnyLongerRecordingWhole) {
  // The first panel of a 1024-wide window: from W / 36 = 28 to W / 4 = 256;
  // 40 minutes (240 records) span 1024 × 240 / 1100 = 223.
  const int w = 1024;
  const int x0 = 28;
  const int panelEnd = 256;
  struct Case {
    int records;
    int lastX;
    std::array<int, 5> minutes;
  };
  const Case cases[] = {
      {1, x0, {0, 10, 20, 30, 40}},
      {241, 251, {0, 10, 20, 30, 40}},
      {360, 251, {0, 14, 29, 44, 59}},    // 60 minutes
      {1000, 251, {0, 41, 83, 124, 166}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    EXPECT_EQ(StTrendX(x0, w, c.records - 1, c.records), c.lastX);
    EXPECT_LE(c.lastX, panelEnd);
    EXPECT_EQ(StTrendAxisMinutes(c.records), c.minutes);
  }
  // Up to 40 minutes a record keeps its place whatever the length.
  EXPECT_EQ(StTrendX(x0, w, 100, 3), 28 + 93);  // 1024 × 100 / 1100
  EXPECT_EQ(StTrendX(x0, w, 100, 241), 28 + 93);
}

// --- whole recordings ----------------------------------------------------------------

// An exercise recording whose record r beats at rateOf(r) and carries the
// exercise values of `values(r)` in the auxiliary channel's tail. The T wave
// starts 25 samples after R, so the ST segment slopes: a positive ST
// deviation in I and II, none in III (II − I).
class StTrendRecordingTest : public ::testing::Test {
 protected:
  struct Exercise {
    int workload, pressure1, pressure2;
  };

  void Write(int records, const std::function<int(int)>& rateOf, const std::function<Exercise(int)>& values) {
    std::vector<EcgRecordData> data;
    for (int r = 0; r < records; ++r) {
      fixtures::SyntheticEcgParams params;
      params.heartRate = rateOf(r);
      params.shape.tOnset = 25;
      EcgRecordData record = fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params));
      ChannelSamples& aux = record.Channels[kChannelAux];
      const Exercise e = values(r);
      const int pairs[][2] = {{2992, e.pressure2}, {2994, e.pressure1}, {2996, e.workload}};
      for (const auto& [at, value] : pairs) {
        aux[at] = static_cast<uint16_t>(value / 256);
        aux[at + 1] = static_cast<uint16_t>(value % 256);
      }
      data.push_back(record);
    }
    const QString dir = prefix.Path() + "/c/Work";
    QDir().mkpath(dir);
    fixtures::WriteRecordingFile(dir + "/ex.ecg", data);
    ASSERT_TRUE(state.currentDir.Set(dir));
    state.CurrentEcgFile = "ex.ecg";
    state.RecordIndex = 0;
    state.PageCount = records * 4;
    state.settings.Filter = 0;
    ASSERT_TRUE(LoadEcgRecord(state));
  }

  testing::TempPrefix prefix;
  AppState state;
};

TEST_F(StTrendRecordingTest, ThreeRecordsGiveThreeRowsAndLeaveTheRecordingAsItWas) {
  const int rates[] = {60, 80, 100};
  const Exercise values[] = {{300, 265, 85}, {300, 160, 85}, {50, 170, 90}};
  Write(3, [&](int r) { return rates[r]; }, [&](int r) { return values[r]; });
  state.RecordIndex = 2;
  ASSERT_TRUE(LoadEcgRecord(state));
  const LeadBufferSet before = state.LeadBuffers;
  const int heartRate = state.HeartRate;

  const std::vector<StTrendRecord> st60 = MeasureStTrend(state, kSt60Offset, {});
  const std::vector<StTrendRecord> st80 = MeasureStTrend(state, kSt80Offset, {});

  ASSERT_EQ(st60.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_NEAR(st60[r].rate, rates[r], 3);
    EXPECT_GT(st60[r].st[kLeadI], 0);
    EXPECT_GT(st60[r].st[kLeadII], 0);
    EXPECT_EQ(st60[r].st[kLeadIII], 0);
    // Twenty milliseconds further up the T wave.
    EXPECT_GT(st80[r].st[kLeadII], st60[r].st[kLeadII]);
  }
  // Workload 300 is kept at rest and dropped later; the first systolic 265
  // is implausible at rest.
  EXPECT_EQ(st60[0].workload, 300);
  EXPECT_EQ(st60[1].workload, 1);
  EXPECT_EQ(st60[2].workload, 50);
  EXPECT_EQ((std::array{st60[0].pressure1, st60[1].pressure1, st60[2].pressure1}), (std::array{140, 160, 170}));
  EXPECT_EQ((std::array{st60[0].pressure2, st60[1].pressure2, st60[2].pressure2}), (std::array{85, 85, 90}));
  // The viewer's record is still the one in memory.
  EXPECT_EQ(state.RecordIndex, 2);
  EXPECT_EQ(state.LeadBuffers, before);
  EXPECT_EQ(state.HeartRate, heartRate);
}

// The trend reads every record of the file, but the record a later command
// checks is still the one on screen: another tool's rewrite of its samples
// is refused, however the trend read the others.
TEST_F(StTrendRecordingTest, TheRecordOnScreenStaysTheOneACommandChecks) {
  Write(3, [](int) { return 70; }, [](int) { return Exercise{100, 140, 80}; });
  const QString path = state.currentDir.Resolve(state.CurrentEcgFile);
  ASSERT_TRUE(LoadRecordingFile(state, path));
  MeasureStTrend(state, kSt60Offset, {});
  {
    BinaryFile file(path, BinaryFile::Mode::ReadWrite);
    const char sample[2] = {0x7f, 0x01};
    file.WriteAt(ChannelOffset(kChannelV3) + 2 * 1500, sample, 2);
  }
  EXPECT_THROW(LoadShownRecordingFile(state, path), RecordingReplaced);
}

TEST_F(StTrendRecordingTest, AnHourLongRecordingIsMeasuredAndDrawnWhole) {
  constexpr int kRecords = 360;
  Write(kRecords, [](int r) { return 60 + r / 12; },  // a beat faster every two minutes
        [](int r) { return Exercise{r / 6 * 4, 120 + r / 12, 80}; });

  const std::vector<StTrendRecord> records = MeasureStTrend(state, kSt60Offset, {});
  ASSERT_EQ(records.size(), size_t(kRecords));
  EXPECT_NEAR(records.back().rate, 60 + 359 / 12, 3);
  EXPECT_EQ(records.back().workload, 359 / 6 * 4);
  EXPECT_EQ(records.back().pressure1, 120 + 359 / 12);

  // Known rates at the ends of the table for the drawing below.
  std::vector<StTrendRecord> drawn = records;
  drawn.front().rate = 60;
  drawn.back().rate = 121;
  const int w = 1024;
  const int h = 576;
  RecordingCanvas canvas(w, h);
  DrawStTrendLines(canvas, state, drawn, w, h);
  const auto lines = canvas.CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(lines.size(), 16u);
  for (const CanvasCall& line : lines) {
    EXPECT_EQ(line.pen.color, clRed);
    // Start point, then one point per drawn record, the last at the end of
    // its panel's 40-minute scale.
    ASSERT_GE(line.points.size(), size_t(kRecords));
    // Panels start at 28 + 256 p; 40 minutes span 223.
    EXPECT_EQ((line.points.back().x() - 28) % 256, 223);
  }
  // The heart rate: the start point and every record; the last record at the
  // end of the 40-minute scale of its panel.
  const std::vector<QPoint>& rate = lines[12].points;
  ASSERT_EQ(rate.size(), size_t(kRecords + 1));
  EXPECT_EQ(rate.back().x(), 28 + 223);
  // A rate r lies 4H × r div 3872 above the base 96u = 576: 60 beats 35
  // above (4 × 576 × 60 = 138240 = 35.7 × 3872), 121 beats 72 (3872 = 32 × 121).
  EXPECT_EQ(rate.front().y(), 576 - 35);
  EXPECT_EQ(rate[1].y(), 576 - 35);
  EXPECT_EQ(rate.back().y(), 576 - 72);
}

TEST_F(StTrendRecordingTest, EveryTrendOfAOneRecordFileShowsOnThePage) {
  // The most common recording: a single 10-second ECG.
  Write(1, [](int) { return 72; }, [](int) { return Exercise{100, 150, 90}; });
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1024, 576}, std::pair{1600, 900}}) {
    SCOPED_TRACE(w);
    RecordingCanvas calls(w, h);
    ImageCanvas picture(w, h);
    for (Canvas* canvas : {static_cast<Canvas*>(&calls), static_cast<Canvas*>(&picture)}) {
      DrawStTrend(*canvas, state, 50, w, h, {});
    }
    // Twelve leads, heart rate, workload and both pressures: each shows red
    // at the place of its one record.
    const auto lines = calls.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(lines.size(), 16u);
    for (size_t n = 0; n < lines.size(); ++n) {
      SCOPED_TRACE(n);
      ASSERT_FALSE(lines[n].points.empty());
      const QPoint at = lines[n].points.front();
      int red = 0;
      for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) red += picture.Pixel(at.x() + dx, at.y() + dy) == clRed ? 1 : 0;
      }
      EXPECT_GE(red, 9);
    }
  }
}

TEST_F(StTrendRecordingTest, AOneRecordFileIsDrawnWithAThickPen) {
  Write(1, [](int) { return 72; }, [](int) { return Exercise{0, 0, 0}; });
  RecordingCanvas canvas(800, 600);
  DrawStTrend(canvas, state, 51, 800, 600, {});
  const auto lines = canvas.CallsOf(CanvasOp::Polyline);
  ASSERT_FALSE(lines.empty());
  for (const CanvasCall& line : lines) EXPECT_EQ(line.pen.width, 5);
  // The header lines and the row titles are on the page.
  QStringList texts;
  for (const CanvasCall& t : canvas.CallsOf(CanvasOp::TextOut)) texts << t.text;
  for (const char* title : {"FREQ", "Watt/sec", "RR", "D1", "AVF", "V6", "+4", " 25", "40"}) {
    EXPECT_TRUE(texts.contains(QString::fromLatin1(title))) << title;
  }
}

// The window's size takes in its frame and menu bar; the canvas inside is
// narrower and lower. The fourth column, its scale and its time labels end
// inside the canvas, not past its right edge, and the heart-rate row above
// its bottom.
TEST_F(StTrendRecordingTest, ThePageEndsInsideTheCanvas) {
  Write(3, [](int) { return 72; }, [](int) { return Exercise{50, 140, 80}; });
  for (int viewMode : {50, 51}) {
    RecordingCanvas canvas(1262, 900);
    DrawStTrend(canvas, state, viewMode, 1279, 1023, {});
    int right = 0;
    int bottom = 0;
    for (const CanvasCall& c : canvas.Calls()) {
      if (c.op == CanvasOp::Rectangle || c.op == CanvasOp::LineTo) {
        right = std::max({right, c.x1, c.x2});
        bottom = std::max({bottom, c.y1, c.y2});
      }
      for (const QPoint& p : c.points) right = std::max(right, p.x());
      if (c.op == CanvasOp::TextOut) {  // the header lines are padded with blanks
        EXPECT_LE(c.x1 + canvas.TextWidth(c.text.trimmed()), canvas.Width())
            << viewMode << " \"" << c.text.toStdString() << '"';
      }
    }
    EXPECT_LE(right, canvas.Width()) << viewMode;
    EXPECT_GT(right, canvas.Width() * 9 / 10) << viewMode;  // the page still spans the canvas
    EXPECT_LE(bottom, canvas.Height()) << viewMode;
    EXPECT_GT(bottom, canvas.Height() * 9 / 10) << viewMode;
  }
}

}  // namespace
}  // namespace vantrel
