#pragma once
// TViewForm: the recording viewer. A thin window over display/view_drawing
// and display/view_commands: it draws the current layout into an image that
// it shows, with a control panel over the top of the picture, the layout
// menu, paging by scroll bar, keys and mouse.
//
// The geometry rules of the multi-window view (print menus when narrower
// than 4/5 of the screen, refreshing the neighbours when lower than 4/5, the
// protocol window measuring after "Ref" when narrower than 3/4) use the size
// our code gave the window (TForm::Width/Height), whatever a window manager
// made of it.
//
// Vantrel16's viewer is this window with a smaller menu and without the
// sensitivity spin (ProgramProfile::viewerHasOwnMenu), and its "Ref" loads
// the record again and has the protocol window measure
// (ProgramProfile::viewerRefRemeasures).

#include <memory>
#include <optional>

#include <QImage>
#include <QString>

#include "display/viewer_services.h"
#include "platform/event_barrier.h"
#include "platform/form.h"
#include "core/app_state.h"
#include "core/settings_keys.h"
#include "core/window_registry.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollBar;
class QAbstractButton;
class QWidget;

namespace vantrel {

class CheckBox;
class ImageCanvas;
class PictureSurface;
class SpinButton;
struct ViewOptions;

class TViewForm : public TForm {
  Q_OBJECT

 public:
  explicit TViewForm(AppState& state, QWidget* parent = nullptr);
  ~TViewForm() override;

  // What the opener provides (loader, neighbour windows, other layouts).
  ViewerServices& Services() { return services_; }

  // --- handlers, callable by other windows as in the original ---------------
  // Redraws the current layout from a freshly loaded record.
  void FormPaint();
  // OK / Quit: writes the options, keeps this record for comparison, closes.
  void SpeedButton14Click();
  // x, y in the picture's coordinates.
  void FormMouseDown(Qt::MouseButton button, int x, int y);
  void ScrollBar1Change();
  void ScrollBar1Scroll();
  void LayoutMenuClick(int viewMode);
  void CheckBox2Click();
  void FilterCheckBoxClick();
  void PlusClick();
  void DikteButtonClick();
  void SpeedButton19Click();  // grid colour
  void SpeedButton20Click();  // trace colour
  void SpeedButton21Click();  // background
  void SpeedButton1Click();   // comparison colour
  void AVERAGE1Click();
  // The print and PDF menus' items, by the window each opens (Ecg1Click,
  // Ecg6secClick, Ecg10sec1Click, AverageEcg1Click, Average2Click,
  // Condens1Click, Preview1Click, PDF25sec1Click, Preview2Click,
  // Average3Click, Condens2Click); the page is shown afresh afterwards, since
  // a page may move PageOffset or RecordIndex.
  void OutputClick(CommandWindow window);
  void SelectPrint1Click();  // "Select Printer"
  void Ref1Click();
  void Extract1Click();
  // The hidden screen copy to the printer.
  void Button3Click();
  void ST601Click();
  void ST801Click();
  void SpinButton1DownClick();
  void SpinButton1UpClick();

