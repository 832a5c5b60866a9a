// The print windows: each prints its page as soon as it is shown and closes
// itself; a failure is shown once, leaves no job open and closes the window
// too, so the command that opened it goes on.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "output/output_windows.h"
#include "output/print_form.h"
#include "platform/form.h"
#include "tests/output/print_fixture.h"
#include "tests/support/scripted_dialogs.h"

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

class PrintFormsTest : public testing::PrintTest {
 protected:
  PrintFormsTest() { RegisterOutputWindows(state.windows); }
  ScopedScriptedDialogs dialogs;
};

TEST_F(PrintFormsTest, EachWindowPrintsAndClosesItself) {
  for (const PrintWindowCase& c : kPrintWindows) {
    SCOPED_TRACE(CommandWindowName(c.window));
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

TEST_F(PrintFormsTest, AFailureIsShownOnceAndClosesTheWindowWithNoJobOpen) {
  for (const PrintWindowCase& c : kPrintWindows) {
    SCOPED_TRACE(CommandWindowName(c.window));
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

}  // namespace
}  // namespace vantrel
