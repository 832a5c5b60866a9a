#include "platform/text_codec.h"

#include <array>

namespace vantrel {
namespace {

// 0x80..0x9F; 0 marks the five positions Windows-1252 leaves undefined, which
// map to the control characters of the same value, as Windows does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t DecodeByte(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
  return b;
}

char EncodeChar(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  }
  if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0) return static_cast<char>(c);
  return '?';
}

// Narrows the ASCII characters at the start of in (up to size) into out,
// sixteen at a time in a loop the compiler vectorises (in and out never
// overlap); returns how many it took, a multiple of sixteen.
qsizetype NarrowAsciiRun(const char16_t* __restrict in, qsizetype size, char* __restrict out) {
  qsizetype i = 0;
  for (; i + 16 <= size; i += 16) {
    char16_t any = 0;
    for (int k = 0; k < 16; ++k) any |= in[i + k];
    if (any >= 0x80) break;
    for (int k = 0; k < 16; ++k) out[i + k] = static_cast<char>(in[i + k]);
  }
  return i;
}

// Widens count bytes into out, one character each; true when one of them is
// 0x80..0x9F (not its own code point). Inlined where the count is a constant
// or a known multiple of sixteen, the loop is vectorised whole.
inline bool WidenBytes(const unsigned char* __restrict in, qsizetype count, char16_t* __restrict out) {
  unsigned char high = 0;
  for (qsizetype i = 0; i < count; ++i) {
    out[i] = in[i];
    high |= static_cast<unsigned char>(static_cast<unsigned char>(in[i] - 0x80) < 0x20);
  }
  return high != 0;
}

}  // namespace

qsizetype ToWindows1252(QStringView text, char* out) {
  const char16_t* chars = text.utf16();
  const qsizetype size = text.size();
  char* const start = out;
  qsizetype i = 0;
  while (i < size) {
    // Nearly all text is ASCII: taken in runs, with no look at pairs or the
    // table.
    const qsizetype run = NarrowAsciiRun(chars + i, size - i, out);
    i += run;
    out += run;
    if (i == size) break;
    const char16_t ch = chars[i++];
    if (QChar::isHighSurrogate(ch) && i < size && QChar::isLowSurrogate(chars[i])) {
      ++i;  // one character outside the BMP is one '?'
      *out++ = '?';
      continue;
    }
    *out++ = EncodeChar(ch);
  }
  return out - start;
}

QByteArray ToWindows1252(const QString& text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  out.resize(ToWindows1252(QStringView(text), out.data()));
  return out;
}

void DecodeWindows1252(const char* __restrict bytes, qsizetype size, char16_t* __restrict out) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  // Every byte but 0x80..0x9F is its own code point: widened first, and only
  // text that holds such a byte is looked at again. The widening loops run a
  // count the compiler knows to be a multiple of sixteen, or sixteen or eight
  // itself, so it vectorises them whole (at -O2 too) with no scalar remainder:
  // the bytes past the last whole sixteen are taken as the text's last
  // sixteen, and a text of 8 to 15 bytes as its first and last eight, a few
  // widened twice. Only a text under eight bytes goes byte by byte. (A loop
  // over blocks of sixteen, each a loop of its own, came out of -O3 slower
  // than a plain loop for texts of the length of an index line.)
  bool high = false;
  if (size >= 16) {
    high = WidenBytes(in, size & ~qsizetype(15), out);
    if (size % 16 != 0) high |= WidenBytes(in + size - 16, 16, out + size - 16);
  } else if (size >= 8) {
    high = WidenBytes(in, 8, out);
    high |= WidenBytes(in + size - 8, 8, out + size - 8);
  } else {
    high = WidenBytes(in, size, out);
  }
  if (high) {
    for (qsizetype i = 0; i < size; ++i) out[i] = DecodeByte(in[i]);
  }
}

QString FromWindows1252(const char* bytes, int size) {
  QString out(size, Qt::Uninitialized);  // exactly the size: lists hold many of them
  DecodeWindows1252(bytes, size, reinterpret_cast<char16_t*>(out.data()));
  return out;
}

QString FromWindows1252(const QByteArray& bytes) {
  return FromWindows1252(bytes.constData(), static_cast<int>(bytes.size()));
}

}  // namespace vantrel
