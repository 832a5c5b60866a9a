/*
 * Carries out the protocol window's confirmation without the widgets. The window's texts are first
 * checked against the record's field widths. The new record state (heart-rate sample, patient
 * fields, conclusion and doctor lines, in the current text block and one language block) is then
 * built in a RecordUpdate copy and written back as the aux channel, reference points and text
 * blocks in one write at the record's aux offset. AppState takes the copy only after that write;
 * when another program had stored into the record, the recording is reloaded and its kept texts go
 * into the report. Name.txt, Protocol.txt and Protocol.xml are then written in the work folder
 * from the record's patient fields and the window's values, even when the recording could not be
 * opened, and an InOutError follows in that case.
 */
#include "analysis/protocol_confirmation.h"

#include <algorithm>

#include <QXmlStreamWriter>

#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/patient_interface.h"
#include "core/record_update.h"
#include "core/recording_loader.h"
#include "core/recording_check.h"
#include "core/signal_helpers.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "platform/text_trim.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {

namespace {

// The conclusion memo fills text lines 1 to 9; line 10 is the date, 11 the doctor.
constexpr int kConclusionLines = 9;
constexpr int kDateLine = 9;
constexpr int kDoctorLine = 10;

// The degree sign appended to axis values in the confirmation form of Protocol.txt; the reduced
// form leaves it out.
const QString kDegree = QString(QChar(0xB0));

// A flagged (red) field gets " *" after its value, so "60" flagged reads "60 *" before any unit is
// added.
QString Mark(const FieldText& field) { return field.flagged ? QStringLiteral(" *") : QString(); }
QString Value(const FieldText& field) { return TrimText(field.text); }

// Trimmed patient fields as the record holds them, and its date line.
struct ReportPatient {
  QString name, firstName, birthDate, number, date;
};
ReportPatient PatientOf(const AppState& state) {
  const EcgHeaderData& h = state.EcgHeader;
  return {FixedFieldToTrimmedString(h.PatientName), FixedFieldToTrimmedString(h.PatientFirstName),
          FixedFieldToTrimmedString(h.PatientBirthDate), FixedFieldToTrimmedString(h.PatientNumber),
          FixedFieldToTrimmedString(h.HeaderLines[kDateLine])};
}

bool Blank(const QString& line) { return TrimText(line).isEmpty(); }

// A text the record stores in a field of `width` characters must fit whole.
void CheckFits(const QString& text, int width, const QString& what) {
  // Lengths are in QChar units, after trimming and after "-" replaced an empty text. For example,
  // a 35-character last name against width 30 throws "The last name is 35 characters long; the
  // recording holds at most 30".
  if (text.size() <= width) return;
  throw PlatformError(QStringLiteral("%1 is %2 characters long; the recording holds at most %3. "
                                     "Please shorten it: \"%4\"")
                          .arg(what)
                          .arg(text.size())
                          .arg(width)
                          .arg(text));
}

// The patient texts as stored: trimmed, "-" for an empty one.
std::array<QString, 4> StoredPatient(const ProtocolReport& r) {
  // Order is last name, first name, birth date, number; CheckRecordTexts, FillTextBlock and
  // ConfirmProtocol all index this array the same way.
  std::array<QString, 4> texts = {TrimText(r.lastName), TrimText(r.firstName), TrimText(r.birthDate),
                                  TrimText(r.number)};
  for (QString& t : texts) {
    if (t.isEmpty()) t = QStringLiteral("-");
  }
  return texts;
}

void CheckRecordTexts(const ProtocolReport& r) {
  // Checked in the stored form, so an empty field is measured as "-" (one character), which always
  // fits.
  const std::array<QString, 4> patient = StoredPatient(r);
  CheckFits(patient[0], 30, QStringLiteral("The last name"));
  CheckFits(patient[1], 20, QStringLiteral("The first name"));
  CheckFits(patient[2], 10, QStringLiteral("The birth date"));
  CheckFits(patient[3], 20, QStringLiteral("The patient number"));
  // Only the first nine memo lines are checked, because FillTextBlock drops any line beyond the
  // ninth.
  for (int i = 0; i < kConclusionLines && i < r.conclusionLines.size(); ++i) {
    CheckFits(TrimText(r.conclusionLines[i]), kHeaderLineWidth, QStringLiteral("Conclusion line %1").arg(i + 1));
  }
  CheckFits(TrimText(r.doctor), kHeaderLineWidth, QStringLiteral("The doctor's line"));
}

// The window's texts into one text block: patient fields, lines 1 to 9 from
// the memo, line 11 from the doctor when given; line 10 stays.
void FillTextBlock(EcgTextBlock& block, const std::array<QString, 4>& patient, const ProtocolReport& r) {
  // Called once for the current header and at most once for a language block, so both carry
  // identical texts.
  StrToFixedField(patient[0], block.PatientName);
  StrToFixedField(patient[1], block.PatientFirstName);
  StrToFixedField(patient[2], block.PatientBirthDate);
  StrToFixedField(patient[3], block.PatientNumber);
  for (int i = 0; i < kConclusionLines; ++i) {
    // Memo lines missing past the end become empty, so a shorter conclusion clears the record's
    // remaining old lines rather than leaving them.
    const QString line = i < r.conclusionLines.size() ? TrimText(r.conclusionLines[i]) : QString();
    StrToFixedField(line, block.HeaderLines[i]);
  }
  const QString doctor = TrimText(r.doctor);
  if (!doctor.isEmpty()) StrToFixedField(doctor, block.HeaderLines[kDoctorLine]);
}

// The record's new state, computed apart so that the state changes only
// after the recording took it.
struct RecordUpdate {
  // Copies of the state's header, the three language blocks and the aux lead; ConfirmProtocol
  // fills these before anything is written.
  EcgHeaderData header;
  EcgTextBlock dutch, english, french;
  LeadSamples aux;
};

QByteArray RecordBytesFrom48000(const RecordUpdate& u, bool multilingual) {
  // All channels are encoded with only aux filled, and just the aux channel's block is kept. The
  // other channels' zero samples never reach the file, because the write starts at the aux
  // channel's offset.
  RecordChannels channels{};
  std::copy_n(u.aux.begin(), kRecordSamples, channels[kChannelAux].begin());
  QByteArray bytes = EncodeChannels(channels).mid(ChannelOffset(kChannelAux), kChannelBlockSize);
  // The reference points and text part follow the aux block directly, so one contiguous byte range
  // covers everything the confirmation changes.
  bytes += EncodeRefPointsAndTexts(u.header.RefPoints, u.header, u.dutch, u.english, u.french, multilingual);
  return bytes;
}

// Opens the loaded recording (at `path`) for update and checks that it
// holds the record; an empty result names why it could not. A file that is
// no longer the recording the window shows throws RecordingReplaced: then
// nothing at all is written, not even the report files, which would carry
// the window's texts under another recording's name.
QString OpenRecording(const AppState& state, BinaryFile& file, const QString& path) {
  // An empty path comes from ConfirmProtocol when CurrentEcgFile is empty; it becomes a message,
  // so the report files are still written.
  if (path.isEmpty()) return QStringLiteral("No recording is loaded.");
  try {
    if (!OpenLoadedRecordForUpdate(state, file, path, state.RecordIndex, kShortRecordSize))
      return QStringLiteral("The recording \"%1\" holds no record %2.").arg(WindowsPathOf(path)).arg(state.RecordIndex + 1);
  } catch (const RecordingReplaced&) {
    // Caught ahead of the InOutError handler and rethrown, so a replaced recording ends the whole
    // confirmation instead of becoming a "not updated" message.
    throw;
  } catch (const InOutError& e) {
    return e.Message();
  }
  return {};
}

// The texts the record holds where they are not what the confirmation
// wrote (`written`): another program's, kept.
void TakeKeptTexts(const EcgHeaderData& stored, const EcgHeaderData& written, ProtocolReport& report) {
  // A field that differs from what this confirmation wrote was kept from another program's store;
  // its trimmed stored text replaces the window's text in the report.
  const auto kept = [](const auto& storedField, const auto& writtenField, QString& text) {
    if (storedField != writtenField) text = FixedFieldToTrimmedString(storedField);
  };
  kept(stored.PatientName, written.PatientName, report.lastName);
  kept(stored.PatientFirstName, written.PatientFirstName, report.firstName);
  kept(stored.PatientBirthDate, written.PatientBirthDate, report.birthDate);
  kept(stored.PatientNumber, written.PatientNumber, report.number);
  kept(stored.HeaderLines[kDoctorLine], written.HeaderLines[kDoctorLine], report.doctor);
  // The first nine lines are compared as one block: if any differs, the stored nine replace the
  // whole memo list, and trailing empty lines are dropped. For example, stored lines "A", "B" and
  // seven empty lines give the list ["A", "B"].
  if (!std::equal(stored.HeaderLines.begin(), stored.HeaderLines.begin() + kConclusionLines,
                  written.HeaderLines.begin())) {
    report.conclusionLines.clear();
    for (int i = 0; i < kConclusionLines; ++i) report.conclusionLines << FixedFieldToTrimmedString(stored.HeaderLines[i]);
    while (!report.conclusionLines.isEmpty() && report.conclusionLines.last().isEmpty()) report.conclusionLines.removeLast();
  }
}

void MakeWorkDirCurrent(AppState& state) {
  const QString dir = FolderHostPath(state.settings.WorkDir);
  // Fails when the folder maps to no host path or cannot be made current; the report files would
  // otherwise land in whatever directory was current.
  if (dir.isEmpty() || !state.currentDir.Set(dir)) {
    throw InOutError(QStringLiteral("The work folder \"%1\" cannot be found").arg(state.settings.WorkDir));
  }
}

QString ReportPath(const AppState& state, const char* name) {
  // Resolved against the directory MakeWorkDirCurrent just set, which is why each writer calls
  // that first.
  const QString path = state.currentDir.Resolve(QString::fromLatin1(name));
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write file \"%1\"").arg(QLatin1String(name)));
  return path;
}

