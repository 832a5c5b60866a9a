#pragma once
// Windows-1252, the encoding of every text on disk (record fields, index,
// settings, reports): the files are shared with the programs on Windows.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vantrel {

// A character that Windows-1252 cannot hold becomes '?'.
QByteArray ToWindows1252(const QString& text);
// The same into out, which has room for text.size() bytes (never more are
// written) and does not overlap text; returns how many were.
qsizetype ToWindows1252(QStringView text, char* out);
QString FromWindows1252(const QByteArray& bytes);
QString FromWindows1252(const char* bytes, int size);
// The same into out, which has room for size characters (one a byte) and
// does not overlap bytes.
void DecodeWindows1252(const char* bytes, qsizetype size, char16_t* out);

}  // namespace vantrel
