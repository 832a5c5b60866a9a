// The FTP client against a real server on loopback (pyftpdlib): login,
// folders, uploads, refusals, a server that is gone, TLS when offered, and a
// password that never reaches the log.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/binary_file.h"
#include "platform/ftp_client.h"
#include "tests/support/ftp_test_server.h"

namespace vantrel {
namespace {

const QString kUser = QStringLiteral("ecg");
const QString kPassword = QStringLiteral("s3cret-Pa55");



class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.Hung()) << server.Why().toStdString();
    if (!server.Available()) GTEST_SKIP() << server.Why().toStdString();
    ASSERT_TRUE(QDir(server.Root()).mkpath(QStringLiteral("httpdocs/tempecg")));
    ASSERT_TRUE(local.isValid());
  }
  QString LocalFile(const QString& name, const QByteArray& bytes) {
    const QString path = local.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  testing::FtpTestServer server{kUser, kPassword};
  QTemporaryDir local;
};

TEST_F(FtpClientTest, UploadsIntoTheServerFolderOverOneLogin) {
  const QString log = local.filePath(QStringLiteral("put_pgm.log"));
  auto client = MakeCurlFtpClient(testing::TestFtpOptions(log));
  const FtpResult connected = client->Connect({server.Host(), kUser, kPassword});
  ASSERT_TRUE(connected.Ok()) << connected.text.toStdString();
  EXPECT_FALSE(client->ServerText().isEmpty());
  ASSERT_TRUE(client->SetServerDir(QStringLiteral("/httpdocs/tempecg")).Ok());

  QByteArray bytes(54988, '\0');
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
  const QString name = QStringLiteral("14_12_2026 19_40_05.ecg");  // a blank in the name
  const FtpResult put = client->PutFile(LocalFile(name, bytes));
  ASSERT_TRUE(put.Ok()) << put.text.toStdString();
  EXPECT_EQ(ReadWholeFile(server.Root() + "/httpdocs/tempecg/" + name), bytes);
  client->Close();

  // The log shows the conversation, never the password.
  const QByteArray text = ReadWholeFile(log);
  EXPECT_TRUE(text.contains("USER ecg")) << text.toStdString();
  EXPECT_TRUE(text.contains("PASS ****"));
  EXPECT_FALSE(text.contains(kPassword.toUtf8()));
}

TEST_F(FtpClientTest, RefusalsAreNegativeWithTheirText) {
  struct Case {
    const char* what;
    QString host;
    QString password;
  };
  const Case cases[] = {
      {"wrong password", server.Host(), QStringLiteral("wrong")},
      {"no port listening", QStringLiteral("127.0.0.1:1"), kPassword},
      // A host setting cannot smuggle a user, path or other scheme in.
      {"user part in the host", QStringLiteral("evil@127.0.0.1"), kPassword},
      {"path in the host", server.Host() + "/x", kPassword},
      {"empty host", QString(), kPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto client = MakeCurlFtpClient(testing::TestFtpOptions());
    const FtpResult result = client->Connect({c.host, kUser, c.password});
    EXPECT_FALSE(result.Ok());
    EXPECT_LT(result.code, 0);
    EXPECT_FALSE(result.text.isEmpty());
    EXPECT_FALSE(result.text.contains(kPassword));
    // Nothing goes out without a connection.
    EXPECT_FALSE(client->PutFile(LocalFile(QStringLiteral("a.ecg"), "x")).Ok());
  }
}

TEST_F(FtpClientTest, AMissingServerFolderKeepsTheFolderBefore) {
  auto client = MakeCurlFtpClient(testing::TestFtpOptions());
  ASSERT_TRUE(client->Connect({server.Host(), kUser, kPassword}).Ok());
  EXPECT_FALSE(client->SetServerDir(QStringLiteral("/no/such/folder")).Ok());
  ASSERT_TRUE(client->PutFile(LocalFile(QStringLiteral("b.ecg"), "abc")).Ok());
  EXPECT_EQ(ReadWholeFile(server.Root() + "/b.ecg"), "abc");
}

// It fails at once, not after a time-out.
TEST_F(FtpClientTest, AServerThatIsGoneFailsTheUpload) {
  auto client = MakeCurlFtpClient(testing::TestFtpOptions());
  ASSERT_TRUE(client->Connect({server.Host(), kUser, kPassword}).Ok());
  server.Stop();
  const FtpResult result = client->PutFile(LocalFile(QStringLiteral("c.ecg"), "abc"));
  EXPECT_FALSE(result.Ok());
  EXPECT_FALSE(result.text.contains("timed out", Qt::CaseInsensitive)) << result.text.toStdString();
}

// A server that offers TLS gets TLS: with a certificate nobody vouches for
// the login is refused instead of being sent in the clear.
TEST(FtpClientTls, AnOfferedTlsIsUsedAndItsCertificateChecked) {
  testing::FtpTestServer tls(kUser, kPassword, /*tls=*/true);
  ASSERT_FALSE(tls.Hung()) << tls.Why().toStdString();
  if (!tls.Available()) GTEST_SKIP() << tls.Why().toStdString();
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("put_pgm.log"));
  auto client = MakeCurlFtpClient(testing::TestFtpOptions(log));
  const FtpResult result = client->Connect({tls.Host(), kUser, kPassword});
  EXPECT_FALSE(result.Ok());
  client->Close();
  const QByteArray text = ReadWholeFile(log);
  EXPECT_TRUE(text.contains("> AUTH ")) << text.toStdString();  // AUTH SSL or AUTH TLS
  EXPECT_TRUE(result.text.contains("certificate")) << result.text.toStdString();
  EXPECT_FALSE(text.contains("PASS")) << "the login went out in the clear";
}

}  // namespace
}  // namespace vantrel