  // --- controls ---------------------------------------------------------------
  QScrollBar* ScrollBar1() const { return scrollBar1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  CheckBox* VorigeCheckBox() const { return vorigeCheckBox_; }
  CheckBox* CheckBox2() const { return checkBox2_; }
  CheckBox* FilterCheckBox() const { return filterCheckBox_; }
  QAbstractButton* DikteButton() const { return dikteButton_; }
  QAbstractButton* Plus() const { return plus_; }
  QAbstractButton* SpeedButton19() const { return speedButton19_; }
  QAbstractButton* SpeedButton20() const { return speedButton20_; }
  QAbstractButton* SpeedButton21() const { return speedButton21_; }
  QAbstractButton* SpeedButton1() const { return speedButton1_; }
  QAbstractButton* Button1() const { return button1_; }
  QAbstractButton* SpeedButton14() const { return speedButton14_; }
  QAbstractButton* Button3() const { return button3_; }
  // nullptr in the smaller viewer (ProgramProfile::viewerHasOwnMenu).
  SpinButton* SpinButton1() const { return spinButton1_; }
  QLineEdit* Edit1() const { return edit1_; }
  QMenuBar* MainMenu1() const { return mainMenu1_; }
  // A menu item by its name ("D1V62", "Print1", "Condens2", ...), or nullptr.
  QAction* MenuItem(const QString& name) const;
  // The top-level items of the main menu in order.
  QList<QAction*> TopMenuItems() const;

  // The picture as last drawn.
  QImage Picture() const;
  // The area the picture covers (the client area below the menu).
  QWidget* Surface() const;

  int TimeBase() const { return timeBase_; }
  int ViewMagnitude() const { return viewMagnitude_; }
  int FilterKind() const { return filterKind_; }
  ViewOptions CurrentViewOptions() const;

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void FormClose(CloseAction& action) override;
  void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

 private:
  void BuildMenu();
  void BuildPanel();
  void ApplyControlStates();
  void ChooseColor(int& setting, const SettingKey& key, bool contrast);
  void ShowFrequencySensitivity();
  void SurfaceResized();
  // In the multi-window view the rhythm strip and the protocol window follow
  // the viewer: after every page move, and whenever the record it shows is
  // another than before, whatever changed it (a print or PDF command that
  // read other records, the reference editor).
  void ShowNeighbours(bool pageMoved);

  AppState& state_;
  ViewerServices services_;
  int timeBase_ = 10;
  int viewMagnitude_ = 35;
  int filterKind_ = 1;
  bool painted_ = false;
  // The record the neighbours were last shown (none before the first paint).
  std::optional<int> shownRecord_;
  // Settings writes (colours, options): a file that cannot be written is
  // reported once and never keeps the window open.
  ReportFirstError settingsWrites_;

  QMenuBar* mainMenu1_ = nullptr;
  PictureSurface* surface_ = nullptr;
  QWidget* panel1_ = nullptr;
  QScrollBar* scrollBar1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  CheckBox* vorigeCheckBox_ = nullptr;
  CheckBox* checkBox2_ = nullptr;
  CheckBox* filterCheckBox_ = nullptr;
  QAbstractButton* dikteButton_ = nullptr;
  QAbstractButton* plus_ = nullptr;
  QAbstractButton* speedButton19_ = nullptr;
  QAbstractButton* speedButton20_ = nullptr;
  QAbstractButton* speedButton21_ = nullptr;
  QAbstractButton* speedButton1_ = nullptr;
  QAbstractButton* button1_ = nullptr;
  QAbstractButton* speedButton14_ = nullptr;
  QAbstractButton* button3_ = nullptr;
  SpinButton* spinButton1_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  std::unique_ptr<ImageCanvas> canvas_;
};

// The viewer's texts in language `taal` (captions as stored, hints without
// their first "&").

// The full-screen viewer as the main window opens it: ViewMode 20, placed at
// (0, 0) with the screen's size, localised, shown modally. The caller has
// loaded the record; the viewer's print, PDF and "Ref" commands load that
// file again, by its path (WithLoadedRecordingForCommands). Returns the modal
// result.
int OpenViewer(AppState& state, const ViewerServices& services = {});

// The viewer of the multi-window view: ViewMode 20, at (0, 0), W × 2 / 3 wide
// and H × 6 / 8 high, its OK and close buttons hidden (it leaves the view
// only through its menu), localised and shown non-modally. Its repaint,
// comparison box and OK handler become the view's links (core/multi_view.h)
// while it exists. The handle owns the window.
std::shared_ptr<OwnedForm<TViewForm>> ShowMultiViewViewer(AppState& state, const ViewerServices& services);

// Puts the window's texts (ViewFormTexts) for the running program on it.
void LocaliseViewForm(TForm& form, const AppState& state);

}  // namespace vantrel
