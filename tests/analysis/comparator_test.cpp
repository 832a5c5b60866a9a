// The comparator engine: the two distances on hand-made leads (numbers worked
// out by hand), the baseline normalisation, the library loader on good, short,
// damaged and multilingual files, whole runs over small libraries of synthetic
// recordings (identical, shifted, scaled, noisy, rejected), the ranking and
// its tie rule, and the result files.

#include <algorithm>
#include <limits>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "analysis/comparator.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

using fixtures::GenerateSyntheticEcg;
using fixtures::MakeRecord;
using fixtures::RecordText;
using fixtures::SyntheticEcg;
using fixtures::SyntheticEcgParams;

LeadSamples Flat(uint16_t level) {
  LeadSamples lead;
  lead.fill(level);
  return lead;
}

LeadSamples WithBump(uint16_t level, int at, std::initializer_list<uint16_t> values) {
  LeadSamples lead = Flat(level);
  for (uint16_t v : values) lead[at++] = v;
  return lead;
}

// --- the distances ------------------------------------------------------------------

TEST(WaveDistance, HandWorkedCases) {
  const LeadSamples cur = WithBump(100, 10, {110, 120, 110});
  struct Case {
    const char* what;
    LeadSamples library;
    int libStart, libEnd;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"identical", cur, 10, 12, 0},
      // The library bump three samples later: shift +3 matches it exactly.
      {"shifted by 3", WithBump(100, 13, {110, 120, 110}), 10, 12, 0},
      // A level difference is taken out by the offset of the first samples.
      {"raised by 50", WithBump(150, 10, {160, 170, 160}), 10, 12, 0},
      // Twice as tall: at shift 0 the offset is -10 and only the peak differs
      // (|120 - 140 + 10| = 10); every other shift sums more (shift -1: 50,
      // +1: 70, +2: 50).
      {"twice as tall", WithBump(100, 10, {120, 140, 120}), 10, 12, 10},
      // Library window 10..15 is longer: n = 5, the current window reads on
      // past its end (flat), the library's reads its whole bump.
      {"longer library window", WithBump(100, 10, {110, 120, 110}), 10, 15, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaveDistance(cur, c.library, 10, c.libStart, 12, c.libEnd), c.expected) << c.what;
  }
}

TEST(WaveDistance, WindowsEndingBeforeTheyStartGiveZero) {
  EXPECT_EQ(WaveDistance(WithBump(100, 10, {900}), Flat(5), 20, 30, 10, 25), 0);
}

TEST(WaveDistance, IsHeldAtItsCeiling) {
  // Every other sample 20000 against a flat lead: whatever the shift, 1500
  // samples differ by 20000, far past 9999999.
  LeadSamples cur = Flat(0);
  for (int i = 0; i < kLeadSamples; i += 2) cur[i] = 20000;
  EXPECT_EQ(WaveDistance(cur, Flat(0), 0, 0, 3000, 3000), kWaveDistanceCeiling);
}

TEST(StDistance, HandWorkedCasesAndCeiling) {
  const LeadSamples cur = WithBump(100, 20, {100, 130, 160});
  // The current lead is the one shifted: its segment two samples later
  // matches the library's at shift +2.
  EXPECT_EQ(StDistance(cur, WithBump(100, 18, {100, 130, 160}), 18, 18, 22, 22), 0);
  EXPECT_EQ(StDistance(cur, WithBump(300, 20, {300, 330, 360}), 20, 20, 22, 22), 0);
  LeadSamples big = Flat(0);
  for (int i = 0; i < kLeadSamples; i += 2) big[i] = 20000;
  EXPECT_EQ(StDistance(big, Flat(0), 0, 0, 3000, 3000), kStDistanceCeiling);
}

TEST(Distances, PointsOutsideTheLeadReadOnlyInsideIt) {
  // Unset points (1 minus the shifts), points past the end and damaged ones:
  // the result is a number from samples inside the lead (the sanitizers and
  // the lead's own bounds check would catch a read outside).
  const LeadSamples cur = WithBump(100, 2990, {200, 300, 200});
  const LeadSamples lib = WithBump(100, 0, {200, 300, 200});
  const int cases[][4] = {{1, 1, 1, 1},       {2998, 2999, 3005, 3100}, {-70000, 5, 2000000000, 9},
                          {0, 3000, 0, 3000}, {-1, -1, -1, -1}};
  for (const auto& c : cases) {
    const int32_t w = WaveDistance(cur, lib, c[0], c[1], c[2], c[3]);
    const int32_t s = StDistance(cur, lib, c[0], c[1], c[2], c[3]);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, kWaveDistanceCeiling);
    EXPECT_GE(s, 0);
    EXPECT_LE(s, kStDistanceCeiling);
  }
  // A damaged point counts as the lead's nearest end: -70000 reads as 0.
  EXPECT_EQ(WaveDistance(cur, lib, -70000, 0, 2, 2), WaveDistance(cur, lib, 0, 0, 2, 2));
}

