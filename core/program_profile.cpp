#include "core/program_profile.h"

namespace vantrel {

namespace {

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
    .loadsOwnSettingsOnly = false,
    .compactSetupWindow = false,
    .dialogsWordedByProgram = false,
    .returnsToMultiViewRow = false,
    .multiViewShowsProtocolOnce = false,
    .multiViewClosesAtOnce = false,
    .directoryCommandReindexesOnChangeOnly = false,
    .comparatorRunEndsWithHistograms = false,
    .protocolQtHint = "320-400",
    .recording =
        {
            .timerIntervalMs = 250,
            .traceRowDivisor = 11,
            .spikeLimitI = 700,
            .spikeLimitOthers = 800,
            .spikeLimitAux = 600,
            .usesLeadMeans = true,
            .usesLineSettings = true,
            .processesMessagesInTick = true,
            .resendsForFrameStart = true,
            .colouredRateLabels = true,
            .pixelModeWrittenEveryClose = false,
            .tripleItem0ShowsTripleLabels = false,
            .testWaveOnlyForGeneration2 = false,
            .stopsOnReadFailure = false,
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

constexpr ProgramProfile kVantrel32N = [] {
  ProgramProfile p = kVantrel32;
  p.build = Build::Vantrel32N;
  p.name = "Vantrel32N";
  p.defaultEcgType = 2;
  p.interfaceChoiceTakesEffectAtOnce = true;
  p.leadIBaselineOverSixSamples = true;
  p.hasSetupProtocolMenuItem = true;
  p.returnsToMultiViewRow = true;
  p.multiViewShowsProtocolOnce = true;
  p.multiViewClosesAtOnce = true;
  p.directoryCommandReindexesOnChangeOnly = true;
  p.comparatorRunEndsWithHistograms = true;
  p.protocolQtHint = "320-420";
  return p;
}();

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
  p.loadsOwnSettingsOnly = true;
  p.compactSetupWindow = true;
  p.dialogsWordedByProgram = true;
  p.recording.timerIntervalMs = 200;
  p.recording.traceRowDivisor = 12;
  p.recording.spikeLimitI = 400;
  p.recording.spikeLimitOthers = 500;
  p.recording.spikeLimitAux = 500;
  p.recording.usesLeadMeans = false;
  p.recording.usesLineSettings = false;
  p.recording.processesMessagesInTick = false;
  p.recording.resendsForFrameStart = false;
  p.recording.colouredRateLabels = false;
  p.recording.pixelModeWrittenEveryClose = true;
  p.recording.tripleItem0ShowsTripleLabels = true;
  p.recording.testWaveOnlyForGeneration2 = true;
  p.recording.stopsOnReadFailure = true;
  p.referencePoints = {.detector = ReferenceDetector::PLevelCheck, .paintedQtUpperMs = 400, .clicksIgnoreButton = true};
  p.heartRate = {.countingMaxFreqDefault = 220, .rhythmMaxFreqDefault = 220};
  p.protocolWindow = {.qtcUpperMs = 440,
                      .normalEcgSuffix = " ?",
                      .confirmationWritesRewriteLayout = true,
                      .hasMenuAndComparator = false};
  p.viewerRefRemeasures = true;
  p.printing.page5LabelsOnTraceRows = true;
  p.printing.averagedPageFromSlopeBeats = true;
  p.printing.averagedWindowWithoutTimer = true;
  p.printing.chooserPicksPrinter = false;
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

const ProgramProfile& ProfileOf(Build build) {
  switch (build) {
    case Build::Vantrel32N: return kVantrel32N;
    case Build::Vantrel16: return kVantrel16;
    case Build::Vantrel32: break;
  }
  return kVantrel32;
}

}  // namespace vantrel
