#pragma once
// The viewer's commands without the window: paging, the mouse zones, the
// pen-width and sensitivity steps, which controls show in which layout, and
// the settings it writes. TViewForm calls these; tests call them directly.

#include <functional>

#include <QImage>
#include <QString>

#include "display/view_drawing.h"
#include "core/app_state.h"
#include "core/window_registry.h"

namespace vantrel {

bool LoadViewerRecord(AppState& state, const ViewerServices& services);

// --- geometry rules of the multi-window view ------------------------------------

// Narrower than 4/5 of the screen: the print and PDF menus are on, Quit off.
bool IsNarrowViewer(int formWidth, int screenWidth);
// Narrower than 3/4 of the screen: "Ref" of a program whose viewer measures
// again after the editor (ProgramProfile::viewerRefRemeasures) has the
// protocol window beside it measure.
bool IsBesideProtocolViewer(int formWidth, int screenWidth);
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
// A program whose viewer has its own smaller menu (ProgramProfile::
// viewerHasOwnMenu) has no averaged items, switches only "P&rint" by the
// width and keeps "&Quit" on.
ViewControlStates ViewControlsFor(const ProgramProfile& profile, int viewMode, int pageCount, int formWidth,
                                  int screenWidth);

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

// --- print, PDF, reference points, extract ------------------------------------

// The recording the viewer's commands act on loaded again, record
// RecordIndex: services.loadForCommands where the opener gives one (the
// viewer's own recording, whatever row the main window selects meanwhile),
// else the selected recording as the main window's commands load it
// (state.loadSelectedRecording); without a main window the viewer's own
// reader. Whether a record was loaded.
bool LoadSelectedForViewer(AppState& state, const ViewerServices& services);

// `services` with the commands' loader of the recording loaded now (the
// file the viewer opens on), by its path, where the opener gave none: the
// main window's grid may give the viewer's row to another recording while
// the viewer is open (an index change that drops the viewed one), and its
// selected row is then another patient's. The file is loaded only while it
// is the one the viewer read (LoadShownRecordingFile: RecordingReplaced when
// another program stored a recording anew under its name or wrote into it
// since). As they are when no recording is loaded.
ViewerServices WithLoadedRecordingForCommands(const AppState& state, ViewerServices services);

// The print and PDF menus' items, each named by the window it opens. Each
// runs its own steps in its own order, then opens the window; the hourglass
// stays on until the window has closed:
//   PrintPage27 (" Ecg 2.7 sec"): list check, report text, hourglass, load,
//     selection with fallback
//   PrintPage5, PrintPage10, PrintAverageEcg ("Ecg 5 sec", "Ecg 10 sec -",
//     "Average Ecg"): report text, hourglass, selection with fallback, load
//   PrintAverage, PrintCondens (print "Average", "Condens"): load, hourglass,
//     selection with fallback
//   LayoutChooser ("Preview"): list check, report text, hourglass
//   PdfPage25, PdfPage5 ("PDF 2.7 sec", "PDF 5 sec"): report text, load
//   PdfAverage, PdfCondens (PDF "Average", "Condens"): load, hourglass
// List check: PrinterIndex when it names a printer of the list, else the
// default printer. Selection with fallback: PrinterIndex, the default
// printer when the printer object refuses it. Report text:
// services.refreshReportText. Load: LoadSelectedForViewer; where it is the
// main window's loader its result is not looked at (the window opens on what
// the buffers hold). Where it is the viewer's own (services.loadForCommands)
// the load comes before every other step, and a refused file (or one that is
// no longer the recording the viewer read: RecordingReplaced) ends the
// command there, with nothing printed or written, the report text neither:
// the text the pages print beside the leads and the leads come from one read
// of the file. Any other window opens nothing.
void OpenViewerOutput(AppState& state, CommandWindow window, const ViewerServices& services);
// Whether OpenViewerOutput knows `window`.
bool IsViewerOutput(CommandWindow window);

// "Select Printer": the printer-setup dialog over the printer list, preset
// by the list check; PrinterIndex takes the printer object's choice, in
// memory only (the layout chooser's printer button stores it).
void SelectViewerPrinter(AppState& state);

// "Ref": the viewer's recording loaded again (LoadSelectedForViewer; nothing
// more when there is none or its file is gone: the loader has said so,
// once), its twelve leads filtered for the editor
// (FilterLeadsForReferenceEditor), the reference-point editor opened;
// AnalysisEnabled 1 afterwards, whether it was confirmed or cancelled. Where
// the program's viewer measures again (ProgramProfile::viewerRefRemeasures)
// the recording is then loaded once more, unfiltered and with the
// points the editor stored, and a viewer `besideProtocol`
// (IsBesideProtocolViewer) has the multi-window view's protocol window
// measure them (services.refreshMultiView).
void EditViewerReferencePoints(AppState& state, const ViewerServices& services, bool besideProtocol = false);

// The hidden screen-copy button: the scale each window pixel gets on a page
// `pageWidth` dots wide (one more than the largest k from 2 to 10 with
// k x clientWidth below the page width; 2 when there is none), and the margin
// left and above, (pageWidth - scale x clientWidth) / 2.
struct ScreenCopyGeometry {
  int scale = 2;
  int margin = 0;
};
ScreenCopyGeometry ScreenCopyGeometryFor(int clientWidth, int pageWidth);
// Copies `picture` (the client area) to the printer in landscape: for x from
// 1 to width - 4 and y from height / 20 to height - height / 9 the pixel's
// colour fills the 4 x 4 dots at (margin + scale x, margin + scale y). Any
// failure aborts the job and is not reported.
void PrintScreenCopy(const QImage& picture);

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
