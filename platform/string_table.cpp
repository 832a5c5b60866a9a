/*
 * Reads the tab-separated string table format into id-to-text maps and keeps the process-wide
 * table. ParseStringTableText splits the lines, parses the ids and unescapes the texts. LoadText
 * replaces a table with one parse, while OverlayText and Overlay merge one in through
 * ApplyStringOverlay, so an empty text deletes an id only when it is laid over a table. Strings
 * loads the resource once, on its first call.
 */
#include "platform/string_table.h"

#include <QFile>

namespace vantrel {

QString UnescapeTableText(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A backslash as the last character has nothing after it and is kept as it stands.
    if (c == '\\' && i + 1 < text.size()) {
      const QChar next = text[i + 1];
      if (next == 't') {
        out += '\t';
        ++i;
        continue;
      }
      if (next == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (next == '\\') {
        out += '\\';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

namespace {

// The id part: decimal digits only, a positive number that fits.
bool ParseId(QByteArrayView digits, int* id) {
  // Nine digits stay below 10^9, so value * 10 cannot overflow an int.
  if (digits.isEmpty() || digits.size() > 9) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // All zeros, such as "000", parse to 0 and are rejected.
  if (value <= 0) return false;
  *id = value;
  return true;
}

}  // namespace

StringTableParse ParseStringTableText(QByteArrayView contents) {
  StringTableParse result;
  QByteArrayView all = contents;
  // The byte-order mark is dropped before lines are split, so it never becomes part of the first
  // id.
  if (all.startsWith("\xEF\xBB\xBF")) all = all.sliced(3);
  qsizetype start = 0;
  int lineNumber = 0;
  while (start < all.size()) {
    qsizetype end = all.indexOf('\n', start);
    if (end < 0) end = all.size();
    QByteArrayView line = all.sliced(start, end - start);
    // A last line without a newline ends at the buffer's end; start then passes the size and the
    // loop ends.
    start = end + 1;
    ++lineNumber;
    // Files saved with CR LF line ends read like LF ones.
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    int id = 0;
    // A line with no tab, or whose part before the first tab is not a valid id, is recorded by
    // number and left out; any later tabs belong to the text.
    if (tab < 0 || !ParseId(line.first(tab), &id)) {
      result.badLines.push_back(lineNumber);
      continue;
    }
    if (result.texts.count(id) != 0) result.repeatedIds.push_back(id);
    result.texts[id] = UnescapeTableText(QString::fromUtf8(line.sliced(tab + 1)));
  }
  return result;
}

void ApplyStringOverlay(std::map<int, QString>& table, const std::map<int, QString>& overlay) {
  for (const auto& [id, text] : overlay) {
    if (text.isEmpty()) {
      table.erase(id);
    } else {
      table[id] = text;
    }
  }
}

int StringTable::LoadText(const QByteArray& contents) {
  // Bad lines and repeated ids are dropped here; only the texts are kept, empty ones included.
  texts_ = ParseStringTableText(contents).texts;
  return Count();
}

int StringTable::OverlayText(const QByteArray& contents) {
  ApplyStringOverlay(texts_, ParseStringTableText(contents).texts);
  return Count();
}

bool StringTable::OverlayFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  OverlayText(file.readAll());
  return true;
}

bool StringTable::LoadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  LoadText(file.readAll());
  return true;
}

StringTable& Strings() {
  static StringTable table = [] {
    StringTable t;
    t.LoadDefault();
    return t;
  }();
  return table;
}

}  // namespace vantrel
