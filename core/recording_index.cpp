#include "core/recording_index.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <QFileInfo>
#include <QHash>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "platform/text_compare.h"
#include "platform/text_trim.h"
#include "core/date_format.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/message_text.h"
#include "core/recording_paths.h"
#include "core/pending_index_lines.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// The control characters (Unicode's Cc: U+0000..U+001F and U+007F..U+009F).
bool IsControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

// A line break would split the index line in two; any other control
// character has no place in it either.
QString WithoutControls(QString text) {
  for (QChar& c : text) {
    if (IsControl(c)) c = QLatin1Char(' ');
  }
  return text;
}

// One field of an index line: its text, and whether a "*" in it becomes a
// blank (the patient fields, which come before the folder and file name)
// and whether the field goes without blanks and control characters at
// either end. Every control character inside becomes a blank.
struct IndexField {
  QStringView text;
  bool starIsBlank = false;
  bool trimmed = false;

  bool Blank(QChar c) const { return IsControl(c) || (starIsBlank && c == QLatin1Char('*')); }
  // The part of text the line shows.
  QStringView Shown() const {
    if (!trimmed) return text;
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (IsTrimmedCharacter(text[from]) || Blank(text[from]))) ++from;
    while (to > from && (IsTrimmedCharacter(text[to - 1]) || Blank(text[to - 1]))) --to;
    return text.sliced(from, to - from);
  }
};

// A fixed text field of a record, decoded: at most its first count bytes.
class DecodedField {
 public:
  template <size_t N>
  DecodedField(const CharField<N>& field, int count) : size_(std::min<int>(count, static_cast<int>(N))) {
    static_assert(N <= kHeaderLineWidth);
    DecodeWindows1252(field.data(), size_, chars_);
  }
  QStringView Text() const { return QStringView(chars_, size_); }

 private:
  char16_t chars_[kHeaderLineWidth];
  qsizetype size_;
};

}  // namespace

QStringList SplitIndexLine(const QString& line) {
  QStringList fields;
  QString rest = line;
  for (int i = 0; i < kIndexFieldCount - 1; ++i) {
    const int star = rest.indexOf(QLatin1Char('*'));
    if (star < 0) {
      fields.append(QString());
      continue;
    }
    fields.append(TrimText(rest.left(star)));
    rest.remove(0, star + 1);
  }
  fields.append(TrimText(rest));
  return fields;
}

QString ComposeIndexLine(const EcgTextBlock& text, const QString& dir, const QString& fileName) {
  const DecodedField name(text.PatientName, 20);
  const DecodedField firstName(text.PatientFirstName, 15);
  const DecodedField birthDate(text.PatientBirthDate, 10);
  const DecodedField number(text.PatientNumber, 20);
  const DecodedField dateTime(text.HeaderLines[9], kHeaderLineWidth);
  const IndexField fields[kIndexFieldCount] = {
      {name.Text(), true, true},  {firstName.Text(), true, true}, {birthDate.Text(), true, true},
      {number.Text(), true, true}, {dir, false, false},           {fileName, false, false},
      {dateTime.Text(), false, true}};
  // Built in place at its final size: the index holds many thousands of lines.
  QStringView shown[kIndexFieldCount];
  qsizetype size = kIndexFieldCount - 1;
  for (int i = 0; i < kIndexFieldCount; ++i) {
    shown[i] = fields[i].Shown();
    size += shown[i].size();
  }
  QString line(size, Qt::Uninitialized);
  QChar* out = line.data();
  for (int i = 0; i < kIndexFieldCount; ++i) {
    if (i > 0) *out++ = QLatin1Char('*');
    for (const QChar c : shown[i]) *out++ = fields[i].Blank(c) ? QLatin1Char(' ') : c;
  }
  return line;
}

bool IndexableFileName(const QString& fileName) {
  return !fileName.contains(QLatin1Char('*')) && std::none_of(fileName.begin(), fileName.end(), IsControl);
}

