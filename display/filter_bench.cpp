/*
 * Builds a synthetic test signal and a sine interference table, disturbs V6 with them and draws
 * three traces. DisturbedValue computes one unwrapped sample, and DisturbLead stores it wrapped to
 * 16 bits. RunFilterTest clears the canvas, draws the disturbed lead, resets the shared V6 to its
 * copy from opening, then filters and draws it. Last it filters and draws the disturbed signal.
 */
#include "display/filter_bench.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/signal_helpers.h"
#include "platform/ini_file.h"

namespace vantrel {

namespace {

constexpr int kDrawnLast = kFilterTestDrawnSamples - 1;  // 2000

// Pixel rows of the three traces.
constexpr int kStartY = 150;
// The disturbed trace is lifted 120 rows: a disturbed value of 200 is drawn on row 80.
constexpr int kDisturbedShift = -120;
constexpr int kFilteredTop = 120;
constexpr int kFilteredDisturbedTop = 350;

// Keeps the low 16 bits, so -1 becomes 65535 and 65536 becomes 0.
uint16_t Wrap16(int64_t value) { return static_cast<uint16_t>(value & 0xFFFF); }

template <class Y>
void Trace(Canvas& canvas, ColorValue color, Y y) {
  canvas.SetPen({color, 1, PenStyle::Solid, PenMode::Copy});
  canvas.MoveTo(0, kStartY);
  // Two samples share each pixel column: samples 0..2000 cover columns 0..1000. The path starts at
  // row 150 whatever sample 0 is.
  for (int i = 0; i <= kDrawnLast; ++i) canvas.LineTo(i / 2, y(i));
}

}  // namespace

InterferenceTable MakeInterferenceTable(int amplitude) {
  InterferenceTable t{};
  for (int i = 0; i < kInterferenceEntries; ++i) {
    // The period is 240 entries: with amplitude 100, i = 60 gives 100 and i = 120 gives 0.
    t[i] = static_cast<int32_t>(std::lround(double(amplitude) * std::sin(i * std::numbers::pi / 120)));
  }
  return t;
}

LeadSamples MakeFilterTestSignal() {
  LeadSamples s{};
  // The period is 12 samples: i = 3 gives 130, and i = 9 gives -130, which is stored as 65406.
  for (int i = 0; i < kLeadSamples; ++i) s[i] = Wrap16(std::lround(130 * std::sin(i * std::numbers::pi / 6)));
  return s;
}

int64_t DisturbedValue(const LeadSamples& v6, const InterferenceTable& table, int i) {
  // 20·i mod 120 takes only 0, 20, …, 100. Example: i = 16 gives 80 + 55 + 1 = 136. At i = 2000, k
  // is at most 100 + 55 + 133 = 288.
  const int k = (20 * i % 120) + 55 + i / 15;
  // The disturbance only ever pulls down, offset by 50: V6 = 20 with |T| = 100 gives -30.
  return int64_t(v6[i]) - std::llabs(int64_t(table[k])) + 50;
}

void DisturbLead(const LeadSamples& v6, const InterferenceTable& table, LeadSamples& signal) {
  for (int i = 0; i <= kDrawnLast; ++i) signal[i] = Wrap16(DisturbedValue(v6, table, i));
}

LeadSamples DisturbedSignal(const LeadSamples& v6, int amplitude) {
  LeadSamples signal = MakeFilterTestSignal();
  DisturbLead(v6, MakeInterferenceTable(amplitude), signal);
  return signal;
}

int DisturbanceAmplitudeOf(const QString& text) { return IntegerOfText(text); }

void RunFilterTest(Canvas& canvas, int width, int height, LeadSamples& v6, const LeadSamples& v6AsOpened,
                   int amplitude, int filter) {
  canvas.SetPen({clBlack, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush({clWhite, BrushStyle::Solid});
  canvas.Rectangle(1, 1, width, height);

  // The disturbance can pull a lead near 0 below 0: the trace shows that
  // value where it lies; only the stored sample that is filtered wraps.
  const InterferenceTable table = MakeInterferenceTable(amplitude);
  LeadSamples signal = MakeFilterTestSignal();
  DisturbLead(v6, table, signal);
  Trace(canvas, clBlack, [&](int i) {
    // Drawn from the unwrapped value rather than from signal, so -30 lands on row -150 instead of
    // far down near 65386.
    return int(std::clamp<int64_t>(DisturbedValue(v6, table, i) + kDisturbedShift, INT_MIN / 2, INT_MAX / 2));
  });

  // V6 is reset before filtering so repeated runs filter the opened lead once. The disturbed
  // signal above must be built before this line, while v6 still holds its previous contents.
  v6 = v6AsOpened;
  FilterLead(v6, kFilterTestChannelCode, filter);
  // The samples are halved for the pixel scale and placed below row 120.
  Trace(canvas, clRed, [&](int i) { return v6[i] / 2 + kFilteredTop; });

  FilterLead(signal, kFilterTestChannelCode, filter);
  Trace(canvas, clBlack, [&](int i) { return signal[i] / 2 + kFilteredDisturbedTop; });
}

}  // namespace vantrel
