// The print windows: each prints its page as soon as it is shown and closes
// itself; a failure is shown once, leaves no job open and closes the window
// too, so the command that opened it goes on.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include <utility>
#include <vector>

#include "output/output_windows.h"
#include "output/pr_av_ecg_form.h"
#include "output/print_form.h"
#include "platform/form.h"
#include "tests/output/print_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

struct PrintWindowCase {
  CommandWindow window;
  size_t jobs;  // documents it sends
};

const PrintWindowCase kPrintWindows[] = {
    {CommandWindow::PrintPage27, 1},
    {CommandWindow::PrintPage5, 1},
    {CommandWindow::PrintPage10, 2},
    {CommandWindow::PrintAverageEcg, 1},
};

// Every print window in both programs that have them differently.
std::vector<std::pair<Build, PrintWindowCase>> InEitherProgram() {
  std::vector<std::pair<Build, PrintWindowCase>> cases;
  for (const Build build : {Build::Vantrel32, Build::Vantrel16}) {
    for (const PrintWindowCase& c : kPrintWindows) cases.emplace_back(build, c);
  }
  return cases;
}

class PrintFormsTest : public testing::PrintTest {
 protected:
  PrintFormsTest() { RegisterOutputWindows(state.windows); }
  ScopedScriptedDialogs dialogs;
};

TEST_F(PrintFormsTest, EachWindowPrintsAndClosesItselfInEitherProgram) {
  for (const auto& [build, c] : InEitherProgram()) {
    state.build = build;
    SCOPED_TRACE(BuildName(build).toStdString() + " " + CommandWindowName(c.window));
    const size_t before = Printer().Jobs().size();
    ASSERT_TRUE(OpenCommandWindow(state, c.window));
    ASSERT_EQ(Printer().Jobs().size(), before + c.jobs);
    for (size_t j = before; j < Printer().Jobs().size(); ++j) {
      EXPECT_TRUE(Printer().Jobs()[j].ended);
      EXPECT_EQ(Printer().Jobs()[j].orientation, PrinterOrientation::Landscape);
    }
    EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);
    EXPECT_EQ(dialogs->Messages(), QStringList());
  }
}

// Vantrel16's averaged-ECG window has no closing timer: it closes at the
// failure all the same.
TEST_F(PrintFormsTest, AFailureIsShownOnceAndClosesTheWindowWithNoJobOpenInEitherProgram) {
  for (const auto& [build, c] : InEitherProgram()) {
    state.build = build;
    SCOPED_TRACE(BuildName(build).toStdString() + " " + CommandWindowName(c.window));
    dialogs->Clear();
    Printer().FailNextBeginDoc(QStringLiteral("Printer is offline"));
    ASSERT_TRUE(OpenCommandWindow(state, c.window));
    EXPECT_EQ(dialogs->Messages(), QStringList{"Printer is offline"});
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);
  }
}

TEST_F(PrintFormsTest, TheWindowNamesThePrinterThenShowsReady) {
  Printer().SetPrinterIndex(1);
  TPrintForm form(state);
  form.RunCreate();
  EXPECT_EQ(form.Panel1->text(), PdfFilePrinterName());
  EXPECT_EQ(form.Progress->value(), 0);
  form.Afdrukken();
  EXPECT_EQ(form.Panel1->text(), "Ready");
  EXPECT_EQ(form.Progress->value(), 19);
  EXPECT_EQ(Printer().LastJob().printerName, PdfFilePrinterName());
}

// The averaged-ECG window of Vantrel16: laid out for a larger font, with
// neither the hidden button nor the closing timer.
TEST_F(PrintFormsTest, Vantrel16AveragedEcgWindowHasItsOwnLayout) {
  struct Case {
    Build build;
    QSize client;
    QRect panel, progress;
    bool buttonAndTimer;
  };
  const Case cases[] = {
      {Build::Vantrel32, {363, 136}, {32, 16, 297, 41}, {32, 88, 297, 25}, true},
      {Build::Vantrel16, {447, 167}, {39, 20, 366, 50}, {39, 108, 366, 31}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BuildName(c.build).toStdString());
    state.build = c.build;
    TPrAvEcgForm form(state);
    EXPECT_EQ(form.Design().client, c.client);
    EXPECT_EQ(form.Panel1->geometry(), c.panel);
    EXPECT_EQ(form.Progress->geometry(), c.progress);
    EXPECT_EQ(form.Button1 != nullptr, c.buttonAndTimer);
    EXPECT_EQ(form.Timer1 != nullptr, c.buttonAndTimer);
    EXPECT_EQ(form.findChild<QObject*>("Timer1") != nullptr, c.buttonAndTimer);
  }
  state.build = Build::Vantrel16;
  EXPECT_EQ(TPrintForm(state).Design().client, QSize(363, 136));  // the others keep theirs
}

}  // namespace
}  // namespace vantrel
