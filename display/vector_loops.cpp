#include "display/vector_loops.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr int kLastRecordSample = kRecordSamples - 1;  // 2999

// The leads of one plane: a gives x (its waveform is drawn downward), b gives
// y (its waveform is drawn to the right).
enum class PlaneLead { I, AVF, Z };

struct PlaneLayout {
  VectorPlane plane;
  PlaneLead a;
  PlaneLead b;
  int aWaveTop;     // lead a's waveform starts this far below the origin
  int bWaveLeft;    // lead b's waveform starts this far right of the origin
  int bProjection;  // x offset of the projection line's start on lead b's waveform
  bool bFirst;      // lead b's waveform is drawn before lead a's
};

constexpr std::array<PlaneLayout, 3> kPlanes = {{
    {VectorPlane::Frontal, PlaneLead::I, PlaneLead::AVF, -230, -140, -139, false},
    {VectorPlane::Horizontal, PlaneLead::I, PlaneLead::Z, 140, -140, -140, false},
    {VectorPlane::Sagittal, PlaneLead::Z, PlaneLead::AVF, 100, 100, 100, true},
}};

const PlaneLayout& LayoutOf(VectorPlane plane) { return kPlanes[static_cast<int>(plane)]; }

int Sample(const LeadBufferSet& leads, PlaneLead lead, int i) {
  switch (lead) {
    case PlaneLead::I: return leads[kLeadI][i];
    case PlaneLead::AVF: return leads[kLeadAVF][i];
    case PlaneLead::Z: return (int(leads[kLeadV1][i]) + int(leads[kLeadV2][i])) / 2;
  }
  return 0;
}

// A sample difference in pixels.
int Scaled(int d, int zoom) { return d * zoom / 2; }

int ClampToRecord(int64_t sample) {
  return static_cast<int>(std::clamp<int64_t>(sample, 0, kLastRecordSample));
}

void DrawLoop(Canvas& canvas, const LeadBufferSet& leads, QPoint origin, VectorPlane plane, LoopSpan span,
              int zoom) {
  canvas.MoveTo(origin.x(), origin.y());
  for (int i = span.first; i <= span.last; ++i) {
    const QPoint p = VectorLoopPoint(leads, plane, origin, span.first, i, zoom);
    canvas.LineTo(p.x(), p.y());
  }
}

QPoint WavePointA(const LeadBufferSet& leads, const PlaneLayout& l, QPoint o, int j, int i, int zoom) {
  return {o.x() - Scaled(Sample(leads, l.a, i) - Sample(leads, l.a, j), zoom),
          o.y() + l.aWaveTop + Scaled(i - j, zoom)};
}

QPoint WavePointB(const LeadBufferSet& leads, const PlaneLayout& l, QPoint o, int j, int i, int zoom) {
  return {o.x() + l.bWaveLeft + Scaled(i - j, zoom),
          o.y() - Scaled(Sample(leads, l.b, i) - Sample(leads, l.b, j), zoom)};
}

// The QRS waveforms of the plane's two leads, then the dotted projection
// lines from each waveform to the loop point they make.
void DrawWaveforms(Canvas& canvas, const LeadBufferSet& leads, const PlaneLayout& l, QPoint o, LoopSpan qrs,
                   int spacing, int zoom) {
  canvas.SetPen({clGreen, 2, PenStyle::Solid, PenMode::Copy});
  auto wave = [&](bool leadA) {
    canvas.MoveTo(o.x(), o.y());
    for (int i = qrs.first; i <= qrs.last; ++i) {
      const QPoint p = leadA ? WavePointA(leads, l, o, qrs.first, i, zoom) : WavePointB(leads, l, o, qrs.first, i, zoom);
      canvas.LineTo(p.x(), p.y());
    }
  };
  wave(!l.bFirst);
  wave(l.bFirst);

  canvas.SetPen({clBlue, 1, PenStyle::Dot, PenMode::Copy});
  for (int i = qrs.first; i < qrs.last; i += spacing) {
    const QPoint loop = VectorLoopPoint(leads, l.plane, o, qrs.first, i, zoom);
    const QPoint b = WavePointB(leads, l, o, qrs.first, i, zoom);
    canvas.MoveTo(o.x() + l.bProjection + Scaled(i - qrs.first, zoom), b.y());
    canvas.LineTo(loop.x(), loop.y());
    const QPoint a = WavePointA(leads, l, o, qrs.first, i, zoom);
    canvas.MoveTo(a.x(), a.y());
    canvas.LineTo(loop.x(), loop.y());
  }
}

