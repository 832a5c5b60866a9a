/*
 * Tests the recording loader against files written into a temporary prefix whose Drive('c') folder
 * stands for drive C. It covers two readers. LoadSelectedRecording is the main window's loader: it
 * picks a file from an index row or from a pending ".ecg" argument. LoadEcgRecord is the paging
 * reader: it re-reads CurrentEcgFile at RecordIndex. DeriveLeads is also tested directly. The
 * LoaderTest fixture keeps one AppState and scripted dialogs, and Reset loads record 7 from
 * prev.ecg before each case, so every case starts from buffers it can recognise. Refused or failed
 * loads are checked against a Snapshot taken just before them. Test records are numbered so that
 * LoadedRecord can read back which record a load left in the buffers.
 */
#include <cstdio>
#include <optional>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_data.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using fixtures::EncodeRecording;
using fixtures::MakeRecord;
using fixtures::MakeTextBlock;
using fixtures::RecordText;
using fixtures::SetHeaderLine;

// Record k of a test file: every channel c at 1000 + 100 × k + c, patient
// number "rec k", header lines "k line n".
EcgRecordData NumberedRecord(int k, const RefPointArray& refPoints = {1, 1, 1, 1, 1, 1, 1}) {
  RecordChannels channels;
  for (int c = 0; c < kRecordChannelCount; ++c) channels[c].fill(static_cast<uint16_t>(1000 + 100 * k + c));
  RecordText text;
  text.number = QStringLiteral("rec %1").arg(k);
  for (int n = 1; n <= 9; ++n) text.lines << QStringLiteral("%1 line %2").arg(k).arg(n);
  text.dateText = QStringLiteral("%1 line 10").arg(k);
  text.user = QStringLiteral("%1 line 11").arg(k);
  return MakeRecord(channels, text, refPoints);
}

// Records are 0 to count - 1 in file order, so the record at index k of the encoded file is record
// k.
std::vector<EcgRecordData> NumberedRecords(int count) {
  std::vector<EcgRecordData> records;
  for (int k = 0; k < count; ++k) records.push_back(NumberedRecord(k));
  return records;
}

// The record number a load left in the buffers (from lead I), -1 when none.
int LoadedRecord(const AppState& state) {
  // For example, 1200 gives 2. Values such as 1250, or the zeros of an empty LeadBufferSet, give
  // -1.
  const int v = state.LeadBuffers[kLeadI][0];
  return v >= 1000 && (v - 1000) % 100 == 0 ? (v - 1000) / 100 : -1;
}

// Works for any fixed-size char field, such as PatientNumber or one entry of HeaderLines.
template <std::size_t N>
QString Trimmed(const std::array<char, N>& field) {
  return FixedFieldToTrimmedString(field);
}

QString Line(const EcgTextBlock& text, int n) { return Trimmed(text.HeaderLines[n - 1]); }

// What a load may change, to check that a refused or failed load changed nothing.
struct Snapshot {
  // Every field is held by value at construction, so later loads cannot alter what the snapshot
  // holds. The current directory is kept as its path string.
  explicit Snapshot(const AppState& s)
      : leads(s.LeadBuffers), header(s.EcgHeader), refPoints(s.CurrentRefPoints), dutch(s.DutchTexts),
        english(s.EnglishTexts), french(s.FrenchTexts), file(s.CurrentEcgFile), dir(s.currentDir.Path()),
        recordIndex(s.RecordIndex), pageCount(s.PageCount), heartRate(s.HeartRate),
        pWave(s.PWavePresent) {}
  LeadBufferSet leads;
  EcgHeaderData header;
  // Six values, while RefPointArray has seven: PWavePresentFollowsThePOnset shows that
  // CurrentRefPoints takes the first six.
  std::array<int32_t, 6> refPoints;
  EcgTextBlock dutch, english, french;
  QString file, dir;
  int recordIndex, pageCount, heartRate;
  uint8_t pWave;
};

// Only RefPoints, PatientNumber and HeaderLines of the header, and only PatientNumber of each
// language set, are compared. A load that changes other fields of those structs passes this check.
void ExpectUnchanged(const Snapshot& before, const AppState& s) {
  EXPECT_EQ(before.leads, s.LeadBuffers);
  EXPECT_EQ(before.header.RefPoints, s.EcgHeader.RefPoints);
  EXPECT_EQ(before.header.PatientNumber, s.EcgHeader.PatientNumber);
  EXPECT_EQ(before.header.HeaderLines, s.EcgHeader.HeaderLines);
  EXPECT_EQ(before.refPoints, s.CurrentRefPoints);
  EXPECT_EQ(before.dutch.PatientNumber, s.DutchTexts.PatientNumber);
  EXPECT_EQ(before.english.PatientNumber, s.EnglishTexts.PatientNumber);
  EXPECT_EQ(before.french.PatientNumber, s.FrenchTexts.PatientNumber);
  EXPECT_EQ(before.file, s.CurrentEcgFile);
  EXPECT_EQ(before.dir, s.currentDir.Path());
  EXPECT_EQ(before.recordIndex, s.RecordIndex);
  EXPECT_EQ(before.pageCount, s.PageCount);
  EXPECT_EQ(before.heartRate, s.HeartRate);
  EXPECT_EQ(before.pWave, s.PWavePresent);
}

// A prefix with a data folder C:\Data, a previously loaded recording
// ("prev.ecg", record 7 with set reference points) and scripted dialogs.
class LoaderTest : public ::testing::Test {
 protected:
  // Each TEST_F gets a fresh fixture, so SetUp runs Reset once. The table test calls it again for
  // every row.
  void SetUp() override { Reset(); }

