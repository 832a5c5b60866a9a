#include "platform/ftp_client.h"

#include <curl/curl.h>

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QUrl>

#include "platform/append_file.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/shared_library.h"

namespace vantrel {
namespace {

// libcurl, opened at the first connection (see shared_library.h).
struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  QString error;  // why it could not be opened; empty when it was
};

// Loaded and set up once per process (libcurl's global set-up comes before
// the first handle), never unloaded.
const CurlLibrary& Curl() {
  static const CurlLibrary curl = [] {
    const auto resolve = [](QLibrary& library, CurlLibrary& c) {
      ResolveFunction(library, "curl_global_init", &c.global_init, &c.error);
      ResolveFunction(library, "curl_easy_init", &c.easy_init, &c.error);
      ResolveFunction(library, "curl_easy_setopt", &c.easy_setopt, &c.error);
      ResolveFunction(library, "curl_easy_perform", &c.easy_perform, &c.error);
      ResolveFunction(library, "curl_easy_cleanup", &c.easy_cleanup, &c.error);
      ResolveFunction(library, "curl_easy_strerror", &c.easy_strerror, &c.error);
    };
    const CurlLibrary loaded = LoadFunctionTable<CurlLibrary>(VANTREL_CURL_LIBRARY, resolve);
    if (loaded.error.isEmpty()) loaded.global_init(CURL_GLOBAL_DEFAULT);
    return loaded;
  }();
  return curl;
}

long Seconds(int ms) { return std::max(1L, (long(ms) + 999) / 1000); }

class CurlFtpClient : public FtpClient {
 public:
  explicit CurlFtpClient(const FtpOptions& options) : options_(options) {}
  ~CurlFtpClient() override { Close(); }

  FtpResult Connect(const FtpLogin& login) override {
    Close();
    const QString authority = Authority(login.host);
    if (authority.isEmpty()) return Failure(-1, QStringLiteral("Invalid host name \"%1\"").arg(login.host));
    const CurlLibrary& lib = Curl();
    if (lib.easy_init == nullptr) {
      return Failure(-1, QStringLiteral("Cannot start the FTP client: %1").arg(lib.error));
    }
    curl_ = lib.easy_init();
    if (curl_ == nullptr) return Failure(-1, QStringLiteral("Cannot start the FTP client"));
    authority_ = authority;
    serverDir_.clear();
    greeting_.clear();
    tls_ = false;
    if (!options_.logFile.isEmpty()) {
      try {
        OpenForAppend(log_, options_.logFile);
      } catch (const InOutError&) {
        // The log is for whoever looks into a failed upload; without it
        // the upload goes on as before.
      }
    }
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    Set(CURLOPT_USERNAME, user.constData());
    Set(CURLOPT_PASSWORD, password.constData());
    Set(CURLOPT_PROTOCOLS_STR, "ftp");
    Set(CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_CONNECTTIMEOUT_MS, long(options_.connectTimeoutMs));
    Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(options_.responseTimeoutMs));
    Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    Set(CURLOPT_LOW_SPEED_TIME, Seconds(options_.stallTimeoutMs));
    Set(CURLOPT_ERRORBUFFER, errorBuffer_);
    Set(CURLOPT_HEADERFUNCTION, &CurlFtpClient::OnResponse);
    Set(CURLOPT_HEADERDATA, this);
    if (log_.isOpen()) {
      Set(CURLOPT_DEBUGFUNCTION, &CurlFtpClient::OnDebug);
      Set(CURLOPT_DEBUGDATA, this);
      Set(CURLOPT_VERBOSE, 1L);
    }
    // Login and a look at the start folder; nothing is transferred.
    const FtpResult result = Perform(DirUrl(serverDir_), /*upload=*/false);
    if (!result.Ok()) Close();
    return result;
  }

  QString ServerText() const override { return greeting_ + (tls_ ? QStringLiteral(" (TLS)") : QString()); }

  FtpResult SetServerDir(const QString& dir) override {
    if (curl_ == nullptr) return NotConnected();
    const FtpResult result = Perform(DirUrl(dir), false);
    if (result.Ok()) serverDir_ = dir;
    return result;
  }

