#pragma once
// The string table: the user-interface texts of every language, addressed by
// 1000 x language + text number. Read from the resource file
// :/resources/strings.txt (format in resources/README.md); a number that is
// not in the table reads as the empty text.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace vantrel {

inline constexpr char kStringTableResource[] = ":/resources/strings.txt";

class StringTable {
 public:
  // Replaces the table with the texts of a file. False (table unchanged) when
  // the file cannot be read.
  bool LoadFile(const QString& path);
  // Replaces the table with the built-in resource.
  bool LoadDefault() { return LoadFile(QString::fromLatin1(kStringTableResource)); }
  // Replaces the table with the texts of UTF-8 file contents. Lines that are
  // not "<number><TAB><text>" are skipped; a later line with the same number
  // replaces an earlier one. Returns the number of texts.
  int LoadText(const QByteArray& contents);

  QString Text(int id) const { return texts_.value(id); }
  QString Text(int language, int number) const { return Text(1000 * language + number); }
  bool Contains(int id) const { return texts_.contains(id); }
  int Count() const { return static_cast<int>(texts_.size()); }

 private:
  QHash<int, QString> texts_;
};

// "\t", "\n" and "\\" become a tab, a line break and a backslash; any other
// backslash stays as it stands.
QString UnescapeTableText(QStringView text);

// The process-wide table, loaded from the resource at first use.
StringTable& Strings();

}  // namespace vantrel
