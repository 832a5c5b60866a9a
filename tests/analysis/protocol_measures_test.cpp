// The protocol window's numbers: intervals, QTc, axes and their red marks on
// synthetic records whose waves stand at known samples, and the
// measured-values table.

#include "analysis/protocol_measures.h"

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel {
namespace {

using fixtures::GenerateSyntheticEcg;
using fixtures::SyntheticEcg;
using fixtures::SyntheticEcgParams;

// The record's leads in the state, and the reference points of one of its
// beats both stored and in force.
void LoadSynthetic(AppState& state, const SyntheticEcg& ecg, int beat) {
  ChannelsToLeadBuffers(ecg.channels, state.LeadBuffers);
  DeriveLeads(state.LeadBuffers, LeadIIIFallback::PreviousSample);
  const fixtures::SyntheticBeat& b = ecg.beats.at(beat);
  state.CurrentRefPoints = {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd};
  for (int i = 0; i < 6; ++i) state.EcgHeader.RefPoints[i] = state.CurrentRefPoints[i];
}

TEST(ProtocolMeasuresTest, IntervalsAreSampleDifferencesInTruncatedMs) {
  struct Case {
    RefPointSet ref;
    ProtocolIntervals expected;
  };
  const Case cases[] = {
      // PQ 45 samples, QRS 30, QT 120.
      {{640, 667, 685, 715, 745, 805}, {150, 100, 400}},
      // 46 samples are 153.33 ms: truncated.
      {{639, 667, 685, 716, 745, 806}, {153, 103, 403}},
      // P onset on the QRS onset counts one sample, never 0.
      {{685, 690, 685, 715, 745, 805}, {3, 100, 400}},
      // Unset points (all 1): one-sample PQ, nothing else.
      {{1, 1, 1, 1, 1, 1}, {3, 0, 0}},
      // Damaged points count as the lead's nearest end (0 or 3000): no
      // difference of them overflows.
      {{INT32_MIN, 5, INT32_MAX, -7, 3000, INT32_MAX}, {10000, -10000, 0}},
      {{INT32_MAX, 0, INT32_MIN, INT32_MAX, 0, INT32_MIN}, {-10000, 10000, 0}},
  };
  for (const Case& c : cases) {
    const ProtocolIntervals got = ProtocolIntervalsOf(c.ref);
    EXPECT_EQ(got.pq, c.expected.pq);
    EXPECT_EQ(got.qrs, c.expected.qrs);
    EXPECT_EQ(got.qt, c.expected.qt);
  }
}

TEST(ProtocolMeasuresTest, RoundedTextRoundsHalvesAwayFromZeroInThreeCharacters) {
  const std::pair<double, const char*> cases[] = {
      {45, " 45"},   {-30, "-30"},  {89.54, " 90"}, {90.4, " 90"}, {0.5, "  1"},
      {-0.5, " -1"}, {-0.4, "  0"}, {447.2, "447"}, {1234.5, "1235"}, {-112.7, "-113"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(RoundedText(value), QString::fromLatin1(text)) << value;
}

TEST(ProtocolMeasuresTest, HeartRateOfNoneOrBelowBecomes72AndQtcUsesIt) {
  EXPECT_EQ(ProtocolHeartRate(0), 72);
  EXPECT_EQ(ProtocolHeartRate(-12), 72);
  EXPECT_EQ(ProtocolHeartRate(1), 1);
  EXPECT_EQ(ProtocolHeartRate(75), 75);
  EXPECT_DOUBLE_EQ(CorrectedQt(400, 60), 400);
  EXPECT_NEAR(CorrectedQt(400, 75), 400 / std::sqrt(0.8), 1e-9);
}

// Each field just inside and just outside its normal range.
TEST(ProtocolMeasuresTest, FieldsAreRedOutsideTheirNormalRanges) {
  auto base = [] {
    ProtocolValues v;
    v.heartRate = 75;
    v.pAxis = v.qrsAxis = v.tAxis = 45;
    v.intervals = {160, 100, 380};
    v.qtc = 420;
    return v;
  };
  EXPECT_EQ(ProtocolFieldTextsOf(base())[kFieldRate].text, "75");
  for (const FieldText& f : ProtocolFieldTextsOf(base())) EXPECT_FALSE(f.flagged) << f.text.toStdString();

  struct Case {
    const char* name;
    std::function<void(ProtocolValues&)> set;
    int field;
    QString text;
    bool red;
  };
  const Case cases[] = {
      {"rate 59", [](ProtocolValues& v) { v.heartRate = 59; }, kFieldRate, "59", true},
      {"rate 60", [](ProtocolValues& v) { v.heartRate = 60; }, kFieldRate, "60", false},
      {"rate 100", [](ProtocolValues& v) { v.heartRate = 100; }, kFieldRate, "100", false},
      {"rate 101", [](ProtocolValues& v) { v.heartRate = 101; }, kFieldRate, "101", true},
      {"P axis -0.01", [](ProtocolValues& v) { v.pAxis = -0.01; }, kFieldPAxis, "  0", true},
      {"P axis 0", [](ProtocolValues& v) { v.pAxis = 0; }, kFieldPAxis, "  0", false},
      // The exact value decides, not the rounded one.
      {"QRS axis 90.4", [](ProtocolValues& v) { v.qrsAxis = 90.4; }, kFieldQrsAxis, " 90", true},
      {"QRS axis 89.54", [](ProtocolValues& v) { v.qrsAxis = 89.54; }, kFieldQrsAxis, " 90", false},
      {"T axis -30", [](ProtocolValues& v) { v.tAxis = -30; }, kFieldTAxis, "-30", true},
      {"PQ 119", [](ProtocolValues& v) { v.intervals.pq = 119; }, kFieldPq, "119", true},
      {"PQ 120", [](ProtocolValues& v) { v.intervals.pq = 120; }, kFieldPq, "120", false},
      {"PQ 200", [](ProtocolValues& v) { v.intervals.pq = 200; }, kFieldPq, "200", false},
      {"PQ 201", [](ProtocolValues& v) { v.intervals.pq = 201; }, kFieldPq, "201", true},
      {"QRS 115", [](ProtocolValues& v) { v.intervals.qrs = 115; }, kFieldQrs, "115", false},
      {"QRS 116", [](ProtocolValues& v) { v.intervals.qrs = 116; }, kFieldQrs, "116", true},
      {"QT 319", [](ProtocolValues& v) { v.intervals.qt = 319; }, kFieldQt, "319", true},
      {"QT 320", [](ProtocolValues& v) { v.intervals.qt = 320; }, kFieldQt, "320", false},
      // 420 is still normal although the field's hint says 320-400.
      {"QT 420", [](ProtocolValues& v) { v.intervals.qt = 420; }, kFieldQt, "420", false},
      {"QT 421", [](ProtocolValues& v) { v.intervals.qt = 421; }, kFieldQt, "421", true},
      // QTc is judged as shown: 460.4 reads 460, 460.5 reads 461.
      {"QTc 460.4", [](ProtocolValues& v) { v.qtc = 460.4; }, kFieldQtc, "460", false},
      {"QTc 460.5", [](ProtocolValues& v) { v.qtc = 460.5; }, kFieldQtc, "461", true},
  };
  for (const Case& c : cases) {
    ProtocolValues v = base();
    c.set(v);
    const ProtocolFieldTexts texts = ProtocolFieldTextsOf(v);
    EXPECT_EQ(texts[c.field].text, c.text) << c.name;
    EXPECT_EQ(texts[c.field].flagged, c.red) << c.name;
    for (int f = 0; f < kProtocolFieldCount; ++f) {
      if (f != c.field) {
        EXPECT_FALSE(texts[f].flagged) << c.name << " field " << f;
      }
    }
  }
}

// The frontal axis of each wave from the lead factors of I and II:
// aVF = (2 II - I) / 2, axis = atan2(aVF, I) * 57.
TEST(ProtocolMeasuresTest, MeasureProtocolGivesTheIntervalsRateAndAxesOfTheRecord) {
  struct Case {
    double leadI, leadII;
    const char* qrsAxis;
    bool qrsRed;
  };
  const Case cases[] = {
      {1.0, 1.0, " 26", false},   // atan2(0.5, 1) * 57 = 26.4
      {1.0, 2.0, " 56", false},   // atan2(1.5, 1) * 57 = 56.0
      {-0.5, 1.0, "111", true},   // atan2(1.25, -0.5) * 57 = 111.2
      {1.0, -0.5, "-45", true},   // atan2(-1, 1) * 57 = -44.8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qrsAxis);
    SyntheticEcgParams params;
    params.heartRate = 75;
    params.leadFactors[0] = c.leadI;
    params.leadFactors[1] = c.leadII;
    const SyntheticEcg ecg = GenerateSyntheticEcg(params);
    AppState state;
    LoadSynthetic(state, ecg, 3);
    const double expectedAxis =
        std::atan2((2 * c.leadII - c.leadI) / 2, c.leadI) * 57.0;

    const ProtocolValues v = MeasureProtocol(state);
    EXPECT_NEAR(v.qrsAxis, expectedAxis, 1.0);
    // PQ 45 samples, QRS 30, QT 120 in the default beat.
    EXPECT_EQ(v.intervals.pq, 150);
    EXPECT_EQ(v.intervals.qrs, 100);
    EXPECT_EQ(v.intervals.qt, 400);
    EXPECT_EQ(v.heartRate, 75);
    EXPECT_EQ(state.HeartRate, 75);
    EXPECT_NEAR(v.qtc, 400 / std::sqrt(60.0 / 75), 1e-9);
    EXPECT_TRUE(v.pWaveShown);

    const ProtocolFieldTexts texts = ProtocolFieldTextsOf(v);
    EXPECT_EQ(texts[kFieldQrsAxis].text, QString::fromLatin1(c.qrsAxis));
    EXPECT_EQ(texts[kFieldQrsAxis].flagged, c.qrsRed);
    EXPECT_EQ(texts[kFieldQtc].text, "447");
    EXPECT_FALSE(texts[kFieldQtc].flagged);
    EXPECT_EQ(texts[kFieldRate].text, "75");
    // The per-lead table is measured on the same points (R of lead II).
    EXPECT_EQ(state.LeadMeasurements[kRowR][kLeadII], RAmplitude(state.LeadBuffers[kLeadII], state.CurrentRefPoints));
  }
}

TEST(ProtocolMeasuresTest, ThePFieldsAndPWavePresentFollowTheStoredPOnsetOfTheRecordMeasured) {
  const SyntheticEcg ecg = GenerateSyntheticEcg({});
  struct Case {
    int storedPOnset;
    int workingPOnset;
    uint8_t flagBefore;  // as an earlier record left it
    bool shown;
    uint8_t pWavePresent;
  };
  const Case cases[] = {
      {9, 340, 1, false, 0},   // stored onset below 10
      {10, 340, 1, true, 1},   // 10 is a P wave
      {340, 1, 1, false, 1},   // working onset not set: hidden, still a P wave
      // Paged here from a record without a P wave: this record's P wave counts.
      {340, 340, 0, true, 1},
      {340, 1, 0, false, 1},
  };
  for (const Case& c : cases) {
    AppState state;
    LoadSynthetic(state, ecg, 1);
    state.PWavePresent = c.flagBefore;
    state.EcgHeader.RefPoints[kPOnset] = c.storedPOnset;
    state.CurrentRefPoints[kPOnset] = c.workingPOnset;
    const ProtocolValues v = MeasureProtocol(state);
    const std::string trace = std::to_string(c.storedPOnset) + "/" + std::to_string(c.workingPOnset) + "/" +
                              std::to_string(c.flagBefore);
    EXPECT_EQ(v.pWaveShown, c.shown) << trace;
    EXPECT_EQ(state.PWavePresent, c.pWavePresent) << trace;
  }
}

TEST(ProtocolMeasuresTest, PointsNeverSetAreDetectedFirstAndTakenAsTheWorkingPoints) {
  const SyntheticEcg ecg = GenerateSyntheticEcg({});
  const fixtures::SyntheticBeat& b = ecg.beats.at(1);
  const std::array<int32_t, 7> found{b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd, 1};
  const RefPointSet foundSix{b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd};
  const std::array<int32_t, 7> unset{1, 1, 1, 1, 1, 1, 1};
  const RefPointSet unsetSix{1, 1, 1, 1, 1, 1};
  const RefPointSet edited{b.pOnset + 3, b.pEnd, b.qrsOnset + 1, b.qrsEnd, b.tOnset, b.tEnd};
  struct Case {
    const char* what;
    std::array<int32_t, 7> stored;
    RefPointSet working;
    bool detector;
    int detections;
    RefPointSet workingAfter;
    bool pointsSet;
  };
  const Case cases[] = {
      {"never set: found, then measured on them", unset, unsetSix, true, 1, foundSix, true},
      {"a negative QRS onset counts as unset too", {-1, -1, -1, -1, -1, -1, 1}, {-1, -1, -1, -1, -1, -1}, true, 1,
       foundSix, true},
      // The viewer's paging found them and copied only the P onset.
      {"found by the paging", found, {b.pOnset, 1, 1, 1, 1, 1}, true, 0, foundSix, true},
      {"set points are kept as they are", found, edited, true, 0, edited, true},
      {"nothing to find them with", unset, unsetSix, false, 0, unsetSix, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState state;
    LoadSynthetic(state, ecg, 1);
    state.EcgHeader.RefPoints = c.stored;
    state.CurrentRefPoints = c.working;
    int detections = 0;
    std::function<void(AppState&)> detect;
    if (c.detector) {
      detect = [&](AppState& s) {
        ++detections;
        std::copy_n(found.begin(), 6, s.EcgHeader.RefPoints.begin());  // as DetectReferencePoints stores them
      };
    }
    PrepareProtocolPoints(state, detect);
    EXPECT_EQ(detections, c.detections);
    EXPECT_EQ(state.CurrentRefPoints, c.workingAfter);
    const ProtocolValues v = MeasureProtocol(state);
    EXPECT_EQ(v.pointsSet, c.pointsSet);
    if (c.pointsSet) {
      EXPECT_EQ(v.intervals.qrs, PointSpanMs(c.workingAfter, kQrsOnset, kQrsEnd));
      EXPECT_GT(v.intervals.qrs, 0);
      EXPECT_GT(v.intervals.qt, 0);
    }
  }
}

TEST(ProtocolMeasuresTest, AFlatRecordStillGetsARateAndAFiniteQtc) {
  SyntheticEcgParams params;
  params.flatLine = true;
  AppState state;
  ChannelsToLeadBuffers(GenerateSyntheticEcg(params).channels, state.LeadBuffers);
  state.CurrentRefPoints = {40, 67, 85, 115, 145, 205};
  const ProtocolValues v = MeasureProtocol(state);
  EXPECT_GT(v.heartRate, 0);
  EXPECT_TRUE(std::isfinite(v.qtc));
}

// --- the measured-values table ------------------------------------------------------

TEST(ValueTableTest, FieldsGridNamesAndTheLeadMeasurementColumns) {
  SyntheticEcgParams params;
  params.heartRate = 75;
  params.amplitudes.st = 36;  // a 2 mm ST elevation from QRS end to T onset
  const SyntheticEcg ecg = GenerateSyntheticEcg(params);
  AppState state;
  LoadSynthetic(state, ecg, 3);
  MeasureProtocol(state);
  // Distinct values show which row lands in which column.
  for (int row = 0; row < kMeasurementRows; ++row) {
    for (int n = 0; n < kMeasuredLeads; ++n) state.LeadMeasurements[row][n] = 1000 * (row + 1) + n + 1;
  }
  const ValueTable t = ValueTableOf(state);

  EXPECT_EQ(t.fields[0], "75");
  EXPECT_EQ(t.fields[4], "90");   // P 27 samples
  EXPECT_EQ(t.fields[5], "150");  // PQ 45
  EXPECT_EQ(t.fields[6], "100");
  EXPECT_EQ(t.fields[7], "400");
  EXPECT_EQ(t.fields[8], "447");  // 120 / sqrt(0.8) * 10 / 3 = 447.2
  EXPECT_EQ(t.fields[2], RoundedText(FrontalAxis(state, state.CurrentRefPoints[kQrsOnset],
                                                 state.CurrentRefPoints[kQrsEnd])));

  const QStringList columns = {"", "P+", "P-", "Q", "R", "S", "STj", "ST40", "ST60", "ST80", "T+", "T-", "T1/2"};
  const QStringList leads = {"", "D1", "D2", "D3", "AVR", "AVL", "AVF", "V1", "V2", "V3", "V4", "V5", "V6"};
  for (int i = 0; i < kValueGridSize; ++i) {
    EXPECT_EQ(t.cells[i][0], columns[i]);
    EXPECT_EQ(t.cells[0][i], leads[i]);
  }
  // Column -> row of LeadMeasurements: P+ P- Q R S . . ST60 . T+ T-.
  const std::pair<int, int> fromTable[] = {{1, kRowPPositive}, {2, kRowPNegative}, {3, kRowQ},
                                           {4, kRowR},         {5, kRowS},         {8, kRowSt60},
                                           {10, kRowTPositive}, {11, kRowTNegative}};
  for (int lead = 1; lead <= 12; ++lead) {
    for (const auto& [column, row] : fromTable) {
      EXPECT_EQ(t.cells[column][lead], QString::number(1000 * (row + 1) + lead)) << column << "," << lead;
    }
  }
  // STj, ST40 and ST80 are measured here: 36 counts above the baseline are
  // 2 mm in lead I, whose factor is 1.
  for (int column : {6, 7, 9}) EXPECT_EQ(t.cells[column][1], "20") << column;
}

TEST(ValueTableTest, WithoutAPWaveAxisPPpAndPqReadDashAndPqIsNotAdjusted) {
  const SyntheticEcg ecg = GenerateSyntheticEcg({});
  AppState state;
  LoadSynthetic(state, ecg, 1);
  state.HeartRate = 60;
  state.CurrentRefPoints[kPOnset] = state.CurrentRefPoints[kQrsOnset];
  EXPECT_EQ(ValueTableOf(state).fields[5], "0");  // the protocol window shows 3

  state.EcgHeader.RefPoints[kPOnset] = 5;
  state.LeadMeasurements[kRowPPositive][0] = 7;
  const ValueTable t = ValueTableOf(state);
  for (int field : {1, 4, 5}) EXPECT_EQ(t.fields[field], "-") << field;
  EXPECT_EQ(t.cells[1][1], "7");  // the P columns still show numbers
}

TEST(ValueTableTest, QtcNeedsARate) {
  AppState state;
  state.CurrentRefPoints = {40, 67, 85, 115, 145, 205};
  for (int rate : {0, -5}) {
    state.HeartRate = rate;
    EXPECT_EQ(ValueTableOf(state).fields[8], "-") << rate;
  }
  state.HeartRate = 60;
  EXPECT_EQ(ValueTableOf(state).fields[8], "400");
}

TEST(ValueTableTest, DamagedPointsCountAsTheLeadsNearestEnd) {
  AppState state;
  state.EcgHeader.RefPoints[kPOnset] = 340;  // a P wave: every interval shown
  state.CurrentRefPoints = {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 0, INT32_MIN};
  state.HeartRate = 60;
  const ValueTable t = ValueTableOf(state);
  EXPECT_EQ(t.fields[4], "10000");   // P 0 .. 3000
  EXPECT_EQ(t.fields[5], "10000");   // PQ 0 .. 3000
  EXPECT_EQ(t.fields[6], "-10000");  // QRS 3000 .. 0
  EXPECT_EQ(t.fields[7], "-10000");  // QT 3000 .. 0
  EXPECT_EQ(t.fields[8], "-10000");
}

}  // namespace
}  // namespace vantrel