  // Back to the previous recording loaded and nothing indexed.
  void Reset() {
    // An ASSERT inside this void helper returns from Reset only, not from the test that called it.
    ASSERT_TRUE(MakeFolders(DataDir()));
    state.EcgIndexList.clear();
    state.RecordIndex = 0;
    state.settings.Taal = kTaalEnglish;
    // A Windows-style folder that the loader resolves through the prefix. The size test expects
    // currentDir.Path() to equal DataDir() after loading from it.
    state.settings.WorkDir = QStringLiteral("C:\\Data");
    // The stored record 7 has non-default reference points, starting with P onset 60. The index
    // line is built from a plain NumberedRecord(7), whose text is the same.
    fixtures::WriteRecordingFile(DataDir() + "/prev.ecg", {NumberedRecord(7, {60, 80, 100, 130, 160, 250, 1})});
    AddToIndex("prev.ecg", NumberedRecord(7).Text);
    // Row 1 is the only index line here. After it loads, the index is cleared again:
    // EmptyIndexShowsNoEcgFound relies on an empty index with record 7 still in the buffers.
    ASSERT_TRUE(LoadSelectedRecording(state, 1));
    ASSERT_EQ(LoadedRecord(state), 7);
    state.EcgIndexList.clear();
    // Clears whatever the previous recording's load recorded, so each test counts only its own
    // messages.
    dialogs->Clear();
  }

  QString DataDir() const { return prefix.Drive('c') + "/Data"; }

  // Writes bytes as a recording file of the data folder and makes it the
  // only index line.
  QString WriteAndIndex(const QString& name, const QByteArray& bytes) {
    fixtures::WriteBytes(DataDir() + "/" + name, bytes);
    state.EcgIndexList.clear();
    AddToIndex(name, MakeTextBlock());
    return DataDir() + "/" + name;
  }

  void AddToIndex(const QString& name, const EcgTextBlock& text) {
    state.EcgIndexList << ComposeIndexLine(text, QStringLiteral("C:\\DATA"), name);
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
};

// ---------------------------------------------------------------------------
// The main window's loader: file sizes and RecordIndex

QByteArray Cut(const QByteArray& bytes, qint64 size) {
  // Cuts or zero-pads bytes to exactly size. For example, Cut(three, 49999) keeps the first 49999
  // bytes. Padding happens only when size exceeds the input.
  QByteArray out = bytes.left(size);
  if (out.size() < size) out.append(QByteArray(size - out.size(), '\0'));
  return out;
}

TEST_F(LoaderTest, LoadSelectedRecordingBySizeAndRecordIndex) {
  const QByteArray three = EncodeRecording(NumberedRecords(3));
  const QByteArray four = EncodeRecording(NumberedRecords(4));
  const QByteArray multilingual = EncodeMultilingualRecord(
      NumberedRecord(0).Channels, NumberedRecord(0).RefPoints,
      {NumberedRecord(0).Text, NumberedRecord(1).Text, NumberedRecord(2).Text, NumberedRecord(3).Text});
  // kLoads: the loader returns true. kRefused: it returns false and shows the size message.
  // kReadError: it throws InOutError and shows nothing. In the last two cases state must be as
  // before.
  enum Outcome { kLoads, kRefused, kReadError };
  struct Case {
    const char* what;
    QByteArray bytes;
    int recordIndex;
    Outcome outcome;
    int record;       // the record in the buffers
    int indexAfter;   // RecordIndex afterwards
    int pageCount;
    int linesRead;    // header lines of the new record (7 to 11 keep record 7's)
    int text = -1;    // the record whose text shows, when not `record`
  };
  // A RecordIndex outside the file falls back to record 0 and resets RecordIndex to 0. For
  // example, index 3 of a three-record file loads record 0. Three full records plus 10000, 20000
  // or 54587 bytes also fall back. Three full records plus kShortRecordSize bytes load record 3
  // with six header lines. PageCount is 12 for these multi-record files, 4 for a single record and
  // 0 for a short record. Files under 50000 bytes are refused, while 50000 bytes that end
  // mid-record throw.
  const Case cases[] = {
      {"one record", EncodeRecording(NumberedRecords(1)), 0, kLoads, 0, 0, 4, 11},
      {"last of three", three, 2, kLoads, 2, 2, 12, 11},
      {"middle of three", three, 1, kLoads, 1, 1, 12, 11},
      {"beyond the file", three, 3, kLoads, 0, 0, 12, 11},
      {"far beyond", three, 1000, kLoads, 0, 0, 12, 11},
      {"negative index", three, -1, kLoads, 0, 0, 12, 11},
      {"trailing 10000 bytes", Cut(four, 3 * kEcgRecordSize + 10000), 3, kLoads, 0, 0, 12, 11},
      // Passes the 10000-byte test but holds no readable record: record 0.
      {"trailing 20000 bytes", Cut(four, 3 * kEcgRecordSize + 20000), 3, kLoads, 0, 0, 12, 11},
      {"trailing 54587 bytes", Cut(four, 3 * kEcgRecordSize + 54587), 3, kLoads, 0, 0, 12, 11},
      {"trailing short record", Cut(four, 3 * kEcgRecordSize + kShortRecordSize), 3, kLoads, 3, 3, 12, 6},
      // Taal 3: the English block, record 2's text.
      {"multilingual, index kept at 0", multilingual, 0, kLoads, 0, 0, 4, 11, 2},
      {"multilingual, index 1", multilingual, 1, kLoads, 0, 0, 4, 11, 2},
      {"short record", Cut(three, kShortRecordSize), 0, kLoads, 0, 0, 0, 6},
      {"short record plus line 7", Cut(three, kShortRecordSize + 80), 0, kLoads, 0, 0, 0, 7},
      {"49999 bytes", Cut(three, 49999), 0, kRefused, 7, 0, 4, 0},
      {"0 bytes", QByteArray(), 0, kRefused, 7, 0, 4, 0},
      {"50000 bytes", Cut(three, 50000), 0, kReadError, 7, 0, 4, 0},
      {"ends inside header line 6", Cut(three, kShortRecordSize - 1), 0, kReadError, 7, 0, 4, 0},
      {"ends inside header line 7", Cut(three, kShortRecordSize + 40), 0, kReadError, 7, 0, 4, 0},
      {"ends inside record 1, index 1", Cut(three, kEcgRecordSize + kShortRecordSize - 1), 1, kLoads, 0, 0,
       4, 11},
  };
  // Reset for every row, so each row starts with record 7 loaded from prev.ecg and an index
  // holding only new.ecg.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    const QString path = WriteAndIndex("new.ecg", c.bytes);
    // Set after Reset, which zeroed RecordIndex, and before the snapshot, so refused rows can
    // check that it stayed.
    state.RecordIndex = c.recordIndex;
    const Snapshot before(state);
    switch (c.outcome) {
      case kLoads: {
        EXPECT_TRUE(LoadSelectedRecording(state, 1));
        EXPECT_EQ(LoadedRecord(state), c.record);
        EXPECT_EQ(state.RecordIndex, c.indexAfter);
        EXPECT_EQ(state.PageCount, c.pageCount);
        EXPECT_EQ(state.CurrentEcgFile, QStringLiteral("new.ecg"));
        EXPECT_EQ(state.currentDir.Path(), DataDir());
        // Multilingual rows load record 0's channels but show another record's text, so text and
        // record are checked apart.
        const int text = c.text < 0 ? c.record : c.text;
        EXPECT_EQ(Trimmed(state.EcgHeader.PatientNumber), QStringLiteral("rec %1").arg(text));
        for (int n = 1; n <= 11; ++n) {
          EXPECT_EQ(Line(state.EcgHeader, n),
                    QStringLiteral("%1 line %2").arg(n <= c.linesRead ? text : 7).arg(n))
              << n;
        }
        EXPECT_TRUE(dialogs->Messages().isEmpty());
        break;
      }
      case kRefused:
        EXPECT_FALSE(LoadSelectedRecording(state, 1));
        EXPECT_EQ(dialogs->Messages(),
                  QStringList{QStringLiteral("One *.ecg file has older or wrong format( less then 50 kb)")});
        ExpectUnchanged(before, state);
        break;
      case kReadError:
        // The read-error path shows no dialog, unlike the size refusal above.
        EXPECT_THROW(LoadSelectedRecording(state, 1), InOutError);
        EXPECT_TRUE(dialogs->Messages().isEmpty());
        ExpectUnchanged(before, state);
        break;
    }
    (void)path;
  }
}

