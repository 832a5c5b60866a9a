/*
 * Builds recording-file bytes for tests from program-side record structures, and writes or reads
 * them on the host. Text fields go through StrToFixedField and SetHeaderLine into a blank text
 * block. MakeRecord joins that block with channels and reference points. EncodeRecording joins
 * EncodeRecord results end to end. Every writer ends in WriteBytes, which throws InOutError on
 * failure. RewriteDifference checks a file captured before and after an in-place rewrite.
 */
#include "tests/support/recording_writer.h"

#include <QFile>

#include "platform/errors.h"
#include "core/fixed_fields.h"

namespace vantrel::fixtures {

EcgTextBlock MakeTextBlock(const RecordText& text) {
  // Starting from BlankTextBlock means any field this function does not set keeps its blank
  // content.
  EcgTextBlock block = BlankTextBlock();
  StrToFixedField(text.name, block.PatientName);
  StrToFixedField(text.firstName, block.PatientFirstName);
  StrToFixedField(text.birthDate, block.PatientBirthDate);
  StrToFixedField(text.number, block.PatientNumber);
  for (int n = 1; n <= 9; ++n) {
    SetHeaderLine(block, n, n <= text.lines.size() ? text.lines[n - 1] : QString());
  }
  SetHeaderLine(block, 10, text.dateText);
  SetHeaderLine(block, 11, text.user);
  return block;
}

void SetHeaderLine(EcgTextBlock& block, int lineNumber, const QString& text) {
  StrToFixedField(text, block.HeaderLines.at(static_cast<std::size_t>(lineNumber - 1)));
}

EcgRecordData MakeRecord(const RecordChannels& channels, const RecordText& text,
                         const RefPointArray& refPoints) {
  EcgRecordData record;
  record.Channels = channels;
  record.RefPoints = refPoints;
  record.Text = MakeTextBlock(text);
  return record;
}

EcgRecordData MakeRecord(const SyntheticEcg& ecg, const RecordText& text, const RefPointArray& refPoints) {
  return MakeRecord(ecg.channels, text, refPoints);
}

QByteArray EncodeRecording(const std::vector<EcgRecordData>& records) {
  QByteArray bytes;
  // Reserves records.size() × kEcgRecordSize bytes up front. The appends still work if an encoding
  // has a different size.
  bytes.reserve(static_cast<qsizetype>(records.size()) * kEcgRecordSize);
  for (const auto& r : records) bytes.append(EncodeRecord(r));
  return bytes;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Truncate empties an existing file. A short write fails just like a failed open, and both
  // report QFile's errorString.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw InOutError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  }
}

void WriteRecordingFile(const QString& path, const std::vector<EcgRecordData>& records) {
  WriteBytes(path, EncodeRecording(records));
}

void WriteShortRecordingFile(const QString& path, const EcgRecordData& record) {
  WriteBytes(path, EncodeRecord(record).left(kShortRecordSize));
}

void WriteTruncatedRecordingFile(const QString& path, const std::vector<EcgRecordData>& records,
                                 qint64 size) {
  QByteArray bytes = EncodeRecording(records);
  if (size < bytes.size()) {
    // Cutting keeps the first `size` bytes. Otherwise zeros are appended: a 10-byte encoding with
    // size 14 gets four zero bytes. An equal size appends nothing.
    bytes.truncate(size);
  } else {
    bytes.append(QByteArray(size - bytes.size(), '\0'));
  }
  WriteBytes(path, bytes);
}

void WriteMultilingualRecordingFile(const QString& path, const EcgRecordData& record,
                                    const std::array<EcgTextBlock, kMultilingualTextBlockCount>& texts,
                                    QByteArrayView untouched) {
  WriteBytes(path, EncodeMultilingualRecord(record.Channels, record.RefPoints, texts, untouched));
}

QString RewriteDifference(const QByteArray& before, const QByteArray& after, qint64 offset,
                          const QByteArray& written) {
  if (after.size() != before.size()) {
    return QStringLiteral("size %1 instead of %2").arg(after.size()).arg(before.size());
  }
  // Expected bytes come from `written` inside [offset, offset + written.size()) and from `before`
  // elsewhere. With offset 4 and two written bytes, only bytes 4 and 5 may change. The first
  // mismatch is reported, with both values shown as 0..255 through the uint8_t cast.
  for (qint64 i = 0; i < after.size(); ++i) {
    const bool inside = i >= offset && i < offset + written.size();
    const char expected = inside ? written[i - offset] : before[i];
    if (after[i] != expected) {
      return QStringLiteral("byte %1 (%2) is %3, expected %4")
          .arg(i)
          .arg(inside ? QStringLiteral("rewritten part") : QStringLiteral("outside it"))
          .arg(int(uint8_t(after[i])))
          .arg(int(uint8_t(expected)));
    }
  }
  // An empty string means the size matches and no byte differs.
  return QString();
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw InOutError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  }
  return file.readAll();
}

}  // namespace vantrel::fixtures
