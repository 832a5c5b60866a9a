/*
 * Builds the vectorcardiogram window: a top panel with a close button, four check boxes, a spacing
 * spin box and a zoom spin button, above a picture surface that fills the rest. Every control
 * change and every visible resize ends in DrawLoops. DrawLoops fits the image canvas to the
 * surface and draws the loops from the state's current lead buffers and reference points. It uses
 * the options read back from the controls, then shows the result. The zoom lives only in
 * vectorZoom_. OpenVectorForm applies the localised texts and runs the window modally.
 */
#include "display/vector_form.h"

#include <climits>

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/window_texts.h"
#include "display/vector_loops.h"
#include "display/vector_texts.h"
#include "platform/apply_localisation.h"
#include "display/picture_canvas.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"

namespace vantrel {

TVectorForm::TVectorForm(AppState& state, QWidget* parent)
    : TForm(parent), state_(state), vectorZoom_(kVectorZoomInitial) {
  setObjectName(QStringLiteral("TVectorForm"));
  setAutoFillBackground(true);
  // With auto-fill on, every part of the window that the panel and the picture leave uncovered
  // shows white.
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(8);
  layout->addWidget(Panel1);

  BitBtn1 = new QPushButton(QStringLiteral("&Close"), Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  row->addWidget(BitBtn1);
  Connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  // Creates a captioned check box in the panel row with its starting state; no handler is attached
  // yet.
  auto box = [this, row](const char* name, const char* caption, bool checked) {
    auto* b = new CheckBox(QString::fromLatin1(caption), Panel1);
    b->setObjectName(QString::fromLatin1(name));
    b->SetChecked(checked);
    row->addWidget(b);
    return b;
  };
  CheckBox1 = box("CheckBox1", "P", false);
  CheckBox2 = box("CheckBox2", "QRS", true);
  CheckBox3 = box("CheckBox3", "T", false);
  CheckBox4 = box("CheckBox4", "D1 AVF V1 V2", true);

  // The spacing has no limits of its own; values outside 1..10 draw as 3.
  SpinEdit1 = new QSpinBox(Panel1);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setRange(INT_MIN, INT_MAX);
  SpinEdit1->setValue(3);
  row->addWidget(SpinEdit1);

  SpinButton1 = new SpinButton(Panel1);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  SpinButton1->setFixedWidth(18);
  row->addWidget(SpinButton1);
  row->addStretch(1);

  paintBox1_ = new PictureSurface(this);
  paintBox1_->setObjectName(QStringLiteral("PaintBox1"));
  layout->addWidget(paintBox1_, 1);

  // Handlers last: setting the designed states above draws nothing.
  for (CheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) b->OnClick = [this] { DrawLoops(); };
  // FormActivate only redraws, so any spacing value change repaints at once.
  Connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { FormActivate(); });
  SpinButton1->OnDownClick = [this] { SpinButton1DownClick(); };
  SpinButton1->OnUpClick = [this] { SpinButton1UpClick(); };
  // A new size shows at once (the window manager may still move the frame).
  paintBox1_->OnResize = [this] {
    if (Visible()) DrawLoops();
  };
}

TVectorForm::~TVectorForm() {
  // The surface is deleted with the base widget after canvas_ is freed, so it must stop pointing
  // at the image first.
  paintBox1_->ShowCanvas(nullptr);
}

// Each new window starts at the initial zoom; the zoom is not kept between openings.
void TVectorForm::FormCreate() { vectorZoom_ = kVectorZoomInitial; }

void TVectorForm::FormActivate() { DrawLoops(); }

VectorLoopOptions TVectorForm::Options() const {
  VectorLoopOptions o;
  o.pLoop = CheckBox1->Checked();
  o.qrsLoop = CheckBox2->Checked();
  o.tLoop = CheckBox3->Checked();
  o.waveforms = CheckBox4->Checked();
  o.spacingValue = SpinEdit1->value();
  // DrawVectorLoops clamps this again to kVectorZoomMin..kVectorZoomMax.
  o.zoom = vectorZoom_;
  return o;
}

void TVectorForm::DrawLoops() {
  // The canvas is refitted at every draw, so after a resize the picture matches the new surface
  // size.
  ImageCanvas& canvas = FitImageCanvas(canvas_, paintBox1_->width(), paintBox1_->height());
  // No filtering happens here; the buffers are drawn as the caller left them.
  DrawVectorLoops(canvas, canvas.Width(), canvas.Height(), state_.LeadBuffers, state_.CurrentRefPoints, Options());
  paintBox1_->ShowCanvas(canvas_.get());
}

void TVectorForm::SpinButton1DownClick() {
  // At the lower limit the zoom stays put, but the picture is still redrawn.
  vectorZoom_ = VectorZoomDown(vectorZoom_);
  FormActivate();
}

void TVectorForm::SpinButton1UpClick() {
  vectorZoom_ = VectorZoomUp(vectorZoom_);
  FormActivate();
}

void TVectorForm::BitBtn1Click() { Close(); }

QImage TVectorForm::Picture() const { return canvas_ ? canvas_->Image() : QImage(); }

int OpenVectorForm(AppState& state) {
  auto form = CreateForm<TVectorForm>(state);
  // Texts are applied before ShowModal, so the window opens already titled and placed.
  ApplyLocalisation(*form, RunningTexts(state, &VectorFormTexts, ScreenWidth(), ScreenHeight()));
  return form->ShowModal();
}

}  // namespace vantrel
