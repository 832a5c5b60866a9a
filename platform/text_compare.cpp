#include "platform/text_compare.h"

#include <algorithm>
#include <cstring>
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

// Folds size characters into out (one byte each) when they are all ASCII;
// false, out undefined, when one is not. Sixteen at a time, in a loop the
// compiler vectorises (in and out never overlap).
bool FoldAsciiInto(const char16_t* __restrict in, qsizetype size, unsigned char* __restrict out) {
  char16_t any = 0;
  qsizetype i = 0;
  for (; i + 16 <= size; i += 16) {
    for (int k = 0; k < 16; ++k) {
      any |= in[i + k];
      out[i + k] = static_cast<unsigned char>(FoldAscii(in[i + k]));
    }
  }
  for (; i < size; ++i) {
    any |= in[i];
    out[i] = static_cast<unsigned char>(FoldAscii(in[i]));
  }
  return any < 0x80;
}

}  // namespace

void StableSortWithoutCase(QStringList& texts) {
  // An ASCII text (nearly every one) is folded to lower-case bytes, which
  // compare as CompareWithoutCase compares the text; its first sixteen are
  // held in two numbers (padded with zeros), which decide most comparisons.
  // Any other text is compared by CompareWithoutCase itself.
  constexpr qsizetype kHead = 16;
  struct Key {
    quint64 head[2];
    qsizetype text;
    qsizetype folded;  // where its folded bytes start; -1 when not ASCII
    qsizetype size;
  };
  qsizetype total = 0;
  for (const QString& text : std::as_const(texts)) total += text.size();
  std::vector<unsigned char> folded(static_cast<size_t>(total));
  std::vector<Key> keys;
  keys.reserve(static_cast<size_t>(texts.size()));
  qsizetype used = 0;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const QString& text = std::as_const(texts)[i];
    Key key{{0, 0}, i, used, text.size()};
    if (FoldAsciiInto(QStringView(text).utf16(), text.size(), folded.data() + used)) {
      unsigned char head[kHead] = {};
      std::memcpy(head, folded.data() + used, static_cast<size_t>(std::min(text.size(), kHead)));
      key.head[0] = qFromBigEndian<quint64>(head);
      key.head[1] = qFromBigEndian<quint64>(head + 8);
      used += text.size();
    } else {
      key.folded = -1;
    }
    keys.push_back(key);
  }
  std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.folded < 0 || b.folded < 0) {
      return CompareWithoutCase(std::as_const(texts)[a.text], std::as_const(texts)[b.text]) < 0;
    }
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    const qsizetype common = std::min(a.size, b.size);
    if (common > kHead) {
      const int c = std::memcmp(folded.data() + a.folded + kHead, folded.data() + b.folded + kHead,
                                static_cast<size_t>(common - kHead));
      if (c != 0) return c < 0;
    }
    return a.size < b.size;
  });
  QStringList sorted;
  sorted.reserve(texts.size());
  for (const Key& key : keys) sorted.append(std::move(texts[key.text]));
  texts = std::move(sorted);
}

}  // namespace vantrel
