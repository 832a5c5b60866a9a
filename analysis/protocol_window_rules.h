#pragma once
// Where the protocol window, the measured-values table and the threshold
// grid stand and how their controls are sized, from the screen size the
// program knows; the protocol window's own setting, the remembered tab; and
// the list of its personal-statement tab. No widgets: the windows apply
// these.

#include <optional>

#include <QStringList>

#include "core/app_state.h"
#include "platform/localisation.h"

namespace vantrel {

struct ControlRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

// The protocol window as the protocol, print and PDF commands open it:
// at (1, 1), W − 1 wide and H − 44 high; the hint or conclusion list in the
// left half and its detail list in the right half (each W / 2 wide, from
// below the tab set to the bottom); the conclusion memo twice its designed
// width.
struct ProtocolWindowLayout {
  WindowPlacement window;
  ControlRect tabSet1;
  ControlRect listBox1;
  ControlRect listBox2;
  ControlRect memo1;
};
ProtocolWindowLayout ProtocolWindowLayoutFor(int screenW, int screenH);

// The conclusion memo as designed, before the opener doubles its width.
inline constexpr ControlRect kMemo1Design{8, 136, 300, 112};
// Where the lists start (below the memo and the tab set).
inline constexpr int kProtocolListTop = 284;

// The measured-values table: at (W div 10, H div 10), three quarters of the
// screen's width and height.
WindowPlacement ValueTablePlacement(int screenW, int screenH);

// The threshold grid's fixed client size.
inline constexpr int kSetupGridClientWidth = 791;
inline constexpr int kSetupGridClientHeight = 463;

// In the side-by-side view the protocol window stands on the right, its left
// edge beyond 400 pixels; the modal window stands at the left edge.
constexpr bool InMultiWindowView(int windowLeft) { return windowLeft > 400; }

// The tab the protocol window opens on: key "Tabset" of section SETUP
// (default 0). Only CONC, HINT and PERS (0, 1, 2) are remembered; any other
// value, a comparator tab's index included, opens on CONC.
int StoredProtocolTab();
void StoreProtocolTab(int tab);

// The lines of "Personal.txt" in the current directory, or one line saying
// in language `taal` that the file is not there.
QStringList PersonalStatementLines(const AppState& state);

// The comparator's result file shown by result tab `tab` (3 and on): file
// (tab - 1) + ".CMP" of the work directory, its name found in any case; line
// 0 names the library recording, the rest are its text lines. nullopt when
// the file is not there (or tab is no result tab).
std::optional<QStringList> ComparatorResultLines(const Settings& settings, int tab);

}  // namespace vantrel
