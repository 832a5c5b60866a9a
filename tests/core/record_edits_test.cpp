// A write into a record that another program stored into since it was read
// here: what only the other program changed stays, what only this write
// changes goes in, and a part both changed differently is a conflict, named
// as the other program stored it.

#include <functional>

#include <gtest/gtest.h>

#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/record_edits.h"
#include "tests/support/recording_writer.h"

namespace vantrel {
namespace {

using Edit = std::function<void(EcgRecordData&)>;

EcgRecordData Bravo() {
  fixtures::RecordText t;
  t.name = "BRAVO";
  t.firstName = "";
  t.birthDate = "";
  t.lines = {"Sinus rhythm"};
  t.user = "";
  return fixtures::MakeRecord(RecordChannels{}, t, {40, 50, 60, 75, 100, 130, 190});
}

QByteArray Edited(const Edit& edit) {
  EcgRecordData record = Bravo();
  if (edit) edit(record);
  return EncodeRecord(record);
}

Edit Doctor(const QString& doctor) {
  return [doctor](EcgRecordData& r) { fixtures::SetHeaderLine(r.Text, 11, doctor); };
}
Edit Conclusion(const QStringList& lines) {
  return [lines](EcgRecordData& r) {
    for (int i = 0; i < 9; ++i) fixtures::SetHeaderLine(r.Text, i + 1, lines.value(i));
  };
}
Edit FirstName(const QString& name) {
  return [name](EcgRecordData& r) { StrToFixedField(name, r.Text.PatientFirstName); };
}
Edit Points(const RefPointArray& points) {
  return [points](EcgRecordData& r) { r.RefPoints = points; };
}
Edit HeartRate(int rate) {
  return [rate](EcgRecordData& r) { r.Channels[kChannelAux][kHeartRateSample] = static_cast<uint16_t>(rate); };
}
Edit Workload(int watt) {
  return [watt](EcgRecordData& r) { SetTailPair(r.Channels[kChannelAux], kTailWorkload, watt); };
}
Edit Both(const Edit& a, const Edit& b) {
  return [a, b](EcgRecordData& r) {
    a(r);
    b(r);
  };
}

// The protocol confirmation's write: the auxiliary channel, the points and
// the text block.
constexpr qint64 kConfirmationStart = ChannelOffset(kChannelAux);

// Where two records first differ, for a failure's message; empty when they
// are the same.
QString FirstDifference(const QByteArray& a, const QByteArray& b) {
  if (a == b) return {};
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return QStringLiteral("byte %1 (sizes %2, %3)").arg(i).arg(a.size()).arg(b.size());
}

// The record as the write leaves it.
QByteArray Written(const QByteArray& now, const MergedRecordWrite& merged, qint64 offset) {
  QByteArray record = now;
  record.replace(offset, merged.bytes.size(), merged.bytes);
  return record;
}

TEST(MergeRecordWrite, KeepsWhatOnlyTheOtherProgramChangedAndNamesWhatBothChanged) {
  const struct Case {
    const char* what;
    Edit theirs;           // what the other program stored since the read
    Edit ours;             // what this write changes
    Edit expected;         // the record after the write, from the read
    QStringList conflicts;
  } cases[] = {
      {"nobody else stored", {}, Doctor("DR A"), Doctor("DR A"), {}},
      {"only the other program stored", Doctor("DR B"), {}, Doctor("DR B"), {}},
      {"both stored the same", Doctor("DR B"), Doctor("DR B"), Doctor("DR B"), {}},
      {"both stored another doctor", Doctor("DR B"), Doctor("DR A"), Doctor("DR A"), {"the doctor \"DR B\""}},
      {"each another part", Doctor("DR B"), Points({41, 52, 62, 77, 101, 131, 190}),
       Both(Doctor("DR B"), Points({41, 52, 62, 77, 101, 131, 190})), {}},
      {"a blank first name confirmed as - there, blank here: the same field", FirstName("-"), {}, {}, {}},
      {"a blank first name confirmed as - by both", FirstName("-"), FirstName("-"), FirstName("-"), {}},
      {"a blank first name as - there, blank here and changed", FirstName("-"), FirstName("Jan"), FirstName("Jan"),
       {}},
      {"the name's case corrected there, another first name here", FirstName("jan"), FirstName("Piet"),
       FirstName("Piet"), {"the patient \"BRAVO jan 123456\""}},
      {"both concluded", Conclusion({"Left axis", "Old infarct"}), Conclusion({"Sinus rhythm", "Normal ECG"}),
       Conclusion({"Sinus rhythm", "Normal ECG"}), {"the conclusion \"Left axis / Old infarct\""}},
      {"the other emptied the conclusion", Conclusion({}), Conclusion({"Normal ECG"}), Conclusion({"Normal ECG"}),
       {"the conclusion (emptied)"}},
      {"both placed points", Points({41, 52, 62, 77, 101, 131, 190}), Points({42, 50, 60, 75, 100, 130, 190}),
       Points({42, 50, 60, 75, 100, 130, 190}), {"the reference points"}},
      {"both confirmed a heart rate", HeartRate(80), HeartRate(72), HeartRate(72), {"the heart rate 80"}},
      {"both stored a workload", Workload(150), Workload(100), Workload(100),
       {"the exercise values (blood pressure, workload)"}},
      {"two parts each", Both(Doctor("DR B"), HeartRate(80)), Both(Doctor("DR A"), HeartRate(72)),
       Both(Doctor("DR A"), HeartRate(72)), {"the doctor \"DR B\"", "the heart rate 80"}},
  };
  const QByteArray read = Edited({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray now = Edited(c.theirs);
    const QByteArray ours = Edited(c.ours).mid(kConfirmationStart);
    const MergedRecordWrite merged = MergeRecordWrite(read, now, kConfirmationStart, ours, false);
    QStringList conflicts;
    for (const StoredRecordPart& part : merged.conflicts) conflicts << part.words;
    EXPECT_EQ(conflicts, c.conflicts);
    EXPECT_EQ(FirstDifference(Written(now, merged, kConfirmationStart), Edited(c.expected)), "");
    // Where both changed a part, keeping theirs leaves the other program's
    // (this write changes no other part in these cases).
    const MergedRecordWrite kept = MergeRecordWrite(read, now, kConfirmationStart, ours, false, true);
    EXPECT_EQ(kept.conflicts.size(), merged.conflicts.size());
    if (!c.conflicts.isEmpty()) EXPECT_EQ(FirstDifference(Written(now, kept, kConfirmationStart), now), "");
  }
}

// Not knowing the record as it was read, every part the file holds otherwise
// than this write is a conflict; a part outside the write is not looked at.
TEST(MergeRecordWrite, AnUnknownReadingOrAPartOutsideTheWrite) {
  const QByteArray now = Edited(Both(Doctor("DR B"), Points({41, 52, 62, 77, 101, 131, 190})));
  const QByteArray ours = Edited(Doctor("DR A")).mid(kConfirmationStart);
  const MergedRecordWrite unknown = MergeRecordWrite({}, now, kConfirmationStart, ours, false);
  QStringList conflicts;
  for (const StoredRecordPart& part : unknown.conflicts) conflicts << part.words;
  EXPECT_EQ(conflicts, (QStringList{"the doctor \"DR B\"", "the reference points"}));

  const QByteArray points = EncodeRefPoints({42, 50, 60, 75, 100, 130, 190});
  const MergedRecordWrite pointsOnly = MergeRecordWrite(Edited({}), now, kRefPointsOffset, points, false);
  EXPECT_TRUE(pointsOnly.conflicts.size() == 1 && pointsOnly.conflicts[0].part == RecordPart::ReferencePoints);
  EXPECT_EQ(FirstDifference(pointsOnly.bytes, points), "");
}

// This program's own write, taken into a window's older reading: only the
// parts the write changed; another program's doctor that the write carried
// through as the file held it stays unknown to the reading.
TEST(TakeOwnChanges, OnlyWhatTheWriteChanged) {
  const QByteArray reading = Edited({});
  const QByteArray before = Edited(Doctor("DR B"));
  const QByteArray written = Edited(Both(Doctor("DR B"), Conclusion({"Adopted"}))).mid(kRefPointsOffset);
  QByteArray taken = reading;
  TakeOwnChanges(taken, before, kRefPointsOffset, written, false);
  EXPECT_EQ(FirstDifference(taken, Edited(Conclusion({"Adopted"}))), "");
}

// A four-language file: each part spans its blocks; the words come from the
// block the other program's differs in.
TEST(MergeRecordWrite, EveryTextBlockOfAFourLanguageFile) {
  std::array<EcgTextBlock, kMultilingualTextBlockCount> blocks;
  for (auto& block : blocks) block = Bravo().Text;
  const auto file = [&](const QString& englishDoctor, const QString& dutchDoctor) {
    auto texts = blocks;
    fixtures::SetHeaderLine(texts[2], 11, englishDoctor);
    fixtures::SetHeaderLine(texts[0], 11, dutchDoctor);
    fixtures::SetHeaderLine(texts[1], 11, dutchDoctor);
    return EncodeMultilingualRecord(RecordChannels{}, Bravo().RefPoints, texts);
  };
  const QByteArray read = file("", "").first(kMultilingualUntouchedOffset);
  const QByteArray now = file("DR B", "").first(kMultilingualUntouchedOffset);
  const QByteArray ours = file("", "DR A").mid(kRefPointsOffset, kMultilingualUntouchedOffset - kRefPointsOffset);
  const MergedRecordWrite merged = MergeRecordWrite(read, now, kRefPointsOffset, ours, true);
  ASSERT_EQ(merged.conflicts.size(), 1);
  EXPECT_EQ(merged.conflicts[0].words, "the doctor \"DR B\"");

  // Only the English doctor changed there, nothing here: it stays.
  const QByteArray untouched = read.mid(kRefPointsOffset);
  const MergedRecordWrite keep = MergeRecordWrite(read, now, kRefPointsOffset, untouched, true);
  EXPECT_TRUE(keep.conflicts.isEmpty());
  EXPECT_EQ(FirstDifference(keep.bytes, now.mid(kRefPointsOffset)), "");
}

}  // namespace
}  // namespace vantrel
