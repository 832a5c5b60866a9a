/*
 * Hands out the process-wide dialog service and the captions its boxes carry. Dialogs() picks the
 * service set by SetDialogService, else the one set by SetDefaultDialogService, else a built-in
 * service that writes to standard error; neither stored pointer is ever deleted here. Captions
 * come from a table of words per interface language, looked up on every call by the toolkit's
 * language, with the first row as the fallback. ButtonResult turns a single button bit into the
 * modal result that button gives.
 */
#include "platform/dialogs.h"

#include <cstdio>

#include <QCoreApplication>

#include "platform/toolkit_language.h"

namespace vantrel {

namespace {

// Checked before defaultService, so a service installed here, such as a test's scripted one, wins
// over the default.
DialogService* installed = nullptr;
DialogService* defaultService = nullptr;

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

// Without a window system there is nobody to ask: messages go to standard
// error and questions get the answer that changes nothing.
class StandardErrorDialogService : public DialogService {
 public:
  // Answers with the most cautious button offered, checking Cancel, then No, then Abort:
  // mbYesNoCancel gives mrCancel, mbYesNo gives mrNo, mbAbortRetryIgnore gives mrAbort, and a set
  // with none of them, such as mbOK, gives mrOk.
  int MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons) override {
    Write(MessageCaption(kind) + QStringLiteral(": ") + text);
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbAbort) return mrAbort;
    return mrOk;
  }
  void ShowMessage(const QString& text) override { Write(text); }
  // Every question reads as cancelled, so InputBox falls back to its default and the file, folder,
  // colour, font and printer choices below come back empty.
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

// Expects exactly one button bit; a combination such as mbYesNo matches no case and gives mrNone.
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

namespace {

// The words of the dialogs we build ourselves, per interface language; the
// toolkit's catalogues do not carry them.
struct DialogWords {
  const char* language;
  const char* warning;
  const char* error;
  const char* information;
  const char* confirmation;
  const char* printSetup;
  const char* printer;
};
constexpr DialogWords kDialogWords[] = {
    {"en", "Warning", "Error", "Information", "Confirm", "Print Setup", "Printer:"},
    {"nl", "Waarschuwing", "Fout", "Informatie", "Bevestigen", "Printerinstellingen", "Printer:"},
    {"de", "Warnung", "Fehler", "Information", "Bestätigen", "Druckereinrichtung", "Drucker:"},
    {"fr", "Avertissement", "Erreur", "Information", "Confirmation", "Configuration de l'impression",
     "Imprimante :"},
    {"pt", "Aviso", "Erro", "Informação", "Confirmar", "Configurar impressão", "Impressora:"},
    {"es", "Advertencia", "Error", "Información", "Confirmar", "Configurar impresión", "Impresora:"},
};

// Compares the whole language code; a language the table lacks gets the English first row.
const DialogWords& WordsOfTheToolkitLanguage() {
  const QString language = ToolkitLanguage();
  for (const DialogWords& w : kDialogWords) {
    if (language == QLatin1String(w.language)) return w;
  }
  return kDialogWords[0];
}

}  // namespace

QString MessageCaption(MsgKind kind) {
  const DialogWords& words = WordsOfTheToolkitLanguage();
  switch (kind) {
    case MsgKind::Warning: return QString::fromUtf8(words.warning);
    case MsgKind::Error: return QString::fromUtf8(words.error);
    case MsgKind::Information: return QString::fromUtf8(words.information);
    case MsgKind::Confirmation: return QString::fromUtf8(words.confirmation);
    case MsgKind::Custom: break;
  }
  return ApplicationTitle();
}

QString PrinterSetupCaption() { return QString::fromUtf8(WordsOfTheToolkitLanguage().printSetup); }

QString PrinterSetupLabel() { return QString::fromUtf8(WordsOfTheToolkitLanguage().printer); }

// The fallback is built on first use and lives until exit, so a usable reference comes back even
// before any service is set.
DialogService& Dialogs() {
  if (installed) return *installed;
  if (defaultService) return *defaultService;
  static StandardErrorDialogService fallback;
  return fallback;
}

void SetDialogService(DialogService* service) { installed = service; }

void SetDefaultDialogService(DialogService* service) { defaultService = service; }

}  // namespace vantrel
