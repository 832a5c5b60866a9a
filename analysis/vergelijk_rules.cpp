/*
 * Turns the comparator window's check boxes into settings and back, builds the protocol text it
 * edits and adopts, writes those edits into the loaded recording, works out its layout and which
 * lead a click picks, and paints its three views on a Canvas. The painters share At and HeldOnset,
 * so every sample read and every onset sum stays inside the lead. StoreComparatorEdits edits
 * copies of the header and the three language blocks. It assigns them to AppState only after
 * WriteLoadedRecord returns, so a throw before that point leaves memory as it was.
 */
#include "analysis/vergelijk_rules.h"

#include <algorithm>

#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/record_update.h"
#include "core/recording_loader.h"
#include "core/settings.h"
#include "core/signal_helpers.h"
#include "platform/binary_file.h"
#include "platform/canvas.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_trim.h"

namespace vantrel {
namespace {

constexpr int kShownLineWidth = 75;
constexpr int kEditableLines = 9;
constexpr int kLastSample = kLeadSamples - 1;

// Reads of the drawing reach 86 samples before the QRS onset and 194 after
// it; near either end of the record they stop at the lead's ends.
int At(const LeadSamples& lead, int index) { return lead[std::clamp(index, 0, kLastSample)]; }

// A QRS onset as the drawing counts from it: one outside the lead (a damaged
// file's) counts as its nearest end, so no sum with it overflows.
int HeldOnset(int onset) { return std::clamp(onset, 0, kLastSample); }

// Label of lead n (1..12) and where it goes in a W × H area.
QPoint LabelPlace(int n, int w, int h) {
  // Four columns of three leads: lead n sits in column (n - 1) / 3 and row (n - 1) % 3. For n = 5
  // in an 800 × 600 area the label goes at x = 3 × 800 / 8 = 300 and y = 7 × 600 / 20 = 210.
  static const int xs[4] = {1, 3, 5, 7};
  static const int ys[3] = {1, 7, 13};
  return {xs[(n - 1) / 3] * w / 8, ys[(n - 1) % 3] * h / 20};
}

// One overview cell: samples r - 86 .. r + 194 over a quarter of the width,
// at quarter amplitude.
void PaintCell(Canvas& canvas, int w, int h, const LeadSamples& lead, int onset, int n, int x, int y, bool current) {
  // The vertical centre comes from the 251 samples from the onset on, not from the whole drawn
  // stretch that starts 86 samples earlier.
  const int r = HeldOnset(onset);
  const int lo = MinInWindow(lead, r, r + 250);
  const int hi = MaxInWindow(lead, r, r + 250);
  // A quarter of the window's midpoint, (lo + hi) / 2 / 4, is taken off so the trace sits near h /
  // 8 in its cell. The current trace is lifted 30 pixels. The library's 10, together with the
  // caller's y + 10, leaves it unshifted, so the two stay apart.
  const int v = h / 8 - (lo + hi) / 8 - (current ? 30 : 10);
  canvas.SetPenColor(current ? clRed : clBlue);
  canvas.MoveTo(x, At(lead, r - 86) / 4 + y + v);
  // w / 4 is divided first, so with w = 1200 each sample takes one pixel and the last sample lands
  // 280 pixels right of x. The loop index i runs from r, but the sample read is i - 86, matching
  // the MoveTo.
  for (int i = r; i <= r + 280; ++i) canvas.LineTo(x + (i - r) * (w / 4) / 300, At(lead, i - 86) / 4 + y + v);
  const QPoint label = LabelPlace(n, w, h);
  canvas.TextOut(label.x(), label.y(), LeadShortName(n));
}

void FillWhite(Canvas& canvas, int w, int h) {
  canvas.SetBrushColor(clWhite);
  canvas.SetBrushStyle(BrushStyle::Solid);
  // The pen is white as well, so the rectangle's outline is not visible on the white fill.
  canvas.SetPenColor(clWhite);
  canvas.FillRect(0, 0, w, h);
}

}  // namespace

QString CannotFindDirectoryMessage(const QString& dir) {
  // For example, a dir of C:\ECGLIB gives the prefix, a blank and C:\ECGLIB in double quotes.
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(kCannotFindDirectoryMessage), dir);
}

