/*
 * Loads the program's text tables from tab-separated resource files and looks texts up by id. Each
 * build's table is made once: the base file, plus for Vantrel16 the overlay file, with empty texts
 * dropped. SelectStringTable records which table StringText reads. LoadCaption turns a caption
 * number and Taal into an id through StringId and strips the first ampersand.
 */
#include "shell/language.h"

#include <atomic>

#include <QFile>
#include <QStringView>

namespace vantrel {

namespace {

// Kept atomic so any thread reads a whole value. StringText reads the shared table until
// SelectStringTable names another build.
std::atomic<int> g_tableBuild{static_cast<int>(Build::Vantrel32)};

// "\t", "\n" and "\\" are the only escapes; any other backslash stays.
QString Unescape(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A backslash that ends the text is kept. The text a\tb becomes a, a tab and b, while \x keeps
    // both of its characters.
    if (c == u'\\' && i + 1 < text.size()) {
      const QChar next = text[i + 1];
      if (next == u't') { out += u'\t'; ++i; continue; }
      if (next == u'n') { out += u'\n'; ++i; continue; }
      if (next == u'\\') { out += u'\\'; ++i; continue; }
    }
    out += c;
  }
  return out;
}

QString ReadResource(const QString& path) {
  QFile file(path);
  // A resource that cannot be opened reads as empty and gives an empty table, not an error.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

std::map<int, QString> LoadTable(Build build) {
  std::map<int, QString> table = ParseStringTable(ReadResource(":/resources/strings.txt")).texts;
  if (build == Build::Vantrel16) {
    ApplyStringOverlay(table,
                       ParseStringTable(ReadResource(":/resources/strings_vantrel16.txt")).texts);
  }
  // An empty text and an absent id read the same; keep only real texts.
  std::erase_if(table, [](const auto& entry) { return entry.second.isEmpty(); });
  return table;
}

}  // namespace

ParsedStringTable ParseStringTable(const QString& content) {
  ParsedStringTable result;
  const QStringList lines = content.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QStringView line(lines[i]);
    // Files saved with CR LF line ends read like LF ones.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype tab = line.indexOf(u'\t');
    // The id must be one or more ASCII digits before the first tab. A line with no tab, a tab in
    // first place, a sign or another digit script goes to badLines under its 1-based number. So
    // does an id too large for toInt.
    bool ok = tab > 0;
    for (qsizetype k = 0; ok && k < tab; ++k) ok = line[k].isDigit() && line[k].unicode() < 128;
    const int id = ok ? line.left(tab).toInt(&ok) : 0;
    if (!ok) {
      result.badLines.push_back(static_cast<int>(i + 1));
      continue;
    }
    // A repeated id is reported, and the later line's text replaces the earlier one.
    if (result.texts.count(id) != 0) result.repeatedIds.push_back(id);
    result.texts[id] = Unescape(line.mid(tab + 1));
  }
  return result;
}

void ApplyStringOverlay(std::map<int, QString>& table, const std::map<int, QString>& overlay) {
  for (const auto& [id, text] : overlay) {
    // An empty overlay text removes the id, so the overlay can hide a base text as well as replace
    // it.
    if (text.isEmpty()) {
      table.erase(id);
    } else {
      table[id] = text;
    }
  }
}

const std::map<int, QString>& StringTableOf(Build build) {
  // Both tables are loaded on the first call, whichever build is asked for. Each is a
  // function-local static, so it is built only once.
  static const std::map<int, QString> shared = LoadTable(Build::Vantrel32);
  static const std::map<int, QString> parallel = LoadTable(Build::Vantrel16);
  return build == Build::Vantrel16 ? parallel : shared;
}

void SelectStringTable(Build build) { g_tableBuild = static_cast<int>(build); }

Build SelectedStringTable() { return static_cast<Build>(g_tableBuild.load()); }

QString StringText(int id) {
  const std::map<int, QString>& table = StringTableOf(SelectedStringTable());
  const auto it = table.find(id);
  return it == table.end() ? QString() : it->second;
}

QString WithoutFirstAmpersand(const QString& text) {
  QString out = text;
  const qsizetype at = out.indexOf(u'&');
  if (at >= 0) out.remove(at, 1);
  return out;
}

QString LoadCaption(int n, int taal, const std::function<QString(int id)>& lookup) {
  return WithoutFirstAmpersand(lookup(StringId(n, taal)));
}

QString LoadCaption(int n, int taal) { return LoadCaption(n, taal, StringText); }

std::optional<QString> MainWindowCaption(int taal) {
  switch (taal) {
    case kTaalDutch: return QStringLiteral("         ECG");
    case kTaalGerman: return QStringLiteral("         EKG");
    case kTaalEnglish:
    case kTaalFrench: return QStringLiteral("        ECG");
    default: return std::nullopt;
  }
}

}  // namespace vantrel
