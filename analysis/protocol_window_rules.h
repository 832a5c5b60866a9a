#pragma once
// Where the protocol window, the measured-values table and the threshold
// grid stand and how their controls are sized, from the screen size the
// program knows; the protocol window's own setting, the remembered tab; and
// the list of its personal-statement tab. No widgets: the windows apply
// these.

#include <array>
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

// The protocol window in the multi-window view: at the right (W × 2 / 3, 0),
// W / 3 wide and H × 3 / 4 high, above the rhythm strip. The conclusion or
// hint list (H / 6 high, H / 5 + 16 above 650 pixels) stands over the arrow
// button and the memo (H / 6), the doctor's field below them; every control
// W / 3 wide. The value fields share one row and the patient fields two, so
// the narrow window shows them all; the detail list is not shown.
struct MultiViewProtocolLayout {
  WindowPlacement window;
  std::array<ControlRect, 8> valueLabels;  // Label1 .. Label8
  std::array<ControlRect, 8> valueEdits;   // Edit1 .. Edit8
  ControlRect edit11, edit113, edit15, edit17;
  ControlRect tabSet1, listBox1, arrowBitBtn, label9, memo1, label14, edit13;
  // OKBitBtn, CancelBitBtn, HelpBitBtn, Comp in one row below the rest.
  std::array<ControlRect, 4> buttons;
  // Label14 and Edit13 (the doctor) are shown from a screen 1000 pixels
  // wide on.
  bool doctorShown = true;
};
MultiViewProtocolLayout MultiViewProtocolLayoutFor(int screenW, int screenH);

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

// Host path of the library recording a result file names in its line 0, in
// the comparator's library folder (Dir0 .. Dir3 by CompDirNR). Empty when the
// line names no plain recording file or there is no such folder.
QString ComparatorResultRecordingPath(const Settings& settings, const QStringList& resultLines);

}  // namespace vantrel
