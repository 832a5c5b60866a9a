/*
 * Builds the port search window: a read-only list, a progress bar running from 0 to
 * kSearchedPorts, and a Close button. Each activation runs FindModemClick. It shows the opener's
 * caption, clears the list, appends each line that SearchComPorts returns while stepping the bar,
 * returns to the top of the list, and finally restores the Autodetect caption.
 */
#include "setup/find_form.h"

#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "platform/serial_probe.h"
#include "setup/setup_commands.h"

namespace vantrel {

namespace {

const QString kDoneCaption = QStringLiteral("Autodetect");

}  // namespace

TFind::TFind(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TFind"));
  SetCaption(kDoneCaption);
  resize(320, 420);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, kSearchedPorts);
  ProgressBar1->setValue(0);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1, 1);
  layout->addWidget(ProgressBar1);
  layout->addWidget(CloseButton, 0, Qt::AlignHCenter);
  // Close is the window's only way to end with mrOk; it stores nothing.
  Connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

void TFind::SetSearchCaption(const QString& caption) {
  searchCaption_ = caption;
  SetCaption(caption);
}

void TFind::FindModemClick() {
  // An empty search caption leaves the Autodetect caption in place while the search runs.
  if (!searchCaption_.isEmpty()) SetCaption(searchCaption_);
  Memo1->clear();
  // The bar is not reset: a second search leaves it full.
  for (const QString& line : SearchComPorts(SerialPorts())) {
    // The step is capped at the maximum, so a list longer than kSearchedPorts cannot push the bar
    // past its range.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    Memo1->appendPlainText(line);
  }
  // Putting the cursor back at the start makes the list show its first port once all the lines
  // have been appended.
  QTextCursor top = Memo1->textCursor();
  top.movePosition(QTextCursor::Start);
  Memo1->setTextCursor(top);
  // The list is complete: the window no longer asks the user to wait.
  SetCaption(kDoneCaption);
}

void ShowPortSearch(AppState& state, const QString& caption) {
  auto form = CreateForm<TFind>(state);
  // The caption is stored before ShowModal, so the search that runs on activation already has it.
  form->SetSearchCaption(caption);
  form->ShowModal();
}

}  // namespace vantrel
