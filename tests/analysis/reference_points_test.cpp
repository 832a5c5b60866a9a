// Reference points: both detectors' passes on a hand-made slope signal (each
// branch with numbers worked out by hand), synthetic ECGs with known wave
// boundaries, records that hold no ECG at all, the write into the loaded
// recording with each program's detector, and the editor's interval table
// and point selection.

#include <algorithm>
#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "analysis/reference_points.h"
#include "core/ecg_record_format.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "tests/support/recording_writer.h"
#include "tests/support/test_data.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/write_failure.h"
#include "core/settings.h"

namespace vantrel {
namespace {

constexpr int kBase = 2048;

// --- the passes on a hand-made slope ------------------------------------------------
//
// A staircase slope: it steps up by 1000 at every "beat" a and stays level
// until the next one. Then d(n, 12) is 1000 exactly for n = a - 12 .. a - 1
// and 0 elsewhere, so for a beat found from an earlier start:
//   j = a - 12 (the first n where 3 × 1000 div 2 > B = 1000),
//   P: no rise before it, s = j - 10, so p = j - 50,
//   QRS end: the slope is level after a, f = j + 41, e = j + 39,
//   T: nothing falls, t = e + 80, T end = e + 64,
// and the points are j - 44, j - 12, j + 10, j + 39, j + 63, j + 103.
// Lead II is flat at kBase except where a test puts a value; the checks read
// II[a - 56] against II[a - 24], II[a - 2] against II[a + 27] and
// II[a + 51] against II[a + 91].

struct Staircase {
  LeadSamples slope{};
  LeadSamples leadII{};
  Staircase(std::initializer_list<int> beats) {
    leadII.fill(kBase);
    int level = 0;
    std::vector<int> steps(beats);
    for (int n = 0; n < kLeadSamples; ++n) {
      level = 1000 * int(std::count_if(steps.begin(), steps.end(), [n](int a) { return a <= n; }));
      slope[n] = static_cast<uint16_t>(level);
    }
  }
  static RefPointSet PointsOf(int a) {
    const int j = a - 12;
    return {j - 44, j - 12, j + 10, j + 39, j + 63, j + 103};
  }
};

enum Check { kNone, kPWave, kQrs, kStT };

// Makes the check of beat a fail (by `by` counts) in lead II.
void Disturb(Staircase& s, int a, Check check, int by = 17) {
  switch (check) {
    case kNone: break;
    case kPWave: s.leadII[a - 56] = static_cast<uint16_t>(kBase + by); break;
    case kQrs: s.leadII[a + 27] = static_cast<uint16_t>(kBase - by); break;
    case kStT: s.leadII[a + 91] = static_cast<uint16_t>(kBase + by); break;
  }
}

TEST(ReferenceDetectionPasses, RetriesAndAcceptanceFollowTheLeadIIChecks) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, Check>> disturbed;  // beat, failing check
    int by;
    int passes;
    int acceptedStart;
    bool checked;
    int acceptedBeat;
  };
  const Case cases[] = {
      {"first beat passes", {}, 17, 1, 120, true, 300},
      // A difference of exactly 16 (32 on the ST-T check) still passes.
      {"limits are inclusive", {{300, kPWave}}, 16, 1, 120, true, 300},
      {"ST-T limit is 32", {{300, kStT}}, 32, 1, 120, true, 300},
      // A failed P-wave check moves start on by 100: 120 and 220 both find
      // the beat at 300 again, 320 finds the next one.
      {"P-wave check", {{300, kPWave}}, 17, 3, 320, true, 500},
      // A failed QRS or ST-T check moves it on by 220: 120, then 340.
      {"QRS check", {{300, kQrs}}, 17, 2, 340, true, 500},
      {"ST-T check", {{300, kStT}}, 33, 2, 340, true, 500},
      {"two failures", {{300, kQrs}, {500, kPWave}}, 33, 4, 540, true, 700},
      // Every beat fails: passes 120, 220, ... 820, then 920 is taken
      // without checks on the beat at 1000.
      {"late pass unchecked", {{300, kPWave}, {500, kPWave}, {700, kPWave}, {900, kPWave}, {1000, kPWave}},
       17, 9, 920, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Staircase s{300, 500, 700, 900, 1000};
    for (const auto& [beat, check] : c.disturbed) Disturb(s, beat, check, c.by);
    const ReferenceDetection found = FindReferencePointsInSlope(s.slope, s.leadII);
    EXPECT_EQ(found.passes, c.passes);
    EXPECT_EQ(found.acceptedStart, c.acceptedStart);
    EXPECT_EQ(found.checked, c.checked);
    EXPECT_EQ(found.points, Staircase::PointsOf(c.acceptedBeat));
  }
}

TEST(ReferenceDetectionPasses, WithoutASlopeAfterStartTheFixedPositionsAreTaken) {
  // Nothing rises after 920: the QRS search ends at 1056, QRS onset 1066.
  Staircase late{300, 500, 700, 900};
  for (int a : {300, 500, 700, 900}) Disturb(late, a, kPWave);
  ReferenceDetection found = FindReferencePointsInSlope(late.slope, late.leadII);
  EXPECT_EQ(found.acceptedStart, 920);
  EXPECT_FALSE(found.checked);
  EXPECT_EQ(found.points, (RefPointSet{1012, 1044, 1066, 1095, 1119, 1159}));

  // A pass at 880 failing its QRS check is followed by one at 1100, which
  // takes j = start without searching.
  Staircase sparse{200, 300, 500, 700, 900};
  Disturb(sparse, 200, kPWave);
  for (int a : {300, 500, 700, 900}) Disturb(sparse, a, kQrs);
  found = FindReferencePointsInSlope(sparse.slope, sparse.leadII);
  EXPECT_EQ(found.passes, 6);  // 120, 220, 440, 660, 880, 1100
  EXPECT_EQ(found.acceptedStart, 1100);
  EXPECT_EQ(found.points, (RefPointSet{1056, 1088, 1110, 1139, 1163, 1203}));
}

TEST(ReferenceDetectionPasses, PEndNeverLiesAfterTheQrsOnset) {
  // A P rise in the last samples before the QRS puts p + 38 past q: P end
  // becomes q - 10. The rise to 200 at 280 gives d(n, 12) = 200 for
  // n = 268..279 and 800 for 288..299 (j = 288); Pmax = 200, s = 268,
  // p = 276, P onset 282, q = 298.
  Staircase s{300, 500};
  for (int n = 280; n < 300; ++n) s.slope[n] = 200;
  const ReferenceDetection found = FindReferencePointsInSlope(s.slope, s.leadII);
  ASSERT_TRUE(found.checked);
  EXPECT_EQ(found.points[kPOnset], 282);
  EXPECT_EQ(found.points[kQrsOnset], 298);
  EXPECT_EQ(found.points[kPEnd], 288);
}

// --- the P-level detector on a hand-made slope -----------------------------------------
//
// The same staircase: d(n, 8) is 1000 exactly for n = a - 8 .. a - 1, so a
// beat a is found at j = a - 8 (QRS onset q = a - 3) by the first pass
// (3 × 1000 div 2 > B = 1000) and by every later one (threshold 5). No P
// rise: the P base is q - 60; QRS end q + 31 - 2; no T fall: T end 64 after
// the QRS end. Points a - 57, a - 25, a - 3, a + 26, a + 50, a + 90. The
// level check reads II[a - 57] against II[a - 25].

RefPointSet PLevelPointsOf(int a) { return {a - 57, a - 25, a - 3, a + 26, a + 50, a + 90}; }

void DisturbPLevel(Staircase& s, int a, int by) { s.leadII[a - 57] = static_cast<uint16_t>(kBase + by); }

// Raises the staircase by `height` from sample m on: a small rise the
// detectors may or may not take for a wave.
void AddStep(Staircase& s, int m, int height) {
  for (int n = m; n < kLeadSamples; ++n) s.slope[n] = static_cast<uint16_t>(s.slope[n] + height);
}

TEST(ReferenceDetectionByPLevel, PassesStepByTenUntilLeadIIIsLevelAcrossTheP) {
  struct Case {
    const char* name;
    std::vector<int> beats;
    std::vector<int> disturbed;  // beats whose P-level check fails
    int by;
    std::vector<std::pair<int, int>> steps;  // small rises: sample, height
    int passes;
    int acceptedStart;
    bool checked;
    int acceptedBeat;
  };
  const Case cases[] = {
      {"first beat passes", {300, 500}, {}, 77, {}, 1, 100, true, 300},
      {"a difference of 76 still passes", {300, 500}, {300}, 76, {}, 1, 100, true, 300},
      // Starts 100 .. 290 all find the beat at 300 (j = 292); 300 finds 500.
      {"a failed check tries again 10 samples on", {300, 500}, {300}, 77, {}, 21, 300, true, 500},
      // After the first pass any rise above 5 (× 3 div 2) is a QRS: a rise
      // of 4 is found, one of 3 is not.
      {"later passes take a small rise", {300, 600}, {300}, 77, {{400, 4}}, 21, 300, true, 400},
      {"but not a smaller one", {300, 600}, {300}, 77, {{400, 3}}, 21, 300, true, 600},
      // The first pass takes only a rise as steep as the steepest.
      {"the first pass passes a small rise by", {300, 600}, {}, 77, {{200, 4}}, 1, 100, true, 300},
      // Every beat fails: the pass at 900 (the 81st) is taken as it is.
      {"pass 900 unchecked", {300, 500, 700, 900, 1000}, {300, 500, 700, 900, 1000}, 77, {}, 81, 900, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Staircase stairs{};  // level, lead II flat
    for (int a : c.beats) AddStep(stairs, a, 1000);
    for (const auto& [m, height] : c.steps) AddStep(stairs, m, height);
    for (int a : c.disturbed) DisturbPLevel(stairs, a, c.by);
    const ReferenceDetection found = FindReferencePointsByPLevelInSlope(stairs.slope, stairs.leadII);
    EXPECT_EQ(found.passes, c.passes);
    EXPECT_EQ(found.acceptedStart, c.acceptedStart);
    EXPECT_EQ(found.checked, c.checked);
    EXPECT_EQ(found.points, PLevelPointsOf(c.acceptedBeat));
  }
}

TEST(ReferenceDetectionByPLevel, PEndGivesWayToTheQrsOnsetOnlyWhenItLiesBeyondIt) {
  // A P rise of 200 at m: the P mark is m - 12, the P base m - 4, P end
  // m + 34, against the QRS onset 297 of the beat at 300.
  struct Case {
    int m;
    RefPointSet points;
  };
  const Case cases[] = {
      {263, {265, 297, 297, 326, 350, 390}},  // P end exactly at the QRS onset stays
      {264, {266, 287, 297, 326, 350, 390}},  // one beyond it: QRS onset - 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m);
    Staircase stairs{};
    AddStep(stairs, 300, 1000);
    AddStep(stairs, 600, 1000);
    AddStep(stairs, c.m, 200);
    const ReferenceDetection found = FindReferencePointsByPLevelInSlope(stairs.slope, stairs.leadII);
    EXPECT_TRUE(found.checked);
    EXPECT_EQ(found.points, c.points);
  }
}

// --- synthetic ECGs ---------------------------------------------------------------------

LeadBufferSet LeadsOf(const fixtures::SyntheticEcg& ecg) {
  LeadBufferSet leads{};
  ChannelsToLeadBuffers(ecg.channels, leads);
  for (LeadSamples& lead : leads) lead[3000] = lead[2999];
  DeriveLeads(leads, LeadIIIFallback::PreviousSample);
  return leads;
}

// The leads as the reference command hands them over: each filtered.
LeadBufferSet FilteredLeads(LeadBufferSet leads, int filter) {
  constexpr std::array<int, 12> kCodes = {1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 5, 6};
  for (int lead = 0; lead < 12; ++lead) FilterLead(leads[lead], kCodes[lead], filter);
  return leads;
}

// How far each detected point may lie from the truth, in samples: the
// detection's own resolution. Its slope is a 12-sample difference, compared
// over 12 samples (24 for the T wave) and smoothed forward by up to six;
// P end and T onset are fixed offsets from P onset and QRS end, and T end
// is read 16 samples before the fall of the T wave.
constexpr std::array<int, 6> kTolerance = {10, 10, 5, 5, 8, 16};

// The beat whose QRS the detection found.
const fixtures::SyntheticBeat* BeatAt(const fixtures::SyntheticEcg& ecg, int qrsOnset) {
  for (const fixtures::SyntheticBeat& beat : ecg.beats) {
    if (std::abs(beat.qrsOnset - qrsOnset) <= 20) return &beat;
  }
  return nullptr;
}

constexpr ReferenceDetector kDetectors[] = {ReferenceDetector::ThreeLevelChecks, ReferenceDetector::PLevelCheck};

const char* DetectorName(ReferenceDetector d) {
  return d == ReferenceDetector::PLevelCheck ? "P-level check" : "three level checks";
}

TEST(ReferenceDetectionEcg, SyntheticBeatsAreFoundAtSeveralHeartRates) {
  for (ReferenceDetector detector : kDetectors) {
  for (int filter : {0, 1, 2}) {
    for (int rate : {45, 60, 75, 90}) {
      // The P-level detector searches from sample 101 on: a first QRS that
      // straddles it (R at 100) is taken from its middle, so its first R
      // here stands at 130.
      const int firstRs[] = {detector == ReferenceDetector::PLevelCheck ? 130 : 100, 250};
      for (int firstR : firstRs) {
        SCOPED_TRACE(::testing::Message() << DetectorName(detector) << ", filter " << filter << ", rate " << rate
                                          << ", first R " << firstR);
        fixtures::SyntheticEcgParams params;
        params.heartRate = rate;
        params.firstRPeak = firstR;
        const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(params);
        const LeadBufferSet leads = FilteredLeads(LeadsOf(ecg), filter);
        const ReferenceDetection found = FindReferencePoints(leads, filter, detector);
        const fixtures::SyntheticBeat* beat = BeatAt(ecg, found.points[kQrsOnset]);
        ASSERT_NE(beat, nullptr) << found.points[kQrsOnset];
        EXPECT_TRUE(found.checked);
        // The first whole beat after sample 100 or 120 (with its P wave after it).
        EXPECT_GE(beat->qrsOnset, detector == ReferenceDetector::PLevelCheck ? 100 : 120);
        const std::array<int, 6> truth = {beat->pOnset, beat->pEnd, beat->qrsOnset,
                                          beat->qrsEnd, beat->tOnset, beat->tEnd};
        // The detection's own resolution: the slope is a 12-sample difference
        // of a 12-sample difference, smoothed forward by up to 6 samples.
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(found.points[k], truth[k], kTolerance[k]) << "point " << k;
        EXPECT_LT(found.points[kPEnd], found.points[kQrsOnset]);
        EXPECT_LT(found.points[kQrsEnd], found.points[kTOnset]);
      }
    }
  }
  }
}

// --- records without an ECG ------------------------------------------------------------

TEST(ReferenceDetectionEcg, AnyRecordGivesPointsInsideTheRecordWithoutReadingOutsideIt) {
  struct Case {
    const char* name;
    std::function<LeadBufferSet()> leads;
  };
  auto synthetic = [](auto tune) {
    return [tune] {
      fixtures::SyntheticEcgParams params;
      tune(params);
      return LeadsOf(fixtures::GenerateSyntheticEcg(params));
    };
  };
  auto everyStored = [](auto fill) {
    return [fill] {
      LeadBufferSet leads{};
      for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6}) {
        for (int n = 0; n < kLeadSamples; ++n) leads[lead][n] = fill(n);
      }
      return leads;
    };
  };
  const Case cases[] = {
      {"flat line", synthetic([](auto& p) { p.flatLine = true; })},
      {"all zero", [] { return LeadBufferSet{}; }},
      {"noise", synthetic([](auto& p) {
         p.flatLine = true;
         p.noiseAmplitude = 300;
       })},
      {"beat at sample 5", synthetic([](auto& p) { p.rPeaks = {5}; })},
      {"beat at sample 2995", synthetic([](auto& p) { p.rPeaks = {2995}; })},
      {"full-scale step", everyStored([](int n) { return uint16_t(n < 1500 ? 0 : 65535); })},
      {"full-scale square wave", everyStored([](int n) { return uint16_t((n / 7) % 2 ? 65535 : 0); })},
      {"full-scale alternation", everyStored([](int n) { return uint16_t(n % 2 ? 65535 : 0); })},
  };
  for (const Case& c : cases) {
    const LeadBufferSet leads = c.leads();
    for (ReferenceDetector detector : kDetectors) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << DetectorName(detector));
      for (int filter : {0, 1, 2}) {
        ReferenceDetection found;
        ASSERT_NO_THROW(found = FindReferencePoints(leads, filter, detector));
        for (int k = 0; k < 6; ++k) {
          EXPECT_GE(found.points[k], 10);
          EXPECT_LE(found.points[k], 2999);
        }
        EXPECT_GE(found.passes, 1);
        EXPECT_LE(found.passes, detector == ReferenceDetector::PLevelCheck ? 81 : 9);
      }
    }
  }
}

