#pragma once
// Wave amplitudes, ST levels, frontal axes and the double-peaked P test of
// the current record, measured between its reference points. Pure functions
// on samples: no window, no state kept between calls.
//
// Units: amplitudes in tenths of a millimetre (raw difference * 10 / 18, a
// larger raw value lies lower on the screen, so "upward" means smaller raw
// values); AxisAmplitude in raw counts; axes in degrees as atan2 * 57.
//
// Every sample read is clamped into the lead (0..3000), and reference points
// outside the lead count as its nearest end, so unset points (1), points near
// the ends or garbage from a damaged file never read outside the array and
// never make a loop run longer than the lead.

#include <array>
#include <cstdint>

#include "analysis/measurement_table.h"
#include "core/app_state.h"

namespace vantrel {

// P onset, P end, QRS onset, QRS end, T onset, T end (CurrentRefPoints order).
using RefPointSet = std::array<int32_t, 6>;
enum RefPointIndex : int { kPOnset = 0, kPEnd, kQrsOnset, kQrsEnd, kTOnset, kTEnd };

// The points with each one outside the lead moved to its nearest end
// (0..3000): what every measurement here works on.
RefPointSet ClampedRefPoints(const RefPointSet& ref);

// Whether a record's points were ever set: unset points are 1, and no
// detector or editor puts a QRS onset below 10.
constexpr bool QrsOnsetSet(int32_t qrsOnset) { return qrsOnset >= 10; }

// Largest signed deviation (baseline minus sample, raw counts) over samples
// from..to of lead I (kind 1) or of aVF formed from I and II (kind 6); 0 for
// any other kind or an empty window. The first of equal deviations wins.
// Vantrel32N takes lead I's baseline from six samples (from-4..from+1)
// instead of two.
int AxisAmplitude(const LeadBufferSet& leads, int kind, int from, int to,
                  Build build = Build::Vantrel32);

// Frontal axis in degrees of the wave from onset to end: atan2(kind 6, kind 1)
// * 57 (not 180/pi). Exact value; callers round it for display only.
double FrontalAxis(const LeadBufferSet& leads, int onset, int end,
                   Build build = Build::Vantrel32);

// 1 when a double-peaked P wave is found in V1 or V2, else 0. `current` is
// CurrentRefPoints; the second V2 search takes P end from the stored
// reference points (`stored`, EcgHeader.RefPoints).
int DoublePeakV1V2(const LeadBufferSet& leads, const RefPointSet& current,
                   const std::array<int32_t, 7>& stored);

// ST level, positive above the baseline, kind 0..4 = 0, 4, 9, 15, 21 samples
// after QRS end (kind 3 is ST60); 0 for any other kind.
int StLevel(const LeadSamples& lead, const RefPointSet& ref, int kind);

int PPositiveAmplitude(const LeadSamples& lead, const RefPointSet& ref);
int PNegativeAmplitude(const LeadSamples& lead, const RefPointSet& ref);
int TPositiveAmplitude(const LeadSamples& lead, const RefPointSet& ref);
int TNegativeAmplitude(const LeadSamples& lead, const RefPointSet& ref);
int THalfAmplitude(const LeadSamples& lead, const RefPointSet& ref);
int RAmplitude(const LeadSamples& lead, const RefPointSet& ref);
int SAmplitude(const LeadSamples& lead, const RefPointSet& ref);
int QAmplitude(const LeadSamples& lead, const RefPointSet& ref);

// The eight rows (P+, P-, Q, R, S, ST60, T+, T-) for leads 1 to 12.
LeadMeasurementTable MeasureLeads(const LeadBufferSet& leads, const RefPointSet& ref);

// Conveniences on the shared state: CurrentRefPoints, RefPoints and the
// program's build are taken from `state`.
void FillLeadMeasurements(AppState& state);  // writes LeadMeasurements
int DoublePeakV1V2(const AppState& state);
double FrontalAxis(const AppState& state, int onset, int end);

}  // namespace vantrel
