// The 10-second pages: two jobs of one page each, the limb leads then the
// chest leads over the whole record, the vector inset on page 1 only, the
// same report on both, PageOffset reset, and a failure in the second job.

#include <gtest/gtest.h>

#include "core/signal_helpers.h"
#include "output/page_report.h"
#include "output/print_page10.h"
#include "platform/errors.h"
#include "tests/output/print_fixture.h"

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
    EXPECT_EQ(lines[5].points[0].y(), 15 * 2551 / 26 + 85);
    EXPECT_EQ(lines[6].points.front(), QPoint(3128, 98));  // the pulses follow
    EXPECT_EQ(TextAt(page, 1649, 0), job == 0 ? "D1" : "V1");
    EXPECT_EQ(TextAt(page, 1649, 15 * 2551 / 26), job == 0 ? "AVF" : "V6");
    EXPECT_EQ(TextAt(page, 131, 1842), Report()[0]);
    EXPECT_EQ(TextAt(page, 1319, 2338), StringText(3138));
    EXPECT_EQ(TextAt(page, 1979, 2480), PageFooterText());
    EXPECT_EQ(TextAt(page, 2639, 1913), job == 0 ? "FRONTAL VECTOR" : "");
    EXPECT_EQ(TextAt(page, 2639, 2480), job == 0 ? "QRS red T blue" : "");
    EXPECT_EQ(lines.size(), job == 0 ? 14u : 12u);  // six leads, six pulses, and page 1's loops
  }
  // Lead I is filtered once per page.
  LeadSamples twice = leadI;
  FilterLead(twice, 1, 1);
  FilterLead(twice, 1, 1);
  EXPECT_EQ(state.LeadBuffers[kLeadI], twice);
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
