// Whether a file still holds the recording a window read: another patient,
// another recording moment or other samples make it another recording; its
// status (times, mode, a new file of the same bytes), a letter case, a
// blank, and the parts the programs edit in a recording do not.

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_files.h"
#include "core/ecg_record_format.h"
#include "core/record_update.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "core/settings.h"
#include "tests/support/hang_guard.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

using fixtures::RecordText;

RecordText Bravo() {
  RecordText t;
  t.name = "BRAVO";
  t.firstName = "Jan";
  t.lines = {"Sinus rhythm"};
  t.dateText = "01/01/2020 10:00:00";
  return t;
}

EcgRecordData Record(const RecordText& text, int sampleShift = 0) {
  static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
  EcgRecordData record = fixtures::MakeRecord(ecg, text, {40, 50, 60, 75, 100, 130, 190});
  record.Channels[kChannelV3][1500] = static_cast<uint16_t>(record.Channels[kChannelV3][1500] + sampleShift);
  return record;
}

QByteArray Bytes(const EcgRecordData& record) { return EncodeRecord(record); }

TEST(SameShownText, ComparesWithoutLetterCaseOrBlanks) {
  EXPECT_TRUE(SameShownText(u"BRAVO", u"bravo"));
  EXPECT_TRUE(SameShownText(u"van Dijk", u"VANDIJK "));
  EXPECT_TRUE(SameShownText(u"01/01/2020 10:00:00", u"01/01/2020  10:00:00"));
  EXPECT_TRUE(SameShownText(u"Ølsen", u"ølsen"));
  EXPECT_TRUE(SameShownText(u"", u"  "));
  EXPECT_FALSE(SameShownText(u"BRAVO", u"BRAVOX"));
  EXPECT_FALSE(SameShownText(u"01/01/2020 10:00:00", u"1-1-2020 10:00"));
  EXPECT_FALSE(SameShownText(u"", u"-"));
}

// A confirmation writes "-" into every patient field left blank: the same
// patient.
TEST(SamePatientText, ADashIsABlankField) {
  EXPECT_TRUE(SamePatientText(u"", u"-"));
  EXPECT_TRUE(SamePatientText(u" - ", u"   "));
  EXPECT_TRUE(SamePatientText(u"Jan", u"JAN"));
  EXPECT_FALSE(SamePatientText(u"-", u"Jan"));
  EXPECT_FALSE(SamePatientText(u"", u"--"));
  EXPECT_FALSE(SamePatientText(u"van-Dijk", u"vanDijk"));
}