void SortIndexList(QStringList& lines) {
  const auto before = [](const QString& a, const QString& b) {
    return CompareWithoutCase(a, b) < 0;
  };
  // MIJNPAT is written sorted, and a change removes lines and appends its
  // own: the sorted part costs one comparison a line, the rest is sorted on
  // its own (StableSortWithoutCase: all of it, for a reindex's lines in the
  // folder's order) and merged in; stable, so the same order as sorting all.
  const qsizetype sortedUntil =
      std::is_sorted_until(std::as_const(lines).begin(), std::as_const(lines).end(), before) - lines.cbegin();
  if (sortedUntil == lines.size()) return;
  QStringList rest = lines.sliced(sortedUntil);
  StableSortWithoutCase(rest);
  std::move(rest.begin(), rest.end(), lines.begin() + sortedUntil);
  std::inplace_merge(lines.begin(), lines.begin() + sortedUntil, lines.end(), before);
}

QString DateTimeText(const QDateTime& when) {
  return DateText(when.date()) + QLatin1Char(' ') + TimeText(when.time());
}

QString RecordingFileName(const QDateTime& when) {
  QString name = DateTimeText(when);
  name.replace(QLatin1Char(':'), QLatin1Char('_'));
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return name + QStringLiteral(".ecg");
}

