#pragma once
// What the protocol editor's tests share: a practice's protocol file with a
// comment line, remarks in the formula, a key no reader knows and blank
// lines, all of which every save must keep.

#include <QByteArray>

#include "core/app_state.h"
#include "core/recording_loader.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel::testing {

// A 75 per minute synthetic record in the leads (default shape: P 90 ms, PQ
// 150 ms, QRS 100 ms, QT 400 ms), its fourth beat's points in force and
// stored.
inline void LoadTrialRecord(AppState& state) {
  fixtures::SyntheticEcgParams params;
  params.heartRate = 75;
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(params);
  ChannelsToLeadBuffers(ecg.channels, state.LeadBuffers);
  DeriveLeads(state.LeadBuffers, LeadIIIFallback::PreviousSample);
  const fixtures::SyntheticBeat& b = ecg.beats.at(3);
  state.CurrentRefPoints = {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd};
  for (int i = 0; i < 6; ++i) state.EcgHeader.RefPoints[i] = state.CurrentRefPoints[i];
}

inline const QByteArray kPracticeProtocol =
    "; Conclusion protocol of the practice\r\n"
    "[Tachycardia]\r\n"
    "E1=100\r\n"
    "\r\n"
    "[Left ventricular hypertrophy]\r\n"
    "; Sokolow-Lyon\r\n"
    "L0=(R10>270) // LVH\r\n"
    "L1=OR(S7+R11>350)\r\n"
    "Author=JB\r\n"
    "\r\n"
    "[Prolonged QT]\r\n"
    "E9=450\r\n"
    "E17=600\r\n";

}  // namespace vantrel::testing
