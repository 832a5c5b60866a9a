#include "platform/text_compare.h"

#include <algorithm>
#include <vector>

#include <QtEndian>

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

namespace {

// Folds count characters into out, one byte each, and returns them ORed
// together (0x80 or more when one is not ASCII, and out is then of no use).
// Inlined with a constant count, the loop is vectorised whole.
inline char16_t FoldHead(const char16_t* __restrict in, qsizetype count, unsigned char* __restrict out) {
  char16_t any = 0;
  for (qsizetype k = 0; k < count; ++k) {
    any |= in[k];
    out[k] = static_cast<unsigned char>(FoldAscii(in[k]));
  }
  return any;
}

}  // namespace

void StableSortWithoutCase(QStringList::iterator first, QStringList::iterator last) {
  // Each text gets a key: its first sixteen characters folded to lower-case
  // bytes, in two numbers (padded with zeros), when they are ASCII (nearly
  // every text). Two such keys that differ order their texts as
  // CompareWithoutCase does; any other pair is compared by CompareWithoutCase
  // itself, case folded as it goes, and a tie by the texts' places, so the
  // order is total and a plain sort gives the stable order. Nothing else is
  // held: a key is 24 bytes a text, no copy of the texts and no merge buffer
  // (a start sorts the 400,000 lines of a full index this way).
  constexpr int kHead = 16;
  struct Key {
    quint64 head[2];
    quint32 place;
    bool folded;  // head holds the text's start; false when one is not ASCII
  };
  if (last - first < 2) return;
  QString* const texts = &*first;
  // Far fewer than 2^32 texts: each takes memory.
  const auto count = static_cast<quint32>(last - first);
  std::vector<Key> keys(count);
  for (quint32 i = 0; i < count; ++i) {
    const char16_t* chars = QStringView(texts[i]).utf16();
    const qsizetype size = texts[i].size();
    unsigned char head[kHead] = {};
    const char16_t any = size >= kHead ? FoldHead(chars, kHead, head) : FoldHead(chars, size, head);
    keys[i] = Key{{qFromBigEndian<quint64>(head), qFromBigEndian<quint64>(head + 8)}, i, any < 0x80};
  }
  std::sort(keys.begin(), keys.end(), [texts](const Key& a, const Key& b) {
    if (a.folded && b.folded) {
      if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
      if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    }
    const int c = CompareWithoutCase(texts[a.place], texts[b.place]);
    return c != 0 ? c < 0 : a.place < b.place;
  });
  // The texts moved to their places in place, cycle by cycle: key i names
  // the text that goes to place i, and once it is there, i itself.
  for (quint32 start = 0; start < count; ++start) {
    if (keys[start].place == start) continue;
    QString held = std::move(texts[start]);
    quint32 to = start;
    for (quint32 from = keys[to].place; from != start; from = keys[to].place) {
      texts[to] = std::move(texts[from]);
      keys[to].place = to;
      to = from;
    }
    texts[to] = std::move(held);
    keys[to].place = to;
  }
}

}  // namespace vantrel
