#pragma once
// What every printed page does to a lead before drawing it: the working copy,
// the base value's baseline step, the amplitude divisors and the integer
// scaling of a position. Widget-free; the PDF pages may use it too.
//
// Page positions are fractions of the printable width W and height H in
// printer dots, the product taken before the truncating division
// (x = j × W / 3360, never j × (W / 3360)); MulDiv keeps that order.

#include <array>
#include <cstdint>
#include <span>

#include "core/app_state.h"

namespace vantrel {

// A lead after the baseline step: signed, as s − base can be negative.
using CorrectedLead = std::array<int32_t, kLeadSamples>;

// a × b / c, the product first, truncating toward zero. 64-bit inside, so a
// large page times a large sample cannot overflow; 0 when c is 0.
inline int MulDiv(int a, int b, int c) {
  return c == 0 ? 0 : static_cast<int>(static_cast<int64_t>(a) * b / c);
}

// The amplitude divisors: K = Magnitude × 1600 / MagnitudeDivisor for the
// normal traces and averaged beats, K2 = Magnitude × 3200 / MagnitudeDivisor
// for the compressed strips. A gain or divisor below 1 counts as the
// program's default (35 / 16), as on screen, and the result is at least 1:
// no setting divides by zero.
inline constexpr int kNormalAmplitudeFactor = 1600;
inline constexpr int kCompressedAmplitudeFactor = 3200;
int PageAmplitudeDivisor(const Settings& settings, int factor);

// The pages' working copy of lead 1..12 (LeadBuffers numbering from 1): III,
// aVR, aVL and aVF computed from I and II, the others copied; 13 and 14 give
// the auxiliary channel. Where the rule for III, aVL or aVF leaves a sample
// undefined (raw samples above 4095 only) it is 0, as on screen.
LeadSamples PageLeadCopy(const LeadBufferSet& buffers, int lead);

// The baseline step over samples 0 .. last in turn: sample − base where that
// is ≥ 0 (> 0 when strict); otherwise, from sample 2 on, the value just
// corrected before it, while samples 0 and 1 keep their own. Samples after
// last are copied unchanged.
CorrectedLead BaselineStep(std::span<const uint16_t, kLeadSamples> samples, int base, bool strict,
                           int last = kLeadSamples - 1);
// The same on a buffer in place (the layouts that correct the auxiliary
// channel in LeadBuffers itself).
void BaselineStepInPlace(LeadSamples& samples, int base, bool strict, int last);

}  // namespace vantrel
