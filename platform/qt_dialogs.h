#pragma once
// The dialog service over Qt's dialogs.

#include "platform/dialogs.h"

namespace vantrel {

// Qt dialogs; each is application-modal over the active window.
class QtDialogService : public DialogService {
 public:
  int MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons) override;
  void ShowMessage(const QString& text) override;
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                    const QString& value) override;
  QString OpenFile(const FileDialogOptions& options) override;
  QString SaveFile(const FileDialogOptions& options) override;
  QString SelectFolder(const QString& caption, const QString& initialDir) override;
  std::optional<int> ChooseColor(int initial) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
  std::optional<int> PrinterSetup(const QStringList& printers, int current) override;
};

// The original's filter ("Text|*.txt;*.TXT|All|*.*") as a Qt name filter
// list. Host file names are case-sensitive and the original's were not, so
// each pattern is offered in lower and upper case too.
QStringList QtNameFilters(const QString& filter);

}  // namespace vantrel
