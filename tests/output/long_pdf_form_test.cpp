// The two long-recording PDF windows: what they open with (part list, lead,
// file name, settings), the list kept through colour and pen changes, the
// export of the chosen part and the window closing after it (also after a
// failure), the password warning that keeps the window open, Cancel and
// Quit, their texts; and the main window's "PDF Condens" end to end.


#include "platform/apply_localisation.h"
#include "platform/binary_file.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "core/language.h"
#include "core/settings.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "output/pdf_texts.h"
#include "output/print_pdf_average_form.h"
#include "output/print_pdf_condens_form.h"
#include "tests/output/long_pdf_fixture.h"
#include "tests/platform/ui_test_support.h"

namespace vantrel {
namespace {

using testing::PdfOp;

// Every test runs on the long-recording fixture, whose `state`, `writer`, `dialogs`, `shell` and
// `prefix` are shared by the windows under test; the helpers here only open windows, read their
// part list and read the settings file.
class LongPdfFormTest : public testing::LongPdfFixture {
 protected:
  // Builds the window over the fixture's `state` and shows it before handing it back, so a test
  // sees it after `Show` has run; the caller owns it through the returned pointer.
  template <class Window>
  std::unique_ptr<Window> Open() {
    auto form = CreateForm<Window>(state);
    form->Show();
    return form;
  }
  // Texts are collected in row order, so comparing with a list also checks the order of the parts.
  static QStringList Items(const TLongPdfForm& form) {
    QStringList items;
    for (int i = 0; i < form.ListBox1->count(); ++i) items << form.ListBox1->item(i)->text();
    return items;
  }
  // Returns the whole file as Latin-1 text, or an empty string when the file is absent, so
  // comparing two reads also covers a file that was never written.
  QString IniText() const {
    const QString path = prefix.WindowsDir() + "/Vantrel32.ini";
    return FileExists(path) ? QString::fromLatin1(ReadWholeFile(path)) : QString();
  }
};

TEST_F(LongPdfFormTest, BothWindowsOpenWithTheirPartListAndTheRecordingsName) {
  // 16711680 is 0xFF0000, which `PdfColorOf` turns into pure blue; the preview check below depends
  // on it.
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nPDFSignalcolor=16711680\r\n");
  Recording(61);
  auto condens = Open<TPrintPDFCondens>();
  EXPECT_EQ(condens->objectName(), "TPrintPDFCondens");
  EXPECT_EQ(condens->Caption(), "Print PDF Condens");
  // 61 records at 30 per condensed page give pages of 30, 30 and 1 records, hence three parts
  // besides COMPLET.
  EXPECT_EQ(Items(*condens), (QStringList{"COMPLET (10 MIN )", "0 - 5 MIN", "5 - 10 MIN", "10 - 15 MIN"}));
  EXPECT_EQ(condens->ListBox1->currentRow(), 0);
  EXPECT_EQ(condens->RadioGroup1->ItemIndex(), kLeadII);
  EXPECT_EQ(condens->RadioGroup1->Items().size(), 12);
  EXPECT_EQ(condens->Edit1->text(), "LONG.pdf");
  // The order is grid colour, signal colour, signal pen, grid pen; only the signal colour comes
  // from the file, the rest are defaults.
  EXPECT_EQ(condens->Settings(), (PdfSettings{32000, 16711680, 8, 1}));
  EXPECT_FALSE(condens->PassWordCheckBox->Checked());
  EXPECT_EQ(condens->PassWordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(condens->Vooruit->value(), 0);
  EXPECT_EQ(condens->PrintSpeedButton->text(), "&Print PDF Condens");
  // The preview shows the window's signal colour.
  const QImage preview = condens->Preview().Image();
  // Stops scanning at the first pure blue pixel found.
  bool blue = false;
  for (int x = 0; x < preview.width() && !blue; ++x) {
    for (int y = 0; y < preview.height() && !blue; ++y) blue = preview.pixelColor(x, y) == QColor(0, 0, 255);
  }
  EXPECT_TRUE(blue);

  auto average = Open<TPrintPDFAverage>();
  EXPECT_EQ(average->objectName(), "TPrintPDFAverage");
  EXPECT_EQ(average->Caption(), "Print PDF Condens");
  // Averaged pages hold 48 records, so 61 records give pages of 48 and 13, two parts.
  EXPECT_EQ(Items(*average), (QStringList{"COMPLET (10 MIN )", "0 - 8 MIN", "8 - 16 MIN"}));
  EXPECT_EQ(average->PrintSpeedButton->text(), "&Print PDF Averages");

  // A recording without a name leaves the box empty: the default name applies.
  state.CurrentEcgFile.clear();
  // The box stays empty because the recording has no name.
  EXPECT_EQ(Open<TPrintPDFAverage>()->Edit1->text(), "");
}

TEST_F(LongPdfFormTest, ColourAndPenChangesKeepTheListAndItsSelection) {
  Recording(61);
  auto form = Open<TPrintPDFAverage>();
  form->ListBox1->setCurrentRow(2);
  // The same grid colour is chosen twice so the list and its row must survive repeated rebuilds.
  for (int i = 0; i < 2; ++i) {
    dialogs->Answer(ScriptedAnswer::Color(0x0000FF));
    form->GridColorButtonClick();
  }
  dialogs->Answer(ScriptedAnswer::Text("3"));
  form->SignalDikteButtonClick();
  dialogs->Answer(ScriptedAnswer::Text("2"));
  form->GridDikteButtonClick();
  EXPECT_EQ(Items(*form).size(), 3);
  EXPECT_EQ(form->ListBox1->currentRow(), 2);
  // Grid colour is the picked 0x0000FF, signal colour keeps its default 255, signal pen 3, grid
  // pen 2.
  EXPECT_EQ(form->Settings(), (PdfSettings{0x0000FF, 255, 3, 2}));
  // Colour picks do not go through input queries, so only the two pen boxes are counted.
  const std::vector<DialogCall> boxes = dialogs->CallsOf(DialogCallKind::InputQuery);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "SIGNALPEN");
  EXPECT_EQ(boxes[0].text, "1 - 20");
  EXPECT_EQ(boxes[1].caption, "GRIDPEN");

  // Cancel closes and keeps the file; Quit writes the four keys and closes.
  const QString before = IniText();
  form->CancelBitBtnClick();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(IniText(), before);
  form = Open<TPrintPDFAverage>();
  // Reopening shows the defaults, so Cancel saved none of the earlier changes.
  EXPECT_EQ(form->Settings(), PdfSettings{});
  dialogs->Answer(ScriptedAnswer::Color(0x00FF00));
  form->SignalColorButtonClick();
  form->QuitBitBtnClick();
  EXPECT_FALSE(form->Visible());
  // Only the signal colour was changed, so the grid colour and both pens are written at their
  // defaults.
  EXPECT_EQ(ReadPdfSettings(), (PdfSettings{32000, 0x00FF00, 8, 1}));
}

TEST_F(LongPdfFormTest, TheExportWritesTheChosenPartAndTheLeadThenCloses) {
  Recording(61);
  auto form = Open<TPrintPDFCondens>();
  // Row 2 is "5 - 10 MIN", the condensed page of records 30 to 59, a single page, so no page break
  // is written.
  form->ListBox1->setCurrentRow(2);
  form->RadioGroup1->SetItemIndex(kLeadAVF);
  // With the box cleared the export falls back to its own default name, here Condens.pdf.
  form->Edit1->clear();
  form->PrintSpeedButtonClick();
  EXPECT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("; ").toStdString();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(writer.Options().fileName, WorkDir() + "/Condens.pdf");
  EXPECT_EQ(writer.Options().title, "Print");
  EXPECT_TRUE(writer.Options().compress);
  EXPECT_EQ(writer.Count(PdfOp::NewPage), 0);
  EXPECT_EQ(writer.TextAt(3360, 10)->text, "CONDENS  AVF");
  EXPECT_EQ(writer.TextAt(84, 553)->text, "MIN 6");
  EXPECT_EQ(shell.Opened(), QStringList{WorkDir() + "/Condens.pdf"});
  // The progress bar counted the page's strips.
  EXPECT_EQ(form->Vooruit->maximum(), state.PageCount / 6);
  // 30 is the number of records on the chosen page.
  EXPECT_EQ(form->Vooruit->value(), 30);

  // The averaged window's whole recording under the proposed name.
  writer.Clear();
  auto average = Open<TPrintPDFAverage>();
  average->PrintSpeedButtonClick();
  EXPECT_EQ(writer.Options().fileName, WorkDir() + "/LONG.pdf");
  // The whole 61-record recording fills two averaged pages, so exactly one page break.
  EXPECT_EQ(writer.Count(PdfOp::NewPage), 1);
  EXPECT_FALSE(average->Visible());
}

TEST_F(LongPdfFormTest, AMissingPasswordWarnsAndKeepsTheWindowAFailureClosesIt) {
  Recording(7);
  auto form = Open<TPrintPDFCondens>();
  form->PassWordCheckBox->SetChecked(true);
  // The box is checked but no password was typed, so the export stops before the writer is
  // touched.
  form->PrintSpeedButtonClick();
  const std::vector<DialogCall> warnings = dialogs->CallsOf(DialogCallKind::Message);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, MsgKind::Warning);
  EXPECT_TRUE(writer.Calls().empty());
  EXPECT_TRUE(form->Visible());

