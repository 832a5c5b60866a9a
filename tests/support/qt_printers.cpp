/*
 * Formats Qt text in quotes for GoogleTest failure messages. PrintEscaped writes the backslash or
 * \xNN form of a quote, a backslash, a C0 control or DEL, and reports whether it did so. Each
 * caller prints any other character itself: as UTF-8, or as \xNN for a QByteArray byte of 0x80 or
 * more.
 */
#include "tests/support/qt_printers.h"

#include <cstdio>

#include <QList>

namespace vantrel::test_printing {

namespace {

// A character GoogleTest would escape in a std::string, escaped the same way.
bool PrintEscaped(char32_t c, std::ostream* os) {
  switch (c) {
    case '"': *os << "\\\""; return true;
    case '\\': *os << "\\\\"; return true;
    case '\n': *os << "\\n"; return true;
    case '\r': *os << "\\r"; return true;
    case '\t': *os << "\\t"; return true;
    default: break;
  }
  // Any other control character, for example 0x1B, comes out as \x1B.
  if (c < 0x20 || c == 0x7F) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
    *os << hex;
    return true;
  }
  return false;
}

}  // namespace

void PrintQuoted(QStringView text, std::ostream* os) {
  *os << '"';
  for (const char32_t c : text.toUcs4()) {
    if (!PrintEscaped(c, os)) *os << QString::fromUcs4(&c, 1).toStdString();
  }
  *os << '"';
}

}  // namespace vantrel::test_printing

void PrintTo(const QString& text, std::ostream* os) { vantrel::test_printing::PrintQuoted(text, os); }

void PrintTo(QStringView text, std::ostream* os) { vantrel::test_printing::PrintQuoted(text, os); }

// Example: QChar('A') prints u'A' (U+0041), and a newline prints u'\n' (U+000A).
void PrintTo(const QChar& c, std::ostream* os) {
  *os << "u'";
  if (!vantrel::test_printing::PrintEscaped(c.unicode(), os)) *os << QString(c).toStdString();
  char code[16];
  std::snprintf(code, sizeof code, "' (U+%04X)", static_cast<unsigned>(c.unicode()));
  *os << code;
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
  *os << '"';
  for (const char b : bytes) {
    // Unsigned, so bytes from 0x80 up reach the \xNN branch instead of converting as negative
    // values.
    const auto c = static_cast<unsigned char>(b);
    if (vantrel::test_printing::PrintEscaped(c, os)) continue;
    if (c >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
      *os << hex;
    } else {
      *os << b;
    }
  }
  *os << '"';
}
