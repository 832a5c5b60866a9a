/*
 * Wraps the filter bench in a window. A PictureSurface fills the client area, with a small control
 * panel floating in its lower right corner. FormCreate saves V6 as it is on opening and resets the
 * amplitude, and it must run before the first test. FormActivate and Button1 both run the test:
 * read Edit1, fit the image canvas to the surface, draw through RunFilterTest (which rewrites the
 * shared V6), and hand the canvas to the surface.
 */
#include "display/newfilter_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "display/filter_bench.h"
#include "display/picture_canvas.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "core/settings.h"

namespace vantrel {

TNewfilterForm::TNewfilterForm(AppState& state, QWidget* parent)
    : TForm(parent), state_(state), disturbanceAmplitude_(kInitialDisturbanceAmplitude) {
  setObjectName(QStringLiteral("TNewfilterForm"));
  SetCaption(QStringLiteral("Vector"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  surface_ = new PictureSurface(this);
  layout->addWidget(surface_);

  // The controls sit in the lower right corner, clear of the traces.
  auto* panel = new QWidget(surface_);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 4, 4, 4);
  auto edit = [panel, row](const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text), panel);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(60);
    row->addWidget(e);
    return e;
  };
  // Edit1 starts at 130 while the member starts at 100; the first activation reads the box, so
  // that run uses 130.
  Edit1 = edit("Edit1", "130");
  Button1 = new QPushButton(QStringLiteral("Button1"), panel);
  Button1->setObjectName(QStringLiteral("Button1"));
  row->addWidget(Button1);
  Edit2 = edit("Edit2", "10");
  Edit3 = edit("Edit3", "Edit3");
  BitBtn1 = new QPushButton(QStringLiteral("&Close"), panel);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  row->addWidget(BitBtn1);
  for (QPushButton* b : {Button1, BitBtn1}) b->setAutoDefault(false);
  panel->adjustSize();
  Connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  Connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  surface_->OnResize = [this, panel] {
    // The max with 0 pins the panel to the left or top edge when the surface is smaller than the
    // panel.
    panel->move(std::max(0, surface_->width() - panel->width()), std::max(0, surface_->height() - panel->height()));
  };
}

// The surface lets go of the canvas before canvas_ is destroyed, so it never holds a pointer to a
// freed image.
TNewfilterForm::~TNewfilterForm() { surface_->ShowCanvas(nullptr); }

void TNewfilterForm::FormCreate() {
  disturbanceAmplitude_ = kInitialDisturbanceAmplitude;
  // Each run resets the shared V6 to this copy before filtering. Without FormCreate the copy stays
  // all zero.
  v6AsOpened_ = state_.LeadBuffers[kLeadV6];
}

// Every activation redraws at the surface's current size with the amplitude now in Edit1.
void TNewfilterForm::FormActivate() { Button1Click(); }

void TNewfilterForm::Button1Click() {
  // A text that is no number stops the run before anything is drawn.
  disturbanceAmplitude_ = DisturbanceAmplitudeOf(Edit1->text());
  ImageCanvas& canvas = FitImageCanvas(canvas_, surface_->width(), surface_->height());
  RunFilterTest(canvas, canvas.Width(), canvas.Height(), state_.LeadBuffers[kLeadV6], v6AsOpened_,
                disturbanceAmplitude_, state_.settings.Filter);
  surface_->ShowCanvas(canvas_.get());
}

void TNewfilterForm::BitBtn1Click() { Close(); }

// Before the first run there is no canvas, and an empty image is returned.
QImage TNewfilterForm::Picture() const { return canvas_ ? canvas_->Image() : QImage(); }

int OpenNewfilterForm(AppState& state) {
  auto form = CreateForm<TNewfilterForm>(state);
  form->SetBounds(1, 1, ScreenWidth() - 1, ScreenHeight() - 1);
  // The modal result is passed back to the caller.
  return form->ShowModal();
}

}  // namespace vantrel
