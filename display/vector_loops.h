#pragma once
// The vectorcardiogram of the current record: the P, QRS and T loops in the
// frontal (I against aVF), horizontal (I against Z) and sagittal (Z against
// aVF) planes, and optionally the QRS waveforms of each plane's two leads
// with the projection lines that show how the loop is built. Z is the half
// sum of V1 and V2.
//
// Drawn on a canvas from the buffers and working reference points as they
// are; nothing is kept between calls. Loops and waveforms read only samples
// of the record (0..2999), whatever the reference points hold.

#include <array>
#include <cstdint>

#include <QPoint>

#include "core/app_state.h"
#include "platform/canvas.h"

namespace vantrel {

// Loop magnification: a sample difference d is d × zoom / 2 pixels.
constexpr int kVectorZoomMin = 1;
constexpr int kVectorZoomMax = 5;
constexpr int kVectorZoomInitial = 2;
int VectorZoomDown(int zoom);
int VectorZoomUp(int zoom);

// Spacing of the projection lines in samples: the spin box's value when it
// is 1..10, else 3.
int ProjectionSpacing(int spinValue);

struct VectorLoopOptions {
  bool pLoop = false;      // P loop in colour (else drawn in white)
  bool qrsLoop = true;     // QRS loop in colour; also needed for the waveforms
  bool tLoop = false;      // T loop in colour
  bool waveforms = true;   // QRS waveforms with projection lines
  int spacingValue = 3;    // the spin box's value (see ProjectionSpacing)
  int zoom = kVectorZoomInitial;
};

// First and last sample of a loop; empty when last < first.
struct LoopSpan {
  int first = 0;
  int last = -1;
  bool operator==(const LoopSpan&) const = default;
};

// The spans of the P loop (P onset .. P end + 1), the QRS loop and the T
// loop from the working reference points (P onset, P end, QRS onset, QRS
// end, T onset, T end). Both ends are held inside the record, so a damaged
// or unset point never reads outside a lead.
std::array<LoopSpan, 3> VectorLoopSpans(const std::array<int32_t, 6>& refPoints);

enum class VectorPlane { Frontal, Horizontal, Sagittal };

// The plane's origin on a picture of width w and height h.
QPoint VectorPlaneOrigin(VectorPlane plane, int w, int h);

// Point i of a loop that starts at sample first, in a plane with origin o.
QPoint VectorLoopPoint(const LeadBufferSet& leads, VectorPlane plane, QPoint origin, int first, int i, int zoom);

// The whole picture on a canvas of the given size: cleared to white,
// waveforms (when both waveforms and qrsLoop are set), the three loops (an
// unticked one in white), labels and axis crosses.
void DrawVectorLoops(Canvas& canvas, int w, int h, const LeadBufferSet& leads,
                     const std::array<int32_t, 6>& refPoints, const VectorLoopOptions& options);

}  // namespace vantrel