TEST(ReferenceDetectionEcg, ConstantLeadsGiveTheFixedPointsOfThePLevelDetector) {
  // No detection point before 1064 (QRS onset 1069), no P mark (P base
  // 1064 - 55), the QRS end found at once (1064 + 36 - 2), no T mark (64
  // after the QRS end); lead II is level, so the first pass is taken.
  for (int value : {0, 2048, 4095, 65535}) {
    LeadBufferSet leads{};
    for (LeadSamples& lead : leads) lead.fill(static_cast<uint16_t>(value));
    for (int filter : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "value " << value << ", filter " << filter);
      const ReferenceDetection found = FindReferencePoints(leads, filter, ReferenceDetector::PLevelCheck);
      EXPECT_EQ(found.points, (RefPointSet{1015, 1047, 1069, 1098, 1122, 1162}));
      EXPECT_EQ(found.passes, 1);
      EXPECT_TRUE(found.checked);
    }
  }
}

TEST(ReferenceDetectionEcg, ASlopeSumAboveSixteenBitsIsHeldAtItsTop) {
  // Each stored lead accelerates slowly enough that no step of the sum
  // counts as a spike, until its 12-sample rise passes 8192 counts: the sum
  // of eight then passes 65535. It must stay at the top, not wrap round to a
  // small slope.
  LeadBufferSet leads{};
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6}) {
    long long x = 0;
    long long slope = 0;
    for (int n = 0; n < kLeadSamples; ++n) {
      if (n >= 1000 && n < 1140) slope += 5;
      if (n >= 1160) slope = 0;
      x += slope;
      leads[lead][n] = static_cast<uint16_t>(std::min<long long>(x, 65535));
    }
  }
  const LeadSamples s = ReferenceSlopeSum(leads, 0);
  const int top = *std::max_element(s.begin(), s.end());
  EXPECT_EQ(top, 65535);
  // Rising to the top and staying there while the true sum is above it.
  const auto first = std::find(s.begin(), s.end(), uint16_t(65535)) - s.begin();
  for (int n = int(first); n < 1150; ++n) EXPECT_EQ(s[n], 65535) << n;
}

