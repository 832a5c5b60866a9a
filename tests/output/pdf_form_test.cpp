// The 5-second PDF window: its copy of the settings, the colour and pen
// buttons with the preview, Quit, the password warning, and real files
// written through the libharu writer (checked with pdfinfo, pdftotext and
// qpdf), encrypted or not, with an earlier file kept whole when an export
// fails. Last, the main window's "PDF 5 sec" command end to end.

#include <QRegularExpression>

#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/hpdf_writer.h"
#include "platform/ini_file.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "output/pdf1_form.h"
#include "output/pdf_form.h"
#include "tests/output/pdf_fixture.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/recording_writer.h"
#include "tests/support/test_data.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

using testing::PdfOp;

class PdfFormTest : public testing::PdfFixture {
 protected:
  std::unique_ptr<TPDFForm> Open() {
    auto form = CreateForm<TPDFForm>(state);
    form->Activate();
    return form;
  }
  QColor PreviewPixel(const TPDFForm& form, int x, int y) const { return form.Preview().Image().pixelColor(x, y); }
  QString IniText() const {
    const QString path = prefix.WindowsDir() + "/Vantrel32.ini";
    return FileExists(path) ? QString::fromLatin1(ReadWholeFile(path)) : QString();
  }
};

TEST_F(PdfFormTest, OpensWithTheStoredSettingsTheProposedNameAndNoPassword) {
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nPDFGridcolor=16711680\r\nPDFSignalpen=3\r\n");
  StrToFixedField("Janssen", state.EcgHeader.PatientName);
  StrToFixedField("Jan", state.EcgHeader.PatientFirstName);
  state.CurrentEcgFile = "ECG001.ecg";
  auto form = Open();
  EXPECT_EQ(form->objectName(), "TPDFForm");
  EXPECT_EQ(form->Caption(), "PDF");
  EXPECT_EQ(form->Settings(), (PdfSettings{16711680, 255, 3, 1}));
  EXPECT_EQ(form->Edit1->text(), "Janssen_Jan_ECG001.pdf");
  EXPECT_FALSE(form->PasswordCheckBox->Checked());
  EXPECT_TRUE(form->PassWordEdit->text().isEmpty());
  EXPECT_EQ(form->PassWordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(form->RadioGroup1->Items(), (QStringList{"Fine ( 500 kb )", "Line ( 85 kb )", "None ( 70 kb )"}));
  // The preview: the grid line at the top in blue, white between.
  EXPECT_EQ(PreviewPixel(*form, 100, 0), QColor(0, 0, 255));
  EXPECT_EQ(PreviewPixel(*form, 100, 5), QColor(255, 255, 255));
}

TEST_F(PdfFormTest, ColourAndPenButtonsChangeOnlyTheWindowsCopyUntilQuit) {
  auto form = Open();
  const QString before = IniText();

  // A colour chosen, and a cancelled dialog that keeps it; both redraw and
  // put the grid choice back on Line.
  form->RadioGroup1->SetItemIndex(0);
  dialogs->Answer(ScriptedAnswer::Color(0xFF0000));
  form->GridButtonClick();
  EXPECT_EQ(form->Settings().PDFGridcolor, 0xFF0000);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(PreviewPixel(*form, 100, 0), QColor(0, 0, 255));
  form->RadioGroup1->SetItemIndex(2);
  dialogs->Answer(ScriptedAnswer::Cancel());
  form->GridButtonClick();
  EXPECT_EQ(form->Settings().PDFGridcolor, 0xFF0000);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);

  // Pens: any integer is stored as typed; a cancelled box keeps the value.
  struct PenCase {
    const char* typed;
    int stored;
  };
  for (const PenCase& c : {PenCase{"0", 0}, PenCase{"-3", -3}, PenCase{"50", 50}}) {
    dialogs->Answer(ScriptedAnswer::Text(c.typed));
    form->SignaldikteButtonClick();
    EXPECT_EQ(form->Settings().PDFSignalpen, c.stored);
  }
  dialogs->Answer(ScriptedAnswer::Cancel());
  form->GriddikteButtonClick();
  EXPECT_EQ(form->Settings().PDFGridpen, 1);
  const std::vector<DialogCall> boxes = dialogs->CallsOf(DialogCallKind::InputQuery);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].caption, "SIGNAALPEN");
  EXPECT_EQ(boxes[0].text, "1 - 20");
  EXPECT_EQ(boxes[1].value, "0");
  EXPECT_EQ(boxes[3].caption, "GRIDPEN");
  EXPECT_EQ(boxes[3].text, "1 - 10");

  // A text that is no integer: the conversion error, the value stays, the
  // preview is not redrawn.
  form->RadioGroup1->SetItemIndex(0);
  dialogs->Clear();
  dialogs->Answer(ScriptedAnswer::Text("abc"));
  RunGuarded([&] { form->SignaldikteButtonClick(); });
  EXPECT_EQ(dialogs->Messages(), QStringList{"'abc' is not a valid integer value"});
  EXPECT_EQ(form->Settings().PDFSignalpen, 50);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);

  // Closing another way keeps the file; Quit writes all four keys.
  form->Close();
  EXPECT_EQ(IniText(), before);
  form->QuitBitBtnClick();
  EXPECT_EQ(ReadPdfSettings(), (PdfSettings{0xFF0000, 255, 50, 1}));
  // The next window starts from the file.
  EXPECT_EQ(Open()->Settings(), (PdfSettings{0xFF0000, 255, 50, 1}));
}

