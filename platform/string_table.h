#pragma once
// The string table: the user-interface texts of every language, addressed by
// 1000 x language + text number. Read from the resource file
// :/resources/strings.txt (format in resources/README.md); a number that is
// not in the table reads as the empty text. A second file in the same format
// can be laid over a table (a program's own wordings): its ids replace those
// of the table and an empty text removes the id.
//
// This is the one reader of that format; core/language.h builds each
// program's table with it.

#include <map>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantrel {

inline constexpr char kStringTableResource[] = ":/resources/strings.txt";

// What one file of the format holds.
struct StringTableParse {
  std::map<int, QString> texts;  // an id given with an empty text is kept, empty
  std::vector<int> badLines;     // 1-based numbers of lines that are not "<id><TAB><text>"
  std::vector<int> repeatedIds;  // ids given more than once (the last one counts)
};

// Parses UTF-8 file contents (a leading byte-order mark is skipped). Empty
// lines and lines starting with "#" are skipped; the id is 1 to 9 decimal
// digits, a positive number.
StringTableParse ParseStringTableText(QByteArrayView contents);

// Lays `overlay` over `table`: each id replaces the one of `table`; an empty
// text removes the id.
void ApplyStringOverlay(std::map<int, QString>& table, const std::map<int, QString>& overlay);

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

  // Lays the texts of a file (or of contents) over the table (see
  // ApplyStringOverlay). False (table unchanged) when the file cannot be read.
  bool OverlayFile(const QString& path);
  int OverlayText(const QByteArray& contents);
  void Overlay(const std::map<int, QString>& texts) { ApplyStringOverlay(texts_, texts); }

  QString Text(int id) const {
    const auto it = texts_.find(id);
    return it == texts_.end() ? QString() : it->second;
  }
  QString Text(int language, int number) const { return Text(1000 * language + number); }
  bool Contains(int id) const { return texts_.count(id) != 0; }
  int Count() const { return static_cast<int>(texts_.size()); }
  const std::map<int, QString>& Texts() const { return texts_; }

 private:
  std::map<int, QString> texts_;
};

// "\t", "\n" and "\\" become a tab, a line break and a backslash; any other
// backslash stays as it stands.
QString UnescapeTableText(QStringView text);

// The process-wide table of the running program, loaded from the resource at
// first use (core/language.h's SelectStringTable puts a program's own table
// in force).
StringTable& Strings();

}  // namespace vantrel
