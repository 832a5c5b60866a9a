#include "analysis/reference_points.h"

#include <algorithm>
#include <cstdlib>

#include <QByteArray>

#include "core/record_update.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {

namespace {

// The slope signal's spike clamp is the display filter's (code 1); the beat
// detector's own curve skips it (code 30), this one does not.
constexpr int kSlopeFilterCode = 1;

// The leads the slope is summed over: I, II, V1..V6.
constexpr std::array<int, 8> kStoredLeads = {kLeadI, kLeadII, kLeadV1, kLeadV2,
                                             kLeadV3, kLeadV4, kLeadV5, kLeadV6};

// One sample. The detection's indices stay inside the lead by construction;
// should that ever change, this stops with a range error instead of reading
// past the array.
int Sample(const LeadSamples& x, int i) {
  if (i < 0 || i >= kLeadSamples) {
    throw RangeError(QStringLiteral("Range check error (sample %1)").arg(i));
  }
  return x[i];
}

// Point item 0..5 of the editor, P onset .. T end.
bool IsPPoint(int item) { return item == kPOnset || item == kPEnd; }

// A duration in ms between two points (sample columns at 300 per second).
// 64-bit, so points from a damaged file cannot overflow it.
qint64 Milliseconds(int32_t later, int32_t earlier) { return (qint64(later) - earlier) * 1000 / 300; }

QString ValueText(qint64 ms, bool flagged) {
  QString text = QString::number(ms);
  if (flagged) text += QStringLiteral(" *");
  return text;
}

}  // namespace

LeadSamples ReferenceSlopeSum(const LeadBufferSet& leads, int filter) {
  LeadSamples s{};
  for (int n = 6; n <= 2993; ++n) {
    int sum = 0;
    for (int lead : kStoredLeads) sum += std::abs(int(leads[lead][n + 6]) - int(leads[lead][n - 6]));
    s[n] = static_cast<uint16_t>(std::min(sum, 65535));
  }
  FilterLead(s, kSlopeFilterCode, filter);
  return s;
}

namespace {

// The slope curve as both detectors read it: d(n, k) is how much the slope
// changes over k samples (k may be negative), each sample read checked.
class SlopeChanges {
 public:
  explicit SlopeChanges(const LeadSamples& slope) : slope_(slope) {}
  int operator()(int n, int k) const { return std::abs(Sample(slope_, n) - Sample(slope_, n + k)); }

 private:
  const LeadSamples& slope_;
};

// The largest d(n, k) for n = from..to.
int LargestChange(const SlopeChanges& d, int from, int to, int k) {
  int largest = 0;
  for (int n = from; n <= to; ++n) largest = std::max(largest, d(n, k));
  return largest;
}

// The waves around a QRS onset q, the same in both detectors.

// P base: the first rise above half the largest one in the 61..20 samples
// before the QRS onset, 8 samples on; 60 before the onset when that comes
// later than 20 before it.
int PBaseBefore(const SlopeChanges& d, int q) {
  const int pMax = LargestChange(d, q - 61, q - 20, 12);
  int s = q - 20;
  for (int n = q - 61; n <= q - 20; ++n) {
    if (d(n, 12) > pMax / 2) {
      s = n;
      break;
    }
  }
  return s + 8 > q - 20 ? q - 60 : s + 8;
}

// QRS end: where the slope has settled, 31..50 samples after the onset.
int QrsEndAfter(const SlopeChanges& d, int q) {
  int f = q + 50;
  for (int n = q + 31; n <= q + 50; ++n) {
    if (d(n, 3) < 10) {
      f = n;
      break;
    }
  }
  return f - 2;
}

// T end: the last fall above half the largest one, 80..119 samples after
// the QRS end.
int TEndAfter(const SlopeChanges& d, int e) {
  const int tMax = LargestChange(d, e + 80, e + 119, -24);
  int t = e + 80;
  for (int n = e + 119; n >= e + 80; --n) {
    if (d(n, -24) > tMax / 2) {
      t = n;
      break;
    }
  }
  return t - 16;
}

// The six points from the P base, QRS onset and end and T end; P end never
// lies after the QRS onset.
RefPointSet PointsOf(int p, int q, int e, int tEnd) {
  return {p + 6, p + 38 > q ? q - 10 : p + 38, q, e, e + 24, tEnd};
}

}  // namespace

