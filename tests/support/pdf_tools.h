#pragma once
// The command-line PDF tools the tests check real files with (poppler's
// pdfinfo, pdftotext and pdftoppm, and qpdf; scripts/install-deps.sh installs
// them). Each runs with an argument list until it ends; one that hung
// (kHungAfter) is killed and fails with that said.

#include <QString>
#include <QStringList>

namespace vantrel::testing {

struct ToolRun {
  bool started = false;  // false: the tool is not installed
  int exitCode = -1;
  QString out;           // standard output
  QString err;           // standard error
  bool Ok() const { return started && exitCode == 0; }
};

ToolRun RunTool(const QString& program, const QStringList& args);

// pdfinfo (with the user password when given).
ToolRun PdfInfo(const QString& path, const QString& password = QString());
// pdftotext -layout to standard output.
ToolRun PdfToText(const QString& path, const QString& password = QString());
// qpdf --check.
ToolRun QpdfCheck(const QString& path, const QString& password = QString());
// One field of pdfinfo's output ("Pages", "Page size", "Encrypted", ...),
// trimmed; empty when absent.
QString PdfInfoField(const ToolRun& info, const QString& field);

}  // namespace vantrel::testing