// The size refusal uses the message of the current Taal. The same 49999-byte file is refused once
// per language.
TEST_F(LoaderTest, SizeMessageIsTheLanguagesText245) {
  const struct {
    int taal;
    const char* text;
  } cases[] = {
      {1, "Een *.ECG bestand heeft een oud of verkeerd formaat"},
      {2, "*Eines *.ECG ist nicht gut (<50 kb ) "},
      {3, "One *.ecg file has older or wrong format( less then 50 kb)"},
      {4, "Un trac\xC3\xA9 ecg n'est pas correcte ( < 50 kb )"},
  };
  WriteAndIndex("small.ecg", QByteArray(49999, '\0'));
  for (const auto& c : cases) {
    dialogs->Clear();
    state.settings.Taal = c.taal;
    // Each refusal returns false, shows exactly one message, and leaves prev.ecg as the current
    // file.
    EXPECT_FALSE(LoadSelectedRecording(state, 1));
    ASSERT_EQ(dialogs->CallsOf(DialogCallKind::ShowMessage).size(), 1u);
    EXPECT_EQ(dialogs->Messages().front(), QString::fromUtf8(c.text)) << c.taal;
    EXPECT_EQ(state.CurrentEcgFile, QStringLiteral("prev.ecg"));
  }
}

// Both a missing file in an existing folder and an existing file in a missing folder throw
// InOutError. EcgIndexList is not part of Snapshot, so replacing it does not affect the
// comparison.
TEST_F(LoaderTest, MissingFileOrFolderChangesNothing) {
  const Snapshot before(state);
  state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), QStringLiteral("C:\\Data"), "gone.ecg")};
  EXPECT_THROW(LoadSelectedRecording(state, 1), InOutError);
  state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), QStringLiteral("C:\\Nowhere"), "prev.ecg")};
  EXPECT_THROW(LoadSelectedRecording(state, 1), InOutError);
  ExpectUnchanged(before, state);
}

// With an empty index the loader returns false with "No ecg found", yet it still copies the
// language set of the current Taal into EcgHeader. German has no set, so the current header name
// stays "current".
TEST_F(LoaderTest, EmptyIndexShowsNoEcgFoundAndStillCopiesTheLanguageSet) {
  StrToFixedField(QStringLiteral("English set"), state.EnglishTexts.PatientName);
  StrToFixedField(QStringLiteral("Dutch set"), state.DutchTexts.PatientName);
  StrToFixedField(QStringLiteral("current"), state.EcgHeader.PatientName);
  const struct {
    int taal;
    const char* expected;
  } cases[] = {{kTaalGerman, "current"}, {kTaalEnglish, "English set"}, {kTaalDutch, "Dutch set"}};
  for (const auto& c : cases) {
    dialogs->Clear();
    state.settings.Taal = c.taal;
    EXPECT_FALSE(LoadSelectedRecording(state, 1));
    EXPECT_EQ(dialogs->Messages(), QStringList{QStringLiteral("No ecg found")});
    EXPECT_EQ(Trimmed(state.EcgHeader.PatientName), QString::fromUtf8(c.expected)) << c.taal;
    // The buffers keep record 7 from Reset in every language.
    EXPECT_EQ(LoadedRecord(state), 7);
  }
}

// ---------------------------------------------------------------------------
// Languages of the multilingual file

