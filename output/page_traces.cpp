/*
 * Holds the lead preparation that all printed pages share: the amplitude divisor, the working copy
 * of a lead, and the baseline step with its in-place variant.
 */
#include "output/page_traces.h"

#include <algorithm>

#include "display/view_drawing.h"
#include "core/settings.h"

namespace vantrel {

int PageAmplitudeDivisor(const Settings& settings, int factor) {
  const int magnitude = EffectiveMagnitude(settings.Magnitude);
  const int divisor = EffectiveMagnitudeDivisor(settings.MagnitudeDivisor);
  // Example: Magnitude 35, factor 1600 and divisor 16 give 35 × 1600 / 16 = 3500; max(1, …) keeps
  // a result of zero from later serving as a divisor.
  return std::max(1, MulDiv(magnitude, factor, divisor));
}

LeadSamples PageLeadCopy(const LeadBufferSet& buffers, int lead) {
  // The viewer's copy has the same rule; 13 is the auxiliary channel too.
  return ViewLeadSamples(buffers, lead == kLeadCount ? kViewAuxLead : lead);
}

CorrectedLead BaselineStep(std::span<const uint16_t, kLeadSamples> samples, int base, bool strict, int last) {
  CorrectedLead out;
  // last is clamped: −1 leaves every sample uncorrected, and any value past the end corrects the
  // whole lead.
  last = std::clamp(last, -1, kLeadSamples - 1);
  for (int i = 0; i < kLeadSamples; ++i) {
    const int v = samples[i];
    if (i > last) {
      out[i] = v;
      continue;
    }
    const int d = v - base;
    if (strict ? d > 0 : d >= 0) {
      out[i] = d;
    } else {
      // A sample below the base repeats the previous corrected value, so a run of such samples
      // stays flat; samples 0 and 1 keep their raw value instead.
      out[i] = i >= 2 ? out[i - 1] : v;
    }
  }
  return out;
}

void BaselineStepInPlace(LeadSamples& samples, int base, bool strict, int last) {
  const CorrectedLead corrected = BaselineStep(samples, base, strict, last);
  // Every corrected value lies between 0 and the sample it came from.
  for (int i = 0; i < kLeadSamples; ++i) samples[i] = static_cast<uint16_t>(corrected[i]);
}

}  // namespace vantrel
