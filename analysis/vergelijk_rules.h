#pragma once
// The comparator window's logic without its widgets: the check boxes and
// their settings, the texts it shows and adopts, its geometry, its drawing
// on a Canvas (overview, enlarged lead, normalisation histograms) and the
// write of the edited texts into the current recording when it closes.

#include <array>
#include <optional>

#include <QRect>
#include <QString>
#include <QStringList>

#include "analysis/comparator.h"
#include "core/app_state.h"
#include "core/settings_keys.h"

namespace vantrel {

class Canvas;

inline constexpr char kCannotFindDirectoryMessage[] = "Cannot find directory";
// "Cannot find directory" with the directory as the settings name it
// ("Cannot find directory "C:\ECGLIB""), so the user knows which to mend.
QString CannotFindDirectoryMessage(const QString& dir);
inline constexpr int kOverviewView = 13;  // ComparatorViewLead: the twelve-lead overview

// --- check boxes and settings -------------------------------------------------------------
// The boxes as the settings globals give them (a global of 1 checks its box).
CompareSelection SelectionFromSettings(const Settings& settings);
// Writes the sixteen keys PCheck .. V6Check (1 checked, 0 clear) to section
// COMPARATOR of Vantrel32.ini in one rewrite.
void WriteComparatorChecks(const CompareSelection& selection);
// kKeyPqCheck and kKeyFreqCheck of section COMPARATOR.
struct PrefilterChecks {
  int pqCheck = kKeyPqCheck.number;
  int freqCheck = kKeyFreqCheck.number;
};
PrefilterChecks ReadPrefilterChecks();
void WritePrefilterChecks(bool pqCheck, bool freqCheck);

// "D1-V6": every lead box inverted, then V1 checked when D1 is.
void ToggleLeadBoxes(std::array<bool, kComparedLeadCount>& leads);

// --- texts -----------------------------------------------------------------------------------
// Header lines 1 to 9 of the current record, each cut to 75 characters and
// trimmed: the editable protocol text.
QStringList CurrentProtocolLines(const EcgTextBlock& text);
// The current text followed by the library's: every line that is empty as it
// stands is left out, every other one trimmed (a line of blanks stays, empty).
QStringList AdoptLibraryText(const QStringList& current, const QStringList& library);

// What the window gives back to the current record when it closes.
struct ComparatorEdits {
  QString name, firstName, birthDate, number;
  QStringList lines;  // the protocol text; lines after the ninth are not stored
};
// The edits put into a text block: patient fields trimmed; header lines 1..9
// blank, then each trimmed non-empty line; lines 10 and 11 as they were.
void ApplyComparatorEdits(const ComparatorEdits& edits, EcgTextBlock& text);

// The closing write into the loaded recording (`hostPath`, record
// RecordIndex): the 28 bytes of EcgHeader.RefPoints, then the text part
// right after them: for a 62668-byte file the blocks DutchTexts, DutchTexts
// again (the German place), EnglishTexts and FrenchTexts, otherwise EcgHeader's
// text block. EcgHeader, and with Taal 1, 3 or 4 its language block, take the
// edits first. Nothing in memory changes and InOutError is thrown (naming
// the file) when the file cannot be opened for writing or does not reach the
// record's text part. What another program stored into the record since it
// was read here stays where the edits do not change it; where they do, the
// user is asked, and No writes nothing (Cancelled). Where the file held what
// another program stored, the recording is loaded again afterwards.
void StoreComparatorEdits(AppState& state, const QString& hostPath, const ComparatorEdits& edits);

// --- geometry ------------------------------------------------------------------------------
// The drawing area: left W × 11/30, top the top bar's height + 1, width
// W × 18/30, height H × 12/15 (screen width and height).
QRect PaintBoxBounds(int screenW, int screenH, int topBarHeight);

// Who opens the window: both make it as wide as the screen and 52 pixels
// less high; above 800 pixels the main window widens the left column and the
// ranked columns, the protocol window only the memos and the edit.
enum class ComparatorOrigin { MainWindow, ProtocolWindow };

// Left and width of the controls the openers widen (nullopt: as designed).
struct ComparatorColumns {
  std::optional<int> memoWidth;   // Memo1, Memo2, Edit1
  std::optional<int> panelWidth;  // Panel2
  // ListBox6 .. ListBox11: left and width.
  std::array<std::optional<std::pair<int, int>>, 6> rankedColumns;
};
ComparatorColumns ComparatorWidening(int screenW, ComparatorOrigin origin);

// The lead a left click at (x, y) in a W × H drawing area picks (1..12: the
// columns hold D1-D3, aVR-aVF, V1-V3, V4-V6 top to bottom); a right click
// gives the overview (13); another button nothing.
std::optional<int> ViewLeadAt(Qt::MouseButton button, int x, int y, int w, int h);

// --- drawing -----------------------------------------------------------------------------
// Both sides of a comparison as the drawing reads them. The QRS onsets are
// as stored; the drawing takes one outside the lead as its nearest end.
struct ComparedLeads {
  const LeadBufferSet& current;
  int currentQrsOnset;
  const LeadBufferSet& library;
  int libraryQrsOnset;
};

// The overview: every checked lead's current (red) and library (blue) QRST
// in its cell of the four columns.
void PaintComparatorOverview(Canvas& canvas, int w, int h, const ComparedLeads& leads,
                             const std::array<bool, kComparedLeadCount>& checked);
// Lead `lead` (1..12) enlarged: one sample a pixel high, one second across.
void PaintComparatorLead(Canvas& canvas, int w, int h, const ComparedLeads& leads, int lead);
// The four histograms (P, QRS, T, total) with the run's mean scores marked;
// `waves` decides which of the P, QRS and T markers are drawn.
void PaintNormalisationView(Canvas& canvas, int w, int h, const NormalisationHistograms& histograms,
                            const CompareTotals& totals, const CompareSelection& waves);

}  // namespace vantrel