namespace {

// The text block a four-language file shows in the index: the English block
// for Taal 3, the French one for 4, the Dutch one (block 2) for any other.
int MultilingualIndexBlock(int taal) {
  if (taal == 3) return 3;
  if (taal == 4) return 4;
  return 2;
}

// Everything of the index line that comes from the open file. The text part
// is read with one seek and one read. When the file is too short for it, or
// ends inside it, the patient fields and header lines are blank rather than
// what the previous file left in EcgHeader, so no recording is ever listed
// under another one's patient or date. readWhole tells whether the text part
// was there whole (else the caller shows the size message).
QString IndexLineFromOpenFile(EcgHeaderData& header, int taal, BinaryFile& file, const QString& dir,
                              const QString& fileName, bool& readWhole) {
  const qint64 size = file.SizeAtOpen();
  readWhole = false;
  if (size >= kMinimumRecordingFileSize) {
    const bool multilingual = size == kMultilingualFileSize;
    const int block = multilingual ? MultilingualIndexBlock(taal) : 1;
    const qint64 wanted = kRefPointsSize + qint64(block) * kTextBlockSize;
    std::array<char, kRefPointsSize + 4 * kTextBlockSize> buffer;
    file.Seek(kRefPointsOffset);
    const QByteArrayView bytes(buffer.data(), file.ReadUpTo(buffer.data(), wanted));
    file.Close();
    // Lines a short one-record file lacks (7 to 11) read as blank.
    EcgTextBlock text = BlankTextBlock();
    try {
      const RefPointArray refPoints = DecodeRefPoints(bytes.first(std::min<qsizetype>(bytes.size(), kRefPointsSize)));
      std::copy(refPoints.begin(), refPoints.end(), header.RefPoints.begin());
      const qsizetype blockStart = kRefPointsSize + qsizetype(block - 1) * kTextBlockSize;
      if (bytes.size() < blockStart) throw InOutError(QStringLiteral("short text part"));
      DecodeTextBlock(bytes.sliced(blockStart), text);
      readWhole = true;
    } catch (const InOutError&) {
      text = BlankTextBlock();
    }
    static_cast<EcgTextBlock&>(header) = text;
  } else {
    file.Close();
    static_cast<EcgTextBlock&>(header) = BlankTextBlock();
  }
  // The file date only where the recording has none of its own.
  if (FixedFieldToTrimmedString(header.HeaderLines[9]).isEmpty()) {
    StrToFixedField(DateTimeText(file.LastWriteTimeAtOpen()), header.HeaderLines[9]);
  }
  return ComposeIndexLine(header, dir, fileName);
}

// The message of a recording file too short for its text part.
void ShowSizeMessage(const AppState& state) { Dialogs().ShowMessage(MessageText(245, state.settings.Taal)); }

// The index line of the open file, the size message shown at once.
QString IndexLineShowingSize(AppState& state, BinaryFile& file, const QString& dir, const QString& fileName) {
  bool readWhole = false;
  QString line = IndexLineFromOpenFile(state.EcgHeader, state.settings.Taal, file, dir, fileName, readWhole);
  if (!readWhole) ShowSizeMessage(state);
  return line;
}

// The line of a recording that could not be opened or read: blank patient
// fields and the file's own date, as for a file too short for its text part.
QString UnreadableFileIndexLine(AppState& state, const QString& hostPath, const QString& dir,
                                const QString& fileName) {
  EcgHeaderData& header = state.EcgHeader;
  static_cast<EcgTextBlock&>(header) = BlankTextBlock();
  StrToFixedField(DateTimeText(QFileInfo(hostPath).lastModified()), header.HeaderLines[9]);
  return ComposeIndexLine(header, dir, fileName);
}

// Makes dir (as the settings or an index line write it) the current
// directory and returns its host path; empty, with the current directory
// unchanged, when it is no directory.
QString EnterDirectory(AppState& state, const QString& dir) {
  const QString hostDir = FolderHostPath(dir);
  if (hostDir.isEmpty() || !state.currentDir.Set(hostDir)) return {};
  return hostDir;
}

// The recording files of hostDir that can be indexed. The others are named
// in one message: a "*" or a control character in the name would break
// their line, and a name that is not UTF-8 has no text in the index (which
// is Windows-1252) that would open the file again. With Refused::Skip the
// others are left out without a word. The files come in `order`; the
// message names them by name. `earlier` is an earlier result for hostDir in
// the order the folder gave it (see ListFileEntries).
enum class Refused { Tell, Skip };
QList<ListedFile> IndexableRecordings(const QString& hostDir, Refused refused = Refused::Tell,
                                      ListOrder order = ListOrder::ByName,
                                      const QList<ListedFile>* earlier = nullptr) {
  QList<ListedFile> files;
  QStringList unindexable;
  QStringList undecodable;
  QList<ListedFile> listing = ListFileEntries(hostDir, QStringLiteral("*.ecg"), &undecodable, order, earlier);
  files.reserve(listing.size());
  for (ListedFile& file : listing) {
    if (IndexableFileName(file.name)) {
      files.append(std::move(file));
    } else {
      unindexable.append(std::move(file.name));
    }
  }
  if (refused == Refused::Skip) return files;
  QStringList message;
  if (!unindexable.isEmpty()) {
    SortFileNames(unindexable);
    for (QString& shown : unindexable) {
      for (QChar& c : shown) {
        if (IsControl(c)) c = QLatin1Char('?');
      }
    }
    message << QStringLiteral("Not listed: a \"*\" or a control character in the file name:\n") +
                   unindexable.join(QLatin1Char('\n'));
  }
  if (!undecodable.isEmpty()) {
    message << QStringLiteral("Not listed: the file name is not UTF-8 text (rename the file):\n") +
                   undecodable.join(QLatin1Char('\n'));
  }
  if (!message.isEmpty()) Dialogs().ShowMessage(message.join(QStringLiteral("\n\n")));
  return files;
}

// dir is a Windows or host path. Any spelling of the name finds the file; a
// new one is written as MIJNPAT. Empty when there is no directory to use.
QString IndexFilePath(const QString& dir) {
  if (TrimText(dir).isEmpty()) return {};
  const QString hostDir = MapWindowsPath(dir);
  if (hostDir.isEmpty()) return {};
  return MapWindowsPath(QLatin1String(kIndexFileName), hostDir);
}

}  // namespace

namespace {

// MakeIndexLine, and the version of the file the line was made from.
QString MakeIndexLineOf(AppState& state, const QString& dir, const QString& fileName, FileVersion& version) {
  const QString hostDir = EnterDirectory(state, dir);
  if (hostDir.isEmpty()) throw InOutError(QStringLiteral("Cannot change to folder \"%1\"").arg(dir));
  if (!IndexableFileName(fileName)) {
    throw InOutError(QStringLiteral("Cannot index \"%1\": a \"*\" or a control character in the name")
                         .arg(WithoutControls(fileName)));
  }
  const QString hostPath = MapWindowsPath(fileName, hostDir);
  BinaryFile file(hostPath, BinaryFile::Mode::Read);
  version = file.VersionAtOpen();
  return IndexLineShowingSize(state, file, dir, fileName);
}

}  // namespace

