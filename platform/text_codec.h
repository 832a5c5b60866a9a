#pragma once
// Windows-1252, the encoding of every text on disk (record fields, index,
// settings, reports): the files are shared with the programs on Windows.

#include <QByteArray>
#include <QString>

namespace vantrel {

// A character that Windows-1252 cannot hold becomes '?'.
QByteArray ToWindows1252(const QString& text);
QString FromWindows1252(const QByteArray& bytes);
QString FromWindows1252(const char* bytes, int size);

}  // namespace vantrel
