#include "core/multi_view.h"

#include <QFileInfo>

#include "core/recording_loader.h"

namespace vantrel {

std::shared_ptr<MultiView> NewMultiView(const AppState& state) {
  auto view = std::make_shared<MultiView>();
  if (!state.CurrentEcgFile.isEmpty()) view->recordingPath = state.currentDir.Resolve(state.CurrentEcgFile);
  return view;
}

bool LoadMultiViewRecord(AppState& state, const MultiView& view) {
  if (view.recordingPath.isEmpty()) return false;
  return LoadEcgRecordFrom(state, view.recordingPath);
}

bool LoadMultiViewRecording(AppState& state, const MultiView& view) {
  if (view.recordingPath.isEmpty()) return false;
  return LoadShownRecordingFile(state, view.recordingPath);
}

void PointAtMultiViewRecording(AppState& state, const MultiView& view) {
  if (view.recordingPath.isEmpty()) return;
  const QFileInfo file(view.recordingPath);
  // A folder that has gone leaves no loaded file: the write then fails and
  // says so, rather than going into a file of the same name elsewhere.
  state.CurrentEcgFile = state.currentDir.Set(file.absolutePath()) ? file.fileName() : QString();
}

void WithMultiViewRecording(AppState& state, const MultiView& view, const std::function<void()>& write) {
  KeepingLoadedFile(state, [&] {
    PointAtMultiViewRecording(state, view);
    write();
  });
}

void CloseMultiView(AppState& state) {
  // Taken out first: a window closing now finds no view to reach through.
  const std::shared_ptr<MultiView> view = std::move(state.multiView);
  if (!view) return;
  for (std::shared_ptr<ModelessWindow>* window : {&view->protocol, &view->viewer, &view->rhythm}) {
    if (!*window) continue;
    try {
      (*window)->Destroy();
    } catch (...) {
      // A window that fails to close is gone all the same.
    }
    window->reset();
  }
}

bool MultiViewOpen(const AppState& state) {
  const MultiView* view = state.multiView.get();
  if (view == nullptr) return false;
  for (const auto& window : {view->protocol, view->viewer, view->rhythm}) {
    if (window && window->Visible()) return true;
  }
  return false;
}

}  // namespace vantrel
