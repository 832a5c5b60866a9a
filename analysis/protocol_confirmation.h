#pragma once
// What confirming the protocol window does, without the window: the heart
// rate, reference points, patient fields, conclusion lines and doctor written
// back into the loaded record, in place, and the report files Name.txt,
// Protocol.txt and Protocol.xml in the work directory; and the reduced
// writer that rewrites Protocol.txt alone for the side-by-side view's print
// and PDF commands.
//
// Texts that the record stores in fixed-width fields (patient fields 30, 20,
// 10 and 20 characters, conclusion and doctor lines 80) must fit: a longer
// one is refused before anything is written, since the record's field rule
// would keep only its first character.

#include <array>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "analysis/protocol_measures.h"
#include "core/app_state.h"

namespace vantrel {

// What the protocol window holds when it is confirmed; the user may have
// edited any of it.
struct ProtocolReport {
  // Edit1..Edit8 as shown (trimmed when used) and whether each is red.
  ProtocolFieldTexts fields;
  // Captions of Label1..Label8 ("Fr", "AS P", "QRS", "T", "PQ", "QRS", "QT",
  // "QTC" as designed) and of the birth-date label Label12.
  std::array<QString, kProtocolFieldCount> captions;
  QString birthDateCaption;
  // Edit11, Edit113, Edit15, Edit17.
  QString lastName;
  QString firstName;
  QString birthDate;
  QString number;
  QString doctor;  // Edit13: record text line 11
  QStringList conclusionLines;  // Memo1, line by line
  // The record as the window's entries were taken from it
  // (KeepRecordReadAs); none: the loaded recording as this program last
  // read or wrote it.
  std::shared_ptr<const AppState::LoadedRecording> readAs;
};

// The heart rate of the rate field as it is stored: below 30 becomes 30, then
// above 300 becomes 72. ConvertError when the text is no integer.
int ConfirmedHeartRate(const QString& rateText);

// Whether the report files carry the P axis and PQ: the stored P onset is
// above 2.
bool ReportPWave(const AppState& state);

// The lines of Protocol.txt. Patient fields and the date (text line 10) come
// from the record's fields in `state`; values and conclusion lines from the
// window. The reduced form (the side-by-side view's writer) puts the
// birth-date caption before the birth date and writes the axes as
// "caption : value" without degree signs.
enum class ProtocolTextForm { Confirmation, Reduced };
QStringList ProtocolTextLines(const AppState& state, const ProtocolReport& report, ProtocolTextForm form);

// Protocol.xml: UTF-8, declared so, lines ending in CR LF; element text
// escaped, control characters written as blanks.
QByteArray ProtocolXml(const AppState& state, const ProtocolReport& report);

// The confirmation. In this order:
//   - ProtocolCancelled := 0, EcgArgumentDone := 1; the rate text is
//     converted (ConvertError) and every text the record stores is checked
//     against its field (PlatformError naming it): nothing is written or
//     changed before both hold;
//   - the loaded recording (CurrentEcgFile in the current directory) is
//     opened for update. When it opens: empty patient texts of `report`
//     become "-"; HeartRate and the aux channel's sample 2999 take the rate;
//     the lookup texts take the old patient fields; the patient fields, text
//     lines 1 to 9 (conclusion lines 0 to 8, trimmed; a blank line stays
//     blank) and line 11 (the doctor, when given) take the window's texts, in
//     the current fields and in the language set of Taal (1, 3, 4); bytes
//     48000 up to the text part's end of record RecordIndex are written in
//     one write (the aux channel, the 7 reference points, the text block, or
//     for a 62668-byte file the four language blocks). The state changes only
//     once that write succeeded;
//   - WorkDir becomes the current directory; Name.txt, Protocol.txt (in the
//     reduced form where the program's profile says so,
//     ProtocolWindowProfile::confirmationWritesRewriteLayout) and
//     Protocol.xml are written there, each whole or not at all;
//     MultiViewDone := 1.
// A recording that cannot be opened for update (missing, read-only, no such
// record) leaves the record and the state as they were; the report files are
// still written, then InOutError says that the recording was not updated.
// A file that is no longer the recording the window shows (another program
// stored a recording anew under its name or wrote into it since it was read:
// core/record_update.h) writes nothing at all, the report files neither:
// RecordingReplaced says so. What another program stored into the record
// since `report.readAs` stays where the window's entries do not change it;
// where they do, the user is asked, and No writes nothing at all (Cancelled).
// Where the file held what another program stored, the recording is loaded
// again afterwards, so the state and the report files show it as stored.
// Any other file error stops the remaining steps with InOutError.
void ConfirmProtocol(AppState& state, ProtocolReport& report);

// The reduced writer: EcgArgumentDone := 1; WorkDir becomes the current
// directory; HeartRate := the confirmed rate of the rate field (the
// recording is not touched); Protocol.txt in its reduced form.
void WriteReducedProtocolText(AppState& state, const ProtocolReport& report);

}  // namespace vantrel
