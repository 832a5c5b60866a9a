// The protocol window's conclusion proposals on synthetic measurements: which
// pathologies are proposed (formula and bounds, strict, with and without a P
// wave), the fixed lines, the QTc the bounds see, and the stop at a pathology
// that cannot be judged.

#include "analysis/conclusion_selection.h"

#include <map>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "core/settings.h"

namespace vantrel {
namespace {

ConclusionPathology Pathology(const QString& name, const QStringList& lines = {},
                              const std::map<int, QString>& bounds = {}) {
  ConclusionPathology p;
  p.name = name;
  p.formulaLines = lines;
  for (const auto& [key, text] : bounds) p.bounds[key - 1] = text;  // key 1..18 is E1..E18
  return p;
}

// A plain record well inside every default bound: rate 75, axes 60/45/40,
// P 100 ms, PQ 150, QRS 100, QT 400, QTc 446; a P wave; no R or S anywhere.
ConclusionRecord PlainRecord() {
  ConclusionRecord r;
  r.values = {75, 60, 45, 40, 100, 150, 100, 400, 446};
  r.pWavePresent = true;
  return r;
}

std::vector<ConclusionProposal> Propose(const std::vector<ConclusionPathology>& pathologies,
                                        const ConclusionRecord& record) {
  ConclusionProtocol protocol;
  protocol.pathologies = pathologies;
  std::vector<ConclusionProposal> out;
  ProposeConclusions(protocol, record, "Normal ECG ", out);
  return out;
}

QStringList Lines(const std::vector<ConclusionProposal>& proposals) {
  QStringList lines;
  for (const auto& p : proposals) lines << p.line;
  return lines;
}

TEST(ConclusionSelectionTest, BoundsAreStrictWithTheWindowsDefaults) {
  struct Case {
    const char* what;
    ConclusionPathology pathology;
    int quantity;
    double value;
    bool pWave;
    bool proposed;
  };
  const Case cases[] = {
      // No keys at all: only the defaults apply (rate 1..399, QRS 1..399, QT and QTc 1..699).
      {"default rate inside", Pathology("A"), kBoundHeartRate, 399, true, true},
      {"default rate upper", Pathology("A"), kBoundHeartRate, 400, true, false},
      {"default QRS lower", Pathology("A"), kBoundQrs, 0, true, false},
      {"default QT upper", Pathology("A"), kBoundQT, 700, true, false},
      {"default QTc inside", Pathology("A"), kBoundQTc, 699, true, true},
      {"default P duration lower", Pathology("A"), kBoundPDuration, -400, true, false},
      {"axes never reach 361", Pathology("A"), kBoundQrsAxis, -360, true, true},
      // E7 = 120: a QRS of exactly 120 is not above it.
      {"QRS at its lower bound", Pathology("B", {}, {{7, "120"}}), kBoundQrs, 120, true, false},
      {"QRS above its lower bound", Pathology("B", {}, {{7, "120"}}), kBoundQrs, 121, true, true},
      {"rate at its upper bound", Pathology("C", {}, {{10, "60"}}), kBoundHeartRate, 60, true, false},
      {"rate below its upper bound", Pathology("C", {}, {{10, "60"}}), kBoundHeartRate, 59, true, true},
      // Exact axes: -30.4 lies below an upper bound of -30.
      {"exact axis below -30", Pathology("D", {}, {{12, "-30"}}), kBoundQrsAxis, -30.4, true, true},
      {"exact axis above -30", Pathology("D", {}, {{12, "-30"}}), kBoundQrsAxis, -29.6, true, false},
      // Without a P wave the P axis and PQ bounds are not tested...
      {"P axis, P wave", Pathology("E", {}, {{2, "70"}}), kBoundPAxis, 60, true, false},
      {"P axis, no P wave", Pathology("E", {}, {{2, "70"}}), kBoundPAxis, 60, false, true},
      {"PQ, P wave", Pathology("F", {}, {{6, "200"}}), kBoundPQ, 150, true, false},
      {"PQ, no P wave", Pathology("F", {}, {{6, "200"}}), kBoundPQ, 150, false, true},
      // ...but the P duration is: a lower bound above 0 rejects a record without one.
      {"P duration, no P wave", Pathology("G", {}, {{5, "10"}}), kBoundPDuration, 0, false, false},
  };
  for (const Case& c : cases) {
    ConclusionRecord record = PlainRecord();
    record.values[c.quantity] = c.value;
    record.pWavePresent = c.pWave;
    const QStringList expected = c.proposed ? QStringList{c.pathology.name} : QStringList{"Normal ECG "};
    EXPECT_EQ(Lines(Propose({c.pathology}, record)), expected) << c.what;
  }
}

TEST(ConclusionSelectionTest, FormulasDecideAndTravelWithTheirProposal) {
  ConclusionRecord record = PlainRecord();
  record.variables.measurements[kRowR][kLeadV4] = 300;
  record.variables.measurements[kRowS][kLeadV1] = 50;
  const std::vector<ConclusionPathology> protocol = {
      Pathology("Left ventricular hypertrophy", {"(R10>270) // LVH", "OR (r10+S7>400)"}),
      Pathology("Tall R in aVL", {"R5>110"}),
      Pathology("Tachycardia", {}, {{1, "100"}}),
      Pathology("Wide and tall", {"(R10>270)"}, {{7, "120"}}),
      Pathology("Both ways", {"(S7>40)AND(R10>100)"}),
  };
  const std::vector<ConclusionProposal> expected = {
      {"Left ventricular hypertrophy", "(R10>270)OR(R10+S7>400)"},
      {"Both ways", "(S7>40)AND(R10>100)"},
  };
  EXPECT_EQ(Propose(protocol, record), expected);
}

TEST(ConclusionSelectionTest, FixedLinesFollowTheProposals) {
  ConclusionRecord record = PlainRecord();
  // R(V1) 5 above S(V1) 3: the line stands after the proposals, without formula.
  record.variables.measurements[kRowR][kLeadV1] = 5;
  record.variables.measurements[kRowS][kLeadV1] = 3;
  const std::vector<ConclusionProposal> withProposal = {{"Everyone", ""}, {"V1 : R>S", std::nullopt}};
  EXPECT_EQ(Propose({Pathology("Everyone")}, record), withProposal);
  // Alone, it also keeps "Normal ECG" out.
  EXPECT_EQ(Lines(Propose({}, record)), QStringList{"V1 : R>S"});
  // R equal to S is no R>S.
  record.variables.measurements[kRowS][kLeadV1] = 5;
  EXPECT_EQ(Propose({}, record), (std::vector<ConclusionProposal>{{"Normal ECG ", std::nullopt}}));
}

TEST(ConclusionSelectionTest, APathologyThatCannotBeJudgedStopsTheSelectionNamingIt) {
  struct Case {
    const char* what;
    ConclusionPathology faulty;
    const char* message;
  };
  const Case cases[] = {
      {"bound", Pathology("Odd bound", {}, {{7, "12O"}}), "pathology \"Odd bound\""},
      {"division", Pathology("Odd formula", {"(R10/S10>1)"}), "Pathology \"Odd formula\": Division by zero"},
      {"operand", Pathology("Odd operand", {"(R10>12X)"}), "Pathology \"Odd operand\": '12X'"},
  };
  for (const Case& c : cases) {
    ConclusionProtocol protocol;
    protocol.pathologies = {Pathology("Before"), c.faulty, Pathology("After")};
    std::vector<ConclusionProposal> out;
    try {
      ProposeConclusions(protocol, PlainRecord(), "Normal ECG ", out);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const PlatformError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.Message().toStdString();
    }
    // What was proposed before stays; nothing after, and no "Normal ECG".
    EXPECT_EQ(Lines(out), QStringList{"Before"}) << c.what;
  }
}

TEST(ConclusionSelectionTest, TheSelectionsQtcIsRoundedInSamplesBeforeItBecomesMs) {
  RefPointSet ref{100, 130, 145, 175, 200, 265};  // QT 120 samples = 400 ms
  EXPECT_EQ(SelectionQtc(ref, 60), 400);
  // 120 / sqrt(0.8) = 134.16 samples -> 134 -> 446 ms (the window shows 447).
  EXPECT_EQ(SelectionQtc(ref, 75), 446);
  EXPECT_EQ(RoundedText(CorrectedQt(400, 75)), "447");
}

TEST(ConclusionSelectionTest, TheRecordIsTakenFromTheActivation) {
  AppState state;
  state.CurrentRefPoints = {100, 130, 145, 175, 200, 265};
  state.PWavePresent = 0;
  state.DoublePeakValue = 2;
  state.settings.ARSENS = 33;
  state.LeadMeasurements[kRowR][kLeadV4] = 300;
  ProtocolValues values;
  values.heartRate = 75;
  values.pAxis = 12.5;
  values.qrsAxis = -31.2;
  values.tAxis = 40;
  values.intervals = {150, 100, 400};
  const ConclusionRecord r = ConclusionRecordOf(state, values);
  const BoundValues expected = {75, 12.5, -31.2, 40, 100, 150, 100, 400, 446};
  EXPECT_EQ(r.values, expected);
  EXPECT_FALSE(r.pWavePresent);
  EXPECT_EQ(r.variables.doublePeak, 2);
  EXPECT_EQ(r.variables.arSens, 33);
  EXPECT_EQ(r.variables.measurements[kRowR][kLeadV4], 300);

  // Damaged points count as the lead's nearest end: P from 0 to 3000, QT
  // from 3000 back to 0 samples, corrected at 60 per minute.
  state.CurrentRefPoints = {INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, INT32_MIN};
  values.heartRate = 60;
  const ConclusionRecord damaged = ConclusionRecordOf(state, values);
  EXPECT_EQ(damaged.values[kBoundPDuration], 10000);
  EXPECT_EQ(damaged.values[kBoundQTc], -10000);
}

}  // namespace
}  // namespace vantrel
