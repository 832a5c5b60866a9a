#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace vantrel {
namespace {

// ASCII text is converted in blocks: a character outside ASCII converts the
// same wherever it stands in a text of any length around the blocks' sizes
// (under eight, eight to fifteen, whole sixteens and the bytes past them), at
// its start, its end or the edge of a block, and the ASCII around it keeps its
// place; text of ASCII alone comes back as it was.
TEST(Windows1252Text, ACharacterOutsideAsciiConvertsTheSameAnywhereInATextOfAnyLength) {
  const QString ascii = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGHIJKLMNOPQRST");
  struct Case {
    const char* character;  // UTF-8
    QByteArray byte;        // in Windows-1252
    const char* readBack;   // the byte decoded again, UTF-8
  };
  const Case cases[] = {
      {"\u00E9", "\xE9", "\u00E9"},
      {"\u20AC", "\x80", "\u20AC"},
      {"\u0081", "\x81", "\u0081"},  // one of the five bytes Windows-1252 leaves undefined
      {"\u0178", "\x9F", "\u0178"},  // the last byte that is not its own code point
      {"\u03A9", "?", "?"},
      {"\U0001F600", "?", "?"},  // outside the BMP: a pair, one "?"
  };
  for (qsizetype length = 0; length <= 66; ++length) {
    const QString base = ascii.left(length);
    SCOPED_TRACE("length " + std::to_string(length));
    EXPECT_EQ(ToWindows1252(base), base.toLatin1());
    EXPECT_EQ(FromWindows1252(base.toLatin1()), base);
    for (const Case& c : cases) {
      for (qsizetype at = 0; at <= length; ++at) {
        SCOPED_TRACE(std::string(c.character) + " at " + std::to_string(at));
        const QString text = base.left(at) + QString::fromUtf8(c.character) + base.mid(at);
        const QByteArray bytes = base.left(at).toLatin1() + c.byte + base.mid(at).toLatin1();
        EXPECT_EQ(ToWindows1252(text), bytes);
        EXPECT_EQ(FromWindows1252(bytes), base.left(at) + QString::fromUtf8(c.readBack) + base.mid(at));
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
