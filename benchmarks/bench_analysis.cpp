// Measuring a record and running a conclusion protocol, as the protocol
// window does on every activation and the statistics run per recording.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QString>

#include "analysis/formula_evaluator.h"
#include "analysis/measurements.h"
#include "platform/errors.h"
#include "tests/support/huge_formulas.h"

namespace vantrel {
namespace {

// A ten-second record with a beat every 250 samples in every lead, each lead
// scaled differently so the measurements differ.
std::unique_ptr<AppState> SyntheticRecord() {
  auto state = std::make_unique<AppState>();
  for (int lead = 0; lead < kLeadCount; ++lead) {
    LeadSamples& x = state->LeadBuffers[lead];
    // 2048 is the zero level that each deflection below is measured against.
    x.fill(2048);
    // Scale runs 1 to 5 and repeats: lead 0 gets 1, lead 4 gets 5, lead 5 gets 1 again.
    const int scale = 1 + lead % 5;
    // The condition keeps every beat whole, since its highest offset, 222, stays below 250.
    for (int beat = 0; beat + 250 <= kLeadSamples; beat += 250) {
      for (int i = 108; i <= 122; ++i) x[beat + i] = static_cast<uint16_t>(2048 - 8 * scale);
      for (int i = 204; i <= 206; ++i) x[beat + i] = static_cast<uint16_t>(2048 + 6 * scale);
      // The deepest deflection, 60 times the scale, reaches 2048 - 300 = 1748 at scale 5 and never
      // leaves the unsigned range.
      for (int i = 208; i <= 214; ++i) x[beat + i] = static_cast<uint16_t>(2048 - 60 * scale);
      for (int i = 218; i <= 222; ++i) x[beat + i] = static_cast<uint16_t>(2048 + 20 * scale);
    }
  }
  state->CurrentRefPoints = {1100, 1130, 1200, 1230, 1300, 1360};
  // The header copy carries the same six points plus a seventh value.
  state->EcgHeader.RefPoints = {1100, 1130, 1200, 1230, 1300, 1360, 1};
  return state;
}

// Forty pathologies in the style of a conclusion protocol.
const char* const kProtocol[] = {
    "(R10>270)OR(R10+S7>400)",
    "(R11+S7>350)AND(ST11<0-1)",
    "(R7>70)AND(R7>S7)",
    "(R7+S11>105)",
    "(Q2>4)AND(Q3>4)AND(Q6>4)",
    "(Q7>2)AND(Q8>2)AND(Q9>2)",
    "(Q9>2)AND(Q10>2)",
    "(Q1>2)AND(Q5>2)AND(Q11>2)AND(Q12>2)",
    "(ST2>1)AND(ST3>1)AND(ST6>1)",
    "(ST7>2)AND(ST8>2)AND(ST9>2)",
    "(ST1>1)AND(ST5>1)AND(ST11>1)",
    "(ST2<0-1)AND(ST3<0-1)",
    "(ST10<0-1)AND(ST11<0-1)AND(ST12<0-1)",
    "(T1<1)AND(T2<1)",
    "(T10<1)AND(T11<1)",
    "(T8>100)OR(T9>100)",
    "(P2>25)",
    "(P7>15)AND(RR>0)",
    "(RR>0)",
    "(R1<30)AND(R2<30)AND(R3<30)",
    "(R1+R2+R3<50)",
    "(R7<S7)AND(R8<S8)AND(R9<S9)",
    "(S1>R1)AND(R6>S6)",
    "(R5>110)",
    "(R6>200)",
    "(R1+S3>250)",
    "((R7>S7)AND(R7>50))OR((R11<S11)AND(S11>70))",
    "((Q2>4)OR(Q3>4))AND(ST3>1)",
    "((ST7>1)OR(ST8>1))AND((T7>1)OR(T8>1))",
    "(R1%30<Q1)",
    "(R10*2>S7*3)",
    "(R11/2>T11)",
    "(T11*4<R11)AND(S11<R11)",
    "(ST12>2)OR(ST11>2)OR(ST10>2)",
    "(P1<1)AND(P2<1)AND(P7<1)",
    "(R2>AR)AND(R3>AR)",
    "(S7>300)OR(S8>300)",
    "(R4>50)",
    "(Q4>0)AND(R4>30)",
    "(T1>0)AND(T2>0)AND(T10>0)AND(T11>0)AND(T12>0)",
};

// Each iteration repeats the lead measurements, the double-peak value and three frontal axes over
// the P, QRS and T intervals of the current points.
void BM_MeasureTwelveLeads(benchmark::State& bench) {
  auto state = SyntheticRecord();
  for (auto _ : bench) {
    FillLeadMeasurements(*state);
    state->DoublePeakValue = DoublePeakV1V2(*state);
    const RefPointSet& p = state->CurrentRefPoints;
    double axes = FrontalAxis(*state, p[kPOnset], p[kPEnd]) +
                  FrontalAxis(*state, p[kQrsOnset], p[kQrsEnd]) +
                  FrontalAxis(*state, p[kTOnset], p[kTEnd]);
    // Keeps the summed axes and the measurements alive so the timed work is not dropped.
    benchmark::DoNotOptimize(axes);
    benchmark::DoNotOptimize(state->LeadMeasurements);
  }
}
BENCHMARK(BM_MeasureTwelveLeads);

void BM_EvaluateProtocol40(benchmark::State& bench) {
  auto state = SyntheticRecord();
  // Measured once outside the loop: only the formula evaluation is timed here.
  FillLeadMeasurements(*state);
  state->DoublePeakValue = DoublePeakV1V2(*state);
  std::vector<QString> formulas;
  // Converted to QString once, so the conversion stays out of the timing.
  for (const char* f : kProtocol) formulas.push_back(QString::fromLatin1(f));
  int proposed = 0;
  for (auto _ : bench) {
    for (const QString& f : formulas) {
      // Normalisation is redone on every pass and counts in the measured time; its result is set
      // on the state before each evaluation.
      state->FormulaText = NormaliseFormula(f);
      // Counts true results over all iterations; the counter is only kept alive, never checked.
      if (EvaluateFormula(*state, 20)) ++proposed;
    }
  }
  benchmark::DoNotOptimize(proposed);
  // Items per second count formulas: iterations times the forty texts.
  bench.SetItemsProcessed(bench.iterations() * static_cast<int64_t>(formulas.size()));
}
BENCHMARK(BM_EvaluateProtocol40);

// Each formula of fixtures::HugeAndMalformedFormulas once: texts past any
// protocol's, which end in a result or a reported error.
void BM_EvaluateHugeAndMalformedTexts(benchmark::State& bench) {
  FormulaVariables vars;
  const std::vector<QString> texts = fixtures::HugeAndMalformedFormulas();
  for (auto _ : bench) {
    for (const QString& original : texts) {
      // Each pass evaluates a fresh copy of the text, so every iteration starts from the same
      // input.
      QString text = original;
      // Texts that end in a reported error are caught and skipped, so they are timed like the ones
      // that give a result.
      try {
        benchmark::DoNotOptimize(EvaluateFormula(text, vars));
      } catch (const PlatformError&) {
      }
    }
  }
  bench.SetItemsProcessed(bench.iterations() * static_cast<int64_t>(texts.size()));
}
// Reported in milliseconds because the large texts make one pass far slower than the protocol
// benchmark.
BENCHMARK(BM_EvaluateHugeAndMalformedTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