// XML 1.0 allows no control characters but tab, line feed and carriage
// return, not even escaped; a field read from a damaged file may hold some.
QString XmlText(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    // Every code unit below 0x20 becomes a blank, including tab, line feed and carriage return, as
    // do 0xFFFE and 0xFFFF. So "A\tB" is written as "A B".
    if (c.unicode() < 0x20 || c.unicode() >= 0xFFFE) c = QLatin1Char(' ');
  }
  return out;
}

}  // namespace

int ConfirmedHeartRate(const QString& rateText) {
  // Per the header's rule, "25" gives 30 and "350" gives 72; a non-integer text throws
  // ConvertError before anything else happens.
  return HeartRateInRange(IntegerOfText(rateText));
}

// RefPoints[0] is the stored P onset; a value of 0, 1 or 2 means the report files leave out the P
// axis and PQ.
bool ReportPWave(const AppState& state) { return state.EcgHeader.RefPoints[0] > 2; }

QStringList ProtocolTextLines(const AppState& state, const ProtocolReport& r, ProtocolTextForm form) {
  const bool reduced = form == ProtocolTextForm::Reduced;
  const ReportPatient p = PatientOf(state);
  const bool pWave = ReportPWave(state);
  const auto& f = r.fields;
  const auto& cap = r.captions;
  // Unit before mark: a flagged QRS axis "60" becomes "60° *" in the confirmation form.
  auto field = [&](int i, const QString& unit) { return Value(f[i]) + unit + Mark(f[i]); };
  const QString degree = reduced ? QString() : kDegree;

  QStringList lines;
  lines << QStringLiteral("Protocol ECG ") + p.date;
  lines << QStringLiteral("PATIENT : ") + p.name + QLatin1Char(' ') + p.firstName;
  const QString birth = p.birthDate + QStringLiteral(" ( ") + QStringLiteral(" : ") + p.number + QStringLiteral(" )");
  // The reduced form puts the window's birth-date caption and " : " in front of the birth line.
  lines << (reduced ? r.birthDateCaption + QStringLiteral(" : ") + birth : birth);
  lines << cap[kFieldRate] + QStringLiteral(" : ") + field(kFieldRate, QString());
  QString axes;
  // Without a P wave the axes line starts directly with the QRS axis, and the PQ line below is
  // left out as well.
  if (pWave) {
    axes = reduced ? cap[kFieldPAxis] + QStringLiteral(" : ") + field(kFieldPAxis, QString())
                   : QStringLiteral("P ") + field(kFieldPAxis, degree);
    axes += QStringLiteral("   ");
  }
  axes += cap[kFieldQrsAxis] + QStringLiteral(" : ") + field(kFieldQrsAxis, degree);
  // The two forms differ in the gap before the T axis: four blanks in the confirmation form, three
  // in the reduced form.
  axes += reduced ? QStringLiteral("   ") : QStringLiteral("    ");
  axes += cap[kFieldTAxis] + QStringLiteral(" : ") + field(kFieldTAxis, degree);
  lines << axes;
  const QString ms = QStringLiteral(" ms");
  if (pWave) lines << cap[kFieldPq] + QStringLiteral(" : ") + field(kFieldPq, ms);
  for (int i : {kFieldQrs, kFieldQt, kFieldQtc}) lines << cap[i] + QStringLiteral(" : ") + field(i, ms);
  // Blank memo lines are skipped, but kept lines are written untrimmed, exactly as typed.
  for (const QString& line : r.conclusionLines) {
    if (!Blank(line)) lines << line;
  }
  return lines;
}