// --- the write into the loaded recording -------------------------------------------------

class ReferencePointsFileTest : public ::testing::Test {
 protected:
  ReferencePointsFileTest() {
    folder = prefix.Path() + "/c/Data";
    QDir().mkpath(folder);
    path = folder + "/three.ecg";
    std::vector<EcgRecordData> records;
    for (int r = 0; r < 3; ++r) {
      fixtures::SyntheticEcgParams params;
      params.heartRate = 60 + 15 * r;
      records.push_back(fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params), {},
                                             RefPointArray{1, 1, 1, 1, 1, 1, 700 + r}));
    }
    fixtures::WriteRecordingFile(path, records);
    before = fixtures::ReadBytes(path);
  }

  // Loads record r the way the paging reader does, in a window opened on
  // the recording (a command loaded it first: the file the points may go
  // into).
  void Load(int r) {
    state.RecordIndex = 0;
    ASSERT_TRUE(LoadRecordingFile(state, path));
    state.RecordIndex = r;
    ASSERT_TRUE(LoadEcgRecord(state));
  }

  // Every byte of the file but the 28 of record r's points is as before, and
  // those hold `points`.
  void ExpectOnlyPointsOf(int r, const RefPointArray& points) {
    EXPECT_EQ(fixtures::RewriteDifference(before, fixtures::ReadBytes(path), RecordOffset(r) + kRefPointsOffset,
                                          EncodeRefPoints(points)),
              QString());
  }

  testing::TempPrefix prefix;
  AppState state;
  QString folder;
  QString path;
  QByteArray before;
};