// --- normalisation --------------------------------------------------------------------

TEST(NormaliseLeadBaseline, ShiftSmoothingAndTail) {
  auto ramp = [](int base) {
    LeadSamples lead;
    for (int k = 0; k < kLeadSamples; ++k) lead[k] = static_cast<uint16_t>(2 * k + base);
    return lead;
  };
  struct Case {
    const char* what;
    int base;
    int filter;
    int at0;     // sample 0 afterwards
    int at100;   // sample 100
  };
  // Minimum 0: no shift. Minimum 500: every sample less 499 (lowest 1).
  // Filter 1: (2(k+1) + ... + 2(k+6)) / 6 = 2k + 7; filter 2: 2k + 6.
  const Case cases[] = {
      {"no shift, no filter", 0, 0, 0, 200},        {"no shift, six-point mean", 0, 1, 7, 207},
      {"no shift, five-point mean", 0, 2, 6, 206},  {"shifted to 1, no filter", 500, 0, 1, 201},
      {"shifted to 1, six-point mean", 500, 1, 8, 208}, {"other filter value", 0, 7, 0, 200},
  };
  for (const Case& c : cases) {
    LeadSamples lead = ramp(c.base);
    NormaliseLeadBaseline(lead, c.filter);
    EXPECT_EQ(lead[0], c.at0) << c.what;
    EXPECT_EQ(lead[100], c.at100) << c.what;
    for (int k = 2994; k <= 3000; ++k) EXPECT_EQ(lead[k], lead[2993]) << c.what << " sample " << k;
  }
  // The minimum search starts from 60000: a lead above it is shifted by 59999.
  LeadSamples high = Flat(61000);
  NormaliseLeadBaseline(high, 0);
  EXPECT_EQ(high[5], 1001);
}

// --- the library loader -----------------------------------------------------------------

struct LibraryFixture : ::testing::Test {
  testing::TempPrefix prefix;
  QString dir = prefix.Path() + "/c/ECGBIB";
  AppState state;

  LibraryFixture() { MakeFolders(dir); }

  static SyntheticEcg Ecg(const SyntheticEcgParams& params = {}) { return GenerateSyntheticEcg(params); }

  // The second beat's boundaries as the record's reference points.
  static RefPointArray PointsOf(const SyntheticEcg& ecg, int shift = 0) {
    const auto& b = ecg.beats.at(1);
    return {b.pOnset + shift, b.pEnd + shift, b.qrsOnset + shift, b.qrsEnd + shift,
            b.tOnset + shift,  b.tEnd + shift, 0};
  }

  QString Write(const QString& name, const SyntheticEcg& ecg, const RefPointArray& points,
                const RecordText& text = {}) const {
    const QString path = dir + "/" + name;
    fixtures::WriteRecordingFile(path, {MakeRecord(ecg, text, points)});
    return path;
  }

  // The current record: loaded and normalised as the window leaves it.
  void MakeCurrent(const SyntheticEcg& ecg, const RefPointArray& points, int heartRate = 72) {
    const QString path = prefix.Path() + "/current.ecg";
    fixtures::WriteRecordingFile(path, {MakeRecord(ecg, {}, points)});
    CompareHeaderData header;
    ASSERT_TRUE(LoadLibraryRecording(path, 3, state.LeadBuffers, header));
    for (int lead = 0; lead < kComparedLeadCount; ++lead) NormaliseLeadBaseline(state.LeadBuffers[lead], 1);
    std::copy_n(points.begin(), 6, state.CurrentRefPoints.begin());
    state.HeartRate = heartRate;
  }
};

