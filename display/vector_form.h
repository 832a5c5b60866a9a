#pragma once
// TVectorForm: the vectorcardiogram of the current record (P, QRS and T
// loops in three planes, QRS waveforms with projection lines). A thin window
// over display/vector_loops.h: it draws into an image shown below its panel
// at activation and at every control change.
//
//   OpenVectorForm(state);  // after the record is loaded and I, aVF, V1, V2 filtered

#include <memory>

#include <QImage>

#include "core/app_state.h"
#include "platform/form.h"

class QPushButton;
class QSpinBox;
class QWidget;

namespace vantrel {

class CheckBox;
class ImageCanvas;
class PictureSurface;
class SpinButton;
struct VectorLoopOptions;

class TVectorForm : public TForm {
  Q_OBJECT

 public:
  explicit TVectorForm(AppState& state, QWidget* parent = nullptr);
  ~TVectorForm() override;

  // --- controls, named as the localiser knows them --------------------------
  QWidget* Panel1;
  QPushButton* BitBtn1;     // close
  CheckBox* CheckBox1;      // "P"
  CheckBox* CheckBox2;      // "QRS"
  CheckBox* CheckBox3;      // "T"
  CheckBox* CheckBox4;      // "D1 AVF V1 V2": waveforms with projection lines
  QSpinBox* SpinEdit1;      // projection-line spacing
  SpinButton* SpinButton1;  // loop magnification

  // --- handlers ---------------------------------------------------------------
  void DrawLoops();
  void SpinButton1DownClick();
  void SpinButton1UpClick();
  void BitBtn1Click();

  int VectorZoom() const { return vectorZoom_; }
  VectorLoopOptions Options() const;
  // The picture as last drawn, and the widget that shows it.
  QImage Picture() const;
  PictureSurface* PaintBox1() const { return paintBox1_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;

 private:
  AppState& state_;
  int vectorZoom_;
  PictureSurface* paintBox1_;
  std::unique_ptr<ImageCanvas> canvas_;
};

// The window as the vector command opens it: created, titled and placed by
// its text table, shown modally, freed. Returns the modal result.
int OpenVectorForm(AppState& state);

}  // namespace vantrel
