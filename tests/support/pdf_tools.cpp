/*
 * Runs external PDF tools through one QProcess helper that tells apart a tool that did not start,
 * one that hung and one that ended. Each wrapper adds the password option only when a password is
 * given.
 */
#include "tests/support/pdf_tools.h"

#include <QProcess>

#include "tests/support/wait_until.h"

namespace vantrel::testing {

ToolRun RunTool(const QString& program, const QStringList& args) {
  ToolRun run;
  QProcess process;
  process.start(program, args);
  // However long the machine takes, a tool that is there starts.
  if (!process.waitForStarted(-1)) return run;
  run.started = true;
  // A tool still running after kHungAfterMs is killed and reaped. started stays true and exitCode
  // stays -1, so Ok() is false and err names the hang.
  if (!process.waitForFinished(kHungAfterMs)) {
    process.kill();
    process.waitForFinished(-1);
    run.err = QStringLiteral("hung: %1 still ran after %2 s").arg(program).arg(kHungAfter.count());
    return run;
  }
  // A crash counts as exit code -1. Output is read only after the process has ended, from what
  // QProcess buffered.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

ToolRun PdfInfo(const QString& path, const QString& password) {
  QStringList args;
  if (!password.isEmpty()) args << QStringLiteral("-upw") << password;
  return RunTool(QStringLiteral("pdfinfo"), args << path);
}

ToolRun PdfToText(const QString& path, const QString& password) {
  QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
  if (!password.isEmpty()) args << QStringLiteral("-upw") << password;
  // Giving "-" as the output file sends the text to standard output.
  return RunTool(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

ToolRun QpdfCheck(const QString& path, const QString& password) {
  QStringList args{QStringLiteral("--check")};
  if (!password.isEmpty()) args << (QStringLiteral("--password=") + password);
  return RunTool(QStringLiteral("qpdf"), args << path);
}

QString PdfInfoField(const ToolRun& info, const QString& field) {
  for (const QString& line : info.out.split(QLatin1Char('\n'))) {
    // The field must be followed directly by a colon, so "Page" does not match "Page size:". The
    // first matching line wins: for example, "Pages:   3" gives "3".
    if (line.startsWith(field + QLatin1Char(':'))) return line.mid(field.size() + 1).trimmed();
  }
  return QString();
}

}  // namespace vantrel::testing
