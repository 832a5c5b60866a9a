#pragma once
// What one program is made of: its program value (and so its profile,
// texts and menus), the windows its commands open and its main window.
// apps/*.cpp each run one definition; a program that replaces a shared
// window registers its own after the shared ones (variants/).

#include <functional>
#include <memory>
#include <vector>

#include "core/app_state.h"
#include "core/window_registry.h"

namespace vantrel {

class TForm;

struct ProgramDefinition {
  Build build = Build::Vantrel32;
  // Run in order; a later registration of a window replaces an earlier one.
  std::vector<std::function<void(WindowRegistry&)>> windowRegistrations;
  // Creates and shows the main window; closing it ends the program.
  std::function<std::unique_ptr<TForm>(AppState&)> startMainWindow;
};

// The windows every program shares and the shared main window.
ProgramDefinition StandardProgram(Build build);

// Fills state.windows from the definition.
void InstallProgramWindows(AppState& state, const ProgramDefinition& program);

}  // namespace vantrel
