/*
 * Builds, for each of seven windows, a list of texts to set on named controls, plus an optional
 * window caption and placement, and applies such a list to a form. Each *FormTexts function comes
 * in two forms: one takes a TextLookup, and the other reads the given build's table through
 * TableOf. The Localise* functions pass the running program's StringText instead, with the
 * settings' Taal and the current screen size. ApplyLocalisation sets the placement, then the
 * caption, then each entry in list order, on the first child of that name that accepts the
 * property.
 */
#include "core/window_localisation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include "platform/form.h"
#include "platform/screen.h"
#include "core/language.h"

namespace vantrel {

namespace {

// Collects one window's entries in the order the program sets them.
class Texts {
 public:
  // Keeps a reference to the lookup, so the lookup must outlive this object.
  Texts(int taal, const TextLookup& lookup) : taal_(taal), lookup_(lookup) {}

  // Text n as the table holds it, and with its first "&" removed.
  QString Stored(int n) const { return lookup_(StringId(n, taal_)); }
  QString Plain(int n) const { return WithoutFirstAmpersand(Stored(n)); }

  void Caption(const char* control, const QString& text) { Add(control, LocalisedProperty::Caption, text); }
  void Hint(const char* control, const QString& text) { Add(control, LocalisedProperty::Hint, text); }
  void Text(const char* control, const QString& text) { Add(control, LocalisedProperty::Text, text); }

  // An empty width or height keeps the form's own size when applied.
  void Place(int left, int top, std::optional<int> width, std::optional<int> height) {
    out_.placement = WindowPlacement{left, top, width, height};
  }
  void WindowCaption(const QString& caption) { out_.caption = caption; }

  // Moves the collected result out; call it once, as the last step.
  WindowLocalisation Take() { return std::move(out_); }

 private:
  // Entries are appended, never merged: a control given the same property twice keeps both, and
  // the later one is applied last.
  void Add(const char* control, LocalisedProperty property, const QString& text) {
    out_.entries.push_back(LocalisedEntry{QString::fromLatin1(control), property, text});
  }

  int taal_;
  const TextLookup& lookup_;
  WindowLocalisation out_;
};

// The lambda holds a pointer to the build's table, so that table must stay alive while the lookup
// is used; an unknown id gives an empty string.
TextLookup TableOf(Build build) {
  const std::map<int, QString>* table = &StringTableOf(build);
  return [table](int id) {
    const auto it = table->find(id);
    return it == table->end() ? QString() : it->second;
  };
}

const QString kFiveBlanks = QStringLiteral("     ");
const QString kFourBlanks = QStringLiteral("    ");

// Vantrel16 words the recording window's mode-group hint itself.
std::optional<QString> ParallelModeGroupHint(int taal) {
  // Any other taal gives no text, and the caller then sets no hint.
  switch (taal) {
    case kTaalDutch: return QStringLiteral("Klik links boven op ECG om ECG op te nemen");
    case kTaalGerman: return QStringLiteral("Click links boven op EKG om EKG op te nemen");
    case kTaalEnglish: return QStringLiteral("Click left above on ECG to record an ECG");
    case kTaalFrench: return QStringLiteral("Cliquez sur ECG pour enregistrer un ECG");
    default: return std::nullopt;
  }
}

// Only these five kinds take a caption; false lets ApplyLocalisation try the next child of the
// same name.
bool SetCaption(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(text);
  } else {
    return false;
  }
  return true;
}

// QAction is not a QWidget, so it is tried on its own before the general widget case.
bool SetHint(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setToolTip(text);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setToolTip(text);
  } else {
    return false;
  }
  return true;
}

// Only a line edit takes a Text entry.
bool SetText(QObject* object, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (edit == nullptr) return false;
  edit->setText(text);
  return true;
}

bool SetProperty(QObject* object, LocalisedProperty property, const QString& text) {
  switch (property) {
    case LocalisedProperty::Caption: return SetCaption(object, text);
    case LocalisedProperty::Hint: return SetHint(object, text);
    case LocalisedProperty::Text: return SetText(object, text);
  }
  // Reached only by a value outside the three enumerators.
  return false;
}

}  // namespace

// Returns all texts for one control and property in the order they were added; the list is empty
// when there are none.
std::vector<QString> WindowLocalisation::TextsOf(const QString& control, LocalisedProperty property) const {
  std::vector<QString> texts;
  for (const LocalisedEntry& entry : entries)
    if (entry.control == control && entry.property == property) texts.push_back(entry.text);
  return texts;
}

