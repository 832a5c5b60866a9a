#pragma once
// The comparator calibration: every recording of a directory scored, as the
// current record, against the recordings of that directory with the
// comparator's engine (analysis/comparator.h). Each recording gives one row
// of five scores (P, QRS, ST, T, total) kept as the score lists
// "ListBox1.txt" .. "ListBox5.txt" in that directory; the lists of the
// reference library C:\EcgBib become the normalisation histograms
// DONOTDEL.fil that the comparator window's normalisation view draws.
//
// A row is the mean score of one comparator run, the recording as the
// current record against the whole directory (itself included): the run's
// score sums divided by its count of complete comparisons, as the
// normalisation view divides a run's sums before it marks them on the
// histograms, so the lists and the markers share one scale.
//
// No widgets here; TNewVergelijkForm is the window over it.

#include <array>
#include <vector>

#include <QString>
#include <QStringList>

#include "analysis/comparator.h"
#include "core/app_state.h"

namespace vantrel {

inline constexpr char kCalibrationLibrary[] = "C:\\EcgBib";
inline constexpr int kCalibrationLists = kHistogramBlocks;  // P, QRS, ST, T, total

// "ListBox1.txt" .. "ListBox5.txt" for block 0 .. 4.
QString CalibrationListName(int block);

struct CalibrationRow {
  QString fileName;
  std::array<int32_t, kCalibrationLists> scores{};  // P, QRS, ST, T, total

  bool operator==(const CalibrationRow&) const = default;
};

// The row of one comparator run: each sum divided by the count of complete
// comparisons (a count of 0 counts as 1), held to 32 bits.
CalibrationRow CalibrationRowOf(const QString& fileName, const CompareTotals& totals);

struct CalibrationResult {
  std::vector<CalibrationRow> rows;  // one per recording that could be loaded, in listing order
  QStringList unreadable;            // why the others could not be loaded, one text each
};

// Scores the directory `hostDir` (which exists): each "*.ecg" file in
// listing order is loaded as the current record (CurrentEcgFile, record
// RecordIndex, into LeadBuffers, EcgHeader, CurrentRefPoints and HeartRate;
// the leads as loaded, not smoothed) and run against the directory. A file
// under 50000 bytes or one that cannot be read gives no row: its scores would
// be the previous recording's. Afterwards the last loaded recording is the
// current one, and the current directory is `hostDir`.
CalibrationResult RunCalibration(AppState& state, const QString& hostDir, const ComparatorOptions& options,
                                 CompareHeaderData& header);

// The five lists: line k of list b is score b of row k, as decimal text.
std::array<QStringList, kCalibrationLists> CalibrationLists(const CalibrationResult& result);

// Writes the five lists into `hostDir`, replacing earlier files; each file
// whole or not at all (InOutError at the first that fails).
void WriteCalibrationLists(const QString& hostDir, const std::array<QStringList, kCalibrationLists>& lists);

// Reads the five lists of `hostDir`; InOutError naming a missing or
// unreadable file.
std::array<QStringList, kCalibrationLists> ReadCalibrationLists(const QString& hostDir);

// The counting bins of a list: every line read as an integer (ConvertError
// naming the list and line when one is not), clamped to 0 .. 125 × scale and
// counted in bin value div scale. Every line counts, the last one too.
inline constexpr int kCountingBins = 501;
std::vector<int32_t> HistogramBins(const QStringList& lines, int scale, const QString& listName = QString());

// One histogram block from a list: every line read as an integer (ConvertError
// naming the list and line when one is not), clamped to 0 .. 125 × scale and
// put in bin value div scale; element k (1 .. 95) is the count of bins k to
// k + 3; elements 0 and 96 .. 100 stay 0. Every line counts, the last one too.
std::array<int32_t, kHistogramBins> HistogramBlock(const QStringList& lines, int scale,
                                                   const QString& listName = QString());

// The bin width of block b: 100 for P, 1000 for the others.
int HistogramScale(int block);

// The five blocks from the five lists.
NormalisationHistograms BuildNormalisationHistograms(const std::array<QStringList, kCalibrationLists>& lists);

// Writes the 2020 bytes (five blocks of 101 little-endian int32) whole or not
// at all; InOutError when it cannot be written (an earlier file stays).
void WriteNormalisationHistograms(const QString& hostPath, const NormalisationHistograms& histograms);

}  // namespace vantrel
