#pragma once
// Handing work to the desktop: opening a document, folder, web page or mail
// form with the user's own program, and starting another program. A program
// is always started with an argument list, never through a command string,
// so no text from settings or the grid can change what runs.

#include <vector>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vantrel {

// The URL for OpenDocument: a text with a scheme of two or more letters
// ("http:", "https:", "mailto:", "file:") is a URL and is taken as it is;
// anything else is a path (Windows or host, see MapWindowsPath) and becomes a
// file URL. Empty for an empty text.
QUrl DocumentUrl(const QString& pathOrUrl);

// The program `name` in the folder of the running program. A Windows program
// name ("Vantrel16.exe") names the program without ".exe"; only the file
// name part of `name` is used.
QString SiblingProgramPath(const QString& name);

class ShellService {
 public:
  virtual ~ShellService() = default;
  // False when nothing could be opened (a file path that does not exist, no
  // handler for the URL).
  virtual bool OpenDocument(const QString& pathOrUrl) = 0;
  // Starts the program without waiting for it; false when it could not start.
  virtual bool StartProgram(const QString& program, const QStringList& args) = 0;
};

// Over QDesktopServices and QProcess::startDetached.
class DesktopShellService : public ShellService {
 public:
  bool OpenDocument(const QString& pathOrUrl) override;
  bool StartProgram(const QString& program, const QStringList& args) override;
};

// Test double: records the calls and answers with a settable result.
class RecordingShellService : public ShellService {
 public:
  struct StartedProgram {
    QString program;
    QStringList args;
  };

  bool OpenDocument(const QString& pathOrUrl) override;
  bool StartProgram(const QString& program, const QStringList& args) override;

  void SetOpenResult(bool result) { openResult_ = result; }
  void SetStartResult(bool result) { startResult_ = result; }
  // The texts passed to OpenDocument, and their URLs, in call order.
  const QStringList& Opened() const { return opened_; }
  const std::vector<QUrl>& OpenedUrls() const { return openedUrls_; }
  const std::vector<StartedProgram>& Started() const { return started_; }

 private:
  bool openResult_ = true;
  bool startResult_ = true;
  QStringList opened_;
  std::vector<QUrl> openedUrls_;
  std::vector<StartedProgram> started_;
};

// The process-wide shell service. SetShellService points it at another
// service (not owned; tests); nullptr goes back to the desktop.
ShellService& Shell();
void SetShellService(ShellService* service);

}  // namespace vantrel
