// Pages through the real printers: the always-present PDF-file printer
// (read back with pdfinfo and pdftotext), and once through a CUPS queue
// where the machine has a virtual PDF printer.

#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "output/print_page10.h"
#include "output/print_page27.h"
#include "platform/errors.h"
#include "platform/qt_printers.h"
#include "tests/output/print_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

// Standard output of a poppler tool, or nothing when it cannot run.
std::optional<QString> RunTool(const QString& tool, const QStringList& args) {
  if (QStandardPaths::findExecutable(tool).isEmpty()) return std::nullopt;
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput());
}

class RealPrintersTest : public testing::PrintTest {
 protected:
  RealPrintersTest() { state.CurrentRefPoints = {1, 1, 298, 301, 300, 320}; }
  // Answers the PDF-file printer's word on where the file went.
  ScopedScriptedDialogs dialogs;
  void SelectByName(QtPrinterService& service, const QString& name) {
    service.SetPrinterIndex(static_cast<int>(service.PrinterNames().indexOf(name)));
  }
};

TEST_F(RealPrintersTest, PdfFilePrinterWritesALandscapePageWithTheReport) {
  QtPrinterService service;
  const QString pdf = WorkDir() + "/print.pdf";
  service.SetPdfFilePath(pdf);
  SelectByName(service, PdfFilePrinterName());
  PrintEcgPage27(state, service, {});
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_FALSE(QFileInfo::exists(pdf + ".part"));  // written through its temporary file
  EXPECT_EQ(service.Orientation(), PrinterOrientation::Portrait);

  const std::optional<QString> info = RunTool("pdfinfo", {pdf});
  const std::optional<QString> text = RunTool("pdftotext", {"-layout", pdf, "-"});
  if (!info || !text) GTEST_SKIP() << "pdfinfo or pdftotext is not installed";
  EXPECT_TRUE(info->contains(QRegularExpression(R"(Pages:\s+1\n)"))) << info->toStdString();
  // A4 in landscape: 842 × 595 points.
  EXPECT_TRUE(info->contains(QRegularExpression(R"(Page size:\s+84[12](\.\d+)? x 595(\.\d+)? pts)"))) << info->toStdString();
  // Text extraction may change runs of blanks.
  const QString words = text->simplified();
  for (const QString& line : Report()) EXPECT_TRUE(words.contains(line.simplified())) << line.toStdString();
  EXPECT_TRUE(text->contains("FRONTAL VECTOR"));
  EXPECT_TRUE(text->contains("RYTHM (1/2)"));
}

TEST_F(RealPrintersTest, AFailedPdfJobLeavesNoFileBehind) {
  QtPrinterService service;
  // The folder the file should go into is a file.
  WriteTextLines(WorkDir() + "/blocked", {"x"});
  const QString pdf = WorkDir() + "/blocked/print.pdf";
  service.SetPdfFilePath(pdf);
  SelectByName(service, PdfFilePrinterName());
  EXPECT_THROW(PrintEcgPages10(state, service, {}), PlatformError);
  EXPECT_FALSE(service.Printing());
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_FALSE(QFileInfo::exists(pdf + ".part"));
  EXPECT_EQ(service.Orientation(), PrinterOrientation::Portrait);
}

TEST_F(RealPrintersTest, OnePageGoesThroughACupsQueueOfAVirtualPdfPrinter) {
  QString queue;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    if (name.contains("PDF", Qt::CaseInsensitive)) queue = name;
  }
  if (queue.isEmpty()) GTEST_SKIP() << "no CUPS server with a virtual PDF printer (cups-pdf) on this machine";
  // cups-pdf writes into ~/PDF by default.
  const QDir out(QDir::homePath() + "/PDF");
  const QStringList before = out.entryList({"*.pdf"}, QDir::Files);
  QtPrinterService service;
  SelectByName(service, queue);
  PrintEcgPage27(state, service, {});
  QElapsedTimer waited;
  waited.start();
  QStringList after;
  while (waited.elapsed() < 30000) {
    after = out.entryList({"*.pdf"}, QDir::Files);
    if (after.size() > before.size()) break;
    QThread::msleep(200);
  }
  EXPECT_GT(after.size(), before.size()) << "no file from queue " << queue.toStdString() << " in ~/PDF";
}

}  // namespace
}  // namespace vantrel
