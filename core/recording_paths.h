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

// Checks and maps the folder and file-name fields of an index line. The name
// must be a plain file name ending in ".ecg" (any case): no "\" or "/", no
// drive, not "." or "..", no device name. The folder must map under the
// prefix (every Windows path does: drive letters, rooted and relative names)
// or be one of the directories the settings name (Dir0 to Dir3, WorkDir), as
// written there.
// Anything else throws InOutError with a message naming the file and folder.
// Whether they exist is left to the caller's open.
IndexedRecording ResolveIndexedRecording(const Settings& settings, const QString& dir, const QString& fileName);

// Whether the folder texts a and b (Windows or host paths, as the settings,
// index lines and the command line write them) name one folder. Both are
// mapped as the loader maps them (FolderHostPath: any case, "C:\x." and
// "\\?\C:\x" are "C:\x", "/" separates as "\" does, a relative one is
// taken from the root of drive C); folders that exist are the same folder
// however reached (a link), folders that do not are compared by their mapped
// paths without regard to case, and texts that map to nothing only by their
// text.
bool NameOneFolder(const QString& a, const QString& b);

// The recording an index line names, as every lookup of "the line of this
// recording" finds it: the folder (NameOneFolder) and the file name as
// Windows compares names (without regard to case; the dots and spaces a name
// ends in dropped, WindowsName). Each distinct folder text of the lines it
// is asked about is mapped once, so one object walks an index of many
// thousands of lines at the cost of its distinct folders.
class RecordingLineMatch {
 public:
  RecordingLineMatch(const QString& dir, const QString& fileName);
  // The recording the folder and file-name fields of `indexLine` name.
  explicit RecordingLineMatch(const QString& indexLine);

  // Whether index line `line` names this recording.
  bool Names(const QString& line) const;
  // The grid row (1-based) of the first line of indexList naming this
  // recording; 0 when none does.
  int RowIn(const QStringList& indexList) const;

 private:
  explicit RecordingLineMatch(const QStringList& fields);
  bool SameFolder(const QString& dir) const;

  QString dir_;
  QString hostDir_;
  bool exists_ = false;
  QString fileName_;
  mutable QHash<QString, bool> folders_;
};

}  // namespace vantrel
