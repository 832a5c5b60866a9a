#pragma once
// The comparator engine: the current record (LeadBuffers with its reference
// points and heart rate) scored against every recording of a library folder,
// wave by wave and lead by lead, the recordings ranked by likeness and the
// twelve best written as the result files 1.cmp .. 12.cmp into the work
// folder. No widgets here; TVergelijkForm is the window over it, and the
// protocol window's result tabs read the files it writes.
//
// A score is a sum of per-lead distances between the current and the library
// waves (the smaller, the likelier); the integer arithmetic is kept exactly,
// since the calibration histograms were built from the same numbers. Every
// sample index the distances form is held inside the lead (0..3000), and
// reference points outside the lead count as its nearest end, so damaged or
// unset points never read outside the samples.
//
//   CompareHeaderData header;
//   ComparatorRun run = RunComparator(state, libraryHostDir, options, header);
//   WriteCompareResultFiles(state, libraryHostDir, workHostDir, run, header);

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "analysis/measurements.h"
#include "core/app_state.h"

namespace vantrel {

// --- constants of the engine ---------------------------------------------------------
inline constexpr int kWaveDistanceCeiling = 9999999;  // also the rejection text of a wave
inline constexpr int kStDistanceCeiling = 600000;
inline constexpr int kRankingThreshold = 9999998;     // only totals below it are ranked
inline constexpr int kRankedRows = 101;
inline constexpr int kResultFileCount = 12;
inline constexpr int kFreqCheckLimit = 40;            // beats per minute
inline constexpr int kPqCheckSamples = 36;            // 120 ms
inline constexpr int kLibraryMinimumQrsOnset = 10;    // a usable record's QRS onset is above it
inline constexpr int kComparedLeadCount = 12;         // D1 .. V6

inline constexpr char kWaveRejectionText[] = "9999999";
inline constexpr char kTotalRejectionText[] = "99999999";
inline constexpr char kLibraryFileMask[] = "*.ecg";

// The non-sample part of a library record as the library loader leaves it.
struct CompareHeaderData : EcgTextBlock {
  int32_t HeartRate = 0;       // sample 2999 of the auxiliary channel
  int32_t QrsOnsetCopy = 1;    // the library QRS onset again (the drawing reads it)
  RefPointSet RefPoints{1, 1, 1, 1, 1, 1};
};

// Loads the first record of the library recording at `hostPath` into `leads`
// (the nine stored channels, sample 3000 of each 0, and the four derived
// leads) and `header`, the text fields of the language block of `taal` for a
// 62668-byte file. Returns whether the record is usable: its QRS onset is
// above 10. A file that cannot be opened or read, of 50000 bytes or less, or
// ending before a whole record's channels, points and first six text lines
// changes neither the samples nor the texts nor the heart rate; its points
// read as 1. The derived leads are computed in every case.
bool LoadLibraryRecording(const QString& hostPath, int taal, LeadBufferSet& leads, CompareHeaderData& header);

// The library recording's patient line (name, first name, birth date and
// number joined as stored, trimmed) and its first five text lines, each cut
// to 75 characters and trimmed: what the window shows of a library record.
QString LibraryPatientLine(const EcgTextBlock& text);
QStringList LibraryTextLines(const EcgTextBlock& text);

// Shifts lead samples 0..3000 so that the lowest becomes 1 (a minimum of 0
// leaves them), smooths them by `filter` (1: mean of the next six samples,
// 2: of the next five, other: none) and fills 2994..3000 from 2993.
void NormaliseLeadBaseline(LeadSamples& lead, int filter);
// D1 .. V6 of `leads` passed through NormaliseLeadBaseline, the rest left:
// what the comparison works on.
void NormaliseComparedLeads(LeadBufferSet& leads, int filter);

// The current side of the comparator's windows (the comparator and its
// calibration): a copy of the current leads passed through
// NormaliseComparedLeads, made once per window at its first activation. The
// leads themselves stay as loaded, for the window on screen and every
// measurement made after it.
class ComparedCurrentLeads {
 public:
  // Makes the copy of `leads` the first time; later calls keep the copy.
  void MakeOnce(const LeadBufferSet& leads, int filter);
  bool Made() const { return copy_ != nullptr; }
  // The copy; `leads` as they stand while none is made.
  const LeadBufferSet& Or(const LeadBufferSet& leads) const { return copy_ ? *copy_ : leads; }

