/*
 * Carries out the layout chooser's actions without its window. A panel point maps to one of four
 * layouts by strict comparison with the split lines, and the same mapping picks which picture is
 * highlighted. The printer functions go through the shared printer service and the PrinterIndex
 * setting. A print first reads the current recording again and then opens the layout's command
 * window.
 */
#include "output/selection_commands.h"

#include "core/recording_loader.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/printers.h"
#include "platform/screen.h"

namespace vantrel {

namespace {

// The chooser's own read of the recording the command loaded (the protocol
// may have rewritten it since). Reported failures print nothing.
bool ReloadChosenRecording(AppState& state) {
  // An empty file name means no recording is loaded: a message is shown and nothing is printed.
  if (state.CurrentEcgFile.isEmpty()) {
    Dialogs().ShowMessage(QString::fromLatin1(kNoEcgFoundMessage));
    return false;
  }
  try {
    // Only PlatformError is caught and shown here; any other exception goes on to the caller.
    return LoadEcgRecord(state, RecordRead::ToAct);
  } catch (const PlatformError& e) {
    ShowErrorMessage(e.Message());
    return false;
  }
}

}  // namespace

std::optional<CommandWindow> ChooserLayoutAt(int x, int y) {
  // The tests are strict, so a point on a split line belongs to neither side. For example, (180,
  // 50) gives nullopt and (100, 200) gives PrintPage10.
  const bool left = x < kChooserSplitX;
  const bool right = x > kChooserSplitX;
  const bool upper = y < kChooserSplitY;
  const bool lower = y > kChooserSplitY;
  if (left && upper) return CommandWindow::PrintPage27;
  if (right && upper) return CommandWindow::PrintPage5;
  if (right && lower) return CommandWindow::PrintAverageEcg;
  if (left && lower) return CommandWindow::PrintPage10;
  return std::nullopt;
}

std::array<ColorValue, 4> ChooserMemoColors(int x, int y) {
  std::array<ColorValue, 4> colors;
  colors.fill(kChooserPlain);
  // At or below y = 312 (twice the split height) no picture lights up, even though ChooserLayoutAt
  // would still name a lower quadrant.
  if (y >= 2 * kChooserSplitY) return colors;
  const std::optional<CommandWindow> layout = ChooserLayoutAt(x, y);
  if (!layout) return colors;
  switch (*layout) {
    // The colour indexes follow Memo1..Memo4 (upper left, upper right, lower left, lower right).
    // PrintAverageEcg, the lower right quadrant, falls to the default branch and lights Memo4.
    case CommandWindow::PrintPage27: colors[0] = kChooserHighlight; break;
    case CommandWindow::PrintPage5: colors[1] = kChooserHighlight; break;
    case CommandWindow::PrintPage10: colors[2] = kChooserHighlight; break;
    default: colors[3] = kChooserHighlight; break;
  }
  return colors;
}

QString SelectRememberedPrinter(const AppState& state) {
  PrinterService& printers = Printers();
  printers.SelectListedOrDefault(state.settings.PrinterIndex);
  return printers.SelectedPrinterName();
}

QString ChooserPrinterClick(AppState& state) {
  PrinterService& printers = Printers();
  // The dialog's result is stored even when the user cancels; the setting is written either way.
  state.settings.PrinterIndex = RunPrinterSetupDialog(printers, state.settings.PrinterIndex);
  const QString name = printers.SelectedPrinterName();
  WriteSetting(kKeyPrinter, state.settings.PrinterIndex);
  return name;
}

bool ChooserPrint(AppState& state, int x, int y) {
  const std::optional<CommandWindow> layout = ChooserLayoutAt(x, y);
  // The recording is read again only for a valid quadrant, so a click on a split line loads
  // nothing.
  if (!layout || !ReloadChosenRecording(state)) return false;
  // The busy cursor stays on while the command window opens and prints.
  BusyCursor busy;
  return OpenCommandWindow(state, *layout);
}

}  // namespace vantrel
