#pragma once
// The main window's menus as data: one main menu per language (MainMenu1
// Dutch, MainMenu2 German, MainMenu3 English, MainMenu4 French), the grid's
// pop-up menu and the PDF button's pop-up menu, for each of the three
// programs. The main window builds its menus from these tables; captions are
// fixed per menu, not taken from the string table.

#include <optional>
#include <vector>

#include <QString>

#include "core/app_state.h"

namespace vantrel {

// The handlers of the main window that menu items call, named as the
// handlers are.
enum class MainCommand {
  None,  // the item exists but does nothing
  OpnameClick,
  Delete1Click,
  Export1Click,
  Importeren1Click,
  ExporterennaarClick,
  UpdateSpeedButtonClick,
  StoppenClick,
  ViewClick,
  RefClick,
  ComparatorClick,
  ProtocolClick,
  SpeedButton11Click,
  PrintenClick,
  Ecg5sec1Click,
  Average1Click,
  Condens1Click,
  PDF27sec1Click,
  PDF5sec1Click,
  PDFCondens1Click,
  Start1Click,
  Stop2Click,
  SetupClick,
  Comport1Click,
  Taal1Click,
  Directory1Click,
  SetupPrinter1Click,
  SetupProtocol1Click,
  Interface1Click,
  Gebruikers1Click,
  Onlinehandleiding1Click,
  Website1Click,
  Onlinebibliotheek1Click,
  Emailons1Click,
  Author1Click,
  SpeedButton2Click,
  ManySpeedButtonClick,
};

// Every command but None, in declaration order.
const std::vector<MainCommand>& AllMainCommands();
// The handler's name ("OpnameClick"); "" for None.
const char* MainCommandName(MainCommand command);

// What decides whether an item is enabled.
enum class EnableRule {
  Always,           // stays enabled
  AnalysisEnabled,  // follows AnalysisEnabled (EnableAnalysisCommands)
  LongRecording,    // enabled by the loader when the recording holds two records or more
};

struct MenuItemDef {
  QString caption;  // as shown; "&" marks the accelerator
  MainCommand command = MainCommand::None;
  int functionKey = 0;  // 1 to 12 for F1 to F12; 0 none
  int helpContext = 0;  // 0 none
  QString name;         // object name the enabling code finds the item by; empty when none
  EnableRule enable = EnableRule::Always;
};

struct MenuDef {  // one top-level menu with its items
  QString caption;
  int helpContext = 0;
  std::vector<MenuItemDef> items;
};

struct MainMenuDef {
  int taal = 0;   // 1 to 4
  QString name;   // "MainMenu1" to "MainMenu4"
  std::vector<MenuDef> menus;
};

// The four language menus of a program, Dutch first.
const std::vector<MainMenuDef>& MainMenus(Build build);
// The menu shown for `taal`; nothing for a value outside 1 to 4 (the window
// then keeps the designed English menu).
std::optional<MainMenuDef> MainMenuFor(Build build, int taal);

struct PopupItemDef {
  QString caption;  // the same in every language
  MainCommand command = MainCommand::None;
};

// The recording grid's pop-up menu.
const std::vector<PopupItemDef>& GridPopupMenu(Build build);
// The PDF tool button's pop-up menu (empty in Vantrel16, which has no PDF button).
const std::vector<PopupItemDef>& PdfButtonPopupMenu(Build build);

}  // namespace vantrel
