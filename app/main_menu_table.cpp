/*
 * Turns compact per-language row lists into the main window's menu tables, and holds the fixed
 * pop-up and tool-button tables for each build. Each Row carries four values, one per language
 * menu, and BuildMenus spreads a row list into four MainMenuDef values, leaving out every entry
 * whose caption is null. MainMenus builds each program's menu set once into function-local statics
 * and picks one by Build; MainMenuFor adds the language range check. The pop-up and tool-button
 * tables are also statics, chosen by whether the build is Vantrel16. ProgramHasCommand searches
 * these tables, so a command counts as present only if some table binds it.
 */
#include "app/main_menu_table.h"
#include "core/program_profile.h"

#include <array>

namespace vantrel {

namespace {

using C = MainCommand;
// One value per language menu: Dutch, German, English, French.
using Four = std::array<const char*, 4>;  // nullptr: the item is not in that menu
using FourInt = std::array<int, 4>;
using FourCmd = std::array<MainCommand, 4>;

// One line of a menu table: a top-level menu or an item of the last one.
struct Row {
  // True for a Menu row; BuildMenus appends each item row to the last top-level menu before it, so
  // the order of rows sets which menu an item lands in.
  bool top = false;
  // A nullptr in one column leaves the row out of that language's menu only; the other three menus
  // still get it.
  Four caption{};
  // 0 means no function key; BuildMenu in the window only sets a shortcut for 1 to 12, giving F1
  // to F12.
  FourInt key{};
  FourCmd command{};
  Four name{};
  EnableRule enable = EnableRule::Always;

