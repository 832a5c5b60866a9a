/*
 * Puts a WindowLocalisation onto a form: bounds and caption first, then each text entry on the
 * first child object named for it whose kind can take the entry's property. SetProperty picks one
 * of three setters by property. Each setter tries qobject_cast against the kinds it knows and
 * returns false when none matches, so the search in ApplyLocalisation moves on to the next child
 * of that name.
 */
#include "platform/apply_localisation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include "platform/form.h"

namespace vantrel {

namespace {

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

// QAction is tested first because it is not a QWidget; every widget, a QMenu among them, takes the
// hint as its tooltip.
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

// Only a QLineEdit takes Text, so a label or button named for a Text entry returns false and the
// entry goes unplaced.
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
  // Reached only for a value outside the enum's three, which then counts as not placed.
  return false;
}

}  // namespace

int ApplyLocalisation(TForm& form, const WindowLocalisation& localisation, std::vector<LocalisedEntry>* unplaced) {
  // A placement may give just the position: a missing width or height falls back to the form's
  // current one.
  if (const auto& p = localisation.placement) {
    form.SetBounds(p->left, p->top, p->width.value_or(form.Width()), p->height.value_or(form.Height()));
  }
  if (localisation.caption) form.SetCaption(*localisation.caption);

  int applied = 0;
  for (const LocalisedEntry& entry : localisation.entries) {
    // Windows are built a step at a time: a control that is not there (yet)
    // is simply left out.
    bool placed = false;
    // findChildren searches the whole tree by default, so a control inside a group box is found
    // too, and children sharing the name are tried in turn.
    for (QObject* object : form.findChildren<QObject*>(entry.control)) {
      if (SetProperty(object, entry.property, entry.text)) {
        placed = true;
        break;
      }
    }
    if (placed) {
      ++applied;
    } else if (unplaced != nullptr) {
      unplaced->push_back(entry);
    }
  }
  return applied;
}

}  // namespace vantrel
