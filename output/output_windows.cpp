#include "output/output_windows.h"

#include "output/pdf_form.h"
#include "output/pdf1_form.h"

namespace vantrel {

void RegisterOutputWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::PdfPage5, [](AppState& state) { ShowPdfForm(state); });
  registry.Register(CommandWindow::PdfPage25, [](AppState& state) { ShowPdfForm1(state); });
}

}  // namespace vantrel