QString MakeIndexLine(AppState& state, const QString& dir, const QString& fileName) {
  FileVersion version;
  return MakeIndexLineOf(state, dir, fileName, version);
}

QStringList IndexLinesFromFiles(AppState& state, const QString& dir) {
  const QString hostDir = EnterDirectory(state, dir);
  if (hostDir.isEmpty()) return {};
  QStringList lines;
  QStringList errors;
  for (const ListedFile& listed : IndexableRecordings(hostDir)) {
    const QString& name = listed.name;
    const QString hostPath = hostDir + QLatin1Char('/') + name;
    try {
      BinaryFile file(hostPath, BinaryFile::Mode::Read);
      lines.append(IndexLineShowingSize(state, file, dir, name));
    } catch (const InOutError& error) {
      // One unreadable recording must not leave the whole list empty.
      errors.append(error.Message());
      lines.append(UnreadableFileIndexLine(state, hostPath, dir, name));
    }
  }
  if (!errors.isEmpty()) Dialogs().ShowMessage(errors.join(QLatin1Char('\n')));
  return lines;
}

bool LoadIndexFile(const QString& dir, QStringList& lines) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty() || !FileExists(path)) return false;
  // An empty line names no recording and is no row.
  lines = ReadTextLines(path, EmptyLines::Skip);
  return true;
}

void SaveIndexFile(const QString& dir, const QStringList& lines) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write the index in \"") + dir + '"');
  WriteTextLines(path, lines);
}

namespace {

// Puts a recording's line into lines in place of any that names the same
// recording (RecordingLineMatch: the file was replaced), so one recording
// stays one line.
void PutRecordingLine(QStringList& lines, const QString& line) {
  const RecordingLineMatch recording(line);
  lines.removeIf([&recording](const QString& old) { return recording.Names(old); });
  lines.append(line);
}

// The lock of the index's folder, held from the read of the index to its
// write: programs sharing the folder change the index at any time. A change
// waits for another program's at most a few seconds.
FolderLock LockIndex(const QString& path) {
  return FolderLock(QFileInfo(path).absolutePath(), std::chrono::milliseconds(5000),
                    QStringLiteral("The index \"%1\" is locked by another program").arg(WindowsPathOf(path)));
}

// LockIndex for a change that can wait: when another program keeps the
// lock, `waiting` is left for the index's next write (LeaveWaitingIndexChange)
// and IndexChangeWaits says so.
FolderLock LockIndexLeavingChange(const QString& path, const std::optional<WaitingIndexChange>& waiting) {
  try {
    return LockIndex(path);
  } catch (const InOutError& locked) {
    if (!waiting) throw;
    try {
      LeaveWaitingIndexChange(QFileInfo(path).absolutePath(), *waiting);
    } catch (const InOutError& error) {
      throw InOutError(locked.Message() + QLatin1Char('\n') + error.Message());
    }
    const QString next = waiting->kind == WaitingIndexChange::Kind::Add
                             ? QStringLiteral("; the recording \"%1\" is added to it with the index's next write")
                             : QStringLiteral("; the line of the recording \"%1\" is removed from it with the "
                                              "index's next write");
    throw IndexChangeWaits(locked.Message() + next.arg(waiting->fileName));
  }
}

// Which waiting changes name a recording of `folder` (the folder whose index
// is written) as any index line must name one: a plain recording name that
// can stand in a line, in a folder the loader opens (ResolveIndexedRecording),
// and that folder this one. Each distinct folder text is looked at once.
class WaitingChangeCheck {
 public:
  WaitingChangeCheck(const Settings& settings, QString folder) : settings_(settings), folder_(std::move(folder)) {}

