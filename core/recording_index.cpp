#include "core/recording_index.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "platform/text_compare.h"
#include "platform/text_files.h"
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
  // A blank at either end would not survive the trim every reader of a
  // line makes: " a.ecg" would be read as "a.ecg", another file.
  const auto blank = [](QChar c) { return c == QLatin1Char(' '); };
  return !fileName.contains(QLatin1Char('*')) && std::none_of(fileName.begin(), fileName.end(), IsControl) &&
         (fileName.isEmpty() || (!blank(fileName.front()) && !blank(fileName.back())));
}

void SortIndexList(QStringList& lines) {
  const auto before = [](const QString& a, const QString& b) {
    return CompareWithoutCase(a, b) < 0;
  };
  // MIJNPAT is written sorted, and a change removes lines and appends its
  // own: the sorted part costs one comparison a line, the rest is sorted in
  // place on its own (StableSortWithoutCase: all of it, for a reindex's lines
  // in the folder's order) and merged in; stable, so the same order as
  // sorting all.
  const qsizetype sortedUntil =
      std::is_sorted_until(std::as_const(lines).begin(), std::as_const(lines).end(), before) - lines.cbegin();
  if (sortedUntil == lines.size()) return;
  StableSortWithoutCase(lines.begin() + sortedUntil, lines.end());
  std::inplace_merge(lines.begin(), lines.begin() + sortedUntil, lines.end(), before);
}

QString DateTimeText(const QDateTime& when) {
  return DateText(when.date()) + QLatin1Char(' ') + TimeText(when.time());
}

QString IndexFolderText(const Settings& settings, const QString& hostDir) {
  return NameOneFolder(hostDir, settings.WorkDir) ? settings.WorkDir : WindowsPathOf(hostDir);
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
// was there whole (else the caller shows the size message). The file stays
// open.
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
  file.Close();
  if (!readWhole) ShowSizeMessage(state);
  return line;
}

