/*
 * Three fixed program profiles are built at compile time, and ProfileOf hands out the one for a
 * Build. kVantrel32 spells out every field; kVantrel32N and kVantrel16 each start as a copy of it
 * and change only the fields they differ in. Any field a derived profile does not assign keeps
 * kVantrel32's value. The profiles are namespace-scope constants, so the reference ProfileOf
 * returns stays valid for the whole run.
 */
#include "core/program_profile.h"

namespace vantrel {

namespace {

// The base profile that both others copy. Changing a value here also changes it in kVantrel32N and
// kVantrel16 unless they assign that field themselves. Designated initializers must follow the
// order in which ProgramProfile declares its members, so a new field has to be added here in that
// order.
constexpr ProgramProfile kVantrel32{
    .build = Build::Vantrel32,
    .name = "Vantrel32",
    .stringOverlay = nullptr,
    .lastTextBlock = 4,
    .splashIntervalMs = 300,
    .splashWidth = 412,
    .splashHeight = 273,
    .defaultEcgType = 1,
    .alwaysReadsIdentXml = false,
    .interfaceChoiceTakesEffectAtOnce = false,
    .patientWindowShowsUser = true,
    .leadIBaselineOverSixSamples = false,
    .hasSetupProtocolMenuItem = false,
    .viewerHasOwnMenu = false,
    .viewerRefRemeasures = false,
    .setupLabelsPortWithLabel6 = false,
    .wordsRecordingModeHint = false,
    .recordsFromParallelPort = false,
    .defaultPrinterIndex = 0,
    .compactSetupWindow = false,
    .dialogsWordedByProgram = false,
    .multiViewShowsProtocolOnce = false,
    .multiViewClosesAtOnce = false,
    .directoryCommandReindexesOnChangeOnly = false,
    .comparatorRunEndsWithHistograms = false,
    .protocolQtHint = "320-400",
    .newRecordingEcgType = -1,
    .recording =
        {
            .timerIntervalMs = 250,
            .traceRowDivisor = 11,
            .spikeLimitI = 700,
            .spikeLimitOthers = 800,
            .spikeLimitV6 = 800,
            .spikeLimitAux = 600,
            .spikeCheckFrom = 4,
            .usesLeadMeans = true,
            .usesBaudrateSetting = true,
            .usesParitySetting = true,
            .processesMessagesInTick = true,
            .resendsForFrameStart = true,
            .colouredRateLabels = true,
            .pixelModeWrittenEveryClose = false,
            .tripleItem0ShowsTripleLabels = false,
            .testWaveOnlyForGeneration2 = false,
            .stopsOnReadFailure = false,
            .slopeBeatAverages = false,
            .highResInsteadOfPixels = false,
            .sensitivitySpin = false,
            .lateSmoothedLiveView = false,
            .d3TraceRaise = 0,
            .tripleItem0AlsoNamesAverages = false,
            .conclusionCaptionFromTexts = false,
            .portClosedByOpener = false,
        },
    .setup =
        {
            .listsParallelPorts = true,
            .showsRecorderGeneration = true,
            .reachesLineSettings = true,
            .printerNameLabel = false,
            .captionsFromTexts = false,
            .switchesOffDirectStart = false,
        },
    .referencePoints =
        {
            .detector = ReferenceDetector::ThreeLevelChecks,
            .paintedQtUpperMs = 420,
            .clicksIgnoreButton = false,
        },
    .heartRate =
        {
            .countingMaxFreqDefault = 300,
            .rhythmMaxFreqDefault = 260,
        },
    .protocolWindow =
        {
            .qtcUpperMs = 460,
            .normalEcgSuffix = " ",
            .confirmationWritesRewriteLayout = false,
            .hasMenuAndComparator = true,
        },
    .mainWindow =
        {
            .siblingProgram = "Vantrel16.exe",
            .hasHiddenButtons = true,
            .checksPrinterAtStart = true,
            .helpFilePerLanguage = false,
            .deletesLastRecordings = false,
            .activationReadsIdentFile = false,
            .aboutTextEnglishOrFrench = false,
            .designCaption = nullptr,
        },
    .printing =
        {
            .page5LabelsOnTraceRows = false,
            .averagedPageFromSlopeBeats = false,
            .averagedWindowWithoutTimer = false,
            .chooserPicksPrinter = true,
        },
};

// The lambda is called at once inside a constant expression, so the copy and all its changes are
// worked out at compile time. Groups left untouched stay as in kVantrel32: for example mainWindow,
// so siblingProgram remains "Vantrel16.exe".
constexpr ProgramProfile kVantrel32N = [] {
  ProgramProfile p = kVantrel32;
  p.build = Build::Vantrel32N;
  p.name = "Vantrel32N";
  p.defaultEcgType = 2;
  p.interfaceChoiceTakesEffectAtOnce = true;
  p.leadIBaselineOverSixSamples = true;
  p.hasSetupProtocolMenuItem = true;
  p.multiViewShowsProtocolOnce = true;
  p.multiViewClosesAtOnce = true;
  p.directoryCommandReindexesOnChangeOnly = true;
  p.comparatorRunEndsWithHistograms = true;
  p.protocolQtHint = "320-420";
  // Every recording reads generation-2 frames.
  p.newRecordingEcgType = 2;
  // Only some spike limits change: V6 goes from 800 to 1200 and Aux from 600 to 800, while
  // spikeLimitI stays 700 and spikeLimitOthers stays 800.
  p.recording.spikeLimitV6 = 1200;
  p.recording.spikeLimitAux = 800;
  p.recording.spikeCheckFrom = 7;
  p.recording.usesBaudrateSetting = false;
  p.recording.highResInsteadOfPixels = true;
  p.recording.sensitivitySpin = true;
  p.recording.lateSmoothedLiveView = true;
  p.recording.d3TraceRaise = 128;
  p.recording.tripleItem0AlsoNamesAverages = true;
  p.recording.conclusionCaptionFromTexts = true;
  p.recording.portClosedByOpener = true;
  // The setup group is changed one field at a time, so any setup field not named here keeps
  // kVantrel32's value.
  p.setup.listsParallelPorts = false;
  p.setup.showsRecorderGeneration = false;
  p.setup.reachesLineSettings = false;
  p.setup.printerNameLabel = true;
  p.setup.captionsFromTexts = true;
  p.setup.switchesOffDirectStart = true;
  return p;
}();

// Vantrel16 copies kVantrel32, not kVantrel32N. So although its defaultEcgType is 2, as in
// kVantrel32N, its newRecordingEcgType stays -1 and its spikeCheckFrom stays 4.
constexpr ProgramProfile kVantrel16 = [] {
  ProgramProfile p = kVantrel32;
  p.build = Build::Vantrel16;
  p.name = "Vantrel16";
  p.stringOverlay = ":/resources/strings_vantrel16.txt";
  p.lastTextBlock = 6;
  p.splashIntervalMs = 900;
  p.splashWidth = 503;
  p.splashHeight = 303;
  p.alwaysReadsIdentXml = true;
  p.patientWindowShowsUser = false;
  p.viewerHasOwnMenu = true;
  p.setupLabelsPortWithLabel6 = true;
  p.wordsRecordingModeHint = true;
  p.recordsFromParallelPort = true;
  p.defaultEcgType = 2;
  p.defaultPrinterIndex = -1;
  p.compactSetupWindow = true;
  p.dialogsWordedByProgram = true;
  // Vantrel16 uses a 200 ms recording timer instead of 250, and a trace row divisor of 12 instead
  // of 11.
  p.recording.timerIntervalMs = 200;
  p.recording.traceRowDivisor = 12;
  p.recording.spikeLimitI = 400;
  p.recording.spikeLimitOthers = 500;
  p.recording.spikeLimitV6 = 500;
  p.recording.spikeLimitAux = 500;
  p.recording.usesLeadMeans = false;
  p.recording.usesBaudrateSetting = false;
  p.recording.usesParitySetting = false;
  p.recording.processesMessagesInTick = false;
  p.recording.resendsForFrameStart = false;
  p.recording.colouredRateLabels = false;
  p.recording.pixelModeWrittenEveryClose = true;
  p.recording.tripleItem0ShowsTripleLabels = true;
  p.recording.testWaveOnlyForGeneration2 = true;
  p.recording.stopsOnReadFailure = true;
  // Assigning a braced list replaces the whole group. A member left out of the braces would not
  // keep kVantrel32's value; it would get its default member initializer or be value-initialized.
  // That is why all three members are named.
  p.referencePoints = {.detector = ReferenceDetector::PLevelCheck, .paintedQtUpperMs = 400, .clicksIgnoreButton = true};
  p.heartRate = {.countingMaxFreqDefault = 220, .rhythmMaxFreqDefault = 220};
  // Like referencePoints, this group is replaced as a whole. hasMenuAndComparator becomes false
  // here, where kVantrel32 has true.
  p.protocolWindow = {.qtcUpperMs = 440,
                      .normalEcgSuffix = " ?",
                      .confirmationWritesRewriteLayout = true,
                      .hasMenuAndComparator = false};
  p.viewerRefRemeasures = true;
  p.printing.page5LabelsOnTraceRows = true;
  p.printing.averagedPageFromSlopeBeats = true;
  p.printing.averagedWindowWithoutTimer = true;
  p.printing.chooserPicksPrinter = false;
  p.recording.slopeBeatAverages = true;
  // kVantrel32 sets reachesLineSettings to true, so without this line Vantrel16 would inherit
  // true.
  p.setup.reachesLineSettings = false;  // the rest of its window is compactSetupWindow
  p.mainWindow.siblingProgram = "Vantrel32.exe";
  p.mainWindow.hasHiddenButtons = false;
  p.mainWindow.checksPrinterAtStart = false;
  p.mainWindow.helpFilePerLanguage = true;
  p.mainWindow.deletesLastRecordings = true;
  p.mainWindow.activationReadsIdentFile = true;
  p.mainWindow.aboutTextEnglishOrFrench = true;
  p.mainWindow.designCaption = "1234";  // kept while Taal is 5 or 6
  return p;
}();

}  // namespace

// Every enumerator of Build has its own case. Vantrel32 breaks out to the final return, and any
// value outside the listed enumerators also ends there, so the result is kVantrel32 in both cases.
const ProgramProfile& ProfileOf(Build build) {
  switch (build) {
    case Build::Vantrel32N: return kVantrel32N;
    case Build::Vantrel16: return kVantrel16;
    case Build::Vantrel32: break;
  }
  return kVantrel32;
}

}  // namespace vantrel