  // The recording's host path; empty when the change names none of the folder.
  QString HostPathOf(const WaitingIndexChange& change) {
    if (!IndexableFileName(change.fileName) || !IsPlainRecordingName(change.fileName)) return {};
    auto known = folders_.constFind(change.dir);
    if (known == folders_.cend()) {
      QString hostDir;
      if (IndexableFileName(change.dir)) {
        hostDir = IndexedRecordingFolder(settings_, change.dir);
        if (!hostDir.isEmpty() && !NameOneFolder(hostDir, folder_)) hostDir.clear();
      }
      known = folders_.insert(change.dir, hostDir);
    }
    return known->isEmpty() ? QString() : MapWindowsPath(change.fileName, *known);
  }

 private:
  const Settings& settings_;
  QString folder_;
  QHash<QString, QString> folders_;  // folder text -> its host folder, empty when refused
};

// The line of a waiting addition as its file (hostPath, `name` in its
// folder) stands now; none when the name no longer holds the file the
// change was left for (gone, or replaced by another program, which indexes
// it itself).
std::optional<QString> LineOfWaitingAddition(const AppState& state, const QString& hostPath, const QString& name,
                                             const WaitingIndexChange& change) {
  try {
    BinaryFile file(hostPath, BinaryFile::Mode::Read);
    const FileVersion& now = file.VersionAtOpen();
    // A write in place (the reference points stored) keeps the recording
    // the one it was; a file stored over it under its name is another (a
    // new inode on the same device). Where the device differs (the change
    // was left through another computer's mount of a shared folder) the
    // numbers cannot tell: the file is taken as it stands.
    if (change.version && change.version->device == now.device && change.version->inode != now.inode) return {};
    EcgHeaderData header;  // the loaded recording's header stays as it is
    bool readWhole = false;
    return IndexLineFromOpenFile(header, state.settings.Taal, file, change.dir, name, readWhole);
  } catch (const InOutError&) {
    return {};
  }
}

// Brings lines in line with the folder for each waiting change (oldest
// first; a later change of one recording overrides an earlier one): an
// addition puts the recording's line, made from its file as it is now, in
// place of those naming it; a removal takes those lines out when no file
// of the removed name is there. A change that names no recording of the
// folder, or whose file is not the one it was left for, is dropped. One
// pass over the lines, however many changes wait.
void TakeInWaitingChanges(const AppState& state, const QString& folder, const QList<WaitingIndexChange>& changes,
                          QStringList& lines) {
  WaitingChangeCheck check(state.settings, folder);
  RecordingLineSet recordings;
  std::vector<std::optional<QString>> outcome;  // per recording: its line, or none (its lines go)
  for (const WaitingIndexChange& change : changes) {
    const QString hostPath = check.HostPathOf(change);
    if (hostPath.isEmpty()) continue;
    std::optional<QString> line;
    QString name = change.fileName;
    if (change.kind == WaitingIndexChange::Kind::Add) {
      name = QFileInfo(hostPath).fileName();  // as the folder holds it: the line names that file
      line = LineOfWaitingAddition(state, hostPath, name, change);
      if (!line) continue;
    } else if (FileExists(folder + QLatin1Char('/') + change.fileName)) {
      continue;  // stored again since: its writer indexes it
    }
    const int n = recordings.Add(change.dir, name, RecordingLineMatch::Spelling::Exact);
    if (size_t(n) >= outcome.size()) outcome.resize(size_t(n) + 1);
    outcome[size_t(n)] = std::move(line);
  }
  if (recordings.IsEmpty()) return;
  lines.removeIf([&recordings](const QString& line) { return recordings.Find(line) >= 0; });
  for (const std::optional<QString>& line : outcome) {
    if (line) lines.append(*line);
  }
}

// Writes the index of dir while its folder's lock is held: `change` (when
// given) is made, then the changes left meanwhile by programs that could not
// get the lock (WaitingIndexChanges) are taken in; sorted and saved. Every
// write under the lock goes through here. A change left while this write was
// under way (its program gave up waiting for the lock this write holds) makes
// it write again, so the holder never leaves out what was stored or deleted
// before it wrote, however long it was stopped.
void SaveLockedIndex(const AppState& state, const QString& dir, QStringList& lines,
                     const std::function<void(QStringList&)>& change = {}) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write the index in \"") + dir + '"');
  if (change) change(lines);
  const QString folder = QFileInfo(path).absolutePath();
  for (bool first = true;; first = false) {
    WaitingIndexChanges waiting(folder);
    if (!first && !waiting.Found()) return;
    TakeInWaitingChanges(state, folder, waiting.Changes(), lines);
    SortIndexList(lines);
    SaveIndexFile(dir, lines);
    waiting.Taken();
  }
}

}  // namespace

