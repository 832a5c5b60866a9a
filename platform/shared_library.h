#pragma once
// Libraries that only a rarely used command needs (the FTP upload, the
// encryption of PDF files) are opened when that command first runs, not
// linked into the program: with the TLS and other libraries they bring they
// cost every start of the program tens of milliseconds. The build passes the
// name each library is loaded by (its soname).

#include <QLibrary>
#include <QString>

namespace vantrel {

// Opens `fileName` into `library`; false, with the reason in *error, when it
// cannot be loaded.
inline bool OpenSharedLibrary(QLibrary& library, const char* fileName, QString* error) {
  library.setFileName(QString::fromLatin1(fileName));
  if (library.load()) return true;
  *error = library.errorString();
  return false;
}

// Looks up the function `name` into *function. The first one missing leaves
// its reason in *error, so a run of lookups is checked once at its end.
template <typename Function>
void ResolveFunction(QLibrary& library, const char* name, Function* function, QString* error) {
  *function = reinterpret_cast<Function>(library.resolve(name));
  if (*function == nullptr && error->isEmpty()) *error = library.errorString();
}

// A table of a library's functions (a struct of function pointers with a
// QString `error`), opened once by its caller and never unloaded: `resolve`
// looks each function up with ResolveFunction. When the library cannot be
// opened or a function is missing, the table holds only the reason in
// `error`, so no function of a half-resolved library is ever called.
template <typename Table, typename Resolve>
Table LoadFunctionTable(const char* fileName, Resolve resolve) {
  Table table;
  QLibrary library;
  if (!OpenSharedLibrary(library, fileName, &table.error)) return table;
  resolve(library, table);
  if (!table.error.isEmpty()) return Table{.error = table.error};
  return table;
}

}  // namespace vantrel