ReferenceDetection FindReferencePoints(const LeadBufferSet& leads, int filter, ReferenceDetector detector) {
  const LeadSamples slope = ReferenceSlopeSum(leads, filter);
  return detector == ReferenceDetector::PLevelCheck ? FindReferencePointsByPLevelInSlope(slope, leads[kLeadII])
                                                    : FindReferencePointsInSlope(slope, leads[kLeadII]);
}

ReferenceDetection FindReferencePointsInSlope(const LeadSamples& slope, const LeadSamples& two) {
  const SlopeChanges d(slope);
  auto leadII = [&two](int i) { return Sample(two, i); };

  const int b = LargestChange(d, 121, 1064, 12);

  ReferenceDetection found;
  int start = 20;
  for (;;) {
    start += 100;
    ++found.passes;
    const int passStart = start;

    // QRS onset: the first steep rise of the slope after `start`.
    int j = 1056;
    if (start >= 1056) {
      j = start;
    } else {
      for (int n = start + 1; n <= 1056; ++n) {
        if (3 * d(n, 12) / 2 > b) {
          j = n;
          break;
        }
      }
    }
    const int q = j + 10;
    const int p = PBaseBefore(d, q);
    const int e = QrsEndAfter(d, q);
    const int tEnd = TEndAfter(d, e);

    // Lead II must be level across the P wave, the QRS and the ST-T stretch;
    // late passes are taken as they are.
    bool checked = false;
    if (passStart < 900) {
      if (std::abs(leadII(p + 6) - leadII(p + 38)) > 16) continue;
      start += 120;
      if (std::abs(leadII(q) - leadII(e)) > 16) continue;
      if (std::abs(leadII(e + 24) - leadII(tEnd)) > 32) continue;
      checked = true;
    }

    found.acceptedStart = passStart;
    found.checked = checked;
    found.points = PointsOf(p, q, e, tEnd);
    return found;
  }
}

ReferenceDetection FindReferencePointsByPLevelInSlope(const LeadSamples& slope, const LeadSamples& two) {
  const SlopeChanges d(slope);
  auto leadII = [&two](int i) { return Sample(two, i); };

  // The first pass looks for a rise as steep as the steepest one; later
  // passes take any rise above 5.
  int threshold = LargestChange(d, 121, 1000, 8);

  ReferenceDetection found;
  int p = 0;
  int q = 0;
  int e = 0;
  for (int start = 100; start <= 900; start += 10) {
    ++found.passes;
    found.acceptedStart = start;

    int j = start + 1;
    while (j < 1064 && 3 * d(j, 8) / 2 <= threshold) ++j;
    q = j + 5;
    p = PBaseBefore(d, q);
    threshold = 5;
    e = QrsEndAfter(d, q);
    if (start >= 900) break;

    // Lead II must be level across the P wave; the pass at 900 is taken as
    // it is.
    if (std::abs(leadII(p + 6) - leadII(p + 38)) <= 76) {
      found.checked = true;
      break;
    }
  }
  found.points = PointsOf(p, q, e, TEndAfter(d, e));
  return found;
}