void Line(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

}  // namespace

int VectorZoomDown(int zoom) { return std::max(kVectorZoomMin, zoom - 1); }
int VectorZoomUp(int zoom) { return std::min(kVectorZoomMax, zoom + 1); }

int ProjectionSpacing(int spinValue) { return spinValue >= 1 && spinValue <= 10 ? spinValue : 3; }

std::array<LoopSpan, 3> VectorLoopSpans(const std::array<int32_t, 6>& r) {
  return {{
      {ClampToRecord(r[0]), ClampToRecord(int64_t(r[1]) + 1)},
      {ClampToRecord(r[2]), ClampToRecord(r[3])},
      {ClampToRecord(r[4]), ClampToRecord(r[5])},
  }};
}

QPoint VectorPlaneOrigin(VectorPlane plane, int w, int h) {
  switch (plane) {
    case VectorPlane::Frontal: return {w / 6, h / 2};
    case VectorPlane::Horizontal: return {w / 2, h / 2};
    case VectorPlane::Sagittal: return {5 * w / 6, h / 2};
  }
  return {};
}

QPoint VectorLoopPoint(const LeadBufferSet& leads, VectorPlane plane, QPoint origin, int first, int i, int zoom) {
  const PlaneLayout& l = LayoutOf(plane);
  return {origin.x() + Scaled(Sample(leads, l.a, first) - Sample(leads, l.a, i), zoom),
          origin.y() + Scaled(Sample(leads, l.b, first) - Sample(leads, l.b, i), zoom)};
}

void DrawVectorLoops(Canvas& canvas, int w, int h, const LeadBufferSet& leads,
                     const std::array<int32_t, 6>& refPoints, const VectorLoopOptions& options) {
  const int zoom = std::clamp(options.zoom, kVectorZoomMin, kVectorZoomMax);
  const std::array<LoopSpan, 3> spans = VectorLoopSpans(refPoints);

  canvas.SetPen({clBlack, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush({clWhite, BrushStyle::Solid});
  canvas.Rectangle(0, 0, w, h);

  if (options.waveforms && options.qrsLoop) {
    for (const PlaneLayout& l : kPlanes) {
      DrawWaveforms(canvas, leads, l, VectorPlaneOrigin(l.plane, w, h), spans[1],
                    ProjectionSpacing(options.spacingValue), zoom);
    }
  }

  // A loop whose box is not ticked is drawn in white, so unticking one takes
  // it off the picture.
  const std::array<ColorValue, 3> colors = {options.pLoop ? clGreen : clWhite,
                                            options.qrsLoop ? clRed : clWhite,
                                            options.tLoop ? clBlue : clWhite};
  for (int loop = 0; loop < 3; ++loop) {
    canvas.SetPen({colors[loop], 2, PenStyle::Solid, PenMode::Copy});
    for (const PlaneLayout& l : kPlanes) {
      DrawLoop(canvas, leads, VectorPlaneOrigin(l.plane, w, h), l.plane, spans[loop], zoom);
    }
  }

  canvas.SetPen({clBlack, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetFontColor(clBlack);
  canvas.TextOut(3 * w / 24, 90, QStringLiteral("FRONTAL"));
  canvas.TextOut(11 * w / 24, 90, QStringLiteral("HORIZONTAL"));
  canvas.TextOut(19 * w / 24, 90, QStringLiteral("SAGITTAL"));
  struct AxisNames {
    VectorPlane plane;
    const char* right;  // the name at the end of the horizontal axis
    const char* down;   // the name below the vertical axis
    int downLeft;       // how far left of the axis the lower name starts
  };
  for (const AxisNames& a : {AxisNames{VectorPlane::Frontal, "D1", "AVF", 10},
                             AxisNames{VectorPlane::Horizontal, "D1", "Z", 0},
                             AxisNames{VectorPlane::Sagittal, "Z", "AVF", 10}}) {
    const QPoint o = VectorPlaneOrigin(a.plane, w, h);
    Line(canvas, o.x() - 100, o.y(), o.x() + 100, o.y());
    Line(canvas, o.x(), o.y() - 150, o.x(), o.y() + 150);
    canvas.TextOut(o.x() + 90, o.y() + 5, QString::fromLatin1(a.right));
    canvas.TextOut(o.x() - a.downLeft, o.y() + 160, QString::fromLatin1(a.down));
  }
}

}  // namespace vantrel
