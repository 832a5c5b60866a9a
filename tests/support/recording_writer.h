#pragma once
// Recording files for tests, written through the project's own record codec
// and fixed-field routines: whole recordings of one or more records, the
// multilingual single-record file, the short one-record file and files cut to
// any size.

#include <array>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "core/ecg_record_format.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel::fixtures {

// The text part of a record as the program would fill it. Every field goes
// through StrToFixedField, so a text longer than its field keeps only its
// first character, as in every file the program writes.
struct RecordText {
  QString name = QStringLiteral("Janssen");
  QString firstName = QStringLiteral("Jan");
  QString birthDate = QStringLiteral("01/02/1950");
  QString number = QStringLiteral("123456");
  QStringList lines;  // header lines 1 to 9 (remarks, conclusion); missing lines blank
  QString dateText = QStringLiteral("01/10/2020 10:00:00");  // header line 10
  QString user = QStringLiteral("USER1 ");                    // header line 11
};

EcgTextBlock MakeTextBlock(const RecordText& text = {});

// Sets header line n (1 to 11) of a text block.
void SetHeaderLine(EcgTextBlock& block, int lineNumber, const QString& text);

EcgRecordData MakeRecord(const RecordChannels& channels, const RecordText& text = {},
                         const RefPointArray& refPoints = {1, 1, 1, 1, 1, 1, 1});
EcgRecordData MakeRecord(const SyntheticEcg& ecg, const RecordText& text = {},
                         const RefPointArray& refPoints = {1, 1, 1, 1, 1, 1, 1});

// Encoded records one after another.
QByteArray EncodeRecording(const std::vector<EcgRecordData>& records);

// Writers; each replaces the file at a host path and throws InOutError when it
// cannot be written.
void WriteBytes(const QString& path, const QByteArray& bytes);
void WriteRecordingFile(const QString& path, const std::vector<EcgRecordData>& records);
// One record ending after header line 6: 54588 bytes.
void WriteShortRecordingFile(const QString& path, const EcgRecordData& record);
// The first `size` bytes of the encoded records; zero bytes beyond them.
void WriteTruncatedRecordingFile(const QString& path, const std::vector<EcgRecordData>& records,
                                 qint64 size);
// 62668 bytes: the record's channels and points, the four text blocks (Dutch,
// German slot, English, French) and the 4800-byte tail (zeros when empty).
void WriteMultilingualRecordingFile(const QString& path, const EcgRecordData& record,
                                    const std::array<EcgTextBlock, kMultilingualTextBlockCount>& texts,
                                    QByteArrayView untouched = {});

// The whole file at a host path; throws InOutError when it cannot be read.
QByteArray ReadBytes(const QString& path);

// For in-place rewrites: empty when `after` has the size of `before`, holds
// `written` at `offset` and is byte for byte `before` everywhere else;
// otherwise what differs first.
QString RewriteDifference(const QByteArray& before, const QByteArray& after, qint64 offset,
                          const QByteArray& written);

}  // namespace vantrel::fixtures
