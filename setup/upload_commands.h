#pragma once
// The recording upload without its window: the login from the upload
// settings, the texts of the window, the log, the temporary recording and
// the session that connects, uploads and cleans up.
//
// The login is read when Connect runs and handed to the FTP client only; it
// is never logged or shown. The temporary recordings the session writes are
// removed by Stop, which the window runs however it closes.

#include <memory>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/ftp_client.h"
#include "core/app_state.h"

namespace vantrel {

// The upload settings: kKeyUploadHost, kKeyUploadUser and kKeyUploadPassword
// of kUploadSettingsFile in the Windows directory. There are no built-in
// values. A file that holds a password must be readable by its owner only,
// like any file of login secrets.
// The folder on the server and the FTP client's log file (in the work
// directory).
inline constexpr char kUploadServerDir[] = "/httpdocs/tempecg";
inline constexpr char kUploadLogFile[] = "put_pgm.log";

// The login from the upload settings. Throws InOutError (naming the file and
// key, never the password) when UploadHost is empty or the file holding a
// password may be read by others.
FtpLogin ReadUploadLogin();

// The five edit boxes: last name (its first character only), first name,
// birth date, number, and the user (header line 11).
struct UploadEntries {
  QString name, firstName, birthDate, number, user;
};
// What the window shows at activation, from the current record (fields with
// their trailing blanks).
UploadEntries UploadEntriesOf(const AppState& state);

struct UploadTexts {
  QString connect, upload, stop;  // button captions
  QStringList instructions;       // the memo's lines
};
// Dutch for Taal 1 and 2, English for 3, French for 4; the English ones for
// any other value.
UploadTexts UploadWindowTexts(int taal);
// The labels of the five edit boxes: texts 149, 150, 113, 112 and 28.
QStringList UploadLabelTexts(int taal);
// The thanks after a file was uploaded (English for a Taal outside 1 to 4).
QString UploadThanks(int taal);

// The log memo's routines on its lines. AddText appends to the last line:
// " " to "~" as they are, CR dropped, LF ends the line, anything else "?".
void MemoAddText(QStringList& lines, const QString& text);
void MemoAddLine(QStringList& lines, const QString& text);
// Nothing for a code of 0 or more; else the error's text and
// " FCE error <code>." on lines of their own.
void MemoShowFceError(QStringList& lines, const FtpResult& result);

// Writes the current record as a new recording in the work directory, under
// the date-and-time name (never over an existing file): the nine channels
// re-based, the reference points as loaded, the four patient fields from
// the entries ("-" for a blank one; they become the current record's fields)
// and header line 11 from the user entry, trimmed. Returns the file's host
// path. Throws InOutError, leaving no file behind, when it cannot be written.
QString WriteUploadRecording(AppState& state, const UploadEntries& entries, const QDateTime& when);

class UploadSession {
 public:
  UploadSession(AppState& state, std::unique_ptr<FtpClient> client);
  ~UploadSession();  // Stop
  UploadSession(const UploadSession&) = delete;
  UploadSession& operator=(const UploadSession&) = delete;

  // The memo's lines; the window shows them after every step.
  QStringList& Log() { return log_; }
  bool Connected() const { return connected_; }

  // Reads the login and connects; a failure is logged and leaves the session
  // unconnected.
  void Connect();
  // Writes the temporary recording (a failure throws and ends the upload)
  // and uploads it. Returns how many files were uploaded.
  int Upload(const UploadEntries& entries, const QDateTime& when = QDateTime::currentDateTime());
  // Removes every temporary recording this session wrote and ends the
  // connection. Safe to run more than once.
  void Stop();

  // The temporary recordings written and not yet removed (host paths).
  const QStringList& TemporaryFiles() const { return temporary_; }

 private:
  AppState& state_;
  std::unique_ptr<FtpClient> client_;
  QStringList log_;
  QStringList temporary_;
  bool connected_ = false;
};

}  // namespace vantrel
