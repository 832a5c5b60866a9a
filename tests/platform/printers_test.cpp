#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/qt_printers.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// --- selection rules (shared by every printer service) -----------------------

class PrinterIndexRules : public ::testing::Test {
 protected:
  void SetUp() override {
    printer.SetPrinterNames({"Laser", "Colour", "PDF file"});
    printer.SetDefaultPrinterName("Colour");
  }
  RecordingPrinter printer;
};

TEST_F(PrinterIndexRules, MinusOneSelectsTheDefaultPrinter) {
  printer.SetPrinterIndex(0);
  printer.SetPrinterIndex(kDefaultPrinterIndex);
  EXPECT_TRUE(printer.DefaultSelected());
  EXPECT_EQ(printer.SelectedPrinterName(), QStringLiteral("Colour"));
  // Read back, the index is the default printer's place in the list.
  EXPECT_EQ(printer.PrinterIndex(), 1);
}

TEST_F(PrinterIndexRules, IndexesInsideAndOutsideTheList) {
  struct Case {
    int index;
    bool accepted;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-2, false}, {100, false}};
  for (const Case& c : cases) {
    printer.SetPrinterIndex(0);
    if (c.accepted) {
      EXPECT_NO_THROW(printer.SetPrinterIndex(c.index)) << c.index;
      EXPECT_EQ(printer.PrinterIndex(), c.index);
      EXPECT_EQ(printer.SelectedPrinterName(), printer.PrinterName(c.index));
    } else {
      try {
        printer.SetPrinterIndex(c.index);
        ADD_FAILURE() << "index " << c.index << " accepted";
      } catch (const PlatformError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Printer selected is not valid"));
      }
      // A refused index leaves the selection as it was.
      EXPECT_EQ(printer.PrinterIndex(), 0) << c.index;
    }
  }
}

TEST_F(PrinterIndexRules, CallersCheckTheRangeThenFallBackToTheDefault) {
  // The selection the print commands make: the stored index when it is in
  // the list, else the default. An index equal to the count is outside.
  for (int stored : {-1, 0, 2, 3, 7}) {
    if (stored >= 0 && stored < printer.PrinterCount()) {
      printer.SetPrinterIndex(stored);
    } else {
      printer.SetPrinterIndex(kDefaultPrinterIndex);
    }
    const QString expected = stored >= 0 && stored < 3 ? printer.PrinterName(stored) : QStringLiteral("Colour");
    EXPECT_EQ(printer.SelectedPrinterName(), expected) << stored;
  }
  EXPECT_EQ(printer.PrinterName(3), QString());
  EXPECT_EQ(printer.PrinterName(-1), QString());
}

TEST_F(PrinterIndexRules, JobCallsOutOfOrderThrow) {
  EXPECT_THROW(printer.EndDoc(), PlatformError);
  EXPECT_THROW(printer.NewPage(), PlatformError);
  EXPECT_THROW(printer.Abort(), PlatformError);
  printer.BeginDoc();
  EXPECT_THROW(printer.BeginDoc(), PlatformError);
  // No change of printer or orientation in the middle of a document.
  EXPECT_THROW(printer.SetPrinterIndex(0), PlatformError);
  EXPECT_THROW(printer.SetOrientation(PrinterOrientation::Landscape), PlatformError);
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());
  EXPECT_NO_THROW(printer.SetPrinterIndex(0));
}

// --- recording printer -------------------------------------------------------------

TEST(RecordingPrinterTest, KeepsEveryPageOfEveryJobWithTheCanvasState) {
  RecordingPrinter printer;
  printer.SetOrientation(PrinterOrientation::Landscape);
  EXPECT_EQ(printer.PageWidth(), 4677);
  EXPECT_EQ(printer.PageHeight(), 3307);
  // The font is set before the job starts and holds inside it.
  printer.Canvas().SetFont({QStringLiteral("System"), 10, clBlack, kFontRegular});
  printer.BeginDoc();
  EXPECT_EQ(printer.PageNumber(), 1);
  EXPECT_EQ(printer.Canvas().Width(), 4677);
  printer.Canvas().SetPenWidth(1);
  printer.Canvas().TextOut(10, 20, QStringLiteral("D1"));
  printer.NewPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  printer.Canvas().MoveTo(0, 0);
  printer.Canvas().LineTo(100, 0);
  printer.EndDoc();
  printer.SetOrientation(PrinterOrientation::Portrait);

  ASSERT_EQ(printer.Jobs().size(), 1u);
  const RecordingPrinter::Job& job = printer.LastJob();
  EXPECT_TRUE(job.ended);
  EXPECT_FALSE(job.aborted);
  EXPECT_EQ(job.orientation, PrinterOrientation::Landscape);
  EXPECT_EQ(job.pageWidth, 4677);
  EXPECT_EQ(job.printerName, QStringLiteral("Recording printer"));
  ASSERT_EQ(job.pages.size(), 2u);
  ASSERT_EQ(job.pages[0].Texts().size(), 1u);
  EXPECT_EQ(job.pages[0].Texts()[0].font.name, QStringLiteral("System"));
  EXPECT_TRUE(job.pages[0].Lines().empty());
  ASSERT_EQ(job.pages[1].Lines().size(), 1u);
  EXPECT_EQ(job.pages[1].Lines()[0].to, QPoint(100, 0));
  EXPECT_EQ(printer.PageWidth(), 3307);  // portrait again
}