TEST_F(ReferencePointsFileTest, DetectionRewritesOnlyThePointsOfTheLoadedRecord) {
  for (int r : {1, 2, 0}) {
    SCOPED_TRACE(r);
    before = fixtures::ReadBytes(path);
    Load(r);
    const RefPointSet expected = FindReferencePoints(state.LeadBuffers, state.settings.Filter).points;
    const auto current = state.CurrentRefPoints;
    DetectReferencePoints(state);
    RefPointArray stored{};
    std::copy(expected.begin(), expected.end(), stored.begin());
    stored[6] = 700 + r;  // the seventh value is kept
    EXPECT_EQ(state.EcgHeader.RefPoints, stored);
    EXPECT_EQ(state.CurrentRefPoints, current);
    ExpectOnlyPointsOf(r, stored);
    // Read back, the record has them.
    Load(r);
    EXPECT_EQ(state.EcgHeader.RefPoints, stored);
  }
}

TEST_F(ReferencePointsFileTest, EachProgramStoresThePointsOfItsOwnDetector) {
  struct Case {
    Build build;
    ReferenceDetector detector;
  };
  for (const Case& c : {Case{Build::Vantrel32, ReferenceDetector::ThreeLevelChecks},
                        Case{Build::Vantrel32N, ReferenceDetector::ThreeLevelChecks},
                        Case{Build::Vantrel16, ReferenceDetector::PLevelCheck}}) {
    SCOPED_TRACE(BuildName(c.build).toStdString());
    fixtures::WriteBytes(path, before);
    state.build = c.build;
    Load(1);
    const RefPointSet expected = FindReferencePoints(state.LeadBuffers, state.settings.Filter, c.detector).points;
    DetectReferencePoints(state);
    RefPointArray stored{};
    std::copy(expected.begin(), expected.end(), stored.begin());
    stored[6] = 701;
    ExpectOnlyPointsOf(1, stored);
  }
  // The two detectors do differ on this record: the QRS onset lies 5 samples
  // after the detection point in one, 10 in the other.
  EXPECT_NE(FindReferencePoints(state.LeadBuffers, 1, ReferenceDetector::ThreeLevelChecks).points,
            FindReferencePoints(state.LeadBuffers, 1, ReferenceDetector::PLevelCheck).points);
}

