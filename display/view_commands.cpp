/*
 * Carries out the viewer's commands apart from its window. These are: loading its record through
 * whichever loader the services supply, running each print or PDF item's preparatory steps before
 * opening its window, the round trip through the reference-point editor, a pixel-by-pixel screen
 * copy to the printer, and small rules for layout, paging, mouse zones, buttons and settings
 * writes. A static table maps each output window to an ordered list of steps, and OpenViewerOutput
 * walks that list and opens the window last. Many of the other functions only turn numbers into
 * numbers or captions, so they can be called without a window.
 */
#include "display/view_commands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/printers.h"
#include "platform/screen.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "core/program_profile.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {

bool LoadViewerRecord(AppState& state, const ViewerServices& services) {
  // A loader supplied in the services replaces LoadEcgRecord, and either one's result says whether
  // a record was loaded.
  return services.loadRecord ? services.loadRecord(state) : LoadEcgRecord(state);
}

namespace {

// The steps the print and PDF items take before their window.
enum class OutputStep { ListCheck, ReportText, Hourglass, Load, Fallback };

// One menu item: the window it opens last, and its steps in the order they run, which differs from
// item to item.
struct OutputCommand {
  CommandWindow window;
  std::vector<OutputStep> steps;
};

const std::vector<OutputCommand>& OutputCommands() {
  using S = OutputStep;
  using W = CommandWindow;
  // Built once on the first call and then shared by every lookup.
  static const std::vector<OutputCommand> commands = {
      {W::PrintPage27, {S::ListCheck, S::ReportText, S::Hourglass, S::Load, S::Fallback}},
      {W::PrintPage5, {S::ReportText, S::Hourglass, S::Fallback, S::Load}},
      {W::PrintPage10, {S::ReportText, S::Hourglass, S::Fallback, S::Load}},
      {W::PrintAverageEcg, {S::ReportText, S::Hourglass, S::Fallback, S::Load}},
      {W::PrintAverage, {S::Load, S::Hourglass, S::Fallback}},
      {W::PrintCondens, {S::Load, S::Hourglass, S::Fallback}},
      {W::LayoutChooser, {S::ListCheck, S::ReportText, S::Hourglass}},
      {W::PdfPage25, {S::ReportText, S::Load}},
      {W::PdfPage5, {S::ReportText, S::Load}},
      {W::PdfAverage, {S::Load, S::Hourglass}},
      {W::PdfCondens, {S::Load, S::Hourglass}},
  };
  return commands;
}

// Linear search of the table. A window not listed gives nullptr, which both IsViewerOutput and
// OpenViewerOutput rely on.
const OutputCommand* FindOutputCommand(CommandWindow window) {
  for (const OutputCommand& c : OutputCommands()) {
    if (c.window == window) return &c;
  }
  return nullptr;
}

}  // namespace

bool LoadSelectedForViewer(AppState& state, const ViewerServices& services) {
  if (services.loadForCommands) return services.loadForCommands(state);
  // The precedence is: the viewer's own command loader, then the main window's loader, then the
  // plain record reader.
  return state.loadSelectedRecording ? state.loadSelectedRecording() : LoadViewerRecord(state, services);
}

ViewerServices WithLoadedRecordingForCommands(const AppState& state, ViewerServices services) {
  // An opener's loader is kept as it is, and with no current file there is nothing to pin, so the
  // services come back unchanged.
  if (services.loadForCommands || state.CurrentEcgFile.isEmpty()) return services;
  const QString path = state.currentDir.Resolve(state.CurrentEcgFile);
  // The path is resolved now and captured by value, so a later change of CurrentEcgFile or of the
  // current directory does not change which file the commands reload.
  services.loadForCommands = [path](AppState& s) { return LoadShownRecordingFile(s, path); };
  return services;
}

bool IsViewerOutput(CommandWindow window) { return FindOutputCommand(window) != nullptr; }

void OpenViewerOutput(AppState& state, CommandWindow window, const ViewerServices& services) {
  const OutputCommand* command = FindOutputCommand(window);
  if (command == nullptr) return;
  // A viewer on a recording of its own loads it before anything else: the
  // load finds whether the file is still the one the viewer read, and the
  // report text written next (the protocol window's, with the patient of
  // the record just read) then goes with the traces of that same read.
  const bool loads = std::find(command->steps.begin(), command->steps.end(), OutputStep::Load) != command->steps.end();
  // Loading first happens only for an item that has a Load step and a viewer that has its own
  // loader.
  const bool loadsFirst = loads && services.loadForCommands;
  // A refused load ends the command here, before the printer is chosen or the report text is
  // refreshed.
  if (loadsFirst && !LoadSelectedForViewer(state, services)) return;
  // Emplaced at the Hourglass step and destroyed when the function returns, so the busy cursor
  // also covers OpenCommandWindow.
  std::optional<BusyCursor> busy;
  for (const OutputStep step : command->steps) {
    switch (step) {
      case OutputStep::ListCheck: Printers().SelectListedOrDefault(state.settings.PrinterIndex); break;
      case OutputStep::ReportText:
        if (services.refreshReportText) services.refreshReportText();
        break;
      case OutputStep::Hourglass: busy.emplace(); break;
      case OutputStep::Load:
        // Skipped when the load already ran first. Otherwise its result is ignored and the window
        // opens on whatever the buffers hold.
        if (!loadsFirst) LoadSelectedForViewer(state, services);
        break;
      case OutputStep::Fallback: Printers().SelectOrDefault(state.settings.PrinterIndex); break;
    }
  }
  OpenCommandWindow(state, window);
}

