#pragma once
// A window's texts and placement as data: where the window goes, its caption,
// and (control name, property, text) entries in the order they are set.
// Worked out without widgets; platform/apply_localisation.h puts them on a
// form by object name.

#include <functional>
#include <optional>
#include <vector>

#include <QString>

namespace vantrel {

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

// Text id → text.
using TextLookup = std::function<QString(int id)>;

}  // namespace vantrel
