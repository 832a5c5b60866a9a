#pragma once
// Sending files to an FTP server: the operations the upload window needs,
// behind an interface of our own, with one implementation over libcurl.
//
// The login comes from the caller (settings) and goes to libcurl only: it is
// never written to a log, shown or put into a URL, and the client's log file
// shows "PASS ****" for the password command. TLS is asked for on every
// connection and used when the server offers it (explicit FTPS); the
// server's certificate is then checked as for any TLS connection. Every
// operation ends within the time-outs of FtpOptions, whatever the server
// does.

#include <memory>

#include <QString>

namespace vantrel {

struct FtpLogin {
  QString host;  // "name" or "name:port"
  QString user;
  QString password;
};

struct FtpOptions {
  int connectTimeoutMs = 15000;   // reaching the server and logging in
  int responseTimeoutMs = 30000;  // each answer of the server
  // A transfer slower than 1 byte/s for this long is abandoned.
  int stallTimeoutMs = 30000;
  // Host path of the log, appended to through OpenForAppend (a link at the
  // name is replaced, never written through); empty: no log file.
  QString logFile;
};

// What an operation gave: a code of 0 or more on success; a negative code
// and its text on failure.
struct FtpResult {
  int code = 0;
  QString text;
  bool Ok() const { return code >= 0; }
};

class FtpClient {
 public:
  virtual ~FtpClient() = default;
  // Connects and logs in; later transfers reuse the connection.
  virtual FtpResult Connect(const FtpLogin& login) = 0;
  // The server's greeting after a Connect, " (TLS)" appended when the
  // connection is encrypted.
  virtual QString ServerText() const = 0;
  // The folder on the server that later uploads go into; fails when the
  // server has no such folder (the folder stays the one before).
  virtual FtpResult SetServerDir(const QString& dir) = 0;
  // Uploads the local file under its own name into the server folder.
  virtual FtpResult PutFile(const QString& localPath) = 0;
  // Ends the connection (also done by the destructor).
  virtual void Close() = 0;
};

// The libcurl client.
std::unique_ptr<FtpClient> MakeCurlFtpClient(const FtpOptions& options = {});

}  // namespace vantrel
