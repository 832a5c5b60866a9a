#pragma once
// The recording window's work without the window: the port's line settings,
// the acquisition cycle one block per timer tick, the record built from the
// lead buffers (stretching, re-basing, exercise values, header lines) and
// appended to the new recording file, the index line, the lead means and the
// settings the window stores when it closes.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "acquisition/exercise_averaging.h"
#include "acquisition/frame_decoders.h"
#include "acquisition/slope_averages.h"
#include "platform/binary_file.h"
#include "platform/serial_port.h"
#include "core/app_state.h"
#include "core/ecg_record_format.h"
#include "core/recording_index.h"

namespace vantrel {

// --- line settings -----------------------------------------------------------

// The device, baud rate and parity the window opens the recorder with: the
// ComportDriver setting when its trimmed text is not empty, else COM<comport>;
// 57600 only when asked for, else 115200; parity 1 space, 2 as the device has
// it, else none. Throws InOutError when the name maps to no device.
SerialSettings RecorderLineSettings(const QString& comportDriver, int comport, int baudrate, int parity);

// --- samples ---------------------------------------------------------------

// The test wave of T for generation 2 recorders, which send no auxiliary
// channel: a 150-sample step pattern repeated over samples 0..3000.
void FillTestWave(LeadSamples& t);

// Generation 0 records 2250 samples in 10 s: each stored channel is stretched
// in place to 3000 (x[i] := y[3i div 4], i = 0..3000).
void StretchGeneration0(LeadBufferSet& leads);

// Samples 0..2999 of a channel as written: m = the minimum of samples 80..2900;
// every sample >= m becomes sample - m + 60, the others stay.
ChannelSamples RebasedChannel(const LeadSamples& x);

// Mean of samples 2450..2900 of each array (451 samples summed, divided by
// 450). III, aVR, aVL and aVF are taken from I and II (the window never fills
// those arrays), as the loaders derive them.
std::array<int32_t, kLeadCount> ComputeLeadMeans(const LeadBufferSet& leads);

// --- exercise values ---------------------------------------------------------

// What the bottom panel holds when a record is written.
struct ExerciseEntries {
  QString workloadCaption = QStringLiteral("Watt");        // Label8
  QString workload;                                        // Edit1
  QString bloodPressureCaption = QStringLiteral("RR");     // Label16
  QString bloodPressureFirst;                              // Edit2
  QString bloodPressureSecond;                             // Edit3
  QString conclusionCaption = QStringLiteral("BESLUIT");   // Label17
  QString conclusion;                                      // Edit4
  QString heartRate;                                       // Label15
};

// The numbers of the auxiliary channel's tail; empty for a blank entry or one
// that is not a whole number from 0 to 65535 (the pair holds 16 bits).
struct ExerciseValues {
  std::optional<int> secondBloodPressure;  // 2992, 2993
  std::optional<int> firstBloodPressure;   // 2994, 2995
  std::optional<int> workload;             // 2996, 2997
  std::optional<int> heartRate;            // 2998, 2999
  QStringList rejected;  // one text per entry that was not blank and not a number
};
ExerciseValues ParseExerciseValues(const ExerciseEntries& entries);
// What the window says of entries left out of a stored record.
QString RejectedEntriesText(const QStringList& rejected);
// Writes the pairs of the values present; the others keep their samples.
void PutExerciseValues(ChannelSamples& aux, const ExerciseValues& values);

// --- file names and the index --------------------------------------------

// RecordingFileName and AddRecordingToIndex are in core/recording_index.h.
// A new recording file takes that name, or when a file of that name (any
// case) exists already, the first free of "<name>_2.ecg", "<name>_3.ecg", ...
// The first of those names that no file in hostDir takes (any case).
QString FreeRecordingFileName(const QString& hostDir, const QDateTime& when);
// Stores `firstRecord` as a new recording file of hostDir that appears with
// it whole, never empty nor in the making (WriteNewFileUnderFreeName), under
// the first of those names that no entry takes, so that neither a second
// recording in the same second nor another program's file is replaced;
// beforeName(name) runs before the file takes a name (the recording window
// leaves its index change for it there). Returns the file, open for the
// records that follow, and its name. Throws InOutError when it cannot.
struct NewRecordingFile {
  BinaryFile file;
  QString name;
};
NewRecordingFile StoreNewRecordingFile(const QString& hostDir, const QDateTime& when, const QByteArray& firstRecord,
                                       const std::function<void(const QString& name)>& beforeName = {});

// What an exercise header line (Watt, RR, conclusion) longer than its 80
// characters keeps: the fixed-field rule's first character, or its first 80.
enum class LongExerciseLine { FirstCharacter, Cut };

// The new recording file of a recording window. Named when a mode is chosen:
// WorkDir becomes the current directory, the file takes a free name after
// that moment and CurrentEcgFile that name. The file itself appears with its
// first whole record (StoreNewRecordingFile), so that a window closed
// without one, or killed at any moment, leaves no empty recording behind.
// Its index change is left before the file takes its name and held while it
// is written, so that a window killed or stopped while it records leaves the
// index right at its next write; where the change cannot be left (a full
// disk) nothing is recorded. Finish completes and indexes it, or, without a
// record, gives CurrentEcgFile back.
class WindowRecordingFile {
 public:
  explicit WindowRecordingFile(AppState& state) : state_(state) {}
  WindowRecordingFile(const WindowRecordingFile&) = delete;
  WindowRecordingFile& operator=(const WindowRecordingFile&) = delete;

