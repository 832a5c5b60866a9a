#pragma once
// The language of the toolkit's own texts: the standard buttons of a message
// box ("Yes", "No", "Cancel"), the file, font, colour and print dialogs, and
// the captions of our message boxes. The windows' own texts come from the
// string table; these follow the language the user chose for them.

#include <QString>

namespace vantrel {

// Makes the toolkit speak `language`, a two-letter code ("nl", "de", "en",
// "fr", "pt", "es"). English, or a language whose translations are not
// installed, leaves the toolkit's English texts. Setting the language in
// force again does nothing.
void UseToolkitLanguage(const QString& language);

// The language UseToolkitLanguage last set; "en" before any call.
QString ToolkitLanguage();

}  // namespace vantrel
