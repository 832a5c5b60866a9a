#include "output/output_windows.h"

#include "output/pdf_form.h"

namespace vantrel {

void RegisterOutputWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::PdfPage5, [](AppState& state) { ShowPdfForm(state); });
}

}  // namespace vantrel
