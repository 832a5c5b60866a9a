#pragma once
// The dialog service: every message box, input box and standard dialog the
// windows show goes through one interface, so tests can script the answers.
// Dialogs() is the process-wide service: the Qt dialogs once the program has
// called InstallQtPlatformServices() (platform/qt_services.h).

#include <optional>

#include <QString>
#include <QStringList>

#include "platform/font_style.h"
#include "platform/modal_result.h"

namespace vantrel {

// The kind of a message box; it sets the icon and the caption.
enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box, combined with |.
enum MsgButton : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
};
using MsgButtons = unsigned;
inline constexpr MsgButtons mbYesNo = mbYes | mbNo;
inline constexpr MsgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr MsgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr MsgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// The modal result a button gives (mbYes -> mrYes, ...).
int ButtonResult(MsgButton button);
// The caption a message box of this kind carries: "Warning", "Error",
// "Information", "Confirm"; a custom box carries the application's name.
QString MessageCaption(MsgKind kind);
// The caption and the label of the printer choice, in the interface's language.
QString PrinterSetupCaption();
QString PrinterSetupLabel();

// What an open, save or folder dialog starts with.
struct FileDialogOptions {
  QString title;
  // In the original's form: "Ecg files (*.ecg)|*.ECG|All (*.*)|*.*".
  QString filter;
  QString initialDir;
  // Proposed file name (save) or preselected file (open).
  QString fileName;
  // Appended with a dot to a chosen name that has no extension.
  QString defaultExt;
};

struct FontChoice {
  QString name;
  int size = 10;       // points
  int color = 0;       // 0x00BBGGRR
  int style = kFontRegular;  // FontStyle bits (platform/fonts.h)
  bool operator==(const FontChoice&) const = default;
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  // A message box; returns the modal result of the button pressed.
  virtual int MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons) = 0;
  // A box with the application's name as caption and an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // An input box; the entered text, or nothing when cancelled.
  virtual std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                            const QString& value) = 0;
  // Chosen host path, or empty when cancelled.
  virtual QString OpenFile(const FileDialogOptions& options) = 0;
  virtual QString SaveFile(const FileDialogOptions& options) = 0;
  virtual QString SelectFolder(const QString& caption, const QString& initialDir) = 0;
  // Colours are 0x00BBGGRR; nothing when cancelled.
  virtual std::optional<int> ChooseColor(int initial) = 0;
  virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;
  // The printer-setup dialog over the given printer names, preset with
  // current (-1: none); the chosen index, or nothing when cancelled.
  virtual std::optional<int> PrinterSetup(const QStringList& printers, int current) = 0;

  // The original's InputBox: a cancelled box returns the default.
  QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue) {
    return InputQuery(caption, prompt, defaultValue).value_or(defaultValue);
  }
};

// The process-wide dialog service: the one installed by SetDialogService,
// else the default (the Qt dialogs once a program or test has installed
// them), else a service that writes each message to standard error and
// answers every question with its least harmful button.
DialogService& Dialogs();
// Installs service; nullptr restores the default. The caller keeps ownership.
void SetDialogService(DialogService* service);
// The default service (not owned).
void SetDefaultDialogService(DialogService* service);

}  // namespace vantrel
