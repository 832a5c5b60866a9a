#pragma once
// The main window's menus as data: one main menu per language (MainMenu1
// Dutch, MainMenu2 German, MainMenu3 English, MainMenu4 French), the grid's
// pop-up menu and the PDF button's pop-up menu, for each of the three
// programs. The main window builds its menus from these tables; captions are
// fixed per menu, not taken from the string table.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include <QString>

#include "core/app_state.h"

namespace vantrel {

// The handlers of the main window that menu items call, named as the
// handlers are. The one list: the enum, AllMainCommands and MainCommandName
// all come from it, so a command added here is in all three.
#define VANTREL_MAIN_COMMANDS(X) \
  X(OpnameClick) \
  X(Delete1Click) \
  X(Export1Click) \
  X(Importeren1Click) \
  X(ExporterennaarClick) \
  X(UpdateSpeedButtonClick) \
  X(StoppenClick) \
  X(ViewClick) \
  X(RefClick) \
  X(ComparatorClick) \
  X(ProtocolClick) \
  X(SpeedButton11Click) \
  X(PrintenClick) \
  X(Ecg5sec1Click) \
  X(Average1Click) \
  X(Condens1Click) \
  X(PDF27sec1Click) \
  X(PDF5sec1Click) \
  X(PDFCondens1Click) \
  X(Start1Click) \
  X(Stop2Click) \
  X(SetupClick) \
  X(Comport1Click) \
  X(Taal1Click) \
  X(Directory1Click) \
  X(SetupPrinter1Click) \
  X(SetupProtocol1Click) \
  X(Interface1Click) \
  X(Gebruikers1Click) \
  X(Onlinehandleiding1Click) \
  X(Website1Click) \
  X(Onlinebibliotheek1Click) \
  X(Emailons1Click) \
  X(Author1Click) \
  X(SpeedButton2Click) \
  X(ManySpeedButtonClick)

enum class MainCommand {
  None,  // the item exists but does nothing
#define VANTREL_COMMAND_VALUE(name) name,
  VANTREL_MAIN_COMMANDS(VANTREL_COMMAND_VALUE)
#undef VANTREL_COMMAND_VALUE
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
  QString name;         // object name the enabling code finds the item by; empty when none
  EnableRule enable = EnableRule::Always;
};

struct MenuDef {  // one top-level menu with its items
  QString caption;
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

// What a tool button calls: a command of the menus, or one of the main
// window's own buttons.
enum class ToolButtonCall {
  Command,                  // ToolButtonDef::command
  PrintSpeedButtonClick,    // the layout chooser after the automatic protocol
  AdvancedSpeedButtonClick, // starts the sibling program on the selected row
};

struct ToolButtonDef {
  QString name;     // object name ("RecSpeedButton")
  QString caption;  // the designed face
  MainCommand command = MainCommand::None;
  ToolButtonCall call = ToolButtonCall::Command;
  int hintText = 0;   // the hint is LoadCaption(hintText); 0: fixedHint
  QString fixedHint;  // the hint in every language (empty: none)
  // The face by Taal 1 to 4 (any other value keeps `caption`); all empty:
  // the face shows the hint's words while the language has them.
  std::array<QString, 4> captions;
  // A fixed place: left edge and width in pixels; width 0 lays the button
  // out in one row with the others.
  int left = 0;
  int width = 0;
  bool emphasised = false;  // green bold 19-pixel serif face

  bool Worded() const {
    return std::any_of(captions.begin(), captions.end(), [](const QString& c) { return !c.isEmpty(); });
  }
};

// The main window's tool buttons, left to right.
const std::vector<ToolButtonDef>& MainToolButtons(Build build);
// The height of a tool button with a fixed place.
inline constexpr int kFixedToolButtonHeight = 33;

// Whether the program has `command`: an item of one of its four menus or of
// its grid pop-up menu, or a tool button. The dispatcher runs no other.
bool ProgramHasCommand(Build build, MainCommand command);

}  // namespace vantrel
