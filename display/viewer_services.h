#pragma once
// What the viewer needs of other windows and of the loader. The opener fills
// what exists; an empty entry does nothing (loadRecord: LoadEcgRecord).

#include <functional>

#include "core/app_state.h"

namespace vantrel {

struct ViewerServices {
  // Loads record RecordIndex of CurrentEcgFile; false when the file does not
  // hold it whole (record 0 is then loaded).
  std::function<bool(AppState&)> loadRecord;
  // Loads the recording the print, PDF and "Ref" commands act on, the one
  // the viewer shows, by its file, as the main window's loader does (page
  // count, language sets), making it the loaded file; whether a record was
  // loaded. Empty: the main window's selected recording
  // (LoadSelectedForViewer); the full-screen viewer and the multi-window
  // view give one whenever they open on a recording.
  std::function<bool(AppState&)> loadForCommands;
  // Finds and stores the reference points of the loaded record.
  std::function<void(AppState&)> detectReferencePoints;
  // In the multi-window view: re-runs the activation of the rhythm window
  // and of the protocol window when they are visible, so they follow a page
  // (or reference points the viewer's "Ref" stored).
  std::function<void()> refreshMultiView;
  // Has the protocol window shown beside the viewer (the multi-window view)
  // rewrite Protocol.txt from what it shows, without closing it, before a
  // page that prints the report. Empty: the pages print the Protocol.txt last
  // written.
  std::function<void()> refreshReportText;
  // Runs a protocol window once on the current record (it measures and
  // confirms itself) before the averaged or ST layouts are shown.
  std::function<void()> runProtocolOnce;
};

}  // namespace vantrel
