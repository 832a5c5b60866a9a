#include "core/program_profile.h"

namespace vantrel {

namespace {

constexpr ProgramProfile kVantrel32{
    .build = Build::Vantrel32,
    .name = "Vantrel32",
    .stringOverlay = nullptr,
    .splashIntervalMs = 300,
    .defaultEcgType = 1,
    .alwaysReadsIdentXml = false,
    .interfaceChoiceTakesEffectAtOnce = false,
    .patientWindowShowsUser = true,
    .leadIBaselineOverSixSamples = false,
    .hasSetupProtocolMenuItem = false,
    .viewerHasOwnMenu = false,
    .setupLabelsPortWithLabel6 = false,
    .wordsRecordingModeHint = false,
    .recordsFromParallelPort = false,
};

constexpr ProgramProfile kVantrel32N = [] {
  ProgramProfile p = kVantrel32;
  p.build = Build::Vantrel32N;
  p.name = "Vantrel32N";
  p.defaultEcgType = 2;
  p.interfaceChoiceTakesEffectAtOnce = true;
  p.leadIBaselineOverSixSamples = true;
  p.hasSetupProtocolMenuItem = true;
  return p;
}();

constexpr ProgramProfile kVantrel16 = [] {
  ProgramProfile p = kVantrel32;
  p.build = Build::Vantrel16;
  p.name = "Vantrel16";
  p.stringOverlay = ":/resources/strings_vantrel16.txt";
  p.splashIntervalMs = 900;
  p.alwaysReadsIdentXml = true;
  p.patientWindowShowsUser = false;
  p.viewerHasOwnMenu = true;
  p.setupLabelsPortWithLabel6 = true;
  p.wordsRecordingModeHint = true;
  p.recordsFromParallelPort = true;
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