  // "&ECG" or "&MON" chosen: the file named (Name); an ECG then clears
  // DialogCancelled and MonModeActive. Throws InOutError when WorkDir cannot
  // be used; then nothing is named and the flags stay.
  void ChooseMode(const QDateTime& when, bool ecg);
  // Keeps a name it has. Throws InOutError when WorkDir cannot be used; then
  // nothing is named.
  void Name(const QDateTime& when);
  bool Named() const { return named_; }
  // Throws InOutError when no file is named.
  void RequireName() const;
  // Bewaren: the record of the lead buffers as they stand (BuildWindowRecord)
  // appended. Returns the exercise entries left out of it. Throws InOutError
  // (no file named, or the write failed; nothing of it stays).
  QStringList WriteRecord(bool exercise, const ExerciseEntries& entries, const QDateTime& when,
                          LongExerciseLine longLines);
  // Writes `record` as record RecordsWritten() (AppendWindowRecord), the
  // first one as the new file under the first free name
  // (StoreNewRecordingFile), which CurrentEcgFile then takes. Throws
  // InOutError; nothing of a failed record stays.
  void Append(const QByteArray& record);
  int RecordsWritten() const { return recordsWritten_; }
  const QString& HostPath() const { return hostPath_; }

  struct End {
    bool discarded = false;  // no record: nothing left, CurrentEcgFile given back
    bool indexed = false;    // completed and its index line saved
  };
  // The file closed (synced first when it holds records); a sync or index
  // failure is appended to `errors`. A file with a record becomes
  // NewRecordingPath (also when its index line could not be saved); without
  // one NewRecordingPath is emptied, and an ECG sets DialogCancelled again.
  // Nothing happens to a file not named.
  End Finish(QStringList& errors);

