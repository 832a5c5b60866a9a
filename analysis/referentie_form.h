#pragma once
// TReferentieForm: the reference-point editor. It shows two leads of the
// current record one pixel per sample with a marker above each trace for
// every point, lets the user set the selected point with a mouse click (or
// move it a sample at a time with the Left and Right keys), shows PQ, P, QRS
// and QT against their normal ranges, and on OK writes the points into the
// recording that is loaded. Cancel keeps the points in memory only.
//
// The picture is drawn into an image the window shows; markers are set with
// a not-xor pen, so drawing a marker twice takes it away again. The logic
// (detection, interval table, file write) is analysis/reference_points.h.
//
//   ShowReferenceEditor(state);  // after the record is loaded and filtered

#include <array>
#include <memory>

#include <QImage>

#include "analysis/reference_points.h"
#include "core/app_state.h"
#include "platform/form.h"

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace vantrel {

class CheckBox;
class ImageCanvas;
class PictureSurface;
class RadioGroup;
class StringGrid;

class TReferentieForm : public TForm {
  Q_OBJECT

 public:
  explicit TReferentieForm(AppState& state, QWidget* parent = nullptr);
  ~TReferentieForm() override;

  static constexpr int kPanelHeight = 49;
  static constexpr int kStatusBarHeight = 24;

  // --- controls, named as the localiser knows them --------------------------
  QWidget* Panel1;
  QToolButton* SpeedButton1;  // the P toggle: "P+" / "P-"
  RadioGroup* RadioGroup1;    // the point the next click sets
  CheckBox* Advance;          // "->": a left click moves on to the next point
  QPushButton* BitBtn1;       // OK
  QPushButton* BitBtn2;       // Cancel
  RadioGroup* RadioGroup2;    // the lead pair
  QLabel* StatusBar1;         // the prompt
  QLabel* Label1;             // name of the top trace
  QLabel* Label2;             // name of the bottom trace
  StringGrid* StringGrid1;    // the interval table

  // --- handlers ---------------------------------------------------------------
  void FormPaint();
  // X, Y in client coordinates (the drawing area covers the whole client).
  void FormMouseDown(Qt::MouseButton button, int x, int y);
  void RadioGroup1Click();
  void SpeedButton1Click();
  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel

  // The points as display columns (P onset .. T end).
  const RefPointSet& EditPoints() const { return editPoints_; }
  // Whether the P toggle reads "P+".
  bool PWaveShown() const;
  // The picture as it stands, and the widget that shows it (the client area).
  QImage Picture() const;
  QWidget* Surface() const;
  int TraceRowHeight() const { return traceRowHeight_; }

 protected:
  void FormActivate() override;
  void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

 private:
  // Client-area y of a trace at column x (the column read inside the trace).
  int TraceY(const LeadSamples& trace, int minimum, int baseRow, int x) const;
  // The marker of column x above both traces, in the current pen.
  void DrawMarkerPair(int x);
  // Sets point `item` to column x as a click does: markers swapped in
  // not-xor mode, EditPoints and RefPoints updated.
  void MarkPoint(int item, int x);
  void ShowPrompt();
  void ShowRowLabels();
  void ShowIntervals(IntervalTableMode mode);
  // Painting's rule while the toggle reads "P-": P rows "-", P items give
  // way to QRS onset, the P points are 1 and 2.
  void ApplyNoPWave();
  void FitCanvas();
  void ShowPicture();
  void SurfaceResized();

  AppState& state_;
  RefPointSet editPoints_{1, 2, 1, 1, 1, 1};
  LeadSamples topTrace_{};
  LeadSamples bottomTrace_{};
  int topMinimum_ = 0;
  int bottomMinimum_ = 0;
  int traceRowHeight_ = 0;
  PictureSurface* surface_ = nullptr;
  std::unique_ptr<ImageCanvas> canvas_;
};

// Puts the window's texts (ReferentieFormTexts) for the running program on it.
void LocaliseReferentieForm(TForm& form, const AppState& state);

// The editor as the main window and the viewer open it: created, placed
// over the screen and titled by its localisation, shown modally, freed. The
// caller has loaded the record and filtered its leads. Returns the modal
// result.
int ShowReferenceEditor(AppState& state);

}  // namespace vantrel
