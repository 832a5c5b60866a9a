#pragma once
// The user interface's languages: the string table, the caption-to-hint rule
// and the main window's caption per language.
//
// Texts are addressed as 1000 × Taal + n (Taal 1 Dutch, 2 German, 3 English,
// 4 French; Vantrel16 also reads 5 Portuguese and 6 Spanish). A number the
// table does not hold reads as the empty text.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QString>

#include "platform/string_table.h"
#include "core/app_state.h"

namespace vantrel {

constexpr int kTaalDutch = 1;
constexpr int kTaalGerman = 2;
constexpr int kTaalEnglish = 3;
constexpr int kTaalFrench = 4;

constexpr int StringId(int n, int taal) { return 1000 * taal + n; }

// The two-letter code of a language ("nl", "de", "en", "fr"; Vantrel16 also
// "pt" and "es"); English for a Taal the program does not speak.
QString LanguageCode(int taal, Build build);

// Makes the toolkit's own dialogs and buttons speak the language of Taal.
void UseLanguageInDialogs(int taal, Build build);

// The text of one id in the running program's string table; empty when the
// table does not hold it.
QString StringText(int id);

// Which program's table StringText reads (and Strings() holds). Vantrel16
// words some numbers its own way and has blocks 5 and 6; Vantrel32 and
// Vantrel32N share one table. The program sets it once at start; the default
// is Vantrel32.
void SelectStringTable(Build build);
Build SelectedStringTable();

// The text with its first "&" removed; a text without "&" comes back as is.
QString WithoutFirstAmpersand(const QString& text);

// Text 1000 × taal + n with its first "&" removed (what hints show); a
// missing number gives the empty text.
QString LoadCaption(int n, int taal);
QString LoadCaption(int n, int taal, const std::function<QString(int id)>& lookup);

// The main window's caption for Taal 1 to 4; nothing for any other value
// (the window then keeps the caption it has).
std::optional<QString> MainWindowCaption(int taal);

// The help file of a language for a program that has one per language, as a
// bare name ("ECGNL.HLP"); nothing outside Taal 1 to 4 (the help file stays).
std::optional<QString> LanguageHelpFile(int taal);
// Where a help file is opened from: a bare name lies beside the program's
// own help file (kHelpFile's folder); a name with a folder is kept.
QString HelpFilePath(const QString& helpFile);

// --- the resource format (resources/README.md) ---------------------------
// Parsed by the platform's string-table reader; these names are kept for the
// callers that check the resource files.

using ParsedStringTable = StringTableParse;

ParsedStringTable ParseStringTable(const QString& content);

// The whole table of one program, read from the compiled-in resources.
const std::map<int, QString>& StringTableOf(Build build);

}  // namespace vantrel
