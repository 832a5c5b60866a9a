#include "display/display_windows.h"

#include "display/extract_form.h"
#include "core/multi_view.h"
#include "display/newfilter_form.h"
#include "display/rythme_form.h"
#include "display/vector_form.h"
#include "display/view_form.h"
#include "platform/controls.h"
#include "platform/screen.h"

namespace vantrel {

namespace {

// The rhythm strip of the multi-window view: across the bottom quarter of
// the screen, below the viewer and the protocol window. It shows the view's
// recording, draws the comparison when the view's viewer shows it, and has
// the view's protocol window measure again after a threshold change.
std::shared_ptr<ModelessWindow> OpenMultiViewRhythmStrip(AppState& state) {
  const std::weak_ptr<MultiView> link = state.multiView;
  auto handle = std::make_shared<OwnedForm<TRythmeForm>>(CreateForm<TRythmeForm>(state));
  TRythmeForm& form = *handle->Form();
  form.Services().loadClick = [link](AppState& s) {
    const auto view = link.lock();
    return view && LoadMultiViewRecord(s, *view);
  };
  form.Services().compareShown = [link] {
    const auto view = link.lock();
    return view && view->comparisonShown && view->comparisonShown();
  };
  form.Services().activateProtocol = [link] {
    const auto view = link.lock();
    if (view && view->protocol && view->protocol->Visible()) view->protocol->Activate();
  };
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  form.SetBounds(0, h * 3 / 4, w, h / 4);
  form.Show();
  form.SpinButton2->move(form.SpinButton2->x(), h * 7 / 40 - 8);
  return handle;
}

}  // namespace

void RegisterDisplayWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::Viewer, [](AppState& state) { OpenViewer(state); });
  registry.Register(CommandWindow::VectorLoops, [](AppState& state) { OpenVectorForm(state); });
  registry.Register(CommandWindow::FilterTest, [](AppState& state) { OpenNewfilterForm(state); });
  registry.Register(CommandWindow::Extract, [](AppState& state) { ShowExtractWindow(state); });
  registry.RegisterModeless(CommandWindow::RhythmStrip, &OpenMultiViewRhythmStrip);
}

}  // namespace vantrel
