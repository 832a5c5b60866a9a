#pragma once
// The viewer's averaged-beat layout (ViewMode 31): one averaged beat per lead
// for all twelve leads, two rows of six, the span drawn chosen by the heart
// rate. Each group of three leads (I II III, aVR aVL aVF, V1 V2 V3, V4 V5 V6)
// is averaged from the record as stored, reloaded for the group, over the
// beats the detector finds (core/beat_averaging.h).
//
// Afterwards the buffers hold the reloaded record, RecordIndex still names
// it (a confirmation of the protocol window beside the viewer goes to the
// record shown), and RPeaks, RPeakMarks and AverageBeats hold the values of
// the last group.

#include <array>
#include <functional>

#include "core/app_state.h"
#include "core/beat_averaging.h"
#include "display/view_drawing.h"
#include "platform/canvas.h"

namespace vantrel {

// Beats with R at or past this sample are not averaged (R + 240 stays inside
// the record).
inline constexpr int kAverageRLimit = 2750;
// Samples summed per averaged beat: all 301.
inline constexpr int kAverageSamplesSummed = kBeatSamples;

using GroupBeats = std::array<BeatSamples, 3>;

// The three LeadBuffers indices of group 1..4.
std::array<int, 3> AverageGroupLeads(int group);

// The averaged beats of a group from the buffers and an R-peak list, each
// through FilterBeat. Returns the number of beats averaged.
int AverageGroupBeats(const LeadBufferSet& leads, const RPeakList& rPeaks, int group, int filter,
                      GroupBeats& beats);

// The vertical divisor of the layout: ViewMagnitude × 1200 / (2 ×
// MagnitudeDivisor), never below 1.
int AverageDivisor(int viewMagnitude, int magnitudeDivisor);

// The layout on the canvas (its size is the client area). loadRecord loads
// record RecordIndex of the current file (LoadEcgRecord when empty).
void AverageTekenen(Canvas& canvas, AppState& state, const ViewOptions& options,
                    const std::function<bool(AppState&)>& loadRecord = {});

}  // namespace vantrel
