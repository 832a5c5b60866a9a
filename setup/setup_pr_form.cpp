/*
 * Builds the printer preview window: a caption label, a picture surface of fixed preview size that
 * displays an off-screen canvas, and an OK button, stacked vertically. Each activation redraws the
 * canvas from the current settings, and ShowPrinterPreview styles the label before the modal show.
 */
#include "setup/setup_pr_form.h"

#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "platform/colors.h"
#include "setup/print_preview.h"

namespace vantrel {

TSetupPrForm::TSetupPrForm(AppState& state, QWidget* parent)
    : TForm(parent), state_(state), canvas_(std::make_unique<ImageCanvas>(kPreviewWidth, kPreviewHeight)) {
  setObjectName(QStringLiteral("TSetupPrForm"));
  SetCaption(QStringLiteral("SetupPrForm"));
  resize(604, 603);
  Label1 = new QLabel(QStringLiteral("Protocol - Font"), this);
  PaintBox1 = new PictureSurface(this);
  PaintBox1->setFixedSize(kPreviewWidth, kPreviewHeight);
  PaintBox1->ShowCanvas(canvas_.get());
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setDefault(true);
  Label1->setObjectName(QStringLiteral("Label1"));
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addWidget(Label1);
  layout->addWidget(PaintBox1);
  layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  layout->addStretch();
  Connect(BitBtn1, &QPushButton::clicked, this, &TSetupPrForm::BitBtn1Click);
}

void TSetupPrForm::FormActivate() {
  // The picture is drawn into the canvas, not onto the screen, so update() is needed to repaint
  // the surface with it.
  DrawPrinterPreview(*canvas_, kPreviewWidth, kPreviewHeight, state_.settings);
  PaintBox1->update();
}

void ShowPrinterPreview(AppState& state, const QString& caption) {
  auto form = CreateForm<TSetupPrForm>(state);
  form->SetCaption(caption);
  QFont font = form->Label1->font();
  // A size of zero or less keeps the label's default point size; the colour is applied in every
  // case.
  if (state.settings.PrinterFontSize > 0) font.setPointSize(state.settings.PrinterFontSize);
  form->Label1->setFont(font);
  QPalette palette = form->Label1->palette();
  palette.setColor(QPalette::WindowText, ToQColor(state.settings.PrinterFontColor));
  form->Label1->setPalette(palette);
  form->ShowModal();
}

}  // namespace vantrel
