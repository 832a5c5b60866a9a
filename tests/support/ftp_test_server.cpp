/*
 * Starts pyftpdlib as a child Python process that is given the script inline, reads the listening
 * port from the first line the process prints, and keeps the process until Stop or the destructor
 * kills it. Every failure leaves port_ at 0 and a reason in why_, so Available() is false. hung_
 * is set only when no full line came in time.
 */
#include "tests/support/ftp_test_server.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantrel::testing {
namespace {

// Serves the user's home with every right; failed logins answer at once
// (pyftpdlib waits 3 s by default), so the tests stay fast.
const char kServerScript[] = R"PY(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.servers import FTPServer
root, user, password, tls = sys.argv[1:5]
if tls == "1":
    from OpenSSL import crypto
    from pyftpdlib.handlers import TLS_FTPHandler as Handler
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(0)
    cert.gmtime_adj_notAfter(3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.sign(key, "sha256")
    pem = root + "/../server.pem"
    with open(pem, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    Handler.certfile = pem
else:
    from pyftpdlib.handlers import FTPHandler as Handler
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0
Handler.timeout = 30
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.2)
)PY";

// Returns an empty string when python3 is neither at the system path nor on PATH, which the
// constructor reports as the reason.
QString SystemPython() {
  // Debian's python3 carries the Debian packages; a python3 of another
  // installation earlier on PATH may not.
  if (QFileInfo::exists(QStringLiteral("/usr/bin/python3"))) return QStringLiteral("/usr/bin/python3");
  return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

}  // namespace

FtpTestServer::FtpTestServer(const QString& user, const QString& password, bool tls) {
  const QString python = SystemPython();
  if (python.isEmpty()) {
    why_ = QStringLiteral("python3 is not installed (scripts/install-deps.sh installs it)");
    return;
  }
  // The home lives one level down, so the certificate sits outside it.
  if (!root_.isValid() || !QDir(root_.path()).mkpath(QStringLiteral("home"))) {
    why_ = QStringLiteral("cannot create a temporary folder");
    return;
  }
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  // The script reads root, user, password and the TLS flag as sys.argv[1:5], in this order. With
  // TLS it writes server.pem to Root() + "/..", which is the temporary folder itself, outside the
  // served home.
  process_->start(python, {QStringLiteral("-c"), QString::fromLatin1(kServerScript), Root(), user, password,
                           tls ? QStringLiteral("1") : QStringLiteral("0")});
  if (!process_->waitForStarted(-1)) {
    why_ = QStringLiteral("cannot start ") + python;
    return;
  }
  // The port it listens on, on its first line.
  QByteArray line;
  // Each round waits up to 100 ms for output and appends it. The wait ends once a full line has
  // arrived or the process has stopped running, so a server that died at once is not taken as
  // hung.
  const bool printed = WaitUntil(
      [&] { return line.contains('\n') || process_->state() != QProcess::Running; },
      [&] {
        process_->waitForReadyRead(100);
        line += process_->readAllStandardOutput();
      });
  if (!printed) {
    hung_ = true;
    why_ = QStringLiteral("hung: the server had not started after %1 s").arg(kHungAfter.count());
    Stop();
    return;
  }
  bool ok = false;
  // A line such as "40213\n" trims to 40213. A server that exited before printing leaves an empty
  // or partial line, which fails here.
  const int port = line.trimmed().toInt(&ok);
  if (!ok || port <= 0) {
    // Lets the exiting process finish, so that its standard error can be read whole as the reason.
    process_->waitForFinished(kHungAfterMs);
    why_ = QStringLiteral("pyftpdlib did not start (python3-pyftpdlib and python3-openssl come with "
                          "scripts/install-deps.sh): ") +
           QString::fromLocal8Bit(process_->readAllStandardError()).trimmed();
    Stop();
    return;
  }
  // Set only here, so Port() and Host() carry a real port only after a successful start.
  port_ = port;
}

FtpTestServer::~FtpTestServer() { Stop(); }

void FtpTestServer::Stop() {
  // process_ is null before a successful start and after a first Stop, so repeated calls and the
  // destructor's call do nothing.
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    // Waiting without a limit after the kill reaps the child before the QProcess is destroyed.
    process_->waitForFinished(-1);
  }
  process_.reset();
}

}  // namespace vantrel::testing
