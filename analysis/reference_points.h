#pragma once
// The six reference points of the current record (P onset, P end, QRS onset,
// QRS end, T onset, T end): their automatic detection, their place in the
// recording file, and the interval table and point selection of the
// reference-point editor. No widgets here; TReferentieForm is a thin window
// over these.
//
// The detection works on the first beat after sample 100 or 120 of a slope
// signal of the eight stored leads and checks it on lead II; each program
// runs its own detector (ProgramProfile::referencePoints). Their integer
// arithmetic is kept exactly, because stored recordings and their
// measurements depend on the points they give. Every index they use lies
// inside the lead whatever the samples hold (neither looks past sample
// 1300), and each sample read is checked all the same.

#include <array>
#include <cstdint>

#include <QString>

#include "analysis/measurements.h"
#include "core/app_state.h"
#include "core/program_profile.h"
#include "core/ecg_record_format.h"
#include "core/record_update.h"

namespace vantrel {

// The slope signal of the detection: for n = 6..2993 the sum over I, II and
// V1..V6 of |x[n + 6] - x[n - 6]|, then FilterLead with code 1 (spike
// clamps, minimum removed, mean by `filter`). Entries the sum does not set
// are 0 before the filter. A sum above 65535 (possible only with samples
// outside the recorder's 12-bit range) is held at 65535 instead of wrapping
// round to a small slope.
LeadSamples ReferenceSlopeSum(const LeadBufferSet& leads, int filter);

// What one detection found, and how.
struct ReferenceDetection {
  RefPointSet points{1, 1, 1, 1, 1, 1};
  int passes = 0;         // search passes run (1 to 9; 1 to 81 with the P-level check)
  int acceptedStart = 0;  // `start` of the accepted pass (120 ... 1119; 100 ... 900)
  bool checked = false;   // the accepted pass met the lead-II checks; false
                          // when it was taken unchecked (start 900 or more)
};

// The detection on the eight stored leads and lead II of `leads` as they
// stand (filtered or not). Pure: reads nothing else, changes nothing.
ReferenceDetection FindReferencePoints(const LeadBufferSet& leads, int filter,
                                       ReferenceDetector detector = ReferenceDetector::ThreeLevelChecks);

// The search passes on a slope signal (as ReferenceSlopeSum gives it) and
// lead II: FindReferencePoints without the slope sum.
ReferenceDetection FindReferencePointsInSlope(const LeadSamples& slope, const LeadSamples& leadII);

// The detector that checks the P wave alone (ReferenceDetector::PLevelCheck).
// B = the largest 8-sample change of the slope over 121..1000. Passes start
// at 100, 110, ... 900: the QRS detection point j is the first sample after
// `start` whose 8-sample change × 3 div 2 exceeds B (in the first pass) or 5
// (in every later one), else 1064; QRS onset j + 5; the P base from the
// largest 12-sample change in j - 56 .. j - 15 (else j - 55); the QRS end
// where the slope settles (3-sample change below 10) in j + 36 .. j + 55, less
// 2. A pass is taken when lead II differs by at most 76 between the P base
// + 6 and + 38, or when its start is 900. The T end is sought once, after
// the last pass, as the other detector does. A record without slope gives
// P onset 1015, P end 1047, QRS 1069..1098, T 1122..1162.
ReferenceDetection FindReferencePointsByPLevelInSlope(const LeadSamples& slope, const LeadSamples& leadII);

// Writes the seven points into record `recordIndex` of the recording at
// `hostPath` (28 bytes at recordIndex × 54988 + 54000), changing no other
// byte, when it is the loaded recording as this program read or wrote it
// last (core/record_update.h). Points another program stored since they were
// read here are asked about or kept, by `rule` (No at the question throws
// Cancelled, nothing written). Returns whether the file held what another
// program stored since (core/record_update.h: the caller loads it again).
// Throws RecordingReplaced when another program stored it anew, wrote
// another recording into it or removed it since; InOutError naming the file
// when it cannot be opened or written, and when the file does not reach that
// far (a file cut since it was loaded is never extended).
bool WriteRecordRefPoints(AppState& state, const QString& hostPath, int recordIndex, const RefPointArray& refPoints,
                          OthersStored rule = OthersStored::Ask);

// The same for the recording that is loaded: CurrentEcgFile in the directory
// it was loaded from (currentDir), record RecordIndex, EcgHeader.RefPoints;
// where the file held what another program stored since, the recording is
// loaded again, so the state shows it as stored.
void WriteRecordRefPoints(AppState& state, OthersStored rule = OthersStored::Ask);

// Finds the points of the loaded record (LeadBuffers, settings.Filter) with
// the running program's detector, stores them in EcgHeader.RefPoints[0..5]
// (the seventh value stays) and writes them into the loaded recording;
// points another program stored there since the record was read stay, and
// are loaded. CurrentRefPoints is left alone. A failed write throws
// InOutError after the points are stored in memory.
void DetectReferencePoints(AppState& state);

// --- the editor's logic -----------------------------------------------------------

// The lead pair item of the editor's lead group: top and bottom lead
// (LeadBuffers numbers) and their labels.
struct ReferenceLeadPair {
  int top;
  int bottom;
  const char* topLabel;
  const char* bottomLabel;
};
// Items 0..5; any other item gives item 0.
ReferenceLeadPair ReferenceLeadPairOf(int item);

// The interval table as painted (PQ and PP flagged, QRS and QT plain, QT range
// "320-" + the program's painted limit: "320-420", or "320-400") or after a
// click that recomputes it (all four flagged, QT range "320-400").
enum class IntervalTableMode { Painted, AfterClick };

struct IntervalRow {
  QString label;
  QString value;
  QString range;
};

// Rows PQ, PP, QRS, QT from the editor's points (columns): (later − earlier)
// × 1000 div 300 ms, " *" after a flagged value. Without a P wave (the toggle
// at "P-") the three cells of rows PQ and PP read "-".
std::array<IntervalRow, 4> IntervalTable(const RefPointSet& points, IntervalTableMode mode, bool pWave,
                                         int paintedQtUpperMs = 420);

// The point selected after `item` was marked: the next one, and after T end
// P onset (with a P wave) or QRS onset (without).
int NextPointItem(int item, bool pWave);

// Items 0 and 1 (the P points) cannot be selected without a P wave: they
// give item 2.
int SelectablePointItem(int item, bool pWave);

// String-table number of the prompt for point item 0..5 (99..104).
int PointPromptText(int item);

}  // namespace vantrel
