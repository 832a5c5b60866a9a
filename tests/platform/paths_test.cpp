#include "platform/paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/directory_scan.h"
#include "platform/folder_settled.h"
#include "tests/support/hang_guard.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// A prefix with a few files whose case differs from what settings and index
// lines write.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_.WriteFile("c/Vantrel32/MIJNPAT", "x");
    prefix_.WriteFile("c/ECGBIB/sub/n.CMP", "x");
    prefix_.WriteFile("d/Data/X.ECG", "x");
    prefix_.WriteFile("unc/Nas/Data/Ecg/X.ECG", "x");
  }
  // "{P}" in a table entry stands for the prefix.
  QString Expand(const char* text) const { return QString::fromUtf8(text).replace("{P}", prefix_.Path()); }

  testing::TempPrefix prefix_;
};

struct MapCase {
  const char* path;
  const char* base;      // "" for none
  const char* expected;  // "" when refused
};

TEST_F(PathsTest, MapsWindowsPathsOntoThePrefix) {
  const MapCase cases[] = {
      {"C:\\Vantrel32\\MIJNPAT", "", "{P}/c/Vantrel32/MIJNPAT"},
      {"c:\\vantrel32\\mijnpat", "", "{P}/c/Vantrel32/MIJNPAT"},
      {"C:/ECGBIB\\SUB/N.cmp", "", "{P}/c/ECGBIB/sub/n.CMP"},
      {"C:\\\\ECGBIB\\\\sub\\", "", "{P}/c/ECGBIB/sub"},
      {"D:\\data\\x.ecg", "", "{P}/d/Data/X.ECG"},
      // The existing part is found; what does not exist yet keeps its spelling.
      {"d:\\DATA\\New\\File.Ecg", "", "{P}/d/Data/New/File.Ecg"},
      {"E:\\Nieuw", "", "{P}/e/Nieuw"},
      {"E:x.ecg", "", "{P}/e/x.ecg"},
      // Rooted without a drive: drive C.
      {"\\vantrel32\\mijnpat", "", "{P}/c/Vantrel32/MIJNPAT"},
      {"/", "", "/"},
      {"C:\\Vantrel32\\.\\..\\ecgbib", "", "{P}/c/ECGBIB"},
      {"C:\\Nieuw\\..\\VANTREL32\\mijnpat", "", "{P}/c/Vantrel32/MIJNPAT"},
      // Relative names go against the base folder.
      {"mijnpat", "{P}/c/Vantrel32", "{P}/c/Vantrel32/MIJNPAT"},
      {"..\\ECGBIB\\Sub\\n.cmp", "{P}/c/Vantrel32", "{P}/c/ECGBIB/sub/n.CMP"},
      {"", "{P}/c/Vantrel32", "{P}/c/Vantrel32"},
      {"vantrel32", "", "{P}/c/Vantrel32"},
      // Host paths are used as they are.
      {"/tmp/Some/../X.ECG", "", "/tmp/X.ECG"},
      {"/work/ECGBIB/n.cmp", "", "/work/ECGBIB/n.cmp"},
      {"..\\b", "/tmp/x/a", "/tmp/x/b"},
      // ".." may not climb out of the drive, hence never out of the prefix.
      {"C:\\..", "", ""},
      {"C:\\..\\d\\Data", "", ""},
      {"C:\\Vantrel32\\..\\..\\..\\etc\\passwd", "", ""},
      {"\\..\\x", "", ""},
      {"..\\..\\x", "{P}/c/Vantrel32", ""},
      {"..\\..\\..\\..\\etc", "{P}/d/Data", ""},
      // A network path goes under unc/<server>/<share>, found whatever the case;
      // ".." stops at the share, as at a drive's root.
      {"\\\\nas\\data\\ecg\\x.ecg", "", "{P}/unc/Nas/Data/Ecg/X.ECG"},
      {"\\\\NAS/DATA\\New\\..\\Ecg", "", "{P}/unc/Nas/Data/Ecg"},
      {"\\\\Other\\Share\\Ecg", "", "{P}/unc/Other/Share/Ecg"},
      {"\\\\nas\\data", "{P}/c/Vantrel32", "{P}/unc/Nas/Data"},
      {"..\\New", "{P}/unc/Nas/Data/Ecg", "{P}/unc/Nas/Data/New"},
      {"\\\\nas\\data\\..\\other", "", ""},
      {"\\\\nas\\data\\ecg\\..\\..\\..\\..\\c", "", ""},
      {"..\\..\\x", "{P}/unc/Nas/Data/Ecg", ""},
      {"\\\\nas", "", ""},
      {"\\\\nas\\", "", ""},
      {"\\\\", "", ""},
      {"\\\\..\\..\\c\\x", "", ""},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MapWindowsPath(QString::fromUtf8(c.path), Expand(c.base)), Expand(c.expected));
  }
}

