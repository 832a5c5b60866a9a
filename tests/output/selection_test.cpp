// The layout chooser: the quadrant a click prints (its dividing lines print
// nothing), the highlight under the mouse, the remembered printer shown at
// every activation (a bad index gives the default printer, no error box),
// the printer button and its settings write, and the click itself with a
// failed read.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/recording_loader.h"
#include "core/settings.h"
#include "output/output_windows.h"
#include "output/selection_commands.h"
#include "output/selection_form.h"
#include "output/print_texts.h"
#include "platform/apply_localisation.h"
#include "platform/atomic_write.h"
#include "platform/ini_file.h"
#include "tests/output/print_fixture.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

using W = CommandWindow;

// The panel is cut by the column x = 180 and the row y = 156. Each row sits one pixel on either
// side of them: (179, 155) is upper left, PrintPage27, and (181, 157) is lower right,
// PrintAverageEcg. Any point on a dividing line gives no layout, even far down at (180, 400).
TEST(ChooserLayout, AClickPrintsItsQuadrantAndTheLinesNothing) {
  struct Case {
    int x, y;
    std::optional<CommandWindow> layout;
  };
  const Case cases[] = {
      {0, 0, W::PrintPage27},         {179, 155, W::PrintPage27},    {181, 155, W::PrintPage5},
      {516, 0, W::PrintPage5},        {181, 157, W::PrintAverageEcg}, {179, 157, W::PrintPage10},
      {180, 100, std::nullopt},       {100, 156, std::nullopt},      {180, 156, std::nullopt},
      {180, 400, std::nullopt},       {400, 156, std::nullopt},
      // The empty panel below the pictures.
      {100, 440, W::PrintPage10},     {400, 440, W::PrintAverageEcg},
  };
  // The message puts the click point into any failure, so a failing row can be found among the
  // others.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(ChooserLayoutAt(c.x, c.y), c.layout);
  }
}