void SelectViewerPrinter(AppState& state) {
  // The dialog is preset with the current index, and whatever it returns replaces that index in
  // memory.
  state.settings.PrinterIndex = RunPrinterSetupDialog(Printers(), state.settings.PrinterIndex);
}

void EditViewerReferencePoints(AppState& state, const ViewerServices& services, bool besideProtocol) {
  // A failed load has been reported by the loader; loading again would only
  // say it a second time.
  if (!LoadSelectedForViewer(state, services)) return;
  // Only done after a successful load, so the editor shows filtered leads of the record just read.
  FilterLeadsForReferenceEditor(state);
  // If the editor window does not open, AnalysisEnabled and the reload are left alone.
  if (!OpenCommandWindow(state, CommandWindow::ReferenceEditor)) return;
  state.AnalysisEnabled = 1;  // confirmed or cancelled
  if (!state.Profile().viewerRefRemeasures) return;
  // Reads the record again, unfiltered and with the points the editor stored, so that the
  // measurements use them.
  LoadSelectedForViewer(state, services);
  if (besideProtocol && services.refreshMultiView) services.refreshMultiView();
}

ScreenCopyGeometry ScreenCopyGeometryFor(int clientWidth, int pageWidth) {
  int scale = 1;
  // No break: the condition holds for every k up to the largest qualifying one. For a 800-wide
  // client on a 3300-dot page, k = 2, 3 and 4 pass (4 × 800 = 3200), so scale ends as 5.
  for (int k = 2; k <= 10; ++k) {
    if (k * clientWidth < pageWidth) scale = k;
  }
  ++scale;
  return {scale, (pageWidth - scale * clientWidth) / 2};
}

void PrintScreenCopy(const QImage& picture) {
  PrinterService& printers = Printers();
  const int w = picture.width();
  const int h = picture.height();
  try {
    printers.SetOrientation(PrinterOrientation::Landscape);
    const ScreenCopyGeometry g = ScreenCopyGeometryFor(w, printers.PageWidth());
    printers.BeginDoc();
    Canvas& canvas = printers.Canvas();
    canvas.SetBrushStyle(BrushStyle::Solid);
    // Leaves out the first column, the last four columns, the top twentieth and the bottom ninth
    // of the client area.
    for (int x = 1; x <= w - 4; ++x) {
      for (int y = h / 20; y <= h - h / 9; ++y) {
        // An unreadable pixel is turned into a PlatformError so that the handler below aborts the
        // job.
        if (!picture.valid(x, y)) throw PlatformError(QStringLiteral("The window pixel cannot be read"));
        canvas.SetBrushColor(FromQColor(picture.pixelColor(x, y)));
        const int px = g.margin + g.scale * x;
        const int py = g.margin + g.scale * y;
        // Each window pixel becomes a filled 4 × 4 dot square at its scaled position.
        canvas.FillRect(px, py, px + 4, py + 4);
      }
    }
    printers.EndDoc();
  } catch (const PlatformError&) {
    // A developer's screen copy: a failure ends the job quietly.
    if (printers.Printing()) printers.Abort();
  }
}

// The multiplication comes before the division: on a 1920 screen the limit is 1536.
bool IsNarrowViewer(int formWidth, int screenWidth) { return formWidth < screenWidth * 4 / 5; }

// On a 1920 screen the limit is 1440, so a beside-protocol viewer is always also a narrow one.
bool IsBesideProtocolViewer(int formWidth, int screenWidth) { return formWidth < screenWidth * 3 / 4; }

bool IsLowViewer(int formHeight, int screenHeight) { return formHeight < screenHeight * 4 / 5; }

ViewControlStates ViewControlsFor(const ProgramProfile& profile, int viewMode, int pageCount, int formWidth,
                                  int screenWidth) {
  ViewControlStates c;
  // The print menus follow the width in both kinds of program.
  c.printMenus = IsNarrowViewer(formWidth, screenWidth);
  if (profile.viewerHasOwnMenu) {
    c.averageItems = false;  // it has none
    c.quit = true;
  } else {
    // The averaged items need more than 8 pages, that is, more than two records.
    c.averageItems = pageCount > 8;
    c.quit = !c.printMenus;
  }
  c.plus = viewMode == kViewOverview;
  c.gridAndFilter = viewMode != kViewSt60 && viewMode != kViewSt80;
  // The comparison box is available only up to the overview mode, not in the group, average or ST
  // layouts.
  c.vorige = viewMode <= kViewOverview;
  return c;
}

