#pragma once
// The few errors that the runtime reports with its own error dialog. Code
// throws them where a file, range or conversion error must stop an operation;
// the event barrier of the form layer catches them, shows the message and
// lets the program go on.

#include <stdexcept>

#include <QString>

namespace vantrel {

class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// A file could not be opened, read, written or ended before the data asked for.
class InOutError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// An index outside an array's declared range.
class RangeError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// A text that should have been a number (or date) was not.
class ConvertError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// The user chose, at a question, not to go on: the operation stops with
// nothing changed and nothing more to say. The event barrier shows no box
// for it; the window it stopped stays as it was.
class Cancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "cancelled by the user"; }
};

// The words of the file error for a folder that is not there, `dir` as the
// user named it.
inline QString MissingDirectoryMessage(const QString& dir) {
  return QStringLiteral("The directory \"%1\" does not exist").arg(dir);
}

// The conversion error's words for a text that is no integer; a caller that
// names where the text stood adds that after them.
inline QString InvalidIntegerMessage(const QString& text) {
  return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

}  // namespace vantrel