TEST(RecordingPrinterTest, SettablePageSizeColourCountAndFailure) {
  RecordingPrinter printer;
  printer.SetPageSize(2000, 3000);
  EXPECT_EQ(printer.PageWidth(), 2000);
  printer.SetOrientation(PrinterOrientation::Landscape);
  EXPECT_EQ(printer.PageWidth(), 3000);
  EXPECT_EQ(printer.PageHeight(), 2000);

  EXPECT_EQ(printer.ColorCount(), kTrueColorCount);
  printer.SetColorCount(kMonochromeColorCount);
  EXPECT_EQ(printer.ColorCount(), 2);

  printer.FailNextBeginDoc(QStringLiteral("Printer is off line"));
  EXPECT_THROW(printer.BeginDoc(), PlatformError);
  EXPECT_FALSE(printer.Printing());
  EXPECT_TRUE(printer.Jobs().empty());
  printer.BeginDoc();  // only the next one fails
  printer.Canvas().SetPixel(1, 1, clRed);
  printer.Abort();
  EXPECT_TRUE(printer.LastJob().aborted);
  EXPECT_FALSE(printer.LastJob().ended);
  EXPECT_EQ(printer.LastJob().pages.size(), 1u);
}

// --- real printers -------------------------------------------------------------------

TEST(QtPrinterServiceTest, PdfFilePrinterIsAlwaysTheLastEntry) {
  QtPrinterService printers;
  ASSERT_GE(printers.PrinterCount(), 1);
  EXPECT_TRUE(printers.AnyPrinterInstalled());
  EXPECT_EQ(printers.PrinterName(printers.PrinterCount() - 1), QStringLiteral("PDF file"));
  EXPECT_EQ(printers.PrinterNames().count(QStringLiteral("PDF file")), 1);
  EXPECT_TRUE(printers.PrinterNames().contains(printers.DefaultPrinterName()));
  EXPECT_THROW(printers.SetPrinterIndex(printers.PrinterCount()), PlatformError);
  EXPECT_NO_THROW(printers.SetPrinterIndex(kDefaultPrinterIndex));
  EXPECT_GE(printers.PrinterIndex(), 0);
}

class PdfFilePrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.path() + QStringLiteral("/out/print.pdf");
    printers.SetPdfFilePath(path);
    printers.SetPrinterIndex(printers.PrinterCount() - 1);
  }
  QTemporaryDir dir;
  QString path;
  QtPrinterService printers;
};

TEST_F(PdfFilePrinter, WritesAWholeFileAtEndDoc) {
  printers.SetOrientation(PrinterOrientation::Landscape);
  const int w = printers.PageWidth();
  const int h = printers.PageHeight();
  // A4 landscape at 600 dpi, less a 5 mm margin on each side.
  EXPECT_NEAR(w, 6780, 10);
  EXPECT_NEAR(h, 4724, 10);
  EXPECT_EQ(printers.ColorCount(), kTrueColorCount);

  printers.Canvas().SetFont({QStringLiteral("System"), 10, clBlack, kFontRegular});
  printers.BeginDoc();
  EXPECT_EQ(printers.PageWidth(), w);
  EXPECT_EQ(printers.Canvas().Width(), w);
  Canvas& canvas = printers.Canvas();
  canvas.SetPenWidth(3);
  canvas.MoveTo(0, 0);
  canvas.LineTo(w / 2, h / 2);
  canvas.TextOut(w / 10, h / 10, QStringLiteral("INFO  "));
  EXPECT_GT(canvas.TextWidth(QStringLiteral("INFO  ")), 0);
  EXPECT_FALSE(QFile::exists(path));  // not before the job ends
  printers.NewPage();
  canvas.TextOut(10, 10, QStringLiteral("page 2"));
  printers.EndDoc();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_TRUE(pdf.contains("%%EOF"));
  EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files), QStringList({"print.pdf"}));
}

TEST_F(PdfFilePrinter, AbortLeavesTheEarlierFileAlone) {
  QDir().mkpath(dir.path() + "/out");
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();

  printers.BeginDoc();
  printers.Canvas().MoveTo(0, 0);
  printers.Canvas().LineTo(100, 100);
  printers.Abort();

  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
  EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files), QStringList({"print.pdf"}));
}

