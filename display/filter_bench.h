#pragma once
// The display filter's test bench: a synthetic mains disturbance of
// adjustable amplitude is added to lead V6, and the disturbed lead, the
// filtered lead and the filtered disturbed lead are drawn one above the
// other (two samples per pixel column, the first 2001 samples).
//
// The shared V6 is left filtered once, as from the lead it was when the
// bench opened: a further run starts from that once-filtered lead and does
// not filter it again, so runs do not pile filter upon filter.

#include <array>
#include <cstdint>

#include <QString>

#include "core/app_state.h"
#include "platform/canvas.h"

namespace vantrel {

constexpr int kInitialDisturbanceAmplitude = 100;
constexpr int kInterferenceEntries = 1241;  // 0..1240
constexpr int kFilterTestDrawnSamples = 2001;
// The filter's channel code for V6.
constexpr int kFilterTestChannelCode = 12;

using InterferenceTable = std::array<int32_t, kInterferenceEntries>;

// T(i) = amplitude × sin(i·π/120), rounded half away from zero.
InterferenceTable MakeInterferenceTable(int amplitude);

// S(i) = 130 × sin(i·π/6), rounded, stored modulo 65536.
LeadSamples MakeFilterTestSignal();

// V6(i) − |T(k)| + 50 with k = (20·i mod 120) + 55 + i / 15, for i 0..2000,
// before it is stored as a sample.
int64_t DisturbedValue(const LeadSamples& v6, const InterferenceTable& table, int i);

// Samples 0..2000 of `signal` become DisturbedValue modulo 65536; the rest
// stays.
void DisturbLead(const LeadSamples& v6, const InterferenceTable& table, LeadSamples& signal);

// The test signal with samples 0..2000 disturbed from `v6` (the two above).
LeadSamples DisturbedSignal(const LeadSamples& v6, int amplitude);

// The amplitude box's text as an integer; throws ConvertError for text that
// is not one (surrounding blanks are allowed).
int DisturbanceAmplitudeOf(const QString& text);

// One run on a canvas of the given size: clears it, draws the disturbed lead
// (black, from `v6` as it stands; a value below 0 is drawn where it lies, not
// where its 16-bit sample would put it), sets `v6` to `v6AsOpened` filtered once
// and draws it (red), then the filtered disturbed lead (black).
void RunFilterTest(Canvas& canvas, int width, int height, LeadSamples& v6, const LeadSamples& v6AsOpened,
                   int amplitude, int filter);

}  // namespace vantrel