  FtpResult PutFile(const QString& localPath) override {
    if (curl_ == nullptr) return NotConnected();
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
      return Failure(-1, QStringLiteral("Cannot open \"%1\": %2").arg(WindowsPathOf(localPath), file.errorString()));
    }
    upload_ = &file;
    Set(CURLOPT_READFUNCTION, &CurlFtpClient::OnRead);
    Set(CURLOPT_READDATA, this);
    Set(CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    const FtpResult result = Perform(DirUrl(serverDir_) + Encoded(QFileInfo(localPath).fileName()), true);
    upload_ = nullptr;
    return result;
  }

  void Close() override {
    if (curl_ != nullptr) {
      Curl().easy_cleanup(curl_);
      curl_ = nullptr;
    }
    if (log_.isOpen()) log_.close();
  }

 private:
  static QString Encoded(const QString& segment) { return QString::fromLatin1(QUrl::toPercentEncoding(segment)); }

  // "host" or "host:port" as a URL authority (an IPv6 address in brackets);
  // empty for anything else, so no user part, path or query can come in
  // through the setting.
  static QString Authority(const QString& hostSetting) {
    static const QRegularExpression kAuthority(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+)(:[0-9]{1,5})?$"));
    const QString text = hostSetting.trimmed();
    return kAuthority.match(text).hasMatch() ? text : QString();
  }

  // The URL of a server folder: empty is the login folder; an absolute
  // folder starts at the server's root ("%2F", a CWD to "/"), not at the
  // login folder.
  QString DirUrl(const QString& dir) const {
    QString path = QStringLiteral("/");
    if (dir.startsWith('/')) path += QStringLiteral("%2F/");
    const QStringList parts = dir.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) path += Encoded(part) + '/';
    return QStringLiteral("ftp://") + authority_ + path;
  }

  FtpResult Perform(const QString& url, bool upload) {
    errorBuffer_[0] = '\0';
    const QByteArray u = url.toUtf8();
    Set(CURLOPT_URL, u.constData());
    Set(CURLOPT_UPLOAD, upload ? 1L : 0L);
    Set(CURLOPT_NOBODY, upload ? 0L : 1L);
    const CURLcode code = Curl().easy_perform(curl_);
    if (code == CURLE_OK) return {};
    const QString detail = QString::fromUtf8(errorBuffer_).trimmed();
    return Failure(-int(code), detail.isEmpty() ? QString::fromUtf8(Curl().easy_strerror(code)) : detail);
  }

  // One option of the handle; the values are of the types the option takes
  // (long, curl_off_t, a pointer or a callback), as the call passes them on.
  template <typename Value>
  void Set(CURLoption option, Value value) {
    Curl().easy_setopt(curl_, option, value);
  }

  static FtpResult Failure(int code, const QString& text) { return {code, text}; }
  static FtpResult NotConnected() { return Failure(-1, QStringLiteral("Not connected")); }

  static size_t OnResponse(char* data, size_t size, size_t count, void* self) {
    auto* client = static_cast<CurlFtpClient*>(self);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (client->greeting_.isEmpty() && line.startsWith("220")) client->greeting_ = QString::fromLatin1(line.mid(4));
    if (line.startsWith("234")) client->tls_ = true;  // AUTH TLS accepted
    return size * count;
  }

  static size_t OnRead(char* buffer, size_t size, size_t count, void* self) {
    auto* client = static_cast<CurlFtpClient*>(self);
    if (client->upload_ == nullptr) return 0;
    const qint64 n = client->upload_->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
  }

  // The engine's log: what was said on the connection, the password masked.
  static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto* client = static_cast<CurlFtpClient*>(self);
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    QByteArray text(data, qsizetype(size));
    if (type == CURLINFO_HEADER_OUT && text.toUpper().startsWith("PASS")) text = "PASS ****\r\n";
    const char* prefix = type == CURLINFO_HEADER_OUT ? "> " : type == CURLINFO_HEADER_IN ? "< " : "* ";
    client->log_.write(prefix);
    client->log_.write(text.endsWith('\n') ? text : text + '\n');
    return 0;
  }

  FtpOptions options_;
  CURL* curl_ = nullptr;
  QString authority_;
  QString serverDir_;
  QString greeting_;
  bool tls_ = false;
  QFile* upload_ = nullptr;
  QFile log_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::unique_ptr<FtpClient> MakeCurlFtpClient(const FtpOptions& options) {
  return std::make_unique<CurlFtpClient>(options);
}

}  // namespace vantrel