// The line of a recording that could not be opened or read: blank patient
// fields and the file's own date, as for a file too short for its text part.
QString UnreadableFileIndexLine(EcgHeaderData& header, const QString& hostPath, const QString& dir,
                                const QString& fileName) {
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
    message << QStringLiteral("Not listed: a \"*\" or a control character in the file name, or a blank at its "
                              "start or end:\n") +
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

QString MakeIndexLine(AppState& state, const QString& dir, const QString& fileName) {
  const QString hostDir = EnterDirectory(state, dir);
  if (hostDir.isEmpty()) throw InOutError(QStringLiteral("Cannot change to folder \"%1\"").arg(dir));
  if (!IndexableFileName(fileName)) {
    throw InOutError(QStringLiteral("Cannot index \"%1\": a \"*\" or a control character in the name, or a "
                                    "blank at its start or end")
                         .arg(WithoutControls(fileName)));
  }
  const QString hostPath = MapWindowsPath(fileName, hostDir);
  BinaryFile file(hostPath, BinaryFile::Mode::Read);
  return IndexLineShowingSize(state, file, dir, fileName);
}

QString IndexLineOfOpenFile(BinaryFile& file, int taal, const QString& dir, const QString& fileName) {
  QString line = IndexLineOfFileNow(file, taal, dir, fileName);
  file.Close();
  return line;
}

QString IndexLineOfFileNow(BinaryFile& file, int taal, const QString& dir, const QString& fileName) {
  EcgHeaderData header;
  bool readWhole = false;
  return IndexLineFromOpenFile(header, taal, file, dir, fileName, readWhole);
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
      lines.append(UnreadableFileIndexLine(state.EcgHeader, hostPath, dir, name));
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

// The lock of the index's folder, held from the read of the index to its
// write: programs sharing the folder change the index at any time. A change
// waits for another program's at most a few seconds.
FolderLock LockIndex(const QString& path) {
  return FolderLock(QFileInfo(path).absolutePath(), OtherProgramsLockWait(),
                    QStringLiteral("The index \"%1\" is locked by another program").arg(WindowsPathOf(path)));
}

// LockIndex for a write that takes in `own`, the change this program left
// before it changed the recording's file: when another program keeps the
// lock, the change waits in the folder for the index's next write, whoever
// makes it, and IndexChangeWaits says so.
std::optional<FolderLock> LockIndexOrLetWait(const QString& path, const LeftIndexChange* own) {
  // A change that could not be left came with the lock, held since before
  // its file changed.
  if (own && own->HoldsFolderLock()) return std::nullopt;
  try {
    return LockIndex(path);
  } catch (const InOutError& locked) {
    if (!own) throw;
    const WaitingIndexChange& change = own->Change();
    if (!own->Left()) throw InOutError(locked.Message() + QLatin1Char('\n') + own->Error());
    const QString next = change.kind == WaitingIndexChange::Kind::Add
                             ? QStringLiteral("; the recording \"%1\" is added to it with the index's next write")
                             : QStringLiteral("; the line of the recording \"%1\" is removed from it with the "
                                              "index's next write");
    throw IndexChangeWaits(locked.Message() + next.arg(change.fileName));
  }
}

// Which recording of `folder` (the folder whose index is written) a waiting
// change names, as any index line must name one: a plain recording name that
// a line holds as it is (IndexableFileName: every reader trims a line's
// fields) and that a listing of the folder shows (no hidden name), in a
// folder the loader opens (IndexedRecordingFolder), and that folder this
// one. Each distinct folder text is looked at once.
class WaitingChangeCheck {
 public:
  WaitingChangeCheck(const Settings& settings, QString folder) : settings_(settings), folder_(std::move(folder)) {}

  // The recording's file as the folder holds it (the file of exactly that
  // name, else the one Windows finds; none there, the name as given); empty
  // when the change names none of the folder.
  QString HostPathOf(const WaitingIndexChange& change) {
    const QString& name = change.fileName;
    if (!IndexableFileName(name) || !IsPlainRecordingName(name) || name.startsWith(QLatin1Char('.'))) return {};
    auto known = folders_.constFind(change.dir);
    if (known == folders_.cend()) {
      QString hostDir;
      if (IndexableFileName(change.dir)) {
        hostDir = IndexedRecordingFolder(settings_, change.dir);
        if (!hostDir.isEmpty() && !NameOneFolder(hostDir, folder_)) hostDir.clear();
      }
      known = folders_.insert(change.dir, hostDir);
    }
    return known->isEmpty() ? QString() : MapWindowsPath(name, *known);
  }

 private:
  const Settings& settings_;
  QString folder_;
  QHash<QString, QString> folders_;  // folder text -> its host folder, empty when refused
};

// The line a reindex gives the recording file hostPath (`name` in the folder
// the line writes `dir`) as it stands now; none where the reindex gives none:
// no plain file there, or an empty one. A recording that cannot be read is
// listed as the first index of a folder lists it: blank patient fields and
// its file date.
std::optional<QString> LineAsItStands(const AppState& state, const QString& hostPath, const QString& dir,
                                      const QString& name) {
  try {
    BinaryFile file(hostPath, BinaryFile::Mode::Read);
    if (file.SizeAtOpen() == 0) return std::nullopt;
    return IndexLineOfOpenFile(file, state.settings.Taal, dir, name);
  } catch (const InOutError&) {
    if (!QFileInfo(hostPath).isFile()) return std::nullopt;
    EcgHeaderData header;  // the loaded recording's header stays as it is
    return UnreadableFileIndexLine(header, hostPath, dir, name);
  }
}

// Takes the waiting changes into lines, each as a reindex would index its
// recording's name now: the line made from the file as it stands (its
// folder written as the reindex writes it, IndexFolderText, whatever
// spelling the change gave), in place of every line naming that file
// (RecordingLineMatch), or, with no recording there, no line. Whether a change was an addition or a removal, who left
// it, and in which order, does not matter: the file decides. A change that
// names no recording of the folder is dropped. One pass over the lines,
// however many changes wait.
void TakeInWaitingChanges(const AppState& state, const QString& folder, const QList<WaitingIndexChange>& changes,
                          QStringList& lines) {
  WaitingChangeCheck check(state.settings, folder);
  RecordingLineSet recordings;
  std::vector<QString> named;  // host paths, by number in recordings
  QString dir;  // the folder as the reindex writes it, once one is named
  for (const WaitingIndexChange& change : changes) {
    QString hostPath = check.HostPathOf(change);
    if (hostPath.isEmpty()) continue;
    if (dir.isNull()) dir = IndexFolderText(state.settings, folder);
    const QString name = hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (size_t(recordings.Add(dir, name, RecordingLineMatch::Spelling::Exact)) == named.size()) {
      named.push_back(std::move(hostPath));
    }
  }
  if (named.empty()) return;
  lines.removeIf([&recordings](const QString& line) { return recordings.Find(line) >= 0; });
  for (const QString& hostPath : named) {
    const QString name = hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (std::optional<QString> line = LineAsItStands(state, hostPath, dir, name)) lines.append(std::move(*line));
  }
}

// Writes the index of dir while its folder's lock is held: `change` (when
// given) is made, then the changes waiting in the folder (WaitingIndexChanges)
// and `own` (this program's, which may have gone from the folder) are taken
// in; sorted and saved. Every write under the lock goes through here. A
// change left while this write was under way (its program gave up waiting
// for the lock this write holds) makes it write again, so the holder never
// leaves out what was stored or deleted before it wrote, however long it was
// stopped.
void SaveLockedIndex(const AppState& state, const QString& dir, QStringList& lines,
                     const std::function<void(QStringList&)>& change = {}, const LeftIndexChange* own = nullptr) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write the index in \"") + dir + '"');
  if (change) change(lines);
  const QString folder = QFileInfo(path).absolutePath();
  QSet<QString> seen;
  for (bool first = true;; first = false) {
    WaitingIndexChanges waiting(folder);
    const QStringList& files = waiting.Files();
    if (!first && std::all_of(files.begin(), files.end(), [&seen](const QString& f) { return seen.contains(f); })) {
      return;
    }
    if (own) {
      QList<WaitingIndexChange> changes = waiting.Changes();
      changes.append(own->Change());
      TakeInWaitingChanges(state, folder, changes, lines);
    } else {
      TakeInWaitingChanges(state, folder, waiting.Changes(), lines);
    }
    SortIndexList(lines);
    SaveIndexFile(dir, lines);
    waiting.Taken();
    seen = QSet<QString>(files.begin(), files.end());
  }
}

}  // namespace

