/*
 * Checks the tables that describe the main window's menus. For each build, MainMenus gives four
 * menus, one per language number (taal) 1 to 4. Each menu holds top-level MenuDef entries, and
 * each of those holds MenuItemDef items with a caption, a command, a function key, a name and an
 * enable rule. ItemsOf flattens one menu into its items. CommandsOf, KeysOf and FindItem then turn
 * those items into a command set, a key map or a caption lookup, which the tests compare with
 * expected values. Command names and the pop-up menus are checked separately.
 */
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "app/main_menu_table.h"

namespace vantrel {
namespace {

using C = MainCommand;
// The three builds that the per-build loops cover; each build's menus differ, so every check is
// repeated for all three.
constexpr Build kBuilds[] = {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16};

// Pointers into `menu` itself, in menu order and then item order, so they stay valid only as long
// as `menu` does.
std::vector<const MenuItemDef*> ItemsOf(const MainMenuDef& menu) {
  std::vector<const MenuItemDef*> items;
  for (const MenuDef& top : menu.menus)
    for (const MenuItemDef& item : top.items) items.push_back(&item);
  return items;
}

// A set, so a command bound by two items counts once; items bound to C::None (present but inert,
// such as "Drucker") are left out, so they never make up for a missing command.
std::set<C> CommandsOf(const MainMenuDef& menu) {
  std::set<C> commands;
  for (const MenuItemDef* item : ItemsOf(menu))
    if (item->command != C::None) commands.insert(item->command);
  return commands;
}

// Key 0 means the item has no function key. A repeated key would keep the later item's command,
// but EveryItemIsWellFormed checks that keys are distinct within a menu.
std::map<int, C> KeysOf(const MainMenuDef& menu) {
  std::map<int, C> keys;
  for (const MenuItemDef* item : ItemsOf(menu))
    if (item->functionKey != 0) keys[item->functionKey] = item->command;
  return keys;
}

// An exact match, so the caption must include its '&' marker and any trailing spaces ("Exportieren
// " has two). The first match in item order wins, and nullptr means no item has that caption.
const MenuItemDef* FindItem(const MainMenuDef& menu, const QString& caption) {
  for (const MenuItemDef* item : ItemsOf(menu))
    if (item->caption == caption) return item;
  return nullptr;
}

// C::None's name is expected to be empty, so the loop's non-empty check passing means
// AllMainCommands leaves None out.
TEST(MainCommands, NamesAreTheHandlerNamesAndDistinct) {
  std::set<std::string> names;
  for (C command : AllMainCommands()) {
    const std::string name = MainCommandName(command);
    EXPECT_FALSE(name.empty());
    // insert().second is false for a name already seen, and the streamed name shows which command
    // repeats.
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_STREQ(MainCommandName(C::None), "");
  EXPECT_STREQ(MainCommandName(C::OpnameClick), "OpnameClick");
  EXPECT_STREQ(MainCommandName(C::PDFCondens1Click), "PDFCondens1Click");
  EXPECT_STREQ(MainCommandName(C::ManySpeedButtonClick), "ManySpeedButtonClick");
}

TEST(MainMenus, EveryItemIsWellFormed) {
  const std::set<C> known(AllMainCommands().begin(), AllMainCommands().end());
  for (Build build : kBuilds) {
    const auto& menus = MainMenus(build);
    // Exactly four menus per build, where menus[taal - 1] is language taal's menu.
    ASSERT_EQ(menus.size(), 4u);
    // Declared outside the language loop, so an item name must be unique across all four menus of
    // a build, not only within one.
    std::set<QString> names;  // the four menus live in one window
    for (int taal = 1; taal <= 4; ++taal) {
      const MainMenuDef& menu = menus[taal - 1];
      SCOPED_TRACE(menu.name.toStdString() + " of " + BuildName(build).toStdString());
      EXPECT_EQ(menu.taal, taal);
      EXPECT_EQ(menu.name, QStringLiteral("MainMenu%1").arg(taal));
      std::set<int> keys;
      for (const MenuDef& top : menu.menus) {
        EXPECT_FALSE(top.caption.isEmpty());
        EXPECT_FALSE(top.items.empty()) << top.caption.toStdString();
      }
      for (const MenuItemDef* item : ItemsOf(menu)) {
        EXPECT_FALSE(item->caption.isEmpty());
        EXPECT_TRUE(item->command == C::None || known.count(item->command));
        if (item->functionKey != 0) {
          // Only F1 to F12 are allowed, and `keys` starts empty for each menu, so a key may repeat
          // across languages but not within one.
          EXPECT_TRUE(item->functionKey >= 1 && item->functionKey <= 12);
          EXPECT_TRUE(keys.insert(item->functionKey).second) << "F" << item->functionKey;
        }
        if (!item->name.isEmpty()) {
          EXPECT_TRUE(names.insert(item->name).second) << item->name.toStdString();
        }
        // An item whose enabling follows a rule other than Always must carry a name.
        if (item->enable != EnableRule::Always) {
          EXPECT_FALSE(item->name.isEmpty());
        }
      }
    }
  }
}

// Takes the set by value and returns the reduced copy; dropping a command the set lacks does
// nothing.
std::set<C> Minus(std::set<C> set, std::initializer_list<C> drop) {
  for (C c : drop) set.erase(c);
  return set;
}

TEST(MainMenus, LanguagesOfferTheSameCommandsExceptTheKnownGaps) {
  // Vantrel32: every command but the multi view (tool button and grid pop-up
  // only); help in every language.
  const std::set<C> english =
      Minus({AllMainCommands().begin(), AllMainCommands().end()}, {C::ManySpeedButtonClick});
  // Index 2 is language 3 (English captions), the reference set; index 0 is Dutch, 1 German, 3
  // French.
  const auto& first = MainMenus(Build::Vantrel32);
  EXPECT_EQ(CommandsOf(first[2]), english);
  EXPECT_EQ(CommandsOf(first[0]), Minus(english, {C::SetupProtocol1Click}));
  // The German menu lacks these three commands on top of the multi view.
  EXPECT_EQ(CommandsOf(first[1]),
            Minus(english, {C::SetupPrinter1Click, C::Onlinehandleiding1Click, C::Emailons1Click}));
  EXPECT_EQ(CommandsOf(first[3]), english);

  // The second build binds the Dutch "Setup Protocol"; nothing else changes.
  const auto& second = MainMenus(Build::Vantrel32N);
  // Vantrel32N's Dutch menu binds SetupProtocol1Click, which Vantrel32's Dutch menu (458) leaves
  // inert, so it reaches the full English set.
  EXPECT_EQ(CommandsOf(second[0]), english);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(CommandsOf(second[i]), CommandsOf(first[i])) << i;

  // Vantrel16 binds only these 13 commands, the same in every language.
  const std::set<C> parallel = {C::OpnameClick,  C::Delete1Click,  C::UpdateSpeedButtonClick,
                                C::StoppenClick, C::ViewClick,     C::RefClick,
                                C::ProtocolClick, C::PrintenClick, C::Ecg5sec1Click,
                                C::SetupClick,   C::Gebruikers1Click, C::SpeedButton2Click,
                                C::Author1Click};
  const auto& third = MainMenus(Build::Vantrel16);
  EXPECT_EQ(CommandsOf(third[0]), parallel);
  EXPECT_EQ(CommandsOf(third[1]), parallel);
  EXPECT_EQ(CommandsOf(third[2]), parallel);
  EXPECT_EQ(CommandsOf(third[3]), parallel);
}

// The shared keys are F1 and F3 and F5 to F12; F2 and F4 carry no command in any menu.
TEST(MainMenus, FunctionKeysCallTheSameCommandInEveryLanguage) {
  // F1 opens the help in every language, as each language's help page says.
  const std::map<int, C> shared = {{1, C::SpeedButton2Click}, {3, C::OpnameClick},     {5, C::Delete1Click},
                                   {6, C::ViewClick},         {7, C::RefClick},        {8, C::ComparatorClick},
                                   {9, C::ProtocolClick},     {10, C::PrintenClick},   {11, C::SetupClick},
                                   {12, C::StoppenClick}};
  for (Build build : {Build::Vantrel32, Build::Vantrel32N}) {
    const auto& menus = MainMenus(build);
    EXPECT_EQ(KeysOf(menus[0]), shared);
    EXPECT_EQ(KeysOf(menus[1]), shared);
    EXPECT_EQ(KeysOf(menus[2]), shared);
    // A copy, so `shared` stays whole for the next build.
    std::map<int, C> french = shared;
    french.erase(12);  // the French Quit item has no key
    EXPECT_EQ(KeysOf(menus[3]), french);
  }
  // Vantrel16 has no F8. Its French menu also drops F12, erased only after the first three menus
  // were checked.
  std::map<int, C> parallel = shared;
  parallel.erase(8);  // no comparator
  const auto& third = MainMenus(Build::Vantrel16);
  EXPECT_EQ(KeysOf(third[0]), parallel);
  EXPECT_EQ(KeysOf(third[1]), parallel);
  EXPECT_EQ(KeysOf(third[2]), parallel);
  parallel.erase(12);
  EXPECT_EQ(KeysOf(third[3]), parallel);
}

// AnalysisEnabled and LongRecording items are gathered by name across all four menus of a build,
// while `analysis` collects commands one menu at a time.
TEST(MainMenus, ItemsTheCodeEnablesAndDisables) {
  for (Build build : kBuilds) {
    SCOPED_TRACE(BuildName(build).toStdString());
    std::set<QString> analysisNames, longNames;
    for (const MainMenuDef& menu : MainMenus(build)) {
      // Reset for each menu, so every language must enable the same analysis commands on its own.
      std::set<C> analysis;
      for (const MenuItemDef* item : ItemsOf(menu)) {
        if (item->enable == EnableRule::AnalysisEnabled) {
          analysis.insert(item->command);
          analysisNames.insert(item->name);
        }
        if (item->enable == EnableRule::LongRecording) longNames.insert(item->name);
        // The grid pop-up and the print commands stay enabled.
        if (item->command == C::PrintenClick || item->command == C::Condens1Click) {
          EXPECT_EQ(item->enable, EnableRule::Always);
        }
      }
      if (build == Build::Vantrel16) {
        EXPECT_EQ(analysis, (std::set<C>{C::ProtocolClick}));
      } else {
        EXPECT_EQ(analysis, (std::set<C>{C::ComparatorClick, C::ProtocolClick, C::SpeedButton11Click}));
      }
    }
    if (build == Build::Vantrel16) {
      // One name per language; they are distinct because names are unique across the build's menus
      // (see 417).
      EXPECT_EQ(analysisNames, (std::set<QString>{"Protocol1", "Protokol1", "Protocol2", "Protocole1"}));
      EXPECT_TRUE(longNames.empty());
    } else {
      // 12 = three analysis commands × four languages, each with its own name.
      EXPECT_EQ(analysisNames.size(), 12u);
      EXPECT_EQ(longNames, (std::set<QString>{"Average1", "Average2", "Average3", "Average4",
                                              "PDFCondens1", "PDFCondens2", "PDFCondens3",
                                              "PDFCondens4"}));
    }
  }
}

// Each case names an item by its exact caption in one language's menu. Key 0 means no function
// key, and C::None means the item exists but triggers nothing.
TEST(MainMenus, CaptionsKeysAndUnboundItems) {
  struct Case {
    Build build;
    int taal;
    const char* caption;
    C command;
    int key;
  };
  // Captions are UTF-8 literals (é, è) and are converted with fromUtf8 before the lookup.
  const Case cases[] = {
      {Build::Vantrel32, 1, "Nieuwe opname", C::OpnameClick, 3},
      {Build::Vantrel32, 3, "New", C::OpnameClick, 3},
      {Build::Vantrel32, 1, "Verwijderen", C::Delete1Click, 5},
      {Build::Vantrel32, 3, "Delete", C::Delete1Click, 5},
      {Build::Vantrel32, 2, "Exportieren  ", C::Export1Click, 0},
      {Build::Vantrel32, 3, "Import ", C::Importeren1Click, 0},
      {Build::Vantrel32, 4, "Quitter", C::StoppenClick, 0},
      {Build::Vantrel32, 4, "Points de référence", C::RefClick, 7},
      {Build::Vantrel32, 2, "Vektocardiogramm", C::SpeedButton11Click, 0},
      {Build::Vantrel32, 2, "PDF kondensiert", C::PDFCondens1Click, 0},
      {Build::Vantrel32, 4, "Début", C::Start1Click, 0},
      {Build::Vantrel32, 4, "Setup", C::SetupClick, 11},
      {Build::Vantrel32, 2, "Drucker", C::None, 0},
      {Build::Vantrel32, 1, "Setup Protocol", C::None, 0},
      {Build::Vantrel32N, 1, "Setup Protocol", C::SetupProtocol1Click, 0},
      {Build::Vantrel32N, 2, "Drucker", C::None, 0},
      {Build::Vantrel32, 1, "Help", C::SpeedButton2Click, 1},
      {Build::Vantrel32, 2, "Hilfe", C::SpeedButton2Click, 1},
      {Build::Vantrel32N, 3, "Help", C::SpeedButton2Click, 1},
      {Build::Vantrel32, 4, "Aide", C::SpeedButton2Click, 1},
      {Build::Vantrel32, 1, "Auteur", C::Author1Click, 0},
      {Build::Vantrel32, 4, "A propos de...", C::Author1Click, 0},
      {Build::Vantrel32, 4, "Bibliothèque", C::Onlinebibliotheek1Click, 0},
      {Build::Vantrel16, 2, "Protokol", C::ProtocolClick, 9},
      {Build::Vantrel16, 2, "Dokters", C::Gebruikers1Click, 0},
      {Build::Vantrel16, 3, "Help", C::SpeedButton2Click, 1},
      {Build::Vantrel16, 4, "Aide", C::SpeedButton2Click, 1},
      {Build::Vantrel16, 2, "About", C::Author1Click, 0},
  };
  for (const Case& c : cases) {
    const QString caption = QString::fromUtf8(c.caption);
    SCOPED_TRACE(BuildName(c.build).toStdString() + " " + c.caption);
    // ASSERT_NE ends the whole test, so a missing caption skips the cases after it.
    const MenuItemDef* item = FindItem(MainMenus(c.build)[c.taal - 1], caption);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->command, c.command);
    EXPECT_EQ(item->functionKey, c.key);
  }
}

// Vantrel16's French menu lacks the item altogether rather than showing it unbound; Vantrel32's
// French menu has it.
TEST(MainMenus, TheParallelProgramHasNoInertProtocolEditorItem) {
  EXPECT_EQ(FindItem(MainMenus(Build::Vantrel16)[3], QStringLiteral("Configuration protocole")), nullptr);
  EXPECT_NE(FindItem(MainMenus(Build::Vantrel32)[3], QStringLiteral("Configuration protocole")), nullptr);
}

// Captions in order and with their '&' markers. Vantrel16's German menu has five menus and no
// statistics menu.
TEST(MainMenus, TopLevelMenusInOrder) {
  auto tops = [](Build build, int taal) {
    QStringList captions;
    for (const MenuDef& top : MainMenus(build)[taal - 1].menus) captions << top.caption;
    return captions;
  };
  EXPECT_EQ(tops(Build::Vantrel32, 1), (QStringList{"&Trace", "&Bekijken", "&Printen", "Stat&istiek",
                                                    "&Setup", "&Info"}));
  EXPECT_EQ(tops(Build::Vantrel32, 2), (QStringList{"&Ekg", "&Ansicht", "&Drucken", "Stat&istik",
                                                    "&Konfiguration", "&Info"}));
  EXPECT_EQ(tops(Build::Vantrel32, 4), (QStringList{"&Trace", "&Vue", "Im&primer", "Stat&istique",
                                                    "&Configuration", "&Info"}));
  EXPECT_EQ(tops(Build::Vantrel16, 2), (QStringList{"&Ekg", "&Ansicht", "&Drucken", "&Configurieren",
                                                    "&Info"}));
}

// Language numbers outside 1 to 4 (0 and 5 checked here) give an empty optional instead of a menu.
TEST(MainMenus, OnlyLanguagesOneToFourHaveAMenu) {
  EXPECT_FALSE(MainMenuFor(Build::Vantrel32, 0).has_value());
  EXPECT_FALSE(MainMenuFor(Build::Vantrel16, 5).has_value());
  ASSERT_TRUE(MainMenuFor(Build::Vantrel32, 3).has_value());
  EXPECT_EQ(MainMenuFor(Build::Vantrel32, 3)->name, QStringLiteral("MainMenu3"));
}

// The pop-up lists are compared in order, since their order is the order the user sees.
TEST(PopupMenus, CaptionsAndCommands) {
  auto commands = [](const std::vector<PopupItemDef>& popup) {
    std::vector<C> list;
    for (const PopupItemDef& item : popup) list.push_back(item.command);
    return list;
  };
  EXPECT_EQ(commands(GridPopupMenu(Build::Vantrel32)),
            (std::vector<C>{C::ViewClick, C::PrintenClick, C::PDF27sec1Click, C::PDF5sec1Click,
                            C::ManySpeedButtonClick, C::RefClick, C::SpeedButton11Click,
                            C::Delete1Click, C::Export1Click}));
  // Entry 4 of Vantrel32's grid pop-up, the multi view command, is captioned "Protocol".
  EXPECT_EQ(GridPopupMenu(Build::Vantrel32)[4].caption, QStringLiteral("Protocol"));
  EXPECT_EQ(commands(GridPopupMenu(Build::Vantrel16)),
            (std::vector<C>{C::ViewClick, C::PrintenClick, C::ManySpeedButtonClick, C::RefClick,
                            C::Delete1Click}));
  EXPECT_EQ(commands(PdfButtonPopupMenu(Build::Vantrel32N)),
            (std::vector<C>{C::PDF27sec1Click, C::PDF5sec1Click}));
  EXPECT_TRUE(PdfButtonPopupMenu(Build::Vantrel16).empty());
}

}  // namespace
}  // namespace vantrel
