#include "platform/text_compare.h"

#include <algorithm>

namespace vantrel {

bool IsAsciiText(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

int CompareWithoutCase(QStringView a, QStringView b) {
  const char16_t* x = a.utf16();
  const char16_t* y = b.utf16();
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    if (x[i] == y[i]) continue;
    if (x[i] < 0x80 && y[i] < 0x80) {
      const int diff = int(FoldAscii(x[i])) - int(FoldAscii(y[i]));
      if (diff != 0) return diff;
      continue;
    }
    // Other characters may fold to ASCII ones (the Kelvin sign to "k"): Qt
    // compares the rest, from the whole character (both halves of a pair).
    const qsizetype from = i > 0 && QChar::isHighSurrogate(x[i - 1]) ? i - 1 : i;
    return a.sliced(from).compare(b.sliced(from), Qt::CaseInsensitive);
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace vantrel