TEST_F(ReferencePointsFileTest, AConstantRecordGetsTheFixedPointsInTheFileItWasLoadedFrom) {
  // Record 1 of a recording outside the work directory holds constant leads.
  fixtures::SyntheticEcgParams flat;
  flat.flatLine = true;
  const QString other = prefix.Path() + "/c/Other/flat.ecg";
  QDir().mkpath(prefix.Path() + "/c/Other");
  fixtures::WriteRecordingFile(other, {fixtures::MakeRecord(fixtures::GenerateSyntheticEcg({}), {}),
                                       fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(flat), {},
                                                            RefPointArray{1, 1, 1, 1, 1, 1, 55})});
  const QByteArray otherBefore = fixtures::ReadBytes(other);
  state.build = Build::Vantrel16;
  state.settings.WorkDir = "C:\\Data";
  state.currentDir.Set(prefix.Path() + "/c/Other");
  state.CurrentEcgFile = "flat.ecg";
  state.RecordIndex = 1;
  ASSERT_TRUE(LoadEcgRecord(state));
  DetectReferencePoints(state);
  const RefPointArray expected{1015, 1047, 1069, 1098, 1122, 1162, 55};
  EXPECT_EQ(state.EcgHeader.RefPoints, expected);
  EXPECT_EQ(fixtures::RewriteDifference(otherBefore, fixtures::ReadBytes(other), RecordOffset(1) + kRefPointsOffset,
                                        EncodeRefPoints(expected)),
            QString());
  EXPECT_EQ(fixtures::ReadBytes(path), before);  // the work directory's recording is not touched

  // A recording that refuses the points: reported, kept in memory.
  state.EcgHeader.RefPoints = {1, 1, -1, 1, 1, 1, 55};
  ASSERT_TRUE(QFile::rename(other, other + ".away"));
  EXPECT_THROW(DetectReferencePoints(state), InOutError);
  EXPECT_EQ(state.EcgHeader.RefPoints, expected);
}

