#pragma once
// Which state of a file one look found, without reading it.

#include <QtGlobal>

namespace vantrel {

// What tells one state of a file from another without reading it: which
// file it is (device and inode: a file renamed over it is another), its size,
// and its last write and last status change to the nanosecond (a write in
// place moves both; only the first can be set back). Two looks that give the
// same version found the file unchanged, as far as the file system's clock
// can tell.
struct FileVersion {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 modifiedNs = 0;
  qint64 changedNs = 0;
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

}  // namespace vantrel