// Every shape Windows gives a path, mapped as Windows reads it, and the
// Windows form of what it maps to: mapped again, that form names the same.
TEST_F(PathsTest, ReadsEveryShapeOfPathAsWindowsDoes) {
  prefix_.WriteFile("c/Trail./x", "x");  // a host name no Windows name reaches
  const struct {
    const char* path;
    const char* base;     // "" for none
    const char* host;     // "" when refused
    const char* windows;  // the Windows form of host
  } cases[] = {
      // Two separators of either kind: a network path.
      {"//nas/data/ecg/x.ecg", "", "{P}/unc/Nas/Data/Ecg/X.ECG", "\\\\Nas\\Data\\Ecg\\X.ECG"},
      {"/\\NAS\\Data\\Ecg", "", "{P}/unc/Nas/Data/Ecg", "\\\\Nas\\Data\\Ecg"},
      {"\\/nas/data/ecg", "", "{P}/unc/Nas/Data/Ecg", "\\\\Nas\\Data\\Ecg"},
      {"//Other/Share/Ecg", "", "{P}/unc/Other/Share/Ecg", "\\\\Other\\Share\\Ecg"},
      {"//nas", "", "", ""},
      {"//", "", "", ""},
      {"//nas/data/../other", "", "", ""},
      {"//nas/data/ecg/../../../c", "", "", ""},
      {"\\\\nas\\data\\..\\..\\x", "", "", ""},
      {"//../c/x", "", "", ""},
      // The long-path and device forms: a drive or a share, no other device.
      {"\\\\?\\C:\\vantrel32\\mijnpat", "", "{P}/c/Vantrel32/MIJNPAT", "C:\\Vantrel32\\MIJNPAT"},
      {"\\\\?\\d:\\DATA", "", "{P}/d/Data", "D:\\Data"},
      {"\\\\?\\C:\\", "", "{P}/c", "C:\\"},
      {"//?/C:/Vantrel32", "", "{P}/c/Vantrel32", "C:\\Vantrel32"},
      {"\\\\.\\C:\\Vantrel32", "", "{P}/c/Vantrel32", "C:\\Vantrel32"},
      {"\\\\?\\UNC\\nas\\data\\ecg", "", "{P}/unc/Nas/Data/Ecg", "\\\\Nas\\Data\\Ecg"},
      {"\\\\.\\unc\\NAS\\data", "", "{P}/unc/Nas/Data", "\\\\Nas\\Data"},
      {"\\\\?\\UNC\\nas", "", "", ""},
      {"\\\\?\\C:\\..\\x", "", "", ""},
      {"\\\\.\\COM1", "", "", ""},
      {"\\\\.\\PhysicalDrive0", "", "", ""},
      {"\\\\?\\C:", "", "", ""},
      {"\\\\?\\Volume{0b1f1c5e-0000-0000-0000-100000000000}\\x", "", "", ""},
      {"\\\\?\\vantrel32", "", "", ""},
      {"\\\\.", "", "", ""},
      {"\\\\?\\", "", "", ""},
      // Each name loses the dots and spaces it ends in; "." and ".." stay.
      {"C:\\Vantrel32.", "", "{P}/c/Vantrel32", "C:\\Vantrel32"},
      {"C:\\Vantrel32 ", "", "{P}/c/Vantrel32", "C:\\Vantrel32"},
      {"C:\\vantrel32. .\\mijnpat.", "", "{P}/c/Vantrel32/MIJNPAT", "C:\\Vantrel32\\MIJNPAT"},
      {"C:\\Vantrel32.\\New. \\x.ecg.", "", "{P}/c/Vantrel32/New/x.ecg", "C:\\Vantrel32\\New\\x.ecg"},
      {"x.ecg.", "{P}/d/Data", "{P}/d/Data/X.ECG", "D:\\Data\\X.ECG"},
      {"..\\ECGBIB.\\sub .", "{P}/c/Vantrel32", "{P}/c/ECGBIB/sub", "C:\\ECGBIB\\sub"},
      {"\\\\nas.\\data \\ecg.", "", "{P}/unc/Nas/Data/Ecg", "\\\\Nas\\Data\\Ecg"},
      {"C:\\Vantrel32\\.\\..\\ECGBIB\\.", "", "{P}/c/ECGBIB", "C:\\ECGBIB"},
      {"C:\\Vantrel32\\...", "", "", ""},
      {"C:\\ \\x", "", "", ""},
      {"\\\\nas\\. .\\x", "", "", ""},
      {"C:\\Trail", "", "{P}/c/Trail", "C:\\Trail"},
      {"C:\\Trail.\\x", "", "{P}/c/Trail/x", "C:\\Trail\\x"},
      // A name Windows reads as a device, anywhere in the path and in any
      // shape of path, any case, with any extension, after the dots and
      // spaces it ends in: no file or folder.
      {"C:\\vt6q\\NUL", "", "", ""},
      {"C:\\vt6q\\con.txt", "", "", ""},
      {"c:\\vt6q\\Con ", "", "", ""},
      {"C:\\vt6q\\COM1.log", "", "", ""},
      {"C:\\vt6q\\aux.tar.gz", "", "", ""},
      {"C:\\vt6q\\prn.", "", "", ""},
      {"C:\\vt6q\\nul .txt", "", "", ""},
      {"C:\\vt6q\\com9", "", "", ""},
      {"C:\\vt6q\\Lpt1", "", "", ""},
      {"C:\\vt6q\\LPT9.x", "", "", ""},
      {"C:\\vt6q\\COM\u00B9", "", "", ""},
      {"C:\\vt6q\\lpt\u00B3.txt", "", "", ""},
      {"C:\\CON\\Vantrel32", "", "", ""},
      {"nul.ecg", "{P}/c/Vantrel32", "", ""},
      {"C:nul", "", "", ""},
      {"\\\\nas\\data\\Aux", "", "", ""},
      {"\\\\nas\\con", "", "", ""},
      {"\\\\?\\C:\\vt6q\\NUL", "", "", ""},
      {"\\\\.\\NUL", "", "", ""},
      // Taken back out by "..", a device name names nothing; names that only
      // look like one are plain names.
      {"C:\\NUL\\..\\Vantrel32", "", "{P}/c/Vantrel32", "C:\\Vantrel32"},
      {"C:\\vt6q\\COM0", "", "{P}/c/vt6q/COM0", "C:\\vt6q\\COM0"},
      {"C:\\vt6q\\LPT10", "", "{P}/c/vt6q/LPT10", "C:\\vt6q\\LPT10"},
      {"C:\\vt6q\\CONSOLE", "", "{P}/c/vt6q/CONSOLE", "C:\\vt6q\\CONSOLE"},
      {"C:\\vt6q\\NULL.txt", "", "{P}/c/vt6q/NULL.txt", "C:\\vt6q\\NULL.txt"},
      {"C:\\vt6q\\COM", "", "{P}/c/vt6q/COM", "C:\\vt6q\\COM"},
      {"C:\\vt6q\\COM\u2074", "", "{P}/c/vt6q/COM\u2074", "C:\\vt6q\\COM\u2074"},
      {"C:\\vt6q\\ con", "", "{P}/c/vt6q/ con", "C:\\vt6q\\ con"},
      {"C:\\vt6q\\con_x.txt", "", "{P}/c/vt6q/con_x.txt", "C:\\vt6q\\con_x.txt"},
      {"C:\\vt6q\\.con", "", "{P}/c/vt6q/.con", "C:\\vt6q\\.con"},
      // One "/": a host path, its names as they are; it has no Windows form.
      {"/tmp/x./y ", "", "/tmp/x./y ", "/tmp/x./y "},
      {"/tmp/nul/con.txt", "", "/tmp/nul/con.txt", "/tmp/nul/con.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QString host = MapWindowsPath(QString::fromUtf8(c.path), Expand(c.base));
    EXPECT_EQ(host, Expand(c.host));
    if (host.isEmpty()) continue;
    EXPECT_EQ(WindowsPathOf(host), Expand(c.windows));
    EXPECT_EQ(MapWindowsPath(WindowsPathOf(host)), host);
  }
}

// What the user sees and the settings keep: the drive form of a host path
// under the prefix; anything else has none and stays as it is.
TEST_F(PathsTest, GivesTheDriveFormOfAHostPath) {
  const struct {
    const char* host;
    const char* windows;
  } cases[] = {
      {"{P}/c/windows/EcgPrtOwn.ini", "C:\\windows\\EcgPrtOwn.ini"},
      {"{P}/d/Data/X.ECG", "D:\\Data\\X.ECG"},
      {"{P}/c", "C:\\"},
      {"{P}/c/", "C:\\"},
      {"{P}/c/Vantrel32/../ECGBIB//sub", "C:\\ECGBIB\\sub"},
      {"{P}/dosdevices/com1", "{P}/dosdevices/com1"},
      {"{P}/C/x", "{P}/C/x"},  // drive folders are lower case
      {"{P}/unc/Nas/Data/Ecg/X.ECG", "\\\\Nas\\Data\\Ecg\\X.ECG"},
      {"{P}/unc/Nas/Data/", "\\\\Nas\\Data"},
      {"{P}/unc/Nas", "{P}/unc/Nas"},  // a server without a share has no Windows form
      {"{P}/unc", "{P}/unc"},
      {"{P}", "{P}"},
      // Names Windows would read as others, or as devices, have no Windows form.
      {"{P}/c/Trail./x", "{P}/c/Trail./x"},
      {"{P}/c/vt6q/NUL", "{P}/c/vt6q/NUL"},
      {"{P}/c/con.txt/x.ecg", "{P}/c/con.txt/x.ecg"},
      {"{P}/c/vt6q/COM0", "C:\\vt6q\\COM0"},
      {"{P}/c/Vantrel32 ", "{P}/c/Vantrel32 "},
      {"{P}/unc/Nas/Data./Ecg", "{P}/unc/Nas/Data./Ecg"},
      {"{P}/c/a\\b", "{P}/c/a\\b"},
      {"/tmp/x.ini", "/tmp/x.ini"},
      {"C:\\Prot\\Mine.ini", "C:\\Prot\\Mine.ini"},
      {"EcgPrtEn.ini", "EcgPrtEn.ini"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(WindowsPathOf(Expand(c.host)), Expand(c.windows));
  }
  // Mapped back, the drive form reaches the same file.
  EXPECT_EQ(MapWindowsPath(WindowsPathOf(prefix_.Path() + "/d/Data/X.ECG")), prefix_.Path() + "/d/Data/X.ECG");
  EXPECT_EQ(MapWindowsPath(WindowsPathOf(prefix_.Path() + "/unc/Nas/Data/Ecg/X.ECG")),
            prefix_.Path() + "/unc/Nas/Data/Ecg/X.ECG");
}

// A folder is made on a drive or share that is there, never the drive's or
// share's own folder. A share is there when the program can reach it: its
// folder under unc is where the share is mounted, or a link to that place.
// A plain folder in its place (a mount point with nothing mounted, even one
// on another file system than the prefix's) is not the share: what was made
// in it would be hidden once the share is mounted. Nothing is ever made
// outside the prefix, whatever shape the path has.
TEST_F(PathsTest, MakesNoFolderForADriveOrShareThatIsNotThere) {
  ASSERT_TRUE(QDir().mkpath(prefix_.Path() + "/unc/Srv/Unmounted"));
  const QString emptyMountPoint = prefix_.EmptyMountPoint("Srv", "Empty");
  // A server name no host folder has: a path read as a host path would show.
  const QString server = QStringLiteral("vantrel-test-%1").arg(QFileInfo(prefix_.Path()).fileName());
  ASSERT_FALSE(QFileInfo::exists("/" + server));
  const struct {
    const char* dir;  // "{S}" stands for the server name
    const char* made;  // "" when refused
  } cases[] = {
      {"C:\\New\\Ecg", "{P}/c/New/Ecg"},
      {"D:\\Data\\Ecg", "{P}/d/Data/Ecg"},
      {"Q:\\Ecg", ""},
      {"\\\\server\\share\\Ecg", ""},
      {"\\\\srv\\other\\Ecg", ""},
      {"\\\\srv\\unmounted\\Ecg", ""},
      {"\\\\srv\\unmounted", ""},
      {"\\\\srv\\empty\\Ecg", ""},
      {"\\\\srv", ""},
      {"\\\\nas\\data\\Ecg", ""},  // a local folder in the share's place, though files are in it
      {"//{S}/share/Ecg", ""},
      {"/\\{S}\\share\\Ecg", ""},
      {"\\/{S}/share/Ecg", ""},
      {"\\\\?\\UNC\\{S}\\share\\Ecg", ""},
      {"//srv/unmounted/Ecg", ""},
      {"\\\\.\\COM1", ""},
      {"\\\\?\\Q:\\Ecg", ""},
      {"\\\\?\\C:\\New\\Ecg2", "{P}/c/New/Ecg2"},
      // The existing work folder, not a new one beside it.
      {"C:\\Vantrel32.", "{P}/c/Vantrel32"},
      {"c:\\VANTREL32 ", "{P}/c/Vantrel32"},
      // A device, not a folder: nothing is made, not even the folder above.
      {"C:\\vt6q\\NUL", ""},
      {"C:\\vt6q\\con.txt", ""},
      {"C:\\vt6q\\COM1\\Ecg", ""},
  };
  for (const auto& c : cases) {
    const QString dir = QString::fromUtf8(c.dir).replace("{S}", server);
    SCOPED_TRACE(dir.toStdString());
    EXPECT_EQ(EnsureFolder(dir), Expand(c.made));
    if (*c.made) {
      EXPECT_TRUE(QFileInfo(Expand(c.made)).isDir());
    }
  }
  EXPECT_FALSE(QFileInfo::exists("/" + server));
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/c/" + server));
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/q"));
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/unc/Server"));
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/unc/Srv/other"));
  EXPECT_TRUE(QDir(prefix_.Path() + "/unc/Srv/Unmounted").isEmpty());
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/c/server"));
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/c/Vantrel32."));
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/c/VANTREL32 "));
  EXPECT_FALSE(QFileInfo::exists(prefix_.Path() + "/c/vt6q"));
  if (!emptyMountPoint.isEmpty()) {
    EXPECT_TRUE(QDir(emptyMountPoint).isEmpty());
  }
}

// A share mounted on its folder, or a link to where it is mounted: the folder
// is made on the share itself, whatever shape the network path has.
TEST_F(PathsTest, MakesAFolderOnAShareThatIsMounted) {
  const QString linked = prefix_.MountShare("Srv", "Ecg");
  const QString onFolder = prefix_.MountShare("Srv", "Here", testing::TempPrefix::ShareMount::OnFolder);
  if (linked.isEmpty() || onFolder.isEmpty()) GTEST_SKIP() << "this process may not mount a file system";
  const struct {
    const char* dir;
    const char* made;  // the folder under the prefix
    const char* onShare;  // the same folder on the mounted file system
  } cases[] = {
      {"\\\\srv\\ecg\\Vantrel32\\2024", "{P}/unc/Srv/Ecg/Vantrel32/2024", "{L}/Vantrel32/2024"},
      {"\\\\SRV\\ECG", "{P}/unc/Srv/Ecg", "{L}"},
      {"//srv/ecg/Vantrel32/2025", "{P}/unc/Srv/Ecg/Vantrel32/2025", "{L}/Vantrel32/2025"},
      {"\\\\?\\UNC\\srv\\ecg\\Other.", "{P}/unc/Srv/Ecg/Other", "{L}/Other"},
      {"\\\\srv\\here\\Ecg", "{P}/unc/Srv/Here/Ecg", "{H}/Ecg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(EnsureFolder(QString::fromUtf8(c.dir)), Expand(c.made));
    EXPECT_TRUE(QFileInfo(QString::fromUtf8(c.onShare).replace("{L}", linked).replace("{H}", onFolder)).isDir());
  }
  // What the user sees of the folder made there is the network path again.
  EXPECT_EQ(WindowsPathOf(EnsureFolder("\\\\srv\\ecg\\Vantrel32")), "\\\\Srv\\Ecg\\Vantrel32");
}

// Whether a folder is where something is mounted, a link followed: the
// question that tells a mounted share from its empty mount point.
TEST_F(PathsTest, TellsAMountPointFromAPlainFolder) {
  const QString links = prefix_.Path() + "/links";
  ASSERT_TRUE(QDir().mkpath(links));
  ASSERT_TRUE(QFile::link("/proc", links + "/proc"));
  ASSERT_TRUE(QFile::link(prefix_.Path() + "/c", links + "/c"));
  ASSERT_TRUE(QFile::link(prefix_.Path() + "/missing", links + "/missing"));
  const struct {
    QString path;
    bool mountPoint;
  } cases[] = {
      {"/", true},
      {"/proc", true},
      {"/proc/", true},
      {links + "/proc", true},
      {"/proc/self", false},
      {prefix_.Path(), false},
      {prefix_.Path() + "/c", false},
      {links + "/c", false},
      {links + "/missing", false},
      {prefix_.Path() + "/c/Vantrel32/MIJNPAT", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(IsMountPoint(c.path), c.mountPoint);
  }
  const QString mounted = prefix_.MountShare("Srv", "Here", testing::TempPrefix::ShareMount::OnFolder);
  if (!mounted.isEmpty()) {
    EXPECT_TRUE(IsMountPoint(mounted));
    EXPECT_FALSE(IsMountPoint(prefix_.Path() + "/unc/Srv"));
  }
}

// Several names that differ only in case: the exact spelling wins, else the
// first in code-point order, whatever order the folder lists them in.
// Letters with accents match their other case, never the bare letter; a
// name in the folder that is not UTF-8 disturbs no lookup.
TEST_F(PathsTest, ExactSpellingWinsWhenSeveralCasesExist) {
  for (const char* name : {"mijnpat", "MIJNPAT", "MijnPat", "Müller.ecg", "ÉCG.txt", "Muller.ECG"}) {
    prefix_.WriteFile(QStringLiteral("c/Dup/") + QString::fromUtf8(name), "x");
  }
  const QByteArray latin1 = QFile::encodeName(prefix_.Path() + "/c/Dup/") + "M\xfcLLER.ECG";
  QFile::copy(prefix_.Path() + "/c/Dup/mijnpat", prefix_.Path() + "/c/Dup/tmp");
  ASSERT_EQ(::rename(QFile::encodeName(prefix_.Path() + "/c/Dup/tmp").constData(), latin1.constData()), 0);
  const MapCase cases[] = {
      {"C:\\dup\\MIJNPAT", "", "{P}/c/Dup/MIJNPAT"},
      {"C:\\dup\\mijnpat", "", "{P}/c/Dup/mijnpat"},
      {"C:\\dup\\MijnPat", "", "{P}/c/Dup/MijnPat"},
      {"C:\\dup\\Mijnpat", "", "{P}/c/Dup/MIJNPAT"},
      {"C:\\dup\\MÜLLER.ECG", "", "{P}/c/Dup/Müller.ecg"},
      {"C:\\dup\\müller.ecg", "", "{P}/c/Dup/Müller.ecg"},
      {"C:\\dup\\muller.ecg", "", "{P}/c/Dup/Muller.ECG"},
      {"C:\\dup\\écg.TXT", "", "{P}/c/Dup/ÉCG.txt"},
      {"C:\\dup\\ecg.txt", "", "{P}/c/Dup/ecg.txt"},
      {"C:\\dup\\ident.xml", "", "{P}/c/Dup/ident.xml"},
  };
  for (const MapCase& c : cases) {
    EXPECT_EQ(MapWindowsPath(QString::fromUtf8(c.path)), Expand(c.expected)) << c.path;
  }
}

// The spellings tried instead of a pass: all of them, in code-point order,
// only for names whose every case-blind match is an ASCII spelling.
TEST(CaseSpellings, ListsEverySpellingInCodePointOrderOrNone) {
  const struct {
    const char* name;
    int maxLetters;
    std::vector<QString> expected;
  } cases[] = {
      {"a1.x", 8, {"A1.X", "A1.x", "a1.X", "a1.x"}},
      {"Ab", 8, {"AB", "Ab", "aB", "ab"}},
      {"12_3", 8, {"12_3"}},
      {"abc", 2, {}},
      {"ask", 8, {}},  // the Kelvin sign folds to k
      {"Sa", 8, {}},   // the long s folds to s
      {"é.x", 8, {}},
      {"", 8, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CaseSpellings(QString::fromUtf8(c.name), c.maxLetters), c.expected);
  }
  const std::vector<QString> ident = CaseSpellings("ident.xml", 8);
  ASSERT_EQ(ident.size(), 256u);
  EXPECT_TRUE(std::is_sorted(ident.begin(), ident.end()));
  EXPECT_EQ(ident.front(), "IDENT.XML");
  EXPECT_EQ(ident.back(), "ident.xml");
}

// A large folder, where a short name is looked up by its spellings instead of
// a pass: the same answers as a pass over the folder gives.
TEST_F(PathsTest, ShortNamesInALargeFolderFindWhatAPassFinds) {
  const QString dir = prefix_.Path() + "/c/Big";
  QDir().mkpath(dir);
  for (int i = 0; i < 2500; ++i) {
    QFile file(dir + QStringLiteral("/%1.ecg").arg(i, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  for (const char* name : {"Ident.xml", "IDENT.XML", "iDENT.xml", "MIJNPAT", "Ask.X", "aSK.x"}) {
    prefix_.WriteFile(QStringLiteral("c/Big/") + name, "x");
  }
  const MapCase cases[] = {
      {"ident.xml", "", "{P}/c/Big/IDENT.XML"},
      {"IDENT.XML", "", "{P}/c/Big/IDENT.XML"},
      {"Ident.xml", "", "{P}/c/Big/Ident.xml"},
      {"IdEnT.XmL", "", "{P}/c/Big/IDENT.XML"},
      {"mijnpat", "", "{P}/c/Big/MIJNPAT"},
      {"ASK.x", "", "{P}/c/Big/Ask.X"},
      {"01234.ECG", "", "{P}/c/Big/01234.ecg"},
      {"other.xml", "", "{P}/c/Big/other.xml"},
  };
  for (const MapCase& c : cases) {
    EXPECT_EQ(MapWindowsPath(QString::fromUtf8(c.path), dir), Expand(c.expected)) << c.path;
  }
}

// A search is remembered only while its folder is unchanged: a name another
// program adds, renames or removes after a search is seen by the next one.
TEST_F(PathsTest, ALookupSeesEveryChangeOfTheFolderSinceTheLastOne) {
  prefix_.WriteFile("c/Work/a.ecg", "x");
  const QString dir = prefix_.Path() + "/c/Work";
  // Searches are remembered once the folder has not changed for a while:
  // wait for that (a few ms on a local file system, seconds on others).
  ASSERT_TRUE(testing::WaitFor([&] { return FolderSettled(dir); }, "the folder to settle",
                               std::chrono::milliseconds(10)));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(MapWindowsPath("ident.xml", dir), dir + "/ident.xml");
  EXPECT_EQ(MapWindowsPath("A.ECG", dir), dir + "/a.ecg");

  prefix_.WriteFile("c/Work/IDENT.XML", "x");
  EXPECT_EQ(MapWindowsPath("ident.xml", dir), dir + "/IDENT.XML");
  ASSERT_EQ(::rename(QFile::encodeName(dir + "/IDENT.XML").constData(),
                     QFile::encodeName(dir + "/Ident.Xml").constData()), 0);
  EXPECT_EQ(MapWindowsPath("ident.xml", dir), dir + "/Ident.Xml");
  ASSERT_TRUE(QFile::remove(dir + "/Ident.Xml"));
  EXPECT_EQ(MapWindowsPath("ident.xml", dir), dir + "/ident.xml");
  ASSERT_TRUE(QFile::remove(dir + "/a.ecg"));
  EXPECT_EQ(MapWindowsPath("A.ECG", dir), dir + "/A.ECG");
}

TEST_F(PathsTest, PrefixAndWindowsDirectoryFollowTheEnvironment) {
  EXPECT_EQ(Prefix(), prefix_.Path());
  EXPECT_EQ(WindowsDirectory(), prefix_.WindowsDir());
}

TEST_F(PathsTest, CurrentDirectoryResolvesWithoutChangingTheProcess) {
  const QString processDir = QDir::currentPath();
  CurrentDirectory cd;
  EXPECT_EQ(cd.Path(), prefix_.Path() + "/c");

  EXPECT_TRUE(cd.Set("C:\\VANTREL32"));
  EXPECT_EQ(cd.Path(), prefix_.Path() + "/c/Vantrel32");
  EXPECT_EQ(cd.Resolve("mijnpat"), prefix_.Path() + "/c/Vantrel32/MIJNPAT");
  EXPECT_EQ(cd.Resolve("D:\\Data\\x.ecg"), prefix_.Path() + "/d/Data/X.ECG");

  // A missing folder, a file and a climb out leave it where it was.
  EXPECT_FALSE(cd.Set("C:\\Missing"));
  EXPECT_FALSE(cd.Set("mijnpat"));
  EXPECT_EQ(cd.Path(), prefix_.Path() + "/c/Vantrel32");

  EXPECT_TRUE(cd.Set("..\\ecgbib\\SUB"));
  EXPECT_EQ(cd.Path(), prefix_.Path() + "/c/ECGBIB/sub");
  EXPECT_TRUE(cd.Set("\\"));
  EXPECT_EQ(cd.Path(), prefix_.Path() + "/c");
  EXPECT_FALSE(cd.Set(".."));
  EXPECT_EQ(cd.Path(), prefix_.Path() + "/c");
  EXPECT_TRUE(cd.Resolve("..\\x").isEmpty());

  // On a share, ".." stops at the share.
  EXPECT_TRUE(cd.Set("\\\\nas\\data\\ecg"));
  EXPECT_EQ(cd.Resolve("x.ecg"), prefix_.Path() + "/unc/Nas/Data/Ecg/X.ECG");
  EXPECT_TRUE(cd.Set(".."));
  EXPECT_EQ(cd.Path(), prefix_.Path() + "/unc/Nas/Data");
  EXPECT_FALSE(cd.Set(".."));
  EXPECT_TRUE(cd.Resolve("..\\Ecg").isEmpty());

  EXPECT_EQ(QDir::currentPath(), processDir);
}

}  // namespace
}  // namespace vantrel