TEST_F(LoaderTest, MultilingualFileShowsTheBlockOfTheLanguage) {
  // Four text blocks named "Block 1" to "Block 4", each with a one-line conclusion, so the block a
  // load shows can be identified.
  std::array<EcgTextBlock, 4> blocks;
  for (int b = 0; b < 4; ++b) {
    RecordText text;
    text.name = QStringLiteral("Block %1").arg(b + 1);
    text.lines = {QStringLiteral("conclusion %1").arg(b + 1)};
    blocks[b] = MakeTextBlock(text);
  }
  fixtures::WriteMultilingualRecordingFile(DataDir() + "/four.ecg", NumberedRecord(0), blocks);
  state.EcgIndexList = {ComposeIndexLine(blocks[0], QStringLiteral("C:\\Data"), "four.ecg")};
  // Taal 2 has no set: the current fields keep the last block read, block 4.
  const int expectedBlock[] = {0, 1, 4, 3, 4};
  for (int taal = 1; taal <= 4; ++taal) {
    state.settings.Taal = taal;
    // A multilingual file holds one record, so RecordIndex 3 falls back to 0 on every pass.
    state.RecordIndex = 3;
    ASSERT_TRUE(LoadSelectedRecording(state, 1));
    EXPECT_EQ(state.RecordIndex, 0);
    EXPECT_EQ(Trimmed(state.EcgHeader.PatientName), QStringLiteral("Block %1").arg(expectedBlock[taal]))
        << taal;
    EXPECT_EQ(Line(state.EcgHeader, 1), QStringLiteral("conclusion %1").arg(expectedBlock[taal])) << taal;
    // The Dutch, English and French sets always hold blocks 1, 3 and 4, whatever the Taal.
    EXPECT_EQ(Trimmed(state.DutchTexts.PatientName), QStringLiteral("Block 1"));
    EXPECT_EQ(Trimmed(state.EnglishTexts.PatientName), QStringLiteral("Block 3"));
    EXPECT_EQ(Trimmed(state.FrenchTexts.PatientName), QStringLiteral("Block 4"));
  }
  // The paging reader reads block 1 whatever the language.
  state.settings.Taal = kTaalFrench;
  // The paging reader shows block 1 in EcgHeader even under French. It leaves FrenchTexts at block
  // 4 from the last main load.
  EXPECT_TRUE(LoadEcgRecord(state));
  EXPECT_EQ(Trimmed(state.EcgHeader.PatientName), QStringLiteral("Block 1"));
  EXPECT_EQ(Trimmed(state.FrenchTexts.PatientName), QStringLiteral("Block 4"));
}

// An ordinary file has one text block, and every language set receives it, whatever the Taal.
TEST_F(LoaderTest, OrdinaryFileFillsEverySetWithItsOneBlock) {
  state.settings.Taal = kTaalFrench;
  WriteAndIndex("one.ecg", EncodeRecording(NumberedRecords(1)));
  ASSERT_TRUE(LoadSelectedRecording(state, 1));
  for (const EcgTextBlock* set : {&state.DutchTexts, &state.EnglishTexts, &state.FrenchTexts}) {
    EXPECT_EQ(Trimmed(set->PatientNumber), QStringLiteral("rec 0"));
    EXPECT_EQ(Line(*set, 11), QStringLiteral("0 line 11"));
  }
}

// ---------------------------------------------------------------------------
// Reference points, P wave, tail values, long-recording commands

TEST_F(LoaderTest, PWavePresentFollowsThePOnset) {
  // PWavePresent is 1 exactly when the P onset is at least 10. The cases show 9 giving 0, 10
  // giving 1, and a negative onset giving 0.
  const struct {
    int pOnset;
    uint8_t present;
  } cases[] = {{1, 0}, {9, 0}, {10, 1}, {250, 1}, {-5, 0}};
  for (const auto& c : cases) {
    const RefPointArray points{c.pOnset, 300, 320, 350, 400, 500, 1};
    WriteAndIndex("p.ecg", EncodeRecording({NumberedRecord(0, points)}));
    ASSERT_TRUE(LoadSelectedRecording(state, 1));
    EXPECT_EQ(state.PWavePresent, c.present) << c.pOnset;
    EXPECT_EQ(state.EcgHeader.RefPoints, points);
    // CurrentRefPoints takes the first six of the seven points. The seventh stays only in
    // EcgHeader.RefPoints.
    EXPECT_EQ(state.CurrentRefPoints, (std::array<int32_t, 6>{c.pOnset, 300, 320, 350, 400, 500}));
  }
}

// The commands are enabled only when the file holds at least two full records. One byte short of 2
// × kEcgRecordSize leaves them disabled.
TEST_F(LoaderTest, LongRecordingCommandsNeedTwoRecords) {
  const struct {
    QByteArray bytes;
    bool enabled;
  } cases[] = {
      {EncodeRecording(NumberedRecords(1)), false},
      {Cut(EncodeRecording(NumberedRecords(2)), 2 * kEcgRecordSize - 1), false},
      {EncodeRecording(NumberedRecords(2)), true},
      {EncodeRecording(NumberedRecords(5)), true},
  };
  for (const auto& c : cases) {
    WriteAndIndex("long.ecg", c.bytes);
    ASSERT_TRUE(LoadSelectedRecording(state, 1));
    EXPECT_EQ(LongRecordingCommandsEnabled(state), c.enabled) << c.bytes.size();
  }
}

TEST_F(LoaderTest, TailValuesOfAnExerciseRecord) {
  EcgRecordData record = NumberedRecord(0);
  auto& aux = record.Channels[kChannelAux];
  // The tail pairs are written into the aux channel before encoding, then read back from the
  // loaded aux lead.
  SetTailPair(aux, kTailSecondBloodPressure, 80);
  SetTailPair(aux, kTailFirstBloodPressure, 140);
  SetTailPair(aux, kTailWorkload, 300);
  SetTailPair(aux, kTailHeartRate, 300);
  // Storing 300 for the heart rate puts 1 and 44 into these two samples.
  EXPECT_EQ(aux[2996], 1);
  EXPECT_EQ(aux[2997], 44);
  WriteAndIndex("mon.ecg", EncodeRecording({record}));
  ASSERT_TRUE(LoadSelectedRecording(state, 1));
  const LeadSamples& loaded = state.LeadBuffers[kLeadAux];
  EXPECT_EQ(TailPair(loaded, kTailWorkload), 300);
  EXPECT_EQ(TailPair(loaded, kTailFirstBloodPressure), 140);
  EXPECT_EQ(TailPair(loaded, kTailSecondBloodPressure), 80);
  EXPECT_EQ(TailPair(loaded, kTailHeartRate), 300);
  // HeartRate reads a single sample of the tail rather than the pair, so it is 44 here while
  // TailPair gives 300.
  EXPECT_EQ(state.HeartRate, 44);  // sample 2999 alone
  // The paging reader sets the same HeartRate from the same record.
  EXPECT_EQ(LoadEcgRecord(state), true);
  EXPECT_EQ(state.HeartRate, 44);
}

