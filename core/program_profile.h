#pragma once
// What the three programs do differently in the routines they share. A
// routine that differs by program reads the running program's profile in
// one place; the windows a program replaces are registered by its own
// start-up (app/program_definition.h), not tested for here.

#include <QString>

namespace vantrel {

enum class Build { Vantrel32, Vantrel32N, Vantrel16 };

struct ProgramProfile {
  Build build;
  const char* name;                    // "Vantrel32"
  const char* stringOverlay;           // its own wordings over the shared table; nullptr: none
  int splashIntervalMs;                // how long the start-up picture stays
  int defaultEcgType;                  // recorder generation before the settings name one
  bool alwaysReadsIdentXml;            // new recordings take the patient from ident.xml whatever Interfacing says
  bool interfaceChoiceTakesEffectAtOnce;  // the interface window's choice is used in memory on Quit
  bool patientWindowShowsUser;         // the patient window's user label
  bool leadIBaselineOverSixSamples;    // lead I's baseline measured over six samples
  bool hasSetupProtocolMenuItem;       // the Dutch menu's protocol item under Setup
  bool viewerHasOwnMenu;               // the viewer keeps its own smaller menu (no shared menu texts)
  bool setupLabelsPortWithLabel6;      // the setup window's port texts go on Label6, not PortGroup
  bool wordsRecordingModeHint;         // the recording window's mode hint is worded by the program itself
  bool recordsFromParallelPort;        // Comport above 20 (LPT1..LPT3) records from the parallel-port recorder
};

const ProgramProfile& ProfileOf(Build build);

}  // namespace vantrel
