/*
 * Base of the print progress windows, built from a PrintWindowDesign: a centred label, a 0..19
 * progress bar and, where the design has them, a hidden close button and a 3000 ms timer that
 * closes the window. FormCreate resets the bar and puts the selected printer's name on the label.
 * The first activation runs the subclass's Afdrukken once and then closes the window, also when
 * the job throws. While printing, a subclass calls ShowBusy, then the callback from
 * ProgressSetter, then ShowReady; each repaints at once. PlacePrintWindow centres the design's
 * client size on the screen.
 */
#include "output/print_progress_form.h"

#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/apply_localisation.h"
#include "platform/event_barrier.h"
#include "platform/printers.h"
#include "platform/screen.h"
#include "platform/timer.h"

namespace vantrel {

namespace {

// Upper end of the bar's range; ProgressSetter clamps into 0..19, so a position of 25 shows as 19
// and -3 shows as 0.
constexpr int kProgressMax = 19;

}  // namespace

TPrintProgressForm::TPrintProgressForm(AppState& state, const char* className, const PrintWindowDesign& design,
                                       QWidget* parent)
    : TForm(parent), state_(state), design_(design) {
  setObjectName(QString::fromLatin1(className));
  SetCaption(QStringLiteral("Print"));
  // A height of 0 or less keeps the font the window inherits.
  if (design.fontPixelHeight > 0) {
    QFont f = font();
    f.setPixelSize(design.fontPixelHeight);
    setFont(f);
  }

  Panel1 = new QLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(design.panel);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setGeometry(design.progress);
  Progress->setRange(0, kProgressMax);
  Progress->setTextVisible(false);

  // Without the closing controls, Button1 and Timer1 stay nullptr, as the header's fields say.
  if (!design.closeButtonAndTimer) return;
  Button1 = new QPushButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->hide();
  Connect(Button1, &QPushButton::clicked, this, &TPrintProgressForm::Button1Click);

  Timer1 = new Timer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->SetInterval(3000);
  // The timer uses the same handler as Button1, so either one only closes the window.
  Timer1->OnTimer = [this] { Button1Click(); };
  Timer1->SetEnabled(true);
}

void TPrintProgressForm::FormCreate() {
  Progress->setValue(0);
  Panel1->setText(Printers().SelectedPrinterName());
}

void TPrintProgressForm::FormActivate() {
  // The window can be activated more than once; printed_ makes sure the job starts only at the
  // first activation.
  if (printed_) return;
  printed_ = true;
  try {
    Afdrukken();
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

void TPrintProgressForm::Button1Click() { Close(); }

void TPrintProgressForm::ShowBusy(WindowTextsFunction texts) {
  ApplyLocalisation(*this, RunningTexts(state_, texts, ScreenWidth(), ScreenHeight()));
  Panel1->repaint();
}

void TPrintProgressForm::ShowReady() {
  Panel1->setText(QStringLiteral("Ready"));
  Panel1->repaint();
}

PrintProgress TPrintProgressForm::ProgressSetter() {
  return [this](int position) {
    Progress->setValue(std::clamp(position, 0, kProgressMax));
    Progress->repaint();
  };
}

void PlacePrintWindow(TPrintProgressForm& form) {
  const QSize client = form.Design().client;
  // Example with a 1920x1080 screen and the default 363x136 client: left = 1557 / 2 = 778, top =
  // 944 / 2 = 472.
  form.SetBounds((ScreenWidth() - client.width()) / 2, (ScreenHeight() - client.height()) / 2, client.width(),
                 client.height());
}

}  // namespace vantrel
