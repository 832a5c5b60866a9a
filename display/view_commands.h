#pragma once
// The viewer's commands without the window: paging, the mouse zones, the
// pen-width and sensitivity steps, which controls show in which layout, and
// the settings it writes. TViewForm calls these; tests call them directly.

#include <functional>

#include <QString>

#include "display/view_drawing.h"
#include "core/app_state.h"
#include "core/window_registry.h"

namespace vantrel {

bool LoadViewerRecord(AppState& state, const ViewerServices& services);

// --- geometry rules of the multi-window view ------------------------------------

// Narrower than 4/5 of the screen: the print and PDF menus are on, Quit off.
bool IsNarrowViewer(int formWidth, int screenWidth);
// Lower than 4/5 of the screen: paging refreshes the rhythm and protocol windows.
bool IsLowViewer(int formHeight, int screenHeight);

// Enabled and visible states the repaint sets.
struct ViewControlStates {
  bool averageItems = false;  // AVERAGE1 and the average/condensed print and PDF items
  bool printMenus = false;    // Print1, PrintPDF1
  bool quit = true;           // Quit1
  bool plus = false;          // the time-base button
  bool gridAndFilter = true;  // the Grid and Filter boxes
  bool vorige = true;         // the comparison box
};
ViewControlStates ViewControlsFor(int viewMode, int pageCount, int formWidth, int screenWidth);

// --- paging ------------------------------------------------------------------------

// "%3.2f min" of pages / 24 (24 pages of 2.5 seconds make a minute).
QString MinutesText(int pages);

// Page p of the file: record p / 4 from sample (p mod 4) × 750.
struct PagePosition {
  int recordIndex = 0;
  int pageOffset = 0;
};
PagePosition PageAt(int position);

// What the scroll bar's change does to the state: the record is loaded (and
// its reference points found when it has none), the P onset copied into the
// working points, PageOffset set. Returns true when the position has to go
// back to 0 (never for positions 0 and above).
bool ApplyPagePosition(AppState& state, int position, const ViewerServices& services);

// The scroll bar's small step: one record in the layouts above the overview,
// one page otherwise.
int PagingSmallStep(int viewMode);

// --- mouse -----------------------------------------------------------------------

// The lead under a left click by the overview's zones (quarters of the
// width, thirds of the height of the window); a click exactly on a border
// leaves the view as it is.
int ViewModeForLeftClick(int x, int y, int formWidth, int formHeight, int viewMode);

// --- buttons ----------------------------------------------------------------------

// 1 → 2 → 3 → 4 → 1; 0 and below go up by one, 5 and above stay.
int NextPendikte(int pendikte);
// A row of bars, one per unit of width, for 1 to 4; anything else keeps
// `current`.
QString DikteCaption(int pendikte, const QString& current);
int FreqSensDown(int freqSens);
int FreqSensUp(int freqSens);
// The other time base (6 ↔ 10) and the button's caption for a time base.
int ToggledTimeBase(int timeBase);
QString PlusCaption(int timeBase);

// --- printing ------------------------------------------------------------------------

// The print menu's pages (" Ecg 2.7 sec" PrintPage27, "Ecg 5 sec" PrintPage5,
// "Ecg 10 sec -" PrintPage10, "Average Ecg" PrintAverageEcg): with the
// hourglass on, the printer chosen, the record loaded again, the page
// window opened. The 2.7-second page first checks PrinterIndex against the
// list (the default printer when it names none) and chooses it once more
// after the load; the others choose it before the load; a printer the
// printer object refuses gives the default printer.
void PrintViewerPage(AppState& state, CommandWindow page, const ViewerServices& services);
// "Preview": the remembered printer selected (the default printer when the
// list has no such entry), then the layout chooser, with the hourglass on.
void OpenViewerLayoutChooser(AppState& state);
// The long-recording items, "Average" and "Condens" of the print menu
// (PrintAverage, PrintCondens) and "Condens" of the PDF menu (PdfCondens):
// the record loaded again (the window opens whatever the result), the
// hourglass on, for the printed ones the remembered printer chosen (the
// default printer when the printer object refuses it), the window opened.
void OpenViewerLongRecording(AppState& state, CommandWindow window, const ViewerServices& services);

// --- settings ---------------------------------------------------------------------

// The four screen colours to section SETUP.
void WriteViewColors(const Settings& settings);
// The OK command's writes: colours, "Filter", "Pendikte", "ViewPlus".
// "Filter" takes the kind the box switches to, and only while the box is
// ticked: with the box unticked the stored value stays, so looking at the
// unfiltered trace never switches the filter on or off for good.
void WriteViewOptions(const Settings& settings, int filterKind, bool filterTicked, int timeBase);
// The leads I to V6 of the current record become the comparison record.
void CopyToCompareBuffers(AppState& state);

}  // namespace vantrel
