#pragma once
// How a window's text table is written: each window keeps a function beside
// it that returns its WindowLocalisation for a language, screen size and
// program, built with WindowTextsBuilder. Texts are looked up as
// 1000 × Taal + n; "stored" texts keep their "&", "plain" ones drop the first
// "&" (as hints do).
//
// Entries name controls by object name: the window must give each control the
// name its table uses (setObjectName), or the text is silently passed over.
// A test walks every window, program and language and checks that each text
// lands on a control; a new table gets a row there.

#include <optional>

#include <QString>

#include "core/app_state.h"
#include "platform/localisation.h"

namespace vantrel {

// A window's text table. An empty lookup means the string table of `build`.
using WindowTextsFunction = WindowLocalisation (*)(int taal, int screenW, int screenH, Build build,
                                                   const TextLookup& text);

// The string table of one program as a lookup.
TextLookup ProgramTextLookup(Build build);
// The running program's table (StringText).
TextLookup RunningTextLookup();

// The texts of `texts` for the running program: state.settings.Taal, the
// given screen size and state.build, from the running table.
WindowLocalisation RunningTexts(const AppState& state, WindowTextsFunction texts, int screenW, int screenH);

// Collects one window's entries in the order the program sets them.
class WindowTextsBuilder {
 public:
  // An empty lookup reads the table of `build`.
  WindowTextsBuilder(int taal, Build build, const TextLookup& lookup);

  // Text n as the table holds it, and with its first "&" removed.
  QString Stored(int n) const;
  QString Plain(int n) const;

  void Caption(const char* control, const QString& text) { Add(control, LocalisedProperty::Caption, text); }
  void Hint(const char* control, const QString& text) { Add(control, LocalisedProperty::Hint, text); }
  void Text(const char* control, const QString& text) { Add(control, LocalisedProperty::Text, text); }

  void Place(int left, int top, std::optional<int> width, std::optional<int> height) {
    out_.placement = WindowPlacement{left, top, width, height};
  }
  void WindowCaption(const QString& caption) { out_.caption = caption; }

  WindowLocalisation Take() { return std::move(out_); }

 private:
  void Add(const char* control, LocalisedProperty property, const QString& text) {
    out_.entries.push_back(LocalisedEntry{QString::fromLatin1(control), property, text});
  }

  int taal_;
  TextLookup lookup_;
  WindowLocalisation out_;
};

}  // namespace vantrel
