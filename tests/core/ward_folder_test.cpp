// A ward's work folder, shared by a group of Linux users: what one nurse
// imports, stores or leaves there, and every rewrite of the index, the
// others can read, replace and remove, however each nurse's own files are
// kept (umask) and however the folder was shared. Run as the nurses
// themselves, which only root may become.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/file_copy.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "core/pending_index_lines.h"
#include "core/recording_index.h"
#include "core/settings.h"
#include "tests/support/other_user.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

using testing::OtherUser;
using testing::RunAsUser;

// The ward's group, and two nurses in it, each also in a group of her own:
// one keeps her files to herself (umask 077), the other lets all read them.
constexpr gid_t kWardGroup = 23450;
const OtherUser kNurse1{23451, 23451, {kWardGroup}, 077};
const OtherUser kNurse2{23452, 23452, {kWardGroup}, 022};

void SetFolder(const QString& path, uid_t owner, gid_t group, mode_t mode) {
  ASSERT_TRUE(QDir().mkpath(path));
  ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// How the work folder C:\W (`work`, in `parent`) was given to the ward.
struct WardFolder {
  const char* what;
  std::function<void(const QString& work, const QString& parent)> prepare;
  // Done once nurse1 imported the first recording (none: nothing).
  std::function<void(const QString& work)> sharedAfterFirstUse;
  bool groupShares;  // else every user may write the folder
  bool sticky;       // only a file's owner may replace or remove it there
  mode_t workMode;   // the work folder's own mode at the end (0: not looked at)
};

const WardFolder kWardFolders[] = {
    {"the group's folder",
     [](const QString& work, const QString&) { SetFolder(work, 0, kWardGroup, 0775); }, {}, true, false, 0},
    {"the group's folder with the set-group-ID bit",
     [](const QString& work, const QString&) { SetFolder(work, 0, kWardGroup, 02775); }, {}, true, false, 0},
    {"a nurse's folder shared after its first use",
     [](const QString& work, const QString&) { SetFolder(work, kNurse1.uid, kNurse1.gid, 0700); },
     [](const QString& work) { SetFolder(work, kNurse1.uid, kWardGroup, 02775); }, true, false, 0},
    {"a folder the program makes in the group's",
     [](const QString&, const QString& parent) { SetFolder(parent, 0, kWardGroup, 02775); }, {}, true, false,
     02770},
    {"everyone's folder", [](const QString& work, const QString&) { SetFolder(work, 0, 0, 0777); }, {}, false,
     false, 0},
    {"everyone's sticky folder", [](const QString& work, const QString&) { SetFolder(work, 0, 0, 01777); }, {},
     false, true, 0},
};

// The entries of the work folder (it too, hidden ones, those of its
// folders) that not every user of the folder may read and write, or that are
// folders of ours with the sticky bit: "<name> <mode> <owner>:<group>".
// `before` names a file made before the folder was shared.
QStringList NotShared(const QString& work, const WardFolder& folder, const QString& before = {}) {
  QStringList paths{work};
  QDirIterator it(work, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) paths << it.next();
  QStringList wrong;
  for (const QString& path : paths) {
    const QString name = path == work ? QStringLiteral("W") : path.mid(work.size() + 1);
    if (name == before) continue;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    const bool dir = S_ISDIR(st.st_mode);
    const mode_t wanted = folder.groupShares ? (dir ? 0770 : 0660) : (dir ? 0707 : 0606);
    const bool shared = (st.st_mode & wanted) == wanted && (!folder.groupShares || st.st_gid == kWardGroup) &&
                        (path == work || !(st.st_mode & S_ISVTX));
    if (!shared) {
      wrong << QStringLiteral("%1 %2 %3:%4").arg(name).arg(st.st_mode & 07777, 4, 8, QChar('0')).arg(st.st_uid).arg(
                   st.st_gid);
    }
  }
  return wrong;
}

QString IndexedNames(const QString& work) {
  QStringList lines;
  if (!LoadIndexFile(work, lines)) return QStringLiteral("no index");
  QStringList names;
  for (const QString& line : lines) names << SplitIndexLine(line).value(5);
  return names.join(',');
}

TEST(WardFolder, EveryNurseReadsAddsAndDeletesWhatTheOtherMade) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  for (const WardFolder& folder : kWardFolders) {
    SCOPED_TRACE(folder.what);
    testing::TempPrefix prefix;
    ScopedScriptedDialogs dialogs;
    const QString parent = prefix.Path() + "/c";
    const QString work = parent + "/W";
    testing::LetEveryoneReach(work);
    folder.prepare(work, parent);
    Settings settings;
    settings.Taal = 3;
    settings.WorkDir = "C:\\W";
    // Each nurse's own folder, where she keeps what she imports.
    const auto home = [&](const OtherUser& nurse) { return prefix.Path() + "/home" + QString::number(nurse.uid); };
    for (const OtherUser& nurse : {kNurse1, kNurse2}) SetFolder(home(nurse), nurse.uid, nurse.gid, 0700);
    // Copies a recording of her own in and indexes it, as Import does; the
    // work folder is made first where it is missing, as the program's start
    // makes it. Without `index` the program is killed before its index
    // write: the change waits for the next.
    const auto import = [&](const OtherUser& nurse, const QString& name, bool index = true) {
      return RunAsUser(nurse, [&] {
        const QString source = home(nurse) + "/" + name;
        fixtures::RecordText text;
        text.name = name.toUpper();
        fixtures::WriteRecordingFile(source, {fixtures::MakeRecord(RecordChannels{}, text)});
        if (EnsureFolder(settings.WorkDir).isEmpty()) return QStringLiteral("no work folder");
        LeftIndexChange change = LeaveRecordingChange(settings.WorkDir, name, WaitingIndexChange::Kind::Add);
        QString error;
        if (!CopyFile(source, work + "/" + name, false, &error)) return error;
        AppState s;
        s.settings = settings;
        if (index) ChangeIndexFile(s, work, {}, &change);
        return QStringLiteral("ok");
      });
    };
    const auto list = [&](const OtherUser& nurse) { return RunAsUser(nurse, [&] { return IndexedNames(work); }); };
    const auto remove = [&](const OtherUser& nurse, const QString& name) {
      return RunAsUser(nurse, [&] {
        LeftIndexChange gone = LeaveRecordingChange(settings.WorkDir, name, WaitingIndexChange::Kind::Remove);
        if (!DeleteFile(work + "/" + name)) return QStringLiteral("not deleted");
        AppState s;
        s.settings = settings;
        RemoveRecordingFromIndex(s, gone);
        return QStringLiteral("ok");
      });
    };
    const auto rewrite = [&](const OtherUser& nurse) {
      return RunAsUser(nurse, [&] {
        AppState s;
        s.settings = settings;
        ChangeIndexFile(s, work, {}, nullptr);
        return IndexedNames(work);
      });
    };

    ASSERT_EQ(import(kNurse1, "a.ecg"), QString("ok"));
    if (folder.sharedAfterFirstUse) folder.sharedAfterFirstUse(work);
    EXPECT_EQ(import(kNurse1, "b.ecg"), QString("ok"));
    EXPECT_EQ(import(kNurse1, "d.ecg", false), QString("ok"));
    const QString before = folder.sharedAfterFirstUse ? "a.ecg" : "";
    EXPECT_EQ(NotShared(work, folder, before), QStringList()) << "after nurse1";
    EXPECT_EQ(list(kNurse2), QString("a.ecg,b.ecg"));
    const QString added = import(kNurse2, "c.ecg");
    if (folder.sticky) {
      // She cannot replace nurse1's index there, and is told why.
      EXPECT_TRUE(added.contains("its folder") && added.contains("has the sticky bit")) << added.toStdString();
      EXPECT_EQ(remove(kNurse2, "a.ecg"), QString("not deleted"));
    } else {
      EXPECT_EQ(added, QString("ok"));
      EXPECT_EQ(remove(kNurse2, "a.ecg"), QString("ok"));
      EXPECT_EQ(list(kNurse2), QString("b.ecg,c.ecg,d.ecg"));
    }
    // nurse1 takes in what nurse2 left, and removes it.
    const QString indexed = folder.sticky ? "a.ecg,b.ecg,c.ecg,d.ecg" : "b.ecg,c.ecg,d.ecg";
    EXPECT_EQ(rewrite(kNurse1), indexed);
    // root's rewrite keeps the index nurse1's and the ward's.
    AppState root;
    root.settings = settings;
    ChangeIndexFile(root, work, {}, nullptr);
    EXPECT_EQ(IndexedNames(work), indexed);
    struct stat index {};
    ASSERT_EQ(::stat(QFile::encodeName(work + "/MIJNPAT").constData(), &index), 0);
    EXPECT_EQ(index.st_uid, kNurse1.uid);
    EXPECT_FALSE(QFileInfo::exists(work + "/.MIJNPAT.waiting"));
    EXPECT_EQ(NotShared(work, folder), QStringList()) << "at the end";
    if (folder.workMode != 0) {
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(work).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, folder.workMode);
      EXPECT_EQ(st.st_gid, kWardGroup);
    }
  }
}

}  // namespace
}  // namespace vantrel
