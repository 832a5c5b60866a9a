#pragma once
// What the three programs do differently in the routines they share. A
// routine that differs by program reads the running program's profile in
// one place; the windows a program replaces are registered by its own
// start-up (app/program_definition.h), not tested for here.

#include <QString>

#include "core/build.h"

namespace vantrel {

// The single-page printed layouts' differences between programs.
struct SinglePagePrintProfile {
  // The 5-second page: the busy text "Busy..wait!", traces H / 30 below
  // their row, each label on its trace's row (3 k × H / 26).
  bool page5LabelsOnTraceRows;
  // The averaged-ECG page: the first four beats of the slope-curve detector
  // averaged over a window the stored reference points set, strips in
  // 28ths of H over a minimum base, a shorter auxiliary excerpt.
  bool averagedPageFromSlopeBeats;
  // The averaged-ECG window: a larger layout without the hidden button and
  // the closing timer.
  bool averagedWindowWithoutTimer;
  // The layout chooser shows and picks the printer (Edit1, PrinterButton).
  bool chooserPicksPrinter;
};

// The serial recording window's differences between programs.
struct RecordingWindowProfile {
  int timerIntervalMs;        // the poll timer
  int traceRowDivisor;        // trace row height = screen height div this
  int spikeLimitI;            // spike limits: lead I,
  int spikeLimitOthers;       // II and V1..V5,
  int spikeLimitV6;           // V6,
  int spikeLimitAux;          // T
  int spikeCheckFrom;         // the first sample index the spike check looks at
  bool usesLeadMeans;         // live traces offset by the lead means; the means computed and stored at closing
  bool usesBaudrateSetting;   // the port opened at Baudrate (else the recorder's 115200)
  bool usesParitySetting;     // the port opened with Parity (else none)
  bool processesMessagesInTick;  // a tick first processes pending messages
  bool resendsForFrameStart;  // generation 2: "B" sent and the wait goes on when a frame start does not come
  bool colouredRateLabels;    // seconds and heart rate on yellow
  bool pixelModeWrittenEveryClose;  // Pixelmode written in both modes (else with the means in ECG mode)
  bool tripleItem0ShowsTripleLabels;  // "D1 D2 V1-V6" labels its traces D2, V2, V5 and keeps T
  bool testWaveOnlyForGeneration2;    // the square-wave T fill only for EcgType 2 (else 2 and above)
  bool stopsOnReadFailure;    // a failed block stops the timer and offers Close (one message)
  // MON averages: the slope-curve detector's five beats (DetectBeats,
  // AverageRPeaks set to 99 when the window is created) summed and drawn as
  // the parallel-port window does; else the R-peak list's beats averaged.
  bool slopeBeatAverages;
  // No "Pixels" box and no pixel-mode readers; the HIGHRES setting is read
  // at activation (default 1), cleared by each generation-2 block and
  // written with the means when an ECG closes, in place of Pixelmode.
  bool highResInsteadOfPixels;
  // The sensitivity FREQSENS shown in Edit6 and stepped in memory by
  // SpinButton1 while recording.
  bool sensitivitySpin;
  // The nine-trace view without T, each lead drawn six samples late from a
  // copy that is smoothed when Filter is on (the buffers keep the raw
  // samples), from sample 36 on.
  bool lateSmoothedLiveView;
  int d3TraceRaise;           // pixels the D3 trace of "D1 D2 D3" sits above D2's row
  // "D1 D2 V1-V6" keeps the nine lead labels and also names its averages
  // D2, V2, V5; the three average labels sit over the averages.
  bool tripleItem0AlsoNamesAverages;
  bool conclusionCaptionFromTexts;  // the MON conclusion label is text 16 (else "Besluit"/"Conclusion")
  // Closing lowers RTS and DTR and leaves the port open; whoever opened the
  // window closes it once the window has returned.
  bool portClosedByOpener;
};

// What the setup window shows and stores differently.
struct SetupWindowProfile {
  bool listsParallelPorts;        // the port group's LPT1..LPT3 (else COM1..COM20 in 5 columns)
  bool showsRecorderGeneration;   // ECGTYPEGROUP and IMAGETYPEGROUP
  bool reachesLineSettings;       // AdvancedLabel opens the baud-rate and parity dialog
  // Printerlabel shows "  Printer:  " and the printer's name, and after a
  // printer choice text 30; Label6 is not there.
  bool printerNameLabel;
  // Button1, the preview and the port search are captioned from texts 141,
  // 82 and 143.
  bool captionsFromTexts;
  // Confirming writes DirectStartComparator = 0 (else the loaded value).
  bool switchesOffDirectStart;
};

// The automatic detection of a record's six reference points
// (analysis/reference_points.h): both search the first beat of a slope curve
// of the eight stored leads and check it on lead II.
enum class ReferenceDetector {
  // Passes 100 samples apart from 120, three lead-II level checks (P wave,
  // QRS, ST-T), the T end sought in every pass.
  ThreeLevelChecks,
  // Passes 10 samples apart from 100, the P-wave level check alone, a fixed
  // search threshold after the first pass, the T end sought once at the end.
  PLevelCheck,
};

// What the reference-point detection and its editor do differently.
struct ReferencePointsProfile {
  ReferenceDetector detector;
  int paintedQtUpperMs;  // the QT normal range the editor shows when it paints: 320 to this
  // Every mouse button marks alike: the selection moves on only with Advance
  // ticked, and the interval table is recomputed on every click (else a
  // right click always moves on and only a left click recomputes).
  bool clicksIgnoreButton;
};

// The heart-rate detection's MAXFREQ when the setting holds 0 (or less):
// the counting pass's and the rhythm pass's.
struct HeartRateProfile {
  int countingMaxFreqDefault;
  int rhythmMaxFreqDefault;
};

// What the protocol window does differently.
struct ProtocolWindowProfile {
  int qtcUpperMs;               // a QTc above this is shown red; the QTc field's hint is "<" this
  const char* normalEcgSuffix;  // after the normal-ECG text when no conclusion applies
  // The confirmation writes Protocol.txt in the layout of the side-by-side
  // view's rewrite (birth-date caption, axes as "caption : value" without
  // degree signs).
  bool confirmationWritesRewriteLayout;
  bool hasMenuAndComparator;    // the threshold grid, protocol editor, values table and comparator
};

// The main window's differences between programs.
struct MainWindowProfile {
  // The program the main window starts on the selected grid row (the
  // "Advanced" button, or the hidden sibling button), as a Windows name.
  const char* siblingProgram;
  bool hasHiddenButtons;          // the hidden test buttons and the hidden sibling-start button
  bool checksPrinterAtStart;      // "Please install first any printer" when the printer list is empty
  bool helpFilePerLanguage;       // the language switch also chooses the help file
  // Delete is allowed down to the last recording ("No Ecg found" when there
  // is none); otherwise it is refused below three recordings.
  bool deletesLastRecordings;
  // The activation takes the patient from the arguments and ident.xml
  // whatever Interfacing says, deletes ident.xml only when three or more
  // patient arguments decide, never selects the row of an .ecg argument and
  // never reindexes (there is no Indexeren setting).
  bool activationReadsIdentFile;
  bool aboutTextEnglishOrFrench;  // the about text: French for Taal 4, else English
  const char* designCaption;      // the caption before a language sets one; nullptr: none
};

struct ProgramProfile {
  Build build;
  const char* name;                    // "Vantrel32"
  const char* stringOverlay;           // its own wordings over the shared table; nullptr: none
  // The highest language block of its table: 4, or 6 with Portuguese and
  // Spanish, whose missing numbers read as the English text.
  int lastTextBlock;
  int splashIntervalMs;                // how long the start-up picture stays
  int splashWidth, splashHeight;       // the start-up picture's client area
  int defaultEcgType;                  // recorder generation before the settings name one
  bool alwaysReadsIdentXml;            // new recordings take the patient from ident.xml whatever Interfacing says
  bool interfaceChoiceTakesEffectAtOnce;  // the interface window's choice is used in memory on Quit
  bool patientWindowShowsUser;         // the patient window's user label
  bool leadIBaselineOverSixSamples;    // lead I's baseline measured over six samples
  bool hasSetupProtocolMenuItem;       // the Dutch menu's protocol item under Setup
  // The viewer keeps its own smaller menu (no shared menu texts): no
  // averaged-beat, ST-trend, 10-second, averaged or condensed print, PDF or
  // extract items and no sensitivity spin; "P&rint" follows the window's
  // width alone and "&Quit" stays on in the multi-window view.
  bool viewerHasOwnMenu;
  // The viewer's "Ref" loads the selected recording again after the editor
  // (unfiltered, with the points it stored) and, in the multi-window view,
  // has the protocol window measure them.
  bool viewerRefRemeasures;
  bool setupLabelsPortWithLabel6;      // the setup window's port texts go on Label6, not PortGroup
  bool wordsRecordingModeHint;         // the recording window's mode hint is worded by the program itself
  bool recordsFromParallelPort;        // Comport above 20 (LPT1..LPT3) records from the parallel-port recorder
  int defaultPrinterIndex;             // "Printer" when the settings file has none (-1: the default printer)
  // The smaller setup window: no port search, baud/parity dialog, comparator
  // directory or picture group, not localised again while open, the
  // printer's name in Label1; its OK neither forces the baud rate nor checks
  // the port, and writes no line settings.
  bool compactSetupWindow;
  // The user and patient dialogs caption some controls from the program's
  // own words by Taal (1 to 4; any other keeps the layout's), not from texts.
  bool dialogsWordedByProgram;
  // The multi-window view shows its protocol window once, after the viewer
  // and the rhythm strip (else also right after creating it).
  bool multiViewShowsProtocolOnce;
  // The multi-window view is ready to close as soon as it is open: a click
  // on the main window closes it without the protocol's OK, with a message
  // box "invisible" and one showing the patient's 30-character name field.
  bool multiViewClosesAtOnce;
  // The work-directory command reindexes only when the directory changed.
  bool directoryCommandReindexesOnChangeOnly;
  // A comparator run ends by drawing the calibration histograms (the lamp
  // button's view).
  bool comparatorRunEndsWithHistograms;
  const char* protocolQtHint;          // the protocol window's QT field: its normal range
  // The patient window's OK sets EcgType to this in memory before every new
  // recording (the file keeps its value); -1: not changed.
  int newRecordingEcgType;
  RecordingWindowProfile recording;    // the serial recording window's differences
  SetupWindowProfile setup;            // the setup window's differences
  ReferencePointsProfile referencePoints;
  HeartRateProfile heartRate;
  ProtocolWindowProfile protocolWindow;
  MainWindowProfile mainWindow;        // the main window's differences
  SinglePagePrintProfile printing;     // the single-page printed layouts' differences
};

const ProgramProfile& ProfileOf(Build build);

}  // namespace vantrel
