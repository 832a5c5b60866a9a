// The filter test bench: its interference table and test signal, how the
// disturbance is laid on V6, how well each Filter setting takes the
// disturbance out again, and that repeated runs leave V6 filtered once.

#include <algorithm>

#include <gtest/gtest.h>

#include "core/signal_helpers.h"
#include "display/filter_bench.h"
#include "platform/canvas.h"
#include "platform/errors.h"

namespace vantrel {
namespace {

LeadSamples Flat(uint16_t value) {
  LeadSamples lead;
  lead.fill(value);
  return lead;
}

TEST(FilterBench, InterferenceTableAndTestSignalAreRoundedSines) {
  const InterferenceTable t = MakeInterferenceTable(130);
  const std::pair<int, int> table[] = {{0, 0}, {20, 65}, {60, 130}, {120, 0}, {180, -130}, {1240, 113}};
  for (const auto& [i, value] : table) EXPECT_EQ(t[i], value) << i;
  const InterferenceTable none = MakeInterferenceTable(0);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](int32_t v) { return v == 0; }));

  const LeadSamples s = MakeFilterTestSignal();
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], 65);
  EXPECT_EQ(s[3], 130);
  EXPECT_EQ(s[9], 65536 - 130);  // negative values wrap
  EXPECT_EQ(s[3000], 0);
}

TEST(FilterBench, DisturbanceIsSubtractedFromV6OverTheDrawnSamplesOnly) {
  // Amplitude 0: V6 + 50 over 0..2000, the test signal after.
  const LeadSamples undisturbed = DisturbedSignal(Flat(2000), 0);
  const LeadSamples signal = MakeFilterTestSignal();
  for (int i : {0, 1000, 2000}) EXPECT_EQ(undisturbed[i], 2050) << i;
  for (int i : {2001, 2500, 3000}) EXPECT_EQ(undisturbed[i], signal[i]) << i;

  // Sample i uses table entry (20·i mod 120) + 55 + i / 15.
  const InterferenceTable t = MakeInterferenceTable(130);
  const LeadSamples disturbed = DisturbedSignal(Flat(2000), 130);
  struct Case {
    int i, k;
  };
  for (const Case& c : {Case{0, 55}, Case{1, 75}, Case{6, 55}, Case{15, 116}, Case{2000, 228}}) {
    EXPECT_EQ(disturbed[c.i], 2050 - std::abs(t[c.k])) << c.i;
  }
  // Below zero the sample wraps, as a 16-bit sample does.
  EXPECT_EQ(DisturbedSignal(Flat(0), 130)[0], uint16_t(50 - std::abs(t[55])));
}

int Ripple(const LeadSamples& x, int from, int to) {
  const auto [lo, hi] = std::minmax_element(x.begin() + from, x.begin() + to + 1);
  return *hi - *lo;
}

