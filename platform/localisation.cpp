/*
 * Looks up a window's localised texts for one control and property, in the order the entries were
 * set.
 */
#include "platform/localisation.h"

namespace vantrel {

std::vector<QString> WindowLocalisation::TextsOf(const QString& control, LocalisedProperty property) const {
  std::vector<QString> texts;
  for (const LocalisedEntry& entry : entries)
    if (entry.control == control && entry.property == property) texts.push_back(entry.text);
  return texts;
}

}  // namespace vantrel