// Only a stored value of exactly 1 checks a box; 0, 2, a negative or any other value leaves it
// clear.
CompareSelection SelectionFromSettings(const Settings& s) {
  CompareSelection selection;
  selection.p = s.PCheck == 1;
  selection.qrs = s.QRSCheck == 1;
  selection.st = s.STCheck == 1;
  selection.t = s.TCheck == 1;
  for (int i = 0; i < kComparedLeadCount; ++i) selection.leads[i] = s.LeadChecks[i] == 1;
  return selection;
}

void WriteComparatorChecks(const CompareSelection& selection) {
  const bool waves[4] = {selection.p, selection.qrs, selection.st, selection.t};
  SettingValues values;
  // All sixteen keys go in a single WriteSettings call, the four wave keys first and then the
  // twelve lead keys in box order.
  for (int i = 0; i < 4; ++i) values.append({kKeyWaveChecks[i], waves[i] ? 1 : 0});
  for (int i = 0; i < kComparedLeadCount; ++i) values.append({kKeyLeadChecks[i], selection.leads[i] ? 1 : 0});
  WriteSettings(values);
}

PrefilterChecks ReadPrefilterChecks() {
  const IniFile ini(kSettingsFileName, IniFile::Reading::Once);
  return {ReadIntegerSetting(ini, kKeyPqCheck), ReadIntegerSetting(ini, kKeyFreqCheck)};
}

void WritePrefilterChecks(bool pqCheck, bool freqCheck) {
  WriteSettings({{kKeyPqCheck, pqCheck ? 1 : 0}, {kKeyFreqCheck, freqCheck ? 1 : 0}});
}

void ToggleLeadBoxes(std::array<bool, kComparedLeadCount>& leads) {
  // V1 is forced after the inversion. If D1 was clear and V1 checked, D1 becomes checked and V1
  // ends checked, not cleared.
  for (bool& lead : leads) lead = !lead;
  if (leads[kLeadI]) leads[kLeadV1] = true;
}

QStringList CurrentProtocolLines(const EcgTextBlock& text) {
  QStringList lines;
  for (int i = 0; i < kEditableLines; ++i) {
    // Each line is cut to 75 characters before it is trimmed, so text beyond column 75 is lost
    // even when blanks precede it.
    lines << TrimText(FixedFieldToString(text.HeaderLines[i]).left(kShownLineWidth));
  }
  return lines;
}

QStringList AdoptLibraryText(const QStringList& current, const QStringList& library) {
  QStringList out;
  for (const QStringList* list : {&current, &library}) {
    for (const QString& line : *list) {
      // A line of blanks is not empty, so it is kept and trimmed to "". For current {"a ", ""} and
      // library {"  ", "b"} the result is {"a", "", "b"}.
      if (!line.isEmpty()) out << TrimText(line);
    }
  }
  return out;
}

void ApplyComparatorEdits(const ComparatorEdits& edits, EcgTextBlock& text) {
  StrToFixedField(TrimText(edits.name), text.PatientName);
  StrToFixedField(TrimText(edits.firstName), text.PatientFirstName);
  StrToFixedField(TrimText(edits.birthDate), text.PatientBirthDate);
  StrToFixedField(TrimText(edits.number), text.PatientNumber);
  for (int i = 0; i < kEditableLines; ++i) {
    // Each line is blanked first, so a missing, empty or all-blank edit line stores a blank line.
    // edits.lines.value(i) gives an empty string past the list's end, so fewer than nine lines
    // clear the rest.
    StrToFixedField(QString(), text.HeaderLines[i]);
    const QString line = TrimText(edits.lines.value(i));
    if (!line.isEmpty()) StrToFixedField(line, text.HeaderLines[i]);
  }
}