TEST_F(PdfFormTest, ATickedPasswordBoxWithoutAPasswordWarnsAndWritesNothing) {
  KnownRecord();
  Report({"Protocol ECG"});
  auto form = Open();
  form->PasswordCheckBox->SetChecked(true);
  form->Button1Click();
  const std::vector<DialogCall> warnings = dialogs->CallsOf(DialogCallKind::Message);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, MsgKind::Warning);
  EXPECT_EQ(warnings[0].text, PdfPasswordMissingText(state.settings.Taal));
  EXPECT_TRUE(writer.Calls().empty());
  EXPECT_TRUE(shell.Opened().isEmpty());
}

TEST_F(PdfFormTest, AFailedExportShowsItsOwnMessageAndTheWindowStaysUsable) {
  KnownRecord();
  auto form = Open();
  form->Edit1->clear();
  form->Button1Click();  // no Protocol.txt yet
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("Protocol.txt")) << dialogs->Messages()[0].toStdString();
  EXPECT_EQ(writer.Count(PdfOp::Abort), 1);
  EXPECT_TRUE(shell.Opened().isEmpty());

  Report({"Protocol ECG"});
  dialogs->Clear();
  form->Button1Click();
  EXPECT_TRUE(dialogs->Messages().isEmpty());
  EXPECT_EQ(shell.Opened(), QStringList{WorkDir() + "/Ecg1.pdf"});
  EXPECT_EQ(writer.Options().title, "Print");
  EXPECT_EQ(writer.CallsOf(PdfOp::PageWidth).front().x1, 6720);
}

// Real files through libharu.
class PdfFileTest : public PdfFormTest {
 protected:
  void SetUp() override {
    PdfFormTest::SetUp();
    SetPdfWriter(nullptr);
  }
  QStringList ReportLines() const {
    return {"Protocol ECG 01/02/2020 10:00", "PATIENT : Müller Zoë", "P 60° *   QRS : 45°    T : 30°",
            "QRS : 96 ms", "Sinus rhythm"};
  }
};

TEST_F(PdfFileTest, TheFileIsAValidCompressedPageWithTheReportAndLabels) {
  KnownRecord({1, 1, 300, 340, 400, 500});
  Report(ReportLines());
  state.settings.CurrentUser = "Dr. Désiré";
  auto form = Open();
  form->Edit1->setText("page5.pdf");
  for (int grid : {0, 1, 2}) {
    SCOPED_TRACE(grid);
    form->RadioGroup1->SetItemIndex(grid);
    form->Button1Click();
    ASSERT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("; ").toStdString();
    const QString path = WorkDir() + "/page5.pdf";
    const testing::ToolRun check = testing::QpdfCheck(path);
    ASSERT_TRUE(check.started) << "qpdf missing: run scripts/install-deps.sh";
    EXPECT_TRUE(check.Ok()) << check.out.toStdString() << check.err.toStdString();
    const testing::ToolRun info = testing::PdfInfo(path);
    EXPECT_EQ(testing::PdfInfoField(info, "Pages"), "1");
    EXPECT_EQ(testing::PdfInfoField(info, "Page size"), "6720 x 4800 pts");
    EXPECT_EQ(testing::PdfInfoField(info, "Title"), "Print");
    // pdftotext gives runs of blanks as it lays the page out.
    const QString text = testing::PdfToText(path).out.simplified();
    for (const QString& expected : ReportLines() + QStringList{"FRONTAL VECTOR", "AVR", "V6", "Dr. Désiré"}) {
      EXPECT_TRUE(text.contains(expected.simplified())) << expected.toStdString();
    }
    EXPECT_TRUE(text.contains(QRegularExpression("INFO +www\\.vantrel\\.example")));
    EXPECT_TRUE(ReadWholeFile(path).contains("/FlateDecode"));
    // Each export opened the file once more.
    EXPECT_EQ(shell.Opened().size(), grid + 1);
  }
  // The Fine grid stays well under its advertised size.
  EXPECT_LT(FileSize(WorkDir() + "/page5.pdf"), 500 * 1024);
}

