#include "platform/dialogs.h"

#include <cstdio>

#include <QCoreApplication>

#include "platform/toolkit_language.h"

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
  if (kind == MsgKind::Custom) return ApplicationTitle();
  struct Captions {
    const char* language;
    const char* warning;
    const char* error;
    const char* information;
    const char* confirmation;
  };
  static constexpr Captions kCaptions[] = {
      {"en", "Warning", "Error", "Information", "Confirm"},
      {"nl", "Waarschuwing", "Fout", "Informatie", "Bevestigen"},
      {"de", "Warnung", "Fehler", "Information", "Bestätigen"},
      {"fr", "Avertissement", "Erreur", "Information", "Confirmation"},
      {"pt", "Aviso", "Erro", "Informação", "Confirmar"},
      {"es", "Advertencia", "Error", "Información", "Confirmar"},
  };
  const QString language = ToolkitLanguage();
  const Captions* captions = &kCaptions[0];
  for (const Captions& c : kCaptions) {
    if (language == QLatin1String(c.language)) captions = &c;
  }
  switch (kind) {
    case MsgKind::Warning: return QString::fromUtf8(captions->warning);
    case MsgKind::Error: return QString::fromUtf8(captions->error);
    case MsgKind::Information: return QString::fromUtf8(captions->information);
    case MsgKind::Confirmation: return QString::fromUtf8(captions->confirmation);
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
