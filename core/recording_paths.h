#pragma once
// Which recording files an index line may name, and which recording a line
// names. MIJNPAT is a plain text file that anyone can edit, and what its
// lines name is opened, later also deleted and rewritten in place, so a line
// may only name a recording in a folder the program works with. One
// recording has one line however its folder is written: the lines are
// compared by the folders their texts name (RecordingLineMatch).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "core/settings.h"

namespace vantrel {

// A recording named by an index line, mapped onto the host.
struct IndexedRecording {
  QString hostDir;   // the folder
  QString hostPath;  // the file in it
};

// A plain file name ending in ".ecg" (any case) with something before it: no
// backslash or slash, no drive, so it cannot name a file outside its folder,
// and no name Windows reads as a device ("CON.ecg", "com1.ecg"), which names
// no file at all.
bool IsPlainRecordingName(const QString& name);
// What a name refused by IsPlainRecordingName is told: the words after
// "Cannot <do> "<name>": ".
QString RecordingNameRule();

// Checks and maps the folder and file-name fields of an index line. The name
// must be a plain file name ending in ".ecg" (any case): no "\" or "/", no
// drive, not "." or "..", no device name. The folder must map under the
// prefix (every Windows path does: drive letters, rooted and relative names)
// or be one of the directories the settings name (Dir0 to Dir3, WorkDir), as
// written there.
// Anything else throws InOutError with a message naming the file and folder.
// Whether they exist is left to the caller's open.
IndexedRecording ResolveIndexedRecording(const Settings& settings, const QString& dir, const QString& fileName);
// The folder part of that check: the host folder `dir` maps to, empty when
// no recording may be loaded from it.
QString IndexedRecordingFolder(const Settings& settings, const QString& dir);

// Whether the folder texts a and b (Windows or host paths, as the settings,
// index lines and the command line write them) name one folder. Both are
// mapped as the loader maps them (FolderHostPath: any case, "C:\x." and
// "\\?\C:\x" are "C:\x", "/" separates as "\" does, a relative one is
// taken from the root of drive C); folders that exist are the same folder
// however reached (a link), folders that do not are compared by their mapped
// paths without regard to case, and texts that map to nothing only by their
// text.
bool NameOneFolder(const QString& a, const QString& b);

// The fields of an index line that name its recording, the folder (field 5)
// and the file name (field 6), each trimmed as SplitIndexLine trims them, found
// without splitting the whole line: the lookups walk indexes of many
// thousands of lines. Empty views where the line has too few "*".
struct IndexLineRecordingFields {
  QStringView dir;
  QStringView fileName;
};
IndexLineRecordingFields RecordingFieldsOf(QStringView line);

// A folder text (of the settings, an index line, the command line) mapped
// as the loader maps it (FolderHostPath), and which folder it names when it
// exists, as NameOneFolder compares folders.
struct MappedFolder {
  QString text;
  QString host;                         // empty: the text names no folder
  std::optional<FolderIdentity> folder;  // none: no folder is there
};
MappedFolder MapFolder(const QString& dir);

// The recording an index line names, as every lookup of "the line of this
// recording" finds it: a line names the host file its folder and name lead
// to, as the loader opens it. The folders compare as NameOneFolder compares
// them; the names as Windows compares them (without regard to case; the dots
// and spaces a name ends in dropped, WindowsName) only where no file of the
// line's exact spelling is there: with "ptb.ecg" and "PTB.ECG" both in the
// folder (copied in by another tool), each is a recording of its own with a
// line of its own. Each distinct folder text of the lines it is asked about
// is mapped once, so one object walks an index of many thousands of lines
// at the cost of its distinct folders.
class RecordingLineMatch {
 public:
  // How the file name given is taken: AsFound, the recording that name
  // leads to in the folder now (the file of that exact name, else the one
  // Windows finds, else, none there, the name itself); Exact, the file of
  // exactly that name, there or not (a file deleted: another spelling still
  // there is another recording).
  enum class Spelling { AsFound, Exact };
  RecordingLineMatch(const QString& dir, const QString& fileName, Spelling spelling = Spelling::AsFound);
  RecordingLineMatch(MappedFolder folder, const QString& fileName, Spelling spelling = Spelling::AsFound);
  // The recording the folder and file-name fields of `indexLine` name.
  explicit RecordingLineMatch(const QString& indexLine);

  // Whether index line `line` names this recording.
  bool Names(QStringView line) const;
  // The grid row (1-based) of the first line of indexList naming this
  // recording; 0 when none does.
  int RowIn(const QStringList& indexList) const;

  // The folder as it was given, and the recording's file name as the folder
  // holds it (or, when it holds none, as it was given).
  const QString& Dir() const { return folder_.text; }
  const QString& FileName() const { return fileName_; }
  // Whether a line's folder and file-name fields name this recording, its
  // folder mapped already.
  bool Names(const MappedFolder& dir, QStringView fileName) const;

 private:
  bool SameFile(QStringView name) const;

  MappedFolder folder_;
  QString fileName_;
  mutable QHash<QString, bool> folders_;
};

// The grid row (1-based) of the recording index line `line` names in
// indexList, sorted as SortIndexList sorts (the list the index changes
// leave): the row of that very line, found by halving (a list of 50,000
// lines costs some 16 comparisons), else the first line naming its recording
// (RecordingLineMatch::RowIn: the recording's line was made anew); 0 when
// none does.
int RowOfRecordingLine(const QStringList& indexList, const QString& line);

// Several recordings, and which of them each line of an index names: one
// pass over an index of many thousands of lines finds the lines of them all
// at the cost of about one hash of the file name a line; a line's folder is
// looked at only when its name is one of theirs, and each distinct folder
// text is mapped once for them all.
class RecordingLineSet {
 public:
  // Adds the recording fileName names in dir (RecordingLineMatch); returns
  // its number in the set (0, 1, ...). A recording added twice (one folder,
  // the name the folder holds) is found under its first number.
  int Add(const QString& dir, const QString& fileName,
          RecordingLineMatch::Spelling spelling = RecordingLineMatch::Spelling::AsFound);
  // The number of the recording index line `line` names; -1 for none.
  int Find(QStringView line) const;
  bool IsEmpty() const { return recordings_.empty(); }

 private:
  const MappedFolder& Folder(QStringView dir) const;

  std::vector<RecordingLineMatch> recordings_;
  std::unordered_map<size_t, std::vector<int>> byName_;
  mutable QHash<QString, MappedFolder> folders_;
};

}  // namespace vantrel
