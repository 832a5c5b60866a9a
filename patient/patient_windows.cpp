/*
 * Binds the patient-window and interface-dialog commands of a window registry to the functions
 * that show those windows.
 */
#include "patient/patient_windows.h"

#include "patient/interface_form.h"
#include "patient/naam_form.h"

namespace vantrel {

void RegisterPatientWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::PatientWindow, [](AppState& state) { ShowPatientWindow(state); });
  registry.Register(CommandWindow::InterfaceDialog, [](AppState& state) { ShowInterfaceWindow(state); });
}

}  // namespace vantrel
