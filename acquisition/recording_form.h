#pragma once
// TRecordingForm: what the two recording windows (TOpnameForm for the serial
// recorder, TParOpnameForm for the parallel-port one) share: the picture the
// readers draw into, filling the client area; the controls both have, under
// the same names and texts (mode choice, "Save", "Show", Close, the battery,
// seconds and rate labels, the triple labels, the exercise entries' bottom
// panel, the timer); what the exercise mode shows; the entries a record takes;
// and the close routine, run by Close, by the close box and by the window's
// destruction. Each window makes its controls in its own order, on its own
// parents and at its own places, with the helpers below; what it does with a
// tick, a mode or a triple is its own.

#include <array>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "acquisition/frame_decoders.h"
#include "acquisition/recording_session.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "core/app_state.h"

namespace vantrel {

class TRecordingForm : public TForm {
  Q_OBJECT

 public:
  ~TRecordingForm() override;

  static constexpr int kEntryPanelHeight = 34;

  // The controls both windows have, named as the handlers and the localiser
  // know them.
  QPushButton* CloseSpeedButton;
  QLabel* Label13;              // battery
  QLabel* Label14;              // MON seconds
  QLabel* Label15;              // heart rate
  RadioGroup* RadioGroup1;      // "&ECG", "&MON"
  CheckBox* SaveCheckBox;       // "Save"
  RadioGroup* RadioGroup2;      // "Show": the lead triples
  std::array<QLabel*, 3> TripleLabels;  // Label10..Label12: the three leads of a triple
  QLabel* Label8;               // "Watt"
  QLineEdit* Edit1;             // workload
  QLabel* Label16;              // "RR"
  QLineEdit* Edit2;             // blood pressure, first number
  QLineEdit* Edit3;             // blood pressure, second number
  QLabel* Label17;              // "BESLUIT"
  QLineEdit* Edit4;             // conclusion
  Timer* Timer1;

  virtual void Timer1Timer() = 0;
  void CloseSpeedButtonClick();

  const ImageCanvas& Picture() const { return *canvas_; }

 protected:
  // labelPanelWidth: the strip at the right edge the bottom panel leaves free.
  TRecordingForm(AppState& state, int labelPanelWidth, QWidget* parent);

  // What the readers draw, as both windows draw it: strips erased in the
  // picture's colour, pixels set, the battery in Label13. How a window
  // follows the decoded frames is its own.
  class CanvasSink : public FrameSink {
   public:
    explicit CanvasSink(TRecordingForm& form) : form_(form) {}
    void EraseStrip(int xFrom, int xTo, int yTo) override;
    void PlotPixel(int x, int y, uint32_t colour) override;
    void ShowBattery(const BatteryLabel& label) override;

   private:
    TRecordingForm& form_;
  };

  // The controls both windows have, each made where the window calls for it
  // (the order of making is the order of the Tab key) on `parent` at
  // `place`. RadioGroup1: "&ECG" and "&MON" in `columns` columns, nothing
  // chosen.
  void MakeModeChoice(QWidget* parent, const QRect& place, int columns);
  // SaveCheckBox "Save", ticked, hidden.
  void MakeSaveBox(QWidget* parent, const QRect& place);
  // CloseSpeedButton "&Close".
  void MakeCloseButton(QWidget* parent, const QRect& place);
  // The choice of a lead triple: RadioGroup2 "Show" with the eight triples,
  // hidden, on the window at `place`; and TripleLabels (Label10..Label12),
  // hidden, on `labelParent` with `labelTexts` (placed by the window).
  void MakeTripleChoice(const QRect& place, QWidget* labelParent, const std::array<QString, 3>& labelTexts);

  // A label named `name` (no name: left unnamed).
  static QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent);
  // Label14 or Label15: hidden until the exercise mode, on yellow where
  // `yellow`.
  static QLabel* MakeRateLabel(const QString& name, const QString& text, bool yellow, QWidget* parent);

  // The bottom panel of the exercise entries, hidden: Label8 "Watt", Edit1,
  // Label16 "RR", Edit2, Edit3, Label17 "BESLUIT", Edit4 in a row.
  struct EntryPanelStyle {
    const char* name;
    int labelTop;    // the labels' top; the edit boxes' is 4
    int editHeight;
    bool filled;     // its own background over the picture
  };
  QWidget* MakeEntryPanel(const EntryPanelStyle& style);
  // Timer1, stopped, calling Timer1Timer.
  void MakeTimer(int intervalMs);

  // The exercise mode's controls (Close, "Save", the seconds and the rate,
  // "Show" with no item chosen, the bottom panel) shown, or hidden for an
  // ECG.
  void ShowExerciseControls(bool exercise);
  // Label17 in the exercise mode: text 16 of the language where
  // `fromStringTable`, else "Besluit" (Dutch, German) or "Conclusion"
  // (English, French); another language keeps it.
  void NameConclusion(bool fromStringTable);
  // Label17 as wide as its words (at least as designed), Edit4 after it.
  void FitConclusionLabel();
  static constexpr int kConclusionLabelWidth = 80;
  static constexpr int kConclusionEditGap = 4;
  // A record that cannot be stored (disk full, folder gone) would fail again
  // at every tick, and a recorder that fails would be reported at every
  // tick: the timer stops and the window offers Close.
  void StopTicks();
  // The session's tick, then the picture repainted. A record that cannot be
  // stored stops the ticks; its error goes on to the event barrier.
  template <class Session, class Inputs>
  auto TickSession(Session& session, const Inputs& inputs) {
    try {
      auto out = session.Tick(inputs);
      display_->update();
      return out;
    } catch (const PlatformError&) {
      StopTicks();
      throw;
    }
  }
  void ReportRejectedEntries(const QStringList& rejected);
  // The bottom panel's entries as a record takes them, with the rate shown.
  ExerciseEntries Entries() const;

  // The session's close and its messages; at most once.
  virtual void RunCloseRoutine() = 0;
  void FormClose(CloseAction& action) override;
  // For the window's destructor, while it is still the whole window.
  void CloseOnDestruction();
  void resizeEvent(QResizeEvent* event) override;

  AppState& state_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unique_ptr<FrameSink> sink_;
  PictureSurface* display_;
  bool activated_ = false;

 private:
  const int labelPanelWidth_;
  QWidget* entryPanel_ = nullptr;
};

}  // namespace vantrel