TEST_F(ReferencePointsFileTest, TheFileLoadedIsWrittenNotTheWorkDirectoryOne) {
  // A recording of the same name in the work directory stays untouched.
  const QString workDir = prefix.Path() + "/c/Vantrel32";
  QDir().mkpath(workDir);
  ASSERT_TRUE(QFile::copy(path, workDir + "/three.ecg"));
  state.settings.WorkDir = "C:\\Vantrel32";
  Load(2);
  state.EcgHeader.RefPoints = {40, 70, 90, 120, 150, 200, 1};
  WriteRecordRefPoints(state);
  ExpectOnlyPointsOf(2, {40, 70, 90, 120, 150, 200, 1});
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/three.ecg"), before);
}

TEST_F(ReferencePointsFileTest, AWriteThatCannotBeDoneIsReportedAndChangesNothing) {
  Load(1);
  const RefPointArray points{40, 70, 90, 120, 150, 200, 1};
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> restore;
  };
  const Case cases[] = {
      {"read-only file", [&] { QFile::setPermissions(path, QFile::ReadOwner); },
       [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); }},
      {"file gone", [&] { QFile::rename(path, path + ".away"); }, [&] { QFile::rename(path + ".away", path); }},
      {"file cut before the record", [&] { QFile(path).resize(RecordOffset(1) + kRefPointsOffset + 27); },
       [&] { fixtures::WriteBytes(path, before); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const QByteArray arranged = QFile::exists(path) ? fixtures::ReadBytes(path) : QByteArray();
    {
      testing::PermissionsHoldForRoot asAUser;
      EXPECT_THROW(WriteRecordRefPoints(state, path, 1, points), InOutError);
    }
    if (QFile::exists(path)) {
      EXPECT_EQ(fixtures::ReadBytes(path), arranged);
    }
    c.restore();
  }
  // A write that fails on the way (the file may not grow, and the points lie
  // past the limit).
  {
    testing::FileSizeLimit limit(RecordOffset(1));
    state.EcgHeader.RefPoints = points;
    EXPECT_THROW(WriteRecordRefPoints(state), InOutError);
  }
  // No recording loaded: nothing to write to.
  AppState empty;
  EXPECT_THROW(WriteRecordRefPoints(empty), InOutError);
  EXPECT_EQ(fixtures::ReadBytes(path), before);
}

