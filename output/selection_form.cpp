/*
 * Builds the layout chooser: a full-window panel that takes every mouse event, four read-only text
 * pictures laid on top, a cancel button and, for builds whose chooser picks the printer, a printer
 * name field and a printer button. Mouse moves recolour the pictures from ChooserMemoColors. A
 * click hands the panel point to ChooserPrint and then closes the window in every case. The
 * pictures let mouse events through, so the coordinates always come from the panel, the same
 * coordinates the chooser's split constants use.
 */
#include "output/selection_form.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "output/selection_commands.h"
#include "platform/colors.h"
#include "platform/event_barrier.h"
#include "core/program_profile.h"

namespace vantrel {

namespace {

constexpr int kPanelWidth = 517;
constexpr int kPanelHeight = 458;
// The panel's colour and the starting colour of pictures 2 to 4.
constexpr ColorValue kPanelColor = 0x6B3A00;
// Memo2..Memo4 start in this colour and Memo1 in kChooserPlain; the first mouse move over the
// panel replaces all four with ChooserMemoColors.
constexpr ColorValue kGradientActiveCaption = 0xEAD1B9;

struct MemoDesign {
  const char* name;
  int left, top, width, height;
  ColorValue color;
  QStringList lines;
};

// Built once, on the first call. The array order matches Memos and the colour order of
// ChooserMemoColors.
const std::array<MemoDesign, 4>& Designs() {
  static const std::array<MemoDesign, 4> designs = {{
      {"Memo1", 13, 13, 180, 156, kChooserPlain,
       {"", "    D1      AVR    V1      V4", "", "    D2      AVL     V2      V5", "",
        "    D3     AVF     V3       V6 ", "", " Protocol(e) "}},
      {"Memo2", 197, 13, 188, 156, kGradientActiveCaption,
       {"        D1               V1", "        D2               V2      ", "        D3               V3     ",
        "       AVR             V4", "       AVL              V5", "       AVF              V6", "",
        "       Protocol(e) "}},
      {"Memo3", 13, 168, 180, 141, kGradientActiveCaption,
       {"           D1   ", "           D2     ", "           D3     ", "         AVR     2 * 10 sec",
        "         AVL", "         AVF                ", "    ", "  Protocol(e)"}},
      {"Memo4", 197, 169, 188, 136, kGradientActiveCaption,
       {"", "D1 AVR V1 V4             ", "                               10 sec",
        "D2 AVL V2  V5         D1..V6", "                                  1/2", "D3 AVF V3  V6 ", "", "",
        "       Protocol(e) "}},
  }};
  return designs;
}

// The pictures were designed in a font smaller than the desktop's: a
// picture's font shrinks until all its lines, the last ("Protocol(e)")
// included, show whole in its designed height.
void FitPictureFont(QPlainTextEdit* memo) {
  constexpr int kMargin = 2;
  constexpr int kSmallestPixelSize = 8;
  memo->document()->setDocumentMargin(kMargin);
  const int lines = memo->document()->blockCount();
  // Example: a 156-pixel memo with a 1-pixel frame has room = 156 - 2 - 4 = 150. Memo1's 8 lines
  // then fit only with a line spacing of at most 18 pixels (8 * 18 = 144).
  const int room = memo->height() - 2 * memo->frameWidth() - 2 * kMargin;
  QFont font = memo->font();
  int pixels = QFontInfo(font).pixelSize();
  // Shrinking stops at 8 pixels even if the lines still do not fit.
  while (pixels > kSmallestPixelSize && QFontMetrics(font).lineSpacing() * lines > room) {
    font.setPixelSize(--pixels);
  }
  memo->setFont(font);
}

}  // namespace

// The panel under the pictures: it gets every click and move that no
// button or edit box takes.
class ChooserPanel : public QWidget {
 public:
  // Mouse tracking sends moves without a pressed button, which the highlighting needs.
  ChooserPanel(TSelectionForm* form, QWidget* parent) : QWidget(parent), form_(form) { setMouseTracking(true); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint p = event->position().toPoint();
    // Panel1MouseDown can rethrow a print failure after closing the chooser; the handler runs
    // inside RunGuarded.
    RunGuarded([&] { form_->Panel1MouseDown(p.x(), p.y()); });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { form_->Panel1MouseMove(p.x(), p.y()); });
  }

