// The recording upload against a real FTP server on loopback: the record
// that arrives, the log, the refusals (wrong password, server gone, no
// server set, a password file others can read), no thanks without a file,
// and the temporary recording removed however the window closes.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "acquisition/recording_session.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "setup/put_pro_form.h"
#include "setup/upload_commands.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// Tests the upload of the loaded recording to a loopback FTP server, through UploadSession and
// through the TPUTPRO window, and the login, log and text routines they use. The fixture gives one
// AppState a work directory, a patient header and generated lead samples, starts the test server
// with these credentials and writes the upload settings file the login reads. The session tests
// call Connect before Upload, then Stop or the session's end or the window's Close, and compare
// the work directory with the server's upload directory. No log may hold the password.
const QString kUser = QStringLiteral("ecg");
const QString kPassword = QStringLiteral("s3cret-Pa55");



// A prefix with the work directory C:\Work, a loaded record of the patient
// "Test Tina" and an upload settings file for the loopback server.
class UploadTest : public ::testing::Test {
 public:  // the failure table's steps reach the fixture through a reference
  // A hung server fails the test, while one that could not start only skips it; the server's
  // upload directory is made before any session connects.
  void SetUp() override {
    ASSERT_FALSE(server.Hung()) << server.Why().toStdString();
    if (!server.Available()) GTEST_SKIP() << server.Why().toStdString();
    ASSERT_TRUE(QDir(server.Root()).mkpath(QStringLiteral("httpdocs/tempecg")));
    ASSERT_TRUE(QDir().mkpath(workDir));
    // The settings name the work directory by its drive path, which the prefix maps to workDir
    // below; Taal 3 picks the English texts, as UploadThanks(3) shows further down.
    state.settings.WorkDir = QStringLiteral("C:\\Work");
    state.settings.Taal = 3;
    fixtures::RecordText text;
    text.name = QStringLiteral("Test");
    text.firstName = QStringLiteral("Tina");
    text.user = QStringLiteral("  Dr Who  ");
    // Only the text part of the header is replaced, through the base-class reference, so the other
    // header fields keep their values; the user line has blanks around it so trimming can be seen.
    static_cast<EcgTextBlock&>(state.EcgHeader) = fixtures::MakeTextBlock(text);
    state.EcgHeader.RefPoints = {100, 200, 300, 400, 500, 600, 700};
    for (int lead = 0; lead < kLeadCount; ++lead) {
      // Each lead gets a repeatable pattern in 1000..1699, with sample i of lead l at 1000 +
      // (i*(l+1)) mod 700; for lead 1, sample 400 gives 1000 + 800 mod 700 = 1100, so channels
      // taken from the wrong lead would differ.
      for (int i = 0; i < kLeadSamples; ++i) state.LeadBuffers[lead][i] = uint16_t(1000 + (i * (lead + 1)) % 700);
    }
    WriteUploadSettings(server.Host(), kUser, kPassword);
  }
  // Rewrites the settings file and then sets its mode; owner read and write is what the login
  // accepts, and adding ReadOther makes it refuse.
  void WriteUploadSettings(const QString& host, const QString& user, const QString& password,
                QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
    const QString path = prefix.WriteFile("c/windows/Upload.ini", ("[UPLOAD]\r\nUploadHost=" + host +
                                                                   "\r\nUploadUser=" + user + "\r\nUploadPassword=" +
                                                                   password + "\r\n")
                                                                      .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
  }
  // Only .ecg files count, so other files in the work directory do not affect the checks.
  QStringList WorkFiles() const { return QDir(workDir).entryList({"*.ecg"}, QDir::Files); }
  QStringList ServerFiles() const {
    return QDir(server.Root() + "/httpdocs/tempecg").entryList(QDir::Files);
  }
  // Each call builds a new session with its own curl FTP client on the test options, all sharing
  // the fixture's state.
  std::unique_ptr<UploadSession> Session() {
    return std::make_unique<UploadSession>(state, MakeCurlFtpClient(testing::TestFtpOptions()));
  }

  testing::TempPrefix prefix;
  testing::FtpTestServer server{kUser, kPassword};
  ScopedScriptedDialogs dialogs;
  // Built after prefix, since members are initialised in declaration order; this is the host side
  // of C:\Work.
  QString workDir = prefix.Path() + "/c/Work";
  AppState state;
};

TEST_F(UploadTest, TheRecordArrivesWithTheEditedIdentityAndTheTemporaryFileGoes) {
  auto session = Session();
  session->Connect();
  ASSERT_TRUE(session->Connected()) << session->Log().join('\n').toStdString();
  // The last name is a single blank, which the upload sends as "-", and the user keeps its blanks
  // so the trimming is the session's work.
  const UploadEntries entries{QStringLiteral(" "), QStringLiteral("Tina"), QStringLiteral("01/02/1950"),
                              QStringLiteral("M 12"), QStringLiteral("  Dr Who  ")};
  // Upload returns the count of files sent; the given time names the file, day_month_year
  // hour_minute_second, with underscores in place of slashes and colons.
  EXPECT_EQ(session->Upload(entries, QDateTime(QDate(2026, 12, 14), QTime(19, 40, 5))), 1);

  // The temporary recording is in the work directory until Stop.
  EXPECT_EQ(WorkFiles(), QStringList{"14_12_2026 19_40_05.ecg"});
  ASSERT_EQ(ServerFiles(), QStringList{"14_12_2026 19_40_05.ecg"});
  const QByteArray bytes = ReadWholeFile(server.Root() + "/httpdocs/tempecg/14_12_2026 19_40_05.ecg");
  // The size is checked first so DecodeRecord only gets a whole record.
  ASSERT_EQ(bytes.size(), kEcgRecordSize);
  const EcgRecordData record = DecodeRecord(bytes);
  // A blanked last name goes as "-"; the user's line is trimmed.
  EXPECT_EQ(FixedFieldToString(record.Text.PatientName), QStringLiteral("-").leftJustified(30));
  EXPECT_EQ(FixedFieldToTrimmedString(record.Text.PatientFirstName), "Tina");
  EXPECT_EQ(FixedFieldToTrimmedString(record.Text.PatientNumber), "M 12");
  EXPECT_EQ(FixedFieldToString(record.Text.HeaderLines[10]), QStringLiteral("Dr Who").leftJustified(80));
  EXPECT_EQ(FixedFieldToString(record.Text.HeaderLines[9]), FixedFieldToString(state.EcgHeader.HeaderLines[9]));
  EXPECT_EQ(record.RefPoints, (RefPointArray{100, 200, 300, 400, 500, 600, 700}));
  for (int ch = 0; ch < kRecordChannelCount; ++ch) {
    // Channel ch is compared with the lead kChannelLeads[ch] names, rebased as RebasedChannel
    // does.
    EXPECT_EQ(record.Channels[ch], RebasedChannel(state.LeadBuffers[kChannelLeads[ch]])) << "channel " << ch;
  }
  // The current record carries what was sent.
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientName), "-");

  const QString log = session->Log().join('\n');
  EXPECT_TRUE(log.contains("Connected to ")) << log.toStdString();
  EXPECT_TRUE(log.contains("Uploading file \"14_12_2026 19_40_05.ecg\" OK")) << log.toStdString();
  EXPECT_TRUE(log.endsWith("1 files uploaded\n")) << log.toStdString();
  EXPECT_FALSE(log.contains(kPassword));

  // Stop removes the local temporary copy; the uploaded file stays on the server.
  session->Stop();
  EXPECT_TRUE(WorkFiles().isEmpty());
  EXPECT_EQ(ServerFiles().size(), 1);
}

