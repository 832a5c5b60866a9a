#pragma once
// The program's working data: what every window reads and writes. One object
// per program run (and one per test), handed to every window by reference.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/file_version.h"
#include "platform/paths.h"
#include "core/build.h"
#include "core/maker_info.h"

namespace vantrel {

// The program's name ("Vantrel32").
QString BuildName(Build build);

constexpr int kLeadCount = 13;        // I, II, III, aVR, aVL, aVF, V1..V6, auxiliary
constexpr int kLeadSamples = 3001;    // samples 0..3000; 0..2999 are the record
constexpr int kRecordSamples = 3000;
constexpr int kHeaderLineCount = 11;
constexpr int kHeaderLineWidth = 80;

// Lead numbers counted from 0 in LeadBuffers order.
enum LeadIndex : int {
  kLeadI = 0, kLeadII, kLeadIII, kLeadAVR, kLeadAVL, kLeadAVF,
  kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6, kLeadAux
};

// The short name of lead number 1..12 as lists, tables and labels show it
// ("D1", "D2", "D3", "AVR", "AVL", "AVF", "V1" .. "V6"); empty for another number.
QString LeadShortName(int lead);

using LeadSamples = std::array<uint16_t, kLeadSamples>;
using LeadBufferSet = std::array<LeadSamples, kLeadCount>;

// A fixed-width 8-bit text field as stored in the record (Windows-1252,
// blank-padded, no terminator).
template <int N>
using CharField = std::array<char, N>;

// The text part of a record: patient fields and header lines.
struct EcgTextBlock {
  CharField<30> PatientName{};
  CharField<20> PatientFirstName{};
  CharField<10> PatientBirthDate{};
  CharField<20> PatientNumber{};
  std::array<CharField<kHeaderLineWidth>, kHeaderLineCount> HeaderLines{};
};

// The non-sample part of the current record.
struct EcgHeaderData : EcgTextBlock {
  std::array<int32_t, 7> RefPoints{1, 1, 1, 1, 1, 1, 1};
};

struct MultiView;
struct ProgramProfile;
struct Settings;
class WindowRegistry;

// The settings, the profile and the window registry are reached through
// the state but declared in headers of their own: a file that uses one
// includes that header, so a new settings key or profile flag rebuilds only
// the files that use them.
struct AppState {
  explicit AppState(Build b = Build::Vantrel32);
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  Build build;
  // The running program's differences (core/program_profile.h).
  const ProgramProfile& Profile() const;

 private:
  std::unique_ptr<Settings> ownedSettings_;
  std::unique_ptr<WindowRegistry> ownedWindows_;

 public:
  // The windows this program opens from its commands; the program fills it
  // at start (app/program_definition.h, core/window_registry.h).
  WindowRegistry& windows;

  // Where relative file names resolve; never the process's own directory.
  CurrentDirectory currentDir;

  // --- the current recording -------------------------------------------
  LeadBufferSet LeadBuffers{};
  LeadBufferSet CompareLeadBuffers{};
  EcgHeaderData EcgHeader{};
  std::array<int32_t, 6> CurrentRefPoints{1, 1, 1, 1, 1, 1};
  EcgTextBlock DutchTexts{};
  EcgTextBlock EnglishTexts{};
  EcgTextBlock FrenchTexts{};
  int HeartRate = 0;
  uint8_t PWavePresent = 0;
  QString CurrentEcgFile;
  // The recording file as this program last read it for a command (the
  // loaders of core/recording_loader.h), read a record of it to show since
  // (paging, while it still held the recording) or wrote into it since
  // (core/record_update.h): its host path, its version, its size and the
  // bytes of the record on screen (from the record's first byte at
  // recordOffset), as this program read or wrote them; empty before the
  // first load. What a command prints, stores or deletes must come from
  // a file that still holds this recording (core/recording_check.h).
  struct LoadedRecording {
    QString hostPath;
    FileVersion version;
    qint64 size = 0;
    qint64 recordOffset = 0;
    QByteArray record;
  } loadedRecording;
  // The records windows took their entries from and keep while the record is
  // read again for showing (the protocol window's: core/record_update.h),
  // each taking in what this program's own writes into it change.
  std::vector<std::weak_ptr<LoadedRecording>> recordsReadAs;
  // The version each recording file had after this program's last write
  // into it, one per file (device and inode): no check ever takes this
  // program's own write for another program's (core/recording_check.h).
  QList<FileVersion> ownRecordingWrites;
  int RecordIndex = 0;
  int PageOffset = 0;
  int PageCount = 0;
  std::array<int, 61> RPeaks{};
  std::array<int, 61> RPeakMarks{};
  int RPeakCount = 0;
  uint8_t IrregularRhythm = 0;
  std::array<std::array<int32_t, 12>, 8> LeadMeasurements{};
  std::array<std::array<int32_t, 12>, 5> HintThresholds{};
  std::array<std::array<uint16_t, 301>, 3> AverageBeats{};
  // The parallel-port program's first five beats of the buffer
  // (core/slope_beats.h); 99 where none was found.
  std::array<int32_t, 5> AverageRPeaks{99, 99, 99, 99, 99};
  // Until the first recording stores its Mean keys, the means are the
  // recorder's mid-scale baseline (its samples run from 0 to 4095), so the
  // live traces of a new installation sit on their labels instead of 2048 / 8
  // pixels below them.
  std::array<int32_t, 13> LeadMeans = [] {
    std::array<int32_t, 13> means;
    means.fill(2048);
    return means;
  }();
  int DoublePeakValue = 1;
  QString FormulaText;

