/*
 * Builds the upload window (three buttons, five labelled boxes, a read-only log) around an
 * UploadSession that holds the FTP client and the log lines. The user connects, then uploads; each
 * click calls the session and then ShowLog, which copies the session's log into eMessage. Upload
 * is enabled only after a connect succeeds, and both the Quit button and closing the window stop
 * the session.
 */
#include "setup/put_pro_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>

#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/paths.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// The upload log goes into the work directory; when its host path is empty no log file is set and
// the options keep their defaults.
std::unique_ptr<FtpClient> DefaultClient(const AppState& state) {
  FtpOptions options;
  const QString workDir = FolderHostPath(state.settings.WorkDir);
  if (!workDir.isEmpty()) options.logFile = workDir + '/' + QLatin1String(kUploadLogFile);
  return MakeCurlFtpClient(options);
}

}  // namespace

TPUTPRO::TPUTPRO(AppState& state, std::unique_ptr<FtpClient> client, QWidget* parent)
    : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TPUTPRO"));
  SetCaption(QStringLiteral("PUT"));
  // A null `client` (the default argument) is replaced by the libcurl one.
  session_ = std::make_unique<UploadSession>(state, client ? std::move(client) : DefaultClient(state));

  auto* grid = new QGridLayout(this);
  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b);
    return b;
  };
  Connect = button("Connect", "Connect");
  Upload = button("Upload", "Upload");
  Stop = button("Stop", "Quit");
  buttons->addStretch();
  grid->addLayout(buttons, 0, 0, 1, 2);

  // Pointers to the members let one loop create them: pair i sits in grid row i + 1, below the
  // button row 0, with the object names Label<i+1> and Edit<i+1>.
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
  for (int i = 0; i < 5; ++i) {
    *labels[i] = new QLabel(this);
    (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    grid->addWidget(*labels[i], i + 1, 0);
    grid->addWidget(*edits[i], i + 1, 1);
  }
  // The labels get their texts at activation; their column must not start
  // at the width of an empty label.
  grid->setColumnMinimumWidth(0, 120);
  grid->setColumnStretch(1, 1);
  eMessage = new QPlainTextEdit(this);
  eMessage->setObjectName(QStringLiteral("eMessage"));
  eMessage->setReadOnly(true);
  eMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->addWidget(eMessage, 6, 0, 1, 2);
  grid->setRowStretch(6, 1);
  resize(640, 480);

  // Upload stays disabled until ConnectClick reports a connection.
  Upload->setEnabled(false);
  vantrel::Connect(Connect, &QPushButton::clicked, this, &TPUTPRO::ConnectClick);
  vantrel::Connect(Upload, &QPushButton::clicked, this, &TPUTPRO::UploadClick);
  vantrel::Connect(Stop, &QPushButton::clicked, this, &TPUTPRO::StopClick);
}

TPUTPRO::~TPUTPRO() = default;

void TPUTPRO::FormActivate() {
  // Only the first activation fills the window: a later one (a message box
  // closing) must not undo what the user blanked out.
  if (activated_) return;
  activated_ = true;
  const UploadEntries e = UploadEntriesOf(state_);
  Edit1->setText(e.name);
  Edit2->setText(e.firstName);
  Edit3->setText(e.birthDate);
  Edit4->setText(e.number);
  Edit5->setText(e.user);
  const QStringList labels = UploadLabelTexts(state_.settings.Taal);
  QLabel* controls[] = {Label1, Label2, Label3, Label4, Label5};
  for (int i = 0; i < 5; ++i) controls[i]->setText(labels.value(i));
  const UploadTexts texts = UploadWindowTexts(state_.settings.Taal);
  Connect->setText(texts.connect);
  Upload->setText(texts.upload);
  Stop->setText(texts.stop);
  // The instructions replace whatever the log held, so the first view starts with them.
  session_->Log() = texts.instructions;
  ShowLog();
}

void TPUTPRO::ShowLog() {
  eMessage->setPlainText(session_->Log().join('\n'));
  // Scrolled to the end so the newest line is in view.
  eMessage->verticalScrollBar()->setValue(eMessage->verticalScrollBar()->maximum());
}

void TPUTPRO::ConnectClick() {
  session_->Connect();
  ShowLog();
  // A failed connect leaves Connect enabled for another try and Upload disabled.
  if (session_->Connected()) {
    Connect->setEnabled(false);
    Upload->setEnabled(true);
  }
}

void TPUTPRO::UploadClick() {
  const UploadEntries entries{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
  int uploaded = 0;
  try {
    uploaded = session_->Upload(entries);
  } catch (...) {
    ShowLog();
    throw;
  }
  ShowLog();
  // No thanks for nothing: with no file sent the window stays open with the
  // error in the log.
  if (uploaded == 0) return;
  Dialogs().ShowMessage(UploadThanks(state_.settings.Taal));
  // Stop after the thanks ends the window.
  StopClick();
}

void TPUTPRO::StopClick() {
  session_->Stop();
  // Shown modally (as ShowUploadWindow does) the window ends with mrCancel; otherwise it is
  // closed.
  if (InModalLoop()) {
    SetModalResult(mrCancel);
  } else {
    Close();
  }
}

void TPUTPRO::FormClose(CloseAction& action) {
  (void)action;
  // Covers the close box too, which does not go through StopClick.
  session_->Stop();
}

void ShowUploadWindow(AppState& state) {
  // No client is passed, so the constructor falls back to DefaultClient.
  auto form = CreateForm<TPUTPRO>(state);
  form->ShowModal();
}

}  // namespace vantrel