 private:
  AppState& state_;
  bool named_ = false;
  bool ecg_ = false;
  int recordsWritten_ = 0;
  BinaryFile file_;
  QString hostDir_;
  QDateTime nameTime_;
  QString hostPath_;
  QString previousEcgFile_;
  std::optional<LeftIndexChange> indexChange_;
};

// --- the record ------------------------------------------------------------

struct WindowRecord {
  QByteArray bytes;      // one whole record
  QStringList rejected;  // exercise entries left out (ParseExerciseValues)
};
// The record a recording window appends (Bewaren), from the lead buffers as
// they stand: each channel re-based, RefPoints all 1 (also in EcgHeader), in
// exercise mode the tail pairs and header lines 1..3 from the entries, header
// line 10 the date and time `when`, line 11 the user and a blank (both also
// left in EcgHeader).
WindowRecord BuildWindowRecord(AppState& state, bool exercise, const ExerciseEntries& entries,
                               const QDateTime& when, LongExerciseLine longLines);
// Writes the record as record `index` of the open file in one write; on
// failure the file is cut back to the records before it and InOutError
// thrown.
void AppendWindowRecord(BinaryFile& file, const QString& hostPath, int index, const QByteArray& bytes);

// --- the session -----------------------------------------------------------

enum class RecordingMode { None, Ecg, Mon };

// A lead triple chosen in "Show" (item 0..7; another counts as 0): from now
// on the exercise passes are averaged (MonModeActive := 1). Returns the item.
int ChooseExerciseTriple(AppState& state, int item);

struct TickInputs {
  bool pixels = false;      // the "Pixels" box
  bool save = true;         // the "Save" box (exercise mode)
  ExerciseEntries entries;  // exercise mode
};

struct TickOutcome {
  bool ran = false;              // a block was asked for
  QString readError;             // the block ended early; it is read again next tick
  bool recordComplete = false;   // the tick finished a record (every tick in preview)
  bool ecgDone = false;          // the 10-second ECG is written: close the window
  bool averaged = false;         // exercise record: the averages and the rate are new
  int detectedRate = 0;          // the detector's rate behind the averages' window (0: none)
  // With slope-beat averages: whether a beat was found (SlopeSums hold them).
  bool slopeAverageFound = false;
  bool recordWritten = false;
  QStringList rejectedEntries;   // exercise entries left out of the written record
};

struct CloseOutcome {
  bool batteryLow = false;  // generations 0 and 1: below 7 V
  QString batteryWarning;   // then text 126 of the current language
  bool indexed = false;    // the file was completed and its index line saved
  QStringList errors;      // settings or index that could not be written
};

class RecordingSession {
 public:
  explicit RecordingSession(AppState& state);
  ~RecordingSession();
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  // Clock of the file names and header line 10 (tests fix it).
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // Bounds of the recorder reads.
  DecoderLimits limits;
  int screenHeight = 768;
  FrameSink* sink = nullptr;  // what the readers draw

  // The window's first activation: DialogCancelled := 1, nothing recorded
  // yet; where the program keeps HIGHRES, its stored value (default 1).
  void Begin();
  // Takes the opened port: 27 bytes read and dropped, a 10 ms pause, the test
  // wave for generation 2.
  void AttachPort(std::unique_ptr<SerialPort> port);
  bool PortOpen() const { return port_ != nullptr; }

  // "&ECG" or "&MON": names the file after the date and time (a free name)
  // and creates it in WorkDir. Throws InOutError when it cannot.
  void ChooseMode(RecordingMode mode);
  // A lead triple chosen (item 0..7).
  void ChooseTriple(int item);

  // One timer tick after the messages were processed: "A", one block, and
  // what a complete record asks for.
  TickOutcome Tick(const TickInputs& inputs);

  // The close routine (at most once): lead means, settings, port closed (or,
  // where the opener closes it, its DTR and RTS lowered), the recording file
  // completed and indexed.
  CloseOutcome Close(bool pixels);
  bool Closed() const { return closed_; }
  // Closes the port whoever closes it; safe to repeat.
  void ClosePort() { port_.reset(); }

  RecordingMode Mode() const { return mode_; }
  int BlockStart() const { return blockStart_; }
  int RecordSamples() const { return recordSamples_; }
  int ShownTriple() const { return shownTriple_; }
  bool TripleChosen() const { return tripleChosen_; }
  int ExerciseSeconds() const { return exerciseSeconds_; }
  int LiveHeartRate() const { return liveHeartRate_; }
  // The HIGHRES value the window holds (1 until a generation-2 block clears it).
  int HighRes() const { return highRes_; }
  const SlopeAverageSet& SlopeSums() const { return slopeSums_; }
  int RecordsWritten() const { return file_.RecordsWritten(); }
  const QString& HostFilePath() const { return file_.HostPath(); }
  DecoderState& Decoder() { return decoder_; }

  // Appends one record built from the buffers (Bewaren). Exercise entries
  // apply in MON mode. Nothing of the record stays in the file when the write
  // fails (InOutError).
  QStringList WriteRecord(const ExerciseEntries& entries);

 private:
  AppState& state_;
  std::unique_ptr<SerialPort> port_;
  DecoderState decoder_;
  RecordingMode mode_ = RecordingMode::None;
  int blockStart_ = 0;
  int recordSamples_ = 0;
  int shownTriple_ = 0;
  bool tripleChosen_ = false;
  int exerciseSeconds_ = 0;
  int liveHeartRate_ = 72;
  int highRes_ = 1;
  SlopeAverageSet slopeSums_{};
  bool recordCompleted_ = false;  // a whole record came in during this window
  bool closed_ = false;
  WindowRecordingFile file_{state_};
};

}  // namespace vantrel
