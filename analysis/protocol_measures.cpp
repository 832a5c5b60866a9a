/*
 * Measures the record loaded in AppState for the protocol window and formats the results. The
 * intervals come from the reference points, and the heart rate comes from beat detection. The axes
 * come from the frontal leads, and the QTc is derived from the QT and the rate. MeasureProtocol
 * also writes several results back into AppState: the double-peak value, the P-wave flag,
 * HeartRate and the lead measurements. ValueTableOf reads those stored results rather than
 * measuring again, so it reflects the last MeasureProtocol call.
 */
#include "analysis/protocol_measures.h"

#include <algorithm>
#include <cmath>

#include "core/signal_helpers.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kNoRateDefault = 72;

// The stored P onset below 10 means the record has no P wave.
bool StoredPWave(const AppState& state) { return state.EcgHeader.RefPoints[kPOnset] >= 10; }

// std::llround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
long long RoundHalfAway(double value) { return std::llround(value); }

}  // namespace

// The span is taken between clamped points and is negative when the point at to lies before the
// point at from.
int PointSpanMs(const RefPointSet& ref, int from, int to) {
  const RefPointSet p = ClampedRefPoints(ref);
  return SamplesToMs(p[to] - p[from]);
}

ProtocolIntervals ProtocolIntervalsOf(const RefPointSet& ref) {
  ProtocolIntervals out;
  // A P onset equal to the QRS onset, checked on the unclamped points, gives the length of one
  // sample as the PQ instead of zero.
  out.pq = ref[kQrsOnset] == ref[kPOnset] ? SamplesToMs(1) : PointSpanMs(ref, kPOnset, kQrsOnset);
  out.qrs = PointSpanMs(ref, kQrsOnset, kQrsEnd);
  out.qt = PointSpanMs(ref, kQrsOnset, kTEnd);
  return out;
}

void PrepareProtocolPoints(AppState& state, const std::function<void(AppState&)>& detect) {
  // Detection runs only when the stored QRS onset is unset and a detector is given. The stored
  // points are then copied only if the current set has no QRS onset, so current points that are
  // already set are kept.
  if (!QrsOnsetSet(state.EcgHeader.RefPoints[kQrsOnset]) && detect) detect(state);
  if (!QrsOnsetSet(state.CurrentRefPoints[kQrsOnset])) {
    std::copy_n(state.EcgHeader.RefPoints.begin(), state.CurrentRefPoints.size(), state.CurrentRefPoints.begin());
  }
}

int ProtocolHeartRate(int detectedRate) { return detectedRate <= 0 ? kNoRateDefault : detectedRate; }

// The QT is divided by the square root of the RR interval in seconds. At 72 bpm, 400 ms becomes
// 400 / sqrt(0.833), which is about 438.
double CorrectedQt(double qtMs, int heartRate) { return qtMs / std::sqrt(60.0 / heartRate); }

QString RoundedText(double value) {
  const long long rounded = RoundHalfAway(value);  // -0.4 rounds to 0, shown without a sign
  // The number is padded to three characters, so 5 becomes "  5" and -12 stays "-12".
  return QString::number(rounded).rightJustified(3, QLatin1Char(' '));
}

ProtocolFieldTexts ProtocolFieldTextsOf(const ProtocolValues& v, int qtcUpperMs) {
  // Both bounds count as normal, so a rate of 60 or 100 is not flagged.
  auto outside = [](double x, double low, double high) { return x < low || x > high; };
  ProtocolFieldTexts f;
  f[kFieldRate] = {QString::number(v.heartRate), outside(v.heartRate, 60, 100)};
  f[kFieldPAxis] = {RoundedText(v.pAxis), outside(v.pAxis, 0, 90)};
  f[kFieldQrsAxis] = {RoundedText(v.qrsAxis), outside(v.qrsAxis, 0, 90)};
  f[kFieldTAxis] = {RoundedText(v.tAxis), outside(v.tAxis, 0, 90)};
  f[kFieldPq] = {QString::number(v.intervals.pq), outside(v.intervals.pq, 120, 200)};
  // The QRS duration has an upper limit only.
  f[kFieldQrs] = {QString::number(v.intervals.qrs), v.intervals.qrs > 115};
  f[kFieldQt] = {QString::number(v.intervals.qt), outside(v.intervals.qt, 320, 420)};
  // The QTc is judged on the number as shown.
  f[kFieldQtc] = {RoundedText(v.qtc), RoundHalfAway(v.qtc) > qtcUpperMs};
  return f;
}

