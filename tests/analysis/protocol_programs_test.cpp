// What the protocol window measures and judges in each program, without the
// window: the QTc limit and the normal-ECG line of each program, and the
// numbers of known records (synthetic beats at known places, a fast rhythm,
// the shared real recording) found with the program's own reference points
// and heart rate.

#include <cmath>

#include <gtest/gtest.h>

#include "analysis/conclusion_selection.h"
#include "analysis/protocol_measures.h"
#include "analysis/reference_points.h"
#include "core/language.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "tests/support/test_data.h"
#include "tests/support/synthetic_ecg.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {
namespace {

TEST(ProtocolPrograms, EachProgramJudgesTheQtcByItsOwnLimit) {
  struct Case {
    Build build;
    double qtc;
    bool red;
  };
  const Case cases[] = {
      {Build::Vantrel16, 440, false},   {Build::Vantrel16, 440.4, false}, {Build::Vantrel16, 440.5, true},
      {Build::Vantrel16, 452, true},    {Build::Vantrel32, 452, false},   {Build::Vantrel32N, 460, false},
      {Build::Vantrel32, 460.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << BuildName(c.build).toStdString() << " QTc " << c.qtc);
    ProtocolValues v;
    v.heartRate = 75;
    v.pAxis = v.qrsAxis = v.tAxis = 45;
    v.intervals = {160, 100, 380};
    v.qtc = c.qtc;
    const ProtocolFieldTexts texts = ProtocolFieldTextsOf(v, ProfileOf(c.build).protocolWindow.qtcUpperMs);
    EXPECT_EQ(texts[kFieldQtc].flagged, c.red);
    // The other limits are the same in every program.
    for (int i = 0; i < kFieldQtc; ++i) EXPECT_FALSE(texts[i].flagged) << i;
  }
}

TEST(ProtocolPrograms, TheNormalLineOfVantrel16AsksAQuestion) {
  const char* const v32 = ProfileOf(Build::Vantrel32).protocolWindow.normalEcgSuffix;
  const char* const v16 = ProfileOf(Build::Vantrel16).protocolWindow.normalEcgSuffix;
  EXPECT_EQ(NormalEcgLine(kTaalEnglish, v32), "Normal ECG ");
  EXPECT_EQ(NormalEcgLine(kTaalEnglish, v16), "Normal ECG ?");
  EXPECT_EQ(NormalEcgLine(1, v16), "Normaal ECG ?");
}

// --- known records ---------------------------------------------------------------------

// A record in the state as the loader leaves it, its reference points found
// and in force as after the reference editor's OK.
void LoadWithOwnPoints(AppState& state, const RecordChannels& channels) {
  ChannelsToLeadBuffers(channels, state.LeadBuffers);
  for (LeadSamples& lead : state.LeadBuffers) lead[3000] = lead[2999];
  DeriveLeads(state.LeadBuffers, LeadIIIFallback::PreviousSample);
  const ReferenceDetection found =
      FindReferencePoints(state.LeadBuffers, state.settings.Filter, state.Profile().referencePoints.detector);
  std::copy(found.points.begin(), found.points.end(), state.EcgHeader.RefPoints.begin());
  state.CurrentRefPoints = found.points;
}

TEST(ProtocolPrograms, Vantrel16MeasuresSyntheticRecordsNearTheirTruth) {
  // Waves of 150 ms PQ, 100 ms QRS and 400 ms QT. The detector's resolution
  // (a few samples at each point, the T end some 16) bounds the intervals.
  for (int rate : {50, 60, 75, 100}) {
    SCOPED_TRACE(::testing::Message() << rate << " per minute");
    AppState state(Build::Vantrel16);
    fixtures::SyntheticEcgParams params;
    params.heartRate = rate;
    LoadWithOwnPoints(state, fixtures::GenerateSyntheticEcg(params).channels);
    const ProtocolValues v = MeasureProtocol(state);
    EXPECT_EQ(v.heartRate, rate);
    EXPECT_EQ(state.HeartRate, rate);
    EXPECT_TRUE(v.pWaveShown);
    EXPECT_NEAR(v.intervals.pq, 150, 50);
    EXPECT_NEAR(v.intervals.qrs, 100, 35);
    EXPECT_NEAR(v.intervals.qt, 400, 70);
    EXPECT_NEAR(v.qtc, v.intervals.qt / std::sqrt(60.0 / rate), 1e-9);
    // Upright in every lead: the axes lie between 0 and 90 (I and aVF alike).
    EXPECT_NEAR(v.qrsAxis, 45, 30);
    const ProtocolFieldTexts texts = ProtocolFieldTextsOf(v, state.Profile().protocolWindow.qtcUpperMs);
    EXPECT_EQ(texts[kFieldQtc].flagged, std::llround(v.qtc) > 440);
    EXPECT_EQ(texts[kFieldRate].flagged, rate < 60 || rate > 100);
  }
}

TEST(ProtocolPrograms, AFastRhythmReadsItsRateInEveryProgram) {
  // Narrow beats every 90 samples: 200 per minute. Vantrel16's count is no
  // longer held back to one beat per 101 samples.
  fixtures::SyntheticEcgParams params;
  params.heartRate = 200;
  params.firstRPeak = 40;
  params.shape = {.pOnset = -24, .pPeak = -20, .pEnd = -16, .qrsOnset = -9, .qTrough = -5, .sTrough = 5,
                  .qrsEnd = 9, .tOnset = 18, .tPeak = 32, .tEnd = 46};
  params.amplitudes.t = 27;
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(params);
  for (Build build : {Build::Vantrel32, Build::Vantrel16}) {
    for (int maxFreq : {300, 0}) {
      SCOPED_TRACE(::testing::Message() << BuildName(build).toStdString() << ", MAXFREQ " << maxFreq);
      AppState state(build);
      state.settings.MAXFREQ = maxFreq;
      LoadWithOwnPoints(state, ecg.channels);
      EXPECT_EQ(MeasureProtocol(state).heartRate, 200);
      EXPECT_GT(state.settings.MAXFREQ, 0);  // a zero became the program's default
    }
  }
}

TEST(ProtocolPrograms, TheRealRecordingIsMeasuredPlausiblyInVantrel16) {
  AppState v16(Build::Vantrel16);
  AppState v32(Build::Vantrel32);
  ASSERT_TRUE(testing::LoadTestRecording(v16, "ptb-s0010.ecg"));
  ASSERT_TRUE(testing::LoadTestRecording(v32, "ptb-s0010.ecg"));
  // The reference command's leads: each filtered as the editor shows them.
  FilterLeadsForReferenceEditor(v16);
  const ReferenceDetection found =
      FindReferencePoints(v16.LeadBuffers, v16.settings.Filter, ReferenceDetector::PLevelCheck);
  const RefPointSet& p = found.points;
  SCOPED_TRACE(::testing::Message() << p[0] << " " << p[1] << " " << p[2] << " " << p[3] << " " << p[4] << " "
                                    << p[5]);
  EXPECT_TRUE(found.checked);
  for (int k = 0; k < 5; ++k) EXPECT_LT(p[k], p[k + 1]) << k;
  // The first complex after sample 100 begins about sample 180 in the file.
  EXPECT_NEAR(p[kQrsOnset], 180, 10);

  ASSERT_TRUE(testing::LoadTestRecording(v16, "ptb-s0010.ecg"));
  std::copy(p.begin(), p.end(), v16.EcgHeader.RefPoints.begin());
  v16.CurrentRefPoints = p;
  const ProtocolValues v = MeasureProtocol(v16);
  std::printf("ptb-s0010 in Vantrel16: rate %d, PQ %d, QRS %d, QT %d, QTc %.0f, QRS axis %.0f\n", v.heartRate,
              v.intervals.pq, v.intervals.qrs, v.intervals.qt, v.qtc, v.qrsAxis);
  EXPECT_GE(v.heartRate, 50);
  EXPECT_LE(v.heartRate, 110);
  EXPECT_GE(v.intervals.qrs, 100);  // about 127 ms by eye, read some 25 ms wide
  EXPECT_LE(v.intervals.qrs, 170);
  EXPECT_GE(v.intervals.qt, 300);
  EXPECT_LE(v.intervals.qt, 520);
  // At this rate both programs count every beat: the same heart rate.
  int maxFreq = v32.settings.MAXFREQ;
  const Settings& s = v32.settings;
  EXPECT_EQ(v.heartRate, ProtocolHeartRate(DetectHeartRate(v32, {s.Filter, s.FREQSENS, s.ARSENS}, maxFreq)));
}

}  // namespace
}  // namespace vantrel
