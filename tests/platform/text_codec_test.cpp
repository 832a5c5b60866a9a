#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace vantrel {
namespace {

// ASCII text is converted in runs: a character outside ASCII converts the
// same wherever it stands in a long text, at its start, its end or the edge
// of a run, and the ASCII around it keeps its place.
TEST(Windows1252Text, ACharacterOutsideAsciiConvertsTheSameAnywhereInALongText) {
  const QString ascii = QStringLiteral("The quick brown fox jumps over the lazy dog 0123");
  struct Case {
    const char* character;  // UTF-8
    QByteArray byte;        // in Windows-1252
    const char* readBack;   // the byte decoded again, UTF-8
  };
  const Case cases[] = {
      {"\u00E9", "\xE9", "\u00E9"},
      {"\u20AC", "\x80", "\u20AC"},
      {"\u0081", "\x81", "\u0081"},  // one of the five bytes Windows-1252 leaves undefined
      {"\u03A9", "?", "?"},
      {"\U0001F600", "?", "?"},  // outside the BMP: a pair, one "?"
  };
  for (const Case& c : cases) {
    for (qsizetype at = 0; at <= ascii.size(); ++at) {
      SCOPED_TRACE(std::string(c.character) + " at " + std::to_string(at));
      const QString text = ascii.left(at) + QString::fromUtf8(c.character) + ascii.mid(at);
      const QByteArray bytes = ascii.left(at).toLatin1() + c.byte + ascii.mid(at).toLatin1();
      EXPECT_EQ(ToWindows1252(text), bytes);
      EXPECT_EQ(FromWindows1252(bytes), ascii.left(at) + QString::fromUtf8(c.readBack) + ascii.mid(at));
    }
  }
}

}  // namespace
}  // namespace vantrel