// ---------------------------------------------------------------------------
// Choosing the file: grid row, ".ecg" argument, folders

TEST_F(LoaderTest, GridRowChoosesTheIndexLine) {
  fixtures::WriteRecordingFile(DataDir() + "/a.ecg", {NumberedRecord(1)});
  fixtures::WriteRecordingFile(DataDir() + "/b.ecg", {NumberedRecord(2)});
  // Two folder spellings, one in lower case with backslashes and one in upper case with slashes
  // and a trailing slash, both resolve to the Data folder.
  state.EcgIndexList = {ComposeIndexLine(NumberedRecord(1).Text, "C:\\data", "a.ecg"),
                        ComposeIndexLine(NumberedRecord(2).Text, "c:/DATA/", "b.ecg")};
  ASSERT_TRUE(LoadSelectedRecording(state, 2));
  EXPECT_EQ(LoadedRecord(state), 2);
  EXPECT_EQ(state.CurrentEcgFile, QStringLiteral("b.ecg"));
  // IndexFields holds the parsed fields of the chosen line, and field 5 is the file name.
  EXPECT_EQ(state.IndexFields.value(5), QStringLiteral("b.ecg"));
  ASSERT_TRUE(LoadSelectedRecording(state, 0));  // row 0 counts as row 1
  EXPECT_EQ(LoadedRecord(state), 1);
  EXPECT_EQ(state.currentDir.Path(), DataDir());
  // Row 3 lies beyond the two index lines and throws RangeError.
  EXPECT_THROW(LoadSelectedRecording(state, 3), RangeError);
}

// The first argument is taken when it ends in ".ecg" in exact case and EcgArgumentDone is 0;
// otherwise the grid row is used. A host path is used as is, a bare name is looked up in WorkDir,
// and a Windows path is resolved through the prefix drive.
TEST_F(LoaderTest, EcgArgumentNamesTheFile) {
  QDir().mkpath(prefix.Path() + "/host/x");
  fixtures::WriteRecordingFile(prefix.Path() + "/host/x/arg.ecg", {NumberedRecord(3)});
  fixtures::WriteRecordingFile(DataDir() + "/work.ecg", {NumberedRecord(4)});
  QDir().mkpath(prefix.Drive('d') + "/Ecgs");
  fixtures::WriteRecordingFile(prefix.Drive('d') + "/Ecgs/WIN.ecg", {NumberedRecord(5)});
  fixtures::WriteRecordingFile(DataDir() + "/row.ecg", {NumberedRecord(6)});
  state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), "C:\\Data", "row.ecg")};
  struct Case {
    QString argument;
    uint8_t done;
    int record;
    QString file;
    QString dir;
  };
  const Case cases[] = {
      {prefix.Path() + "/host/x/arg.ecg", 0, 3, "arg.ecg", prefix.Path() + "/host/x"},
      {"work.ecg", 0, 4, "work.ecg", DataDir()},             // no path: WorkDir
      {"D:\\ECGS\\WIN.ecg", 0, 5, "WIN.ecg", prefix.Drive('d') + "/Ecgs"},
      {"D:\\ECGS\\WIN.ecg", 1, 6, "row.ecg", DataDir()},     // argument done: the grid row
      {"D:\\ECGS\\WIN.ECG", 0, 6, "row.ecg", DataDir()},     // ".ecg" in exact case only
      {"--verbose", 0, 6, "row.ecg", DataDir()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument.toStdString());
    state.Arguments = {c.argument};
    state.EcgArgumentDone = c.done;
    ASSERT_TRUE(LoadSelectedRecording(state, 1));
    EXPECT_EQ(LoadedRecord(state), c.record);
    EXPECT_EQ(state.CurrentEcgFile, c.file);
    EXPECT_EQ(state.currentDir.Path(), c.dir);
  }
  // A pending argument is taken even with an empty index.
  state.EcgIndexList.clear();
  state.Arguments = {"work.ecg"};
  state.EcgArgumentDone = 0;
  EXPECT_TRUE(LoadSelectedRecording(state, 1));
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

// An ".ecg" argument that cannot be loaded is tried once: the load after it
// takes the grid row instead of failing on the same argument again.
TEST_F(LoaderTest, AnArgumentThatCannotBeLoadedGivesWayToTheGridRow) {
  fixtures::WriteRecordingFile(DataDir() + "/row.ecg", {NumberedRecord(6)});
  fixtures::WriteBytes(DataDir() + "/small.ecg", QByteArray(1000, '\0'));
  fixtures::WriteBytes(DataDir() + "/cut.ecg",
                       Cut(EncodeRecording(NumberedRecords(1)), kShortRecordSize + 40));
  const struct {
    const char* argument;
    bool throws;  // else refused with the size message
  } cases[] = {
      {"gone.ecg", true},
      {"C:\\Nowhere\\x.ecg", true},
      {"cut.ecg", true},
      {"small.ecg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), "C:\\Data", "row.ecg")};
    state.Arguments = {QString::fromLatin1(c.argument)};
    state.EcgArgumentDone = 0;
    if (c.throws) {
      EXPECT_THROW(LoadSelectedRecording(state, 1), InOutError);
    } else {
      EXPECT_FALSE(LoadSelectedRecording(state, 1));
    }
    // The argument is marked done whether it threw or was refused, so the next load takes the grid
    // row.
    EXPECT_EQ(state.EcgArgumentDone, 1);
    ASSERT_TRUE(LoadSelectedRecording(state, 1));
    EXPECT_EQ(LoadedRecord(state), 6);
    EXPECT_EQ(state.CurrentEcgFile, "row.ecg");
  }
  // A grid row that fails leaves a pending argument pending.
  state.Arguments = {"--verbose"};
  state.EcgArgumentDone = 0;
  state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), "C:\\Data", "gone.ecg")};
  EXPECT_THROW(LoadSelectedRecording(state, 1), InOutError);
  EXPECT_EQ(state.EcgArgumentDone, 0);
}

