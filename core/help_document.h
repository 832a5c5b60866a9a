#pragma once
// The help document: one HTML page per language the program speaks,
// compiled into the program (resources/help/) and written beside the
// program's help file (the folder of `HelpFile`, "C:\Vantrel32\") when it is
// opened, so that the desktop's browser can show it. Every Help command of
// every window opens it through the window registry
// (CommandWindow::HelpDocument).

#include <QString>

#include "core/app_state.h"

namespace vantrel {

// The language's page: "ecgnl.html", "ecgdu.html", "ecgen.html", "ecgfr.html",
// and in Vantrel16 "ecgpt.html", "ecges.html"; English for any other Taal.
QString HelpDocumentName(int taal, Build build);

// Where the page of the language in force lies, in the Windows form the user
// sees ("C:\Vantrel32\ecgen.html").
QString HelpDocumentWindowsPath(const AppState& state);

// Writes the page of the language in force to its place (only when what is
// there differs; a link there is replaced by the page, never written
// through) and returns its host path. Throws PlatformError when it cannot be
// written.
QString InstallHelpDocument(const AppState& state);

// "The help file "<path>" cannot be opened." in the language in force
// (English where the language has no text).
QString HelpNotOpenedMessage(int taal, const QString& windowsPath);

// The page was written but the desktop has no program that opens web pages:
// says so, which Debian packages give one, and where the page is, in the
// Windows form and as this computer's own path, so that it can be opened by
// hand (English where the language has no text).
QString NoWebPageOpenerMessage(int taal, const QString& windowsPath, const QString& hostPath);

}  // namespace vantrel