bool WriteRecordRefPoints(AppState& state, const QString& hostPath, int recordIndex, const RefPointArray& refPoints,
                          OthersStored rule) {
  BinaryFile file;
  if (!OpenLoadedRecordForUpdate(state, file, hostPath, recordIndex, kRefPointsOffset + kRefPointsSize)) {
    throw InOutError(QStringLiteral("The recording \"%1\" holds no record %2; its reference points were not "
                                    "stored")
                         .arg(WindowsPathOf(hostPath))
                         .arg(recordIndex + 1));
  }
  const bool othersStored = WriteLoadedRecord(state, file, RecordOffset(recordIndex) + kRefPointsOffset,
                                              EncodeRefPoints(refPoints), nullptr, rule);
  file.Close();
  return othersStored;
}

void WriteRecordRefPoints(AppState& state, OthersStored rule) {
  const QString path = state.CurrentEcgFile.isEmpty() ? QString() : state.currentDir.Resolve(state.CurrentEcgFile);
  if (path.isEmpty()) {
    throw InOutError(QStringLiteral("No recording is loaded; the reference points were not stored"));
  }
  if (WriteRecordRefPoints(state, path, state.RecordIndex, state.EcgHeader.RefPoints, rule)) {
    LoadRecordingFile(state, path);
  }
}

void DetectReferencePoints(AppState& state) {
  const ReferenceDetection found =
      FindReferencePoints(state.LeadBuffers, state.settings.Filter, state.Profile().referencePoints.detector);
  std::copy(found.points.begin(), found.points.end(), state.EcgHeader.RefPoints.begin());
  WriteRecordRefPoints(state, OthersStored::Keep);
}

// --- the editor's logic -----------------------------------------------------------

ReferenceLeadPair ReferenceLeadPairOf(int item) {
  static constexpr std::array<ReferenceLeadPair, 6> kPairs = {{
      {kLeadI, kLeadII, "D1", "D2"},
      {kLeadIII, kLeadAVR, "D3", "AVR"},
      {kLeadAVL, kLeadAVF, "AVL", "AVF"},
      {kLeadV1, kLeadV2, "V1", "V2"},
      {kLeadV3, kLeadV4, "V3", "V4"},
      {kLeadV5, kLeadV6, "V5", "V6"},
  }};
  return item >= 0 && item < int(kPairs.size()) ? kPairs[item] : kPairs[0];
}

std::array<IntervalRow, 4> IntervalTable(const RefPointSet& p, IntervalTableMode mode, bool pWave,
                                         int paintedQtUpperMs) {
  const bool afterClick = mode == IntervalTableMode::AfterClick;
  const qint64 pq = Milliseconds(p[kQrsOnset], p[kPOnset]);
  const qint64 pp = Milliseconds(p[kPEnd], p[kPOnset]);
  const qint64 qrs = Milliseconds(p[kQrsEnd], p[kQrsOnset]);
  const qint64 qt = Milliseconds(p[kTEnd], p[kQrsOnset]);
  std::array<IntervalRow, 4> rows = {{
      {QStringLiteral("PQ"), ValueText(pq, pq > 200 || pq < 120), QStringLiteral("120-200")},
      {QStringLiteral("PP"), ValueText(pp, pp > 120), QStringLiteral("< 120")},
      {QStringLiteral("QRS"), ValueText(qrs, afterClick && (qrs > 115 || qrs < 80)), QStringLiteral("80-115")},
      {QStringLiteral("QT"), ValueText(qt, afterClick && (qt > 400 || qt < 320)),
       QStringLiteral("320-%1").arg(afterClick ? 400 : paintedQtUpperMs)},
  }};
  if (!pWave) {
    const QString dash = QStringLiteral("-");
    rows[0] = {dash, dash, dash};
    rows[1] = {dash, dash, dash};
  }
  return rows;
}

int NextPointItem(int item, bool pWave) {
  if (item >= kTEnd) return pWave ? kPOnset : kQrsOnset;
  return SelectablePointItem(std::max(item, -1) + 1, pWave);
}

int SelectablePointItem(int item, bool pWave) { return !pWave && IsPPoint(item) ? kQrsOnset : item; }

int PointPromptText(int item) { return 99 + std::clamp(item, 0, 5); }

}  // namespace vantrel