// An index line's relative folder is the same folder at every load, although
// the first load left the current directory in it (never "Data/Data").
TEST_F(LoaderTest, ARelativeFolderLoadsAgainAndAgain) {
  fixtures::WriteRecordingFile(DataDir() + "/a.ecg", {NumberedRecord(1)});
  fixtures::WriteRecordingFile(DataDir() + "/b.ecg", {NumberedRecord(2)});
  state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), "Data", "a.ecg"),
                        ComposeIndexLine(MakeTextBlock(), "data", "b.ecg")};
  // Rows 1, 2, 1: reloading row 1 after row 2 checks that a relative folder is not resolved
  // against the current directory left by the earlier load.
  for (int row : {1, 2, 1}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(LoadSelectedRecording(state, row));
    EXPECT_EQ(LoadedRecord(state), row);
    EXPECT_EQ(state.currentDir.Path(), DataDir());
  }
  // A relative WorkDir for an argument without a path, likewise.
  state.settings.WorkDir = "Data";
  for (int pass = 0; pass < 2; ++pass) {
    state.Arguments = {"b.ecg"};
    state.EcgArgumentDone = 0;
    ASSERT_TRUE(LoadSelectedRecording(state, 1));
    EXPECT_EQ(LoadedRecord(state), 2);
  }
}

// ---------------------------------------------------------------------------
// The paging reader

TEST_F(LoaderTest, LoadEcgRecordByRecordIndex) {
  fixtures::WriteRecordingFile(DataDir() + "/three.ecg", NumberedRecords(3));
  fixtures::WriteBytes(DataDir() + "/trail.ecg",
                       Cut(EncodeRecording(NumberedRecords(3)), 2 * kEcgRecordSize + 30000));
  fixtures::WriteShortRecordingFile(DataDir() + "/short.ecg", NumberedRecord(0));
  fixtures::WriteMultilingualRecordingFile(
      DataDir() + "/multi.ecg", NumberedRecord(0),
      {NumberedRecord(0).Text, NumberedRecord(1).Text, NumberedRecord(2).Text, NumberedRecord(3).Text});
  // Set directly because the paging reader opens CurrentEcgFile in currentDir, and these files are
  // never loaded through the main loader.
  state.currentDir.Set("C:\\Data");
  // Sentinel values: the paging reader must leave PageCount and PWavePresent alone.
  state.PageCount = 99;
  state.PWavePresent = 1;
  const struct {
    const char* file;
    int recordIndex;
    bool held;
    int record;
  } cases[] = {
      {"three.ecg", 0, true, 0}, {"three.ecg", 2, true, 2},  {"three.ecg", 3, false, 0},
      {"three.ecg", -1, false, 0}, {"trail.ecg", 1, true, 1}, {"trail.ecg", 2, false, 0},
      {"short.ecg", 0, false, 0}, {"multi.ecg", 0, true, 0},  {"multi.ecg", 1, false, 0},
      {"THREE.ECG", 1, true, 1},
  };
  for (const auto& c : cases) {
    state.CurrentEcgFile = QString::fromLatin1(c.file);
    state.RecordIndex = c.recordIndex;
    EXPECT_EQ(LoadEcgRecord(state), c.held) << c.file << " " << c.recordIndex;
    EXPECT_EQ(LoadedRecord(state), c.record) << c.file << " " << c.recordIndex;
    EXPECT_EQ(Trimmed(state.EcgHeader.PatientNumber), QStringLiteral("rec %1").arg(c.record));
    // Unlike the main loader, the paging reader never resets RecordIndex to 0 on a fallback.
    EXPECT_EQ(state.RecordIndex, c.recordIndex);
    EXPECT_EQ(state.PageCount, 99);
    EXPECT_EQ(state.PWavePresent, 1);
  }
  // The language sets still hold record 7's text from Reset, because the paging reader does not
  // touch them.
  EXPECT_EQ(Trimmed(state.DutchTexts.PatientNumber), QStringLiteral("rec 7"));
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

TEST_F(LoaderTest, LoadEcgRecordOnBadFilesChangesNothing) {
  fixtures::WriteBytes(DataDir() + "/small.ecg", QByteArray(49999, '\0'));
  fixtures::WriteBytes(DataDir() + "/cut.ecg", Cut(EncodeRecording(NumberedRecords(1)), 50000));
  const Snapshot before(state);
  state.CurrentEcgFile = "small.ecg";
  // The paging reader refuses a small file with its own message, not the main loader's size
  // message.
  EXPECT_FALSE(LoadEcgRecord(state));
  EXPECT_EQ(dialogs->Messages(), QStringList{QStringLiteral("File has older or wrong ECG format")});
  state.CurrentEcgFile = "cut.ecg";
  EXPECT_THROW(LoadEcgRecord(state), InOutError);
  state.CurrentEcgFile = "gone.ecg";
  EXPECT_THROW(LoadEcgRecord(state), InOutError);
  // Restores the file name this test changed itself, so the comparison covers only what the reader
  // changed.
  state.CurrentEcgFile = before.file;
  ExpectUnchanged(before, state);
}

TEST_F(LoaderTest, ReadErrorNamesTheFile) {
  WriteAndIndex("cut.ecg", Cut(EncodeRecording(NumberedRecords(1)), kShortRecordSize + 40));
  try {
    LoadSelectedRecording(state, 1);
    ADD_FAILURE() << "no read error";
  } catch (const InOutError& e) {
    // By its drive, as the index names its folder.
    EXPECT_TRUE(e.Message().contains("\"C:\\Data\\cut.ecg\"")) << e.Message().toStdString();
  }
}

// MIJNPAT is a text file anyone can edit: a line may only name a recording
// (a plain name ending in ".ecg") in a folder the program works with.
TEST_F(LoaderTest, IndexLinesNamingOtherFilesOrFoldersAreRefusedByName) {
  const QByteArray recording = EncodeRecording(NumberedRecords(1));
  fixtures::WriteBytes(DataDir() + "/notes.txt", recording);
  ASSERT_TRUE(MakeFolders(DataDir() + "/sub"));
  fixtures::WriteBytes(DataDir() + "/sub/inner.ecg", recording);
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  fixtures::WriteBytes(outside.path() + "/x.ecg", recording);
  const QString hostDataDir = DataDir();

  struct Case {
    QString dir;
    QString name;
  };
  // Names with separators, parent references, a drive prefix, a host path, a non-".ecg" extension,
  // "..", or nothing are refused. So are a host folder missing from the settings and a folder that
  // climbs out of the drive. Each throws InOutError whose message quotes the name and contains the
  // folder.
  const Case refused[] = {
      {"C:\\Data", outside.path() + "/x.ecg"},  // a host path as the name
      {"C:\\Data", "..\\Data\\prev.ecg"},
      {"C:\\Data", "sub/inner.ecg"},
      {"C:\\Data", "sub\\inner.ecg"},
      {"C:\\Data", "C:prev.ecg"},
      {"C:\\Data", "notes.txt"},
      {"C:\\Data", ".."},
      {"C:\\Data", ""},
      {outside.path(), "x.ecg"},                   // a host folder nobody configured
      {"C:\\Data\\..\\..\\..", "prev.ecg"},  // climbs out of the drive
  };
  for (const Case& c : refused) {
    SCOPED_TRACE((c.dir + " | " + c.name).toStdString());
    const Snapshot before(state);
    state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), c.dir, c.name)};
    try {
      LoadSelectedRecording(state, 1);
      ADD_FAILURE() << "loaded";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1Char('"') + c.name + QLatin1Char('"'))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(c.dir)) << e.Message().toStdString();
    }
    // A refused line changes nothing that a load may change.
    ExpectUnchanged(before, state);
  }

  // A host folder the settings name, and host paths under the prefix, load.
  state.settings.Dirs[2] = outside.path();
  // The last case loads "INNER.ECG" from the sub folder. Unlike the ".ecg" argument test, the
  // index name check accepts ".ECG" in upper case.
  const Case loaded[] = {{outside.path(), "x.ecg"}, {hostDataDir, "prev.ecg"}, {"C:\\Data\\sub", "INNER.ECG"}};
  for (const Case& c : loaded) {
    SCOPED_TRACE((c.dir + " | " + c.name).toStdString());
    state.EcgIndexList = {ComposeIndexLine(MakeTextBlock(), c.dir, c.name)};
    EXPECT_TRUE(LoadSelectedRecording(state, 1));
  }
}