 private:
  std::unique_ptr<LeadBufferSet> copy_;
};

// Distance of one wave: the library lead shifted by -5..+6 samples against
// the current one, each window's first samples made level, the sum of
// absolute differences over the longer window; the smallest sum, at most
// 9999999.
int32_t WaveDistance(const LeadSamples& current, const LeadSamples& library, int curStart, int libStart,
                     int curEnd, int libEnd);
// Distance of the ST segment (QRS end to T onset): the current lead shifted
// against the library one; the smallest sum, at most 600000.
int32_t StDistance(const LeadSamples& current, const LeadSamples& library, int curQrsEnd, int libQrsEnd,
                   int curTOnset, int libTOnset);

// Which waves and leads take part in a score (the window's check boxes).
struct CompareSelection {
  bool p = true, qrs = true, st = true, t = true;
  std::array<bool, kComparedLeadCount> leads{true, true, true, true, true, true,
                                             true, true, true, true, true, true};
};

struct CompareScores {
  int32_t p = 0, qrs = 0, st = 0, t = 0;
  int32_t Total() const { return p + qrs + st + t; }
  bool operator==(const CompareScores&) const = default;
};

// The scores of one library record (leads already normalised) against the
// current one; a wave left out scores 0.
CompareScores ScoreRecording(const LeadBufferSet& current, const RefPointSet& currentPoints,
                             const LeadBufferSet& library, const RefPointSet& libraryPoints,
                             const CompareSelection& selection);

// What a run needs besides the recordings.
struct ComparatorOptions {
  CompareSelection selection;
  int pqCheck = 1;    // 1: a pair of which exactly one PQ is 36 samples or more is rejected
  int freqCheck = 1;  // 1: a pair whose heart rates differ by more than 40 is rejected
  int filter = 1;     // the Filter setting (NormaliseLeadBaseline)
  int taal = 3;       // the language block of multilingual files
};

// One entry of the library listing after a run.
struct CompareRow {
  QString fileName;
  bool rejected = true;
  CompareScores scores;
  // The column texts: the score's decimal text, or the rejection texts.
  QString PText() const;
  QString QrsText() const;
  QString StText() const;
  QString TText() const;
  QString TotalText() const;
  // The total as the ranking reads it (99999999 for a rejected entry).
  int32_t RankValue() const;
};

// The score sums of a run, read by the normalisation view. They are kept
// 64-bit: a large library would overflow a 32-bit sum.
struct CompareTotals {
  int64_t all = 0, p = 0, qrs = 0, st = 0, t = 0;
  int32_t count = 0;  // complete comparisons (every wave scored, QRS not 0)
};

struct ComparatorRun {
  std::vector<CompareRow> rows;   // the listing ("*.ecg", by name without case), in order
  std::array<int, kRankedRows> picks{};  // row of each rank, best first
  CompareTotals totals;
  bool Empty() const { return rows.empty(); }
};

// One run over the library folder `libraryHostDir` (which exists). The
// current side is `current` (the comparator window's smoothed copy of the
// leads; the leads themselves stay as they are for every other window) with
// state.CurrentRefPoints; state.HeartRate takes the comparison's heart rate
// rule. Each library record passes through state.CompareLeadBuffers and
// `header`, which hold the last one loaded afterwards.
ComparatorRun RunComparator(AppState& state, const LeadBufferSet& current, const QString& libraryHostDir,
                            const ComparatorOptions& options, CompareHeaderData& header);
// The same with state.LeadBuffers as they stand as the current side (the
// calibration scores each recording as loaded).
ComparatorRun RunComparator(AppState& state, const QString& libraryHostDir, const ComparatorOptions& options,
                            CompareHeaderData& header);

// The ranking: 101 rounds, each picking the smallest total below 9999998 that
// was not picked before. Equal totals rank in listing order (the earlier
// entry first). A round that finds none picks entry 0.
std::array<int, kRankedRows> RankTotals(const std::vector<int32_t>& totals);

// The lines of result file n (1..12) for a ranked row: its file name, then the
// non-empty lines among `textLines` (the library record's first five text
// lines as LibraryTextLines gives them).
QStringList CompareResultLines(const QString& fileName, const QStringList& textLines);

// Host path of result file n (1..12) in the work folder `workHostDir`,
// whatever the case of an existing file ("1.CMP").
QString CompareResultPath(const QString& workHostDir, int n);

// Writes 1.cmp .. 12.cmp for ranks 0..11 of `run` into `workHostDir`, each
// file whole or not at all (the first failure throws InOutError; files
// before it are written). A ranked recording that can no longer be loaded
// gets its file name only. After a run over an empty library the result
// files of an earlier run are removed, so none is taken for this one.
// Each ranked recording is loaded into state.CompareLeadBuffers and `header`.
void WriteCompareResultFiles(AppState& state, const QString& libraryHostDir, const QString& workHostDir,
                             const ComparatorRun& run, int taal, CompareHeaderData& header);

// --- the calibration histograms of the normalisation view ----------------------------
inline constexpr int kHistogramBins = 101;
inline constexpr int kHistogramBlocks = 5;  // P, QRS, ST, T, total
using NormalisationHistograms = std::array<std::array<int32_t, kHistogramBins>, kHistogramBlocks>;
inline constexpr char kNormalisationFile[] = "C:\\EcgBib\\DONOTDEL.fil";
inline constexpr char kNormalisationMissingMessage[] = "File C:\\ECGBIB\\DONOTDEL.fil NOT FOUND";

// Reads the five blocks of 101 little-endian int32 values; InOutError when
// the file cannot be opened or is shorter than 2020 bytes.
NormalisationHistograms ReadNormalisationHistograms(const QString& hostPath);

// Where a run's mean score lies on a histogram: sum / (count × scale),
// capped at 90 (scale 100 for P, 1000 for the others). A count of 0 counts
// as 1.
int NormalisationMarker(int64_t sum, int32_t count, int scale);

}  // namespace vantrel