// The highlight ends at the bottom of the pictures, unlike the click areas: y = 311 still lights
// the lower left picture, but y = 312 and the empty panel at (300, 450) light none. A dividing
// line lights nothing either.
TEST(ChooserLayout, ThePictureUnderTheMouseIsHighlighted) {
  constexpr ColorValue Y = kChooserHighlight;
  constexpr ColorValue B = kChooserPlain;
  struct Case {
    int x, y;
    std::array<ColorValue, 4> colors;  // Memo1 UL, Memo2 UR, Memo3 LL, Memo4 LR
  };
  const Case cases[] = {
      {100, 100, {Y, B, B, B}}, {300, 100, {B, Y, B, B}}, {100, 200, {B, B, Y, B}}, {300, 200, {B, B, B, Y}},
      {100, 311, {B, B, Y, B}}, {100, 312, {B, B, B, B}}, {300, 450, {B, B, B, B}}, {180, 100, {B, B, B, B}},
      {100, 156, {B, B, B, B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(ChooserMemoColors(c.x, c.y), c.colors);
  }
}

// The observer keeps, in order, each command window the chooser asks to open, so the tests can
// compare the layouts printed. The destructor clears the observer so it does not reach past this
// fixture. The default printer is the PDF-file printer, which is why "PDF file" shows whenever the
// default is taken.
class ChooserTest : public testing::PrintTest {
 protected:
  ChooserTest() {
    Printer().SetDefaultPrinterName(PdfFilePrinterName());
    RegisterOutputWindows(state.windows);
    SetCommandWindowObserver([this](CommandWindow w) {
      opened.push_back(w);
      return false;
    });
  }
  ~ChooserTest() override { SetCommandWindowObserver(nullptr); }

  // The recording is named only by its file name, not its folder, as the current recording.
  void WriteRecording() {
    fixtures::WriteRecordingFile(WorkDir() + "/one.ecg", {fixtures::MakeRecord(fixtures::GenerateSyntheticEcg())});
    state.CurrentEcgFile = QStringLiteral("one.ecg");
  }
  // -99 stands for a key that was never written, as the Vantrel16 test checks at its end.
  static int StoredPrinterKey() {
    return IniFile(kSettingsFileName).ReadInteger(QStringLiteral("SETUP"), QStringLiteral("Printer"), -99);
  }

  ScopedScriptedDialogs dialogs;
  std::vector<CommandWindow> opened;
};

// A remembered index outside the list (2, -1, or any index with no printers) selects the default
// printer and shows its name. It gives no message and leaves the remembered index as it was, so a
// printer that comes back is still chosen.
TEST_F(ChooserTest, EveryActivationShowsTheRememberedPrinterOrTheDefaultWithoutAnError) {
  struct Case {
    QStringList printers;
    int index;
    QString shown;
    bool defaultSelected;
  };
  const Case cases[] = {
      {{"Laser", "PDF file"}, 0, "Laser", false},
      {{"Laser", "PDF file"}, 1, "PDF file", false},
      {{"Laser", "PDF file"}, 2, "PDF file", true},  // a removed printer
      {{"Laser", "PDF file"}, -1, "PDF file", true},
      {{}, 0, "PDF file", true},  // no printer at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Printer().SetPrinterNames(c.printers);
    state.settings.PrinterIndex = c.index;
    TSelectionForm form(state);
    form.RunCreate();
    // Two activations check that the printer is chosen again each time the form is activated, not
    // only the first time.
    for (int activation = 0; activation < 2; ++activation) {
      form.Activate();
      EXPECT_EQ(form.Edit1->text(), c.shown);
      EXPECT_EQ(Printer().DefaultSelected(), c.defaultSelected);
    }
    EXPECT_EQ(dialogs->Messages(), QStringList());
    EXPECT_EQ(state.settings.PrinterIndex, c.index);
  }
}

TEST_F(ChooserTest, ThePrinterButtonRemembersAConfirmedChoiceAndWritesTheKeyEitherWay) {
  TSelectionForm form(state);
  form.RunCreate();
  state.settings.PrinterIndex = 0;
  form.Activate();

  dialogs->Answer(ScriptedAnswer::Index(1));
  form.PrintButtonClick();
  EXPECT_EQ(state.settings.PrinterIndex, 1);
  EXPECT_EQ(form.Edit1->text(), "PDF file");
  EXPECT_EQ(StoredPrinterKey(), 1);
  EXPECT_EQ(Printer().PrinterIndex(), 1);
  const std::vector<DialogCall> calls = dialogs->CallsOf(DialogCallKind::PrinterSetup);
  ASSERT_EQ(calls.size(), 1u);
  // The setup dialog opens on the remembered index 0, not on whatever is selected.
  EXPECT_EQ(calls[0].number, 0);  // preset with the remembered printer

  // Writing 7 to the key first means that reading 1 back proves the cancelled dialog wrote the
  // remembered index again.
  IniFile(kSettingsFileName).WriteInteger(QStringLiteral("SETUP"), QStringLiteral("Printer"), 7);
  dialogs->Answer(ScriptedAnswer::Cancel());
  form.PrintButtonClick();
  EXPECT_EQ(state.settings.PrinterIndex, 1);
  EXPECT_EQ(StoredPrinterKey(), 1);
  EXPECT_EQ(form.Edit1->text(), "PDF file");
}

TEST_F(ChooserTest, AClickReadsTheRecordAgainPrintsItsLayoutAndCloses) {
  WriteRecording();
  struct Case {
    int x, y;
    std::vector<CommandWindow> opened;
  };
  const Case cases[] = {
      {10, 10, {W::PrintPage27}}, {300, 10, {W::PrintPage5}}, {300, 300, {W::PrintAverageEcg}},
      {10, 300, {W::PrintPage10}}, {180, 10, {}}, {10, 156, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    opened.clear();
    state.LeadBuffers[kLeadI].fill(0);
    TSelectionForm form(state);
    form.RunCreate();
    form.Show();
    // Every click hides the form, even one on a dividing line that prints nothing.
    form.Panel1MouseDown(c.x, c.y);
    EXPECT_EQ(opened, c.opened);
    EXPECT_FALSE(form.Visible());
    // Only a click on a picture's quadrant reads the record.
    EXPECT_EQ(state.LeadBuffers[kLeadI][100] != 0, !c.opened.empty());
  }
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

// No recording, a file gone, or one another program stored anew under the
// loaded recording's name since the command read it (the chooser would print
// its leads beside the report of the recording read): nothing is printed.
TEST_F(ChooserTest, AFailedReadPrintsNothingAndStillCloses) {
  struct Case {
    QString file;
    std::function<void()> arrange;
    QString message;
  };
  // The recording is loaded, then its file is replaced by a recording with another patient name.
  // The file the chooser would read again then differs from the one that was loaded.
  const auto storedAnew = [this] {
    WriteRecording();
    ASSERT_TRUE(LoadRecordingFile(state, WorkDir() + "/one.ecg"));
    fixtures::RecordText other;
    other.name = QStringLiteral("OTHER");
    AtomicWriteFile(WorkDir() + "/one.ecg",
                    fixtures::EncodeRecording({fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(), other)}));
  };
  const Case cases[] = {
      {QString(), [] {}, "No ecg found"},
      {QStringLiteral("gone.ecg"), [] {}, ""},  // the read error, naming the file
      {QStringLiteral("one.ecg"), storedAnew, "\"C:\\work\\one.ecg\" was stored anew"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    c.arrange();
    dialogs->Clear();
    opened.clear();
    state.CurrentEcgFile = c.file;
    TSelectionForm form(state);
    form.RunCreate();
    form.Show();
    form.Panel1MouseDown(10, 10);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(form.Visible());
    const QStringList messages = dialogs->Messages();
    ASSERT_EQ(messages.size(), 1);
    // The read error's wording is not fixed here, so the row checks only that it names the missing
    // file.
    if (c.message.isEmpty()) {
      EXPECT_TRUE(messages[0].contains("gone.ecg")) << messages[0].toStdString();
    } else {
      EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
    }
  }
}

TEST_F(ChooserTest, TheButtonsCarryTheirTextsAndCancelCloses) {
  TSelectionForm form(state);
  form.RunCreate();
  // Language 4 gives the French texts asserted below.
  ApplyLocalisation(form, SelectionFormTexts(4, 1024, 768, Build::Vantrel32));
  EXPECT_EQ(form.BitBtn1->text(), "Annuler");
  EXPECT_EQ(form.PrinterButton->text(), "IMPRIMANTE");
  form.Show();
  form.BitBtn1Click();
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(opened.empty());
}

// Vantrel16's chooser: no printer name or button, the cancel button lower,
// and its activation leaves the printer the command selected; a click still
// prints its quadrant's layout.
TEST_F(ChooserTest, Vantrel16ChooserHasNoPrinterChoiceAndPrintsOnTheSelectedPrinter) {
  state.build = Build::Vantrel16;
  WriteRecording();
  // The selected printer (0) and the remembered index (1) differ on purpose: after Activate the
  // printer must still be 0, so the remembered index was not applied.
  Printer().SetPrinterIndex(0);
  state.settings.PrinterIndex = 1;
  TSelectionForm form(state);
  form.RunCreate();
  ApplyLocalisation(form, SelectionFormTexts(4, 1024, 768, Build::Vantrel16));
  EXPECT_EQ(form.Edit1, nullptr);
  EXPECT_EQ(form.PrinterButton, nullptr);
  EXPECT_EQ(form.findChild<QPushButton*>("PrinterButton"), nullptr);
  EXPECT_EQ(form.BitBtn1->geometry(), QRect(13, 371, 118, 33));
  EXPECT_EQ(form.BitBtn1->text(), "Annuler");
  form.Show();
  form.Activate();
  EXPECT_EQ(Printer().PrinterIndex(), 0);
  EXPECT_FALSE(Printer().DefaultSelected());
  form.Panel1MouseDown(300, 300);
  EXPECT_EQ(opened, std::vector<CommandWindow>{W::PrintAverageEcg});
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(StoredPrinterKey(), -99);  // never written
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

}  // namespace
}  // namespace vantrel
