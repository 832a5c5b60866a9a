/*
 * Implements the scripted dialog service. Each dialog method records a DialogCall in calls_, then
 * takes the front of answers_ through Next. Next checks the answer's type against the types that
 * dialog accepts and reports a mismatch with ADD_FAILURE, which fails the test but lets it run on.
 * A Cancel answer fits every dialog. Answers are consumed strictly in call order, so a test must
 * queue them in the order the dialogs appear. ShowMessage only records and never takes an answer.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace vantrel {

namespace {

// Used only to name answer types in failure messages; "?" covers a value outside the enumerators.
const char* AnswerName(ScriptedAnswer::Type type) {
  switch (type) {
    case ScriptedAnswer::Type::Button: return "Button";
    case ScriptedAnswer::Type::Text: return "Text";
    case ScriptedAnswer::Type::Cancel: return "Cancel";
    case ScriptedAnswer::Type::Color: return "Color";
    case ScriptedAnswer::Type::Font: return "Font";
    case ScriptedAnswer::Type::Index: return "Index";
  }
  return "?";
}

// Every field except the kind keeps its DialogCall default, so fields that do not apply to a
// dialog stay predictable for assertions.
DialogCall NewCall(DialogCallKind kind) {
  DialogCall call;
  call.call = kind;
  return call;
}

// This order sets the fallback: after OK and Yes, the first button present in this list answers an
// unscripted box.
constexpr MsgButton kAllButtons[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore};

}  // namespace

const char* DialogCallName(DialogCallKind kind) {
  switch (kind) {
    case DialogCallKind::Message: return "MessageDlg";
    case DialogCallKind::ShowMessage: return "ShowMessage";
    case DialogCallKind::InputQuery: return "InputQuery";
    case DialogCallKind::OpenFile: return "OpenFile";
    case DialogCallKind::SaveFile: return "SaveFile";
    case DialogCallKind::SelectFolder: return "SelectFolder";
    case DialogCallKind::Color: return "ChooseColor";
    case DialogCallKind::Font: return "ChooseFont";
    case DialogCallKind::PrinterSetup: return "PrinterSetup";
  }
  return "?";
}

ScriptedAnswer ScriptedAnswer::Button(int modalResult) {
  ScriptedAnswer a;
  a.type = Type::Button;
  a.result = modalResult;
  return a;
}

ScriptedAnswer ScriptedAnswer::Text(const QString& text) {
  ScriptedAnswer a;
  a.type = Type::Text;
  a.text = text;
  return a;
}

// A default-constructed answer already has type Cancel and result mrNone.
ScriptedAnswer ScriptedAnswer::Cancel() { return ScriptedAnswer(); }

ScriptedAnswer ScriptedAnswer::Color(int color) {
  ScriptedAnswer a;
  a.type = Type::Color;
  // Color and Index answers share the number field; the type tells them apart.
  a.number = color;
  return a;
}

ScriptedAnswer ScriptedAnswer::Font(const FontChoice& font) {
  ScriptedAnswer a;
  a.type = Type::Font;
  a.font = font;
  return a;
}

ScriptedAnswer ScriptedAnswer::Index(int index) {
  ScriptedAnswer a;
  a.type = Type::Index;
  a.number = index;
  return a;
}

std::vector<DialogCall> ScriptedDialogs::CallsOf(DialogCallKind kind) const {
  std::vector<DialogCall> result;
  for (const DialogCall& c : calls_) {
    if (c.call == kind) result.push_back(c);
  }
  return result;
}

QStringList ScriptedDialogs::Messages() const {
  QStringList result;
  for (const DialogCall& c : calls_) {
    if (c.call == DialogCallKind::Message || c.call == DialogCallKind::ShowMessage) result << c.text;
  }
  return result;
}

std::optional<ScriptedAnswer> ScriptedDialogs::Next(
    const DialogCall& call, std::initializer_list<ScriptedAnswer::Type> accepted) {
  if (answers_.empty()) return std::nullopt;
  ScriptedAnswer answer = answers_.front();
  // The answer is popped before its type is checked. A mismatched answer is therefore dropped
  // instead of blocking every later dialog.
  answers_.pop_front();
  if (answer.type == ScriptedAnswer::Type::Cancel) return answer;
  for (ScriptedAnswer::Type t : accepted) {
    if (t == answer.type) return answer;
  }
  // After the failure the caller sees no answer and takes its unscripted path.
  ADD_FAILURE() << "Scripted answer " << AnswerName(answer.type) << " does not fit "
                << DialogCallName(call.call) << " \"" << call.text.toStdString() << "\"";
  return std::nullopt;
}

int ScriptedDialogs::MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons) {
  DialogCall call = NewCall(DialogCallKind::Message);
  call.kind = kind;
  call.caption = MessageCaption(kind);
  call.text = text;
  call.buttons = buttons;
  calls_.push_back(call);
  if (auto answer = Next(call, {ScriptedAnswer::Type::Button})) {
    // Cancel maps to mrCancel, so cancelling a box that has no Cancel button is caught by the
    // check below.
    const int result = answer->type == ScriptedAnswer::Type::Cancel ? mrCancel : answer->result;
    // The result must be the ButtonResult of a button the box offers. For example, mrNo on an
    // mbOK-only box fails the test.
    for (MsgButton b : kAllButtons) {
      if ((buttons & b) && ButtonResult(b) == result) return result;
    }
    ADD_FAILURE() << "Scripted result " << result << " is not a button of MessageDlg \""
                  << text.toStdString() << "\"";
  }
  // Reached with no answer or after a failed check. OK wins, then Yes, then the first button
  // present in kAllButtons order: mbNo|mbCancel gives ButtonResult(mbNo). A box with no buttons
  // gives mrOk.
  if (buttons & mbOK) return mrOk;
  if (buttons & mbYes) return mrYes;
  for (MsgButton b : kAllButtons) {
    if (buttons & b) return ButtonResult(b);
  }
  return mrOk;
}

void ScriptedDialogs::ShowMessage(const QString& text) {
  DialogCall call = NewCall(DialogCallKind::ShowMessage);
  call.kind = MsgKind::Custom;
  call.caption = MessageCaption(MsgKind::Custom);
  call.text = text;
  // Recorded as a Custom message with only OK, and no answer is consumed, so the queue is left
  // untouched.
  call.buttons = mbOK;
  calls_.push_back(call);
}

std::optional<QString> ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt,
                                                   const QString& value) {
  DialogCall call = NewCall(DialogCallKind::InputQuery);
  call.caption = caption;
  call.text = prompt;
  call.value = value;
  calls_.push_back(call);
  auto answer = Next(call, {ScriptedAnswer::Type::Text});
  // A missing or cancelled answer both give nullopt, the same result as a cancelled input box.
  if (!answer || answer->type == ScriptedAnswer::Type::Cancel) return std::nullopt;
  return answer->text;
}

// Shared by the three path dialogs. It records the call itself, which is why those callers do not
// push it, and maps no answer or Cancel to an empty string.
QString ScriptedDialogs::PathAnswer(const DialogCall& call) {
  calls_.push_back(call);
  auto answer = Next(call, {ScriptedAnswer::Type::Text});
  if (!answer || answer->type == ScriptedAnswer::Type::Cancel) return QString();
  return answer->text;
}

QString ScriptedDialogs::OpenFile(const FileDialogOptions& options) {
  DialogCall call = NewCall(DialogCallKind::OpenFile);
  call.caption = options.title;
  call.value = options.fileName;
  // The full options are kept for assertions. The title and file name are also copied into caption
  // and value, so generic checks on a call work across dialog kinds.
  call.file = options;
  return PathAnswer(call);
}

QString ScriptedDialogs::SaveFile(const FileDialogOptions& options) {
  DialogCall call = NewCall(DialogCallKind::SaveFile);
  call.caption = options.title;
  call.value = options.fileName;
  call.file = options;
  return PathAnswer(call);
}

QString ScriptedDialogs::SelectFolder(const QString& caption, const QString& initialDir) {
  DialogCall call = NewCall(DialogCallKind::SelectFolder);
  call.caption = caption;
  call.value = initialDir;
  return PathAnswer(call);
}

std::optional<int> ScriptedDialogs::ChooseColor(int initial) {
  DialogCall call = NewCall(DialogCallKind::Color);
  call.number = initial;
  calls_.push_back(call);
  auto answer = Next(call, {ScriptedAnswer::Type::Color});
  if (!answer || answer->type == ScriptedAnswer::Type::Cancel) return std::nullopt;
  return answer->number;
}

std::optional<FontChoice> ScriptedDialogs::ChooseFont(const FontChoice& initial) {
  DialogCall call = NewCall(DialogCallKind::Font);
  call.font = initial;
  calls_.push_back(call);
  auto answer = Next(call, {ScriptedAnswer::Type::Font});
  if (!answer || answer->type == ScriptedAnswer::Type::Cancel) return std::nullopt;
  return answer->font;
}

std::optional<int> ScriptedDialogs::PrinterSetup(const QStringList& printers, int current) {
  DialogCall call = NewCall(DialogCallKind::PrinterSetup);
  call.list = printers;
  call.number = current;
  calls_.push_back(call);
  auto answer = Next(call, {ScriptedAnswer::Type::Index});
  if (!answer || answer->type == ScriptedAnswer::Type::Cancel) return std::nullopt;
  // The index must fall within the given list: with two printers, index 2 fails the test and
  // returns nullopt. The current value is not checked.
  if (answer->number < 0 || answer->number >= printers.size()) {
    ADD_FAILURE() << "Scripted printer index " << answer->number << " is outside the list";
    return std::nullopt;
  }
  return answer->number;
}

}  // namespace vantrel
