#pragma once
// Settings files with the Windows profile semantics the programs rely on:
// sections and keys compared without case, values trimmed of blanks, a missing
// file, section or key gives the default, a write replaces the key where it
// stands and keeps every other line. The file is Windows-1252 with CR LF, as
// the programs write it; the text of a file a Windows editor wrote is read as
// the Windows profile reader reads it (DecodeProfileText): UTF-16 after its
// byte-order mark, a trailing end-of-file mark (Ctrl+Z) left out. A write
// into a UTF-16 file keeps it UTF-16 (its byte order, its mark, CR LF), so
// that no character of it is lost and the editor that wrote it reads it
// again; the end-of-file mark stays at the end.

#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vantrel {

// How a profile file's text is kept on disk.
enum class ProfileEncoding { Windows1252, Utf16LE, Utf16BE };

struct ProfileText {
  QStringList lines;
  ProfileEncoding encoding = ProfileEncoding::Windows1252;
  // The end-of-file mark the text ended with (Ctrl+Z, and the line breaks
  // after it); empty when it has none.
  QString endMark;
  // UTF-16 of an odd number of bytes: its last byte is no character and was
  // left out.
  bool cutCharacter = false;
};

// A profile file's bytes as the Windows profile reader takes them: after the
// byte-order mark FF FE UTF-16 LE, after FE FF UTF-16 BE (the mark is no
// text), any other bytes Windows-1252. Lines end at CR LF, CR or LF; a last
// line needs no line break. One or more Ctrl+Z at the very end of the text
// (line breaks after them included) are an end-of-file mark, not a line. A
// form feed, like a blank, is no text of a line (the parser trims it), so a
// line of form feeds is a non-key line.
ProfileText DecodeProfileText(const QByteArray& bytes);
// The lines in `encoding` (UTF-16 with its byte-order mark first), each
// ended by CR LF, then `endMark`. Windows-1252 as JoinTextLines writes it.
QByteArray EncodeProfileText(const QStringList& lines, ProfileEncoding encoding, const QString& endMark = {});

class IniFile {
 public:
  // A bare file name ("Vantrel32.ini") or any relative name lives in the
  // Windows directory; other names are Windows or host paths (MapWindowsPath).
  // Fresh: every read looks at the file again. Once: the file is read at the
  // first call and that picture serves the object's later reads, for a
  // loader that reads many keys in one go.
  enum class Reading { Fresh, Once };
  explicit IniFile(const QString& fileName, Reading reading = Reading::Fresh);
  // A profile text held in memory instead of a file: the reads and writes
  // below work on `bytes` as they would on a file holding them, and touch no
  // file (no lock, no link rule: nothing is written anywhere); Bytes() gives
  // the text as the writes left it. For a caller that makes several changes
  // and puts the result in place itself, in one whole-file write.
  struct InMemory {
    QByteArray bytes;
  };
  explicit IniFile(InMemory text);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Host path of the file as it is found now; empty for a text in memory.
  QString FileName() const;
  // The text in memory (InMemory); empty for a file.
  QByteArray Bytes() const;

  // With Reading::Fresh every read looks at the file afresh, since the three
  // programs share it and any of them may have changed it since the last call.
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // An optional sign, then decimal digits or hexadecimal ones after "$" or
  // "0x"; anything else (or a value outside 32 bits) gives the default.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  // Stored as an integer: 0 is false, any other number true.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

  // True when the section holds at least one key.
  bool SectionExists(const QString& section) const;
  // True when the file is there but cannot be read (not a regular file, no
  // permission, too large): every key then reads as its default.
  bool ExistsButUnreadable() const;
  bool ValueExists(const QString& section, const QString& key) const;
  // The names of the sections, in file order.
  QStringList ReadSections() const;
  // The keys of the section, in file order.
  QStringList ReadSection(const QString& section) const;
  // The section's lines as "key=value", in file order.
  QStringList ReadSectionValues(const QString& section) const;

  // Writes go straight to the file (rewritten whole through a temporary file).
  // They throw InOutError when the file cannot be written, cannot be read
  // (or is larger than kTextFileSizeLimit), or another program keeps the
  // folder locked for more than 5 s; it then stays as it was. Something that
  // is not a regular file (a named pipe, say) in the file's place gives the
  // defaults when read and is never written over.
  void WriteString(const QString& section, const QString& key, const QString& value);
  // Several keys of one section in one rewrite, as if written one after the
  // other with WriteString (a key given twice takes its last value).
  void WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  struct Content;  // the parsed file

 private:
  std::shared_ptr<const Content> Load() const;
  template <typename Change>
  void Update(Change change);

  QString name_;
  Reading reading_ = Reading::Fresh;
  // The text when it is held in memory (InMemory).
  std::optional<QByteArray> memory_;
  mutable std::shared_ptr<const Content> cache_;
  // Reading::Once: what the last write wrote, until it is read again.
  mutable QByteArray written_;
};

// The integer reading of IniFile::ReadInteger; false when text is no integer.
bool ParseIniInteger(const QString& text, int* value);
// The same reading where a text must be a number: the platform's conversion
// error, ConvertError "'<text>' is not a valid integer value", when it is none.
int IntegerOfText(const QString& text);

}  // namespace vantrel