  // The same key in all four menus; Keys({12, 12, 12, 0}) instead gives Quit F12 in Dutch, German
  // and English but no key in French.
  Row& Key(int k) { key = {k, k, k, k}; return *this; }
  Row& Keys(FourInt k) { key = k; return *this; }
  // Overrides the single command Item set, so one language can carry C::None while the others keep
  // the handler.
  Row& Commands(FourCmd c) { command = c; return *this; }
  Row& Names(Four n) { name = n; return *this; }
  Row& Enable(EnableRule e) { enable = e; return *this; }
};

// A top-level row: command, key and name stay at their defaults because BuildMenus reads only the
// caption of a top row.
Row Menu(Four caption) {
  Row row;
  row.top = true;
  row.caption = caption;
  return row;
}

// The command is copied into all four columns; Commands can later replace it per language.
Row Item(Four caption, MainCommand command) {
  Row row;
  row.caption = caption;
  row.command = {command, command, command, command};
  return row;
}

// The names the enabling code uses for the analysis items; the protocol
// items keep the names they have in Vantrel16's form.
const Four kProtocolNames{"Protocol2", "Protokol1", "Protocol1", "Protocole1"};

// Help, with F1, opens the help page of the language in force from every
// language's menu, as each help page says.
Row HelpItem() { return Item({"Help", "Hilfe", "Help", "Aide"}, C::SpeedButton2Click).Key(1); }

// Both 32-bit builds use this one list; only the Dutch "Setup Protocol" command depends on the
// build's profile.
std::vector<Row> SharedRows(Build build) {
  // Vantrel32 leaves the Dutch "Setup Protocol" without a handler; the second
  // build binds it like the other three menus do.
  const C dutchSetupProtocol = ProfileOf(build).hasSetupProtocolMenuItem ? C::SetupProtocol1Click : C::None;
  // The first row must be a Menu row: BuildMenus calls back() on the menu list for every item, and
  // that needs a menu already added.
  return {
      Menu({"&Trace", "&Ekg", "&Trace", "&Trace"}),
      Item({"Nieuwe opname", "Neues", "New", "Enregistrer"}, C::OpnameClick).Key(3),
      Item({"Verwijderen", "Eliminieren", "Delete", "Eliminer"}, C::Delete1Click).Key(5),
      Item({"Exporteren ", "Exportieren  ", "Export", "Exporter"}, C::Export1Click),
      Item({"Importeren ", "Importieren ", "Import ", "Importer"}, C::Importeren1Click),
      Item({"Naar ons zenden", "Exportieren nach", "Send to us", "Envoyez-nous un Ecg"},
           C::ExporterennaarClick),
      Item({"Reindex", "Indexieren", "Reindex", "Reindex"}, C::UpdateSpeedButtonClick),
      Item({"Stop", "Beenden", "Quit", "Quitter"}, C::StoppenClick).Keys({12, 12, 12, 0}),

      Menu({"&Bekijken", "&Ansicht", "&View", "&Vue"}),
      Item({"Ecg", "Kurve", "Ecg", "Ecg"}, C::ViewClick).Key(6),
      Item({"Referentiepunten", "Referenzpunkte", "References", "Points de référence"}, C::RefClick)
          .Key(7),
      Item({"Comparator", "Comparator", "Comparator", "Comparateur"}, C::ComparatorClick)
          .Key(8)
          .Names({"Comparator1", "Comparator2", "Comparator3", "Comparator4"})
          .Enable(EnableRule::AnalysisEnabled),
      Item({"Protocol", "Protokoll", "Protocol", "Protocole"}, C::ProtocolClick)
          .Key(9).Names(kProtocolNames).Enable(EnableRule::AnalysisEnabled),
      Item({"Vectorcardiogram", "Vektocardiogramm", "Vectocardiogram", "Vectocardiogram"},
           C::SpeedButton11Click)
          .Names({"Vectorcardiogram1", "Vectorcardiogram2", "Vectorcardiogram3", "Vectorcardiogram4"})
          .Enable(EnableRule::AnalysisEnabled),

      Menu({"&Printen", "&Drucken", "&Print", "Im&primer"}),
      Item({"Ecg", "Ekg", "Ecg", "Ecg"}, C::PrintenClick).Key(10),
      Item({"Ecg 5 sec", "Ekg 5 sek", "Ecg 5 sec", "Ecg 5 sec"}, C::Ecg5sec1Click),
      Item({"Average", "Durchschnitt", "Average", "Average"}, C::Average1Click)
          .Names({"Average1", "Average2", "Average3", "Average4"})
          .Enable(EnableRule::LongRecording),
      Item({"Condens", "Kondensiert", "Condens", "Condens"}, C::Condens1Click),
      Item({"PDF 2.7 sec", "PDF 2.7 sec", "PDF 2.7 sec", "PDF 2.7 sec"}, C::PDF27sec1Click),
      Item({"PDF 5 sec", "PDF 5 sec", "PDF 5 sec", "PDF 5 sec"}, C::PDF5sec1Click),
      Item({"PDF Condens", "PDF kondensiert", "PDF Condens", "PDF Condens"}, C::PDFCondens1Click)
          .Names({"PDFCondens1", "PDFCondens2", "PDFCondens3", "PDFCondens4"})
          .Enable(EnableRule::LongRecording),

      Menu({"Stat&istiek", "Stat&istik", "Statist&ics", "Stat&istique"}),
      Item({"Start", "Beginn", "Start", "Début"}, C::Start1Click),
      Item({"Stop", "Ende", "Stop", "Fin"}, C::Stop2Click),

      Menu({"&Setup", "&Konfiguration", "&Setup", "&Configuration"}),
      Item({"Configuratie", "Konfiguration", "Configuration", "Setup"}, C::SetupClick)
          .Key(11),
      Item({"Comport", "Schnitstelle", "Comport", "Port serie"}, C::Comport1Click),
      Item({"Taal", "Sprache", "Language", "Langue"}, C::Taal1Click),
      Item({"Directory", "Directory", "Directory", "Repertoire"}, C::Directory1Click),
      // The German "Drucker" carries no handler.
      Item({"Printer", "Drucker", "Printer", "Imprimante"}, C::SetupPrinter1Click)
          .Commands({C::SetupPrinter1Click, C::None, C::SetupPrinter1Click, C::SetupPrinter1Click}),
      Item({"Setup Protocol", "Konfiguration Protokoll", "Setup protocol", "Configuration protocole"},
           C::SetupProtocol1Click)
          .Commands({dutchSetupProtocol, C::SetupProtocol1Click, C::SetupProtocol1Click,
                     C::SetupProtocol1Click}),
      Item({"Interface", "Integrierung", "Interface", "Interface"}, C::Interface1Click),
      Item({"Gebruiker(s)", "Doktor", "User(s)", "Utilisateur(s)"}, C::Gebruikers1Click),

      Menu({"&Info", "&Info", "&Info", "&Info"}),
      HelpItem(),
      Item({"Online manuel", nullptr, "Online manuel", "Manuel"}, C::Onlinehandleiding1Click),
      Item({"Website", "Website", "Website", "Site"}, C::Website1Click),
      Item({"Online bibliotheek", "Bibliothek", "Online bib", "Bibliothèque"},
           C::Onlinebibliotheek1Click),
      Item({"Mail ons", nullptr, "Mailto", "Mailto"}, C::Emailons1Click),
      Item({"Auteur", "Uber", "About", "A propos de..."}, C::Author1Click),
  };
}

// Vantrel16 offers recording, viewing, reference points, protocol, two
// printed layouts, delete, reindex, configuration, users, help and about.
std::vector<Row> ParallelRows() {
  // The same row layout as SharedRows with fewer items; its German captions differ in places
  // ("Protokol", "Configurieren", "Dokters").
  return {
      Menu({"&Trace", "&Ekg", "&Trace", "&Trace"}),
      Item({"Nieuwe opname", "Neues", "New", "Enregistrer"}, C::OpnameClick).Key(3),
      Item({"Verwijderen", "Eliminieren", "Delete", "Eliminer"}, C::Delete1Click).Key(5),
      Item({"Reindex", "Indexieren", "Reindex", "Reindex"}, C::UpdateSpeedButtonClick),
      Item({"Stop", "Beenden", "Quit", "Quitter"}, C::StoppenClick).Keys({12, 12, 12, 0}),

      Menu({"&Bekijken", "&Ansicht", "&View", "&Vue"}),
      Item({"Ecg", "Kurve", "Ecg", "Ecg"}, C::ViewClick).Key(6),
      Item({"Referentiepunten", "Referenzpunkte", "References", "Points de référence"}, C::RefClick)
          .Key(7),
      Item({"Protocol", "Protokol", "Protocol", "Protocole"}, C::ProtocolClick)
          .Key(9).Names(kProtocolNames).Enable(EnableRule::AnalysisEnabled),

      Menu({"&Printen", "&Drucken", "&Print", "Im&primer"}),
      Item({"Ecg", "Ekg", "Ecg", "Ecg"}, C::PrintenClick).Key(10),
      Item({"Ecg 5 sec", "Ekg 5 sek", "Ecg 5 sec", "Ecg 5 sec"}, C::Ecg5sec1Click),

      Menu({"&Setup", "&Configurieren", "&Setup", "&Configuration"}),
      Item({"Configuratie", "Configuration", "Configuration", "Setup"}, C::SetupClick).Key(11),
      // The program has no protocol editor, so the French menu shows no
      // "Configuration protocole" item that would do nothing.
      Item({"Gebruiker(s)", "Dokters", "User(s)", "Utilisateur(s)"}, C::Gebruikers1Click),

      Menu({"&Info", "&Info", "&Info", "&Info"}),
      HelpItem(),
      Item({"Auteur", "About", "About", "A propos de..."}, C::Author1Click),
  };
}

// The literals are UTF-8, so captions such as "Début" and "Points de référence" keep their
// accented letters.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Makes one MainMenuDef per language, taal 1 to 4, and reads column taal - 1 of every row. For
// example, "Online manuel" and "Mail ons" have nullptr in column 1, so the German menu (taal 2)
// has neither item under Info.
std::vector<MainMenuDef> BuildMenus(const std::vector<Row>& rows) {
  std::vector<MainMenuDef> menus;
  for (int taal = 1; taal <= 4; ++taal) {
    const int l = taal - 1;
    MainMenuDef menu;
    menu.taal = taal;
    menu.name = QStringLiteral("MainMenu%1").arg(taal);
    for (const Row& row : rows) {
      // Only the shown column decides this, so a row can be present in three menus and absent from
      // the fourth.
      if (row.caption[l] == nullptr) continue;
      if (row.top) {
        // The new menu becomes back() for the item rows that follow it.
        menu.menus.push_back({Text(row.caption[l]), {}});
        continue;
      }
      MenuItemDef item;
      item.caption = Text(row.caption[l]);
      item.command = row.command[l];
      item.functionKey = row.key[l];
      // Rows without Names get an empty name, which the header documents as no object name.
      item.name = row.name[l] != nullptr ? Text(row.name[l]) : QString();
      item.enable = row.enable;
      menu.menus.back().items.push_back(item);
    }
    menus.push_back(menu);
  }
  return menus;
}

}  // namespace

// Built once on first call from the X-macro list, which does not contain None, so None never
// appears here.
const std::vector<MainCommand>& AllMainCommands() {
  static const std::vector<MainCommand> all = {
#define VANTREL_COMMAND_ENTRY(name) C::name,
      VANTREL_MAIN_COMMANDS(VANTREL_COMMAND_ENTRY)
#undef VANTREL_COMMAND_ENTRY
  };
  return all;
}

const char* MainCommandName(MainCommand command) {
  switch (command) {
    // None is not in the X-macro list, so it needs its own case.
    case C::None: return "";
#define VANTREL_COMMAND_NAME(name) \
  case C::name:                    \
    return #name;
      // Each macro entry expands to a case that returns its own name as a string, e.g.
      // C::OpnameClick gives "OpnameClick".
      VANTREL_MAIN_COMMANDS(VANTREL_COMMAND_NAME)
#undef VANTREL_COMMAND_NAME
  }
  // Reached only for a value outside the enumerators, since every enumerator has a case.
  return "";
}

// All three tables are built on the first call, whatever build is asked for; C++ makes this static
// initialisation happen once, even across threads.
const std::vector<MainMenuDef>& MainMenus(Build build) {
  static const std::vector<MainMenuDef> first = BuildMenus(SharedRows(Build::Vantrel32));
  static const std::vector<MainMenuDef> second = BuildMenus(SharedRows(Build::Vantrel32N));
  static const std::vector<MainMenuDef> parallel = BuildMenus(ParallelRows());
  switch (build) {
    case Build::Vantrel32N: return second;
    case Build::Vantrel16: return parallel;
    // Vantrel32 falls through to the first set, shared by the build without the Dutch Setup
    // Protocol handler.
    case Build::Vantrel32: break;
  }
  return first;
}

// Returns a copy of the menu, not a reference; any taal outside 1 to 4 gives nothing.
std::optional<MainMenuDef> MainMenuFor(Build build, int taal) {
  if (taal < 1 || taal > 4) return std::nullopt;
  // taal 3 reads element 2, the English menu, because BuildMenus pushed the menus in taal order.
  return MainMenus(build)[static_cast<size_t>(taal - 1)];
}

// The captions are English in every language, and "Protocol" here runs ManySpeedButtonClick rather
// than the menus' ProtocolClick.
const std::vector<PopupItemDef>& GridPopupMenu(Build build) {
  static const std::vector<PopupItemDef> shared = {
      {QStringLiteral("View"), C::ViewClick},
      {QStringLiteral("Print"), C::PrintenClick},
      {QStringLiteral("PDF2.7"), C::PDF27sec1Click},
      {QStringLiteral("PDF5"), C::PDF5sec1Click},
      {QStringLiteral("Protocol"), C::ManySpeedButtonClick},
      {QStringLiteral("References"), C::RefClick},
      {QStringLiteral("Vectorcardio"), C::SpeedButton11Click},
      {QStringLiteral("Delete Ecg"), C::Delete1Click},
      {QStringLiteral("Export Ecg"), C::Export1Click},
  };
  static const std::vector<PopupItemDef> parallel = {
      {QStringLiteral("View"), C::ViewClick},
      {QStringLiteral("Print"), C::PrintenClick},
      {QStringLiteral("Protocol"), C::ManySpeedButtonClick},
      {QStringLiteral("References"), C::RefClick},
      {QStringLiteral("Delete Ecg"), C::Delete1Click},
  };
  // Every build but Vantrel16 shares the longer pop-up.
  return build == Build::Vantrel16 ? parallel : shared;
}

const std::vector<PopupItemDef>& PdfButtonPopupMenu(Build build) {
  static const std::vector<PopupItemDef> shared = {
      {QStringLiteral("PDF 2.7 sec"), C::PDF27sec1Click},
      {QStringLiteral("PDF 5 sec"), C::PDF5sec1Click},
  };
  // An empty list, so Vantrel16 gets no PDF pop-up; the window attaches the pop-up only when it
  // has actions.
  static const std::vector<PopupItemDef> none;
  return build == Build::Vantrel16 ? none : shared;
}

const std::vector<ToolButtonDef>& MainToolButtons(Build build) {
  using T = ToolButtonCall;
  // Names, captions and hints go through fromLatin1, so these literals must stay Latin-1; a
  // hintText of 0 means the button shows fixedHint instead.
  const auto button = [](const char* name, const char* caption, MainCommand command, int hintText,
                         const char* fixedHint = "") {
    ToolButtonDef def;
    def.name = QString::fromLatin1(name);
    def.caption = QString::fromLatin1(caption);
    def.command = command;
    def.hintText = hintText;
    def.fixedHint = QString::fromLatin1(fixedHint);
    return def;
  };
  // Filled once by an immediately invoked lambda; the by-reference capture of button is used only
  // while the static is initialised.
  static const std::vector<ToolButtonDef> shared = [&] {
    std::vector<ToolButtonDef> list = {
        button("RecSpeedButton", "Record", C::OpnameClick, 4),
        button("SpeedButton4", "View", C::ViewClick, 7),
        button("SpeedButton9", "References", C::RefClick, 14),
        button("SpeedButton5", "Protocol", C::ProtocolClick, 12),
        button("SpeedButton10", "Comparator", C::ComparatorClick, 0, "Comparator engine"),
        button("SpeedButton11", "Vector", C::SpeedButton11Click, 15),
        button("ManySpeedButton", "Multi", C::ManySpeedButtonClick, 0, "Multi"),
        button("PrintSpeedButton", "Print", C::None, 18),
        button("SpeedButton1", "PDF", C::PDF5sec1Click, 0),
        button("UpdateSpeedButton", "Reindex", C::UpdateSpeedButtonClick, 0),
        button("SpeedButton8", "Setup", C::SetupClick, 26),
        button("SpeedButton2", "Help", C::SpeedButton2Click, 265),
        button("SpeedButton6", "Quit", C::StoppenClick, 3),
    };
    // Index 7 is the PrintSpeedButton entry, so its command stays None and the click goes to the
    // window's own handler. Reordering the list means updating this index.
    list[7].call = T::PrintSpeedButtonClick;
    return list;
  }();
  // Vantrel16's bar: seven buttons at fixed places, worded by language; the
  // last starts the main program.
  static const std::vector<ToolButtonDef> parallel = [&] {
    // Pairs a button with a fixed left edge and width in pixels plus its four language captions; a
    // non-zero width tells the window not to lay the button out in the flowing row.
    struct Place {
      ToolButtonDef def;
      int left, width;
      std::array<const char*, 4> captions;
    };
    // E.g. RecSpeedButton stands at x 8 and is 113 pixels wide, and ManySpeedButton starts at 120.
    const std::vector<Place> places = {
        {button("RecSpeedButton", "Opname", C::OpnameClick, 4), 8, 113,
         {"Opname", "Aufnahme", "Record", "Enregistrer"}},
        {button("ManySpeedButton", "Multi", C::ManySpeedButtonClick, 0, "Multi"), 120, 97,
         {"Multi", "Multi", "Multi", "Multi"}},
        {button("ViewSpeedButton", "View", C::ViewClick, 7), 216, 113, {"Bekijken", "Ansicht", "View", "Vue"}},
        {button("SetupSpeedButton", "Setup", C::SetupClick, 26), 328, 129,
         {"Setup", "Configurieren", "Setup", "Configuration"}},
        {button("PrintSpeedButton", "&Print", C::None, 18), 456, 105,
         {"Afdrukken", "Drucken", "Print", "Imprimer"}},
        {button("StopSpeedButton", "Stop", C::StoppenClick, 3), 560, 121, {"Stop", "Beenden", "Quit", "Quitter"}},
        {button("AdvancedSpeedButton", "Advanced", C::None, 0), 680, 97,
         {"Advanced", "Advanced", "Advanced", "Avancé"}},
    };
    std::vector<ToolButtonDef> list;
    for (const Place& place : places) {
      ToolButtonDef def = place.def;
      def.left = place.left;
      def.width = place.width;
      // UTF-8, unlike the Latin-1 lambda, because "Avancé" holds an accented letter.
      for (int l = 0; l < 4; ++l) def.captions[size_t(l)] = QString::fromUtf8(place.captions[size_t(l)]);
      list.push_back(def);
    }
    // Indexes 4 and 6 are PrintSpeedButton and AdvancedSpeedButton, whose commands stay None
    // because their calls go to the window's own handlers.
    list[4].call = T::PrintSpeedButtonClick;
    list[6].call = T::AdvancedSpeedButtonClick;
    // Only the Advanced button is emphasised.
    list[6].emphasised = true;
    return list;
  }();
  return build == Build::Vantrel16 ? parallel : shared;
}

// Searches all four language menus, so a command missing from one language still counts;
// SetupPrinter1Click, for instance, is absent from the German menu but present in the others.
bool ProgramHasCommand(Build build, MainCommand command) {
  // None is bound in several rows, so it would otherwise be reported as present.
  if (command == C::None) return false;
  for (const MainMenuDef& menu : MainMenus(build)) {
    for (const MenuDef& top : menu.menus) {
      for (const MenuItemDef& item : top.items) {
        if (item.command == command) return true;
      }
    }
  }
  for (const PopupItemDef& item : GridPopupMenu(build)) {
    if (item.command == command) return true;
  }
  for (const ToolButtonDef& button : MainToolButtons(build)) {
    // Buttons whose call is not Command carry None as their command, and this check skips them.
    if (button.call == ToolButtonCall::Command && button.command == command) return true;
  }
  return false;
}

}  // namespace vantrel
