#pragma once
// TTERMINAL: the main window, the only window that lives for the whole run.
// It holds the recording grid EcgList, the hidden statistics grid EcgList2,
// the four search boxes, the tool buttons and the main menu of the current
// language, and runs the creation and activation steps. The steps themselves
// are in app/main_window_logic.h; commands whose windows live in other
// files go through app/main_commands.h.

#include <map>
#include <vector>

#include <QFont>
#include <QString>

#include "platform/form.h"
#include "core/app_state.h"
#include "app/main_menu_table.h"
#include "app/main_window_host.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace vantrel {

class StringGrid;
struct GridSelection;

class TTERMINAL : public TForm, public MainWindowHost {
  Q_OBJECT

 public:
  explicit TTERMINAL(AppState& state, QWidget* parent = nullptr);
  ~TTERMINAL() override;

  AppState& State() { return state_; }

  // Controls (named as in the original's form).
  StringGrid* EcgList = nullptr;
  StringGrid* EcgList2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QToolButton* RecSpeedButton = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QToolButton* SpeedButton9 = nullptr;
  QToolButton* SpeedButton5 = nullptr;
  QToolButton* SpeedButton10 = nullptr;
  QToolButton* SpeedButton11 = nullptr;
  QToolButton* ManySpeedButton = nullptr;
  QToolButton* PrintSpeedButton = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // "PDF", with its pop-up menu
  QToolButton* UpdateSpeedButton = nullptr;
  QToolButton* SpeedButton8 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton6 = nullptr;
  // Vantrel16's own buttons (view, setup and quit under their own names, and
  // "Advanced", which starts the main program); the buttons a program lacks
  // are not created and stay nullptr (app/main_menu_table.h,
  // MainToolButtons).
  QToolButton* ViewSpeedButton = nullptr;
  QToolButton* SetupSpeedButton = nullptr;
  QToolButton* StopSpeedButton = nullptr;
  QToolButton* AdvancedSpeedButton = nullptr;
  QMenuBar* MainMenu = nullptr;
  // Maintenance buttons that are never shown: the comparator calibration,
  // the filter test window, the largest step of lead II and the start of the
  // parallel-port program (none of them in Vantrel16).
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* SpeedButton3 = nullptr;

  // The main menu and caption (and in Vantrel16 the help file) of the
  // current Taal; any other value keeps what is shown.
  void SetMenuLanguage();
  // Hints (and Vantrel16's button captions), search-box texts and grid
  // titles of the current language.
  void LocaliseMainForm();
  // SetMenuLanguage, then LocaliseMainForm.
  void ApplyLanguage() override {
    SetMenuLanguage();
    LocaliseMainForm();
  }
  // Protocol, comparator and vector commands follow AnalysisEnabled.
  void EnableAnalysisCommands() override;
  // The items the loader enables for recordings of two records or more.
  void SetLongRecordingCommandsEnabled(bool enabled);
  // Loads the recording of the selected grid row (or the one named on the
  // command line) and enables the long-recording items by it. False when
  // there was nothing to load ("No ecg found", or a file too short).
  bool LoadClick() override;
  // The same for the recording file at hostPath.
  bool LoadFile(const QString& hostPath) override;

  // Fills EcgIndexList (MIJNPAT, or the recording files) and the grid.
  void InitialiseData() override;
  void SelectGridRow(int row) override;
  int SelectedGridRow() const override;
  void RunActivation() override { FormActivate(); }
  void ShowStatistics(const std::vector<int>& rows, const QString& label) override;
  // A click on the statistics grid selects that patient's first row in the
  // recording grid.
  void EcgList2Click();
  // Shows EcgIndexList in the grid, one row per line after the title row.
  void FillRecordingGrid();
  // A change of the index replaced EcgIndexList (`before` is the list the
  // grid showed): the grid shows the new list, the selection on the
  // recording it was on when that is still listed.
  void ShowReplacedIndexList(const QStringList& before);
  void ApplyLayout();