TEST_F(PdfFileTest, APasswordProtectsTheFileAndGoesNowhereElse) {
  KnownRecord();
  Report(ReportLines());
  auto form = Open();
  form->Edit1->setText("secret.pdf");
  form->PasswordCheckBox->SetChecked(true);
  form->PassWordEdit->setText("Pa55 wörd");
  form->Button1Click();
  ASSERT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("; ").toStdString();
  const QString path = WorkDir() + "/secret.pdf";
  EXPECT_FALSE(testing::PdfInfo(path).Ok());
  EXPECT_TRUE(testing::QpdfCheck(path, "Pa55 wörd").Ok());
  EXPECT_TRUE(testing::PdfToText(path, "Pa55 wörd").out.contains("Sinus rhythm"));
  form->QuitBitBtnClick();
  EXPECT_FALSE(IniText().contains("Pa55"));
  // The next window asks again.
  auto next = Open();
  EXPECT_FALSE(next->PasswordCheckBox->Checked());
  EXPECT_TRUE(next->PassWordEdit->text().isEmpty());
}

TEST_F(PdfFileTest, AFailedExportLeavesTheEarlierFileWhole) {
  KnownRecord();
  Report(ReportLines());
  auto form = Open();
  form->Edit1->setText("ecg.pdf");
  form->Button1Click();
  const QString path = WorkDir() + "/ecg.pdf";
  const QByteArray first = ReadWholeFile(path);
  ASSERT_TRUE(testing::QpdfCheck(path).Ok());

  ASSERT_TRUE(DeleteFile(WorkDir() + "/Protocol.txt"));
  form->Button1Click();
  EXPECT_EQ(dialogs->Messages().size(), 1);
  EXPECT_EQ(ReadWholeFile(path), first);
  EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files | QDir::Hidden), (QStringList{"ecg.pdf"}));
}

// "PDF 5 sec" from the main window: load, the report (stood in for here),
// then the window, whose export writes the file and opens it.
TEST_F(PdfFileTest, TheMainWindowsCommandExportsTheSelectedRecording) {
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\n");
  fixtures::RecordText text;
  text.name = "Peeters";
  text.firstName = "An";
  static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
  fixtures::WriteRecordingFile(WorkDir() + "/7.ecg", {fixtures::MakeRecord(ecg, text, {1, 1, 300, 340, 400, 500, 1})});
  QStringList opened;
  SetCommandWindowObserver([&](CommandWindow w) {
    opened << CommandWindowName(w);
    if (w != CommandWindow::AutomaticProtocol) return true;
    Report({"Protocol ECG", "PATIENT : Peeters An"});
    return false;
  });
  std::unique_ptr<TTERMINAL> window = StartMainWindow(state);
  WhenShown<TPdfPageForm>([](TPdfPageForm& form) {
    form.Button1Click();
    form.QuitBitBtnClick();
  });
  RunGuarded([&] { window->RunCommand(MainCommand::PDF5sec1Click); });
  SetCommandWindowObserver(nullptr);
  EXPECT_EQ(opened, (QStringList{"TProtocolForm (automatic)", "TPDFForm"}));
  const QString path = WorkDir() + "/Peeters_An_7.pdf";
  EXPECT_EQ(shell.Opened(), QStringList{path});
  EXPECT_TRUE(testing::PdfToText(path).out.contains("PATIENT : Peeters An"));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A real recording through both layouts: valid files that hold its pages.
TEST_F(PdfFileTest, ARealRecordingGivesValidFilesOfBothLayouts) {
  ASSERT_TRUE(testing::LoadTestRecording(state, "ptb-s0010.ecg", 1));
  ASSERT_TRUE(state.currentDir.Set(WorkDir()));  // the report and the files go here, not into the shared data
  Report({"Protocol ECG", "PATIENT : s0010", "QRS : 96 ms"});
  for (const int page : {5, 25}) {
    SCOPED_TRACE(page);
    std::unique_ptr<TPdfPageForm> form;
    if (page == 5) {
      form = CreateForm<TPDFForm>(state);
    } else {
      form = CreateForm<TPDFForm1>(state);
    }
    form->Activate();
    const QString name = QStringLiteral("real%1.pdf").arg(page);
    form->Edit1->setText(name);
    form->Button1Click();
    ASSERT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("; ").toStdString();
    const QString path = WorkDir() + "/" + name;
    EXPECT_TRUE(testing::QpdfCheck(path).Ok());
    EXPECT_TRUE(testing::PdfToText(path).out.contains("PATIENT : s0010"));
  }
}

}  // namespace
}  // namespace vantrel