FolderLock LockRecordingFolder(const QString& dir) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot lock the folder \"") + dir + '"');
  return LockIndex(path);
}

void ChangeIndexFile(AppState& state, const QString& dir, const std::function<void(QStringList&)>& change,
                     const std::optional<WaitingIndexChange>& waitingWhenLocked) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write the index in \"") + dir + '"');
  QStringList lines;
  {
    const FolderLock lock = LockIndexLeavingChange(path, waitingWhenLocked);
    if (!LoadIndexFile(dir, lines)) lines = state.EcgIndexList;
    SaveLockedIndex(state, dir, lines, change);
  }
  // Told once the lock is free: the grid's refill keeps no other program
  // waiting.
  const QStringList shown = std::exchange(state.EcgIndexList, lines);
  if (state.indexListReplaced) state.indexListReplaced(shown);
}

QString EnterRecordingFolder(AppState& state, const QString& dir) {
  const QString hostDir = EnterDirectory(state, dir);
  if (hostDir.isEmpty()) throw InOutError(MissingDirectoryMessage(dir));
  return hostDir;
}

void AddRecordingToIndex(AppState& state, const QString& dir, const QString& fileName) {
  const QString hostDir = EnterRecordingFolder(state, dir);
  FileVersion version;
  const QString line = MakeIndexLineOf(state, dir, fileName, version);
  ChangeIndexFile(state, hostDir, [&line](QStringList& lines) { PutRecordingLine(lines, line); },
                  WaitingIndexChange{WaitingIndexChange::Kind::Add, dir, fileName, version});
}

void RemoveRecordingFromIndex(AppState& state, const QString& dir, const RecordingLineMatch& removed) {
  ChangeIndexFile(
      state, dir, [&](QStringList& lines) { lines.removeIf([&removed](const QString& old) { return removed.Names(old); }); },
      WaitingIndexChange{WaitingIndexChange::Kind::Remove, removed.Dir(), removed.FileName(), std::nullopt});
}

namespace {

// A recording file as the reindex found it: its version when it was
// opened, the inode number the folder listing gave its name, and its line
// (none for an empty file).
struct IndexedFile {
  FileVersion version;
  quint64 listedInode = 0;
  QString line;
  bool readWhole = true;

  // Whether a later listing alone tells that the name still holds this
  // file: the listing named the very file that was opened (not so for a link,
  // which lists its own number, nor on a file system whose listing gives no
  // numbers that hold), and it was read whole (an empty or short file may be
  // a recording in the making: it is looked at again before it is deleted or
  // listed blank).
  bool ListingTellsIt() const { return listedInode == version.inode && version.size != 0 && readWhole; }
};

IndexedFile IndexOpenFile(AppState& state, BinaryFile& file, const QString& dir, const QString& name) {
  IndexedFile indexed{file.VersionAtOpen(), 0, {}, true};
  if (indexed.version.size != 0) {
    indexed.line = IndexLineFromOpenFile(state.EcgHeader, state.settings.Taal, file, dir, name, indexed.readWhole);
  }
  file.Close();
  return indexed;
}

}  // namespace