  // --- the settings globals (core/settings.h) ------------------------------
  Settings& settings;

  // --- the recording list ------------------------------------------------
  QStringList EcgIndexList;
  QStringList IndexFields;  // the fields of the index line split last

  // --- view state ----------------------------------------------------------
  int ViewMode = 20;
  int HighlightFrom = 100;
  int HighlightTo = 100;
  // The protocol window's hint segments: entry i belongs to line i of its
  // hint list (lead number 1..12, first and last sample); a click on a hint
  // copies one entry into ViewMode, HighlightFrom and HighlightTo.
  std::array<int32_t, 101> HighlightLeads{};
  std::array<int32_t, 101> HighlightStarts{};
  std::array<int32_t, 101> HighlightEnds{};
  int HighlightCount = 0;
  int RefEditOffset = 0;
  int SearchStartIndex = 0;

  // --- flags ---------------------------------------------------------------
  uint8_t AnalysisEnabled = 0;
  uint8_t DialogCancelled = 0;
  uint8_t MonModeActive = 0;
  uint8_t EcgArgument = 0;
  uint8_t EcgArgumentDone = 0;
  uint8_t MultiViewDone = 0;
  uint8_t StatisticsShown = 0;
  uint8_t ProtocolCancelled = 0;

  // --- the recording windows --------------------------------------------------
  // The host path of the recording file the last recording window made
  // (kept with a whole record, whether or not its index line could be
  // saved); empty when it made none. The new-recording command works on it.
  QString NewRecordingPath;

  // --- the main window's loader ----------------------------------------------
  // Loads the recording selected in the main window again, record
  // RecordIndex, as the main window's own commands do (only while its file
  // still holds the recording the row shows); false when there was nothing
  // to load (its message shown). Set by the main window while it
  // exists, for the windows opened over it; empty without one.
  std::function<bool()> loadSelectedRecording;
  // Told, with the list it had, whenever a change of the index
  // (ChangeIndexFile) replaced EcgIndexList: the main window shows the new
  // list in its grid at once, its selection kept on the same recording, so
  // that a row never points into a list the grid does not show. Set by the
  // main window while it exists.
  std::function<void(const QStringList& before)> indexListReplaced;
  // --- the population statistics -------------------------------------------
  // The selection of the last designer OK: the limits in key order E1..E18
  // (nine lower limits, then nine upper limits), the formula as typed
  // (FormulaText gets it normalised), and whether the designer was cancelled.
  std::array<int32_t, 18> SelectionLimits{};
  QString SelectionText;
  uint8_t DesignerCancelled = 0;
  // The last walk: grid rows (1-based) of the matching recordings, how many
  // rows it walked and whether the user stopped it.
  std::vector<int> StatisticsRows;
  int StatisticsWalked = 0;
  uint8_t StatisticsStopped = 0;

  // --- the command line ------------------------------------------------------
  QStringList Arguments;  // without the program name
  int SetPosRow = 0;
  // The application's help file as a Windows name; a program that chooses
  // it by language replaces it when the language changes.
  QString HelpFile = QString::fromLatin1(kHelpFile);

  // --- the patient looked up for a new recording ---------------------------
  QString LookupName;
  QString LookupFirstName;
  QString LookupBirthDate;
  QString LookupNumber;

  // --- the multi-window view ---------------------------------------------------
  // The open view (core/multi_view.h), or nullptr. Declared last, so that its
  // windows are destroyed while the rest of the state still stands.
  std::shared_ptr<MultiView> multiView;
};

}  // namespace vantrel
