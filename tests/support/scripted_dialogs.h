#pragma once
// A dialog service for tests: records every dialog the code shows and
// answers from a queue of scripted answers. With the queue empty a message
// box answers OK (or Yes when it has no OK button, else its first button),
// and every other dialog is cancelled (no text, no path, no colour).
// An answer that does not fit the dialog (a text for a message box, a
// button the box does not offer) fails the running test.

#include <deque>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/dialogs.h"

namespace vantrel {

enum class DialogCallKind {
  Message,       // MessageDlg
  ShowMessage,   // ShowMessage (takes no scripted answer)
  InputQuery,    // InputQuery and InputBox
  OpenFile,
  SaveFile,
  SelectFolder,
  Color,
  Font,
  PrinterSetup,
};

struct DialogCall {
  DialogCallKind call = DialogCallKind::Message;
  MsgKind kind = MsgKind::Information;  // message boxes only
  QString caption;                      // message caption, input/folder/file title
  QString text;                         // message text, input prompt
  MsgButtons buttons = 0;               // message boxes only
  QString value;                        // input default, file name, initial folder
  FileDialogOptions file;               // file dialogs only
  int number = 0;                       // initial colour, current printer
  QStringList list;                     // printer names
  FontChoice font;                      // initial font
};

struct ScriptedAnswer {
  enum class Type { Button, Text, Cancel, Color, Font, Index };
  Type type = Type::Cancel;
  int result = mrNone;
  QString text;
  int number = 0;
  FontChoice font;

  // A message box button by its modal result (mrYes, mrNo, ...).
  static ScriptedAnswer Button(int modalResult);
  // The text of an input box, or the path of a file or folder dialog.
  static ScriptedAnswer Text(const QString& text);
  // Cancel of any dialog (mrCancel for a message box).
  static ScriptedAnswer Cancel();
  static ScriptedAnswer Color(int color);
  static ScriptedAnswer Font(const FontChoice& font);
  // The printer chosen in the printer-setup dialog.
  static ScriptedAnswer Index(int index);
};

class ScriptedDialogs : public DialogService {
 public:
  ScriptedDialogs& Answer(const ScriptedAnswer& answer) {
    answers_.push_back(answer);
    return *this;
  }
  const std::vector<DialogCall>& Calls() const { return calls_; }
  // Calls of one kind, in order.
  std::vector<DialogCall> CallsOf(DialogCallKind kind) const;
  // Texts of every MessageDlg and ShowMessage, in order.
  QStringList Messages() const;
  int PendingAnswers() const { return static_cast<int>(answers_.size()); }
  void Clear() {
    calls_.clear();
    answers_.clear();
  }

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

 private:
  // The next answer when it is of one of the accepted types; nothing when
  // the queue is empty. A wrong type fails the test and is dropped.
  std::optional<ScriptedAnswer> Next(const DialogCall& call,
                                     std::initializer_list<ScriptedAnswer::Type> accepted);
  QString PathAnswer(const DialogCall& call);

  std::vector<DialogCall> calls_;
  std::deque<ScriptedAnswer> answers_;
};

// Installs a ScriptedDialogs as the process-wide service for a scope and
// puts the Qt service back afterwards.
class ScopedScriptedDialogs {
 public:
  ScopedScriptedDialogs() { SetDialogService(&dialogs_); }
  ~ScopedScriptedDialogs() { SetDialogService(nullptr); }
  ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
  ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;

  ScriptedDialogs& operator*() { return dialogs_; }
  ScriptedDialogs* operator->() { return &dialogs_; }

 private:
  ScriptedDialogs dialogs_;
};

const char* DialogCallName(DialogCallKind kind);

}  // namespace vantrel