void ReindexWorkDir(AppState& state) {
  const QString& dir = state.settings.WorkDir;
  const QString hostDir = EnterRecordingFolder(state, dir);
  // The files are read without the lock: the other programs' changes to the
  // index must not wait for a big folder. A file that cannot be read now is
  // tried again under the lock. Neither listing is sorted: the lines are,
  // once, when the index is written.
  const QList<ListedFile> listed = IndexableRecordings(hostDir, Refused::Tell, ListOrder::AsListed);
  std::vector<std::optional<IndexedFile>> read(static_cast<size_t>(listed.size()));  // by place in listed
  // The reindex leaves in EcgHeader the text of the last recording by name,
  // as reading them in name order did (the main window looks its patient up
  // when it had no row): kept aside as the files come in the folder's order.
  QString lastName;
  EcgHeaderData lastHeader;
  const auto keepIfLast = [&](const QString& name, const IndexedFile& indexed) {
    if (indexed.version.size == 0 || (!lastName.isNull() && CompareWithoutCase(name, lastName) < 0)) return;
    lastName = name;
    lastHeader = state.EcgHeader;
  };
  {
    const OpenFolder folder(hostDir);
    for (qsizetype i = 0; i < listed.size(); ++i) {
      try {
        BinaryFile opened(folder, listed[i].name, BinaryFile::Mode::Read);
        read[i] = IndexOpenFile(state, opened, dir, listed[i].name);
        read[i]->listedInode = listed[i].listedInode;
        keepIfLast(listed[i].name, *read[i]);
      } catch (const InOutError&) {
        // Gone or locked for a moment: the pass under the lock decides.
      }
    }
  }
  QStringList lines;
  lines.reserve(listed.size());
  int shortFiles = 0;
  {
    // Under the lock the folder is listed again: a recording another program
    // stored, replaced or removed meanwhile is taken as it is now. A name the
    // listing gives with the inode it had is the file that was read: the
    // programs store and replace recordings as new files (a rename, a copy,
    // a new recording), never by writing over one; only where the listing
    // cannot tell (a link, an empty or short file, a file system without numbers that
    // hold) one status call says whether it is the file read. Anything else
    // is read again. An empty file is deleted only here: a program creates a
    // recording and writes its first record under this lock, so an empty
    // file now is none in the making.
    const FolderLock lock = LockRecordingFolder(hostDir);
    const OpenFolder folder(hostDir);
    // A folder that did not change lists its names in the same order again:
    // each is matched with the name at the same place of the first listing,
    // and looked up only when that is another.
    qsizetype next = 0;
    QHash<QString, qsizetype> places;
    const auto readBefore = [&](const QString& name) -> const IndexedFile* {
      qsizetype at = -1;
      if (next < listed.size() && listed[next].name == name) {
        at = next++;
      } else {
        if (places.isEmpty()) {
          for (qsizetype i = 0; i < listed.size(); ++i) places.insert(listed[i].name, i);
        }
        at = places.value(name, -1);
      }
      return at >= 0 && read[at] ? &*read[at] : nullptr;
    };
    for (const ListedFile& file : IndexableRecordings(hostDir, Refused::Skip, ListOrder::AsListed, &listed)) {
      const IndexedFile* earlier = readBefore(file.name);
      const bool unchanged = earlier && (earlier->ListingTellsIt() ? file.listedInode == earlier->listedInode
                                                                   : folder.VersionOf(file.name) == earlier->version);
      IndexedFile reread;
      if (!unchanged) {
        BinaryFile opened(folder, file.name, BinaryFile::Mode::Read);
        reread = IndexOpenFile(state, opened, dir, file.name);
        keepIfLast(file.name, reread);
      }
      const IndexedFile& indexed = unchanged ? *earlier : reread;
      if (indexed.version.size == 0) {
        DeleteFile(hostDir + QLatin1Char('/') + file.name);
        continue;
      }
      lines.append(indexed.line);
      if (!indexed.readWhole) ++shortFiles;
    }
    SaveLockedIndex(state, hostDir, lines);
  }
  if (!lastName.isNull()) state.EcgHeader = lastHeader;
  // Said once the lock is free: a message waits for the user.
  for (int i = 0; i < shortFiles; ++i) ShowSizeMessage(state);
  // Only a complete rebuild replaces the list the grid rows point into.
  state.EcgIndexList = lines;
}

}  // namespace vantrel
