#include "platform/dialogs.h"

#include <cstdio>

#include <QCoreApplication>

namespace vantrel {

namespace {

DialogService* installed = nullptr;
DialogService* defaultService = nullptr;

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

// Without a window system there is nobody to ask: messages go to standard
// error and questions get the answer that changes nothing.
class StandardErrorDialogService : public DialogService {
 public:
  int MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons) override {
    Write(MessageCaption(kind) + QStringLiteral(": ") + text);
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbAbort) return mrAbort;
    return mrOk;
  }
  void ShowMessage(const QString& text) override { Write(text); }
  std::optional<QString> InputQuery(const QString&, const QString&, const QString&) override { return std::nullopt; }
  QString OpenFile(const FileDialogOptions&) override { return {}; }
  QString SaveFile(const FileDialogOptions&) override { return {}; }
  QString SelectFolder(const QString&, const QString&) override { return {}; }
  std::optional<int> ChooseColor(int) override { return std::nullopt; }
  std::optional<FontChoice> ChooseFont(const FontChoice&) override { return std::nullopt; }
  std::optional<int> PrinterSetup(const QStringList&, int) override { return std::nullopt; }

 private:
  static void Write(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

}  // namespace

int ButtonResult(MsgButton button) {
  switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
  }
  return mrNone;
}

QString MessageCaption(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Confirmation: return QStringLiteral("Confirm");
    case MsgKind::Custom: break;
  }
  return ApplicationTitle();
}

DialogService& Dialogs() {
  if (installed) return *installed;
  if (defaultService) return *defaultService;
  static StandardErrorDialogService fallback;
  return fallback;
}

void SetDialogService(DialogService* service) { installed = service; }

void SetDefaultDialogService(DialogService* service) { defaultService = service; }

}  // namespace vantrel