TEST(HoldsSameRecording, AnotherPatientMomentOrSamplesIsAnotherRecording) {
  const QByteArray bravo = Bytes(Record(Bravo()));
  const struct {
    const char* what;
    std::function<void(RecordText&)> text;
    std::function<void(EcgRecordData&)> record;
    bool same;
  } cases[] = {
      {"the same bytes", {}, {}, true},
      {"the name in small letters", [](RecordText& t) { t.name = "bravo"; }, {}, true},
      {"blanks in the name", [](RecordText& t) { t.name = " BRA VO"; }, {}, true},
      {"another conclusion", [](RecordText& t) { t.lines = {"Left bundle branch block", "Old infarct"}; }, {},
       true},
      {"another doctor", [](RecordText& t) { t.user = "Dr. Peeters"; }, {}, true},
      {"other reference points", {}, [](EcgRecordData& r) { r.RefPoints = {41, 52, 63, 80, 101, 140, 200}; },
       true},
      {"a heart rate confirmed", {}, [](EcgRecordData& r) { SetTailPair(r.Channels[kChannelAux], kTailHeartRate, 72); },
       true},
      {"exercise values", {},
       [](EcgRecordData& r) {
         SetTailPair(r.Channels[kChannelAux], kTailWorkload, 150);
         SetTailPair(r.Channels[kChannelAux], kTailSecondBloodPressure, 80);
       },
       true},
      {"another last name", [](RecordText& t) { t.name = "DELTA"; }, {}, false},
      {"another first name", [](RecordText& t) { t.firstName = "Piet"; }, {}, false},
      {"another birth date", [](RecordText& t) { t.birthDate = "02/02/1950"; }, {}, false},
      {"another number", [](RecordText& t) { t.number = "654321"; }, {}, false},
      {"another moment", [](RecordText& t) { t.dateText = "01/01/2020 10:00:01"; }, {}, false},
      {"one sample of V3", {}, [](EcgRecordData& r) { ++r.Channels[kChannelV3][1500]; }, false},
      {"the auxiliary channel before its values", {}, [](EcgRecordData& r) { ++r.Channels[kChannelAux][2991]; },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordText text = Bravo();
    if (c.text) c.text(text);
    EcgRecordData record = Record(text);
    if (c.record) c.record(record);
    EXPECT_EQ(HoldsSameRecording(bravo, Bytes(record)), c.same);
    EXPECT_EQ(HoldsSameRecording(Bytes(record), bravo), c.same);
  }
  // Blank patient fields a confirmation filled with "-": the same patient.
  RecordText blank = Bravo();
  blank.firstName = "";
  blank.birthDate = "";
  RecordText confirmed = blank;
  confirmed.firstName = "-";
  confirmed.birthDate = "-";
  EXPECT_TRUE(HoldsSameRecording(Bytes(Record(blank)), Bytes(Record(confirmed))));
  confirmed.birthDate = "01/02/1950";
  EXPECT_FALSE(HoldsSameRecording(Bytes(Record(blank)), Bytes(Record(confirmed))));

  // A short one-record file has no moment of its own: it is another file's
  // recording only with the same short text part.
  const QByteArray shortBravo = bravo.first(kShortRecordSize);
  EXPECT_TRUE(HoldsSameRecording(shortBravo, shortBravo));
  EXPECT_FALSE(HoldsSameRecording(shortBravo, bravo));
  EXPECT_FALSE(HoldsSameRecording(bravo, bravo.first(kShortRecordSize - 1)));
}

// b.ecg loaded; then another program or tool does something to the file,
// and a command checks it before it prints or stores what it read.
class LoadedRecordingCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(workDir));
    state.settings.WorkDir = "C:\\Work";
    fixtures::WriteRecordingFile(Path(), {Record(Bravo()), Record(Bravo(), 7)});
    ASSERT_TRUE(LoadRecordingFile(state, Path()));
  }
  QString Path() const { return workDir + "/b.ecg"; }
  // Sets the file's access and modification times to what they were before.
  static void PutTimesBack(const QString& path, const struct stat& before) {
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  }
  static struct stat Status(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
  }
  // Writes bytes into the file in place at offset.
  static void WriteInPlace(const QString& path, qint64 offset, const QByteArray& bytes) {
    BinaryFile file(path, BinaryFile::Mode::ReadWrite);
    file.WriteAt(offset, bytes.constData(), bytes.size());
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  QString workDir = prefix.Path() + "/c/Work";
  AppState state;
};

TEST_F(LoadedRecordingCheck, OnlyAnotherRecordingInTheFileRefusesACommand) {
  const QByteArray delta = fixtures::EncodeRecording({Record([] {
                                                        RecordText t = Bravo();
                                                        t.name = "DELTA";
                                                        return t;
                                                      }()),
                                                      Record(Bravo(), 7)});
  const struct {
    const char* what;
    std::function<void(const QString&)> act;
    bool holds;
  } cases[] = {
      {"nothing", [](const QString&) {}, true},
      {"read by a backup that put its access time back",
       [](const QString& p) {
         const struct stat before = Status(p);
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::ReadOnly));
         f.readAll();
         PutTimesBack(p, before);
       },
       true},
      {"its mode changed", [](const QString& p) { ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0600), 0); },
       true},
      {"the same bytes copied back as a new file",
       [](const QString& p) { AtomicWriteFile(p, fixtures::ReadBytes(p)); }, true},
      {"its conclusion confirmed by another program",
       [](const QString& p) {
         WriteInPlace(p, kTextBlockOffset + HeaderLineOffset(1), QByteArray(kHeaderLineWidth, 'x'));
       },
       true},
      {"its name written in small letters by another program",
       [](const QString& p) { WriteInPlace(p, kTextBlockOffset + kPatientNameOffset, "bravo"); }, true},
      {"another patient's file of the same size renamed over it",
       [&](const QString& p) { AtomicWriteFile(p, delta); }, false},
      {"another patient written in place, its times put back",
       [&](const QString& p) {
         const struct stat before = Status(p);
         WriteInPlace(p, 0, delta);
         PutTimesBack(p, before);
       },
       false},
      {"another moment written in place",
       [](const QString& p) {
         WriteInPlace(p, kTextBlockOffset + HeaderLineOffset(10), "02/01/2020 10:00:00");
       },
       false},
      {"other samples written in place", [](const QString& p) { WriteInPlace(p, 2 * 100, QByteArray(2, '\x7f')); },
       false},
      {"deleted", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }, false},
      {"emptied", [](const QString& p) { fixtures::WriteBytes(p, {}); }, false},
      {"cut after its first record", [](const QString& p) { ASSERT_TRUE(QFile::resize(p, kEcgRecordSize)); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    testing::WaitForFileTimesToMoveOn(Path());
    c.act(Path());
    if (c.holds) {
      EXPECT_NO_THROW(CheckLoadedRecordingUnchanged(state));
      BinaryFile file(Path(), BinaryFile::Mode::Read);
      EXPECT_NO_THROW(CheckIsLoadedRecording(state, file, Path()));
      EXPECT_NO_THROW(EXPECT_TRUE(LoadShownRecordingFile(state, Path())));
    } else {
      EXPECT_THROW(CheckLoadedRecordingUnchanged(state), RecordingReplaced);
      if (FileExists(Path())) {
        BinaryFile file(Path(), BinaryFile::Mode::Read);
        EXPECT_THROW(CheckIsLoadedRecording(state, file, Path()), RecordingReplaced);
      }
      EXPECT_THROW(LoadShownRecordingFile(state, Path()), InOutError);
    }
  }
}