// The user is told which recording by its drive, as the index names it.
TEST_F(ReferencePointsFileTest, AFailedWriteNamesTheRecordingByItsDrive) {
  const RefPointArray points{40, 70, 90, 120, 150, 200, 1};
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int record;
    const char* named;
  };
  const Case cases[] = {
      {"file gone", [&] { QFile::remove(path); }, 1, "\"C:\\Data\\three.ecg\""},
      {"no such record", [] {}, 5, "\"C:\\Data\\three.ecg\" holds no record 6"},
      // Cut by someone else since it was read: not the file read any more.
      {"file cut before the record", [&] { QFile(path).resize(RecordOffset(1) + kRefPointsOffset + 27); }, 1,
       "\"C:\\Data\\three.ecg\" was stored anew, written into or removed by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::WriteBytes(path, before);
    Load(1);
    c.arrange();
    try {
      WriteRecordRefPoints(state, path, c.record, points);
      ADD_FAILURE() << "written";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains(c.named)) << e.Message().toStdString();
      EXPECT_FALSE(e.Message().contains(prefix.Path())) << e.Message().toStdString();
    }
  }
}

// Points go only into a file that holds the recording this program read or
// wrote: its own writes follow one another, the same bytes stored anew by
// another program (a backup put back) take them too, while another patient's
// recording stored under the name since takes none.
TEST_F(ReferencePointsFileTest, PointsGoOnlyIntoTheFileAsThisProgramReadOrWroteIt) {
  Load(1);
  state.EcgHeader.RefPoints = {40, 70, 90, 120, 150, 200, 1};
  WriteRecordRefPoints(state);
  state.EcgHeader.RefPoints = {41, 71, 91, 121, 151, 201, 1};
  WriteRecordRefPoints(state);
  ExpectOnlyPointsOf(1, {41, 71, 91, 121, 151, 201, 1});

  AtomicWriteFile(path, fixtures::ReadBytes(path));
  state.EcgHeader.RefPoints = {42, 72, 92, 122, 152, 202, 1};
  WriteRecordRefPoints(state);
  ExpectOnlyPointsOf(1, {42, 72, 92, 122, 152, 202, 1});

  QByteArray other = fixtures::ReadBytes(path);  // another patient's, of the same size
  for (int r = 0; r < 3; ++r) other.replace(RecordOffset(r) + kTextBlockOffset + kPatientNameOffset, 5, "OTHER");
  AtomicWriteFile(path, other);
  state.EcgHeader.RefPoints = {43, 73, 93, 123, 153, 203, 1};
  EXPECT_THROW(WriteRecordRefPoints(state), InOutError);
  EXPECT_THROW(DetectReferencePoints(state), InOutError);
  EXPECT_EQ(fixtures::ReadBytes(path), other);
}

TEST_F(ReferencePointsFileTest, DetectionKeepsThePointsInMemoryWhenTheWriteFails) {
  Load(0);
  QFile::rename(path, path + ".away");
  EXPECT_THROW(DetectReferencePoints(state), InOutError);
  EXPECT_GE(state.EcgHeader.RefPoints[kQrsOnset], 10);
  EXPECT_EQ(state.EcgHeader.RefPoints[6], 700);
}

// --- the real recording ----------------------------------------------------------------

TEST(ReferenceDetectionSmoke, RealRecordingGivesPlausiblePoints) {
  AppState state;
  ASSERT_TRUE(testing::LoadTestRecording(state, "ptb-s0010.ecg"));
  for (int filter : {1, 2}) {
    const ReferenceDetection found = FindReferencePoints(FilteredLeads(state.LeadBuffers, filter), filter);
    const RefPointSet& p = found.points;
    SCOPED_TRACE(::testing::Message() << "filter " << filter << ": " << p[0] << " " << p[1] << " " << p[2] << " "
                                    << p[3] << " " << p[4] << " " << p[5]);
    EXPECT_LT(p[kPOnset], p[kPEnd]);
    EXPECT_LE(p[kPEnd], p[kQrsOnset]);
    EXPECT_LT(p[kQrsOnset], p[kQrsEnd]);
    EXPECT_LT(p[kQrsEnd], p[kTOnset]);
    EXPECT_LT(p[kTOnset], p[kTEnd]);
    EXPECT_TRUE(found.checked);
    // This patient's QRS lasts about 127 ms by eye (samples 180 to 218 in
    // V1, I and II); the slope reads a complex some 25 ms wider than it is.
    const int qrsMs = (p[kQrsEnd] - p[kQrsOnset]) * 1000 / 300;
    EXPECT_GE(qrsMs, 100);
    EXPECT_LE(qrsMs, 170);
    EXPECT_NEAR(p[kQrsOnset], 177, 8);  // 180 in the file, the filter's mean 3 to 4 earlier
  }
}