  // A file that cannot be written: the writer's own message, and the window
  // closes as after success.
  form->PassWordCheckBox->SetChecked(false);
  // Ending the document fails with this text; it is shown unchanged and no viewer is opened.
  writer.FailEndWith("Cannot create file \"x.pdf\"");
  dialogs->Clear();
  form->PrintSpeedButtonClick();
  EXPECT_EQ(dialogs->Messages(), QStringList{"Cannot create file \"x.pdf\""});
  EXPECT_TRUE(shell.Opened().isEmpty());
  EXPECT_FALSE(form->Visible());
}

TEST_F(LongPdfFormTest, TheWindowsOwnCaptionsInDutchAndFrench) {
  auto form = CreateForm<TPrintPDFCondens>(state);
  // The form's texts are set from the table for the language, screen size and build.
  ApplyLocalisation(*form, LongPdfFormTexts(kTaalDutch, 1024, 768, Build::Vantrel32));
  EXPECT_EQ(form->PassWordCheckBox->text(), "Paswoord:");
  EXPECT_EQ(form->Label1->text(), "Bestandsnaam:");
  EXPECT_EQ(form->GridColorButton->text(), "Rasterkleur");
  EXPECT_EQ(form->SignalColorButton->text(), "Signaalkleur");
  // Dutch Cancel comes from string 155 of the string table, while Quit keeps its English text.
  EXPECT_EQ(form->CancelBitBtn->text(), StringText(StringId(155, kTaalDutch)));
  EXPECT_EQ(form->QuitBitBtn->text(), "Quit");
  ApplyLocalisation(*form, LongPdfFormTexts(kTaalFrench, 1024, 768, Build::Vantrel32));
  EXPECT_EQ(form->GridColorButton->text(), "Grille");
  EXPECT_EQ(form->QuitBitBtn->text(), "Quitter");
  auto english = CreateForm<TPrintPDFAverage>(state);
  // Language 3 gives the English texts.
  ApplyLocalisation(*english, LongPdfFormTexts(3, 1024, 768, Build::Vantrel32));
  EXPECT_EQ(english->Label1->text(), "Filename");
  EXPECT_EQ(english->CancelBitBtn->text(), "&Cancel");
}

// "PDF Condens" from the main window: the selected recording loaded, the
// window opened, its export written.
TEST_F(LongPdfFormTest, TheMainWindowsCommandExportsTheSelectedRecording) {
  // The settings make C:\Work the first folder, so the main window finds the recording there.
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\n");
  // 31 records with beats only in record 30: condensed pages of 30 and 1 records, and only the
  // second page carries a trace.
  Recording(31, 30);
  std::unique_ptr<TTERMINAL> window = StartMainWindow(state);
  // The callback runs when the condens window is shown by the command, choosing the whole
  // recording and exporting it.
  WhenShown<TPrintPDFCondens>([](TPrintPDFCondens& form) {
    ASSERT_EQ(form.ListBox1->count(), 3);  // COMPLET, 0 - 5, 5 - 10: record 30 has its part
    form.ListBox1->setCurrentRow(0);
    form.PrintSpeedButtonClick();
  });
  RunGuarded([&] { window->RunCommand(MainCommand::PDFCondens1Click); });
  EXPECT_EQ(shell.Opened(), QStringList{WorkDir() + "/LONG.pdf"});
  EXPECT_EQ(writer.Count(PdfOp::NewPage), 1);
  // Page 1 holds record 30 alone, whose beats give one signal subpath start.
  EXPECT_EQ(TraceStarts()[1].size(), 1u);
  // After the export the loaded record is 30, the last one drawn.
  EXPECT_EQ(state.RecordIndex, 30);
}

}  // namespace
}  // namespace vantrel
