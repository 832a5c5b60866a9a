#pragma once
// A file that grows at its end (a log), opened so that it is never written
// through a link.
// Every function takes host paths; callers map Windows paths with
// MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <QString>

class QFile;

namespace vantrel {

// Opens `file` on the file at `path` for appending (a log that a library
// writes into as it goes), made empty when there is none. Every write goes to
// the end, whatever another program appended meanwhile. Like a whole-file
// write it never writes through a link: a symbolic link at the name (to a
// recording, a file anywhere, or nothing) and a file that has other names too
// (a hard link) give their place to a new, empty file of the program's own,
// and what they lead to stays as it was. Throws InOutError naming the file
// when the name is a folder, named pipe, device or socket, or when no file
// can be opened there.
void OpenForAppend(QFile& file, const QString& path);

}  // namespace vantrel
