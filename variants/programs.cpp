#include "variants/programs.h"

namespace vantrel {

namespace {

// Vantrel16 has none of these windows: no command of its own opens them,
// and a flow that would reach one ends there instead.
void RemoveWindowsVantrel16Lacks(WindowRegistry& registry) {
  using W = CommandWindow;
  for (W window : {W::Comparator, W::ComparatorDirectoryDialog, W::ComparatorCalibration, W::VectorLoops,
                   W::ProtocolEditor, W::PdfPage5, W::PdfPage25, W::PdfCondens, W::PdfAverage, W::PrintAverage,
                   W::PrintCondens, W::FilterTest, W::Upload, W::SelectionDesigner, W::StatisticsRun, W::Extract,
                   W::InterfaceDialog, W::LanguageDialog, W::ComportDialog, W::PrinterDialog,
                   W::DirectoryDialog}) {
    registry.Unregister(window);
  }
}

}  // namespace

ProgramDefinition Vantrel32Program() { return StandardProgram(Build::Vantrel32); }

ProgramDefinition Vantrel32NProgram() { return StandardProgram(Build::Vantrel32N); }

ProgramDefinition Vantrel16Program() {
  ProgramDefinition program = StandardProgram(Build::Vantrel16);
  program.windowRegistrations.push_back(&RemoveWindowsVantrel16Lacks);
  return program;
}

}  // namespace vantrel
