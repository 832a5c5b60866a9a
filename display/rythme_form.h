#pragma once
// TRythmeForm: the rhythm strip of the multi-window view (display/rhythm_strip.h),
// a borderless window shown beside the viewer and the protocol window. It
// reloads the record at every picture. Its "mV" arrows change the strip's
// amplitude, its "FREQ" arrows the detection threshold FREQSENS (written to
// the settings at once), and a right click steps to the next lead (every
// mouse press writes the lead to the settings).
//
//   auto strip = CreateForm<TRythmeForm>(state);
//   strip->Services() = {...};  strip->SetBounds(...);  strip->Show();

#include <functional>
#include <memory>

#include <QImage>

#include "core/app_state.h"
#include "platform/event_barrier.h"
#include "platform/form.h"

class QLabel;
class QWidget;

namespace vantrel {

class ImageCanvas;
class PictureSurface;
class SpinButton;

// What the strip needs of the windows beside it; empty entries do nothing
// (loadClick: the record stays as it is).
struct RhythmServices {
  // The main window's loader (the record the strip shows).
  std::function<bool(AppState&)> loadClick;
  // Whether the viewer is visible with its comparison box ticked.
  std::function<bool()> compareShown;
  // The protocol window's activation when it is visible: it detects the
  // beats again with the new threshold.
  std::function<void()> activateProtocol;
};

class TRythmeForm : public TForm {
  Q_OBJECT

 public:
  explicit TRythmeForm(AppState& state, QWidget* parent = nullptr);
  ~TRythmeForm() override;

  RhythmServices& Services() { return services_; }

  // --- controls ----------------------------------------------------------------
  QWidget* Panel1;
  SpinButton* SpinButton1;  // "mV"
  SpinButton* SpinButton2;  // "FREQ"
  QLabel* Label1;           // invisible

  // --- handlers ---------------------------------------------------------------
  void FormPaint();
  void FormMouseDown(Qt::MouseButton button, int x, int y);
  void Button3Click();  // "mV" down: smaller trace
  void Button4Click();  // "mV" up: larger trace
  void SpinButton2DownClick();
  void SpinButton2UpClick();

  int RhythmLead() const { return rhythmLead_; }
  int RhythmGain() const { return rhythmGain_; }
  QImage Picture() const;
  PictureSurface* Surface() const { return surface_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;

 private:
  int StoredLead() const;
  void FrequencySensitivityChanged();

  AppState& state_;
  RhythmServices services_;
  int rhythmLead_ = 2;
  int rhythmGain_ = 35;
  ReportFirstError settingsWrites_;
  PictureSurface* surface_;
  std::unique_ptr<ImageCanvas> canvas_;
};

}  // namespace vantrel
