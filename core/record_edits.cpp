/*
 * Locates each editable part of a record as fixed byte stretches (Field) and compares parts by
 * their decoded values, not their raw bytes. PartsInWrite picks the parts whose every stretch lies
 * inside a write. MergeRecordWrite weighs three readings of each such part (this write's, the
 * file's now, the one read earlier) and either keeps ours, copies theirs or reports a conflict.
 * TakeOwnChanges uses the same comparison to copy into an earlier reading only the parts this
 * write changed. Offsets count from the record's first byte: `ours` and `written` start at
 * `offset`, while `now`, `before` and `readAs` start at 0.
 */
#include "core/record_edits.h"

#include <algorithm>
#include <utility>

#include <QStringList>
#include <QtEndian>

#include "platform/text_codec.h"
#include "platform/text_trim.h"
#include "core/ecg_record_format.h"

namespace vantrel {
namespace {

// Conflicts and their words come out in this order, since PartsInWrite walks it.
constexpr RecordPart kParts[] = {RecordPart::Patient,         RecordPart::Conclusion,     RecordPart::Date,
                                 RecordPart::Doctor,          RecordPart::ReferencePoints, RecordPart::ExerciseValues,
                                 RecordPart::HeartRate};

// Text and PatientText are decoded from Windows-1252 and trimmed before comparing. PatientText
// also reads a lone "-" as blank. Raw is compared as hex of the exact bytes.
enum class FieldKind { Text, PatientText, Raw };

// One stretch of a part, at `offset` from the record's first byte.
struct Field {
  qint64 offset;
  int size;
  FieldKind kind;
};

constexpr int kConclusionLineCount = 9;
constexpr int kDateLine = 10;
constexpr int kDoctorLine = 11;
constexpr int kAuxOffset = ChannelOffset(kChannelAux);

// A single-language file has only text block 1.
int TextBlockCount(bool multilingual) { return multilingual ? kMultilingualTextBlockCount : 1; }

// The stretches of `part` in text block `block` (1 to 4), or, for the
// parts outside the text, in the record (block 0).
QList<Field> FieldsIn(RecordPart part, int block) {
  // Block 0 still takes block 1's offset through max, but only the non-text parts fill fields for
  // it, and they ignore `at`.
  const qint64 at = MultilingualTextBlockOffset(std::max(block, 1));
  const auto line = [at](int number) { return Field{at + HeaderLineOffset(number), kHeaderLineWidth, FieldKind::Text}; };
  QList<Field> fields;
  switch (part) {
    case RecordPart::Patient:
      if (block == 0) break;
      // Each patient field runs up to the next one's offset, and the last runs up to the header
      // lines.
      fields = {{at + kPatientNameOffset, kPatientFirstNameOffset - kPatientNameOffset, FieldKind::PatientText},
                {at + kPatientFirstNameOffset, kPatientBirthDateOffset - kPatientFirstNameOffset,
                 FieldKind::PatientText},
                {at + kPatientBirthDateOffset, kPatientNumberOffset - kPatientBirthDateOffset, FieldKind::PatientText},
                {at + kPatientNumberOffset, kHeaderLinesOffset - kPatientNumberOffset, FieldKind::PatientText}};
      break;
    case RecordPart::Conclusion:
      if (block == 0) break;
      for (int number = 1; number <= kConclusionLineCount; ++number) fields << line(number);
      break;
    case RecordPart::Date:
      if (block > 0) fields << line(kDateLine);
      break;
    case RecordPart::Doctor:
      if (block > 0) fields << line(kDoctorLine);
      break;
    case RecordPart::ReferencePoints:
      if (block == 0) fields << Field{kRefPointsOffset, kRefPointsSize, FieldKind::Raw};
      break;
    case RecordPart::ExerciseValues:
      if (block == 0) {
        // Auxiliary samples are two bytes each, so tail indices are doubled. This stretch runs
        // from the second blood pressure up to, but not including, the heart-rate sample.
        fields << Field{kAuxOffset + 2 * kTailSecondBloodPressure, 2 * (kTailHeartRate - kTailSecondBloodPressure),
                        FieldKind::Raw};
      }
      break;
    case RecordPart::HeartRate:
      // From the heart-rate sample to the end of the auxiliary channel's samples.
      if (block == 0) fields << Field{kAuxOffset + 2 * kTailHeartRate, 2 * (kRecordSamples - kTailHeartRate), FieldKind::Raw};
      break;
  }
  return fields;
}

bool IsTextPart(RecordPart part) {
  return part == RecordPart::Patient || part == RecordPart::Conclusion || part == RecordPart::Date ||
         part == RecordPart::Doctor;
}

QList<Field> FieldsOf(RecordPart part, bool multilingual) {
  if (!IsTextPart(part)) return FieldsIn(part, 0);
  QList<Field> fields;
  for (int block = 1; block <= TextBlockCount(multilingual); ++block) fields << FieldsIn(part, block);
  return fields;
}

// The bytes of `field` in `bytes`, which start at `start` from the record's
// first byte; fewer (or none) where they end first.
QByteArrayView BytesOf(QByteArrayView bytes, qint64 start, const Field& field) {
  const qint64 from = field.offset - start;
  // A field starting before `bytes`, or at or past its end, yields nothing. One that runs past the
  // end is cut short.
  if (from < 0 || from >= bytes.size()) return {};
  return bytes.sliced(from, std::min<qint64>(field.size, bytes.size() - from));
}

QString ValueOf(QByteArrayView bytes, qint64 start, const Field& field) {
  const QByteArrayView b = BytesOf(bytes, start, field);
  // An empty or shortened raw field gives a shorter hex string, so it compares unequal to the full
  // one.
  if (field.kind == FieldKind::Raw) return QString::fromLatin1(b.toByteArray().toHex());
  if (b.isEmpty()) return {};
  QString text = TrimText(FromWindows1252(b.data(), int(b.size())));
  // Thus "-", a padded blank and a missing field all compare equal.
  if (field.kind == FieldKind::PatientText && text == QStringLiteral("-")) text.clear();
  return text;
}

QStringList ValuesOf(QByteArrayView bytes, qint64 start, const QList<Field>& fields) {
  QStringList values;
  for (const Field& field : fields) values << ValueOf(bytes, start, field);
  return values;
}

// The other program's bytes of `fields` into `bytes` (which start at
// `start`); text it does not reach is blank.
void CopyTheirs(QByteArray& bytes, qint64 start, QByteArrayView now, const QList<Field>& fields) {
  for (const Field& field : fields) {
    const QByteArrayView theirs = BytesOf(now, 0, field);
    // Safe to index this way only because PartsInWrite keeps every field wholly inside the write.
    char* out = bytes.data() + (field.offset - start);
    std::copy(theirs.begin(), theirs.end(), out);
    // The rest of the field is padded with zeros for Raw and blanks for text. A part the file ends
    // before therefore reads as blank, as the header promises.
    std::fill(out + theirs.size(), out + field.size, field.kind == FieldKind::Raw ? '\0' : ' ');
  }
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// What `now` holds of a text part, in words, from its first block that the
// other program changed (`since`, from `start`: the record as read, or this
// write's bytes when that is not known).
QString TextPartWords(RecordPart part, QByteArrayView now, QByteArrayView since, qint64 start, bool multilingual) {
  // When no block differs (possible when `since` is this write's own bytes), the words come from
  // block 1.
  QList<Field> fields = FieldsIn(part, 1);
  for (int block = 1; block <= TextBlockCount(multilingual); ++block) {
    const QList<Field> inBlock = FieldsIn(part, block);
    // With four blocks where only block 3 differs, the words describe block 3.
    if (ValuesOf(now, 0, inBlock) != ValuesOf(since, start, inBlock)) {
      fields = inBlock;
      break;
    }
  }
  QStringList shown = ValuesOf(now, 0, fields);
  // Blank fields are dropped, so a patient with only a name shows just that name, and an all-blank
  // part reads "(emptied)".
  shown.removeAll(QString());
  const QString separator = part == RecordPart::Conclusion ? QStringLiteral(" / ") : QStringLiteral(" ");
  const QString text = shown.isEmpty() ? QStringLiteral("(emptied)") : Quoted(shown.join(separator));
  switch (part) {
    case RecordPart::Patient: return QStringLiteral("the patient ") + text;
    case RecordPart::Conclusion: return QStringLiteral("the conclusion ") + text;
    case RecordPart::Date: return QStringLiteral("the date ") + text;
    default: return QStringLiteral("the doctor ") + text;
  }
}

QString PartWords(RecordPart part, QByteArrayView now, QByteArrayView since, qint64 start, bool multilingual) {
  if (IsTextPart(part)) return TextPartWords(part, now, since, start, multilingual);
  switch (part) {
    case RecordPart::ReferencePoints: return QStringLiteral("the reference points");
    case RecordPart::ExerciseValues: return QStringLiteral("the exercise values (blood pressure, workload)");
    default: {
      // The heart rate is the little-endian 16-bit sample. If `now` ends before it, the words
      // carry no number.
      const QByteArrayView rate = BytesOf(now, 0, Field{kAuxOffset + 2 * kHeartRateSample, 2, FieldKind::Raw});
      return rate.size() == 2 ? QStringLiteral("the heart rate %1").arg(qFromLittleEndian<quint16>(rate.data()))
                              : QStringLiteral("the heart rate");
    }
  }
}

// The parts that lie wholly inside a write of `size` bytes at `offset`.
QList<std::pair<RecordPart, QList<Field>>> PartsInWrite(qint64 offset, qint64 size, bool multilingual) {
  QList<std::pair<RecordPart, QList<Field>>> parts;
  for (const RecordPart part : kParts) {
    const QList<Field> fields = FieldsOf(part, multilingual);
    // A text part of a four-block file counts only if all four of its blocks fall inside the
    // write.
    const bool inWrite = !fields.isEmpty() && std::all_of(fields.begin(), fields.end(), [&](const Field& f) {
      return f.offset >= offset && f.offset + f.size <= offset + size;
    });
    if (inWrite) parts.append({part, fields});
  }
  return parts;
}

}  // namespace

void TakeOwnChanges(QByteArray& reading, QByteArrayView before, qint64 offset, const QByteArray& written,
                    bool multilingual) {
  for (const auto& [part, fields] : PartsInWrite(offset, written.size(), multilingual)) {
    // Decoded values are compared, so a write that only re-pads a field does not count as changing
    // it.
    if (ValuesOf(written, offset, fields) == ValuesOf(before, 0, fields)) continue;
    for (const Field& field : fields) {
      // Fields past the end of the earlier reading are left out rather than grown into.
      if (field.offset + field.size > reading.size()) continue;
      std::copy_n(written.constData() + (field.offset - offset), field.size, reading.data() + field.offset);
    }
  }
}

MergedRecordWrite MergeRecordWrite(QByteArrayView readAs, QByteArrayView now, qint64 offset,
                                   const QByteArray& ours, bool multilingual, bool keepTheirs) {
  MergedRecordWrite merged;
  // Bytes outside the merged parts stay exactly as this program wrote them.
  merged.bytes = ours;
  for (const auto& [part, fields] : PartsInWrite(offset, ours.size(), multilingual)) {
    const QStringList mine = ValuesOf(ours, offset, fields);
    const QStringList theirs = ValuesOf(now, 0, fields);
    if (theirs == mine) continue;
    // With no earlier reading, any part whose stored values differ from this write's is a
    // conflict.
    if (!readAs.isEmpty()) {
      const QStringList read = ValuesOf(readAs, 0, fields);
      // Nobody else changed it: this write's.
      if (theirs == read) continue;
      // Only the other program changed it: theirs stays.
      if (mine == read) {
        CopyTheirs(merged.bytes, offset, now, fields);
        continue;
      }
    }
    // When the reading is not known, this write's bytes stand in as `since`, which chooses the
    // block the words describe.
    merged.conflicts << StoredRecordPart{part, readAs.isEmpty() ? PartWords(part, now, ours, offset, multilingual)
                                                                : PartWords(part, now, readAs, 0, multilingual)};
    // Even when their bytes are kept, the part is still reported as a conflict.
    if (keepTheirs) CopyTheirs(merged.bytes, offset, now, fields);
  }
  return merged;
}

// An empty list gives an empty string.
QString StoredPartsText(const QList<StoredRecordPart>& parts) {
  QStringList words;
  for (const StoredRecordPart& part : parts) words << part.words;
  return words.join(QStringLiteral("; "));
}

}  // namespace vantrel