  // The handlers of the commands (menu items, buttons, keys).
  void RunCommand(MainCommand command);
  void UpdateSpeedButtonClick() override;  // Reindex
  void StoppenClick() override;            // Quit
  void ListBox1DblClick();        // grid double-click and Enter
  void OpnameClick() { RunCommand(MainCommand::OpnameClick); }
  void Delete1Click() { RunCommand(MainCommand::Delete1Click); }
  void ViewClick() { RunCommand(MainCommand::ViewClick); }
  void RefClick() { RunCommand(MainCommand::RefClick); }
  void ComparatorClick() { RunCommand(MainCommand::ComparatorClick); }
  void ProtocolClick() { RunCommand(MainCommand::ProtocolClick); }
  void SpeedButton11Click() { RunCommand(MainCommand::SpeedButton11Click); }
  void PrintSpeedButtonClick();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void SpeedButton3Click();
  void AdvancedSpeedButtonClick();
  void PDF5sec1Click() { RunCommand(MainCommand::PDF5sec1Click); }
  void SetupClick() { RunCommand(MainCommand::SetupClick); }
  void ManySpeedButtonClick() { RunCommand(MainCommand::ManySpeedButtonClick); }
  void SpeedButton2Click() { RunCommand(MainCommand::SpeedButton2Click); }

  // The search boxes: box 1 selects the first row whose last name holds its
  // text; boxes 2 to 4 search first name, birth date and number from line
  // SearchStartIndex on (row 1 when nothing matches).
  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
  // Enter moves to the grid; in boxes 2 to 4 Up searches again from the
  // first line and Down from the line after the selected row.
  void EditKeyDown(QLineEdit* box, int key);
  // Puts `name` into box 1 and runs its search.
  void SearchLastName(const QString& name) override;

  // The grid's pop-up menu and the PDF button's pop-up menu.
  QMenu* GridPopup() const { return gridPopup_; }
  QMenu* PdfPopup() const { return pdfPopup_; }

  // True while FormActivate runs (a modal window it opened re-activates the
  // main window; that nested activation refreshes but opens no window).
  bool Activating() const { return activationDepth_ > 0; }

 protected:
  void FormCreate() override;
  void FormShow() override;
  void FormActivate() override;
  void FormClose(CloseAction& action) override;
  bool FormCloseQuery() override { return true; }
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Reindex and Quit from their buttons go through the dispatcher like every
  // other command.
  void ReindexButtonClick() { RunCommand(MainCommand::UpdateSpeedButtonClick); }
  void QuitButtonClick() { RunCommand(MainCommand::StoppenClick); }
  void BuildMenu(const MainMenuDef& menu);
  void ShowMessages(const QStringList& messages);
  void EcgListKeyDown(int key, bool& handled);
  void FieldSearch(QLineEdit* box);
  void AddToolButton(const ToolButtonDef& def);
  void LayOutToolButtons(int top, int windowWidth);
  // Selects SetPosRow; a row past the grid is ignored and said once.
  void SelectSetPosRow();
  // Search box 1's search; true when it selected a row.
  bool SelectLastNameRow();
  // SearchLastName, telling whether the name is listed and now selected.
  bool LookUpLastName(const QString& name);
  // The selected row and the line of `shown` (the list the grid shows) on it.
  GridSelection Selection(const QStringList& shown) const;

  AppState& state_;
  int activationDepth_ = 0;
  // The run's first activation has begun: the later ones keep the user's
  // recording.
  bool activatedBefore_ = false;
  // Set once the window is closing: the view's windows going away hand the
  // activation back to it, which must then open nothing.
  bool closing_ = false;
  bool setPosReported_ = false;
  // What the work folder's check said last (WorkDirAccessMessage): each
  // activation checks again, and a message is shown when it changes, never
  // again at the activation its own box hands back.
  QString workDirAccessSaid_;
  struct ToolButton {
    QToolButton* button;
    ToolButtonDef def;
    QFont designedFont;  // what a narrow button's caption shrinks from
  };
  std::vector<ToolButton> toolButtons_;
  std::vector<QAction*> analysisActions_;
  std::vector<QAction*> longRecordingActions_;
  QMenu* gridPopup_ = nullptr;
  QMenu* pdfPopup_ = nullptr;
  int builtMenuTaal_ = 0;  // the language whose menu the bar holds; 0 none
};

// The start of a program without its message loop: creates the main window
// (FormCreate) and shows it full screen, which runs its first activation.
// RunProgram and the start-up tests both go through it.
std::unique_ptr<TTERMINAL> StartMainWindow(AppState& state);

}  // namespace vantrel