TEST_F(LibraryFixture, LoaderFillsLeadsHeaderAndDerivedLeads) {
  SyntheticEcg ecg = Ecg();
  ecg.channels[fixtures::kMeasuredChannels][kHeartRateSample] = 64;
  RecordText text;
  text.lines = {"Sinus rhythm", "", "  Normal ECG  "};
  const QString path = Write("one.ecg", ecg, PointsOf(ecg), text);
  LeadBufferSet leads{};
  for (auto& lead : leads) lead.fill(777);
  CompareHeaderData header;
  ASSERT_TRUE(LoadLibraryRecording(path, 3, leads, header));
  EXPECT_EQ(leads[kLeadV3][1234], ecg.channels[kChannelV3][1234]);
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV6, kLeadAux}) EXPECT_EQ(leads[lead][3000], 0);
  // Derived at sample 3000 from I = II = 0.
  EXPECT_EQ(leads[kLeadIII][3000], 4096);
  EXPECT_EQ(leads[kLeadAVR][3000], 4096);
  EXPECT_EQ(leads[kLeadAVL][3000], 2048);
  EXPECT_EQ(leads[kLeadAVF][3000], 2048);
  EXPECT_EQ(header.HeartRate, 64);
  EXPECT_EQ(header.RefPoints[kQrsOnset], PointsOf(ecg)[kQrsOnset]);
  EXPECT_EQ(header.QrsOnsetCopy, header.RefPoints[kQrsOnset]);
  EXPECT_EQ(LibraryPatientLine(header), QString("Janssen").leftJustified(30) + QString("Jan").leftJustified(20) +
                                            "01/02/1950" + "123456");
  EXPECT_EQ(LibraryTextLines(header), (QStringList{"Sinus rhythm", "", "Normal ECG", "", ""}));

  // The stored channels are not shifted by the normalisation (sample 3000 is
  // 0); the derived ones are.
  LeadSamples one = leads[kLeadI];
  LeadSamples three = leads[kLeadIII];
  NormaliseLeadBaseline(one, 0);
  NormaliseLeadBaseline(three, 0);
  EXPECT_EQ(one[500], leads[kLeadI][500]);
  EXPECT_NE(three[500], leads[kLeadIII][500]);
}

TEST_F(LibraryFixture, UnusableFilesLeaveTheLibrarySideAsItWas) {
  const SyntheticEcg ecg = Ecg();
  RefPointArray lowQrs = PointsOf(ecg);
  lowQrs[kQrsOnset] = 10;
  const EcgRecordData record = MakeRecord(ecg, {}, PointsOf(ecg));
  fixtures::WriteTruncatedRecordingFile(dir + "/50000.ecg", {record}, 50000);
  // Passes the size test but ends before the text lines: never read past its end.
  fixtures::WriteTruncatedRecordingFile(dir + "/54000.ecg", {record}, 54000);
  fixtures::WriteTruncatedRecordingFile(dir + "/54587.ecg", {record}, 54587);
  fixtures::WriteBytes(dir + "/empty.ecg", {});
  Write("lowqrs.ecg", ecg, lowQrs);
  MakeFolders(dir + "/folder.ecg");

  SyntheticEcgParams faster;
  faster.heartRate = 90;
  RecordText previous;
  previous.name = "Previous";
  const QString good = Write("good.ecg", Ecg(faster), PointsOf(ecg), previous);
  for (const char* name : {"50000.ecg", "54000.ecg", "54587.ecg", "empty.ecg", "missing.ecg", "folder.ecg"}) {
    LeadBufferSet leads{};
    CompareHeaderData header;
    ASSERT_TRUE(LoadLibraryRecording(good, 3, leads, header));
    const LeadSamples before = leads[kLeadV2];
    const int heartRate = header.HeartRate;
    EXPECT_FALSE(LoadLibraryRecording(dir + "/" + name, 3, leads, header)) << name;
    EXPECT_EQ(leads[kLeadV2], before) << name;
    EXPECT_EQ(header.HeartRate, heartRate) << name;
    EXPECT_EQ(FixedFieldToTrimmedString(header.PatientName), "Previous") << name;
    EXPECT_EQ(header.RefPoints, (RefPointSet{1, 1, 1, 1, 1, 1})) << name;
  }
  LeadBufferSet leads{};
  CompareHeaderData header;
  EXPECT_FALSE(LoadLibraryRecording(dir + "/lowqrs.ecg", 3, leads, header));
  EXPECT_EQ(leads[kLeadI][100], ecg.channels[kChannelI][100]);  // read, but not usable
}