ProtocolValues MeasureProtocol(AppState& state) {
  ProtocolValues v;
  state.DoublePeakValue = DoublePeakV1V2(state);
  state.PWavePresent = StoredPWave(state) ? 1 : 0;
  const RefPointSet& ref = state.CurrentRefPoints;
  // The P wave is shown only when the stored P onset is valid and the current P onset is not 1.
  v.pWaveShown = StoredPWave(state) && ref[kPOnset] != 1;
  v.pointsSet = QrsOnsetSet(ref[kQrsOnset]);
  v.intervals = ProtocolIntervalsOf(ref);

  const Settings& s = state.settings;
  const int detected = DetectHeartRate(state, BeatDetectionSettings{s.Filter, s.FREQSENS, s.ARSENS},
                                       state.settings.MAXFREQ);
  v.pAxis = FrontalAxis(state, ref[kPOnset], ref[kPEnd]);
  v.qrsAxis = FrontalAxis(state, ref[kQrsOnset], ref[kQrsEnd]);
  v.tAxis = FrontalAxis(state, ref[kTOnset], ref[kTEnd]);
  state.HeartRate = ProtocolHeartRate(detected);
  v.heartRate = state.HeartRate;
  // The QTc uses the rate after the 72 default, never a raw detected rate of zero.
  v.qtc = CorrectedQt(v.intervals.qt, v.heartRate);
  FillLeadMeasurements(state);
  return v;
}

ValueTable ValueTableOf(const AppState& state) {
  ValueTable t;
  const RefPointSet& ref = state.CurrentRefPoints;
  const RefPointSet held = ClampedRefPoints(ref);
  const bool pWave = StoredPWave(state);
  auto axis = [&](int on, int end) { return RoundedText(FrontalAxis(state, ref[on], ref[end])); };
  auto ms = [&](int from, int to) { return QString::number(PointSpanMs(ref, from, to)); };
  const QString none = QStringLiteral("-");

  // HeartRate here is the value stored by the last MeasureProtocol call.
  t.fields[0] = QString::number(state.HeartRate);
  t.fields[1] = pWave ? axis(kPOnset, kPEnd) : none;
  t.fields[2] = axis(kQrsOnset, kQrsEnd);
  t.fields[3] = axis(kTOnset, kTEnd);
  t.fields[4] = pWave ? ms(kPOnset, kPEnd) : none;
  t.fields[5] = pWave ? ms(kPOnset, kQrsOnset) : none;
  t.fields[6] = ms(kQrsOnset, kQrsEnd);
  t.fields[7] = ms(kQrsOnset, kTEnd);
  // Here the QT goes in as samples and becomes ms after the correction, so
  // the last digit may differ from the protocol window's QTc.
  t.fields[8] = state.HeartRate > 0
                    ? RoundedText(CorrectedQt(held[kTEnd] - held[kQrsOnset], state.HeartRate) * 10.0 / 3.0)
                    : none;

  static const char* const kColumns[] = {"P+", "P-", "Q", "R", "S", "STj", "ST40",
                                         "ST60", "ST80", "T+", "T-", "T1/2"};
  // Row 0 holds the column headers and column 0 holds the lead names, while cell [0][0] is left
  // empty.
  for (int c = 1; c < kValueGridSize; ++c) t.cells[c][0] = QString::fromLatin1(kColumns[c - 1]);
  const auto& m = state.LeadMeasurements;
  for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
    const int n = lead - 1;
    const LeadSamples& x = state.LeadBuffers[n];
    // STj, ST40 and ST80 are computed here from the lead samples, whereas ST60 is read from the
    // stored lead measurements.
    const int values[kValueGridSize - 1] = {
        m[kRowPPositive][n], m[kRowPNegative][n], m[kRowQ][n],     m[kRowR][n],
        m[kRowS][n],         StLevel(x, ref, 0),  StLevel(x, ref, 2), m[kRowSt60][n],
        StLevel(x, ref, 4),  m[kRowTPositive][n], m[kRowTNegative][n], THalfAmplitude(x, ref)};
    t.cells[0][lead] = LeadShortName(lead);
    for (int c = 1; c < kValueGridSize; ++c) t.cells[c][lead] = QString::number(values[c - 1]);
  }
  return t;
}

}  // namespace vantrel
