#pragma once
// The texts and placement that the main window's commands give the windows
// they open (protocol, setup, viewer, vector loops, comparator, recording,
// reference points), in the current language, before the window is shown.
//
// Each window's texts are worked out by a pure function (no widgets) that
// returns a WindowLocalisation: where the window goes, its caption, and a
// list of (control name, property, text) in the order the program sets them.
// ApplyLocalisation puts such a value on any form: it finds each control by
// its object name and leaves out the names the window does not have, so a
// window that is still being built, or a program whose window lacks a
// control, is localised as far as it goes.
//
// Texts are looked up as 1000 × Taal + n. "As stored" texts keep their "&";
// hints normally drop the first "&" (LoadCaption).

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "core/app_state.h"

namespace vantrel {

class TForm;

// What a text is put into.
enum class LocalisedProperty {
  Caption,  // button / check box / label text, group box title, menu item or sub-menu caption
  Hint,     // tool tip (hints are always shown)
  Text,     // the contents of an edit box
};

struct LocalisedEntry {
  QString control;  // object name of the control
  LocalisedProperty property;
  QString text;

  friend bool operator==(const LocalisedEntry&, const LocalisedEntry&) = default;
};

// Left and top always; width and height only when the window is sized too.
struct WindowPlacement {
  int left = 0;
  int top = 0;
  std::optional<int> width;
  std::optional<int> height;

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct WindowLocalisation {
  std::optional<WindowPlacement> placement;  // nothing: the window stays where its opener put it
  std::optional<QString> caption;            // nothing: the window keeps its caption
  std::vector<LocalisedEntry> entries;       // in the order they are set

  // The entries for one control and property, in order (tests, callers that
  // look a text up).
  std::vector<QString> TextsOf(const QString& control, LocalisedProperty property) const;
};

// Text id → text. The default for each function below is the string table
// of `build` (StringTableOf); the Localise* wrappers read the running
// program's table (StringText).
using TextLookup = std::function<QString(int id)>;

// Protocol window TProtocolForm. Not placed (its opener sizes it).
WindowLocalisation ProtocolFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text);
WindowLocalisation ProtocolFormTexts(int taal, int screenW, int screenH, Build build);

// Setup window TSetupForm. Not placed. Vantrel16 labels Label6 with text 30
// and leaves PortGroup's layout caption; the others caption PortGroup 27.
WindowLocalisation SetupFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text);
WindowLocalisation SetupFormTexts(int taal, int screenW, int screenH, Build build);

// Viewer TViewForm. Not placed. The menu items Ref2, Print1 and Quit1 (the
// sixth, seventh and tenth top-level items) get texts 14, 18, 3 except in
// Vantrel16, whose viewer has its own smaller menu.
WindowLocalisation ViewFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text);
WindowLocalisation ViewFormTexts(int taal, int screenW, int screenH, Build build);

// Vector-loop window TVectorForm: (1, 1), W − 1 × H − 1.
WindowLocalisation VectorFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text);
WindowLocalisation VectorFormTexts(int taal, int screenW, int screenH, Build build);

// Comparator TVergelijkForm: moved to (1, 1), size kept (its opener sizes it).
WindowLocalisation VergelijkFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text);
WindowLocalisation VergelijkFormTexts(int taal, int screenW, int screenH, Build build);

// Serial recording window TOpnameForm: (1, 1), W × H − 1. Vantrel16 words
// RadioGroup1's hint per language itself (no hint set for another Taal).
WindowLocalisation OpnameFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text);
WindowLocalisation OpnameFormTexts(int taal, int screenW, int screenH, Build build);

// Reference-point editor TReferentieForm: (1, 1), W − 1 × H − 1.
WindowLocalisation ReferentieFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text);
WindowLocalisation ReferentieFormTexts(int taal, int screenW, int screenH, Build build);

// Places the form (SetBounds; a missing width or height keeps the form's),
// sets its caption and then each entry on the first child object of that
// name that can take the property: QAbstractButton, QLabel, QGroupBox,
// QAction / QMenu (Caption, Hint), QLineEdit (Text), any widget (Hint).
// Names the form lacks, or controls that cannot take the property, are
// passed over. Returns the number of entries set.
int ApplyLocalisation(TForm& form, const WindowLocalisation& localisation);

// The program's routines: the window's texts in state.settings.Taal for the
// screen size and program of this run, put on the form.
void LocaliseProtocolForm(TForm& form, const AppState& state);
void LocaliseSetupForm(TForm& form, const AppState& state);
void LocaliseViewForm(TForm& form, const AppState& state);
void LocaliseVectorForm(TForm& form, const AppState& state);
void LocaliseVergelijkForm(TForm& form, const AppState& state);
void LocaliseOpnameForm(TForm& form, const AppState& state);
void LocaliseReferentieForm(TForm& form, const AppState& state);

}  // namespace vantrel
