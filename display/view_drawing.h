#pragma once
// The viewer's drawing: the 3 × 4 overview, the three-lead and single-lead
// layouts and the screen grids, as functions on a canvas and the state.
// Nothing is cached; every call draws from the buffers as they are. Traces
// are filtered and shifted in private working copies, so drawing never
// changes the shared samples.
//
// All coordinates are integers and every division truncates, as the printed
// layouts and the protocol window compute the same positions.

#include <functional>

#include <QString>

#include "display/viewer_services.h"
#include "platform/canvas.h"
#include "core/app_state.h"

namespace vantrel {

// ViewMode values.
constexpr int kViewAuxLead = 14;
constexpr int kViewOverview = 20;
constexpr int kViewFirstGroup = 21;  // 21..24: I-II-III, aVR-aVL-aVF, V1-V3, V4-V6
constexpr int kViewLastGroup = 24;
constexpr int kViewAverage = 31;
constexpr int kViewSt60 = 50;
constexpr int kViewSt80 = 51;

// "No highlight": both ends at this value.
constexpr int kNoHighlight = 100;

// The amplitude setting and its divisor when the stored value cannot divide
// (below 1): the program's defaults.
constexpr int kDefaultMagnitude = 35;
constexpr int kDefaultMagnitudeDivisor = 16;
int EffectiveMagnitude(int magnitude);
int EffectiveMagnitudeDivisor(int magnitudeDivisor);

// What the drawing reads of the viewer window besides the state: its check
// boxes and its own amplitude and time-base values.
struct ViewOptions {
  bool grid = true;     // the Grid box
  bool compare = false; // the "Vorige" box: draw CompareLeadBuffers too
  int viewMagnitude = kDefaultMagnitude;
  int timeBase = 10;    // 10 or 6 seconds across the overview
  // The window's outer size, which the ST trends are laid out by; 0: the
  // canvas's size.
  int windowWidth = 0;
  int windowHeight = 0;
  // Loads record RecordIndex again (the averaged beats reload the record
  // for each group); empty: LoadEcgRecord.
  std::function<bool(AppState&)> loadRecord;
};

// The window font of the labels.
CanvasFont ViewLabelFont();

// The whole picture of the current ViewMode on the canvas (its size is the
// client area): background, then the layout. May set EcgContrastPenColor to
// blue (when it equals the trace colour). Every layout leaves the record it
// shows loaded and RecordIndex on it, so what is confirmed or printed next
// is that record.
void DrawView(Canvas& canvas, AppState& state, const ViewOptions& options);

// The layouts (ViewMode 20, 21..24 as group 1..4, 1..12 and 14).
void AllesTekenen(Canvas& canvas, AppState& state, const ViewOptions& options);
void DezeAflTekenen(Canvas& canvas, AppState& state, const ViewOptions& options, int lead);
void PerDrieTekenen(Canvas& canvas, AppState& state, const ViewOptions& options, int group);
void AfleidingTekenen(Canvas& canvas, AppState& state, const ViewOptions& options, int code);
// Grids of the overview: background fill, then the grid when `grid` is set.
void ZesSecGrid(Canvas& canvas, const Settings& settings, bool grid);
void TienSecGrid(Canvas& canvas, const Settings& settings, bool grid);

// Lead `lead` (1..12, 14 the auxiliary channel) of a buffer set as the viewer
// draws it: III, aVR, aVL and aVF computed from I and II (a result the rule
// leaves undefined, possible only with samples above 4095, gives 0), the
// others copied.
LeadSamples ViewLeadSamples(const LeadBufferSet& buffers, int lead);

// Baseline removal of one 2.5-second page (samples pageOffset .. +750) and
// the numbers the vertical placement uses.
struct PageLevels {
  int baseline = 0;  // the value subtracted
  int lo = 0;
  int hi = 0;
  int mean = 0;
};
PageLevels RemovePageBaseline(LeadSamples& samples, int pageOffset, bool lowerByOne);

// Vertical scale divisors.
int OverviewDivisor(int viewMagnitude, int magnitudeDivisor, int timeBase);
int GroupDivisor(int viewMagnitude, int magnitudeDivisor);
int SingleLeadDivisor(int viewMagnitude, int magnitudeDivisor);

// Label texts of lead numbers 1..12 and 14 ("D1" .. "V6", "TEST").
QString ViewLeadLabel(int lead);

}  // namespace vantrel
