#pragma once
// The layout chooser's rules without its window: which printed layout a
// click on its panel prints (the panel is split into quadrants at the first
// picture's width and height; a click on a dividing line prints nothing),
// how the pictures are highlighted under the mouse, the remembered printer
// it shows, and its printer button.

#include <array>
#include <optional>

#include <QString>

#include "core/app_state.h"
#include "core/window_registry.h"
#include "platform/colors.h"

namespace vantrel {

// The dividing lines in panel coordinates: the first picture's size.
inline constexpr int kChooserSplitX = 180;
inline constexpr int kChooserSplitY = 156;

// The quadrants: upper left the 2.7-second page, upper right the 5-second
// page, lower right the averaged-ECG page, lower left the 10-second pages.
// Nothing for a point on x = 180 or y = 156.
std::optional<CommandWindow> ChooserLayoutAt(int x, int y);

// The pictures' colours while the mouse is at (x, y), Memo1 .. Memo4
// (upper left, upper right, lower left, lower right): yellow in the
// quadrant under the mouse, sky blue elsewhere; all sky blue from y = 312 on.
inline constexpr ColorValue kChooserHighlight = 0x00FFFF;  // yellow
inline constexpr ColorValue kChooserPlain = 0xF0CAA6;      // sky blue
std::array<ColorValue, 4> ChooserMemoColors(int x, int y);

// Activation: the remembered printer (PrinterIndex) becomes the selected one,
// the default printer when the list has no such entry (removed, −1, no
// printers); returns the name to show. Never fails for a bad index.
QString SelectRememberedPrinter(const AppState& state);

// The printer button: the printer-setup dialog preset with the remembered
// printer; a confirmed choice becomes PrinterIndex. The key "Printer" of
// section SETUP is written either way. Returns the name to show.
QString ChooserPrinterClick(AppState& state);

// A click on the panel: the record is read again and, when that succeeds,
// the quadrant's layout is printed (its window opened). False when nothing
// was printed (a dividing line, nothing loaded, a failed read).
bool ChooserPrint(AppState& state, int x, int y);

}  // namespace vantrel