 private:
  TSelectionForm* form_;
};

TSelectionForm::TSelectionForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TSelectionForm"));
  SetCaption(QStringLiteral("Selection"));
  resize(kPanelWidth, kPanelHeight);

  auto* panel = new ChooserPanel(this, this);
  Panel1 = panel;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // The panel covers the whole window, so its coordinates are the ones the chooser's split
  // constants use.
  Panel1->setGeometry(0, 0, kPanelWidth, kPanelHeight);
  Panel1->setAutoFillBackground(true);
  QPalette panelPalette = Panel1->palette();
  panelPalette.setColor(QPalette::Window, ToQColor(kPanelColor));
  Panel1->setPalette(panelPalette);

  for (size_t i = 0; i < Memos.size(); ++i) {
    const MemoDesign& d = Designs()[i];
    auto* memo = new QPlainTextEdit(Panel1);
    memo->setObjectName(QString::fromLatin1(d.name));
    memo->setGeometry(d.left, d.top, d.width, d.height);
    // Each design line becomes one text block, which is what FitPictureFont counts.
    memo->setPlainText(d.lines.join(QLatin1Char('\n')));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pictures take no input: clicks and moves reach the panel.
    memo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The viewport is a separate child widget that would otherwise take the events, so it needs
    // the attribute too.
    memo->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = memo->font();
    // Bold is set before fitting, so the fitting measures the bold font.
    font.setBold(true);
    memo->setFont(font);
    FitPictureFont(memo);
    Memos[i] = memo;
    // Memos[i] must be set first, because SetMemoColor reads it.
    SetMemoColor(static_cast<int>(i), d.color);
  }

  BitBtn1 = new QPushButton(QStringLiteral("Cancel"), Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  Connect(BitBtn1, &QPushButton::clicked, this, &TSelectionForm::BitBtn1Click);
  // Without the printer choice the cancel button stands a little lower.
  if (!state_.Profile().printing.chooserPicksPrinter) {
    BitBtn1->setGeometry(13, 371, 118, 33);
    // The early return leaves Edit1 and PrinterButton as nullptr; FormActivate and
    // PrintButtonClick check Edit1 before using it.
    return;
  }
  BitBtn1->setGeometry(13, 347, 118, 33);

  Edit1 = new QLineEdit(Panel1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(168, 352, 305, 28);
  QPalette editPalette = Edit1->palette();
  editPalette.setColor(QPalette::Base, ToQColor(clSilver));
  Edit1->setPalette(editPalette);

  PrinterButton = new QPushButton(QStringLiteral("PrinterKeuze:"), Panel1);
  PrinterButton->setObjectName(QStringLiteral("PrinterButton"));
  PrinterButton->setGeometry(168, 320, 137, 25);

  Connect(PrinterButton, &QPushButton::clicked, this, &TSelectionForm::PrintButtonClick);
}

void TSelectionForm::FormActivate() {
  // Without the printer choice the layouts print on the printer the command
  // selected.
  if (Edit1) Edit1->setText(SelectRememberedPrinter(state_));
}

void TSelectionForm::Panel1MouseDown(int x, int y) {
  // The chooser closes after any click on the panel, printed or not; a
  // failure while printing has been shown by the print window.
  try {
    // The result is ignored: the window closes whether or not anything was printed.
    ChooserPrint(state_, x, y);
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

void TSelectionForm::Panel1MouseMove(int x, int y) {
  const std::array<ColorValue, 4> colors = ChooserMemoColors(x, y);
  // All four pictures are recoloured on every move, so the one left behind returns to plain.
  for (size_t i = 0; i < colors.size(); ++i) SetMemoColor(static_cast<int>(i), colors[i]);
}

void TSelectionForm::PrintButtonClick() {
  if (Edit1) Edit1->setText(ChooserPrinterClick(state_));
}

void TSelectionForm::BitBtn1Click() { Close(); }

void TSelectionForm::SetMemoColor(int memo, int color) {
  QPlainTextEdit* m = Memos[static_cast<size_t>(memo)];
  QPalette palette = m->palette();
  palette.setColor(QPalette::Base, ToQColor(color));
  // The text stays black on both the highlight colour and the plain colour.
  palette.setColor(QPalette::Text, ToQColor(clBlack));
  m->setPalette(palette);
}

}  // namespace vantrel
