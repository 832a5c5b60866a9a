#include "display/st_trend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QScopeGuard>

#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kLastSample = kLeadSamples - 1;
constexpr int kStSkipFrom = 2950;
constexpr int kEmptyPeak = 1;

uint16_t At(const LeadSamples& x, int k) { return x[std::clamp(k, 0, kLastSample)]; }

int Joined(const LeadSamples& aux, int high) { return aux[high] * 256 + aux[high + 1]; }

// Layout units of the page, from the window's outer size.
struct Units {
  int w;
  int h;
  int u;  // H div 96
  int j;  // W div 36
  int ColumnX(int column) const { return j + column * (w / 4); }
  int ColumnWidth() const { return w / 4 - j; }
};

// One framed panel with its eighths; the middle line is dotted in the lowest
// row (whose bottom lies below 4/5 of the height).
void Rechthoekje(Canvas& canvas, const Settings& settings, const Units& units, int x1, int top, int x2, int bottom,
                 int step) {
  canvas.SetPenColor(settings.EcgGridColor);
  canvas.SetPenWidth(1);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.Rectangle(x1, top, x2, bottom);
  for (int k = 1; k <= 7; ++k) {
    const bool solid = k == 4 && bottom <= 4 * units.h / 5;
    canvas.SetPenStyle(solid ? PenStyle::Solid : PenStyle::Dot);
    const int y = bottom + (top - bottom) * k / 8;
    canvas.MoveTo(x1, y);
    canvas.LineTo(x2, y);
  }
  for (int k = 1; k <= 7; ++k) {
    canvas.SetPenStyle(k % 2 == 0 ? PenStyle::Solid : PenStyle::Dot);
    canvas.MoveTo(x1 + k * step, top);
    canvas.LineTo(x1 + k * step, bottom);
  }
  canvas.SetPenStyle(PenStyle::Solid);
}

// The base line of lead row r (0..2) and of the bottom row (3).
int BaseLine(const Units& units, int row) {
  constexpr int kBase[] = {16, 38, 60, 96};
  return kBase[row] * units.u;
}

int ScaledY(int base, int h, int64_t value, int64_t divisor) { return base - static_cast<int>(h * value / divisor); }

}  // namespace

int StTrendRecordCount(int pageCount) { return std::max(pageCount / 4, 1); }

int MeanStDeviation(const LeadSamples& lead, const std::array<int, 61>& rPeaks, int offset) {
  int sum = 0;
  int count = 0;
  for (const int r : rPeaks) {
    if (r == kEmptyPeak || r + offset >= kStSkipFrom) continue;
    sum += At(lead, r + kStPointOffset) - At(lead, r + kStPointOffset + offset);
    ++count;
  }
  return sum / std::max(count, 1);
}

void ApplyStTrendPlausibility(StTrendRecord& record, bool first) {
  if (first) {
    for (int& st : record.st) {
      if (std::abs(st) > 250) st = 0;
    }
    if (std::abs(record.rate) > 220 || std::abs(record.rate) < 30) record.rate = 72;
    if (std::abs(record.workload) > 400) record.workload = 1;
    if (std::abs(record.pressure1) > 260) record.pressure1 = 140;
    if (std::abs(record.pressure2) > 180) record.pressure2 = 80;
    return;
  }
  if (std::abs(record.rate) > 220) record.rate = 72;
  if (std::abs(record.workload) > 250) record.workload = 1;
  if (std::abs(record.pressure1) > 250) record.pressure1 = 1;
  if (std::abs(record.pressure2) > 180) record.pressure2 = 1;
}

