#pragma once
// Files and folders on the host by name: whether and what an entry is,
// delete, rename, make and remove folders, and folder listings. Each reports
// by its result alone, never in a message naming the path, so this file needs
// no paths.h and paths.cpp builds on it. What reads and writes files, and says
// which file failed by its drive form (WindowsPathOf), sits above paths:
// binary_file.h, atomic_write.h, text_files.h, left_files.h, file_copy.h,
// append_file.h.
// Every function takes host paths; callers map Windows paths with
// MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/file_version.h"

namespace vantrel {

// True for an existing entry that is not a folder (links followed).
bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);
// True when both paths name one existing entry (same device and inode,
// however reached: links, case, "..").
bool SameFile(const QString& a, const QString& b);
// Which folder path names (its device and inode, links followed), for
// comparing many folders with one status call each; none when path names
// no folder.
struct FolderIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};
std::optional<FolderIdentity> IdentityOfFolder(const QString& path);
// Size in bytes, -1 when the file does not exist.
qint64 FileSize(const QString& path);
// Removes a file (never a folder). False when it could not.
bool DeleteFile(const QString& path);
// The version of the plain file at path (a link followed, as an open
// follows it); none when no plain file is there.
std::optional<FileVersion> VersionOfFile(const QString& path);
// Removes the file at path only while it is still at `version` (the file a
// caller looked at, unchanged): a file stored anew under the name since then,
// or written into, stays. The status call and the removal follow each
// other directly; nothing narrower can be had by name. A failure leaves the
// system's error in *error, when given (ENOENT: no plain file is there).
enum class DeleteOutcome { Deleted, Changed, Failed };
DeleteOutcome DeleteFileOfVersion(const QString& path, const FileVersion& version, int* error = nullptr);
// Creates the folder and every missing folder above it, each with the
// maker's umask and its parent's sharing (a folder made in a ward's folder is
// the ward's group's to read and write, never sticky). True when it exists
// afterwards.
bool MakeFolders(const QString& path);
// Renames a file or folder. Like the Windows call, it refuses to replace an
// existing entry (a change of case only is allowed). False when it could not.
bool RenameFile(const QString& oldPath, const QString& newPath);

// Names (without folder) of the plain files in dir whose names match mask,
// case-insensitively: "*" any run of characters, "?" one character, "*.*"
// everything. Hidden (dot) files are left out; a link counts as what it
// leads to. Sorted by name without case (SortFileNames). A name whose bytes
// are not UTF-8 has no text that opens the file: it is left out, and shown
// in *undecodable (other bytes as \xHH, in the order the folder lists them)
// when that is given.
QStringList ListFiles(const QString& dir, const QString& mask, QStringList* undecodable = nullptr);
// Sorts file names as ListFiles does: without regard to case, names that
// differ only in case in code-unit order.
void SortFileNames(QStringList& names);
// The same listing with each name's inode number as the listing gives it
// (for a link, the link's own; a file system may give none that holds), for
// a caller that asks again later whether a name still lists the same file.
// ListOrder::AsListed leaves the names in the order the folder gives them:
// for a caller that looks them up or sorts what it makes of them, to whom a
// sort of many thousands of names is time lost. `earlier`, when given, is
// (part of) an earlier listing of dir with the same mask, in the order the
// folder gave it: a name it holds at the same place is taken from it, with
// no decoding or mask test, so a folder listed again to see what changed
// costs little more than its pass.
struct ListedFile {
  QString name;
  quint64 listedInode = 0;
};
enum class ListOrder { ByName, AsListed };
QList<ListedFile> ListFileEntries(const QString& dir, const QString& mask, QStringList* undecodable = nullptr,
                                  ListOrder order = ListOrder::ByName, const QList<ListedFile>* earlier = nullptr);
// Case-insensitive wildcard match as used by ListFiles.
bool MatchesMask(const QString& name, const QString& mask);

// Whether any entry has the name path (a link is not followed: one that
// leads nowhere is there too).
bool EntryExists(const QString& path);
// Removes the folder path when it is empty (a link or a file of that name is
// left alone). True when it was removed.
bool RemoveEmptyFolder(const QString& path);

}  // namespace vantrel

// Moved as bytes when a listing's list grows.
Q_DECLARE_TYPEINFO(vantrel::ListedFile, Q_RELOCATABLE_TYPE);
