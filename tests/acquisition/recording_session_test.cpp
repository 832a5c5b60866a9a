// The pure parts of the recording window's work: line settings, samples as
// written, exercise values, file names, lead means, and the record writer's
// all-or-nothing write.

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <QFile>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "tests/support/write_failure.h"
#include "acquisition/recording_session.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/recording_index.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// A blank or empty driver falls back to COM<Comport>, a COM name in the driver wins over Comport
// (COM2 with Comport 9 gives /dev/ttyS1), and a path is used as given. The parity setting 0, 1, 2
// gives None, Space, Keep, and 5 gives None. Baud 57600 is kept, while 9600 and 0 both come out as
// 115200.
TEST(RecorderLineSettings, DeviceBaudAndParityFromTheSettings) {
  testing::TempPrefix prefix;  // no dosdevices links: COMn is /dev/ttyS<n-1>
  struct Case {
    const char* driver;
    int comport, baudrate, parity;
    const char* device;
    int baud;
    SerialParity parityOut;
  };
  const Case cases[] = {
      {"", 1, 115200, 0, "/dev/ttyS0", 115200, SerialParity::None},
      {" ", 3, 57600, 1, "/dev/ttyS2", 57600, SerialParity::Space},  // blank only: COM<Comport>
      {"COM7 ", 1, 9600, 2, "/dev/ttyS6", 115200, SerialParity::Keep},  // trailing blank kept working
      {"\\\\.\\COM2", 9, 115200, 5, "/dev/ttyS1", 115200, SerialParity::None},
      {"/dev/pts/7", 1, 0, 0, "/dev/pts/7", 115200, SerialParity::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    const SerialSettings s = RecorderLineSettings(c.driver, c.comport, c.baudrate, c.parity);
    EXPECT_EQ(s.device, c.device);
    EXPECT_EQ(s.baudRate, c.baud);
    EXPECT_EQ(s.parity, c.parityOut);
  }
  // A driver naming no COM port, and an empty driver with Comport 0, must throw InOutError rather
  // than yield a device.
  EXPECT_THROW(RecorderLineSettings("LPT1", 1, 115200, 0), InOutError);
  EXPECT_THROW(RecorderLineSettings("", 0, 115200, 0), InOutError);
}

// Heap-held lead set with every sample of every lead at `value`.
std::unique_ptr<LeadBufferSet> Leads(uint16_t value) {
  auto leads = std::make_unique<LeadBufferSet>();
  for (auto& lead : *leads) lead.fill(value);
  return leads;
}

// The minimum m is taken over samples 80..2900, here 1000. Samples at or above m become x - m +
// 60, and samples below it stay. So out[0] = 1500 - 1000 + 60 = 560, while 500 at index 10 and 900
// at index 2950 are kept.
TEST(RecordSamples, RebasingPutsTheMinimumOfTheMiddleAtSixty) {
  LeadSamples x;
  x.fill(1500);
  x[1200] = 1000;  // the minimum over 80..2900
  x[10] = 500;     // below it, outside the window: stays
  x[50] = 1000;
  x[2950] = 900;
  x[3000] = 7;     // not written
  const ChannelSamples out = RebasedChannel(x);
  EXPECT_EQ(out[1200], 60);
  EXPECT_EQ(out[0], 560);
  EXPECT_EQ(out[10], 500);
  EXPECT_EQ(out[50], 60);
  EXPECT_EQ(out[2950], 900);
  // The minimum at the window's edges counts; just outside it does not.
  x.fill(2000);
  x[80] = 1900;
  x[79] = 100;
  x[2901] = 100;
  const ChannelSamples edge = RebasedChannel(x);
  EXPECT_EQ(edge[80], 60);
  EXPECT_EQ(edge[81], 160);
  EXPECT_EQ(edge[79], 100);
  EXPECT_EQ(edge[2901], 100);
}

// Output sample i is input sample i * 3 div 4: 1 reads 0, 4 reads 3, 2999 reads 2249 and 3000
// reads 2250. Lead III is not among the recorder channels, so the loop leaves it at 77.
TEST(RecordSamples, GenerationZeroIsStretchedFrom2250To3000Samples) {
  auto leads = Leads(0);
  for (int lead : kRecorderChannels)
    for (int i = 0; i <= 2250; ++i) (*leads)[lead][i] = static_cast<uint16_t>(i + lead);
  (*leads)[kLeadIII].fill(77);
  StretchGeneration0(*leads);
  for (int lead : kRecorderChannels) {
    EXPECT_EQ((*leads)[lead][0], 0 + lead);
    EXPECT_EQ((*leads)[lead][1], 0 + lead);   // 3 div 4
    EXPECT_EQ((*leads)[lead][4], 3 + lead);
    EXPECT_EQ((*leads)[lead][2999], 2249 + lead);
    EXPECT_EQ((*leads)[lead][3000], 2250 + lead);  // the last block's extra frame
  }
  EXPECT_EQ((*leads)[kLeadIII][3000], 77);  // derived leads are not stretched
}

// The wave rests at 60 and climbs slowly to 65 by sample 75. It jumps to 240 at 76, is 235 at 150
// and drops back to 60 at 151. The two loops check that the pattern repeats every 750 samples.
TEST(RecordSamples, TheTestWaveOfGenerationTwo) {
  LeadSamples t{};
  FillTestWave(t);
  EXPECT_EQ(t[0], 60);
  EXPECT_EQ(t[1], 60);
  EXPECT_EQ(t[15], 61);
  EXPECT_EQ(t[75], 65);
  EXPECT_EQ(t[76], 240);
  EXPECT_EQ(t[150], 235);
  EXPECT_EQ(t[151], 60);
  for (int m = 0; m <= 750; ++m) ASSERT_EQ(t[750 + m], t[m]) << m;
  for (int m = 0; m <= 1500; ++m) ASSERT_EQ(t[1500 + m], t[m]) << m;
}

TEST(LeadMeans, TakenOverSamples2450To2900WithDerivedLeadsFromIAndII) {
  auto leads = Leads(0);
  (*leads)[kLeadI].fill(1000);
  (*leads)[kLeadII].fill(1600);
  (*leads)[kLeadIII].fill(9);  // whatever a former recording left
  (*leads)[kLeadV1].fill(2000);
  (*leads)[kLeadV1][2449] = 60000;  // outside the window
  (*leads)[kLeadAux].fill(100);
  const auto means = ComputeLeadMeans(*leads);
  EXPECT_EQ(means[kLeadI], 451 * 1000 / 450);
  EXPECT_EQ(means[kLeadV1], 451 * 2000 / 450);
  EXPECT_EQ(means[kLeadAux], 100);  // 45100 div 450
  EXPECT_EQ(means[kLeadIII], 451 * (1600 - 1000 + 4096) / 450);
  EXPECT_EQ(means[kLeadAVR], 451 * ((8192 - 1000 - 1600) / 2) / 450);
  EXPECT_EQ(means[kLeadAVL], 451 * ((2000 - 1600 + 4096) / 2) / 450);
  EXPECT_EQ(means[kLeadAVF], 451 * ((3200 - 1000 + 4096) / 2) / 450);
}

// The last eight aux samples hold four high/low pairs in base 256: second pressure 80, first
// pressure 120, workload 300 = 1 * 256 + 44, heart rate 72. Blanks around " 120 " are dropped, and
// sample 2991 is left alone.
TEST(ExerciseValues, TheTailFieldsOfTheAuxiliaryChannel) {
  ExerciseEntries e;
  e.workload = "300";
  e.bloodPressureFirst = " 120 ";
  e.bloodPressureSecond = "80";
  e.heartRate = "72";
  const ExerciseValues v = ParseExerciseValues(e);
  EXPECT_TRUE(v.rejected.isEmpty());
  ChannelSamples aux;
  aux.fill(999);
  PutExerciseValues(aux, v);
  const std::array<uint16_t, 8> tail = {0, 80, 0, 120, 1, 44, 0, 72};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(aux[2992 + i], tail[i]) << 2992 + i;
  EXPECT_EQ(aux[2991], 999);
  EXPECT_EQ(TailPair(aux, kTailWorkload), 300);
}

// Blank or all-space entries count as absent and are not rejected. Whole numbers 0..65535 are
// taken. Letters, a sign, 65536 or a decimal point add exactly one rejection, and an absent
// workload leaves its pair 2996-2997 untouched.
TEST(ExerciseValues, BlankEntriesLeaveTheSamplesAndBadOnesAreReported) {
  struct Case {
    const char* text;
    bool present;
    int value;
    bool rejected;
  };
  const Case cases[] = {{"", false, 0, false},       {"   ", false, 0, false}, {"0", true, 0, false},
                        {"65535", true, 65535, false}, {"abc", false, 0, true},  {"12a", false, 0, true},
                        {"-5", false, 0, true},        {"65536", false, 0, true}, {"1.5", false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExerciseEntries e;
    e.workload = c.text;
    const ExerciseValues v = ParseExerciseValues(e);
    EXPECT_EQ(v.workload.has_value(), c.present);
    if (c.present) {
      EXPECT_EQ(*v.workload, c.value);
    }
    EXPECT_EQ(v.rejected.size(), c.rejected ? 1 : 0);
    ChannelSamples aux;
    aux.fill(999);
    PutExerciseValues(aux, v);
    if (!c.present) {
      EXPECT_EQ(aux[2996], 999);
      EXPECT_EQ(aux[2997], 999);
    }
  }
}

// Day_month_year, then hour_minute_second, each zero-padded, with ".ecg" appended.
TEST(RecordingFileName, DateAndTimeWithUnderscores) {
  EXPECT_EQ(RecordingFileName(QDateTime(QDate(2009, 2, 3), QTime(14, 5, 9))), "03_02_2009 14_05_09.ecg");
}

// A link at a new recording's name, whatever it leads to, is a taken name:
// the recording is stored under the next free name, the link and what it
// leads to stay as they were.
TEST(RecordingFileName, ALinkAtTheNameIsATakenName) {
  // The loop runs once with a link to an existing recording and once with a link to a file that
  // does not exist.
  testing::TempPrefix prefix;
  const QString dir = prefix.Path() + "/c/Work";
  const QDateTime when(QDate(2009, 2, 3), QTime(14, 5, 9));
  const QString other = prefix.WriteFile("c/Work/other.ecg", "a recording");
  for (const QString& target : {other, dir + "/gone.ecg"}) {
    SCOPED_TRACE(target.toStdString());
    // Both names are cleared first, so each pass makes its link anew and finds the "_2" name free.
    QFile::remove(dir + "/03_02_2009 14_05_09_2.ecg");
    QFile::remove(dir + "/03_02_2009 14_05_09.ecg");
    ASSERT_TRUE(QFile::link(target, dir + "/03_02_2009 14_05_09.ecg"));
    QString name;
    EXPECT_NO_THROW(name = StoreNewRecordingFile(dir, when, "a record").name);
    EXPECT_EQ(name, "03_02_2009 14_05_09_2.ecg");
    EXPECT_EQ(ReadWholeFile(dir + "/" + name), "a record");
    EXPECT_EQ(QFileInfo(dir + "/03_02_2009 14_05_09.ecg").symLinkTarget(), target);
    EXPECT_EQ(ReadWholeFile(other), "a recording");
    EXPECT_FALSE(QFileInfo::exists(dir + "/gone.ecg"));
  }
}

// Languages are numbered 1 to 4 here, and the text must be non-empty in each.
TEST(BatteryWarning, TextExistsInEveryLanguage) {
  for (int taal = 1; taal <= 4; ++taal) EXPECT_FALSE(StringText(StringId(126, taal)).isEmpty()) << taal;
}


// Recording into C:\DATA, generation 1, every lead at 2000.
std::unique_ptr<AppState> DataFolderState() {
  // The session finds C:\DATA as <prefix>/c/data, the folder each test makes first.
  auto state = std::make_unique<AppState>();
  state->settings.WorkDir = "C:\\DATA";
  state->settings.EcgType = 1;
  for (int lead : kRecorderChannels) state->LeadBuffers[lead].fill(2000);
  return state;
}

// MON chosen at a fixed time.
void BeginMon(RecordingSession& session) {
  session.now = [] { return QDateTime(QDate(2010, 5, 6), QTime(7, 8, 9)); };
  session.Begin();
  session.ChooseMode(RecordingMode::Mon);
}

TEST(RecordWriter, ARecordIsWrittenWholeOrNotAtAll) {
  testing::TempPrefix prefix;
  ASSERT_TRUE(MakeFolders(prefix.Path() + "/c/data"));
  auto state = DataFolderState();
  RecordingSession session(*state);
  BeginMon(session);
  ExerciseEntries entries;
  entries.workload = "150";
  session.WriteRecord(entries);
  const QString path = session.HostFilePath();
  ASSERT_EQ(FileSize(path), kEcgRecordSize);
  {
    // While this limit is in scope, the file can grow by only 1000 bytes, so the second record
    // fails partway through its write.
    testing::FileSizeLimit limit(kEcgRecordSize + 1000);
    EXPECT_THROW(session.WriteRecord(entries), InOutError);
  }
  // The failed write must leave the file at one record and the count at 1.
  EXPECT_EQ(FileSize(path), kEcgRecordSize);  // nothing of the failed record stays
  EXPECT_EQ(session.RecordsWritten(), 1);
  entries.workload = "175";
  // This record must start right at kEcgRecordSize, so it decodes from that slice.
  session.WriteRecord(entries);  // lands where the failed one should have been
  const QByteArray bytes = ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 2 * kEcgRecordSize);
  const EcgRecordData second = DecodeRecord(QByteArrayView(bytes).sliced(kEcgRecordSize));
  EXPECT_EQ(TailPair(second.Channels[kChannelAux], kTailWorkload), 175);
  EXPECT_EQ(FixedFieldToTrimmedString(second.Text.HeaderLines[0]), "Watt 175");
  EXPECT_EQ(FixedFieldToTrimmedString(second.Text.HeaderLines[9]), "06/05/2010 07:08:09");
  // Closing must add the recording to the index without errors.
  const CloseOutcome closed = session.Close(false);
  EXPECT_TRUE(closed.indexed);
  EXPECT_TRUE(closed.errors.isEmpty());
}

// The file of a new recording appears with its first whole record: another
// program looking at the folder all the while (a reindex, which deletes
// empty recordings) never finds it empty or in the making, and no temporary
// file of it stays.
TEST(RecordWriter, ANewRecordingFileAppearsWithItsFirstRecord) {
  testing::TempPrefix prefix;
  const QString folder = prefix.Path() + "/c/data";
  ASSERT_TRUE(MakeFolders(folder));
  const QString done = folder + "/.done";
  // Process 0 watches the folder and process 1 records. Each returns 0 on success.
  const std::vector<int> failures = testing::RunInChildProcesses(
      2,
      [&](int program) {
        try {
          if (program == 0) {
            // Looks until the recording is closed: each file seen is whole.
            for (bool last = false; !last;) {
              // `done` is read before the listing, so after the writer creates it there is still
              // one full scan of the final folder.
              last = FileExists(done);
              for (const QString& name : ListFiles(folder, "*.ecg")) {
                // Any .ecg file smaller than one record means the watcher saw it empty or half
                // written.
                if (FileSize(folder + "/" + name) < kEcgRecordSize) return 1;
              }
            }
            return 0;
          }
          auto state = DataFolderState();
          RecordingSession session(*state);
          BeginMon(session);
          session.WriteRecord(ExerciseEntries());
          const bool indexed = session.Close(false).indexed;
          QFile marker(done);
          // The marker is written only after Close has indexed the recording. Its name does not
          // match *.ecg, so the watcher never counts it.
          return indexed && marker.open(QIODevice::WriteOnly) ? 0 : 1;
        } catch (const PlatformError& e) {
          std::fprintf(stderr, "program %d: %s\n", program, qPrintable(e.Message()));
          return 1;
        }
      });
  EXPECT_EQ(failures, std::vector<int>(2, 0));
  EXPECT_EQ(ListFiles(folder, "*.ecg").size(), 1);
  // No hidden or plain file whose name contains ".vantrel-tmp" may remain.
  EXPECT_EQ(QDir(folder).entryList(QDir::Hidden | QDir::Files).filter(".vantrel-tmp"), QStringList());
}

}  // namespace
}  // namespace vantrel
