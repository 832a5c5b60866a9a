#pragma once
// How GoogleTest shows the toolkit's strings when an assertion fails: as
// quoted text, not as one "2-byte object <41-00>" per character. Every test
// source has this header included first by the build (tests/CMakeLists.txt),
// so each comparison of a QString, QByteArray or QChar, and of a list of
// them (QStringList, QList<T>: the framework prints a list's items with
// these), reads the same in every test binary.
//
// GoogleTest finds PrintTo by argument-dependent lookup; the Qt types live in
// the global namespace, so the printers do too.

#include <ostream>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

namespace vantrel::test_printing {

// `text` in double quotes; a quote or backslash escaped, a control
// character as \n, \r, \t or \xNN, anything else as UTF-8.
void PrintQuoted(QStringView text, std::ostream* os);

}  // namespace vantrel::test_printing

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(QStringView text, std::ostream* os);
void PrintTo(const QChar& c, std::ostream* os);
// Bytes as text in quotes, escaped as above, each byte that is not printable
// ASCII as \xNN.
void PrintTo(const QByteArray& bytes, std::ostream* os);