TEST_F(PdfFilePrinter, UnwritableFolderIsReportedAtBeginDoc) {
  QFile blocker(dir.path() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  printers.SetPdfFilePath(dir.path() + "/blocked/print.pdf");  // a file in the way
  EXPECT_THROW(printers.BeginDoc(), PlatformError);
  EXPECT_FALSE(printers.Printing());
}

// The folder that cannot be made is named by its drive when it lies under
// the prefix, by its host path when it does not.
TEST_F(PdfFilePrinter, AFolderThatCannotBeMadeIsNamedByItsDrive) {
  testing::TempPrefix prefix;
  struct Case {
    const char* what;
    QString root;   // where the blocking file goes
    QString named;  // the folder as the message names it
  };
  const Case cases[] = {
      {"under the prefix", prefix.Path() + "/c", "C:\\blocked"},
      {"outside the prefix", dir.path(), dir.path() + "/blocked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile blocker(c.root + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    printers.SetPdfFilePath(c.root + "/blocked/print.pdf");  // a file in the way
    try {
      printers.BeginDoc();
      ADD_FAILURE() << "begun";
    } catch (const PlatformError& e) {
      EXPECT_TRUE(e.Message().contains(c.named)) << e.Message().toStdString();
    }
    EXPECT_FALSE(printers.Printing());
  }
}

// The jobs of one print command (the 10-second print's two pages, a long
// recording's page after page) make one PDF file, written when the command
// ends, under a name of its own: an earlier print stays.
TEST_F(PdfFilePrinter, ACommandsJobsMakeOneNewFileBesideTheEarlierOnes) {
  QDir().mkpath(dir.path() + "/out");
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("an earlier patient's print");
  earlier.close();

  for (int command = 0; command < 2; ++command) {
    printers.BeginCommand();
    for (int job = 1; job <= 3; ++job) {
      printers.SetOrientation(PrinterOrientation::Landscape);
      printers.BeginDoc();
      EXPECT_GT(printers.PageWidth(), printers.PageHeight());
      printers.Canvas().TextOut(100, 100, QStringLiteral("page %1").arg(job));
      printers.EndDoc();
      printers.SetOrientation(PrinterOrientation::Portrait);
      EXPECT_LT(printers.PageWidth(), printers.PageHeight());
    }
    const QString written = printers.EndCommand();
    EXPECT_EQ(written, dir.path() + (command == 0 ? "/out/print_2.pdf" : "/out/print_3.pdf"));
    const testing::ToolRun info = testing::PdfInfo(written);
    if (!info.started) continue;
    EXPECT_EQ(testing::PdfInfoField(info, "Pages"), "3");
    const testing::ToolRun text = testing::PdfToText(written);
    for (int job = 1; job <= 3; ++job) EXPECT_TRUE(text.out.contains(QStringLiteral("page %1").arg(job)));
  }
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("an earlier patient's print"));
  // Nothing else, no temporary file either.
  EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden),
            QStringList({"print.pdf", "print_2.pdf", "print_3.pdf"}));
}

// A job that fails in a command leaves no file of the command, and an
// abandoned command none either.
TEST_F(PdfFilePrinter, AFailedCommandLeavesNoFile) {
  printers.BeginCommand();
  printers.BeginDoc();
  printers.EndDoc();
  printers.BeginDoc();
  printers.Abort();
  EXPECT_EQ(printers.EndCommand(), QString());
  {
    PrintCommand command(printers);
    printers.BeginDoc();
    printers.EndDoc();
  }
  EXPECT_FALSE(printers.InCommand());
  EXPECT_TRUE(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden).isEmpty());
  // A job on its own is a command of its own.
  printers.BeginDoc();
  printers.EndDoc();
  EXPECT_TRUE(QFile::exists(path));
}

// Commands count their jobs on the recording printer; paper reports no file.
TEST(RecordingPrinterTest, JobsKnowTheirCommand) {
  RecordingPrinter printer;
  printer.BeginDoc();
  printer.EndDoc();
  printer.BeginCommand();
  printer.BeginCommand();  // nested: part of the outer one
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_EQ(printer.EndCommand(), QString());
  printer.BeginDoc();
  printer.EndDoc();
  printer.SetCommandFile("/x/print.pdf");
  EXPECT_EQ(printer.EndCommand(), "/x/print.pdf");
  ASSERT_EQ(printer.Jobs().size(), 3u);
  EXPECT_EQ(printer.Jobs()[0].command, 1);
  EXPECT_EQ(printer.Jobs()[1].command, 2);
  EXPECT_EQ(printer.Jobs()[2].command, 2);
}

TEST(PrintersAccessor, TestsCanPutARecordingPrinterInPlace) {
  RecordingPrinter recording;
  SetPrinterService(&recording);
  EXPECT_EQ(&Printers(), &recording);
  SetPrinterService(nullptr);
  EXPECT_NE(&Printers(), &recording);
  EXPECT_EQ(Printers().PrinterName(Printers().PrinterCount() - 1), QStringLiteral("PDF file"));
}

}  // namespace
}  // namespace vantrel
