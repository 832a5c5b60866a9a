#include "platform/string_table.h"

#include <QFile>
#include <QList>

namespace vantrel {

QString UnescapeTableText(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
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
  if (digits.isEmpty() || digits.size() > 9) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value <= 0) return false;
  *id = value;
  return true;
}

}  // namespace

int StringTable::LoadText(const QByteArray& contents) {
  QHash<int, QString> texts;
  QByteArrayView all(contents);
  if (all.startsWith("\xEF\xBB\xBF")) all = all.sliced(3);
  qsizetype start = 0;
  while (start < all.size()) {
    qsizetype end = all.indexOf('\n', start);
    if (end < 0) end = all.size();
    QByteArrayView line = all.sliced(start, end - start);
    start = end + 1;
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    int id = 0;
    if (tab < 0 || !ParseId(line.first(tab), &id)) continue;
    texts.insert(id, UnescapeTableText(QString::fromUtf8(line.sliced(tab + 1))));
  }
  texts_ = std::move(texts);
  return Count();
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