// The viewer pages to the second record: a command then acts on that record
// as it was read, or refuses. Another tool that rewrites that record's
// samples (the same patient, moment and size; in place or by a new file
// renamed over it) ends the command; another program's conclusion does not.
// A file holding another recording when the page is read shows that
// recording, and the next command refuses it.
TEST_F(LoadedRecordingCheck, ACommandActsOnTheRecordOnScreenAsRead) {
  const QByteArray second = Bytes(Record(Bravo(), 7));
  const QByteArray otherSamples = Bytes(Record(Bravo(), 9));
  const struct {
    const char* what;
    std::function<void(const QString&)> beforePaging;
    std::function<void(const QString&)> afterPaging;
    bool holds;
  } cases[] = {
      {"nothing", {}, {}, true},
      {"the second record's samples written in place", {},
       [&](const QString& p) { WriteInPlace(p, kEcgRecordSize, otherSamples.first(kChannelBlocksSize)); }, false},
      {"the second record's samples stored anew",
       {},
       [&](const QString& p) { AtomicWriteFile(p, fixtures::ReadBytes(p).first(kEcgRecordSize) + otherSamples); },
       false},
      {"a conclusion confirmed into the second record by another program", {},
       [](const QString& p) {
         WriteInPlace(p, kEcgRecordSize + kTextBlockOffset + HeaderLineOffset(1), QByteArray(kHeaderLineWidth, 'x'));
       },
       true},
      {"another patient's file renamed over it before the page was read",
       [](const QString& p) {
         RecordText delta = Bravo();
         delta.name = "DELTA";
         AtomicWriteFile(p, fixtures::EncodeRecording({Record(delta), Record(delta, 7)}));
       },
       {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    testing::WaitForFileTimesToMoveOn(Path());
    if (c.beforePaging) c.beforePaging(Path());
    state.RecordIndex = 1;
    ASSERT_TRUE(LoadEcgRecord(state));  // the viewer's paging
    if (!c.beforePaging) {
      EXPECT_EQ(state.loadedRecording.recordOffset, kEcgRecordSize);
      EXPECT_TRUE(state.loadedRecording.record == second);
    }
    testing::WaitForFileTimesToMoveOn(Path());
    if (c.afterPaging) c.afterPaging(Path());
    BinaryFile file;
    if (c.holds) {
      EXPECT_NO_THROW(EXPECT_TRUE(OpenLoadedRecordForUpdate(state, file, Path(), 1, kShortRecordSize)));
      file.Close();
      EXPECT_NO_THROW(EXPECT_TRUE(LoadShownRecordingFile(state, Path())));
      EXPECT_EQ(state.RecordIndex, 1);
    } else {
      EXPECT_THROW(OpenLoadedRecordForUpdate(state, file, Path(), 1, kShortRecordSize), RecordingReplaced);
      EXPECT_THROW(LoadShownRecordingFile(state, Path()), RecordingReplaced);
    }
  }
}

// Another program wrote into the file; then this program writes into a
// record its reading does not hold (another record than the one on screen).
// The record is remembered as the file holds it, whole: a backup touching
// the file afterwards refuses no command.
TEST_F(LoadedRecordingCheck, AWriteIntoAnotherRecordAfterAnotherProgramsRemembersItWhole) {
  WriteInPlace(Path(), RecordOffset(1) + kTextBlockOffset + HeaderLineOffset(11), "DR B");
  BinaryFile file;
  ASSERT_TRUE(OpenLoadedRecordForUpdate(state, file, Path(), 1, kRefPointsOffset + kRefPointsSize));
  WriteLoadedRecord(state, file, RecordOffset(1) + kRefPointsOffset, EncodeRefPoints({41, 51, 61, 76, 101, 131, 190}));
  file.Close();
  EXPECT_EQ(state.loadedRecording.record.size(), kEcgRecordSize);
  testing::WaitForFileTimesToMoveOn(Path());
  ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0600), 0);
  EXPECT_NO_THROW(CheckLoadedRecordingUnchanged(state));
}