QByteArray ProtocolXml(const AppState& state, const ProtocolReport& r) {
  const ReportPatient p = PatientOf(state);
  const bool pWave = ReportPWave(state);
  const auto& f = r.fields;
  // The declaration as outside programs expect it, word for word: no
  // encoding named (an XML reader then takes UTF-8, which the writer writes).
  QByteArray bytes = "<?xml version=\"1.0\" standalone=\"yes\"?>";
  QByteArray body;
  // The writer never starts a document, so it emits no declaration of its own; the hand-written
  // one in front stands alone.
  QXmlStreamWriter xml(&body);
  xml.setAutoFormatting(false);
  // One element a line, indented as outside programs read it.
  auto line = [&](int indent) { xml.writeCharacters(QStringLiteral("\r\n") + QString(indent, QLatin1Char(' '))); };
  auto element = [&](int indent, const QString& name, const QString& text) {
    line(indent);
    xml.writeTextElement(name, XmlText(text));
  };
  // Unlike Protocol.txt, the mark comes before the unit here: a flagged PQ "210" reads "210 * ms".
  auto valueText = [&](int i, bool ms) { return Value(f[i]) + Mark(f[i]) + (ms ? QStringLiteral(" ms") : QString()); };

  line(0);
  xml.writeComment(QStringLiteral(" XML OUTPUT PROTOCOL ECG H47 "));
  line(0);
  xml.writeStartElement(QStringLiteral("PROTOCOL_ECG"));
  element(2, QStringLiteral("DATUM"), p.date);
  line(2);
  xml.writeStartElement(QStringLiteral("PERSONALIA"));
  element(5, QStringLiteral("PATIENTNAME"), p.name);
  element(5, QStringLiteral("PATIENTFIRSTNAME"), p.firstName);
  element(5, QStringLiteral("PATIENTBIRTHDATE"), p.birthDate);
  element(5, QStringLiteral("PATIENTID"), p.number);
  line(2);
  xml.writeEndElement();
  line(2);
  xml.writeStartElement(QStringLiteral("PROTOCOL"));
  element(3, QStringLiteral("FREQUENCY"), valueText(kFieldRate, false));
  // Without a P wave, AXE_P is still written, but empty; PQ below is left out entirely.
  element(3, QStringLiteral("AXE_P"), pWave ? valueText(kFieldPAxis, false) : QString());
  element(3, QStringLiteral("AXE_QRS"), valueText(kFieldQrsAxis, false));
  element(3, QStringLiteral("AXE_T"), valueText(kFieldTAxis, false));
  if (pWave) element(3, QStringLiteral("PQ"), valueText(kFieldPq, true));
  element(3, QStringLiteral("QRS"), valueText(kFieldQrs, true));
  element(3, QStringLiteral("QT"), valueText(kFieldQt, true));
  element(3, QStringLiteral("QTc"), valueText(kFieldQtc, true));
  for (int i = 0; i < r.conclusionLines.size(); ++i) {
    // Numbered by memo line, blank lines counted.
    if (!Blank(r.conclusionLines[i])) element(3, QStringLiteral("LINE%1").arg(i), r.conclusionLines[i]);
  }
  line(2);
  xml.writeEndElement();
  line(0);
  xml.writeEndElement();
  // The document is complete; the writer's end of document would add a bare
  // line feed.
  return bytes + body + "\r\n";
}

