// Page planning of the long-recording layouts: which pages a recording of n
// records gives for the whole recording and for one part, the last record
// and a page that starts on it, a page limit and what it leaves out, the
// averaged rows, and the part list's items.

#include <gtest/gtest.h>

#include "core/ecg_record_format.h"
#include "output/long_record_pages.h"

namespace vantrel {
namespace {

using Pages = std::vector<LongRecordPage>;

struct WholeCase {
  const char* name;
  int records;
  LongRecordLayout layout;
  Pages pages;
};

class WholeRecordingPlan : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeRecordingPlan, EveryRecordIsOnAPage) {
  const WholeCase& c = GetParam();
  const LongRecordPlan plan = PlanLongRecordPages(c.records, c.layout, kWholeRecordingPart);
  EXPECT_EQ(plan.pages, c.pages);
  EXPECT_EQ(plan.omittedPages, 0);
  EXPECT_EQ(plan.omittedRecords, 0);
  // The pages cover records 0 .. n − 1 without a gap or overlap.
  int next = 0;
  for (const LongRecordPage& p : plan.pages) {
    EXPECT_EQ(p.firstRecord, next);
    next += p.recordCount;
  }
  EXPECT_EQ(next, c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Records, WholeRecordingPlan,
    ::testing::Values(
        WholeCase{"None_Averaged", 0, kAveragedBeatPages, {}},
        WholeCase{"None_Condensed", 0, kCondensedLeadPages, {}},
        WholeCase{"One_Averaged", 1, kAveragedBeatPages, {{1, 0, 1}}},
        WholeCase{"One_Condensed", 1, kCondensedLeadPages, {{0, 0, 1}}},
        WholeCase{"Six_Averaged", 6, kAveragedBeatPages, {{1, 0, 6}}},
        WholeCase{"Six_Condensed", 6, kCondensedLeadPages, {{0, 0, 6}}},
        WholeCase{"Seven_Averaged", 7, kAveragedBeatPages, {{1, 0, 7}}},
        WholeCase{"Seven_Condensed", 7, kCondensedLeadPages, {{0, 0, 7}}},
        // A page whose first record is the file's last.
        WholeCase{"ThirtyOne_Condensed", 31, kCondensedLeadPages, {{0, 0, 30}, {1, 30, 1}}},
        WholeCase{"FortyNine_Averaged", 49, kAveragedBeatPages, {{1, 0, 48}, {2, 48, 1}}},
        WholeCase{"SixtyOne_Averaged", 61, kAveragedBeatPages, {{1, 0, 48}, {2, 48, 13}}},
        WholeCase{"SixtyOne_Condensed", 61, kCondensedLeadPages, {{0, 0, 30}, {1, 30, 30}, {2, 60, 1}}},
        WholeCase{"Sixty_Condensed", 60, kCondensedLeadPages, {{0, 0, 30}, {1, 30, 30}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongRecordPlan, AWholeRecordingPrintsPastTheOldPageLimits) {
  // Two hours: 720 records, 15 averaged pages and 24 condensed ones.
  const LongRecordPlan averaged = PlanLongRecordPages(720, kAveragedBeatPages, kWholeRecordingPart);
  ASSERT_EQ(averaged.pages.size(), 15u);
  EXPECT_EQ(averaged.pages.back(), (LongRecordPage{15, 672, 48}));
  const LongRecordPlan condensed = PlanLongRecordPages(720, kCondensedLeadPages, kWholeRecordingPart);
  ASSERT_EQ(condensed.pages.size(), 24u);
  EXPECT_EQ(condensed.pages.back(), (LongRecordPage{23, 690, 30}));
}

TEST(LongRecordPlan, APageLimitSaysWhatItLeftOut) {
  const LongRecordPlan plan = PlanLongRecordPages(61, kCondensedLeadPages, kWholeRecordingPart, 2);
  EXPECT_EQ(plan.pages, (Pages{{0, 0, 30}, {1, 30, 30}}));
  EXPECT_EQ(plan.omittedPages, 1);
  EXPECT_EQ(plan.firstOmittedRecord, 60);
  EXPECT_EQ(plan.omittedRecords, 1);

  // A limit the recording stays within leaves nothing out.
  const LongRecordPlan within = PlanLongRecordPages(60, kCondensedLeadPages, kWholeRecordingPart, 2);
  EXPECT_EQ(within.pages.size(), 2u);
  EXPECT_EQ(within.omittedPages, 0);
  EXPECT_EQ(within.omittedRecords, 0);
}

TEST(LongRecordPlan, APartIsItsOwnPageOrNothing) {
  struct Case {
    int records;
    LongRecordLayout layout;
    int part;
    Pages pages;
  };
  const Case cases[] = {
      {61, kCondensedLeadPages, 1, {{0, 0, 30}}},
      {61, kCondensedLeadPages, 2, {{1, 30, 30}}},
      {61, kCondensedLeadPages, 3, {{2, 60, 1}}},  // the last record alone
      {61, kCondensedLeadPages, 4, {}},
      {61, kAveragedBeatPages, 2, {{2, 48, 13}}},
      {61, kAveragedBeatPages, 3, {}},
      {1, kAveragedBeatPages, 1, {{1, 0, 1}}},
      {0, kAveragedBeatPages, 1, {}},
      {61, kCondensedLeadPages, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.records << " records, part " << c.part);
    // A limit only concerns the whole recording.
    for (int limit : {0, 1}) EXPECT_EQ(PlanLongRecordPages(c.records, c.layout, c.part, limit).pages, c.pages);
  }
}

TEST(LongRecordPlan, AveragedRowsAreOneRecordAMinuteInsideThePage) {
  struct Case {
    LongRecordPage page;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {{1, 0, 1}, {0}},
      {{1, 0, 6}, {0}},
      {{1, 0, 7}, {0, 6}},  // the last record of a 7-record file is a row
      {{1, 0, 48}, {0, 6, 12, 18, 24, 30, 36, 42}},
      {{2, 48, 13}, {48, 54, 60}},  // 61 records: the last record is row 3 of page 2
      {{2, 48, 1}, {48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "first " << c.page.firstRecord << ", count " << c.page.recordCount);
    EXPECT_EQ(AveragedRowRecords(c.page), c.rows);
  }
}

TEST(LongRecordPlan, WholeRecordsIgnoreATrailingPiece) {
  EXPECT_EQ(WholeRecordsOfSize(0), 0);
  EXPECT_EQ(WholeRecordsOfSize(-5), 0);
  EXPECT_EQ(WholeRecordsOfSize(kEcgRecordSize - 1), 0);
  EXPECT_EQ(WholeRecordsOfSize(kEcgRecordSize), 1);
  EXPECT_EQ(WholeRecordsOfSize(62668), 1);  // the multilingual single record
  EXPECT_EQ(WholeRecordsOfSize(qint64(61) * kEcgRecordSize + 100), 61);
}

TEST(LongRecordPartList, ItemsFollowThePages) {
  struct Case {
    qint64 size;
    LongRecordLayout layout;
    QStringList items;
  };
  const qint64 r = kEcgRecordSize;
  const Case cases[] = {
      {r, kAveragedBeatPages, {"COMPLET ( only 10 SEC )", "0 - 8 MIN"}},
      {62668, kCondensedLeadPages, {"COMPLET ( only 11 SEC )", "0 - 5 MIN"}},
      {2 * r, kCondensedLeadPages, {"COMPLET (0 MIN )", "0 - 5 MIN"}},
      {30 * r, kCondensedLeadPages, {"COMPLET (5 MIN )", "0 - 5 MIN"}},
      // The part holding only the last record is offered too.
      {31 * r, kCondensedLeadPages, {"COMPLET (5 MIN )", "0 - 5 MIN", "5 - 10 MIN"}},
      {100 * r, kAveragedBeatPages, {"COMPLET (16 MIN )", "0 - 8 MIN", "8 - 16 MIN", "16 - 24 MIN"}},
      {61 * r, kCondensedLeadPages, {"COMPLET (10 MIN )", "0 - 5 MIN", "5 - 10 MIN", "10 - 15 MIN"}},
      {0, kAveragedBeatPages, {"COMPLET ( only 0 SEC )"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " bytes");
    EXPECT_EQ(LongRecordPartList(c.size, c.layout), c.items);
  }
}

}  // namespace
}  // namespace vantrel
