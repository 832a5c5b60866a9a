/*
 * Takes the patient of a new recording from the program's arguments. EcgArgument is reset to 0
 * first. When HasEcgArgument finds an ECG argument, EcgArgument becomes 1 and nothing else is
 * read. Otherwise up to four arguments fill the name, first name, birth date and number, both as
 * lookup strings and as fixed fields of EcgHeader.
 */
#include "shell/patient_interface.h"

#include "shell/fixed_fields.h"
#include "shell/startup_rules.h"

namespace vantrel {

void LoadInterfacePatient(AppState& state) {
  state.EcgArgument = 0;
  const QStringList& args = state.Arguments;
  if (args.isEmpty()) return;
  if (HasEcgArgument(args)) {
    state.EcgArgument = 1;
    return;
  }
  auto& h = state.EcgHeader;
  if (args.size() > 0) { state.LookupName = args[0]; StrToFixedField(args[0], h.PatientName); }
  if (args.size() > 1) { state.LookupFirstName = args[1]; StrToFixedField(args[1], h.PatientFirstName); }
  if (args.size() > 2) { state.LookupBirthDate = args[2]; StrToFixedField(args[2], h.PatientBirthDate); }
  if (args.size() > 3) { state.LookupNumber = args[3]; StrToFixedField(args[3], h.PatientNumber); }
}

}  // namespace vantrel
