/*
 * Turns a directory of recordings into calibration data in two stages. RunCalibration loads each
 * loadable recording into state as the current record, runs the comparator against the whole
 * directory and reduces the run's sums to one mean row, leaving the last loaded recording and
 * `header` in state. CalibrationLists and WriteCalibrationLists store the rows as five text lists.
 * Later, ReadCalibrationLists, BuildNormalisationHistograms and WriteNormalisationHistograms turn
 * those lists into the 2020-byte histogram file.
 */
#include "analysis/comparator_calibration.h"

#include <algorithm>
#include <limits>

#include <QByteArray>

#include "core/ecg_record_format.h"
#include "core/recording_loader.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "platform/text_trim.h"

namespace vantrel {

namespace {

// Clamped values reach at most bin 125, while the elements below only reach bin 98 (element 95
// covers bins 95..98), so a clamped value is counted in no element.
constexpr int kTopBin = 125;  // a value clamped to the top lands here, in no element
constexpr int kFirstElement = 1;
constexpr int kLastElement = 95;
// Elements overlap: a value in bin 10 counts in elements 7, 8, 9 and 10.
constexpr int kElementWidth = 4;  // bins k .. k + 3

// The means are computed from 64-bit sums; this holds any result that would not fit into an int32
// at the nearest int32 limit.
int32_t Held32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

QString CalibrationListName(int block) { return QStringLiteral("ListBox%1.txt").arg(block + 1); }

int HistogramScale(int block) { return block == 0 ? 100 : 1000; }

CalibrationRow CalibrationRowOf(const QString& fileName, const CompareTotals& totals) {
  // A run without a complete comparison divides by 1, so its row carries the raw sums, held to 32
  // bits.
  const int64_t count = totals.count == 0 ? 1 : totals.count;
  CalibrationRow row;
  row.fileName = fileName;
  const int64_t sums[kCalibrationLists] = {totals.p, totals.qrs, totals.st, totals.t, totals.all};
  // Integer division truncating toward zero: a P sum of 1,234,567 over a count of 4 gives 308641.
  for (int b = 0; b < kCalibrationLists; ++b) row.scores[b] = Held32(sums[b] / count);
  return row;
}

CalibrationResult RunCalibration(AppState& state, const QString& hostDir, const ComparatorOptions& options,
                                 CompareHeaderData& header) {
  CalibrationResult result;
  const QStringList listing = ListFiles(hostDir, QString::fromLatin1(kLibraryFileMask));
  // Set once; inside the loop only CurrentEcgFile changes between recordings.
  state.currentDir.Set(hostDir);
  for (const QString& name : listing) {
    const QString path = hostDir + u'/' + name;
    // The reader's own size message would come once per such file; the
    // files left out are named together at the end instead.
    if (FileSize(path) < kMinimumRecordingFileSize) {
      result.unreadable << QStringLiteral("%1: %2").arg(name, QString::fromLatin1(kOldEcgFormatMessage));
      continue;
    }
    state.CurrentEcgFile = name;
    try {
      // On failure the previous recording stays loaded in state, so scoring would repeat its row;
      // the continue below skips it.
      LoadEcgRecord(state);
    } catch (const PlatformError& e) {
      result.unreadable << e.Message();
      continue;
    }
    // This overload scores state.LeadBuffers as loaded, unsmoothed, against every file of the
    // directory, the loaded one included.
    const ComparatorRun run = RunComparator(state, hostDir, options, header);
    result.rows.push_back(CalibrationRowOf(name, run.totals));
  }
  return result;
}

std::array<QStringList, kCalibrationLists> CalibrationLists(const CalibrationResult& result) {
  std::array<QStringList, kCalibrationLists> lists;
  for (const CalibrationRow& row : result.rows) {
    for (int b = 0; b < kCalibrationLists; ++b) lists[b] << QString::number(row.scores[b]);
  }
  return lists;
}

void WriteCalibrationLists(const QString& hostDir, const std::array<QStringList, kCalibrationLists>& lists) {
  for (int b = 0; b < kCalibrationLists; ++b) {
    WriteTextLines(MapWindowsPath(CalibrationListName(b), hostDir), lists[b]);
  }
}

std::array<QStringList, kCalibrationLists> ReadCalibrationLists(const QString& hostDir) {
  std::array<QStringList, kCalibrationLists> lists;
  for (int b = 0; b < kCalibrationLists; ++b) {
    const QString path = MapWindowsPath(CalibrationListName(b), hostDir);
    // An empty mapped path has no Windows form, so the message names the list file instead.
    if (path.isEmpty() || !FileExists(path)) {
      throw InOutError(QStringLiteral("File not found: \"%1\"").arg(path.isEmpty() ? CalibrationListName(b) : WindowsPathOf(path)));
    }
    lists[b] = ReadTextLines(path);
  }
  return lists;
}

std::vector<int32_t> HistogramBins(const QStringList& lines, int scale, const QString& listName) {
  std::vector<int32_t> bins(kCountingBins, 0);
  for (int i = 0; i < lines.size(); ++i) {
    int value = 0;
    if (!ParseIniInteger(TrimText(lines[i]), &value)) {
      throw ConvertError(InvalidIntegerMessage(lines[i]) +
                         QStringLiteral(" (%1, line %2)")
                             .arg(listName.isEmpty() ? QStringLiteral("list") : listName)
                             .arg(i + 1));
    }
    // With scale 1000, 37450 lands in bin 37, 200000 is clamped to 125000 and lands in bin 125,
    // and a negative value lands in bin 0, which no element counts.
    ++bins[std::clamp(value, 0, kTopBin * scale) / scale];
  }
  return bins;
}

std::array<int32_t, kHistogramBins> HistogramBlock(const QStringList& lines, int scale, const QString& listName) {
  const std::vector<int32_t> bins = HistogramBins(lines, scale, listName);
  std::array<int32_t, kHistogramBins> block{};
  // Elements 0 and 96..100 are never written and stay 0.
  for (int k = kFirstElement; k <= kLastElement; ++k) {
    for (int q = k; q < k + kElementWidth; ++q) block[k] += bins[q];
  }
  return block;
}

NormalisationHistograms BuildNormalisationHistograms(const std::array<QStringList, kCalibrationLists>& lists) {
  NormalisationHistograms histograms{};
  for (int b = 0; b < kCalibrationLists; ++b) {
    histograms[b] = HistogramBlock(lists[b], HistogramScale(b), CalibrationListName(b));
  }
  return histograms;
}

void WriteNormalisationHistograms(const QString& hostPath, const NormalisationHistograms& histograms) {
  // 5 × 101 × 4 = 2020 bytes; the loops below overwrite every one, so no uninitialised byte is
  // written.
  QByteArray bytes(kHistogramBlocks * kHistogramBins * 4, Qt::Uninitialized);
  char* out = bytes.data();
  for (const auto& block : histograms) {
    for (int32_t v : block) {
      StoreInt32LE(out, v);
      out += 4;
    }
  }
  AtomicWriteFile(hostPath, bytes);
}

}  // namespace vantrel
