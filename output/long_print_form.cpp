/*
 * Builds the long-recording print window in its constructor and wires its two buttons to slots;
 * the layout and page printer passed in decide what gets printed. FormCreate resets the bar and
 * shows the selected printer's name. FormActivate refills the part list from the current
 * recording's size and selects row 0. The print button passes the selected row as the part number
 * to PrintLongRecording, with callbacks that drive Vooruit, and then closes the window.
 */
#include "output/long_print_form.h"

#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "platform/event_barrier.h"
#include "platform/printers.h"

namespace vantrel {

namespace {

constexpr int kClientWidth = 320;
constexpr int kClientHeight = 300;
constexpr int kDesignProgressMax = 12;

}  // namespace

TLongPrintForm::TLongPrintForm(AppState& state, const char* className, const QString& caption,
                               const LongRecordLayout& layout, LongPagePrinter printPage, QWidget* parent)
    : TForm(parent), state_(state), layout_(layout), printPage_(printPage) {
  setObjectName(QString::fromLatin1(className));
  SetCaption(caption);
  resize(kClientWidth, kClientHeight);

  Panneel = new QLabel(this);
  Panneel->setObjectName(QStringLiteral("Panneel"));
  Panneel->setGeometry(16, 8, 288, 33);
  Panneel->setAlignment(Qt::AlignCenter);
  Panneel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(16, 48, 288, 153);

  Vooruit = new QProgressBar(this);
  Vooruit->setObjectName(QStringLiteral("Vooruit"));
  Vooruit->setGeometry(16, 209, 288, 17);
  // Twelve is only the starting range; ProgressBar's begin callback replaces it with the job's own
  // step count before any page is drawn.
  Vooruit->setRange(0, kDesignProgressMax);
  Vooruit->setTextVisible(false);

  PrintSpeedButton = new QPushButton(QStringLiteral("&Print"), this);
  PrintSpeedButton->setObjectName(QStringLiteral("PrintSpeedButton"));
  PrintSpeedButton->setGeometry(16, 240, 136, 41);
  PrintSpeedButton->setDefault(true);

  CancelBitBtn = new QPushButton(this);
  CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
  CancelBitBtn->setGeometry(168, 240, 136, 41);

  Connect(PrintSpeedButton, &QPushButton::clicked, this, &TLongPrintForm::PrintSpeedButtonClick);
  Connect(CancelBitBtn, &QPushButton::clicked, this, &TLongPrintForm::CancelBitBtnClick);
}

void TLongPrintForm::FormCreate() {
  Vooruit->setValue(0);
  Panneel->setText(Printers().SelectedPrinterName());
}

void TLongPrintForm::FormActivate() {
  ListBox1->clear();
  // LongRecordPartList always puts the whole-recording item first, even for an empty or tiny file,
  // so row 0 exists after every fill.
  ListBox1->addItems(LongRecordPartList(CurrentRecordingSize(state_), layout_));
  ListBox1->setCurrentRow(0);
}

void TLongPrintForm::PrintSpeedButtonClick() {
  // Nothing selected (the list could not be filled): nothing to print.
  const int part = ListBox1->currentRow();
  // The row index is the part number: row 0 is the whole recording, and row k is page k counted
  // from 1.
  if (part >= 0) PrintLongRecording(state_, Printers(), layout_, part, printPage_, ProgressBar());
  Close();
}

void TLongPrintForm::CancelBitBtnClick() { Close(); }

LongPrintProgress TLongPrintForm::ProgressBar() {
  LongPrintProgress progress;
  // The job pumps no messages: the bar is repainted at each change.
  progress.begin = [this](int steps) {
    // max(1, steps) keeps a zero-step job from giving a 0..0 range, which a QProgressBar shows as
    // a busy indicator instead of an empty bar.
    Vooruit->setRange(0, std::max(1, steps));
    Vooruit->setValue(0);
    Vooruit->repaint();
  };
  progress.step = [this](int position) {
    // A position past the maximum is clamped, because QProgressBar::setValue ignores a value
    // outside its range and the bar would stop short.
    Vooruit->setValue(std::min(position, Vooruit->maximum()));
    Vooruit->repaint();
  };
  return progress;
}

}  // namespace vantrel
