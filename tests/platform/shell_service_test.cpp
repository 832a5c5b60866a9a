/*
 * Checks how the shell service turns text into document URLs and sibling program paths, and how
 * programs and documents are started. A recording service installed with SetShellService receives
 * every call made through Shell() until nullptr is set again, so tests can see what would be
 * started without starting anything. The desktop service runs for real against /bin/sh and missing
 * files, to show that arguments pass as a list and that failures come back as false.
 */
#include <chrono>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/shell_service.h"
#include "tests/support/hang_guard.h"

namespace vantrel {
namespace {

TEST(DocumentUrlTest, UrlsAsTheyStandPathsAsFileUrls) {
  EXPECT_EQ(DocumentUrl(QStringLiteral("http://example.org/manuel/englishecg/manual")),
            QUrl(QStringLiteral("http://example.org/manuel/englishecg/manual")));
  const QUrl mail = DocumentUrl(QStringLiteral("mailto:support@example.org?Subject=ECG&Body=line one%0D%0Aline two"));
  EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
  // Fully decoded, the percent-encoded CR LF in the body becomes the two line-break characters
  // between the lines.
  EXPECT_EQ(mail.query(QUrl::FullyDecoded), QStringLiteral("Subject=ECG&Body=line one\r\nline two"));

  // A text without a scheme becomes a file URL whose local path is the text itself.
  const QUrl host = DocumentUrl(QStringLiteral("/tmp/Interface3.pdf"));
  EXPECT_TRUE(host.isLocalFile());
  EXPECT_EQ(host.toLocalFile(), QStringLiteral("/tmp/Interface3.pdf"));

  // A drive letter is a path, not a one-letter scheme.
  const QUrl drive = DocumentUrl(QStringLiteral("C:\\Vantrel32\\Interface3.pdf"));
  EXPECT_TRUE(drive.isLocalFile());
  // Only the end is checked: the backslashes become slashes and the drive letter comes back lower
  // case as a folder, wherever the path ends up rooted.
  EXPECT_TRUE(drive.toLocalFile().endsWith(QStringLiteral("/c/Vantrel32/Interface3.pdf"))) << drive.toString().toStdString();

  EXPECT_TRUE(DocumentUrl(QString()).isEmpty());
}

TEST(SiblingProgramPathTest, BesideTheRunningProgramWithoutExe) {
  const QString dir = QCoreApplication::applicationDirPath();
  // The ".exe" ending is dropped whatever its case; a name without it is kept whole.
  EXPECT_EQ(SiblingProgramPath(QStringLiteral("Vantrel16.exe")), dir + QStringLiteral("/Vantrel16"));
  EXPECT_EQ(SiblingProgramPath(QStringLiteral("Vantrel16.EXE")), dir + QStringLiteral("/Vantrel16"));
  EXPECT_EQ(SiblingProgramPath(QStringLiteral("Vantrel32N")), dir + QStringLiteral("/Vantrel32N"));
  // Only the name counts: a folder in it cannot lead elsewhere.
  EXPECT_EQ(SiblingProgramPath(QStringLiteral("C:\\Work\\..\\Vantrel16.exe")), dir + QStringLiteral("/Vantrel16"));
}

TEST(RecordingShell, RecordsProgramsAndArgumentsAsGiven) {
  RecordingShellService shell;
  SetShellService(&shell);
  EXPECT_TRUE(Shell().StartProgram(QStringLiteral("/opt/Vantrel16"), {"SetPos", "12"}));
  // From here the recording service answers false but still records the call, so Started() ends
  // with two entries.
  shell.SetStartResult(false);
  EXPECT_FALSE(Shell().StartProgram(QStringLiteral("x"), {"a b; rm -rf c"}));
  EXPECT_TRUE(Shell().OpenDocument(QStringLiteral("http://example.org")));
  // Putting nullptr back makes Shell() return another service, and the recorded calls stay
  // readable afterwards.
  SetShellService(nullptr);
  EXPECT_NE(&Shell(), &shell);

  ASSERT_EQ(shell.Started().size(), 2u);
  EXPECT_EQ(shell.Started()[0].program, QStringLiteral("/opt/Vantrel16"));
  EXPECT_EQ(shell.Started()[0].args, QStringList({"SetPos", "12"}));
  EXPECT_EQ(shell.Started()[1].args, QStringList({"a b; rm -rf c"}));
  EXPECT_EQ(shell.Opened(), QStringList({"http://example.org"}));
  EXPECT_EQ(shell.OpenedUrls().at(0).host(), QStringLiteral("example.org"));
}

TEST(DesktopShell, StartsWithAnArgumentListNotACommandLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.filePath(QStringLiteral("args.txt"));
  const QString marker = dir.filePath(QStringLiteral("injected"));
  DesktopShellService shell;
  // The script writes each argument on a line; an argument with shell syntax
  // in it must arrive as one argument and run nothing.
  ASSERT_TRUE(shell.StartProgram(QStringLiteral("/bin/sh"),
                                 {"-c", "printf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", out,
                                  "a b", "c; touch " + marker}));
  // The script writes to a temporary file and then renames it, so once the file exists it already
  // holds every line and the read below cannot catch it half written.
  ASSERT_TRUE(testing::WaitFor([&] { return QFile::exists(out); }, "the script's file", std::chrono::milliseconds(20)));
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), "a b\nc; touch " + marker + "\n");
  // No marker file means the "touch" inside the argument never ran as a command.
  EXPECT_FALSE(QFile::exists(marker));

  // A program that does not exist and an empty program name both give false from the call itself.
  EXPECT_FALSE(shell.StartProgram(dir.filePath(QStringLiteral("missing-program")), {}));
  EXPECT_FALSE(shell.StartProgram(QString(), {}));
}

TEST(DesktopShell, OpeningAMissingFileFailsWithoutAHandler) {
  DesktopShellService shell;
  EXPECT_FALSE(shell.OpenDocument(QStringLiteral("/nonexistent/Interface3.pdf")));
  EXPECT_FALSE(shell.OpenDocument(QString()));
}

}  // namespace
}  // namespace vantrel