TEST(FilterBench, SixPointMeanRemovesTheMainsDisturbanceTheOthersDoNot) {
  // Ripple of the filtered disturbed flat lead over samples 100..1900.
  struct Case {
    int filter;
    int amplitude;
    int minRipple;
    int maxRipple;
  };
  const Case cases[] = {
      {0, 130, 117, 130},  // untouched: nearly the whole amplitude
      {1, 130, 0, 4},      // one period of 50 Hz averaged away
      {2, 130, 20, 40},    // five points miss a sixth of the period
      {1, 300, 0, 15},
      {0, 0, 0, 0},
      {1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    LeadSamples x = DisturbedSignal(Flat(2048), c.amplitude);
    FilterLead(x, kFilterTestChannelCode, c.filter);
    const int ripple = Ripple(x, 100, 1900);
    EXPECT_GE(ripple, c.minRipple) << "Filter " << c.filter << ", A " << c.amplitude;
    EXPECT_LE(ripple, c.maxRipple) << "Filter " << c.filter << ", A " << c.amplitude;
  }
}

TEST(FilterBench, RunsLeaveV6FilteredOnceAndRepeatTheSamePicture) {
  // A saw of period six: 2000, 2040, .. 2200. Its lowest value off and the
  // six-point mean taken, V6 filtered once is 100 (the saw's mean) throughout.
  LeadSamples asOpened;
  for (int i = 0; i < kLeadSamples; ++i) asOpened[i] = uint16_t(2000 + (i % 6) * 40);
  const auto filteredOnce = [](const LeadSamples& v6) {
    return std::all_of(v6.begin(), v6.end(), [](uint16_t v) { return v == 100; });
  };

  LeadSamples v6 = asOpened;
  RecordingCanvas first(1024, 768);
  RunFilterTest(first, 1024, 768, v6, asOpened, 130, 1);
  EXPECT_TRUE(filteredOnce(v6));
  RecordingCanvas second(1024, 768);
  RunFilterTest(second, 1024, 768, v6, asOpened, 130, 1);
  EXPECT_TRUE(filteredOnce(v6));
  RecordingCanvas third(1024, 768);
  RunFilterTest(third, 1024, 768, v6, asOpened, 130, 1);
  EXPECT_TRUE(filteredOnce(v6));

  // Cleared, then three traces of 2001 samples from (0, 150): disturbed
  // (black), filtered V6 (red), filtered disturbed (black).
  const auto lines = second.Lines();
  ASSERT_EQ(lines.size(), 3u * 2001);
  EXPECT_EQ(second.Calls()[0].op, CanvasOp::Rectangle);
  EXPECT_EQ(lines[0].from, QPoint(0, 150));
  EXPECT_EQ(lines[2001].pen.color, clRed);
  EXPECT_EQ(lines[2001 + 1000].to, QPoint(500, 100 / 2 + 120));  // (i / 2, V6(i) / 2 + 120)
  EXPECT_EQ(lines[4002].pen.color, clBlack);
  // The first run drew the disturbance on the lead as opened; from the
  // second on, on the once-filtered lead, and every later run alike. Sample
  // 10 takes table entry 80 + 55 = 135, |130 sin(135π/120)| = 50, which the
  // added 50 makes up: V6(10) itself, 2160 as opened and 100 filtered, drawn
  // 120 higher.
  EXPECT_EQ(first.Lines()[10].to, QPoint(5, 2160 - 120));
  EXPECT_EQ(lines[10].to, QPoint(5, 100 - 120));
  const auto thirdLines = third.Lines();
  ASSERT_EQ(thirdLines.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(thirdLines[i].to, lines[i].to) << i;
  }
}

TEST(FilterBench, ADisturbanceBelowZeroIsDrawnWhereItLiesAndFilteredAsItsWrappedSample) {
  const LeadSamples v6 = Flat(10);
  RecordingCanvas canvas(1024, 768);
  LeadSamples shown = v6;
  RunFilterTest(canvas, 1024, 768, shown, v6, 130, 1);
  const InterferenceTable t = MakeInterferenceTable(130);
  // Sample 0: 10 − |T(55)| + 50 = 10 − 129 + 50 = −69 (130 sin(55π/120) =
  // 128.9) is drawn at −69 − 120, not 65467 − 120.
  ASSERT_EQ(DisturbedValue(v6, t, 0), -69);
  EXPECT_EQ(canvas.Lines()[0].to, QPoint(0, -69 - 120));
  for (int i = 0; i < 2001; ++i) ASSERT_LT(canvas.Lines()[i].to.y(), 0) << i;
  // The filtered disturbed trace is that of the wrapped samples.
  LeadSamples filtered = DisturbedSignal(v6, 130);
  EXPECT_EQ(filtered[0], 65467);  // −69 + 65536
  FilterLead(filtered, kFilterTestChannelCode, 1);
  EXPECT_EQ(canvas.Lines()[4002 + 100].to.y(), filtered[100] / 2 + 350);
}

TEST(FilterBench, AmplitudeMustBeAnInteger) {
  EXPECT_EQ(DisturbanceAmplitudeOf("130"), 130);
  EXPECT_EQ(DisturbanceAmplitudeOf("  42 "), 42);
  EXPECT_EQ(DisturbanceAmplitudeOf("-7"), -7);
  // Read as every integer box of the programs reads one (hexadecimal too).
  EXPECT_EQ(DisturbanceAmplitudeOf("$20"), 32);
  for (const char* bad : {"", "abc", "1.5", "12x"}) {
    EXPECT_THROW(DisturbanceAmplitudeOf(QString::fromLatin1(bad)), ConvertError) << bad;
  }
}

}  // namespace
}  // namespace vantrel
