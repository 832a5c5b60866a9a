/*
 * Looks up a message text, using English text n when language taal's is empty.
 */
#include "core/message_text.h"

#include "core/language.h"

namespace vantrel {

QString MessageText(int n, int taal) {
  const QString own = StringText(StringId(n, taal));
  return own.isEmpty() ? StringText(StringId(n, kTaalEnglish)) : own;
}

}  // namespace vantrel