// Screen size and build are unused here but keep the signature of TextsFunction, so Localise can
// take this function's address.
WindowLocalisation ProtocolFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build /*build*/,
                                     const TextLookup& text) {
  Texts t(taal, text);
  t.Caption("Label2", t.Stored(70));
  t.Caption("OKBitBtn", t.Stored(154));
  t.Caption("CancelBitBtn", t.Stored(155));
  t.Caption("HelpBitBtn", t.Stored(73));
  t.Hint("Edit2", t.Stored(70));
  t.Hint("Edit3", t.Stored(71));
  t.Hint("Edit4", t.Stored(72));
  t.Hint("Edit11", t.Stored(149));
  t.Hint("Edit13", t.Stored(150));
  t.Hint("Edit15", t.Stored(212));
  t.Hint("Edit17", t.Stored(112));
  // Edit13 holds the doctor: its first-name hint is replaced.
  t.Text("Edit13", t.Stored(28));
  // Added after the earlier Edit13 hint, so it is applied later and is the hint the field keeps;
  // TextsOf returns both.
  t.Hint("Edit13", t.Plain(28));
  t.Caption("Label14", t.Stored(28));
  t.Hint("Label14", t.Plain(28));
  return t.Take();
}

WindowLocalisation SetupFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  Texts t(taal, text);
  // The caption is the plain string 26 after five blanks.
  t.WindowCaption(kFiveBlanks + t.Plain(26));
  // Vantrel16 puts string 30 on Label6 and gives PortGroup no entry; the other builds caption
  // PortGroup with string 27.
  if (build == Build::Vantrel16) {
    t.Caption("Label6", t.Stored(30));
  } else {
    t.Caption("PortGroup", t.Stored(27));
  }
  t.Caption("FILTERGROUP", t.Stored(29));
  t.Caption("Printen", t.Stored(30));
  t.Caption("Font", t.Stored(40));
  t.Caption("Signalkleur", t.Stored(32));
  t.Caption("Signaalpen", t.Stored(107));
  t.Caption("GridKleur", t.Stored(31));
  t.Caption("GridPen", t.Stored(107));
  t.Caption("OKBitBtn", t.Stored(154));
  t.Caption("BitBtn2", t.Stored(155));
  return t.Take();
}

WindowLocalisation ViewFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  Texts t(taal, text);
  if (build != Build::Vantrel16) {
    // The sixth, seventh and tenth top-level items of the viewer's menu.
    t.Caption("Ref2", t.Stored(14));
    t.Caption("Print1", t.Stored(18));
    t.Caption("Quit1", t.Stored(3));
  }
  t.Caption("VorigeCheckBox", t.Stored(235));
  t.Hint("VorigeCheckBox", t.Plain(235));
  t.Caption("CheckBox2", t.Stored(31));
  t.Hint("CheckBox2", t.Plain(31));
  t.Caption("FilterCheckBox", t.Stored(29));
  t.Hint("FilterCheckBox", t.Plain(29));
  t.Hint("SpeedButton14", t.Plain(3));
  t.Hint("Button1", t.Plain(3));
  t.Hint("SpeedButton19", t.Plain(31));
  t.Hint("SpeedButton20", t.Plain(32));
  t.Hint("SpeedButton21", t.Plain(33));
  t.Hint("SpeedButton1", t.Plain(235));
  return t.Take();
}

WindowLocalisation VectorFormTexts(int taal, int screenW, int screenH, Build /*build*/, const TextLookup& text) {
  Texts t(taal, text);
  t.WindowCaption(t.Plain(15));
  t.Hint("BitBtn1", t.Plain(3));
  // Covers the screen from (1,1), one pixel short in both width and height.
  t.Place(1, 1, screenW - 1, screenH - 1);
  return t.Take();
}

WindowLocalisation VergelijkFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build /*build*/,
                                      const TextLookup& text) {
  Texts t(taal, text);
  // Only moves the window; the empty width and height keep its size.
  t.Place(1, 1, std::nullopt, std::nullopt);
  t.WindowCaption(kFourBlanks + t.Plain(260));
  t.Hint("StartSpeedButton", t.Plain(59));
  t.Hint("StopSpeedButton", t.Plain(3));
  t.Caption("Label1", t.Plain(16));
  t.Caption("BitBtn1", t.Stored(154));
  t.Caption("BitBtn2", t.Stored(155));
  return t.Take();
}

WindowLocalisation OpnameFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text) {
  Texts t(taal, text);
  t.Place(1, 1, screenW, screenH - 1);
  t.WindowCaption(kFiveBlanks + t.Plain(4));
  if (build == Build::Vantrel16) {
    // For a taal with no wording of its own, RadioGroup1 gets no hint in this build.
    if (const auto hint = ParallelModeGroupHint(taal)) t.Hint("RadioGroup1", *hint);
  } else {
    t.Hint("RadioGroup1", t.Stored(43));
  }
  t.Caption("SaveCheckBox", t.Stored(2));
  t.Hint("SaveCheckBox", t.Plain(2));
  t.Caption("CloseSpeedButton", t.Stored(3));
  t.Hint("CloseSpeedButton", t.Plain(3));
  // Clears the group's caption.
  t.Caption("RadioGroup2", QString());
  t.Hint("Label13", t.Stored(75));
  // A fixed hint, the same in every taal.
  t.Hint("Label14", QStringLiteral("SEC"));
  t.Hint("Label15", t.Stored(84));
  return t.Take();
}