// --- the editor's logic ------------------------------------------------------------------

TEST(ReferenceEditorLogic, IntervalTableAsPaintedAndAfterAClick) {
  // PQ 160, PP 100, QRS 130 (too long), QT 450 (too long).
  const RefPointSet points{100, 130, 148, 187, 220, 283};
  using M = IntervalTableMode;
  const auto painted = IntervalTable(points, M::Painted, true);
  const auto clicked = IntervalTable(points, M::AfterClick, true);
  const std::vector<std::tuple<QString, QString, QString, QString, QString>> rows = {
      // label, painted value, painted range, clicked value, clicked range
      {"PQ", "160", "120-200", "160", "120-200"},
      {"PP", "100", "< 120", "100", "< 120"},
      {"QRS", "130", "80-115", "130 *", "80-115"},
      {"QT", "450", "320-420", "450 *", "320-400"},
  };
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const auto& [label, pv, pr, cv, cr] = rows[r];
    EXPECT_EQ(painted[r].label, label);
    EXPECT_EQ(painted[r].value, pv);
    EXPECT_EQ(painted[r].range, pr);
    EXPECT_EQ(clicked[r].label, label);
    EXPECT_EQ(clicked[r].value, cv);
    EXPECT_EQ(clicked[r].range, cr);
  }
  // Flags at the edges of each range; durations truncate toward zero.
  struct Flag {
    RefPointSet points;
    int row;
    QString value;
  };
  const Flag flags[] = {
      {{100, 130, 136, 160, 200, 196}, 0, "120"},      // 36 samples: 120 ms
      {{100, 130, 135, 160, 200, 196}, 0, "116 *"},    // 35: 116
      {{100, 130, 161, 160, 200, 196}, 0, "203 *"},    // 61: 203
      {{100, 137, 136, 160, 200, 196}, 1, "123 *"},    // 37: 123
      {{100, 136, 136, 160, 200, 196}, 1, "120"},      // 36: 120
      {{100, 130, 136, 160, 200, 232}, 3, "320"},      // QT 96: 320
      {{100, 130, 136, 160, 200, 231}, 3, "316 *"},    // 95: 316
      {{100, 130, 136, 160, 200, 257}, 3, "403 *"},    // 121: 403
      {{100, 130, 136, 160, 200, 256}, 3, "400"},      // 120: 400
      {{100, 130, 136, 160, 200, 50}, 3, "-286 *"},    // negative, toward zero
      {{100, 130, 136, 160, 200, 196}, 2, "80"},       // QRS 24: 80
      {{100, 130, 136, 159, 200, 196}, 2, "76 *"},     // 23: 76
  };
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.value.toStdString());
    EXPECT_EQ(IntervalTable(f.points, M::AfterClick, true)[f.row].value, f.value);
  }
  // Points from a damaged file do not overflow.
  EXPECT_EQ(IntervalTable({-2000000000, 0, 2000000000, 0, 0, 0}, M::Painted, true)[0].value, "13333333333 *");
  // Without a P wave the P rows are dashes.
  for (const auto& row : {IntervalTable(points, M::Painted, false)[0], IntervalTable(points, M::AfterClick, false)[1]}) {
    EXPECT_EQ(row.label, "-");
    EXPECT_EQ(row.value, "-");
    EXPECT_EQ(row.range, "-");
  }
}

TEST(ReferenceEditorLogic, SelectionMovesOnAndSkipsThePWhenThereIsNone) {
  const std::vector<int> withP = {1, 2, 3, 4, 5, 0};
  const std::vector<int> withoutP = {2, 2, 3, 4, 5, 2};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(NextPointItem(k, true), withP[k]) << k;
    EXPECT_EQ(NextPointItem(k, false), withoutP[k]) << k;
    EXPECT_EQ(SelectablePointItem(k, true), k);
    EXPECT_EQ(SelectablePointItem(k, false), k < 2 ? 2 : k);
    EXPECT_EQ(PointPromptText(k), 99 + k);
  }
  EXPECT_EQ(ReferenceLeadPairOf(3).top, kLeadV1);
  EXPECT_EQ(ReferenceLeadPairOf(1).bottom, kLeadAVR);
  EXPECT_STREQ(ReferenceLeadPairOf(2).bottomLabel, "AVF");
  EXPECT_EQ(ReferenceLeadPairOf(9).top, kLeadI);
}

}  // namespace
}  // namespace vantrel