FolderLock LockRecordingFolder(const QString& dir) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot lock the folder \"") + dir + '"');
  return LockIndex(path);
}

void ChangeIndexFile(AppState& state, const QString& dir, const std::function<void(QStringList&)>& change,
                     LeftIndexChange* own) {
  const QString path = IndexFilePath(dir);
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write the index in \"") + dir + '"');
  QStringList lines;
  {
    const std::optional<FolderLock> lock = LockIndexOrLetWait(path, own);
    try {
      if (!LoadIndexFile(dir, lines)) lines = state.EcgIndexList;
      SaveLockedIndex(state, dir, lines, change, own);
    } catch (const InOutError& e) {
      // A change that could not be left before its file changed is left
      // now (a delete made room), to wait for the index's next write.
      if (!own || own->Left()) throw;
      if (own->LeaveAgain()) throw InOutError(e.Message() + QStringLiteral("\nThe change waits for the index's next write."));
      throw InOutError(e.Message() + QStringLiteral("\n") + own->Error() +
                       QStringLiteral("\nThe index takes the change in with the next reindex."));
    }
    if (own) own->Taken();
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

LeftIndexChange LeaveRecordingChange(const QString& dir, const QString& fileName, WaitingIndexChange::Kind kind,
                                     IfNotLeft ifNotLeft) {
  const QString hostDir = FolderHostPath(dir);
  if (hostDir.isEmpty() || !DirectoryExists(hostDir)) throw InOutError(MissingDirectoryMessage(dir));
  const QString hostPath = MapWindowsPath(fileName, hostDir);
  LeftIndexChange left(hostDir, {kind, dir, hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1)});
  if (left.Left()) return left;
  const QString unchanged = kind == WaitingIndexChange::Kind::Add ? QStringLiteral("nothing was stored")
                                                                  : QStringLiteral("nothing was deleted");
  if (ifNotLeft == IfNotLeft::Refuse) throw InOutError(left.Error() + QStringLiteral(": ") + unchanged + '.');
  try {
    left.HoldFolderLock(LockIndex(IndexFilePath(hostDir)));
  } catch (const InOutError& locked) {
    throw InOutError(left.Error() + QLatin1Char('\n') + locked.Message() + QStringLiteral(": ") + unchanged +
                     QStringLiteral(". Make room on the disk, or end the program that holds the index, and try "
                                    "again."));
  }
  return left;
}

void AddRecordingToIndex(AppState& state, LeftIndexChange& left) {
  const WaitingIndexChange& change = left.Change();
  // The header and the current directory as the file leaves them; a name no
  // line can hold is refused here.
  MakeIndexLine(state, change.dir, change.fileName);
  if (WaitingChangeCheck(state.settings, left.HostDir()).HostPathOf(change).isEmpty()) {
    throw InOutError(QStringLiteral("Cannot index \"%1\": ").arg(change.fileName) + RecordingNameRule());
  }
  ChangeIndexFile(state, left.HostDir(), {}, &left);
}

void AddRecordingToIndex(AppState& state, const QString& dir, const QString& fileName) {
  LeftIndexChange left = LeaveRecordingChange(dir, fileName, WaitingIndexChange::Kind::Add);
  AddRecordingToIndex(state, left);
}

void RemoveRecordingFromIndex(AppState& state, LeftIndexChange& left) {
  ChangeIndexFile(state, left.HostDir(), {}, &left);
}

void RemoveRecordingFromIndex(AppState& state, const QString& dir, const RecordingLineMatch& removed) {
  const QString hostDir = FolderHostPath(dir);
  if (hostDir.isEmpty()) throw InOutError(MissingDirectoryMessage(dir));
  LeftIndexChange left(hostDir, {WaitingIndexChange::Kind::Remove, removed.Dir(), removed.FileName()});
  RemoveRecordingFromIndex(state, left);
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
    // is read again. An empty file is deleted only here: a recording appears
    // with its first record (an earlier version's is created and written
    // under this lock), so an empty file now is none in the making.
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
