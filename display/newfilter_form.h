#pragma once
// TNewfilterForm: the display filter's test bench on lead V6 of the current
// record (display/filter_bench.h). Each activation and each press of Button1
// runs the test with the amplitude typed in Edit1; the traces are drawn over
// the whole client area.
//
//   OpenNewfilterForm(state);  // after the record is loaded

#include <memory>

#include <QImage>

#include "core/app_state.h"
#include "platform/form.h"

class QLineEdit;
class QPushButton;

namespace vantrel {

class ImageCanvas;
class PictureSurface;

class TNewfilterForm : public TForm {
  Q_OBJECT

 public:
  explicit TNewfilterForm(AppState& state, QWidget* parent = nullptr);
  ~TNewfilterForm() override;

  // --- controls ----------------------------------------------------------------
  QLineEdit* Edit1;      // disturbance amplitude
  QPushButton* Button1;  // runs the test again
  QPushButton* BitBtn1;  // close
  QLineEdit* Edit2;      // on the form, not used
  QLineEdit* Edit3;      // on the form, not used

  // --- handlers ---------------------------------------------------------------
  void Button1Click();
  void BitBtn1Click();

  int DisturbanceAmplitude() const { return disturbanceAmplitude_; }
  QImage Picture() const;
  PictureSurface* Surface() const { return surface_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;

 private:
  AppState& state_;
  int disturbanceAmplitude_;
  LeadSamples v6AsOpened_{};
  PictureSurface* surface_;
  std::unique_ptr<ImageCanvas> canvas_;
};

// The window as the hidden filter-test button opens it: at (1, 1), the
// screen's width and height less one, shown modally, freed.
int OpenNewfilterForm(AppState& state);

}  // namespace vantrel
