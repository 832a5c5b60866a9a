#include "display/view_commands.h"

#include "platform/ini_file.h"
#include "platform/printers.h"
#include "platform/screen.h"
#include "core/recording_loader.h"

namespace vantrel {

namespace {
const QString kSetup = QStringLiteral("SETUP");
}

bool LoadViewerRecord(AppState& state, const ViewerServices& services) {
  return services.loadRecord ? services.loadRecord(state) : LoadEcgRecord(state);
}

void PrintViewerPage(AppState& state, CommandWindow page, const ViewerServices& services) {
  PrinterService& printers = Printers();
  const int index = state.settings.PrinterIndex;
  if (page == CommandWindow::PrintPage27) printers.SelectListedOrDefault(index);
  BusyCursor busy;
  if (page != CommandWindow::PrintPage27) printers.SelectOrDefault(index);
  LoadViewerRecord(state, services);
  if (page == CommandWindow::PrintPage27) printers.SelectOrDefault(index);
  OpenCommandWindow(state, page);
}

void OpenViewerLayoutChooser(AppState& state) {
  Printers().SelectListedOrDefault(state.settings.PrinterIndex);
  BusyCursor busy;
  OpenCommandWindow(state, CommandWindow::LayoutChooser);
}

void OpenViewerLongRecording(AppState& state, CommandWindow window, const ViewerServices& services) {
  LoadViewerRecord(state, services);
  BusyCursor busy;
  if (window != CommandWindow::PdfCondens) Printers().SelectOrDefault(state.settings.PrinterIndex);
  OpenCommandWindow(state, window);
}

bool IsNarrowViewer(int formWidth, int screenWidth) { return formWidth < screenWidth * 4 / 5; }

bool IsLowViewer(int formHeight, int screenHeight) { return formHeight < screenHeight * 4 / 5; }

ViewControlStates ViewControlsFor(int viewMode, int pageCount, int formWidth, int screenWidth) {
  ViewControlStates c;
  c.averageItems = pageCount > 8;
  c.printMenus = IsNarrowViewer(formWidth, screenWidth);
  c.quit = !c.printMenus;
  c.plus = viewMode == kViewOverview;
  c.gridAndFilter = viewMode != kViewSt60 && viewMode != kViewSt80;
  c.vorige = viewMode <= kViewOverview;
  return c;
}

QString MinutesText(int pages) { return QString::asprintf("%3.2f min", pages / 24.0); }

PagePosition PageAt(int position) { return {position / 4, (position % 4) * 750}; }

bool ApplyPagePosition(AppState& state, int position, const ViewerServices& services) {
  const PagePosition page = PageAt(position);
  state.RecordIndex = page.recordIndex;
  LoadViewerRecord(state, services);
  // A record nobody has set points for (QRS onset below 10) gets them now.
  if (state.EcgHeader.RefPoints[2] < 10 && services.detectReferencePoints) {
    services.detectReferencePoints(state);
  }
  state.CurrentRefPoints[0] = state.EcgHeader.RefPoints[0];
  state.PageOffset = page.pageOffset;
  if (state.PageOffset > 2250) {
    state.PageOffset = 0;
    return true;
  }
  return false;
}

int PagingSmallStep(int viewMode) { return viewMode > kViewOverview ? 4 : 1; }

int ViewModeForLeftClick(int x, int y, int formWidth, int formHeight, int viewMode) {
  const int w = formWidth;
  const int h = formHeight;
  int q = -1;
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
  if (q < 0 || third == 0) return viewMode;
  return 3 * q + third;
}

int NextPendikte(int pendikte) {
  if (pendikte < 5) ++pendikte;
  if (pendikte == 5) pendikte = 1;
  return pendikte;
}

QString DikteCaption(int pendikte, const QString& current) {
  if (pendikte < 1 || pendikte > 4) return current;
  return QString(pendikte, QChar('|'));
}

int FreqSensDown(int freqSens) { return freqSens > 9 ? freqSens - 8 : freqSens; }

int FreqSensUp(int freqSens) { return freqSens < 92 ? freqSens + 7 : freqSens; }

int ToggledTimeBase(int timeBase) {
  if (timeBase == 6) return 10;
  if (timeBase == 10) return 6;
  return timeBase;
}

QString PlusCaption(int timeBase) { return timeBase == 10 ? QStringLiteral("+") : QStringLiteral("-"); }

namespace {

QList<std::pair<QString, QString>> ViewColorValues(const Settings& settings) {
  return {{QStringLiteral("EcgGridColor"), QString::number(settings.EcgGridColor)},
          {QStringLiteral("EcgPenColor"), QString::number(settings.EcgPenColor)},
          {QStringLiteral("EcgContrastPenColor"), QString::number(settings.EcgContrastPenColor)},
          {QStringLiteral("EcgCanvas"), QString::number(settings.EcgCanvas)}};
}

}  // namespace

void WriteViewColors(const Settings& settings) {
  IniFile(kSettingsFileName).WriteStrings(kSetup, ViewColorValues(settings));
}

void WriteViewOptions(const Settings& settings, int filterKind, bool filterTicked, int timeBase) {
  // One rewrite of the settings file for all the keys.
  QList<std::pair<QString, QString>> values = ViewColorValues(settings);
  if (filterTicked) values.append({QStringLiteral("Filter"), QString::number(filterKind)});
  values.append({QStringLiteral("Pendikte"), QString::number(settings.Pendikte)});
  values.append({QStringLiteral("ViewPlus"), timeBase == 10 ? QStringLiteral("1") : QStringLiteral("0")});
  IniFile(kSettingsFileName).WriteStrings(kSetup, values);
}

void CopyToCompareBuffers(AppState& state) {
  for (int lead = kLeadI; lead <= kLeadV6; ++lead) state.CompareLeadBuffers[lead] = state.LeadBuffers[lead];
}

}  // namespace vantrel