std::vector<StTrendRecord> MeasureStTrend(AppState& state, int offset, const std::function<bool(AppState&)>& load) {
  // What the viewer shows stays loaded, and is the record a later command
  // checks: the page is a summary, not a way to move through the file.
  const int recordIndex = state.RecordIndex;
  const AppState::LoadedRecording loaded = state.loadedRecording;
  const LeadBufferSet leadBuffers = state.LeadBuffers;
  const EcgHeaderData header = state.EcgHeader;
  const auto refPoints = state.CurrentRefPoints;
  const int heartRate = state.HeartRate;
  const auto restore = qScopeGuard([&] {
    state.RecordIndex = recordIndex;
    state.LeadBuffers = leadBuffers;
    state.EcgHeader = header;
    state.CurrentRefPoints = refPoints;
    state.HeartRate = heartRate;
    state.loadedRecording = loaded;
  });

  const Settings& s = state.settings;
  const BeatDetectionSettings detection{s.Filter, s.FREQSENS, s.ARSENS};
  const BeatDetectionOutput beats{state.RPeaks, state.RPeakMarks, state.RPeakCount, state.IrregularRhythm};
  const int count = StTrendRecordCount(state.PageCount);
  std::vector<StTrendRecord> records;
  records.reserve(count);
  for (int r = 0; r < count; ++r) {
    state.RecordIndex = r;
    if (load) {
      load(state);
    } else {
      LoadEcgRecord(state);
    }
    LeadBufferSet leads = state.LeadBuffers;
    StTrendRecord record;
    record.rate = DetectHeartRate(leads, detection, state.settings.MAXFREQ, beats);
    for (int lead = 0; lead < 12; ++lead) {
      FilterLead(leads[lead], lead + 1, s.Filter);
      record.st[lead] = MeanStDeviation(leads[lead], state.RPeaks, offset);
    }
    const LeadSamples& aux = state.LeadBuffers[kLeadAux];
    record.workload = Joined(aux, 2996);
    record.pressure1 = Joined(aux, 2994);
    record.pressure2 = Joined(aux, 2992);
    ApplyStTrendPlausibility(record, r == 0);
    records.push_back(record);
  }
  return records;
}

std::vector<int> DrawnSystolicPressures(const std::vector<StTrendRecord>& records) {
  std::vector<int> drawn;
  drawn.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    int value = records[i].pressure1;
    if (i >= 2 && std::abs(value - drawn[i - 1]) > 80) value = drawn[i - 1];
    drawn.push_back(value);
  }
  return drawn;
}

int StTrendX(int x0, int windowWidth, int i, int records) {
  const int64_t span = std::max(kStTrendAxisRecords, records - 1);
  return x0 + static_cast<int>(int64_t(windowWidth) * i * kStTrendAxisRecords / (1100 * span));
}

std::array<int, 5> StTrendAxisMinutes(int records) {
  const int span = std::max(kStTrendAxisRecords, records - 1);
  std::array<int, 5> minutes{};
  for (int k = 0; k < 5; ++k) minutes[k] = k * span / 24;
  return minutes;
}

void PrepareStTrendPaint(Canvas& canvas, const AppState& state, int windowWidth, int windowHeight, int records) {
  const Settings& s = state.settings;
  const Units units{windowWidth, windowHeight, windowHeight / 96, windowWidth / 36};
  const int w = units.w;
  const int h = units.h;
  canvas.SetPenWidth(1);
  canvas.SetPenColor(s.EcgGridColor);

  // Amplitude scales at the left edge.
  const char* const leadScale[] = {"+4", "+3", "+2", "+1", " 0", "-1", "-2", "-3", "-4"};
  const char* const rateScale[] = {"225", "200", "175", "150", "125", "100", " 75", " 50", " 25"};
  const int firstY[] = {h / 35, h / 4, h / 2 - h / 80, 3 * h / 4 - h / 80};
  for (int row = 0; row < 4; ++row) {
    for (int k = 1; k <= 9; ++k) {
      const QString text = QString::fromLatin1(row < 3 ? leadScale[k - 1] : rateScale[k - 1]);
      canvas.TextOut(text.startsWith(QLatin1Char(' ')) ? 5 : 1, firstY[row] + k * (h / 40), text);
    }
  }

  // The fifteen panels.
  const int d = units.ColumnWidth();
  const int tops[] = {6, 28, 50, 74};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < (row < 3 ? 4 : 3); ++column) {
      const int x1 = units.ColumnX(column);
      Rechthoekje(canvas, s, units, x1, tops[row] * units.u, x1 + d, (tops[row] + 20) * units.u, d / 8);
    }
  }

  // Lead names.
  const char* const names[4][3] = {{"D1", "D2", "D3"}, {"AVR", "AVL", "AVF"}, {"V1", "V2", "V3"}, {"V4", "V5", "V6"}};
  const int nameY[] = {h / 12, 4 * h / 12, 7 * h / 12};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) {
      canvas.TextOut((2 * column + 1) * w / 8, nameY[row], QString::fromLatin1(names[column][row]));
    }
  }

  // Time axis.
  const int j = units.j;
  const std::array<int, 5> minutes = StTrendAxisMinutes(records);
  const int axisY = 2 * (h / 45);
  for (int k = 0; k < 5; ++k) {
    const QString text = QString::number(minutes[k]);
    canvas.TextOut(j * (1 + 2 * k) - w / 125, axisY, text);
    canvas.TextOut(j * (10 + 2 * k) - w / 250, axisY, text);
    canvas.TextOut(j * (19 + 2 * k) + w / 250, axisY, text);
    // The last column ends at the page's right edge, and its last label
    // would begin at or past it: a label never reaches beyond the page.
    canvas.TextOut(std::min(j * (28 + 2 * k) + w / 250, w - canvas.TextWidth(text) - 1), axisY, text);
  }

  // Titles of the bottom row and the first three header lines.
  const int titleY = 35 * (h / 45) + 4;
  canvas.TextOut(4 * j - w / 125, titleY, QStringLiteral("FREQ"));
  canvas.TextOut(13 * j - w / 125, titleY, QStringLiteral("Watt/sec"));
  canvas.TextOut(22 * j - w / 125, titleY, QStringLiteral("RR"));
  for (int line = 0; line < 3; ++line) {
    canvas.TextOut(31 * w / 40, (32 + 2 * line) * h / 40, FixedFieldToString(state.EcgHeader.HeaderLines[line]));
  }
}