TEST_F(LibraryFixture, MultilingualFileGivesTheBlockOfTheLanguage) {
  const SyntheticEcg ecg = Ecg();
  std::array<EcgTextBlock, kMultilingualTextBlockCount> blocks;
  const char* const names[] = {"Dutch", "German", "English", "French"};
  for (int b = 0; b < 4; ++b) {
    RecordText text;
    text.name = names[b];
    blocks[b] = fixtures::MakeTextBlock(text);
  }
  const QString path = dir + "/multi.ecg";
  fixtures::WriteMultilingualRecordingFile(path, MakeRecord(ecg, {}, PointsOf(ecg)), blocks);
  const std::pair<int, const char*> cases[] = {{1, "Dutch"}, {2, "German"}, {3, "English"},
                                               {4, "French"}, {6, "French"}, {0, "Dutch"}};
  for (const auto& [taal, expected] : cases) {
    LeadBufferSet leads{};
    CompareHeaderData header;
    ASSERT_TRUE(LoadLibraryRecording(path, taal, leads, header));
    EXPECT_EQ(FixedFieldToTrimmedString(header.PatientName), expected) << "Taal " << taal;
  }
}

// --- runs -------------------------------------------------------------------------------

ComparatorOptions AllWaves() { return ComparatorOptions{}; }

TEST_F(LibraryFixture, RunRanksIdenticalFirstAndLikerBeforeLessLike) {
  SyntheticEcgParams base;
  base.noiseAmplitude = 0;
  const SyntheticEcg current = Ecg(base);
  MakeCurrent(current, PointsOf(current));

  SyntheticEcgParams taller = base;
  taller.leadFactors = {1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2};
  SyntheticEcgParams tallest = base;
  tallest.leadFactors = {2, 2, 2, 2, 2, 2, 2, 2};
  SyntheticEcgParams noisy = base;
  noisy.noiseAmplitude = 3;
  // Names in an order that is not the ranking's.
  Write("A_tallest.ecg", Ecg(tallest), PointsOf(current));
  Write("b_noisy.ecg", Ecg(noisy), PointsOf(current));
  Write("C_identical.ecg", current, PointsOf(current));
  Write("d_taller.ecg", Ecg(taller), PointsOf(current));
  // The same beats two samples later, with its points moved along: alike.
  SyntheticEcgParams later = base;
  later.firstRPeak += 2;
  const SyntheticEcg shifted = Ecg(later);
  Write("e_shifted.ecg", shifted, PointsOf(shifted));

  CompareHeaderData header;
  const ComparatorRun run = RunComparator(state, dir, AllWaves(), header);
  ASSERT_EQ(run.rows.size(), 5u);
  QStringList listing;
  for (const CompareRow& row : run.rows) listing << row.fileName;
  EXPECT_EQ(listing, (QStringList{"A_tallest.ecg", "b_noisy.ecg", "C_identical.ecg", "d_taller.ecg",
                                  "e_shifted.ecg"}));
  const CompareRow& identical = run.rows[2];
  EXPECT_FALSE(identical.rejected);
  EXPECT_EQ(identical.scores, CompareScores{});
  EXPECT_EQ(identical.TotalText(), "0");
  // Identical and shifted both score 0; the tie goes to the earlier entry.
  EXPECT_EQ(run.rows[4].scores.Total(), 0);
  EXPECT_EQ(run.picks[0], 2);
  EXPECT_EQ(run.picks[1], 4);
  EXPECT_LT(run.rows[3].scores.Total(), run.rows[0].scores.Total());  // 1.2 × before 2 ×
  EXPECT_GT(run.rows[1].scores.Total(), 0);
  for (int k = 1; k < 5; ++k) {
    EXPECT_LE(run.rows[run.picks[k - 1]].RankValue(), run.rows[run.picks[k]].RankValue());
  }
  // Padding after the last rankable entry: listing entry 0.
  EXPECT_EQ(run.picks[5], 0);
  EXPECT_EQ(run.picks[100], 0);
  // Totals: five complete comparisons (the QRS score of the two alike
  // recordings is 0, so they do not count).
  EXPECT_EQ(run.totals.count, 3);
  int64_t p = 0;
  for (const CompareRow& row : run.rows) p += row.scores.p;
  EXPECT_EQ(run.totals.p, p);
  EXPECT_EQ(run.totals.all, run.totals.p + run.totals.qrs + run.totals.st + run.totals.t);
}

