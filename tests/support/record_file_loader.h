#pragma once
// A stand-in for the paging reader (record RecordIndex of CurrentEcgFile in
// the current directory, with its documented results), for tests and
// developer tools that must not wait for, or depend on, the real loader.
// Header only and free of test frameworks, so tools/ can use it too.

#include <QFile>
#include <QString>

#include "shell/app_state.h"
#include "shell/ecg_record_format.h"

namespace vantrel::fixtures {

// Loads record RecordIndex (record 0 when the file does not hold it whole,
// and the result is then false) into LeadBuffers with the derived leads,
// RefPoints, the text part, CurrentRefPoints and HeartRate. A file below
// 50000 bytes or one that cannot be opened changes nothing and gives false.
inline bool LoadRecordFromFile(AppState& state) {
  QFile file(state.currentDir.Resolve(state.CurrentEcgFile));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size < kMinimumRecordingFileSize) return false;
  const bool whole = size >= RecordOffset(state.RecordIndex + 1LL);
  file.seek(whole ? RecordOffset(state.RecordIndex) : 0);
  const EcgRecordData record = DecodeRecord(file.read(kEcgRecordSize));
  ChannelsToLeadBuffers(record.Channels, state.LeadBuffers);
  LeadBufferSet& b = state.LeadBuffers;
  for (int i = 0; i < kLeadSamples; ++i) {
    const int one = b[kLeadI][i];
    const int two = b[kLeadII][i];
    if (one <= two + 4096) b[kLeadIII][i] = static_cast<uint16_t>(two + 4096 - one);
    b[kLeadAVR][i] = static_cast<uint16_t>(static_cast<uint16_t>((4096 - one) + (4096 - two)) >> 1);
    if (two <= 2 * one + 4096) b[kLeadAVL][i] = static_cast<uint16_t>(static_cast<uint16_t>(2 * one + 4096 - two) >> 1);
    if (one <= 2 * two + 4096) b[kLeadAVF][i] = static_cast<uint16_t>((2 * two + 4096 - one) / 2);
  }
  static_cast<EcgTextBlock&>(state.EcgHeader) = record.Text;
  state.EcgHeader.RefPoints = record.RefPoints;
  for (int i = 0; i < 6; ++i) state.CurrentRefPoints[i] = record.RefPoints[i];
  state.HeartRate = b[kLeadAux][kHeartRateSample];
  return whole;
}

// PageCount of a recording file: four pages per whole record.
inline int PageCountOfFile(const QString& hostPath) {
  return static_cast<int>(QFile(hostPath).size() / kEcgRecordSize) * 4;
}

}  // namespace vantrel::fixtures
