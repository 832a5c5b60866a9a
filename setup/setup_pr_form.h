#pragma once
// TSetupPrForm: the printer colour preview. Draws the grid and an ECG complex
// in the printer colours and pen widths each time it becomes active; its OK
// button closes it. Reads the settings as they stand and writes nothing.

#include <memory>

#include <QLabel>
#include <QPushButton>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TSetupPrForm : public TForm {
  Q_OBJECT
 public:
  explicit TSetupPrForm(AppState& state, QWidget* parent = nullptr);

  void BitBtn1Click() { SetModalResult(mrOk); }
  // The picture as drawn (tests).
  const ImageCanvas& Picture() const { return *canvas_; }

  QLabel* Label1;          // "Protocol - Font" in the printer font's size and colour
  PictureSurface* PaintBox1;
  QPushButton* BitBtn1;    // OK

 protected:
  void FormActivate() override;

 private:
  AppState& state_;
  std::unique_ptr<ImageCanvas> canvas_;
};

// Creates the preview with `caption`, gives its label the size
// PrinterFontSize and colour PrinterFontColor, shows it modally.
void ShowPrinterPreview(AppState& state, const QString& caption);

}  // namespace vantrel