// A row's line against the line its file gives now: letter case and blanks
// are no difference; this program's own last write into the file is never
// another program's recording, whatever the row says.
TEST_F(LoadedRecordingCheck, ARowShowsItsFilesRecordingButForCaseAndBlanks) {
  const QString file = "BRAVO*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00";
  const FileVersion version = *VersionOfFile(Path());
  const FileVersion other{version.device, version.inode + 1, version.size, 1, 1};
  EXPECT_TRUE(RowShowsRecording(state, "bravo*jan *01/02/1950*123456*C:\\Work*b.ecg*01/01/2020  10:00:00", file, other));
  EXPECT_FALSE(RowShowsRecording(state, "BRAVOX*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00", file,
                                 other));
  EXPECT_FALSE(RowShowsRecording(state, "BRAVO*Jan*01/02/1950*123456*C:\\Work*b.ecg*1-1-2020 10:00", file, other));
  // The loaded version alone is no proof: the row may name another
  // recording than the one this program read from the file.
  EXPECT_FALSE(RowShowsRecording(state, "DELTA*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00", file,
                                 version));
  NoteOwnWrite(state, other);
  EXPECT_TRUE(RowShowsRecording(state, "DELTA*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00", file,
                                other));
  // Only the file's version as the last own write left it.
  NoteOwnWrite(state, {other.device, other.inode, other.size, 2, 2});
  EXPECT_FALSE(RowShowsRecording(state, "DELTA*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00", file,
                                 other));
}

// A write into the patient fields of a recording of the work folder gives it
// its line in the index in the same step, and the list the program shows
// follows; a recording of another folder keeps its line until that folder is
// indexed again, and the list stays the work folder's. A write that changes
// nothing the line shows (the conclusion) writes no index.
TEST_F(LoadedRecordingCheck, AWriteIntoThePatientFieldsGivesARecordingOfTheWorkFolderItsLine) {
  const QString otherDir = prefix.Path() + "/c/Other";
  ASSERT_TRUE(QDir().mkpath(otherDir));
  fixtures::WriteRecordingFile(otherDir + "/o.ecg", {Record(Bravo())});
  AppState indexer;
  indexer.settings = state.settings;
  ReindexWorkDir(indexer);
  const QStringList workIndex = ReadTextLines(workDir + "/MIJNPAT");
  SaveIndexFile(otherDir, {"BRAVO*Jan*01/02/1950*123456*C:\\Other*o.ecg*01/01/2020 10:00:00"});
  const QStringList otherIndex = ReadTextLines(otherDir + "/MIJNPAT");
  state.EcgIndexList = workIndex;
  const auto write = [this](const QString& path, int offset, const QByteArray& text) {
    BinaryFile file;
    ASSERT_TRUE(OpenLoadedRecordForUpdate(state, file, path, 0, kShortRecordSize));
    WriteLoadedRecord(state, file, kTextBlockOffset + offset, text.leftJustified(20, ' '));
  };
  write(Path(), HeaderLineOffset(1), "Sinus rhythm");
  EXPECT_EQ(ReadTextLines(workDir + "/MIJNPAT"), workIndex);
  write(Path(), kPatientNameOffset, "BRAVOX");
  EXPECT_EQ(ReadTextLines(workDir + "/MIJNPAT"),
            QStringList{"BRAVOX*Jan*01/02/1950*123456*C:\\Work*b.ecg*01/01/2020 10:00:00"});
  EXPECT_EQ(state.EcgIndexList, ReadTextLines(workDir + "/MIJNPAT"));

  const QStringList shown = state.EcgIndexList;
  ASSERT_TRUE(LoadRecordingFile(state, otherDir + "/o.ecg"));
  write(otherDir + "/o.ecg", kPatientNameOffset, "OSCAR");
  EXPECT_EQ(ReadTextLines(otherDir + "/MIJNPAT"), otherIndex);
  EXPECT_EQ(state.EcgIndexList, shown);
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

}  // namespace
}  // namespace vantrel
