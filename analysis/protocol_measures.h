#pragma once
// What the protocol window and the measured-values table show for the current
// record: intervals, heart rate, QTc, the three frontal axes, which values lie
// outside their normal range, and the per-lead table. No widgets: the windows
// put these texts into their fields.
//
// Durations are sample differences at 300 samples per second, in ms and
// truncated (× 10 div 3). Axes are exact degrees (FrontalAxis); they are
// rounded only for display.

#include <array>
#include <functional>

#include <QString>

#include "analysis/measurements.h"
#include "core/app_state.h"

namespace vantrel {

constexpr int SamplesToMs(int samples) { return samples * 10 / 3; }

// The span from point `from` to point `to` of `ref` in ms, each point held
// inside the lead as the measurements hold it: damaged points give at most
// the lead's length, never an overflow.
int PointSpanMs(const RefPointSet& ref, int from, int to);

// PQ, QRS and QT in ms from the working reference points (PointSpanMs). PQ
// counts one sample when the P onset equals the QRS onset, so it is never
// shown as 0.
struct ProtocolIntervals {
  int pq = 0;
  int qrs = 0;
  int qt = 0;
};
ProtocolIntervals ProtocolIntervalsOf(const RefPointSet& ref);

// Gets the record's reference points ready for the protocol's measurement.
// A record nobody has set points for (stored QRS onset below 10) has them
// found first by `detect` (the window's detection service, which stores
// them in EcgHeader.RefPoints; empty: none is found). Working points whose
// QRS onset is unset then take the stored ones, as the detection leaves
// CurrentRefPoints alone (so does the viewer's paging, which detects too).
void PrepareProtocolPoints(AppState& state, const std::function<void(AppState&)>& detect);

// The rate the protocol works with: 72 beats per minute when the detector
// found none. A rate below 0 is treated the same way, since QTc takes its
// square root.
int ProtocolHeartRate(int detectedRate);

// QTc (Bazett) in ms: qtMs / sqrt(60 / heartRate), in floating point. The
// caller passes a rate above 0.
double CorrectedQt(double qtMs, int heartRate);

// A value rounded to a whole number (halves away from zero) and right-aligned
// in at least 3 characters: 45 gives " 45", -30 gives "-30", -0.4 gives "  0".
QString RoundedText(double value);

// The protocol window's value fields Edit1 to Edit8, in that order.
enum ProtocolField : int {
  kFieldRate = 0,  // Edit1, beats per minute
  kFieldPAxis,     // Edit2
  kFieldQrsAxis,   // Edit3
  kFieldTAxis,     // Edit4
  kFieldPq,        // Edit5, ms
  kFieldQrs,       // Edit6, ms
  kFieldQt,        // Edit7, ms
  kFieldQtc,       // Edit8, ms
};
constexpr int kProtocolFieldCount = 8;

// One activation's measurement of the current record.
struct ProtocolValues {
  int heartRate = 72;
  double pAxis = 0;
  double qrsAxis = 0;
  double tAxis = 0;
  ProtocolIntervals intervals;
  double qtc = 0;
  // The P axis and PQ are shown only with a P wave: stored P onset 10 or
  // more and a working P onset that is set.
  bool pWaveShown = true;
  // The working QRS onset is set (QrsOnsetSet): without points the values
  // mean nothing, and no conclusion is drawn from them.
  bool pointsSet = true;
};

struct FieldText {
  QString text;
  bool flagged = false;  // outside the normal range: shown red, reported with a mark
};
using ProtocolFieldTexts = std::array<FieldText, kProtocolFieldCount>;

// The texts of Edit1..Edit8 and which of them are red. Normal ranges: rate
// 60..100, axes 0..90 (the exact value), PQ 120..200, QRS up to 115, QT
// 320..420, QTc up to qtcUpperMs (the shown, rounded text; the program's
// ProtocolWindowProfile::qtcUpperMs).
ProtocolFieldTexts ProtocolFieldTextsOf(const ProtocolValues& values, int qtcUpperMs = 460);

// Measures the current record as the protocol window's activation does:
// DoublePeakValue, PWavePresent (from the stored P onset of the record
// measured: 0 below 10, else 1, so that paging to another record never
// judges it by the previous record's P wave), the intervals, HeartRate
// (detected afresh; 72 when none), the axes, QTc and LeadMeasurements. The
// reference points are used as they stand.
ProtocolValues MeasureProtocol(AppState& state);

// --- the measured-values table ------------------------------------------------------

constexpr int kValueFieldCount = 9;  // Edit1..Edit9
constexpr int kValueGridSize = 13;   // 13 columns × 13 rows

struct ValueTable {
  // Freq, Axis P, AxisQRS, Axis T, PP, PQ, QRS, QT, QTc.
  std::array<QString, kValueFieldCount> fields;
  // cells[column][row]: lead names in column 0, column names in row 0.
  std::array<std::array<QString, kValueGridSize>, kValueGridSize> cells;
};

// The table's texts from HeartRate and LeadMeasurements as the protocol
// window last left them, plus STj, ST40, ST80 and T1/2 measured here on the
// current leads. Without a P wave (stored P onset below 10) Axis P, PP and PQ
// read "-"; PQ is not adjusted when the onsets coincide. QTc reads "-" when
// there is no heart rate to correct with (0 or below).
ValueTable ValueTableOf(const AppState& state);

}  // namespace vantrel
