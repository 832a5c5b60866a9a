#pragma once
// The multi-window view: the protocol window, the viewer and the rhythm strip
// side by side and non-modal on one recording, while the main window stays
// usable. The main window's flow (app/main_commands.cpp) opens the three
// through the registry's non-modal openers and keeps their handles here, in
// AppState::multiView. Each opener wires its window to the other two through
// the entries below, looked up when a call is made, so no window includes
// another subsystem's window. An empty entry does nothing.
//
// The view stays on the recording it was opened on: its windows load that
// file by its path whatever the current directory has become (the report
// writers make the work folder current), and a write into the recording
// first makes it the loaded file again.

#include <functional>
#include <memory>

#include <QString>

#include "core/app_state.h"
#include "platform/modeless_window.h"

namespace vantrel {

struct MultiView {
  // Host path of the recording the view was opened on; empty when nothing
  // was loaded (the windows then show the buffers as they are).
  QString recordingPath;

  std::shared_ptr<ModelessWindow> protocol;
  std::shared_ptr<ModelessWindow> viewer;
  std::shared_ptr<ModelessWindow> rhythm;

  // Filled by the viewer's opener.
  std::function<void()> repaintViewer;           // FormPaint
  std::function<bool()> comparisonShown;         // visible, "&Vorige" box ticked
  std::function<void(bool)> setComparison;       // ticks or clears the box
  std::function<void()> viewerOk;                // its OK handler (keeps the record for comparison)
  // Filled by the protocol window's opener: rewrites Protocol.txt from what
  // the window shows (the viewer's print and PDF commands).
  std::function<void()> writeReportText;
};

// The view as the main window opens it: on the recording loaded now
// (currentDir + CurrentEcgFile).
std::shared_ptr<MultiView> NewMultiView(const AppState& state);

// Loads record RecordIndex of the view's recording (LoadEcgRecord's rules);
// the current directory stays as it is. False, with nothing changed, when
// the view has no recording.
bool LoadMultiViewRecord(AppState& state, const MultiView& view);

// Loads the view's recording as the main window loads the selected one
// (LoadRecordingFile): it becomes the loaded file, record RecordIndex with
// its page count and language sets. For the viewer's print, PDF and "Ref"
// commands, which must act on the view's recording whatever row the main
// window selects meanwhile, and only while its file is the one the view
// read (LoadShownRecordingFile: RecordingReplaced when another program has
// stored a recording anew under its name or written into it since). False,
// with nothing changed, when the view has no recording.
bool LoadMultiViewRecording(AppState& state, const MultiView& view);

// Makes the view's recording the loaded file again (its folder current, its
// name CurrentEcgFile), before something writes into it. When its folder is
// gone CurrentEcgFile becomes empty, so the write fails rather than going
// into another file of that name.
void PointAtMultiViewRecording(AppState& state, const MultiView& view);

// Runs `write` with the view's recording made the loaded file, then puts the
// current directory and CurrentEcgFile back (for writes that must not move
// the current directory, such as reference points found while paging).
void WithMultiViewRecording(AppState& state, const MultiView& view, const std::function<void()>& write);

// Closes the open view: the protocol window, the viewer and the rhythm strip
// in this order, each closed when visible and destroyed; a failure on the
// way is swallowed. state.multiView is empty afterwards. Nothing when no view
// is open.
void CloseMultiView(AppState& state);

// Whether a view is open: one of its windows is still shown.
bool MultiViewOpen(const AppState& state);

}  // namespace vantrel
