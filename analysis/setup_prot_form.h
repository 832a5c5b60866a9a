#pragma once
// TSetupProtForm: the conclusion-protocol editor. Lists the pathologies of
// the protocol file in use (the setting "Protocol"), shows one at a time
// (formula lines and the 18 bounds), saves it back into its section or into
// another file, adds and deletes pathologies, switches to another file, and
// tries the pathology on the current record with every rewriting step of the
// formula shown (analysis/setup_prot_rules.h).
//
// The file is only ever changed through analysis/conclusion_protocol.h: a
// save rewrites the one pathology in place and keeps everything else of the
// file; what it refuses (a bound that is no integer, a name that cannot be a
// section, too many lines) is refused before anything is written. Whatever
// selects another entry of the list (a click, the keys, a typed letter)
// loads it and discards unsaved edits, so Delete, Clear and Save always act
// on the pathology the user sees selected.

#include <array>

#include "analysis/conclusion_protocol.h"
#include "core/app_state.h"
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace vantrel {

class ListBox;

class TSetupProtForm : public TForm {
  Q_OBJECT

 public:
  explicit TSetupProtForm(AppState& state, QWidget* parent = nullptr);

  // Makes MainMenu1..MainMenu4 (Taal 1..4) the window's menu; another value
  // keeps MainMenu1.
  void UseMenu(int taal);

  // --- handlers ------------------------------------------------------------------
  void ListSpeedButtonClick();    // ListBox1's selection moved: loads that pathology
  void SaveSpeedButtonClick();    // File / Save
  void SaveButtonClick();         // File / Save as
  void LoadButtonClick();         // File / Load
  void AddButtonClick();          // Pathology / Add
  void DeleteSpeedButtonClick();  // Pathology / Delete
  void OkBitBtnClick();           // File / Quit
  void ExecuteButtonClick();
  void ClearButtonClick();

  // The editor's content as a pathology: Edit19's name, Memo1's lines as
  // typed, the 18 bound edits.
  ConclusionPathology EditedPathology() const;
  // Memo1's lines (none for an empty memo).
  QStringList FormulaLines() const;

  // --- controls, named as the handlers and the localiser know them ---------------
  std::array<QMenuBar*, 4> MainMenus{};  // MainMenu1 .. MainMenu4
  ListBox* ListBox1;                     // pathology names, sorted
  QLabel* Label1;                        // "File"
  QLabel* Label13;                       // the protocol file in use
  QLabel* Label2;                        // "Pathology"
  QLineEdit* Edit19;                     // the pathology's name
  QLabel* Label12;                       // "Formula"
  QPlainTextEdit* Memo1;                 // formula lines
  QLabel* Label3;                        // "Property"
  std::array<QLineEdit*, kBoundKeys> BoundEdits{};  // Edit1 .. Edit18 = E1 .. E18
  QPushButton* ExecuteButton;
  QPushButton* ClearButton;
  QPlainTextEdit* Memo2;  // the trial's steps

 protected:
  void FormActivate() override;

 private:
  void BuildMenus();
  void BuildControls();
  // Refills ListBox1 from the file in use, selecting nothing; returns what
  // was read.
  ConclusionProtocol FillList();
  // Shows the names with one selected (-1: none), loading nothing: the
  // editor already holds what the list then shows.
  void SetList(const QStringList& names, int selected);
  void LoadPathology(const QString& name);
  void ClearFormulaAndBounds();
  // The editor's pathology saved (Save) into the file in use or (Save as)
  // into `toFile`; nothing when the editor holds no pathology and no name.
  void SaveEdited(const QString& toFile = QString());

  AppState& state_;
  // The entry whose pathology the editor holds (loaded, added or saved): the
  // section a save replaces. Empty when it holds none, after another file
  // was loaded or a pathology deleted.
  QString heldEntry_;
};

// Where the editor is opened from: the main window's Setup menu, or the
// protocol window's menu (whose formula label reads "FORMULA" in English).
enum class SetupProtOrigin { MainWindow, ProtocolWindow };

// Creates the editor at (0, 0) with the screen's size, its menu for Taal,
// localised, shows it modally and frees it.
void OpenSetupProtForm(AppState& state, SetupProtOrigin origin);

}  // namespace vantrel