TEST_F(LibraryFixture, RejectionsAndChecks) {
  const SyntheticEcg current = Ecg();
  RefPointArray points = PointsOf(current);  // PQ = qrsOnset - pOnset = 45
  MakeCurrent(current, points, 60);

  SyntheticEcg fast = current;
  fast.channels[fixtures::kMeasuredChannels][kHeartRateSample] = 101;  // 41 faster
  SyntheticEcg edge = current;
  edge.channels[fixtures::kMeasuredChannels][kHeartRateSample] = 100;  // 40 faster: accepted
  RefPointArray shortPq = points;
  shortPq[kPOnset] = shortPq[kQrsOnset] - 35;
  RefPointArray pq36 = points;
  pq36[kPOnset] = pq36[kQrsOnset] - 36;
  SyntheticEcg hr60 = current;
  for (SyntheticEcg* e : {&hr60}) e->channels[fixtures::kMeasuredChannels][kHeartRateSample] = 60;
  Write("1fast.ecg", fast, points);
  Write("2edge.ecg", edge, points);
  Write("3shortpq.ecg", hr60, shortPq);
  Write("4pq36.ecg", hr60, pq36);
  fixtures::WriteBytes(dir + "/5tiny.ecg", QByteArray(100, 'x'));
  Write("6unset.ecg", hr60, {1, 1, 1, 1, 1, 1, 1});  // no reference points

  struct Expect {
    const char* name;
    bool rejected;
  };
  const Expect expectations[] = {
      {"1fast.ecg", true}, {"2edge.ecg", false}, {"3shortpq.ecg", true},
      {"4pq36.ecg", false}, {"5tiny.ecg", true},  {"6unset.ecg", true}};
  CompareHeaderData header;
  ComparatorRun run = RunComparator(state, dir, AllWaves(), header);
  ASSERT_EQ(run.rows.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(run.rows[i].fileName, expectations[i].name);
    EXPECT_EQ(run.rows[i].rejected, expectations[i].rejected) << expectations[i].name;
  }
  EXPECT_EQ(run.rows[0].PText(), "9999999");
  EXPECT_EQ(run.rows[0].TotalText(), "99999999");
  EXPECT_NE(run.picks[0], 0);  // a rejected entry is never ranked

  // Without the two checks only the unreadable file and the one without points are rejected.
  ComparatorOptions lenient;
  lenient.pqCheck = 0;
  lenient.freqCheck = 0;
  run = RunComparator(state, dir, lenient, header);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(run.rows[i].rejected) << i;
  EXPECT_TRUE(run.rows[4].rejected);
  EXPECT_TRUE(run.rows[5].rejected);
}

// The PQ check takes reference points outside the lead as its nearest end,
// on both sides, as the protocol measures PQ: a damaged file's extreme points
// give the PQ between those ends, never a difference that overflows.
TEST_F(LibraryFixture, PqCheckTakesPointsOutsideTheLeadAsItsNearestEnd) {
  const SyntheticEcg ecg = Ecg();
  const RefPointArray sound = PointsOf(ecg);  // PQ 45 samples: long
  RefPointArray shortPq = sound;
  shortPq[kPOnset] = shortPq[kQrsOnset] - 20;
  const auto with = [](RefPointArray points, int32_t pOnset, int32_t qrsOnset) {
    points[kPOnset] = pOnset;
    points[kQrsOnset] = qrsOnset;
    return points;
  };
  constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
  const struct Case {
    const char* name;
    RefPointArray current;
    RefPointArray library;
    bool rejected;
  } cases[] = {
      // P onset at 0: a PQ of 300 samples, long as the current one.
      {"library P onset far before the lead", sound, with(sound, kLowest, 300), false},
      // 0 to 3000: long, the current one short.
      {"library points at both extremes", shortPq, with(sound, kLowest, kHighest), true},
      // 3000 to 300: negative, short.
      {"library P onset past the lead", sound, with(sound, kHighest, 300), true},
      {"library P onset past the lead, current PQ short", shortPq, with(sound, kHighest, 300), false},
      // The current record's own points, damaged: 0 to 300, long.
      {"current P onset far before the lead", with(sound, kLowest, 300), sound, false},
  };
  ComparatorOptions options;
  options.freqCheck = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFile(dir + "/x.ecg");
    Write("x.ecg", ecg, c.library);
    MakeCurrent(ecg, c.current);
    CompareHeaderData header;
    const ComparatorRun run = RunComparator(state, dir, options, header);
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows[0].rejected, c.rejected);
  }
}

