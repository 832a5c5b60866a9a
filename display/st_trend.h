#pragma once
// The ST trend (ViewMode 50 ST60, 51 ST80): the viewer's summary page of a
// whole exercise recording. Every record is measured (the ST level of each of
// the twelve leads, the heart rate, the workload and the two blood pressures
// the recording window stored in its auxiliary channel) and drawn as fifteen
// small trend panels: a 3 × 4 grid of leads and, below, heart rate, workload
// and pressures.
//
// The time axis holds 40 minutes (240 records at six a minute, W × i div
// 1100 per record, labelled 0 to 40); a longer recording is drawn whole on
// the same panel width, its labels then reading its own minutes. The lead
// panels draw the running mean of four records on that same axis. The
// trends end at the file's last whole record.
//
// Drawing leaves the recording in memory as it found it (samples, header,
// reference points, heart rate, RecordIndex); only the beat list RPeaks,
// RPeakMarks and RPeakCount hold the last record's beats afterwards.

#include <array>
#include <functional>
#include <vector>

#include <QString>

#include "core/app_state.h"
#include "platform/canvas.h"

namespace vantrel {

// Samples from the R peak to the first ST point (60 ms), and from there to
// the second: 18 for ST60, 24 for ST80.
constexpr int kStPointOffset = 18;
constexpr int kSt60Offset = 18;
constexpr int kSt80Offset = 24;
// The records one panel shows at W × i div 1100 (40 minutes).
constexpr int kStTrendAxisRecords = 240;

// What one record contributes, after the plausibility rules.
struct StTrendRecord {
  std::array<int, 12> st{};  // mean ST deviation per lead, raw units, I .. V6
  int rate = 0;              // beats per minute
  int workload = 0;          // aux 2996 × 256 + 2997
  int pressure1 = 0;         // systolic: aux 2994 × 256 + 2995
  int pressure2 = 0;         // diastolic: aux 2992 × 256 + 2993
};

// The records the trend measures: the file's whole records, at least the
// one loaded.
int StTrendRecordCount(int pageCount);

// The mean ST deviation of one filtered lead over the beats of `rPeaks`:
// x[R + 18] − x[R + 18 + offset] for every entry that is not empty (1) and
// whose R + offset stays below 2950; sum div count, 0 without such a beat.
int MeanStDeviation(const LeadSamples& lead, const std::array<int, 61>& rPeaks, int offset);

// The plausibility rules. The first record: |ST| > 250 → 0, a rate outside
// 30..220 → 72, |workload| > 400 → 1, |pressure 1| > 260 → 140, |pressure 2|
// > 180 → 80. Later records: |rate| > 220 → 72, |workload| > 250 → 1,
// |pressure 1| > 250 → 1, |pressure 2| > 180 → 1 (their ST and low rates
// stay).
void ApplyStTrendPlausibility(StTrendRecord& record, bool first);

// Measures records 0 .. StTrendRecordCount − 1 with `load` (LoadEcgRecord's
// contract; empty: LoadEcgRecord). The state's recording is put back as it
// was on entry; RecordIndex too.
std::vector<StTrendRecord> MeasureStTrend(AppState& state, int offset, const std::function<bool(AppState&)>& load);

// The systolic pressures as drawn: from the third record on, a value more
// than 80 away from its (already corrected) predecessor is replaced by it.
std::vector<int> DrawnSystolicPressures(const std::vector<StTrendRecord>& records);

// The x of record i in a panel starting at x0, for a trend of `records`
// records in a window `windowWidth` wide.
int StTrendX(int x0, int windowWidth, int i, int records);

// The minutes the five time labels read (0 to 40 for up to 241 records).
std::array<int, 5> StTrendAxisMinutes(int records);

// The frames, scales, lead names, time axis, row-4 titles and header lines
// 1 to 3, for a window of W × H (its outer size).
void PrepareStTrendPaint(Canvas& canvas, const AppState& state, int windowWidth, int windowHeight, int records);

// The trend lines of `records` (red, Pendikte wide, 5 for a recording of one
// record, whose values are drawn from their record's place to the next's,
// at least a pixel long).
void DrawStTrendLines(Canvas& canvas, const AppState& state, const std::vector<StTrendRecord>& records,
                      int windowWidth, int windowHeight);

// The whole page of ViewMode 50 or 51.
void DrawStTrend(Canvas& canvas, AppState& state, int viewMode, int windowWidth, int windowHeight,
                 const std::function<bool(AppState&)>& load);

}  // namespace vantrel