// ---------------------------------------------------------------------------
// Derived leads

struct DerivedCase {
  int i1, i2;                  // samples of I and II
  int iii, avr, avl, avf;      // expected; -1 = the sample keeps its value
};

TEST(DeriveLeads, RulesFallbacksAndSixteenBitWraps) {
  const DerivedCase cases[] = {
      {2000, 2100, 4196, 2046, 2998, 3148},  // ordinary samples
      {2048, 2048, 4096, 2048, 3072, 3072},
      {0, 0, 4096, 4096, 2048, 2048},
      {4095, 0, 1, 2048, 6143, 0},           // aVF = (0 + 4096 - 4095) div 2
      {8000, 1000, -1, 32364, 9548, -1},     // III and aVF fail; aVR wraps below 0
      {0, 5000, 9096, 1596, -1, 7048},       // aVL fails
      {0, 65535, 4095, 4096, -1, 2047},      // III wraps; aVF taken to 16 bits after div
      {32768, 4096, -1, 18432, 0, -1},       // aVL: 65536 taken to 16 bits before shr
      {4096, 32768, 32768, 18432, -1, 32768},  // aVF: 65536 div 2 before taking 16 bits
      {5096, 1000, 0, 1048, 6644, 500},      // III test holds at equality
      {1000, 6096, 9192, 548, 0, 7644},      // aVL test holds at equality
      {6096, 1000, -1, 548, 7644, 0},      // aVF test holds at equality
  };
  // Both rules run on fresh buffers. Only the III fallback differs: PreviousSample copies III from
  // the sample before, and KeepSample leaves 11111.
  for (LeadIIIFallback rule : {LeadIIIFallback::PreviousSample, LeadIIIFallback::KeepSample}) {
    LeadBufferSet leads{};
    // 11111 marks every derived sample, so a sample that was not written shows it.
    for (int l : {kLeadIII, kLeadAVR, kLeadAVL, kLeadAVF}) leads[l].fill(11111);
    // Sample 10 is ordinary (III 4096); the cases follow it at 20, 30, ...
    leads[kLeadI].fill(2048);
    leads[kLeadII].fill(2048);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const int at = 20 + 10 * static_cast<int>(k);
      leads[kLeadI][at] = static_cast<uint16_t>(cases[k].i1);
      leads[kLeadII][at] = static_cast<uint16_t>(cases[k].i2);
    }
    DeriveLeads(leads, rule);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const DerivedCase& c = cases[k];
      const int at = 20 + 10 * static_cast<int>(k);
      SCOPED_TRACE(::testing::Message() << "I " << c.i1 << " II " << c.i2);
      const int keptIII = rule == LeadIIIFallback::PreviousSample ? 4096 : 11111;
      // A failing III becomes 4096 from the sample before under PreviousSample, and stays 11111
      // under KeepSample.
      EXPECT_EQ(leads[kLeadIII][at], c.iii < 0 ? keptIII : c.iii);
      EXPECT_EQ(leads[kLeadAVR][at], c.avr);
      EXPECT_EQ(leads[kLeadAVL][at], c.avl < 0 ? 11111 : c.avl);
      EXPECT_EQ(leads[kLeadAVF][at], c.avf < 0 ? 11111 : c.avf);
    }
    EXPECT_EQ(leads[kLeadIII][3000], 4096);  // sample 3000 is derived too
  }
}

