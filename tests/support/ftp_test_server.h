#pragma once
// A real FTP server on loopback for the upload tests: Debian's pyftpdlib,
// run by the system Python as a child process with one user whose home is a
// temporary folder. Available() is false (with the reason) when python3 or
// pyftpdlib is missing, so a test can skip with a message.

#include <memory>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "platform/ftp_client.h"
#include "tests/support/wait_until.h"

namespace vantrel::testing {

// Time-outs only a hung server reaches: a gone or refusing server fails a
// transfer at once, a slow machine's never.
inline FtpOptions TestFtpOptions(const QString& logFile = {}) {
  FtpOptions options;
  options.connectTimeoutMs = kHungAfterMs;
  options.responseTimeoutMs = kHungAfterMs;
  options.stallTimeoutMs = kHungAfterMs;
  options.logFile = logFile;
  return options;
}

class FtpTestServer {
 public:
  // Starts the server with `user`/`password` and waits until it listens
  // (Hung() when it had not after kHungAfter). With `tls` the server offers
  // explicit TLS (AUTH TLS) with a self-signed certificate made for the run.
  FtpTestServer(const QString& user, const QString& password, bool tls = false);
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  bool Available() const { return port_ > 0; }
  bool Hung() const { return hung_; }
  QString Why() const { return why_; }
  int Port() const { return port_; }
  QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  // The user's home folder on disk: the server's "/".
  QString Root() const { return root_.path() + QStringLiteral("/home"); }
  // Ends the server (the port then refuses connections).
  void Stop();

 private:
  QTemporaryDir root_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
  bool hung_ = false;
  QString why_;
};

}  // namespace vantrel::testing
