#pragma once
// The rhythm strip of the multi-window view: one lead over the record's 10
// seconds on the left five sixths of the window, a tick under every detected
// beat, a small frontal loop (I against aVF) of the QRS complex and the T wave
// at the right, and optionally the same lead of the comparison recording.
// Drawn on a canvas from the state; the lead buffers I and aVF are filtered
// in place (the window reloads the record before every picture).

#include <QString>

#include "core/app_state.h"
#include "core/settings_keys.h"
#include "platform/canvas.h"

namespace vantrel {

constexpr int kDefaultRhythmLead = kKeyRythmelead.number;
// The rhythm lead as the settings file holds it now (kKeyRythmelead; its
// default without the file or the key). The rhythm
// strip and the condensed print read it afresh each time they draw.
int StoredRhythmLead();
// The filter code the strip's trace is treated with.
constexpr int kRhythmStripFilterCode = 2;

// "Rythme D1" .. "Rythme V6" for leads 1..12; empty for another number.
QString RhythmTitle(int lead);
// The lead a right click steps to: the next one, 13 back to 1.
int NextRhythmLead(int lead);
// The "mV" arrows: down doubles the gain (a smaller trace), up halves it.
int RhythmGainDown(int gain);
int RhythmGainUp(int gain);
// The "FREQ" arrows on the detection threshold: down raises it by 6 below
// 94, up lowers it by 7 above 8 (a lower threshold finds more beats).
int RhythmFreqSensDown(int freqSens);
int RhythmFreqSensUp(int freqSens);

struct RhythmStripView {
  int lead = kDefaultRhythmLead;  // 1..12; another value draws no strip and no title
  int gain = 35;                  // RhythmGain: 0 draws (and becomes) 1
  bool compare = false;           // the viewer shows the comparison recording
  int windowWidth = 0;            // the window's own size (the first line, the
  int windowHeight = 0;           // comparison trace's shift)
  int screenWidth = 0;            // the title's place
};

// The whole picture on a canvas of the client's size (w × h).
void DrawRhythmWindow(Canvas& canvas, AppState& state, RhythmStripView& view);

// The strip alone (trace, ticks, comparison, title).
void DrawRhythmStrip(Canvas& canvas, AppState& state, RhythmStripView& view);

}  // namespace vantrel