TEST_F(LibraryFixture, HeartRateRuleChangesTheSharedHeartRate) {
  const SyntheticEcg ecg = Ecg();
  Write("x.ecg", ecg, PointsOf(ecg));
  const std::pair<int, int> cases[] = {{25, 40}, {320, 72}, {300, 300}, {30, 30}};
  for (const auto& [before, after] : cases) {
    MakeCurrent(ecg, PointsOf(ecg), before);
    CompareHeaderData header;
    RunComparator(state, dir, AllWaves(), header);
    EXPECT_EQ(state.HeartRate, after) << before;
  }
}

TEST_F(LibraryFixture, ClearedBoxesScoreNothing) {
  const SyntheticEcg current = Ecg();
  MakeCurrent(current, PointsOf(current));
  SyntheticEcgParams tall;
  tall.leadFactors = {2, 2, 2, 2, 2, 2, 2, 2};
  Write("a.ecg", Ecg(tall), PointsOf(current));
  Write("b.ecg", Ecg(tall), PointsOf(current));
  CompareHeaderData header;

  ComparatorOptions noP;
  noP.selection.p = false;
  ComparatorRun run = RunComparator(state, dir, noP, header);
  EXPECT_EQ(run.rows[0].scores.p, 0);
  EXPECT_GT(run.rows[0].scores.qrs, 0);

  ComparatorOptions noQrs;
  noQrs.selection.qrs = false;
  run = RunComparator(state, dir, noQrs, header);
  EXPECT_EQ(run.totals.count, 0);

  ComparatorOptions noLeads;
  noLeads.selection.leads.fill(false);
  run = RunComparator(state, dir, noLeads, header);
  for (const CompareRow& row : run.rows) EXPECT_EQ(row.scores, CompareScores{});
  EXPECT_EQ(run.picks[0], 0);  // all tie: listing order
  EXPECT_EQ(run.picks[1], 1);
}

TEST(RankTotals, TieRuleThresholdAndPadding) {
  struct Case {
    const char* what;
    std::vector<int32_t> totals;
    std::vector<int> firstPicks;
  };
  const Case cases[] = {
      {"ascending by total", {30, 10, 20}, {1, 2, 0, 0}},
      {"ties in listing order", {5, 3, 5, 3}, {1, 3, 0, 2, 0}},
      {"9999998 and more never ranked", {9999998, 9999997, 99999999}, {1, 0, 0}},
      {"negative totals first", {4, -2}, {1, 0, 0}},
      {"nothing rankable", {99999999, 99999999}, {0, 0, 0}},
      {"empty listing", {}, {0, 0}},
  };
  for (const Case& c : cases) {
    const auto picks = RankTotals(c.totals);
    for (size_t k = 0; k < c.firstPicks.size(); ++k) EXPECT_EQ(picks[k], c.firstPicks[k]) << c.what << " rank " << k;
    EXPECT_EQ(picks[100], 0) << c.what;
  }
}

// --- result files --------------------------------------------------------------------------

TEST_F(LibraryFixture, ResultFilesDescribeTheTwelveBest) {
  const SyntheticEcg current = Ecg();
  MakeCurrent(current, PointsOf(current));
  const QString work = prefix.Path() + "/c/Vantrel32";
  MakeFolders(work);
  fixtures::WriteBytes(work + "/3.CMP", "old");  // replaced whatever its case
  for (int i = 0; i < 3; ++i) {
    SyntheticEcgParams p;
    p.leadFactors.fill(1.0 + 0.3 * i);
    RecordText text;
    text.lines = {QString("Conclusion %1").arg(i), "   ", QString(79, 'x') + "y", "", "fifth"};
    Write(QString("r%1.ecg").arg(i), Ecg(p), PointsOf(current), text);
  }
  CompareHeaderData header;
  const ComparatorRun run = RunComparator(state, dir, AllWaves(), header);
  // r2 disappears after the run: its file gets its name only.
  DeleteFile(dir + "/r2.ecg");
  WriteCompareResultFiles(state, dir, work, run, 3, header);

  const QByteArray first = fixtures::ReadBytes(work + "/1.cmp");
  EXPECT_EQ(first, "r0.ecg\r\nConclusion 0\r\n" + QByteArray(75, 'x') + "\r\nfifth\r\n");
  EXPECT_EQ(ReadTextLines(work + "/2.cmp"), (QStringList{"r1.ecg", "Conclusion 1", QString(75, 'x'), "fifth"}));
  EXPECT_EQ(ReadTextLines(work + "/3.CMP"), QStringList{"r2.ecg"});
  // Ranks 4 to 12 repeat listing entry 0.
  for (int n = 4; n <= 12; ++n) EXPECT_EQ(ReadTextLines(CompareResultPath(work, n)).value(0), "r0.ecg") << n;
  EXPECT_FALSE(FileExists(work + "/13.cmp"));

  // An empty library: no ranking, and the files of the earlier run go.
  const QString emptyDir = prefix.Path() + "/c/EMPTY";
  MakeFolders(emptyDir);
  const ComparatorRun none = RunComparator(state, emptyDir, AllWaves(), header);
  EXPECT_TRUE(none.Empty());
  WriteCompareResultFiles(state, emptyDir, work, none, 3, header);
  for (int n = 1; n <= 12; ++n) EXPECT_FALSE(FileExists(CompareResultPath(work, n))) << n;
}