void StoreComparatorEdits(AppState& state, const QString& hostPath, const ComparatorEdits& edits) {
  BinaryFile file;
  // The error names the file by its Windows form of the path, and nothing in state has changed
  // yet.
  if (!OpenLoadedRecordForUpdate(state, file, hostPath, state.RecordIndex, kTextBlockOffset))
    throw InOutError(QStringLiteral("Read beyond end of file \"%1\"").arg(WindowsPathOf(hostPath)));
  const qint64 recordStart = RecordOffset(state.RecordIndex);
  // The layout of the text part is chosen by the file's size when it was opened: only a file of
  // exactly kMultilingualFileSize gets the four language blocks.
  const bool multilingual = file.SizeAtOpen() == kMultilingualFileSize;
  // The header and the three language blocks are edited as copies, so a failure in the encode or
  // the write leaves AppState untouched.
  EcgHeaderData header = state.EcgHeader;
  ApplyComparatorEdits(edits, header);
  EcgTextBlock dutch = state.DutchTexts;
  EcgTextBlock english = state.EnglishTexts;
  EcgTextBlock french = state.FrenchTexts;
  // The header's own text block always takes the edits. Taal picks which language block also takes
  // them, and any other Taal edits none of the three.
  switch (state.settings.Taal) {
    case kTaalDutch: ApplyComparatorEdits(edits, dutch); break;
    case kTaalEnglish: ApplyComparatorEdits(edits, english); break;
    case kTaalFrench: ApplyComparatorEdits(edits, french); break;
    default: break;
  }
  const QByteArray bytes = EncodeRefPointsAndTexts(header.RefPoints, header, dutch, english, french, multilingual);
  // WriteLoadedRecord returns whether the file held data another program stored; the file is
  // closed before state is updated.
  const bool othersStored = WriteLoadedRecord(state, file, recordStart + kRefPointsOffset, bytes);
  file.Close();
  state.EcgHeader = header;
  state.DutchTexts = dutch;
  state.EnglishTexts = english;
  state.FrenchTexts = french;
  // What another program stored and these edits kept is shown.
  if (othersStored) LoadRecordingFile(state, hostPath);
}

QRect PaintBoxBounds(int screenW, int screenH, int topBarHeight) {
  // With a 1280 × 1024 screen and a top bar of 60 this gives left 469, top 61, width 768 and
  // height 819, integer division truncating each part.
  return QRect(screenW * 11 / 30, topBarHeight + 1, screenW * 18 / 30, screenH * 12 / 15);
}

ComparatorColumns ComparatorWidening(int w, ComparatorOrigin origin) {
  ComparatorColumns c;
  // At 800 pixels or less every field stays nullopt, so every control keeps its designed size.
  if (w <= 800) return c;
  if (origin == ComparatorOrigin::ProtocolWindow) {
    c.memoWidth = w * 26 / 75;
    return c;
  }
  c.memoWidth = w * 27 / 75;
  c.panelWidth = w * 27 / 75;
  // Each column's left and width, in 75ths of the width. With w = 1500 the columns are (0,120),
  // (120,120), (200,80), (280,80), (360,80) and (440,100), and the memos and panel are 540 wide.
  const int cols[6][2] = {{0, 6}, {6, 6}, {10, 4}, {14, 4}, {18, 4}, {22, 5}};
  for (int i = 0; i < 6; ++i) c.rankedColumns[i] = std::pair{w * cols[i][0] / 75, w * cols[i][1] / 75};
  return c;
}

std::optional<int> ViewLeadAt(Qt::MouseButton button, int x, int y, int w, int h) {
  if (button == Qt::RightButton) return kOverviewView;
  if (button != Qt::LeftButton) return std::nullopt;
  int lead = 12;
  // Starting from 12, three is taken off for each quarter boundary the click lies left of, and one
  // for each third boundary it lies above. In an 800 × 600 area, (250, 100) gives 12 - 3 - 3 = 6,
  // then 6 - 1 - 1 = 4, which is aVR.
  for (int quarter = 3; quarter >= 1; --quarter) {
    if (x < quarter * w / 4) lead -= 3;
  }
  if (y < 2 * h / 3) --lead;
  if (y < h / 3) --lead;
  return lead;
}

void PaintComparatorOverview(Canvas& canvas, int w, int h, const ComparedLeads& leads,
                             const std::array<bool, kComparedLeadCount>& checked) {
  FillWhite(canvas, w, h);
  canvas.SetPenWidth(1);
  canvas.SetBrushStyle(BrushStyle::Clear);
  for (int lead = 0; lead < kComparedLeadCount; ++lead) {
    if (!checked[lead]) continue;
    const int column = lead / 3;
    const int row = lead % 3;
    const int x = column * w / 4;
    // The fourth column uses tenths of the height, the others ninths. For h = 900 its rows start
    // at 100, 400 and 700 instead of 90, 360 and 630. An unchecked lead leaves its cell white.
    const int y = column == 3 ? (1 + 3 * row) * h / 10 : (1 + 3 * row) * h / 9;
    PaintCell(canvas, w, h, leads.current[lead], leads.currentQrsOnset, lead + 1, x, y, true);
    PaintCell(canvas, w, h, leads.library[lead], leads.libraryQrsOnset, lead + 1, x, y + 10, false);
  }
}

