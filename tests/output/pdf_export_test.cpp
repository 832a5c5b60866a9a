// The PDF export frame: the four settings, colours, pens, the default file
// name (which must stay in the recording's folder), and the document order
// and failure handling on the recording writer.

#include <QFile>

#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/hpdf_writer.h"
#include "platform/ini_file.h"
#include "platform/modal_result.h"
#include "core/settings.h"
#include "output/page_footer.h"
#include "output/pdf_export.h"
#include "tests/output/pdf_fixture.h"

namespace vantrel {
namespace {

using testing::PdfOp;

class PdfExportTest : public testing::PdfFixture {};

TEST_F(PdfExportTest, SettingsReadDefaultsAndWriteAllFourKeysInOrder) {
  EXPECT_EQ(ReadPdfSettings(), PdfSettings{});
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nPDFSignalpen=abc\r\nPDFGridcolor=255\r\nOther=1\r\n");
  PdfSettings read = ReadPdfSettings();
  EXPECT_EQ(read.PDFGridcolor, 255);
  EXPECT_EQ(read.PDFSignalpen, 8);  // not an integer: its default

  WritePdfSettings(PdfSettings{1, 2, -3, 50});
  EXPECT_EQ(ReadPdfSettings(), (PdfSettings{1, 2, -3, 50}));
  const IniFile ini(QStringLiteral("Vantrel32.ini"));
  EXPECT_EQ(ini.ReadSection("SETUP"),
            (QStringList{"PDFSignalpen", "PDFGridcolor", "Other", "PDFGridpen", "PDFSignalcolor"}));
}

TEST_F(PdfExportTest, ColoursComeFromTheWindowsColourValue) {
  EXPECT_EQ(PdfColorOf(32000), (PdfColor{0, 125.0 / 255, 0}));
  EXPECT_EQ(PdfColorOf(255), (PdfColor{1, 0, 0}));
  EXPECT_EQ(PdfColorOf(0xFF0000), (PdfColor{0, 0, 1}));
  EXPECT_EQ(PdfColorOf(0x7F00FF00), (PdfColor{0, 1, 0}));  // bits above 23 play no part
}

TEST_F(PdfExportTest, PenTextsTakeAnyIntegerAndRefuseTheRest) {
  EXPECT_EQ(PenWidthFromText("0"), 0);
  EXPECT_EQ(PenWidthFromText("-3"), -3);
  EXPECT_EQ(PenWidthFromText(" 50 "), 50);
  try {
    PenWidthFromText("abc");
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
  EXPECT_THROW(PenWidthFromText(""), ConvertError);
  EXPECT_THROW(PenWidthFromText("99999999999"), ConvertError);
}

TEST_F(PdfExportTest, DefaultFileNameStaysInTheRecordingsFolder) {
  struct Case {
    const char* name;
    const char* first;
    const char* file;
    const char* expected;
  };
  const Case cases[] = {
      {"Janssen   ", "  Jan", "ECG001.ecg", "Janssen_Jan_ECG001.pdf"},
      {"", "", "ECG001.ecg", "__ECG001.pdf"},
      {"Müller", "Zoë", "x.ecg", "Müller_Zoë_x.pdf"},
      {"../../etc", "x", "1.ecg", "_.._etc_x_1.pdf"},
      {"..", "", "a.ecg", "__a.pdf"},
      {"a\\b", "c/d", "e.ecg", "a_b_c_d_e.pdf"},
      {"A\tB\x01", "C\x7f", "1.ecg", "AB_C_1.pdf"},
      {"What?", "<x>|\"y\":*", "1.ecg", "What___x___y____1.pdf"},
      {".hidden", "", "1.ecg", "hidden__1.pdf"},
      {"x", "y", "abc", "x_y_.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PdfDefaultFileName(QString::fromUtf8(c.name), QString::fromUtf8(c.first), QString::fromUtf8(c.file)),
              QString::fromUtf8(c.expected))
        << c.name;
  }
  // A Windows device name as the stem.
  EXPECT_EQ(PdfDefaultFileName("", "", "CON.ecg").left(1), "_");
  EXPECT_EQ(PdfDefaultFileName("", "", "CON_.ecg"), "__CON_.pdf");
  // At most 255 bytes, ".pdf" kept, accents counted as their bytes.
  const QString longName = PdfDefaultFileName(QString(200, QChar(0xE9)), "x", "1.ecg");
  EXPECT_LE(longName.toUtf8().size(), 255);
  EXPECT_TRUE(longName.endsWith(".pdf"));
  // Whatever the fields, the name resolves inside the recording's folder.
  for (const Case& c : cases) {
    const QString path = state.currentDir.Resolve(PdfDefaultFileName(c.name, c.first, c.file));
    EXPECT_EQ(QFileInfo(path).absolutePath(), WorkDir()) << c.name;
  }
}

TEST_F(PdfExportTest, ExportBeginsSizesDrawsEndsAndOpensTheFile) {
  PdfExportRequest request;
  request.defaultName = "Ecg1.pdf";
  request.title = "Print";
  bool drawn = false;
  const PdfExportResult result = ExportPdf(writer, state.currentDir, request, [&](PdfWriter& w) {
    // The page is sized before the layout draws on it.
    EXPECT_EQ(w.PageWidth(), 6720);
    EXPECT_EQ(w.PageHeight(), 4800);
    drawn = true;
  });
  EXPECT_TRUE(drawn);
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Written);
  EXPECT_EQ(result.path, WorkDir() + "/Ecg1.pdf");
  EXPECT_EQ(writer.Options().fileName, WorkDir() + "/Ecg1.pdf");
  EXPECT_EQ(writer.Options().title, "Print");
  EXPECT_TRUE(writer.Options().compress);
  EXPECT_TRUE(writer.Options().autoLinks);
  EXPECT_FALSE(writer.Options().userPassword.has_value());
  EXPECT_EQ(writer.Count(PdfOp::End), 1);
  // The file goes to the desktop as one argument.
  EXPECT_EQ(shell.Opened(), QStringList{WorkDir() + "/Ecg1.pdf"});
  EXPECT_EQ(shell.OpenedUrls().front(), QUrl::fromLocalFile(WorkDir() + "/Ecg1.pdf"));
}

TEST_F(PdfExportTest, ATypedNameAndAPasswordGoToTheDocument) {
  PdfExportRequest request{"sub dir/Mine 1.pdf", "Ecg1.pdf", "Print 2.5 sec", true, "geheim"};
  ASSERT_TRUE(QDir().mkpath(WorkDir() + "/sub dir"));
  const PdfExportResult result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {});
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Written);
  EXPECT_EQ(writer.Options().fileName, WorkDir() + "/sub dir/Mine 1.pdf");
  EXPECT_EQ(writer.Options().userPassword, QString("geheim"));
  // A viewer that cannot open it changes nothing.
  shell.SetOpenResult(false);
  EXPECT_EQ(ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {}).outcome,
            PdfExportResult::Outcome::Written);
}