void ConfirmProtocol(AppState& state, ProtocolReport& report) {
  // Both flags are set before any check, so they hold even when the rate or a text is refused.
  state.ProtocolCancelled = 0;
  state.EcgArgumentDone = 1;
  // The rate and text checks run before the file is opened, so a refused entry leaves the record,
  // the state and the report files untouched.
  const int rate = ConfirmedHeartRate(report.fields[kFieldRate].text);
  CheckRecordTexts(report);

  BinaryFile file;
  // Without a current file the path stays empty, and OpenRecording turns that into the "No
  // recording is loaded." message.
  const QString path = state.CurrentEcgFile.isEmpty() ? QString() : state.currentDir.Resolve(state.CurrentEcgFile);
  const QString notUpdated = OpenRecording(state, file, path);
  if (notUpdated.isEmpty()) {
    const std::array<QString, 4> patient = StoredPatient(report);
    RecordUpdate u{state.EcgHeader, state.DutchTexts, state.EnglishTexts, state.FrenchTexts,
                   state.LeadBuffers[kLeadAux]};
    // The heart rate travels in the record as a sample of the aux channel, which is why that whole
    // channel is rewritten.
    u.aux[kHeartRateSample] = static_cast<uint16_t>(rate);
    FillTextBlock(u.header, patient, report);
    // Taal 1, 3 and 4 pick a language block; any other value updates only the current header's
    // texts.
    switch (state.settings.Taal) {
      case 1: FillTextBlock(u.dutch, patient, report); break;
      case 3: FillTextBlock(u.english, patient, report); break;
      case 4: FillTextBlock(u.french, patient, report); break;
    }
    // The file's total size decides whether four language blocks or a single text block are
    // encoded.
    const bool multilingual = file.Size() == kMultilingualFileSize;
    const QByteArray bytes = RecordBytesFrom48000(u, multilingual);
    // The write starts at the aux channel of record RecordIndex. Its result says whether the
    // record held texts another program stored, which triggers the reload below.
    const bool othersStored = WriteLoadedRecord(state, file, RecordOffset(state.RecordIndex) + ChannelOffset(kChannelAux),
                                                bytes, report.readAs.get());
    file.Close();

    // The recording took it: now the state follows.
    const EcgHeaderData& old = state.EcgHeader;
    // Read through `old`, a reference to state.EcgHeader, so these lookup texts must be taken
    // before the header is replaced just below; afterwards they would show the new names.
    state.LookupName = UpperLookup(FixedFieldToTrimmedString(old.PatientName));
    state.LookupFirstName = UpperLookup(FixedFieldToTrimmedString(old.PatientFirstName));
    state.LookupBirthDate = UpperLookup(FixedFieldToTrimmedString(old.PatientBirthDate));
    state.LookupNumber = UpperLookup(FixedFieldToTrimmedString(old.PatientNumber));
    state.EcgHeader = u.header;
    state.DutchTexts = u.dutch;
    state.EnglishTexts = u.english;
    state.FrenchTexts = u.french;
    state.LeadBuffers[kLeadAux] = u.aux;
    state.HeartRate = rate;
    // The report takes the stored forms (such as "-" for an empty field); Confirm shows them in
    // the patient fields afterwards.
    report.lastName = patient[0];
    report.firstName = patient[1];
    report.birthDate = patient[2];
    report.number = patient[3];
    if (othersStored) {
      // What another program stored and this confirmation kept is shown, and
      // goes into the report files.
      const EcgHeaderData written = state.EcgHeader;
      // Reloading makes the state hold the record as stored, with other programs' kept texts.
      // TakeKeptTexts then compares that against the header this confirmation wrote.
      LoadRecordingFile(state, path);
      TakeKeptTexts(state.EcgHeader, written, report);
    }
  }

  // The report files are written whether or not the record was updated; a failure here throws
  // InOutError and stops the remaining files.
  MakeWorkDirCurrent(state);
  WriteNameFile(state);
  // The profile's flag picks which of the two Protocol.txt layouts the confirmation writes.
  const ProtocolTextForm layout = state.Profile().protocolWindow.confirmationWritesRewriteLayout
                                      ? ProtocolTextForm::Reduced
                                      : ProtocolTextForm::Confirmation;
  WriteTextLines(ReportPath(state, "Protocol.txt"), ProtocolTextLines(state, report, layout));
  AtomicWriteFile(ReportPath(state, "Protocol.xml"), ProtocolXml(state, report));
  state.MultiViewDone = 1;
  // Thrown last, after MultiViewDone is set, so the caller learns the record was not updated
  // although the report files exist.
  if (!notUpdated.isEmpty()) {
    throw InOutError(QStringLiteral("The recording was not updated: %1\nThe report files were written.").arg(notUpdated));
  }
}

void WriteReducedProtocolText(AppState& state, const ProtocolReport& report) {
  // Nothing here opens the recording; only HeartRate changes in the state, and only once the work
  // folder could be made current.
  state.EcgArgumentDone = 1;
  MakeWorkDirCurrent(state);
  state.HeartRate = ConfirmedHeartRate(report.fields[kFieldRate].text);
  WriteTextLines(ReportPath(state, "Protocol.txt"), ProtocolTextLines(state, report, ProtocolTextForm::Reduced));
}

}  // namespace vantrel
