#pragma once
// The one trim rule for text read from files, fields and edit boxes: every
// character up to 32 (blanks and all control characters) goes from the end
// trimmed, nothing else. Qt's whitespace rule differs both ways (it removes a
// no-break space or a line separator, keeps 0x1C..0x1F), and the files we
// share with the programs on Windows were written with this rule.

#include <QString>

namespace vantrel {

inline bool IsTrimmedCharacter(QChar c) { return c.unicode() <= 32; }

inline QString TrimLeftText(const QString& text) {
  qsizetype first = 0;
  while (first < text.size() && IsTrimmedCharacter(text[first])) ++first;
  return text.mid(first);
}

inline QString TrimRightText(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && IsTrimmedCharacter(text[end - 1])) --end;
  return text.left(end);
}

inline QString TrimText(const QString& text) { return TrimRightText(TrimLeftText(text)); }

}  // namespace vantrel
