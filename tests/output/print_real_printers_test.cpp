// Pages through the real printers: the always-present PDF-file printer
// (read back with pdfinfo and pdftotext), and through a real CUPS queue.

#include <chrono>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "output/print_page10.h"
#include "output/print_page27.h"
#include "platform/errors.h"
#include "platform/qt_printers.h"
#include "platform/text_files.h"
#include "tests/output/print_fixture.h"
#include "tests/support/hang_guard.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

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

  const testing::ToolRun info = testing::PdfInfo(pdf);
  const testing::ToolRun text = testing::PdfToText(pdf);
  if (!info.started || !text.started) GTEST_SKIP() << "pdfinfo or pdftotext is not installed";
  ASSERT_TRUE(info.Ok()) << info.err.toStdString();
  ASSERT_TRUE(text.Ok()) << text.err.toStdString();
  EXPECT_TRUE(info.out.contains(QRegularExpression(R"(Pages:\s+1\n)"))) << info.out.toStdString();
  // A4 in landscape: 842 × 595 points.
  EXPECT_TRUE(info.out.contains(QRegularExpression(R"(Page size:\s+84[12](\.\d+)? x 595(\.\d+)? pts)")))
      << info.out.toStdString();
  // Text extraction may change runs of blanks.
  const QString words = text.out.simplified();
  for (const QString& line : Report()) EXPECT_TRUE(words.contains(line.simplified())) << line.toStdString();
  EXPECT_TRUE(text.out.contains("FRONTAL VECTOR"));
  EXPECT_TRUE(text.out.contains("RYTHM (1/2)"));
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

// scripts/with-cups.sh runs the tests beside a private CUPS server with a
// queue of their own, which writes each job as a PDF file into a folder of the
// run; it names both. Without them the test fails: a run that prints nowhere
// must not pass.
TEST_F(RealPrintersTest, BothTenSecondPagesComeOutOfThePrivateCupsQueue) {
  const QString queue = qEnvironmentVariable("VANTREL_PRINT_QUEUE");
  const QString output = qEnvironmentVariable("VANTREL_PRINT_OUTPUT");
  ASSERT_FALSE(queue.isEmpty() || output.isEmpty())
      << "no private print queue (VANTREL_PRINT_QUEUE, VANTREL_PRINT_OUTPUT): run the tests through "
         "scripts/with-cups.sh";
  QtPrinterService service;
  ASSERT_TRUE(service.PrinterNames().contains(queue))
      << "queue " << queue.toStdString() << " not among " << service.PrinterNames().join(", ").toStdString();
  SelectByName(service, queue);
  // The queue's backend renames each job's file once it is whole.
  const QDir out(output);
  const QStringList before = out.entryList({"job-*.pdf"}, QDir::Files);
  PrintEcgPages10(state, service, {});  // one job per page
  QStringList added;
  testing::WaitFor(
      [&] {
        added.clear();
        for (const QString& name : out.entryList({"job-*.pdf"}, QDir::Files, QDir::Name)) {
          if (!before.contains(name)) added << out.filePath(name);
        }
        return added.size() >= 2;
      },
      "the queue's files", std::chrono::milliseconds(100));
  ASSERT_EQ(added.size(), 2) << "files from queue " << queue.toStdString() << " in " << out.path().toStdString() << ": "
                             << added.join(", ").toStdString();
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "pdfinfo or pdftotext is not installed";
  QStringList texts;
  for (const QString& pdf : added) {
    const testing::ToolRun info = testing::PdfInfo(pdf);
    const testing::ToolRun text = testing::PdfToText(pdf);
    QFile::remove(pdf);
    ASSERT_TRUE(info.Ok() && text.Ok())
        << pdf.toStdString() << ": " << info.err.toStdString() << text.err.toStdString();
    // The queue's filter puts each page onto an A4 sheet: one page each,
    // its text still there.
    EXPECT_TRUE(info.out.contains(QRegularExpression(R"(Pages:\s+1\n)"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(R"(Page size:.*\(A4\))"))) << info.out.toStdString();
    EXPECT_TRUE(text.out.contains(Report()[0])) << text.out.toStdString();
    texts << text.out;
  }
  // The limb leads on one page, the chest leads on the other.
  EXPECT_EQ(texts.filter("AVF").size(), 1);
  EXPECT_EQ(texts.filter("V6").size(), 1);
}

}  // namespace
}  // namespace vantrel
