// Print commands through the PDF-file printer: every page a command sends
// is in the one new file it writes (the 10-second pages, the pages of a
// long recording), no earlier print is replaced, and the user is told where
// the file is.

#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "output/print_frame.h"
#include "output/print_long_pages.h"
#include "output/print_page10.h"
#include "output/print_page27.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/qt_printers.h"
#include "tests/output/print_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/write_failure.h"
#include "core/settings.h"

namespace vantrel {
namespace {

class PdfFilePrintTest : public testing::PrintTest {
 protected:
  PdfFilePrintTest() {
    state.CurrentRefPoints = {1, 1, 298, 301, 300, 320};
    service.SetPdfFilePath(Folder() + "/print.pdf");
    service.SetPrinterIndex(static_cast<int>(service.PrinterNames().indexOf(PdfFilePrinterName())));
  }
  QString Folder() const { return prefix_.Path() + "/c"; }
  // Every file of the PDF folder, hidden ones too.
  QStringList Files() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  ScopedScriptedDialogs dialogs;
  QtPrinterService service;
};

struct CommandCase {
  const char* name;
  int records;  // of the recording, for the long layouts
  std::function<void(AppState&, PrinterService&)> print;
  int pages;
};

TEST_F(PdfFilePrintTest, EveryPageOfACommandIsInItsOwnNewFile) {
  const CommandCase cases[] = {
      {"10-second pages", 1, [](AppState& s, PrinterService& p) { PrintEcgPages10(s, p, {}); }, 2},
      {"2.7-second page", 1, [](AppState& s, PrinterService& p) { PrintEcgPage27(s, p, {}); }, 1},
      {"condensed lead, 61 records", 61,
       [](AppState& s, PrinterService& p) {
         PrintLongRecording(s, p, kCondensedLeadPages, kWholeRecordingPart, &PrintCondensPage);
       },
       3},
      {"averaged beats, 61 records", 61,
       [](AppState& s, PrinterService& p) {
         PrintLongRecording(s, p, kAveragedBeatPages, kWholeRecordingPart, &PrintAveragePage);
       },
       2},
  };
  QStringList written;
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecording(c.records);
    dialogs->Clear();
    c.print(state, service);
    // The user learns where the file is, once for the command: by its drive,
    // and where that is on this computer.
    const QStringList messages = dialogs->Messages();
    ASSERT_EQ(messages.size(), 1);
    const QStringList lines = messages[0].split('\n');
    ASSERT_EQ(lines.size(), 3) << messages[0].toStdString();
    const QString shown = lines[1];
    EXPECT_TRUE(shown.startsWith("C:\\print")) << shown.toStdString();
    const QString file = MapWindowsPath(shown);
    EXPECT_EQ(lines[2], "On this computer: " + file);
    EXPECT_EQ(messages[0], PrintFileWrittenText(3, file));
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(written.contains(file));
    written << file;
    const testing::ToolRun info = testing::PdfInfo(file);
    if (!info.started) continue;  // pdfinfo is not installed
    EXPECT_EQ(testing::PdfInfoField(info, "Pages").toInt(), c.pages);
  }
  EXPECT_EQ(Files(), (QStringList{"print.pdf", "print_2.pdf", "print_3.pdf", "print_4.pdf"}));
  EXPECT_EQ(service.Orientation(), PrinterOrientation::Portrait);
}

// The message names the file as the program names its files, by its drive,
// and by its host path for this machine's own programs, in every language; a
// file outside the prefix's drives has only its host path, named once.
TEST_F(PdfFilePrintTest, TheMessageNamesTheFileByItsDriveAndWhereItIsOnThisComputer) {
  const QString file = Folder() + "/print_2.pdf";
  ASSERT_TRUE(QDir::isAbsolutePath(file));
  struct Case {
    int taal;
    const char* saved;
    const char* here;
  };
  const Case cases[] = {
      {1, "De afdruk is bewaard als PDF-bestand:", "Op deze computer: "},
      {2, "Der Ausdruck wurde als PDF-Datei gespeichert:", "Auf diesem Computer: "},
      {3, "The print was saved as the PDF file:", "On this computer: "},
      {4, "L'impression a été enregistrée dans le fichier PDF :", "Sur cet ordinateur : "},
      {7, "The print was saved as the PDF file:", "On this computer: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taal);
    const QString saved = QString::fromUtf8(c.saved);
    EXPECT_EQ(PrintFileWrittenText(c.taal, file).split('\n'),
              (QStringList{saved, "C:\\print_2.pdf", QString::fromUtf8(c.here) + file}));
    EXPECT_EQ(PrintFileWrittenText(c.taal, "/x/print.pdf").split('\n'), (QStringList{saved, "/x/print.pdf"}));
  }
}

// A command that fails on a later page writes no file (no half print, no
// temporary copy) and tells of no file; the earlier prints stay.
TEST_F(PdfFilePrintTest, ACommandThatFailsWritesNoFile) {
  PrintEcgPage27(state, service, {});
  ASSERT_EQ(Files(), QStringList{"print.pdf"});
  dialogs->Clear();
  int jobs = 0;
  EXPECT_THROW(RunPrintCommand(state, service,
                               [&] {
                                 for (jobs = 1; jobs <= 2; ++jobs) {
                                   RunPrintJob(state, service, {}, [&](PrintPage&) {
                                     if (jobs == 2) throw PlatformError("device gone");
                                   });
                                 }
                               }),
               PlatformError);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
  EXPECT_FALSE(service.InCommand());
  EXPECT_EQ(Files(), QStringList{"print.pdf"});
}

// A disk that fills while the print's file is written (the file-size limit
// stands in for it): the print is said not to be saved, in the user's
// language and naming the file, no part of it stays, no success is told,
// and the earlier print stays as it was.
TEST_F(PdfFilePrintTest, APrintThatDoesNotFitOnTheDiskIsNotSaved) {
  PrintEcgPage27(state, service, {});
  ASSERT_EQ(Files(), QStringList{"print.pdf"});
  const QByteArray earlier = ReadWholeFile(Folder() + "/print.pdf");
  const qint64 whole = earlier.size();
  ASSERT_GT(whole, 4096);
  struct Case {
    const char* what;
    qint64 room;  // bytes the file may take
    int taal;
  };
  const Case cases[] = {
      {"the first block", 1024, 3},
      {"half the file", whole / 2, 1},
      {"all but its end", whole - 16, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.settings.Taal = c.taal;
    dialogs->Clear();
    try {
      testing::FileSizeLimit limit(static_cast<rlim_t>(c.room));
      PrintEcgPage27(state, service, {});
      ADD_FAILURE() << "reported as saved: " << dialogs->Messages().join("|").toStdString();
    } catch (const PlatformError& e) {
      EXPECT_TRUE(e.Message().startsWith(PrintFileNotWrittenText(c.taal, QString()))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("C:\\print.pdf")) << e.Message().toStdString();
    }
    EXPECT_TRUE(dialogs->Messages().isEmpty());
    EXPECT_FALSE(service.InCommand());
    EXPECT_EQ(Files(), QStringList{"print.pdf"});
    EXPECT_EQ(ReadWholeFile(Folder() + "/print.pdf"), earlier);
  }
  // With room again the next print is saved whole.
  dialogs->Clear();
  PrintEcgPage27(state, service, {});
  EXPECT_EQ(Files(), (QStringList{"print.pdf", "print_2.pdf"}));
  EXPECT_EQ(dialogs->Messages().size(), 1);
}

// The print's file never goes through a link at its name, wherever the link
// leads (a recording, the settings file): the link is a taken name and the
// print gets the next free one, as does a name taken in another case.
TEST_F(PdfFilePrintTest, ALinkOrANameInAnotherCaseIsATakenName) {
  const QString recording = prefix_.WriteFile("c/Vantrel32/ptb.ecg", "a recording");
  const QString settings = prefix_.WriteFile("c/windows/Vantrel32.ini", "[Vantrel]\r\n");
  ASSERT_TRUE(QFile::link(recording, Folder() + "/print.pdf"));
  ASSERT_TRUE(QFile::link(settings, Folder() + "/print_2.pdf"));
  prefix_.WriteFile("c/PRINT_3.PDF", "an earlier print");
  PrintEcgPage27(state, service, {});
  EXPECT_EQ(dialogs->Messages(), QStringList{PrintFileWrittenText(3, Folder() + "/print_4.pdf")});
  EXPECT_EQ(ReadWholeFile(recording), "a recording");
  EXPECT_EQ(ReadWholeFile(settings), "[Vantrel]\r\n");
  EXPECT_EQ(QDir(prefix_.Path() + "/c/Vantrel32").entryList(QDir::Files | QDir::Hidden), QStringList{"ptb.ecg"});
  EXPECT_EQ(QDir(prefix_.WindowsDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vantrel32.ini"});
  EXPECT_TRUE(ReadWholeFile(Folder() + "/print_4.pdf").startsWith("%PDF"));
}

}  // namespace
}  // namespace vantrel
