#pragma once
// The parts of a recording that the programs edit in place, and how one
// program's write goes with what another program stored meanwhile. Two
// workstations on one folder may each hold a recording read a while ago and
// then store into it (a conclusion confirmed, reference points placed). A
// write keeps every part that the other program stored since this program
// read the record and that this write does not change; where both changed
// the same part differently, the user decides (core/record_update.h asks).
//
// The parts: the patient (the four fields; a field holding only "-" is a
// blank one, as a confirmation writes it), the conclusion (text lines 1 to
// 9), the date (line 10), the doctor (line 11), each in every text block of
// the file; the reference points; the exercise values (blood pressures and
// workload at the auxiliary channel's end) and the heart rate (its last
// pair). The texts are compared as stored but for the blanks a field is
// padded with; the rest of the record is the recording itself, which no
// program edits.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace vantrel {

enum class RecordPart { Patient, Conclusion, Date, Doctor, ReferencePoints, ExerciseValues, HeartRate };

// A part another program stored, and what it holds now in words
// ("the doctor \"DR B\"").
struct StoredRecordPart {
  RecordPart part;
  QString words;
};

struct MergedRecordWrite {
  // What to write at the write's offset: this program's bytes, with the
  // other program's parts in it where only that program changed them (and,
  // with keepTheirs, where both did).
  QByteArray bytes;
  // The parts both changed, differently.
  QList<StoredRecordPart> conflicts;
};

// Merges a write of `ours` at `offset` within a record (counted from the
// record's first byte) with what the file holds there now. `readAs` is the
// record as this program read it and `now` as the file holds it, each from
// the record's first byte (a part beyond the end of either is blank); an
// empty `readAs` is a record whose reading is not known, where every part
// the other program holds otherwise than this write is a conflict. Only the
// parts that lie wholly inside the write are looked at. `multilingual`: the
// file has four text blocks.
MergedRecordWrite MergeRecordWrite(QByteArrayView readAs, QByteArrayView now, qint64 offset,
                                   const QByteArray& ours, bool multilingual, bool keepTheirs = false);

// This program's own write of `written` at `offset` into a record that held
// `before` (each counted from the record's first byte), taken into
// `reading`, a window's earlier reading of that record (from its first
// byte): each part the write changed takes the written bytes; a part the
// write only carried through as the record held it stays as `reading` has
// it, so that what another program stored there before is still told apart
// from what this program wrote.
void TakeOwnChanges(QByteArray& reading, QByteArrayView before, qint64 offset, const QByteArray& written,
                    bool multilingual);

// The parts in words for a message: "the doctor \"DR B\"; the reference
// points".
QString StoredPartsText(const QList<StoredRecordPart>& parts);

}  // namespace vantrel