void PaintComparatorLead(Canvas& canvas, int w, int h, const ComparedLeads& leads, int lead) {
  FillWhite(canvas, w, h);
  canvas.SetPenWidth(1);
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.TextOut(w / 2, h / 30, LeadShortName(lead));
  // The lead is 1-based, so index lead - 1 reads the buffers. A value outside 1..12 would read
  // past them, and callers pass ViewLeadAt's 1..12.
  const LeadSamples& c = leads.current[lead - 1];
  const LeadSamples& l = leads.library[lead - 1];
  const int q = HeldOnset(leads.currentQrsOnset);
  const int p = HeldOnset(leads.libraryQrsOnset);
  const int lo = MinInWindow(c, q, q + 250);
  const int hi = MaxInWindow(c, q, q + 250);
  // The current trace is drawn at full amplitude, with the midpoint of its 251-sample window at h
  // / 2.
  const int base = h / 2 - (lo + hi) / 2;
  canvas.SetPenColor(clRed);
  canvas.MoveTo(0, At(c, q - 86) + base);
  for (int i = q + 2; i <= q + 280; ++i) canvas.LineTo((i - q) * w / 300, At(c, i - 86) + base);
  // This offset puts the library's onset sample exactly 40 pixels below the current's onset
  // sample: At(l, p) + 40 + off = At(c, q) + base + 40.
  const int off = At(c, q) - At(l, p) + base;
  canvas.SetPenColor(clBlue);
  canvas.MoveTo(0, At(l, p - 86) + 40 + off);
  for (int i = p; i <= p + 280; ++i) canvas.LineTo((i - p) * w / 300, At(l, i - 86) + 40 + off);
}

void PaintNormalisationView(Canvas& canvas, int w, int h, const NormalisationHistograms& histograms,
                            const CompareTotals& totals, const CompareSelection& waves) {
  FillWhite(canvas, w, h);
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.TextOut(w / 4, 100, QStringLiteral("P"));
  canvas.TextOut(3 * w / 4, 100, QStringLiteral("QRS"));
  canvas.TextOut(w / 4, h / 2 + 100, QStringLiteral("T"));
  canvas.TextOut(3 * w / 4, h / 2 + 100, QStringLiteral("PQRST"));
  struct Quadrant {
    int block;
    QPoint origin;
    int64_t sum;
    int scale;
    bool marked;
    int markerTop;
  };
  // Each quadrant holds its histogram block, a baseline 30 pixels above its half's bottom, its
  // sum, its scale for NormalisationMarker, whether its marker is drawn and the marker's top. The
  // total is always marked, and P alone uses scale 100.
  const Quadrant quadrants[4] = {
      {4, {w / 2, h - 30}, totals.all, 1000, true, 3 * h / 5},
      {3, {0, h - 30}, totals.t, 1000, waves.t, 3 * h / 5},
      {0, {0, h / 2 - 30}, totals.p, 100, waves.p, 80},
      {1, {w / 2, h / 2 - 30}, totals.qrs, 1000, waves.qrs, 80},
  };
  // A count from the file that reaches beyond the drawing area is drawn to
  // just outside it: its line leaves the area as it would, and no sum of a
  // damaged file's extreme values overflows.
  auto curveY = [h](int originY, int32_t count) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(originY) - count, -h, 2 * int64_t(h)));
  };
  canvas.SetPenColor(clGreen);
  canvas.SetPenWidth(2);
  for (const Quadrant& q : quadrants) {
    canvas.MoveTo(q.origin.x(), q.origin.y());
    // 95 points at 3 pixels a step span 285 pixels from the origin; bin 0 is not drawn. With h =
    // 600, an origin at 570 and a count of 2000, y is clamped from -1430 to -600.
    for (int i = 1; i <= 95; ++i) canvas.LineTo(q.origin.x() + 3 * i, curveY(q.origin.y(), histograms[q.block][i]));
  }
  canvas.SetPenColor(clRed);
  canvas.SetPenWidth(3);
  for (const Quadrant& q : quadrants) {
    if (!q.marked) continue;
    // The marker uses the curve's 3 pixels per bin, so it stands over the bin NormalisationMarker
    // returns. It rises to 80 in the upper quadrants and to 3h/5 in the lower ones.
    const int x = q.origin.x() + 3 * NormalisationMarker(q.sum, totals.count, q.scale);
    canvas.MoveTo(x, q.origin.y());
    canvas.LineTo(x, q.markerTop);
  }
  canvas.SetPenWidth(1);
}

}  // namespace vantrel