WindowLocalisation ReferentieFormTexts(int taal, int screenW, int screenH, Build /*build*/, const TextLookup& text) {
  Texts t(taal, text);
  t.Place(1, 1, screenW - 1, screenH - 1);
  t.WindowCaption(t.Plain(14));
  t.Caption("BitBtn1", t.Stored(154));
  t.Caption("BitBtn2", t.Stored(155));
  t.Caption("RadioGroup2", t.Stored(123));
  return t.Take();
}

// These overloads read the given build's table, while the Localise functions below use the running
// program's.
WindowLocalisation ProtocolFormTexts(int taal, int screenW, int screenH, Build build) {
  return ProtocolFormTexts(taal, screenW, screenH, build, TableOf(build));
}
WindowLocalisation SetupFormTexts(int taal, int screenW, int screenH, Build build) {
  return SetupFormTexts(taal, screenW, screenH, build, TableOf(build));
}
WindowLocalisation ViewFormTexts(int taal, int screenW, int screenH, Build build) {
  return ViewFormTexts(taal, screenW, screenH, build, TableOf(build));
}
WindowLocalisation VectorFormTexts(int taal, int screenW, int screenH, Build build) {
  return VectorFormTexts(taal, screenW, screenH, build, TableOf(build));
}
WindowLocalisation VergelijkFormTexts(int taal, int screenW, int screenH, Build build) {
  return VergelijkFormTexts(taal, screenW, screenH, build, TableOf(build));
}
WindowLocalisation OpnameFormTexts(int taal, int screenW, int screenH, Build build) {
  return OpnameFormTexts(taal, screenW, screenH, build, TableOf(build));
}
WindowLocalisation ReferentieFormTexts(int taal, int screenW, int screenH, Build build) {
  return ReferentieFormTexts(taal, screenW, screenH, build, TableOf(build));
}

int ApplyLocalisation(TForm& form, const WindowLocalisation& localisation) {
  if (const auto& p = localisation.placement) {
    // Placement comes before the caption and the entries; with no placement the form keeps its
    // bounds.
    form.SetBounds(p->left, p->top, p->width.value_or(form.Width()), p->height.value_or(form.Height()));
  }
  if (localisation.caption) form.SetCaption(*localisation.caption);

  // Counts the entries that were set on some control; Localise discards this count.
  int applied = 0;
  for (const LocalisedEntry& entry : localisation.entries) {
    // Windows are built a step at a time: a control that is not there (yet)
    // is simply left out.
    for (QObject* object : form.findChildren<QObject*>(entry.control)) {
      if (SetProperty(object, entry.property, entry.text)) {
        ++applied;
        // Stops at the first child that accepts, so an entry sets at most one object and adds at
        // most one to the count.
        break;
      }
    }
  }
  return applied;
}

namespace {

using TextsFunction = WindowLocalisation (*)(int, int, int, Build, const TextLookup&);

// Looks up texts through StringText, the running program's table, rather than
// TableOf(state.build), and uses the live screen size and the settings' Taal.
void Localise(TForm& form, const AppState& state, TextsFunction texts) {
  const TextLookup runningTable = [](int id) { return StringText(id); };
  ApplyLocalisation(form, texts(state.settings.Taal, ScreenWidth(), ScreenHeight(), state.build, runningTable));
}

}  // namespace

// The forms' localisations differ only in the texts function passed.
void LocaliseProtocolForm(TForm& form, const AppState& state) { Localise(form, state, &ProtocolFormTexts); }
void LocaliseSetupForm(TForm& form, const AppState& state) { Localise(form, state, &SetupFormTexts); }
void LocaliseViewForm(TForm& form, const AppState& state) { Localise(form, state, &ViewFormTexts); }
void LocaliseVectorForm(TForm& form, const AppState& state) { Localise(form, state, &VectorFormTexts); }
void LocaliseVergelijkForm(TForm& form, const AppState& state) { Localise(form, state, &VergelijkFormTexts); }
void LocaliseOpnameForm(TForm& form, const AppState& state) { Localise(form, state, &OpnameFormTexts); }
void LocaliseReferentieForm(TForm& form, const AppState& state) { Localise(form, state, &ReferentieFormTexts); }

}  // namespace vantrel
