#pragma once
// TProtocolForm: the protocol window. Every activation measures the current
// record afresh (analysis/protocol_measures.h) and fills the list of the
// selected tab: the hints (analysis/hint_rules.h) or the conclusions. From
// its menu (in the programs whose window has one, with the comparator
// button: ProtocolWindowProfile) it opens the threshold grid and the
// measured-values table; in the
// side-by-side view a click on a hint shows that hint's segment in the
// viewer, through the highlight state of AppState.
//
// Automatic mode: the opener enables Timer1 (300 ms) before showing the
// window; its first tick confirms the window, and the timer never ticks
// again, whatever the confirmation did.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QString>

#include "analysis/conclusion_protocol.h"
#include "analysis/protocol_confirmation.h"
#include "analysis/protocol_measures.h"
#include "analysis/protocol_window_rules.h"
#include "core/app_state.h"
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace vantrel {

class ListBox;
class TabSet;
class Timer;

class TProtocolForm;

// What the protocol window needs of other windows and routines; an empty
// entry does nothing.
struct ProtocolServices {
  // The confirmation (OK and the automatic tick): writes what the user
  // accepted into the recording and the report files, before the window
  // closes. An error it throws keeps the window open.
  std::function<void(TProtocolForm&)> confirm;
  // Finds and stores the reference points of a record that has none (stored
  // QRS onset below 10) before it is measured (PrepareProtocolPoints). Empty:
  // such a record is measured as it stands and gets no conclusion.
  std::function<void(AppState&)> detectReferencePoints;
  // In the side-by-side view: repaints the viewer after a hint click.
  std::function<void()> repaintViewer;
  // In the side-by-side view: closes the viewer and the rhythm window when
  // the protocol is cancelled.
  std::function<void()> closeNeighbours;
  // In the side-by-side view: a comparator result tab loaded its library
  // recording into CompareLeadBuffers; the viewer, when visible, ticks its
  // comparison box and repaints.
  std::function<void()> showComparison;
  // In the side-by-side view: makes the recording the view works on the
  // loaded file again, before the comparator's closing step writes into it.
  std::function<void(AppState&)> pointAtRecording;
};

// The three fixed tabs; the comparator's result tabs follow them.
enum ProtocolTab : int { kTabConclusions = 0, kTabHints = 1, kTabPersonal = 2 };

class TProtocolForm : public TForm {
  Q_OBJECT

 public:
  static constexpr int kTimerInterval = 300;

  explicit TProtocolForm(AppState& state, QWidget* parent = nullptr);
  ~TProtocolForm() override;

  ProtocolServices& Services() { return services_; }

  // Makes MainMenu1..MainMenu4 (Taal 1..4) the window's menu; another value
  // keeps MainMenu1.
  void UseMenu(int taal);
  // Sizes the tab set, the two lists and the memo.
  void ApplyLayout(const ProtocolWindowLayout& layout);
  // Arranges the controls for the multi-window view and shows the
  // comparator button.
  void ApplyMultiViewLayout(const MultiViewProtocolLayout& layout);
  // Whether the window confirms itself (Timer1 enabled).
  void SetAutomatic(bool automatic);

  // --- handlers ------------------------------------------------------------------
  void ArrowBitBtnClick();
  void HelpBitBtnClick();
  void OKBitBtnClick();
  void CancelBitBtnClick();
  void Setup1Click();  // "Conclusion": the conclusion-protocol editor
  void Hints1Click();  // "Hints": the threshold grid
  void Value1Click();  // "Values": the measured-values table
  void ListBox1Click();  // its selection moved (a click, the keys)
  void TabSet1Change(int newTab, bool& allowChange);
  void TabSet1Click();
  void Timer1Timer();
  // Rewrites Protocol.txt alone from what the window shows (the side-by-side
  // view's print and PDF commands); the window stays open.
  void InvisibleButtonClick();
  void CompClick();  // the comparator, run at once; its results become tabs "1" .. "10"
  void Memo1DblClick() {}

  // The confirmation proper (the registered confirm service): the record
  // rewrite and the report files (analysis/protocol_confirmation.h), then the
  // remembered tab. Empty patient edits show "-" once the record took it.
  void Confirm();
  // What the window holds, as the report files take it.
  ProtocolReport Report() const;

  // What the last activation measured.
  const ProtocolValues& Values() const { return values_; }

  // --- controls, named as the handlers and the localiser know them ---------------
  std::array<QMenuBar*, 4> MainMenus{};  // MainMenu1 .. MainMenu4
  std::array<QLabel*, 8> ValueLabels{};  // Label1 .. Label8 ("Fr", "AS P", "QRS", "T", "PQ", ...)
  std::array<QLineEdit*, 8> ValueEdits{};  // Edit1 .. Edit8
  QLineEdit* Edit11;   // last name
  QLineEdit* Edit113;  // first name
  QLineEdit* Edit15;   // birth date
  QLineEdit* Edit17;   // number
  QLineEdit* Edit13;   // the doctor (record text line 11)
  QLabel* Label9;      // "Personal conclusion"
  QLabel* Label10;     // "NAME"
  QLabel* Label12;     // "BIRTHDATE"
  QLabel* Label14;     // "Dokter"
  QPlainTextEdit* Memo1;
  TabSet* TabSet1;
  ListBox* ListBox1;      // the list of the selected tab
  QListWidget* ListBox2;  // one detail line per entry of ListBox1
  QListWidget* ListBox3;  // hidden: the sections of the conclusion protocol
  QPushButton* ArrowBitBtn;
  QPushButton* HelpBitBtn;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;
  QPushButton* Comp;             // the comparator (side-by-side view only)
  QPushButton* InvisibleButton;  // hidden
  Timer* Timer1;

 protected:
  void FormActivate() override;

 private:
  void BuildMenus();
  void BuildControls();
  void ShowPatient();
  // Memo1 for the record loaded now (see conclusionRecord_).
  void ShowConclusion();
  void ShowValues();
  void FillHints();
  void SelectConclusions();
  void ApplyCanvasColour();
  void Reactivate();

  AppState& state_;
  ProtocolServices services_;
  ProtocolValues values_;
  // The conclusion protocol as the last activation read it.
  ConclusionProtocol protocol_;
  // Set while the activation selects the remembered tab: the tab handler
  // runs the activation once more, and that run must not select again.
  bool selectingStoredTab_ = false;
  // The conclusion box belongs to one record: RecordIndex when it was last
  // filled (none before the first activation). Filled from that record once
  // and kept, with what the user types, while the window shows it; emptied
  // and filled afresh when the record measured is another one (the view's
  // viewer paged, or its print and PDF commands read other records), so
  // OK never writes one record's lines into another.
  std::optional<int> conclusionRecord_;
  // Memo1 as the record filled it: anything else is the user's.
  QString filledConclusion_;
  // What the user typed for records the window has left, by record: shown
  // again when it comes back to one.
  QHash<int, QString> typedConclusions_;
  // Each record as the window's entries were taken from it, when its
  // conclusion box was filled: what another program stores into it later is
  // told apart from what the user typed, however often the record is read
  // again for showing meanwhile (core/record_update.h).
  QHash<int, std::shared_ptr<const AppState::LoadedRecording>> readAs_;
};

enum class ProtocolMode { Interactive, Automatic };

// The protocol window as the main window's protocol, print and PDF commands
// open it: placed from the screen size, its menu for Taal, its lists and memo
// sized, localised, the comparator button hidden, shown modally (confirming
// itself in automatic mode). Returns the modal result.
int OpenProtocolWindow(AppState& state, ProtocolMode mode, const ProtocolServices& services = {});

// The protocol window of the multi-window view: its menu for Taal, placed
// and arranged (MultiViewProtocolLayoutFor), localised and shown non-modally;
// its activation measures the record. The handle owns the window.
std::shared_ptr<OwnedForm<TProtocolForm>> ShowMultiViewProtocolWindow(AppState& state,
                                                                       const ProtocolServices& services);

}  // namespace vantrel
