/*
 * Builds the rhythm-strip window: a picture surface filling a frameless window, a "mV" spin button
 * at its top left and a "FREQ" spin button kept at its bottom left. Each handler changes the lead,
 * the gain or FREQSENS, then calls FormPaint. FormPaint reloads the record through loadClick, fits
 * the canvas to the surface, draws the strip and hands the image to the surface. The gain is read
 * back from the drawing, and the lead is read again from the stored setting at every paint.
 */
#include "display/rythme_form.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/settings.h"
#include "display/rhythm_strip.h"
#include "display/view_drawing.h"
#include "display/picture_canvas.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/screen.h"

namespace vantrel {

TRythmeForm::TRythmeForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TRythmeForm"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  surface_ = new PictureSurface(this);
  surface_->OnMouseDown = [this](Qt::MouseButton button, int x, int y) { FormMouseDown(button, x, y); };
  surface_->OnResize = [this] {
    // std::max keeps the FREQ button from going above the top when the surface is shorter than the
    // button.
    SpinButton2->move(0, std::max(0, surface_->height() - SpinButton2->height()));
    if (Visible()) FormPaint();
  };
  layout->addWidget(surface_);

  Panel1 = new QWidget(surface_);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, 20, 25);
  SpinButton1 = new SpinButton(Panel1);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  SpinButton1->setToolTip(QStringLiteral("mV"));
  SpinButton1->setGeometry(0, 0, 20, 25);
  SpinButton1->OnDownClick = [this] { Button3Click(); };
  SpinButton1->OnUpClick = [this] { Button4Click(); };
  SpinButton2 = new SpinButton(surface_);
  SpinButton2->setObjectName(QStringLiteral("SpinButton2"));
  SpinButton2->setToolTip(QStringLiteral("FREQ"));
  SpinButton2->resize(20, 25);
  SpinButton2->OnDownClick = [this] { SpinButton2DownClick(); };
  SpinButton2->OnUpClick = [this] { SpinButton2UpClick(); };
  Label1 = new QLabel(surface_);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->hide();
}

// The surface is a child widget and is deleted by the base class, after canvas_ is freed, so it
// must drop its pointer to the image first.
TRythmeForm::~TRythmeForm() { surface_->ShowCanvas(nullptr); }

int TRythmeForm::StoredLead() const { return StoredRhythmLead(); }

void TRythmeForm::FormCreate() { rhythmGain_ = EffectiveMagnitude(state_.settings.Magnitude); }

void TRythmeForm::FormActivate() {
  rhythmLead_ = StoredLead();
  // Each activation resets the gain to the magnitude setting, so "mV" steps from an earlier
  // showing are dropped.
  rhythmGain_ = EffectiveMagnitude(state_.settings.Magnitude);
  FormPaint();
}

void TRythmeForm::FormPaint() {
  Label1->move(0, Panel1->height());
  // Every picture starts from the record as stored.
  if (services_.loadClick) services_.loadClick(state_);
  FitImageCanvas(canvas_, surface_->width(), surface_->height(), state_.settings.EcgCanvas);
  // This overrides any in-memory lead, so a right-click change lasts only because FormMouseDown
  // writes the setting before painting.
  rhythmLead_ = StoredLead();
  RhythmStripView view;
  view.lead = rhythmLead_;
  view.gain = rhythmGain_;
  // An empty compareShown service counts as no comparison.
  view.compare = services_.compareShown && services_.compareShown();
  view.windowWidth = Width();
  view.windowHeight = Height();
  view.screenWidth = ScreenWidth();
  DrawRhythmWindow(*canvas_, state_, view);
  // The drawing may adjust the gain; the next "mV" step starts from the value it settled on.
  rhythmGain_ = view.gain;
  surface_->ShowCanvas(canvas_.get());
}

void TRythmeForm::FormMouseDown(Qt::MouseButton button, int /*x*/, int /*y*/) {
  if (button == Qt::RightButton) rhythmLead_ = NextRhythmLead(rhythmLead_);
  // Every press writes the lead, including a left click that left it unchanged. This must come
  // before FormPaint, which reloads the lead from the settings.
  settingsWrites_.Run([this] { WriteSetting(kKeyRythmelead, rhythmLead_); });
  FormPaint();
}

void TRythmeForm::Button3Click() {
  rhythmGain_ = RhythmGainDown(rhythmGain_);
  FormPaint();
}

void TRythmeForm::Button4Click() {
  rhythmGain_ = RhythmGainUp(rhythmGain_);
  FormPaint();
}

void TRythmeForm::FrequencySensitivityChanged() {
  // The order is save the threshold, let the protocol window detect beats again, then repaint.
  settingsWrites_.Run([this] { WriteSetting(kKeyFreqSens, state_.settings.FREQSENS); });
  if (services_.activateProtocol) services_.activateProtocol();
  FormPaint();
}

void TRythmeForm::SpinButton2DownClick() {
  state_.settings.FREQSENS = RhythmFreqSensDown(state_.settings.FREQSENS);
  FrequencySensitivityChanged();
}

void TRythmeForm::SpinButton2UpClick() {
  state_.settings.FREQSENS = RhythmFreqSensUp(state_.settings.FREQSENS);
  FrequencySensitivityChanged();
}

// Before the first paint there is no canvas, so this returns an empty image.
QImage TRythmeForm::Picture() const { return canvas_ ? canvas_->Image() : QImage(); }

}  // namespace vantrel
