// The 10-second pages: two jobs of one page each, the limb leads then the
// chest leads over the whole record, the vector inset on page 1 only, the
// same report on both, PageOffset reset, and a failure in the second job.

#include <gtest/gtest.h>

#include "output/page_report.h"
#include "output/print_page10.h"
#include "platform/errors.h"
#include "tests/output/print_fixture.h"
#include "core/settings.h"

namespace vantrel {
namespace {

class PrintPage10Test : public testing::PrintTest {
 protected:
  PrintPage10Test() { UseAwkwardPage(); }
  void Print(const PrintProgress& progress = {}) { PrintEcgPages10(state, Printer(), progress); }
};

TEST_F(PrintPage10Test, PrintsTwoPagesOfSixLeadsWithTheInsetOnPageOneOnly) {
  state.PageOffset = 2250;
  state.settings.Filter = 1;
  const LeadSamples leadI = state.LeadBuffers[kLeadI];
  Print();
  EXPECT_EQ(state.PageOffset, 0);
  ASSERT_EQ(Printer().Jobs().size(), 2u);
  for (int job = 0; job < 2; ++job) {
    SCOPED_TRACE(job + 1);
    EXPECT_TRUE(Printer().Jobs()[job].ended);
    ASSERT_EQ(Printer().Jobs()[job].pages.size(), 1u);
    const RecordingCanvas& page = Page(job);
    const std::vector<CanvasCall> lines = page.CallsOf(CanvasOp::Polyline);
    // Six leads over samples 7..2990 from W / 30, rows 3k × H / 26 + H / 30.
    EXPECT_EQ(lines[0].points.size(), 2985u);
    EXPECT_EQ(lines[0].points[0], QPoint(109, 85));
    EXPECT_EQ(lines[5].points[0].y(), 1471 + 85);  // row 15 × H / 26
    EXPECT_EQ(lines[6].points.front(), QPoint(3128, 98));  // the pulses follow
    EXPECT_EQ(TextAt(page, 1649, 0), job == 0 ? "D1" : "V1");
    EXPECT_EQ(TextAt(page, 1649, 1471), job == 0 ? "AVF" : "V6");
    EXPECT_EQ(TextAt(page, 131, 1842), Report()[0]);
    EXPECT_EQ(TextAt(page, 1319, 2338), StringText(3138));
    EXPECT_EQ(TextAt(page, 1979, 2480), PageFooterText());
    EXPECT_EQ(TextAt(page, 2639, 1913), job == 0 ? "FRONTAL VECTOR" : "");
    EXPECT_EQ(TextAt(page, 2639, 2480), job == 0 ? "QRS red T blue" : "");
    EXPECT_EQ(lines.size(), job == 0 ? 14u : 12u);  // six leads, six pulses, and page 1's loops
  }
  // Lead I is filtered once per page. Its plateau of 101 over samples
  // 300 .. 399 under the six-point mean (each sample the mean of the six
  // after it): once it rises 16, 33, 50, 67, 84 over 294 .. 298 and falls
  // back over 394 .. 398; twice it rises over 288 .. 297 and is 101 from 298
  // to 387 (the flat at 0 both times).
  ASSERT_EQ(leadI[300], testing::kFlat + testing::kPlateau);
  const LeadSamples& I = state.LeadBuffers[kLeadI];
  const std::pair<int, int> twice[] = {{287, 0},   {288, 2},   {289, 8},    {290, 16},  {291, 27},  {292, 41},
                                       {293, 58},  {294, 72},  {295, 84},   {296, 92},  {297, 98},  {298, 101},
                                       {387, 101}, {388, 98},  {392, 58},   {397, 2},   {398, 0}};
  for (const auto& [sample, value] : twice) EXPECT_EQ(I[size_t(sample)], value) << sample;
  for (int i = 0; i < kLeadSamples; ++i) {
    if (i < 288 || i > 397) {
      EXPECT_EQ(I[size_t(i)], 0) << i;
    }
  }
}

TEST_F(PrintPage10Test, AFailureInTheSecondJobLeavesTheFirstPagePrinted) {
  EXPECT_THROW(Print([this](int position) {
                 if (position == 10) Printer().FailNextBeginDoc(QStringLiteral("Out of paper"));
               }),
               PlatformError);
  ASSERT_EQ(Printer().Jobs().size(), 1u);
  EXPECT_TRUE(Printer().Jobs()[0].ended);
  EXPECT_FALSE(Printer().Printing());
  EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);
}

}  // namespace
}  // namespace vantrel
