// The exercise averages of the parallel-port window: the two array routines,
// which beats are summed and how, and what is drawn.

#include "acquisition/slope_averages.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace vantrel {
namespace {

TEST(SlopeAverages, SubtractMinimumStartsFrom30000) {
  std::vector<int32_t> a = {500, -20, 7, 300};
  SubtractMinimum(a, 3);
  EXPECT_EQ(a, (std::vector<int32_t>{521, 1, 28, 321}));
  // Every value above 30000: the start value is the minimum.
  std::vector<int32_t> high = {30005, 40000};
  SubtractMinimum(high, 1);
  EXPECT_EQ(high, (std::vector<int32_t>{6, 10001}));
  // Only a[0..n] take part.
  std::vector<int32_t> part = {10, 20, -500};
  SubtractMinimum(part, 1);
  EXPECT_EQ(part, (std::vector<int32_t>{1, 11, -500}));
}

TEST(SlopeAverages, SmoothSixPointsTakesTheSixThatFollowUnchanged) {
  std::vector<int32_t> a = {0, 6, 12, 18, 24, 30, 36, 42, 48};
  SmoothSixPoints(a, 8);
  // a[0] = (6 + ... + 36) / 6 = 21, a[1] = 27, a[2] = 33; the last six stay.
  EXPECT_EQ(a, (std::vector<int32_t>{21, 27, 33, 18, 24, 30, 36, 42, 48}));
  std::vector<int32_t> negative = {0, -1, -1, -1, -1, -1, -2};
  SmoothSixPoints(negative, 6);
  EXPECT_EQ(negative[0], -7 / 6);  // truncated toward zero: -1
  for (int n : {0, 3, 5}) {
    std::vector<int32_t> small = {9, 1, 2, 3, 4, 5, 6};
    SmoothSixPoints(small, n);
    EXPECT_EQ(small, (std::vector<int32_t>{9, 1, 2, 3, 4, 5, 6})) << n;
  }
}

// Buffers where lead L holds 100 × (L + 1) + (i mod 7) at sample i.
std::unique_ptr<LeadBufferSet> Ramps() {
  auto leads = std::make_unique<LeadBufferSet>();
  for (int l = 0; l < kLeadCount; ++l)
    for (int i = 0; i < kLeadSamples; ++i) (*leads)[l][i] = uint16_t(100 * (l + 1) + i % 7);
  return leads;
}

TEST(SlopeAverages, SumsTheTriplesLeadsOverTheBeatsScaledToFive) {
  auto leads = Ramps();
  // One beat at R = 703 (R - 60 = 643 = 7 × 91 + 6): sample k of the sum is
  // lead value at 643 + k, times five.
  SlopeBeatList one;
  one.rPeaks[0] = 703;
  one.count = 1;
  SlopeAverageSet sums{};
  ASSERT_TRUE(SlopeAverageSums(*leads, one, 3, sums));  // V4 V5 V6
  // The raw sums are 5 × (100 (L + 1) + (6 + k) mod 7); after SubtractMinimum
  // they are 5 × ((6 + k) mod 7) + 1, then smoothed: mean of six of seven
  // residues 0..6 around 3, ×5 + 1.
  std::array<int32_t, kSlopeAverageLength> expected{};
  for (int k = 0; k < kSlopeAverageLength; ++k) expected[k] = 5 * ((6 + k) % 7) + 1;
  for (int k = 0; k + 6 < kSlopeAverageLength; ++k) {
    int32_t s = 0;
    for (int j = 1; j <= 6; ++j) s += expected[k + j];
    expected[k] = s / 6;
  }
  for (int m = 0; m < 3; ++m) EXPECT_EQ(sums[m], expected) << m;

  // Five beats: the same shape, no scaling.
  SlopeBeatList five;
  for (int k = 0; k < 5; ++k) five.rPeaks[k] = 703 + 7 * k;
  five.count = 5;
  SlopeAverageSet fiveSums{};
  ASSERT_TRUE(SlopeAverageSums(*leads, five, 3, fiveSums));
  EXPECT_EQ(fiveSums[0], expected);
}

TEST(SlopeAverages, D3IsTheDifferenceOfIIAndIAndNoBeatDrawsNothing) {
  auto leads = std::make_unique<LeadBufferSet>();
  for (int i = 0; i < kLeadSamples; ++i) {
    (*leads)[kLeadI][i] = uint16_t(2000 + (i % 3) * 10);
    (*leads)[kLeadII][i] = 1000;  // below I: II - I is negative
  }
  SlopeBeatList beats;
  beats.rPeaks = {300, 600, 900, 1200, 1500};
  beats.count = 5;
  SlopeAverageSet sums{};
  ASSERT_TRUE(SlopeAverageSums(*leads, beats, 1, sums));  // D1 D2 D3
  for (int k = 0; k < kSlopeAverageLength; ++k) {
    EXPECT_GE(sums[2][k], 1) << k;
    EXPECT_GE(sums[0][k], 1) << k;
  }
  // I rises where II - I falls: the same residues, mirrored.
  EXPECT_EQ(sums[0][kSlopeAverageLength - 1] + sums[2][kSlopeAverageLength - 1], 2 + 5 * 20);

  SlopeBeatList none;
  sums[0][5] = 77;
  EXPECT_FALSE(SlopeAverageSums(*leads, none, 1, sums));
  EXPECT_EQ(sums[0][5], 0);
}

TEST(SlopeAverages, TripleCaptionsNameTheAveragedLeads) {
  const std::array<std::array<const char*, 3>, 8> expected = {{{"D2", "V2", "V5"},
                                                               {"D1", "D2", "D3"},
                                                               {"V1", "V2", "V3"},
                                                               {"V4", "V5", "V6"},
                                                               {"D2", "V1", "V5"},
                                                               {"D2", "V1", "V6"},
                                                               {"D2", "V2", "V5"},
                                                               {"D2", "V2", "V6"}}};
  for (int item = 0; item < 8; ++item) {
    const std::array<QString, 3> captions = TripleLeadCaptions(item);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(captions[m], QLatin1String(expected[item][m])) << item;
  }
}

TEST(SlopeAverages, TheRightFifthIsFramedGriddedAndDrawn) {
  ImageCanvas canvas(500, 440, 0xFFFFFF);
  SlopeAverageSet sums{};
  for (auto& s : sums) s.fill(13 * 10);  // drawn 10 pixels below each row
  SlopeAverageLayout layout;
  layout.rowHeight = 40;
  layout.labelPanelWidth = 20;
  layout.gridColour = 0x00FF00;
  layout.penColour = 0x0000FF;
  DrawSlopeAverages(canvas, sums, false, layout);
  const int x0 = 400;
  EXPECT_EQ(canvas.Pixel(x0, 202), 0x000000);                  // the black line at x0
  EXPECT_EQ(canvas.Pixel(x0 + 12 * 80 / 180, 4), 0x00FF00);  // grid column k = 12, row j = 1
  EXPECT_EQ(canvas.Pixel(450, 2 * 40 + 10), 0xFFFFFF);  // no traces without beats
  DrawSlopeAverages(canvas, sums, true, layout);
  for (int row : {2, 4, 8}) EXPECT_EQ(canvas.Pixel(450, row * 40 + 10), 0x0000FF) << row;
  EXPECT_EQ(canvas.Pixel(300, 90), 0xFFFFFF);  // left of the fifth: untouched
}

}  // namespace
}  // namespace vantrel