TEST_F(PdfExportTest, AnEmptyPasswordWritesNothing) {
  PdfExportRequest request{"", "Ecg1.pdf", "Print", true, ""};
  bool drawn = false;
  const PdfExportResult result = ExportPdf(writer, state.currentDir, request, [&](PdfWriter&) { drawn = true; });
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::PasswordMissing);
  EXPECT_FALSE(drawn);
  EXPECT_TRUE(writer.Calls().empty());
  EXPECT_TRUE(shell.Opened().isEmpty());
  for (int taal = 1; taal <= 4; ++taal) EXPECT_FALSE(PdfPasswordMissingText(taal).isEmpty());
}

TEST_F(PdfExportTest, FailuresAbortTheDocumentAndComeBackWithTheirOwnMessage) {
  PdfExportRequest request{"", "Ecg1.pdf", "Print", false, ""};
  // While drawing.
  PdfExportResult result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {
    throw InOutError("Cannot open file \"Protocol.txt\"");
  });
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Failed);
  EXPECT_EQ(result.error, "Cannot open file \"Protocol.txt\"");
  EXPECT_EQ(writer.Count(PdfOp::Abort), 1);
  EXPECT_EQ(writer.Count(PdfOp::End), 0);
  // While ending.
  writer.FailEndWith("Cannot write file \"Ecg1.pdf\": busy");
  result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {});
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Failed);
  EXPECT_EQ(result.error, "Cannot write file \"Ecg1.pdf\": busy");
  // A name that climbs out of the prefix.
  request.fileNameText = "C:\\..\\..\\..\\x.pdf";
  result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {});
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Failed);
  EXPECT_TRUE(result.error.contains("x.pdf"));
  EXPECT_TRUE(shell.Opened().isEmpty());
  EXPECT_FALSE(writer.DocumentOpen());
}

