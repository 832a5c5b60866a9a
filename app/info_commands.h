#pragma once
// The Info menu and the hidden maintenance commands of the main window,
// without the window: the addresses of the online documents, the support
// mail, the about text and the largest step of lead II. The flows in
// app/main_commands.cpp hand the addresses to Shell() and show the texts.

#include <QString>
#include <QUrl>

#include "core/app_state.h"

namespace vantrel {

// The online manual of a language: Dutch (1) and French (4) have their own,
// every other value the English one.
QUrl ManualUrl(int taal);
// The maker's home page.
QUrl WebsiteUrl();
// The online ECG library of a language: Dutch below 3, English 3, French 4;
// an empty URL above 4 (nothing opens).
QUrl LibraryUrl(int taal);

// The support mail as one "mailto:" URI: address, subject and body, subject
// and body percent-encoded (UTF-8), so the line breaks are "%0D%0A" and no
// text of the settings (the user's name) can add a header or cut the body.
// Dutch (1), German (2), French (4), English for every other Taal.
QString SupportMailUri(const Settings& settings);
// The body of that mail, with CR LF line breaks.
QString SupportMailBody(const Settings& settings);

// The about message: Dutch (1), German (2), English (3), French otherwise;
// lines joined by CR LF. A program whose about text is English or French
// (Vantrel16) has its version, apparatus and release lines: French for
// Taal 4, English for every other value.
QString AboutText(int taal, Build build);

// Every Help command: the help page of the language in force, written to its
// place and handed to the desktop; a page that cannot be written or opened
// is said in the user's language, naming the page.
void ShowHelpDocument(AppState& state);

// The largest absolute step |II[i] − II[i − 1]| of lead II for i = 27 to 800
// and the first position where it occurs; both 0 when every step is 0.
struct LeadStep {
  int position = 0;
  int step = 0;
  bool operator==(const LeadStep&) const = default;
};
LeadStep LargestStepOfLeadII(const AppState& state);
// "afl: 2 loc  <position> : <step>".
QString LargestStepMessage(const LeadStep& step);

// What the sibling start says when the program (its Windows name,
// "Vantrel16.exe") cannot be started: "Vantrel16.exe not found".
QString SiblingMissingMessage(const QString& program);

}  // namespace vantrel