// A link in the work folder at a result file's name (to another recording
// there) is replaced by the result: the recording keeps its bytes.
TEST_F(LibraryFixture, AResultFileTakesThePlaceOfALinkAndTheRecordingItLedToStays) {
  const SyntheticEcg current = Ecg();
  MakeCurrent(current, PointsOf(current));
  Write("r.ecg", current, PointsOf(current));
  const QString work = prefix.Path() + "/c/Vantrel32";
  MakeFolders(work);
  fixtures::WriteRecordingFile(work + "/other.ecg", {MakeRecord(current, {}, PointsOf(current))});
  const QByteArray other = fixtures::ReadBytes(work + "/other.ecg");
  ASSERT_TRUE(QFile::link(work + "/other.ecg", work + "/1.cmp"));
  ASSERT_TRUE(QFile::link("other.ecg", work + "/12.cmp"));
  CompareHeaderData header;
  const ComparatorRun run = RunComparator(state, dir, AllWaves(), header);
  WriteCompareResultFiles(state, dir, work, run, 3, header);
  EXPECT_EQ(fixtures::ReadBytes(work + "/other.ecg"), other);
  for (const char* name : {"1.cmp", "12.cmp"}) {
    EXPECT_FALSE(QFileInfo(work + "/" + name).isSymLink()) << name;
    EXPECT_EQ(ReadTextLines(work + "/" + name).value(0), "r.ecg") << name;
  }
}

TEST_F(LibraryFixture, ResultFileThatCannotBeWrittenThrows) {
  const SyntheticEcg current = Ecg();
  MakeCurrent(current, PointsOf(current));
  Write("r.ecg", current, PointsOf(current));
  CompareHeaderData header;
  const ComparatorRun run = RunComparator(state, dir, AllWaves(), header);
  EXPECT_THROW(WriteCompareResultFiles(state, dir, prefix.Path() + "/c/NOWHERE", run, 3, header), InOutError);
}

// --- normalisation histograms ------------------------------------------------------------------

TEST(NormalisationHistograms, ReadAndMarkers) {
  testing::TempPrefix prefix;
  QByteArray bytes(2020, '\0');
  StoreInt32LE(bytes.data() + 4 * 5, 17);            // P, element 5
  StoreInt32LE(bytes.data() + 1616 + 4 * 95, -3);    // total, element 95
  const QString path = prefix.WriteFile("c/EcgBib/DONOTDEL.fil", bytes);
  const NormalisationHistograms h = ReadNormalisationHistograms(path);
  EXPECT_EQ(h[0][5], 17);
  EXPECT_EQ(h[4][95], -3);
  EXPECT_THROW(ReadNormalisationHistograms(prefix.WriteFile("c/EcgBib/short.fil", bytes.left(2019))), InOutError);

  struct Case {
    int64_t sum;
    int32_t count;
    int scale;
    int expected;
  };
  const Case cases[] = {{5000, 2, 100, 25}, {5000, 0, 100, 50}, {999999, 1, 1000, 90}, {0, 0, 1000, 0},
                        {int64_t(1) << 40, 3, 1000, 90}};
  for (const Case& c : cases) EXPECT_EQ(NormalisationMarker(c.sum, c.count, c.scale), c.expected) << c.sum;
}

}  // namespace
}  // namespace vantrel
