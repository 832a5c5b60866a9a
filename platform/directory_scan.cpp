/*
 * Compares, decodes and displays file names given as the raw bytes a folder listing holds.
 * CaseBlindName folds its name once and then matches each entry, comparing ASCII bytes directly
 * and decoding anything else as UTF-8 first. CaseSpellings lists every ASCII case variant of a
 * short name, and DecodeFileName and ShownFileName turn bytes into text, strictly or with escapes
 * for bytes that are not UTF-8.
 */
#include "platform/directory_scan.h"

#include <QStringDecoder>

#include "platform/text_compare.h"

namespace vantrel {
namespace {

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

CaseBlindName::CaseBlindName(const QString& name) : folded_(name.toCaseFolded()) {}

bool CaseBlindName::Matches(std::string_view entry) const {
  if (IsAscii(entry)) {
    // Folding keeps the length in UTF-16 units, and an ASCII character folds
    // to its lower case.
    if (static_cast<qsizetype>(entry.size()) != folded_.size()) return false;
    for (size_t i = 0; i < entry.size(); ++i) {
      if (FoldAscii(static_cast<unsigned char>(entry[i])) != folded_[static_cast<qsizetype>(i)].unicode()) return false;
    }
    return true;
  }
  bool valid = false;
  const QString name = DecodeFileName(entry, &valid);
  // Bytes that are not UTF-8 never match, since no QString can name them.
  return valid && name.toCaseFolded() == folded_;
}

std::vector<QString> CaseSpellings(const QString& name, int maxLetters) {
  std::vector<qsizetype> letters;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (c >= 0x80) return {};
    const char16_t lower = FoldAscii(c);
    // k and s are refused because non-ASCII characters fold to them, which this ASCII-only list
    // could not cover.
    if (lower == u'k' || lower == u's') return {};
    if (lower >= u'a' && lower <= u'z') letters.push_back(i);
  }
  if (name.isEmpty() || static_cast<int>(letters.size()) > maxLetters) return {};
  // One spelling per subset of letters, so count is 2 to the number of letters: "ab1" gives 4, in
  // the order AB1, Ab1, aB1, ab1.
  const size_t count = size_t{1} << letters.size();
  std::vector<QString> spellings;
  spellings.reserve(count);
  // Upper case sorts before lower case, and the first letter decides first:
  // counting with the first letter as the highest bit gives code-point order.
  for (size_t n = 0; n < count; ++n) {
    QString spelling = name;
    for (size_t j = 0; j < letters.size(); ++j) {
      const bool lower = (n >> (letters.size() - 1 - j)) & 1;
      const QChar c = spelling[letters[j]];
      spelling[letters[j]] = lower ? c.toLower() : c.toUpper();
    }
    spellings.push_back(std::move(spelling));
  }
  return spellings;
}

QString DecodeFileName(std::string_view bytes, bool* valid) {
  if (IsAscii(bytes)) {
    *valid = true;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  *valid = !decoder.hasError();
  if (!*valid) text.clear();
  return text;
}

QString ShownFileName(std::string_view bytes) {
  QString shown;
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    // Only a lead that can start a valid sequence gets a length; continuation bytes, 0xC0, 0xC1
    // and anything above 0xF4 keep 0 and are escaped.
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    bool valid = false;
    if (length > 0 && i + length <= bytes.size()) {
      const QString part = DecodeFileName(bytes.substr(i, length), &valid);
      if (valid) {
        shown += part;
        i += length;
        continue;
      }
    }
    // A byte that starts no valid sequence, or whose sequence is cut off or malformed, is escaped
    // alone and the scan resumes at the next byte, so a lone byte FF shows as \xFF.
    shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    ++i;
  }
  return shown;
}

}  // namespace vantrel
