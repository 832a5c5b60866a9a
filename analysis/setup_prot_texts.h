#pragma once
// The texts of the conclusion-protocol editor TSetupProtForm: its captions
// and placement (see core/window_texts.h), its menus by language and the
// questions it asks.

#include <QString>

#include "core/window_texts.h"

namespace vantrel {

// (0, 0), the full screen; captions from texts 44 (window), 1 (Label1, file),
// 46 (Label2, pathology), 45 (Label3, property), 81 (Label12, formula), 42
// (ClearButton) and 47 (ExecuteButton).
WindowLocalisation SetupProtFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

// The window's menu of one language (Taal 1 to 4): File with load, save as,
// save and quit, Pathology with add and delete.
struct SetupProtMenuTexts {
  const char* file;
  const char* load;
  const char* saveAs;
  const char* save;
  const char* quit;
  const char* pathology;
  const char* add;
  const char* remove;
  bool quitHasShortcut;  // Ctrl+F4
};
// Taal 1 to 4; any other value gives the Dutch menu.
const SetupProtMenuTexts& SetupProtMenu(int taal);

// Add: 1: name " aan " file " toevoegen ?"; 2: "Zum " file; 4: "Ajouter "
// name " vers le fichier " file " ?"; any other: "Add " name " to " file.
QString SetupProtAddQuestion(int taal, const QString& name, const QString& file);
// Delete: text 151, " ", name, " - ", file, " ?".
QString SetupProtDeleteQuestion(int taal, const QString& name, const QString& file);
// Clear: text 48.
QString SetupProtClearQuestion(int taal);
// Save as onto another file that exists already.
QString SetupProtReplaceQuestion(int taal, const QString& file);
// Save as onto a recording or an index (IsRecordingOrIndexFile), refused
// before anything is asked, as the PDF window refuses a file of the programs.
QString SetupProtNameRefusedText(int taal, const QString& file);

}  // namespace vantrel