void DrawStTrendLines(Canvas& canvas, const AppState& state, const std::vector<StTrendRecord>& records,
                      int windowWidth, int windowHeight) {
  if (records.empty()) return;
  const Units units{windowWidth, windowHeight, windowHeight / 96, windowWidth / 36};
  const int w = units.w;
  const int h = units.h;
  const int n = static_cast<int>(records.size());
  canvas.SetPenColor(clRed);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(state.PageCount < 5 ? 5 : state.settings.Pendikte);
  // A trend of one record (a single 10-second ECG, the most common
  // recording) holds its value up to the next record's place, at least a
  // pixel on, so the thick pen shows it: a point alone, or a line of no
  // length, draws no pixel.
  const int places = std::max(n, 2);
  auto x = [&](int column, int i) {
    const int at = StTrendX(units.ColumnX(column), w, i, n);
    return n == 1 && i == 1 ? std::max(at, units.ColumnX(column) + 1) : at;
  };
  auto polyline = [&](int column, int first, int from, auto&& y) {
    std::vector<QPoint> points{{units.ColumnX(column), y(first)}};
    for (int i = from; i < places; ++i) points.emplace_back(x(column, i), y(std::min(i, n - 1)));
    canvas.Polyline(points);
  };

  // The leads: the running mean of up to four records (i − 3 .. i).
  for (int lead = 0; lead < 12; ++lead) {
    const int column = lead / 3;
    const int base = BaseLine(units, lead % 3);
    polyline(column, 0, 1, [&](int i) {
      if (i == 0) return ScaledY(base, h, records[0].st[lead], 4576);
      const int first = std::max(0, i - 3);
      int64_t sum = 0;
      for (int k = first; k <= i; ++k) sum += records[k].st[lead];
      return ScaledY(base, h, sum, 4576LL * (i - first + 1));
    });
  }

  const int bottom = BaseLine(units, 3);
  polyline(0, 0, 0, [&](int i) { return ScaledY(bottom, 4 * h, records[i].rate, 3872); });
  // The workload and the systolic pressure start at the second record: the
  // first holds the values at rest, before the exercise began.
  const int second = std::min(1, n - 1);
  polyline(1, second, second, [&](int i) { return ScaledY(bottom, 4 * h, records[i].workload, 4576); });
  const std::vector<int> systolic = DrawnSystolicPressures(records);
  polyline(2, second, second, [&](int i) { return ScaledY(bottom, 4 * h, systolic[i], 4576); });
  polyline(2, 0, 1, [&](int i) { return ScaledY(bottom, 4 * h, records[i].pressure2, 4576); });
}

void DrawStTrend(Canvas& canvas, AppState& state, int viewMode, int windowWidth, int windowHeight,
                 const std::function<bool(AppState&)>& load) {
  const int offset = viewMode == 51 ? kSt80Offset : kSt60Offset;
  // The page is laid out on the window's size, which takes in its frame (and
  // its menu bar): the canvas inside is narrower and lower, and the fourth
  // column would end past its right edge, the heart-rate row below its
  // bottom. The page takes the smaller of the two in each direction.
  const int width = std::min(windowWidth, canvas.Width());
  const int height = std::min(windowHeight, canvas.Height());
  PrepareStTrendPaint(canvas, state, width, height, StTrendRecordCount(state.PageCount));
  const std::vector<StTrendRecord> records = MeasureStTrend(state, offset, load);
  DrawStTrendLines(canvas, state, records, width, height);
}

}  // namespace vantrel
