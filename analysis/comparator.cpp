/*
 * Compares the loaded recording against each recording of a library directory and writes out the
 * best matches. RunComparator loads each listed file through LoadLibraryRecording into
 * CompareLeadBuffers and the given header. It skips files failing the rate and PQ checks,
 * normalises the leads of the rest and scores them with ScoreRecording, whose per-wave distances
 * come from ShiftedDistance. RankTotals then picks the rows with the lowest totals.
 * WriteCompareResultFiles reloads each picked file and writes its name and text lines into the
 * numbered .cmp files, so both steps leave the last loaded file in those buffers.
 */
#include "analysis/comparator.h"

#include <algorithm>
#include <cstdlib>

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include "analysis/protocol_measures.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "platform/text_trim.h"

namespace vantrel {
namespace {

constexpr int kLastSample = kLeadSamples - 1;  // 3000
constexpr int kFirstShift = -5;
constexpr int kLastShift = 6;
constexpr int kLibraryTextLines = 5;
constexpr int kLibraryLineWidth = 75;

int ClampSample(int index) { return std::clamp(index, 0, kLastSample); }

// The bytes of a library file's first record: the whole multilingual file,
// or one record at most. Empty when the file is not to be read (cannot be
// opened, 50000 bytes or less, or too short for channels, points and the
// first six text lines: reading on would run past its end).
QByteArray ReadLibraryRecordBytes(const QString& hostPath) {
  try {
    BinaryFile file(hostPath, BinaryFile::Mode::Read);
    const qint64 size = file.SizeAtOpen();
    // Files of kMinimumRecordingFileSize bytes or less, and files shorter than kShortRecordSize,
    // are refused before anything is read.
    if (size <= kMinimumRecordingFileSize || size < kShortRecordSize) return {};
    const qint64 wanted =
        size == kMultilingualFileSize ? kMultilingualFileSize : std::min<qint64>(size, kEcgRecordSize);
    QByteArray bytes(wanted, Qt::Uninitialized);
    const qint64 got = file.ReadUpTo(bytes.data(), wanted);
    // A read that stops short of kShortRecordSize gives nothing; a longer partial read is kept at
    // the length it got.
    if (got < kShortRecordSize) return {};
    bytes.truncate(got);
    return bytes;
  } catch (const InOutError&) {
    return {};
  }
}

// Text block `block` (1..4) of the bytes read, decoded over `text`.
void DecodeLibraryTextBlock(const QByteArray& bytes, int block, EcgTextBlock& text) {
  const qsizetype offset = MultilingualTextBlockOffset(block);
  const qsizetype length = std::clamp<qsizetype>(bytes.size() - offset, 0, kTextBlockSize);
  // Offset and length are clamped to the bytes held, so a block lying past their end decodes from
  // an empty view.
  DecodeTextBlock(QByteArrayView(bytes).sliced(std::min(offset, bytes.size()), length), text);
}

// A text field as the window shows it: cut to 75 characters, trimmed.
template <std::size_t N>
QString ShownLine(const std::array<char, N>& field) {
  return TrimText(FixedFieldToString(field).left(kLibraryLineWidth));
}

// The reference points a distance works with: outside the lead they count as
// its nearest end.
struct Window {
  int start;
  int end;
};
Window ClampedWindow(int start, int end) { return {ClampSample(start), ClampSample(end)}; }

}  // namespace

bool LoadLibraryRecording(const QString& hostPath, int taal, LeadBufferSet& leads, CompareHeaderData& header) {
  RefPointArray points;
  // Without readable bytes, every point is 1, the header text and lead buffers stay as they were,
  // and the result depends only on 1 against kLibraryMinimumQrsOnset.
  points.fill(1);
  const QByteArray bytes = ReadLibraryRecordBytes(hostPath);
  if (!bytes.isEmpty()) {
    // Decode into copies first: a text block that fails to decode leaves the
    // previous library record's fields whole.
    EcgTextBlock text = header;
    points = DecodeRefPoints(QByteArrayView(bytes).sliced(kRefPointsOffset));
    DecodeLibraryTextBlock(bytes, 1, text);
    if (bytes.size() == kMultilingualFileSize) {
      // Block 1 is always decoded; in a multilingual file, blocks 2 up to taal (at most
      // kMultilingualTextBlockCount) are then decoded in turn over the same copy.
      for (int block = 2; block <= kMultilingualTextBlockCount && block <= taal; ++block) {
        DecodeLibraryTextBlock(bytes, block, text);
      }
    }
    for (int c = 0; c < kRecordChannelCount; ++c) {
      LeadSamples& lead = leads[kChannelLeads[c]];
      // Each channel's kRecordSamples little-endian 16-bit samples at ChannelOffset(c) go to the
      // lead kChannelLeads maps it to; the sample after them is set to 0.
      qFromLittleEndian<uint16_t>(bytes.constData() + ChannelOffset(c), kRecordSamples, lead.data());
      lead[kRecordSamples] = 0;
    }
    static_cast<EcgTextBlock&>(header) = text;
    // The rate comes from the auxiliary lead's sample kHeartRateSample, so it is read only after
    // the channels are copied.
    header.HeartRate = leads[kLeadAux][kHeartRateSample];
  }
  // Only as many points as the header holds are copied, and QrsOnsetCopy mirrors the QRS onset.
  std::copy_n(points.begin(), header.RefPoints.size(), header.RefPoints.begin());
  header.QrsOnsetCopy = header.RefPoints[kQrsOnset];
  // Derived leads are rebuilt whether or not the file was read.
  DeriveLeads(leads, LeadIIIFallback::KeepSample);
  return header.RefPoints[kQrsOnset] > kLibraryMinimumQrsOnset;
}

QString LibraryPatientLine(const EcgTextBlock& text) {
  // The four fields are joined with no separator; only the ends of the joined line are trimmed.
  return TrimText(FixedFieldToString(text.PatientName) + FixedFieldToString(text.PatientFirstName) +
                  FixedFieldToString(text.PatientBirthDate) + FixedFieldToString(text.PatientNumber));
}

QStringList LibraryTextLines(const EcgTextBlock& text) {
  QStringList lines;
  for (int i = 0; i < kLibraryTextLines; ++i) lines << ShownLine(text.HeaderLines[i]);
  return lines;
}

void NormaliseLeadBaseline(LeadSamples& lead, int filter) {
  // Starting at 60000: a lead whose minimum is 0 is left unshifted; otherwise its minimum becomes
  // 1, e.g. a minimum of 40 takes 39 off every sample.
  int minimum = 60000;
  for (uint16_t v : lead) minimum = std::min<int>(minimum, v);
  if (minimum > 0) {
    for (uint16_t& v : lead) v = static_cast<uint16_t>(v - (minimum - 1));
  }
  // Filter 1 averages six samples, filter 2 five, and any other value none.
  const int width = filter == 1 ? 6 : filter == 2 ? 5 : 0;
  if (width > 0) {
    // Sample k becomes the mean of samples k + 1 .. k + width, none of which
    // is replaced yet: a running sum of the original samples.
    int sum = 0;
    for (int i = 1; i <= width; ++i) sum += lead[i];
    // Example with width 6: k = 0 gives the mean of samples 1..6, then sample 1 leaves the sum and
    // sample 7 joins for k = 1. lead[k] is written afterwards and never re-enters the sum, which
    // holds only indices above k.
    for (int k = 0; k <= 2994; ++k) {
      const int next = k + 1 + width;
      const int mean = sum / width;
      sum -= lead[k + 1];
      // With width 6, the last step would add sample 3001, which the guard skips; with width 5
      // every addition stays within 3000.
      if (next <= kLastSample) sum += lead[next];
      lead[k] = static_cast<uint16_t>(mean);
    }
  }
  // Samples 2994 to the end take sample 2993's value, with or without filtering, which overwrites
  // the mean just written at 2994.
  std::fill(lead.begin() + 2994, lead.end(), lead[2993]);
}

void NormaliseComparedLeads(LeadBufferSet& leads, int filter) {
  // Only the first kComparedLeadCount leads are normalised; the rest are left untouched.
  for (int lead = 0; lead < kComparedLeadCount; ++lead) NormaliseLeadBaseline(leads[lead], filter);
}

void ComparedCurrentLeads::MakeOnce(const LeadBufferSet& leads, int filter) {
  // Only the first call copies and normalises; later calls keep that copy, whatever leads or
  // filter they pass.
  if (copy_) return;
  copy_ = std::make_unique<LeadBufferSet>(leads);
  NormaliseComparedLeads(*copy_, filter);
}

namespace {

// The smallest of the twelve sums of |C - L - offset| over the longer of the
// two windows, one side shifted by -5..+6 samples (the current one when
// shiftCurrent is set), the offset making the windows' first samples level;
// at most `ceiling`.
int32_t ShiftedDistance(const LeadSamples& current, const LeadSamples& library, Window cur, Window lib,
                        bool shiftCurrent, int32_t ceiling) {
  // Example: windows 100..140 and 110..145 give n = 40, so 41 sample pairs per shift; the shorter
  // window reads on past its end point.
  const int n = std::max(cur.end - cur.start, lib.end - lib.start);
  int32_t best = ceiling;
  for (int s = kFirstShift; s <= kLastShift; ++s) {
    // Only one side moves: the shift s (from -5 to 6) applies to the current window when
    // shiftCurrent is set, otherwise to the library window.
    const int curFrom = cur.start + (shiftCurrent ? s : 0);
    const int libFrom = lib.start + (shiftCurrent ? 0 : s);
    // The offset is taken afresh for each shift from the two first samples, so a constant level
    // difference adds nothing to the sum.
    const int offset = int(current[ClampSample(curFrom)]) - int(library[ClampSample(libFrom)]);
    int32_t sum = 0;
    for (int j = 0; j <= n; ++j) {
      // Indices are clamped per sample, so a shifted window running past either end of the lead
      // repeats that end's sample.
      sum += std::abs(int(current[ClampSample(curFrom + j)]) - int(library[ClampSample(libFrom + j)]) - offset);
    }
    // best starts at the ceiling, so a result equal to it means no shift summed below it.
    best = std::min(best, sum);
  }
  return best;
}

}  // namespace

int32_t WaveDistance(const LeadSamples& current, const LeadSamples& library, int curStart, int libStart,
                     int curEnd, int libEnd) {
  return ShiftedDistance(current, library, ClampedWindow(curStart, curEnd), ClampedWindow(libStart, libEnd),
                         false, kWaveDistanceCeiling);
}

int32_t StDistance(const LeadSamples& current, const LeadSamples& library, int curQrsEnd, int libQrsEnd,
                   int curTOnset, int libTOnset) {
  // ST runs from QRS end to T onset; here the current side shifts and kStDistanceCeiling bounds
  // the result.
  return ShiftedDistance(current, library, ClampedWindow(curQrsEnd, curTOnset), ClampedWindow(libQrsEnd, libTOnset),
                         true, kStDistanceCeiling);
}

CompareScores ScoreRecording(const LeadBufferSet& current, const RefPointSet& cp, const LeadBufferSet& library,
                             const RefPointSet& lp, const CompareSelection& selection) {
  CompareScores scores;
  for (int lead = 0; lead < kComparedLeadCount; ++lead) {
    // Scores add up over every selected lead among the first kComparedLeadCount, so a total can
    // reach several times a ceiling.
    if (!selection.leads[lead]) continue;
    const LeadSamples& c = current[lead];
    const LeadSamples& l = library[lead];
    if (selection.p) scores.p += WaveDistance(c, l, cp[kPOnset], lp[kPOnset], cp[kPEnd], lp[kPEnd]);
    if (selection.qrs) scores.qrs += WaveDistance(c, l, cp[kQrsOnset], lp[kQrsOnset], cp[kQrsEnd], lp[kQrsEnd]);
    if (selection.st) scores.st += StDistance(c, l, cp[kQrsEnd], lp[kQrsEnd], cp[kTOnset], lp[kTOnset]);
    if (selection.t) scores.t += WaveDistance(c, l, cp[kTOnset], lp[kTOnset], cp[kTEnd], lp[kTEnd]);
  }
  return scores;
}

QString CompareRow::PText() const { return rejected ? QString(kWaveRejectionText) : QString::number(scores.p); }
QString CompareRow::QrsText() const {
  return rejected ? QString(kWaveRejectionText) : QString::number(scores.qrs);
}
QString CompareRow::StText() const { return rejected ? QString(kWaveRejectionText) : QString::number(scores.st); }
QString CompareRow::TText() const { return rejected ? QString(kWaveRejectionText) : QString::number(scores.t); }
QString CompareRow::TotalText() const { return QString::number(RankValue()); }
// A rejected row's rank value, which TotalText also shows, is 99999999 instead of its scores'
// total.
int32_t CompareRow::RankValue() const { return rejected ? 99999999 : scores.Total(); }

ComparatorRun RunComparator(AppState& state, const QString& libraryHostDir, const ComparatorOptions& options,
                            CompareHeaderData& header) {
  return RunComparator(state, state.LeadBuffers, libraryHostDir, options, header);
}

ComparatorRun RunComparator(AppState& state, const LeadBufferSet& current, const QString& libraryHostDir,
                            const ComparatorOptions& options, CompareHeaderData& header) {
  ComparatorRun run;
  // Rows follow the listing's order, so picks and result files refer to positions in it.
  const QStringList listing = ListFiles(libraryHostDir, QString::fromLatin1(kLibraryFileMask));
  run.rows.reserve(listing.size());
  const RefPointSet& cp = state.CurrentRefPoints;
  // PQ as the protocol measures it: points outside the lead count as its
  // nearest end, so a damaged file's points give at most the lead's length.
  constexpr int kPqCheckMs = SamplesToMs(kPqCheckSamples);
  const bool currentLongPq = PointSpanMs(cp, kPOnset, kQrsOnset) >= kPqCheckMs;
  for (const QString& name : listing) {
    // A row is added for every listed file before the checks; only a file passing every check has
    // rejected cleared and gets scores.
    CompareRow& row = run.rows.emplace_back();
    row.fileName = name;
    const QString path = libraryHostDir + u'/' + name;
    if (!LoadLibraryRecording(path, options.taal, state.CompareLeadBuffers, header)) continue;
    // A comparison counts a rate below 30 as 40.
    header.HeartRate = HeartRateInRange(header.HeartRate, 40);
    // state.HeartRate itself is adjusted as well, once for each file that loads.
    state.HeartRate = HeartRateInRange(state.HeartRate, 40);
    if (options.freqCheck == 1 && std::abs(header.HeartRate - state.HeartRate) > kFreqCheckLimit) continue;
    if (options.pqCheck == 1) {
      const bool libraryLongPq = PointSpanMs(header.RefPoints, kPOnset, kQrsOnset) >= kPqCheckMs;
      // With pqCheck set, a file is kept only when its PQ and the current PQ are both at least
      // kPqCheckMs, or both shorter.
      if (currentLongPq != libraryLongPq) continue;
    }
    NormaliseComparedLeads(state.CompareLeadBuffers, options.filter);
    row.rejected = false;
    row.scores = ScoreRecording(current, cp, state.CompareLeadBuffers, header.RefPoints, options.selection);

    CompareTotals& t = run.totals;
    const CompareScores& s = row.scores;
    if (s.p != kWaveDistanceCeiling) t.p += s.p;
    if (s.qrs != kWaveDistanceCeiling) t.qrs += s.qrs;
    if (s.t != kWaveDistanceCeiling) t.t += s.t;
    // Totals take each score that differs from kWaveDistanceCeiling; ST adds as its absolute
    // value.
    if (s.st != kWaveDistanceCeiling) t.st += std::abs(s.st);
    const bool complete = s.p != kWaveDistanceCeiling && s.qrs != kWaveDistanceCeiling &&
                          s.st != kWaveDistanceCeiling && s.t != kWaveDistanceCeiling;
    // count takes only rows whose four scores all pass that check and whose QRS score is nonzero.
    if (complete && s.qrs != 0) ++t.count;
  }
  CompareTotals& t = run.totals;
  t.all = std::abs(t.st) + t.p + t.qrs + t.t;
  std::vector<int32_t> totals;
  totals.reserve(run.rows.size());
  for (const CompareRow& row : run.rows) totals.push_back(row.RankValue());
  run.picks = RankTotals(totals);
  return run;
}

std::array<int, kRankedRows> RankTotals(const std::vector<int32_t>& totals) {
  std::array<int, kRankedRows> picks{};
  std::vector<int32_t> work = totals;
  for (int k = 0; k < kRankedRows; ++k) {
    // Each round picks the smallest entry below kRankingThreshold; when none lies below it, the
    // pick stays 0.
    int32_t best = kRankingThreshold;
    for (int i = 0; i < int(work.size()); ++i) {
      // Strictly smaller: of equal totals the earlier entry is picked first.
      if (work[i] < best) {
        best = work[i];
        picks[k] = i;
      }
    }
    // The picked entry is set to kWaveDistanceCeiling before the next round; e.g. totals {50, 20,
    // 20} give picks 1, then 2.
    if (!work.empty()) work[picks[k]] = kWaveDistanceCeiling;
  }
  return picks;
}

QStringList CompareResultLines(const QString& fileName, const QStringList& textLines) {
  QStringList lines{fileName};
  for (const QString& line : textLines) {
    // Blank lines are dropped; the kept lines follow the file name untrimmed.
    if (!TrimText(line).isEmpty()) lines << line;
  }
  return lines;
}

QString CompareResultPath(const QString& workHostDir, int n) {
  return MapWindowsPath(QStringLiteral("%1.cmp").arg(n), workHostDir);
}

void WriteCompareResultFiles(AppState& state, const QString& libraryHostDir, const QString& workHostDir,
                             const ComparatorRun& run, int taal, CompareHeaderData& header) {
  if (run.Empty()) {
    // With no rows, results 1..kResultFileCount left by an earlier run are removed; one that
    // exists and cannot be deleted throws.
    for (int n = 1; n <= kResultFileCount; ++n) {
      const QString path = CompareResultPath(workHostDir, n);
      if (FileExists(path) && !DeleteFile(path)) {
        throw InOutError(QStringLiteral("Cannot remove \"%1\"").arg(WindowsPathOf(path)));
      }
    }
    return;
  }
  for (int k = 0; k < kResultFileCount; ++k) {
    // Result k + 1 comes from the k-th pick; reloading that file overwrites CompareLeadBuffers and
    // the header.
    const CompareRow& row = run.rows[run.picks[k]];
    QStringList text;
    // A recording gone since the run (or never usable) adds no lines rather
    // than the lines of the row before it.
    if (LoadLibraryRecording(libraryHostDir + u'/' + row.fileName, taal, state.CompareLeadBuffers, header)) {
      text = LibraryTextLines(header);
    }
    WriteTextLines(CompareResultPath(workHostDir, k + 1), CompareResultLines(row.fileName, text));
  }
}

NormalisationHistograms ReadNormalisationHistograms(const QString& hostPath) {
  BinaryFile file(hostPath, BinaryFile::Mode::Read);
  NormalisationHistograms histograms{};
  // The blocks are filled in order, each by ReadInt32s from where the previous read stopped.
  for (auto& block : histograms) file.ReadInt32s(block);
  return histograms;
}

int NormalisationMarker(int64_t sum, int32_t count, int scale) {
  // A zero count divides as 1, and the quotient is capped at 90; e.g. sum 5000, count 10 and scale
  // 5 give 100, returned as 90.
  const int64_t divisor = int64_t(count == 0 ? 1 : count) * scale;
  return int(std::min<int64_t>(sum / divisor, 90));
}

}  // namespace vantrel