// For example, 36 pages gives "1.50 min".
QString MinutesText(int pages) { return QString::asprintf("%3.2f min", pages / 24.0); }

// Four pages per record: position 9 gives record 2 from sample 750.
PagePosition PageAt(int position) { return {position / 4, (position % 4) * 750}; }

bool ApplyPagePosition(AppState& state, int position, const ViewerServices& services) {
  const PagePosition page = PageAt(position);
  // Set before loading, so the loader reads the new record.
  state.RecordIndex = page.recordIndex;
  LoadViewerRecord(state, services);
  // A record nobody has set points for (QRS onset below 10) gets them now.
  if (state.EcgHeader.RefPoints[2] < 10 && services.detectReferencePoints) {
    services.detectReferencePoints(state);
  }
  // Only the P onset goes into the working points. The other working points keep their earlier
  // values.
  state.CurrentRefPoints[0] = state.EcgHeader.RefPoints[0];
  state.PageOffset = page.pageOffset;
  if (state.PageOffset > 2250) {
    state.PageOffset = 0;
    return true;
  }
  return false;
}

// Mode numbers above the overview step a whole record, which is four pages.
int PagingSmallStep(int viewMode) { return viewMode > kViewOverview ? 4 : 1; }

int ViewModeForLeftClick(int x, int y, int formWidth, int formHeight, int viewMode) {
  const int w = formWidth;
  const int h = formHeight;
  int q = -1;
  // Strict comparisons on both sides mean an x equal to w/4, w/2 or 3w/4 matches no quarter.
  if (x < w / 4) {
    q = 0;
  } else if (w / 4 < x && x < w / 2) {
    q = 1;
  } else if (w / 2 < x && x < 3 * w / 4) {
    q = 2;
  } else if (x > 3 * w / 4) {
    q = 3;
  }
  int third = 0;
  if (y < h / 3) {
    third = 1;
  } else if (h / 3 < y && y < 2 * h / 3) {
    third = 2;
  } else if (y > 2 * h / 3) {
    third = 3;
  }
  // With w = 800 and h = 600, a click at (300, 300) gives q = 1 and third = 2, hence 5. The 1..12
  // numbering matches the overview, where column c holds leads 3c + 1 to 3c + 3.
  if (q < 0 || third == 0) return viewMode;
  return 3 * q + third;
}

// 4 goes to 5 and then to 1 within the same call, and a 5 passed in also gives 1. Values below 1
// move up by one, and values above 5 are returned unchanged.
int NextPendikte(int pendikte) {
  if (pendikte < 5) ++pendikte;
  if (pendikte == 5) pendikte = 1;
  return pendikte;
}

QString DikteCaption(int pendikte, const QString& current) {
  if (pendikte < 1 || pendikte > 4) return current;
  // For example, 3 gives "|||".
  return QString(pendikte, QChar('|'));
}

// Steps down by 8 while above 9, so 10 becomes 2 and 9 stays.
int FreqSensDown(int freqSens) { return freqSens > 9 ? freqSens - 8 : freqSens; }

// Steps up by 7 while below 92, so 91 becomes 98.
int FreqSensUp(int freqSens) { return freqSens < 92 ? freqSens + 7 : freqSens; }

// Any time base other than 6 or 10 comes back unchanged.
int ToggledTimeBase(int timeBase) {
  if (timeBase == 6) return 10;
  if (timeBase == 10) return 6;
  return timeBase;
}

QString PlusCaption(int timeBase) { return timeBase == 10 ? QStringLiteral("+") : QStringLiteral("-"); }

namespace {

// The four colour keys shared by both writes, so they always go out together.
SettingValues ViewColorValues(const Settings& settings) {
  return {{kKeyEcgGridColor, settings.EcgGridColor},
          {kKeyEcgPenColor, settings.EcgPenColor},
          {kKeyEcgContrastPenColor, settings.EcgContrastPenColor},
          {kKeyEcgCanvas, settings.EcgCanvas}};
}

}  // namespace

void WriteViewColors(const Settings& settings) {
  WriteSettings(ViewColorValues(settings));
}

void WriteViewOptions(const Settings& settings, int filterKind, bool filterTicked, int timeBase) {
  // One rewrite of the settings file for all the keys.
  SettingValues values = ViewColorValues(settings);
  // Left out when unticked, so the file keeps the filter kind stored earlier.
  if (filterTicked) values.append({kKeyFilter, filterKind});
  values.append({kKeyPendikte, settings.Pendikte});
  // 1 for the 10-second time base, otherwise 0.
  values.append({kKeyViewplus, timeBase == 10 ? 1 : 0, Spelling::Other});
  WriteSettings(values);
}

void CopyToCompareBuffers(AppState& state) {
  // Only the buffers from kLeadI to kLeadV6 are assigned, and any other comparison buffer keeps
  // its content.
  for (int lead = kLeadI; lead <= kLeadV6; ++lead) state.CompareLeadBuffers[lead] = state.LeadBuffers[lead];
}

}  // namespace vantrel