TEST_F(UploadTest, NothingUploadedWhenTheLoginFails) {
  struct Case {
    const char* what;
    std::function<void(UploadTest&)> arrange;
    const char* logged;
  };
  // The cases run in turn on one fixture; the last two are refused while the settings file is
  // read, as ReadUploadLogin shows below, so the server stopped by the second case does not change
  // what they log.
  const Case cases[] = {
      {"wrong password", [](UploadTest& t) { t.WriteUploadSettings(t.server.Host(), kUser, "wrong"); },
       "FCE error -"},
      {"server gone", [](UploadTest& t) { t.server.Stop(); }, "FCE error -"},
      {"no server set", [](UploadTest& t) { t.WriteUploadSettings("", kUser, kPassword); }, "UploadHost"},
      {"password file others can read",
       [](UploadTest& t) {
         t.WriteUploadSettings(t.server.Host(), kUser, kPassword,
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
       },
       "readable by its owner only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange(*this);
    auto session = Session();
    session->Connect();
    EXPECT_FALSE(session->Connected());
    // Upload without a connection logs its refusal and returns zero rather than sending anything.
    EXPECT_EQ(session->Upload({"T", "", "", "", ""}), 0);
    const QString log = session->Log().join('\n');
    EXPECT_TRUE(log.contains(QLatin1String(c.logged))) << log.toStdString();
    EXPECT_TRUE(log.contains("Not connected!")) << log.toStdString();
    EXPECT_TRUE(log.contains("0 files uploaded")) << log.toStdString();
    EXPECT_FALSE(log.contains(kPassword));
    session.reset();  // however the session ends, its file goes
    EXPECT_TRUE(WorkFiles().isEmpty());
  }
  EXPECT_TRUE(ServerFiles().isEmpty());
}

// A successful login does not ensure a transfer: a server stopped between Connect and Upload gives
// zero files and an FCE error in the log.
TEST_F(UploadTest, AServerGoneAfterTheLoginUploadsNothing) {
  auto session = Session();
  session->Connect();
  ASSERT_TRUE(session->Connected());
  server.Stop();
  EXPECT_EQ(session->Upload({"T", "", "", "", ""}), 0);
  EXPECT_TRUE(session->Log().join('\n').contains("FCE error -"));
}

TEST_F(UploadTest, UploadingTwiceLeavesNoTemporaryFileBehind) {
  auto session = Session();
  session->Connect();
  const QDateTime when(QDate(2026, 12, 14), QTime(19, 0, 0));
  EXPECT_EQ(session->Upload({"T", "", "", "", ""}, when), 1);
  // The same second again takes a free name, never the first file.
  EXPECT_EQ(session->Upload({"T", "", "", "", ""}, when), 1);
  // Both temporary files stay in the work directory until Stop removes each of them.
  EXPECT_EQ(WorkFiles().size(), 2);
  EXPECT_EQ(ServerFiles().size(), 2);
  session->Stop();
  EXPECT_TRUE(WorkFiles().isEmpty());
}

// A file of the same name already in the work directory makes the session send under a name with
// _2 before .ecg, and Stop removes only the session's own file.
TEST_F(UploadTest, AnExistingRecordingIsNeverOverwrittenOrRemoved) {
  const QString mine = workDir + "/14_12_2026 19_40_05.ecg";
  prefix.WriteFile("c/Work/14_12_2026 19_40_05.ecg", "keep me");
  auto session = Session();
  session->Connect();
  EXPECT_EQ(session->Upload({"T", "", "", "", ""}, QDateTime(QDate(2026, 12, 14), QTime(19, 40, 5))), 1);
  EXPECT_EQ(ServerFiles(), QStringList{"14_12_2026 19_40_05_2.ecg"});
  session->Stop();
  EXPECT_EQ(ReadWholeFile(mine), "keep me");
  EXPECT_EQ(WorkFiles(), QStringList{"14_12_2026 19_40_05.ecg"});
}

// --- the window -------------------------------------------------------------------

TEST_F(UploadTest, TheWindowShowsTheFirstLetterAndThanksOnlyForAnArrivedFile) {
  state.settings.Taal = 2;  // German shows the Dutch texts
  auto form = CreateForm<TPUTPRO>(state, MakeCurlFtpClient(testing::TestFtpOptions()));
  form->Show();
  // Edit1 holds only the first letter of the last name; the first name comes padded with blanks to
  // 20 characters.
  EXPECT_EQ(form->Edit1->text(), "T");
  EXPECT_EQ(form->Edit2->text(), QStringLiteral("Tina").leftJustified(20));
  EXPECT_EQ(form->Label1->text(), "NAME");
  EXPECT_EQ(form->Label3->text(), "");  // the German table has no text 113
  EXPECT_EQ(form->Connect->text(), "Verbinden");
  EXPECT_EQ(form->Stop->text(), "Stoppen");
  EXPECT_FALSE(form->Upload->isEnabled());
  EXPECT_TRUE(form->eMessage->toPlainText().startsWith("U kan een ECG trace"));

  // A successful connect disables Connect and enables Upload.
  form->ConnectClick();
  EXPECT_FALSE(form->Connect->isEnabled());
  ASSERT_TRUE(form->Upload->isEnabled());
  // The first message continues the last instruction line.
  EXPECT_TRUE(form->eMessage->toPlainText().contains("Upload.Connecting, please wait...Connected to "));
  // The thanks appear only for a file that arrived; the window then hides and the temporary file
  // is gone.
  form->UploadClick();
  EXPECT_EQ(dialogs->Messages(), QStringList{"Vielen Dank !"});
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(WorkFiles().isEmpty());
  EXPECT_EQ(ServerFiles().size(), 1);
}

// With a wrong password the connect fails and Connect stays enabled; UploadClick called anyway
// shows no thanks and keeps the window, and the temporary file stays until Close.
TEST_F(UploadTest, WithoutAFileTheWindowStaysOpenAndItsCloseBoxRemovesTheTemporaryFile) {
  WriteUploadSettings(server.Host(), kUser, "wrong");
  auto form = CreateForm<TPUTPRO>(state, MakeCurlFtpClient(testing::TestFtpOptions()));
  form->Show();
  form->ConnectClick();
  EXPECT_TRUE(form->Connect->isEnabled());
  form->UploadClick();  // as if it were enabled
  EXPECT_TRUE(dialogs->Messages().isEmpty());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(WorkFiles().size(), 1);
  form->Close();
  EXPECT_TRUE(WorkFiles().isEmpty());
}

// --- the log routines ---------------------------------------------------------------

// The refusals of the login name the upload settings file by its drive.
TEST(UploadLogin, TheRefusalsNameTheSettingsFileByItsDrive) {
  struct Case {
    const char* what;
    const char* host;
    QFile::Permissions permissions;
  };
  // Both refusals come from the settings file alone, so no server is needed; the message must give
  // the file's drive path, never the host path under the prefix.
  const Case cases[] = {
      {"no server set", "", QFile::ReadOwner | QFile::WriteOwner},
      {"password file others can read", "localhost", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempPrefix prefix;
    const QString file = prefix.WriteFile("c/windows/Upload.ini", QByteArray("[UPLOAD]\r\nUploadHost=") + c.host +
                                                                      "\r\nUploadPassword=x\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, c.permissions));
    // ReadUploadLogin refuses by throwing InOutError, so returning normally counts as a failure.
    try {
      ReadUploadLogin();
      ADD_FAILURE() << "no refusal";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains("\"C:\\windows\\Upload.ini\"")) << e.Message().toStdString();
      EXPECT_FALSE(e.Message().contains(prefix.Path())) << e.Message().toStdString();
    }
  }
}

TEST(UploadLog, TextsAppendToTheLastLineInPrintableCharacters) {
  struct Case {
    QStringList before;
    QString text;
    bool line;
    QStringList after;
  };
  // Text joins the last line and each line break in it starts a new line; a line call also opens
  // an empty line after it; tab and é become "?".
  const Case cases[] = {
      {{"last instruction."}, "Connecting...", false, {"last instruction.Connecting..."}},
      {{"a"}, "b\r\nc", false, {"ab", "c"}},
      {{"a"}, "x", true, {"ax", ""}},
      {{}, QStringLiteral("tab\tand é"), false, {"tab?and ?"}},
  };
  for (const Case& c : cases) {
    QStringList lines = c.before;
    if (c.line) {
      MemoAddLine(lines, c.text);
    } else {
      MemoAddText(lines, c.text);
    }
    EXPECT_EQ(lines, c.after) << c.text.toStdString();
  }
  QStringList lines{""};
  // A zero result adds nothing; a nonzero one adds its message to the last line, then " FCE error
  // N." as its own line, and leaves an empty line open.
  MemoShowFceError(lines, FtpResult{0, "fine"});
  EXPECT_EQ(lines, QStringList{""});
  MemoShowFceError(lines, FtpResult{-67, "Access denied: 530"});
  EXPECT_EQ(lines, (QStringList{"Access denied: 530", " FCE error -67.", ""}));
}

TEST(UploadTexts, LabelsAndThanksByLanguage) {
  SelectStringTable(Build::Vantrel32);
  // Each language gives five label texts; an empty one, as the fourth in French, leaves that label
  // blank.
  EXPECT_EQ(UploadLabelTexts(1), (QStringList{"NAAM", "VOORNAAM", "GEBOREN", "NUMMER", "Dokter"}));
  EXPECT_EQ(UploadLabelTexts(4), (QStringList{"NOM", "PRENOM", "DN", "", "DOCTEUR"}));
  EXPECT_EQ(UploadThanks(3), "Thank you for uploading this file to our site !");
  EXPECT_EQ(UploadWindowTexts(4).stop, "Quitter");
  EXPECT_EQ(UploadWindowTexts(3).instructions.size(), 6);
}

}  // namespace
}  // namespace vantrel
