#include "shell/recording_loader.h"

namespace vantrel {

// Placeholder until the readers land.
bool LoadSelectedRecording(AppState& state, int gridRow) {
  (void)gridRow;
  return !state.EcgIndexList.isEmpty();
}

bool LoadEcgRecord(AppState& state) {
  (void)state;
  return false;
}

}  // namespace vantrel