// The footer of every PDF page shows the settings' web address and links
// it. One longer than a PDF string takes is refused before anything is
// written, in the user's language and naming the setting; one that just
// fits makes the file, footer, link and all.
TEST_F(PdfExportTest, AWebAddressTooLongForTheFooterIsNamedBeforeAnythingIsWritten) {
  const auto setAddress = [this](qsizetype length) {
    const QByteArray address = "www." + QByteArray(length - 4, 'v');
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nWebAddress=" + address + "\r\n");
  };
  const auto drawFooter = [](PdfWriter& w) { w.TextOut(10, 10, PageFooterText()); };
  const struct {
    int taal;
    const char* words;  // of the language
  } languages[] = {{1, "te lang"}, {2, "zu lang"}, {3, "too long"}, {4, "trop longue"},
                   {5, "demasiado longo"}, {6, "demasiado larga"}, {0, "too long"}, {7, "too long"}};
  setAddress(100'000);
  for (const auto& language : languages) {
    SCOPED_TRACE(language.taal);
    PdfExportRequest request{"", "Ecg1.pdf", "Print", false, ""};
    request.taal = language.taal;
    const PdfExportResult result = ExportPdf(writer, state.currentDir, request, drawFooter);
    EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Failed);
    EXPECT_TRUE(result.error.contains("(WebAddress ") && result.error.contains(" Vantrel32.ini)"))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(language.words)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains("100000")) << result.error.toStdString();
  }
  EXPECT_TRUE(writer.Calls().empty());
  EXPECT_TRUE(shell.Opened().isEmpty());

  // The real writer at the edge.
  HpdfWriter pdf;
  const PdfExportRequest request{"", "Ecg1.pdf", "Print", false, ""};
  setAddress(kPdfMaxStringLength - 6);
  PdfExportResult result = ExportPdf(pdf, state.currentDir, request, drawFooter);
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Failed);
  EXPECT_TRUE(result.error.contains("WebAddress")) << result.error.left(200).toStdString();
  EXPECT_FALSE(FileExists(WorkDir() + "/Ecg1.pdf"));
  setAddress(kPdfMaxStringLength - 7);
  result = ExportPdf(pdf, state.currentDir, request, drawFooter);
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Written) << result.error.left(200).toStdString();
  EXPECT_TRUE(FileExists(WorkDir() + "/Ecg1.pdf"));
}

// A typed name must never make a PDF of a recording or of another file the
// programs keep: such a name is refused, in any case and also through a
// link; an existing file that is no PDF is replaced only after a Yes; an
// existing PDF is replaced without a question.
TEST_F(PdfExportTest, TheFilesOfTheProgramsAreNeverReplacedByAPdf) {
  const QByteArray recording(54988, '\x01');
  prefix.WriteFile("c/Work/ptb.ecg", recording);
  prefix.WriteFile("c/Work/MIJNPAT", "Jansen*Piet*01/01/1950*1*C:\\Work*ptb.ecg*\r\n");
  ASSERT_TRUE(QFile::link(WorkDir() + "/ptb.ecg", WorkDir() + "/report.pdf"));
  struct Case {
    const char* typed;
    PdfExportResult::Outcome outcome;
  };
  const Case cases[] = {
      {"ptb.ecg", PdfExportResult::Outcome::Refused},
      {"PTB.ECG", PdfExportResult::Outcome::Refused},
      {"other.Ecg", PdfExportResult::Outcome::Refused},  // a recording to come is one too
      {"mijnpat", PdfExportResult::Outcome::Refused},
      {"Protocol.TXT", PdfExportResult::Outcome::Refused},
      {"C:\\windows\\vantrel32.ini", PdfExportResult::Outcome::Refused},
      {"EcgPrtEn.ini", PdfExportResult::Outcome::Refused},
      {"report.pdf", PdfExportResult::Outcome::Refused},  // a link to the recording
      {"new.pdf", PdfExportResult::Outcome::Written},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs->Clear();
    writer.Clear();
    PdfExportRequest request{c.typed, "Ecg1.pdf", "Print", false, ""};
    request.taal = 1;
    const PdfExportResult result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {});
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == PdfExportResult::Outcome::Written) continue;
    EXPECT_TRUE(writer.Calls().empty());
    EXPECT_TRUE(ShowPdfExportOutcome(result, 1) == false);
    EXPECT_EQ(dialogs->Messages(), QStringList{PdfNameRefusedText(1, c.typed)});
  }
  EXPECT_EQ(ReadWholeFile(WorkDir() + "/ptb.ecg"), recording);
  for (int taal = 1; taal <= 4; ++taal) EXPECT_TRUE(PdfNameRefusedText(taal, "x.ecg").contains("\"x.ecg\""));
}

TEST_F(PdfExportTest, AnExistingFileThatIsNoPdfIsReplacedOnlyAfterAYes) {
  prefix.WriteFile("c/Work/notes.txt", "my notes");
  prefix.WriteFile("c/Work/old.pdf", "%PDF-1.4 an earlier export");
  PdfExportRequest request{"notes.txt", "Ecg1.pdf", "Print", false, ""};
  request.taal = 3;
  dialogs->Answer(ScriptedAnswer::Button(mrNo));
  PdfExportResult result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {});
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Declined);
  EXPECT_TRUE(writer.Calls().empty());
  EXPECT_EQ(dialogs->Messages(), QStringList{"File does exist in destination, overwrite ?"});

  dialogs->Clear();
  dialogs->Answer(ScriptedAnswer::Button(mrYes));
  result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {});
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Written);
  EXPECT_EQ(writer.Options().fileName, WorkDir() + "/notes.txt");

  // An earlier PDF is replaced as before, without a question.
  dialogs->Clear();
  request.fileNameText = "OLD.pdf";
  result = ExportPdf(writer, state.currentDir, request, [](PdfWriter&) {});
  EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Written);
  EXPECT_TRUE(dialogs->Calls().empty());
}

}  // namespace
}  // namespace vantrel
