#pragma once
// Windows-1252 text files with CR LF, read whole and written whole
// (AtomicWriteFile), and the same conversions on bytes in memory.
// Every function takes host paths; callers map Windows paths with
// MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/atomic_write.h"

namespace vantrel {

// The most a text file from outside (settings, index, patient files) may
// hold. They are small by nature; a larger one is refused rather than read
// into memory whole.
inline constexpr qint64 kTextFileSizeLimit = qint64(16) << 20;

// Whether empty lines of a text file are lines: a list whose lines are
// records (the index) leaves them out, so a file of bare line breaks is an
// empty list rather than millions of empty entries.
enum class EmptyLines { Keep, Skip };

// A Windows-1252 text file: lines end in CR LF or LF (a lone CR also ends a
// line); a final line break gives no empty last line. Throws InOutError when
// the file cannot be read or is larger than kTextFileSizeLimit.
QStringList ReadTextLines(const QString& path, EmptyLines empty = EmptyLines::Keep);
// Writes the lines in Windows-1252, each followed by CR LF, through
// AtomicWriteFile (a link treated as `link` says). A character Windows-1252
// lacks becomes "?".
void WriteTextLines(const QString& path, const QStringList& lines, LinkAtPath link = LinkAtPath::Replace);
// The same conversions on bytes in memory.
QStringList SplitTextLines(const QByteArray& bytes, EmptyLines empty = EmptyLines::Keep);
QByteArray JoinTextLines(const QStringList& lines);

}  // namespace vantrel