TEST(DeriveLeads, LeadIIIAtTheStart) {
  // I > II + 4096 at samples 0, 1, 3 and 4; sample 2 ordinary (III 4196).
  const uint16_t one[] = {9000, 9000, 2000, 9000, 9000};
  const uint16_t two[] = {0, 0, 2100, 0, 0};
  struct Case {
    LeadIIIFallback rule;
    std::array<uint16_t, 5> iii;
  };
  const Case cases[] = {
      // Previous sample from 2 on, samples 0 and 1 unchanged, then III[0] := III[1].
      {LeadIIIFallback::PreviousSample, {101, 101, 4196, 4196, 4196}},
      {LeadIIIFallback::KeepSample, {100, 101, 4196, 103, 104}},
  };
  for (const Case& c : cases) {
    // III starts at 100 + i, so the table can tell a kept sample from a copied one.
    LeadBufferSet leads{};
    for (int i = 0; i < kLeadSamples; ++i) {
      leads[kLeadI][i] = i < 5 ? one[i] : 2048;
      leads[kLeadII][i] = i < 5 ? two[i] : 2048;
      leads[kLeadIII][i] = static_cast<uint16_t>(100 + i);
    }
    DeriveLeads(leads, c.rule);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(leads[kLeadIII][i], c.iii[i]) << i;
  }
  // With sample 0 ordinary the loader still takes III[0] from III[1].
  LeadBufferSet leads{};
  leads[kLeadI].fill(2048);
  leads[kLeadII].fill(2048);
  leads[kLeadII][1] = 2148;
  DeriveLeads(leads, LeadIIIFallback::PreviousSample);
  EXPECT_EQ(leads[kLeadIII][0], 4196);
  DeriveLeads(leads, LeadIIIFallback::KeepSample);
  EXPECT_EQ(leads[kLeadIII][0], 4096);
}

TEST_F(LoaderTest, EachReaderUsesItsOwnLeadIIIRule) {
  EcgRecordData record = NumberedRecord(0);
  record.Channels[kChannelI][500] = 9000;  // I > II + 4096 at sample 500
  record.Channels[kChannelII][499] = 1500;  // III[499] = 1500 + 4096 - 1000
  WriteAndIndex("iii.ecg", EncodeRecording({record}));
  state.LeadBuffers[kLeadIII][500] = 12345;
  ASSERT_TRUE(LoadSelectedRecording(state, 1));
  // The main loader copies III from sample 499, which is 4596.
  EXPECT_EQ(state.LeadBuffers[kLeadIII][500], 4596);
  state.LeadBuffers[kLeadIII][500] = 12345;
  ASSERT_TRUE(LoadEcgRecord(state));
  // The paging reader keeps the buffer's own value for a failing sample.
  EXPECT_EQ(state.LeadBuffers[kLeadIII][500], 12345);
  // Sample 3000 is not part of the record: I and II keep theirs.
  EXPECT_EQ(state.LeadBuffers[kLeadI][3000], 0);
}

// ---------------------------------------------------------------------------
// A real recording

TEST_F(LoaderTest, RealRecordingLoadsFiltersAndGivesAPlausibleRate) {
  // An empty path means the test data file was not found.
  const QString path = testing::TestDataFile("ptb-s0010.ecg");
  ASSERT_FALSE(path.isEmpty());
  // The full host path is given as the argument, so the index is not used.
  state.Arguments = {path};
  // The file holds three records, so index 1 loads and is kept.
  state.RecordIndex = 1;
  ASSERT_TRUE(LoadSelectedRecording(state, 1));
  EXPECT_EQ(state.PageCount, 12);
  EXPECT_EQ(state.RecordIndex, 1);
  EXPECT_EQ(state.CurrentEcgFile, QStringLiteral("ptb-s0010.ecg"));
  EXPECT_EQ(Trimmed(state.EcgHeader.PatientName), QStringLiteral("PTB S0010"));
  EXPECT_EQ(Line(state.EcgHeader, 10), QStringLiteral("01/10/1990 10:00:00"));
  EXPECT_EQ(state.PWavePresent, 0);
  EXPECT_TRUE(LongRecordingCommandsEnabled(state));
  // III[0] equals III[1], as the main loader's start rule requires.
  EXPECT_EQ(state.LeadBuffers[kLeadIII][0], state.LeadBuffers[kLeadIII][1]);
  for (int i = 1; i < kLeadSamples; ++i) {
    ASSERT_EQ(uint16_t(state.LeadBuffers[kLeadII][i] + 4096 - state.LeadBuffers[kLeadI][i]),
              state.LeadBuffers[kLeadIII][i]);
  }
  // Lead numbers given to FilterLead run from 1 to 12.
  for (int lead = 0; lead < 12; ++lead) FilterLead(state.LeadBuffers[lead], lead + 1, 1);
  int maxFreq = 300;
  const int rate = DetectHeartRate(state, {}, maxFreq);
  std::printf("ptb-s0010 record 1: %d beats per minute, %d beats\n", rate, state.RPeakCount);
  // The rate must fall in a plausible resting range, 50 to 110 beats per minute.
  EXPECT_GE(rate, 50);
  EXPECT_LE(rate, 110);
  // The paging reader walks all three records and stops after them.
  for (int k = 0; k < 3; ++k) {
    state.RecordIndex = k;
    EXPECT_TRUE(LoadEcgRecord(state)) << k;
  }
  state.RecordIndex = 3;
  EXPECT_FALSE(LoadEcgRecord(state));
}

}  // namespace
}  // namespace vantrel
