#include "platform/append_file.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/file_copy.h"
#include "platform/files.h"
#include "platform/left_files.h"
#include "platform/text_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/ftp_client.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "tests/support/child_processes.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/hang_guard.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/write_failure.h"

namespace vantrel {
namespace {

// Another program's write into the file in place (it grows).
void OpenForAppendAndWrite(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("+");
}

class FilesTest : public ::testing::Test {
 protected:
  QString Dir() const { return prefix_.Path() + "/c/data"; }
  QString Put(const QString& name, const QByteArray& bytes) const { return prefix_.WriteFile("c/data/" + name, bytes); }
  static QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Every entry of the folder, hidden ones and links that lead nowhere too:
  // a left-over temporary file shows.
  QStringList Entries() const {
    return QDir(Dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  testing::TempPrefix prefix_;
};

// --- block I/O ----------------------------------------------------------------

TEST_F(FilesTest, NumbersAreStoredLittleEndian) {
  const QString path = Dir() + "/n.bin";
  QDir().mkpath(Dir());
  {
    BinaryFile f(path, BinaryFile::Mode::Create);
    const std::array<uint16_t, 2> samples{0x1234, 0xFFFE};
    const std::array<int32_t, 2> points{-2, 0x01020304};
    f.WriteUInt16s(samples);
    f.WriteInt32s(points);
    EXPECT_EQ(f.Position(), 12);
  }
  EXPECT_EQ(Contents(path), QByteArray("\x34\x12\xFE\xFF\xFE\xFF\xFF\xFF\x04\x03\x02\x01", 12));

  BinaryFile f(path, BinaryFile::Mode::Read);
  std::array<int32_t, 2> points{};
  f.Seek(4);
  f.ReadInt32s(points);
  EXPECT_EQ(points[0], -2);
  EXPECT_EQ(points[1], 0x01020304);
  EXPECT_TRUE(f.Eof());
  std::array<uint16_t, 2> samples{};
  f.Seek(0);
  f.ReadUInt16s(samples);
  EXPECT_EQ(samples[0], 0x1234);
  EXPECT_EQ(samples[1], 0xFFFE);

  unsigned char buf[4];
  StoreInt32LE(buf, -123456);
  EXPECT_EQ(LoadInt32LE(buf), -123456);
  StoreUInt16LE(buf, 0xBEEF);
  EXPECT_EQ(buf[0], 0xEF);
  EXPECT_EQ(LoadUInt16LE(buf), 0xBEEF);
}

TEST_F(FilesTest, ReadPastTheEndThrowsAfterTakingWhatIsThere) {
  const QString path = Put("short.ecg", "abcdef");
  BinaryFile f(path, BinaryFile::Mode::Read);
  char buf[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
  f.ReadAt(2, buf, 2);
  EXPECT_EQ(QByteArray(buf, 2), "cd");
  EXPECT_THROW(f.Read(buf, 4), InOutError);
  EXPECT_EQ(QByteArray(buf, 4), "ef--");  // the two bytes left were taken
  EXPECT_TRUE(f.Eof());
  EXPECT_THROW(f.ReadAt(100, buf, 1), InOutError);
  EXPECT_EQ(f.ReadUpTo(buf, 8), 0);
}

TEST_F(FilesTest, OpenModes) {
  const QString missing = Dir() + "/missing.ecg";
  QDir().mkpath(Dir());
  for (BinaryFile::Mode mode : {BinaryFile::Mode::Read, BinaryFile::Mode::ReadWrite}) {
    try {
      BinaryFile f(missing, mode);
      ADD_FAILURE() << "opened a missing file";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains("C:\\data\\missing.ecg")) << e.Message().toStdString();
    }
  }
  EXPECT_THROW(BinaryFile(Dir(), BinaryFile::Mode::Read), InOutError);
  EXPECT_THROW(BinaryFile(prefix_.Path() + "/nofolder/x.ecg", BinaryFile::Mode::Create), InOutError);

  const QString path = Put("rec.ecg", "0123456789");
  {
    BinaryFile f(path, BinaryFile::Mode::ReadWrite);  // keeps the content
    EXPECT_EQ(f.Size(), 10);
    f.WriteAt(8, "AB", 2);
    f.WriteAt(12, "Z", 1);  // past the end: extends
    EXPECT_EQ(f.Size(), 13);
  }
  EXPECT_EQ(Contents(path), QByteArray("01234567AB\0\0Z", 13));
  {
    BinaryFile f(path, BinaryFile::Mode::Read);
    EXPECT_THROW(f.Write("x", 1), InOutError);
  }
  {
    BinaryFile f(path, BinaryFile::Mode::Create);  // empties it
    EXPECT_EQ(f.Size(), 0);
    EXPECT_TRUE(f.Eof());
  }
  EXPECT_EQ(FileSize(path), 0);
}

// Something that is not a file in a file's place (a named pipe another
// program left, a device) is refused at once instead of waiting for a writer.
TEST_F(FilesTest, OnlyRegularFilesOpen) {
  QDir().mkpath(Dir());
  const QString pipe = Dir() + "/pipe.ecg";
  ASSERT_TRUE(testing::MakeNamedPipe(pipe));
  struct Case {
    const char* what;
    QString path;
    std::function<void(const QString&)> open;
  };
  const Case cases[] = {
      {"read", pipe, [](const QString& p) { BinaryFile f(p, BinaryFile::Mode::Read); }},
      {"read and write", pipe, [](const QString& p) { BinaryFile f(p, BinaryFile::Mode::ReadWrite); }},
      {"create", pipe, [](const QString& p) { BinaryFile f(p, BinaryFile::Mode::Create); }},
      {"read in an open folder", pipe,
       [](const QString& p) {
         const QFileInfo info(p);
         BinaryFile f(OpenFolder(info.absolutePath()), info.fileName(), BinaryFile::Mode::Read);
       }},
      {"whole file", pipe, [](const QString& p) { ReadWholeFile(p); }},
      {"text lines", pipe, [](const QString& p) { ReadTextLines(p); }},
      {"device", "/dev/null", [](const QString& p) { BinaryFile f(p, BinaryFile::Mode::Read); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString message = testing::CallUnlessHung(
        [&] {
          try {
            c.open(c.path);
          } catch (const InOutError& e) {
            return e.Message();
          }
          return QString();
        },
        [&] { testing::ReleasePipeReader(c.path); });
    // The pipe is named by its drive; /dev/null, outside the prefix, as it is.
    EXPECT_TRUE(message.contains(WindowsPathOf(c.path)) && message.contains("not a regular file"))
        << message.toStdString();
  }
  // A regular file still opens for blocking reads and writes.
  const QString path = Put("rec.ecg", "abc");
  BinaryFile f(path, BinaryFile::Mode::ReadWrite);
  f.WriteAt(3, "d", 1);
  char buf[4];
  f.ReadAt(0, buf, 4);
  EXPECT_EQ(QByteArray(buf, 4), "abcd");
}

// Text files from outside are small by nature; a huge one is refused before
// it is read into memory.
TEST_F(FilesTest, TextFilesHaveASizeLimit) {
  const QString path = Put("ten.txt", "0123456789");
  EXPECT_EQ(ReadWholeFile(path, 10), QByteArray("0123456789"));
  EXPECT_EQ(ReadWholeFile(path), QByteArray("0123456789"));
  try {
    ReadWholeFile(path, 9);
    ADD_FAILURE() << "read a file over the limit";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("C:\\data\\ten.txt") && e.Message().contains("too large"))
        << e.Message().toStdString();
  }

  const QString huge = Put("MIJNPAT", "a*b\r\n");
  ASSERT_TRUE(QFile::resize(huge, kTextFileSizeLimit + 1));  // sparse: costs no disk
  EXPECT_THROW(ReadTextLines(huge), InOutError);
  ASSERT_TRUE(QFile::resize(huge, 5));
  EXPECT_EQ(ReadTextLines(huge), QStringList{"a*b"});
}

// --- text files ------------------------------------------------------------------

TEST_F(FilesTest, TextRoundTripInWindows1252) {
  const QString path = Dir() + "/report.txt";
  QDir().mkpath(Dir());
  WriteTextLines(path, {QString::fromUtf8("Café"), QString::fromUtf8("37 °C"), QString::fromUtf8("€ 5"),
                        QString::fromUtf8("Ωmega"), QString()});
  EXPECT_EQ(Contents(path), QByteArray("Caf\xE9\r\n37 \xB0""C\r\n\x80 5\r\n?mega\r\n\r\n"));
  EXPECT_EQ(ReadTextLines(path), (QStringList{QString::fromUtf8("Café"), QString::fromUtf8("37 °C"),
                                              QString::fromUtf8("€ 5"), "?mega", ""}));
  EXPECT_THROW(ReadTextLines(Dir() + "/missing.txt"), InOutError);
}

TEST(TextLines, LineBreaks) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"a\rb", {"a", "b"}},
      {"\r\n", {""}},
      {"a*b*c\r\n", {"a*b*c"}},
      // Mixed line ends: each CR, LF or CR LF ends one line.
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"a\rb\nc\r\nd\r", {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toStdString());
    EXPECT_EQ(SplitTextLines(c.bytes), c.lines);
  }
  // Lists of records leave the empty lines out, whatever ends them.
  EXPECT_EQ(SplitTextLines("\r\n\r\na\n\n\rb\r\r", EmptyLines::Skip), (QStringList{"a", "b"}));
  EXPECT_EQ(SplitTextLines(QByteArray(1000, '\n'), EmptyLines::Skip), QStringList());
}

// --- whole-file rewrites -----------------------------------------------------

TEST_F(FilesTest, RewriteReplacesTheFileAndKeepsItsPermissions) {
  const QString path = Put("MIJNPAT", "old");
  ::chmod(QFile::encodeName(path).constData(), 0640);
  AtomicWriteFile(path, "new content");
  EXPECT_EQ(Contents(path), "new content");
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), QStringList{"MIJNPAT"});

  // A followed link stays a link; its target gets the new content.
  const QString settings = Put("settings.ini", "old");
  const QString link = Dir() + "/link";
  ASSERT_TRUE(QFile::link(settings, link));
  AtomicWriteFile(link, "through the link", LinkAtPath::Follow);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Contents(settings), "through the link");
}

// A rewrite that follows a link replaces the link's target only while that
// lies in the prefix; a link out of it (a settings file that leads to any
// file the user owns) is refused and both stay as they were.
TEST_F(FilesTest, ARewriteFollowsNoLinkOutOfThePrefix) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const QString target = outside.path() + "/elsewhere";
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("keep me");
  file.close();
  QDir().mkpath(Dir());
  const QString link = Dir() + "/MIJNPAT";
  ASSERT_TRUE(QFile::link(target, link));
  try {
    AtomicWriteFile(link, "index", LinkAtPath::Follow);
    ADD_FAILURE() << "written through the link";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("C:\\data\\MIJNPAT")) << e.Message().toStdString();
  }
  EXPECT_EQ(Contents(target), "keep me");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Entries(), QStringList{"MIJNPAT"});  // no temporary file left
}

// The temporary file of a write whose program was killed is removed by the
// next write of the same file; one a live writer holds (locked), and the
// temporary files of other files, stay.
TEST_F(FilesTest, TheNextWriteRemovesTheStaleTemporaryFilesOfItsFile) {
  const QString path = Put("MIJNPAT", "old");
  Put(".MIJNPAT.tmp0badf00d", "killed");
  Put(".MIJNPAT.tmp12345678", "live");
  Put(".Other.tmp0badf00d", "another file's");
  Put(".MIJNPAT.tmpnothex!", "not ours");
  const int live = ::open(QFile::encodeName(Dir() + "/.MIJNPAT.tmp12345678").constData(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  // The lock of a live writer in another process: a second descriptor of
  // ours conflicts with it the same way.
  AtomicWriteFile(path, "new");
  ::close(live);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(Entries(), (QStringList{".MIJNPAT.tmp12345678", ".MIJNPAT.tmpnothex!", ".Other.tmp0badf00d", "MIJNPAT"}));
}

// A program killed in the middle of a file's final write (here by the
// file-size limit, as a full disk or a crash would stop it) leaves a hidden
// partial copy of what the file was to hold. The next write into the folder,
// of any file, removes it; the temporary files that other running writes
// hold (locked), and files that are not ours, stay.
TEST_F(FilesTest, TheNextWriteIntoTheFolderRemovesWhatAKilledWriteLeft) {
  const QString pdf = Dir() + "/Jansen_Piet_ptb.pdf";
  QDir().mkpath(Dir());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const struct rlimit noCore {0, 0};
    const struct rlimit fileSize {4096, 4096};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    ::signal(SIGXFSZ, SIG_DFL);
    AtomicWriteFile(pdf, QByteArray(1 << 20, '%'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const QStringList left = Entries();
  ASSERT_EQ(left.size(), 1);
  ASSERT_TRUE(left[0].startsWith(".Jansen_Piet_ptb.pdf")) << left[0].toStdString();
  EXPECT_EQ(QFileInfo(Dir() + "/" + left[0]).size(), 4096);  // patient data, cut short

  const QString live = Put(".Other.pdf.vantrel-tmp0123abcd", "a write going on");
  Put(".notes.txt.tmp0badf00d", "another program's");
  Put("x.vantrel-tmp0badf00d", "not hidden: not ours");
  const int liveFd = ::open(QFile::encodeName(live).constData(), O_RDONLY);
  ASSERT_GE(liveFd, 0);
  ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
  AtomicWriteFile(Dir() + "/MIJNPAT", "index");
  ::close(liveFd);
  EXPECT_EQ(Entries(), (QStringList{".Other.pdf.vantrel-tmp0123abcd", ".notes.txt.tmp0badf00d", "MIJNPAT",
                                    "x.vantrel-tmp0badf00d"}));
}

// Programs that share a folder write into it at the same time (two programs
// on one prefix, each rewriting its index again and again): no write is
// refused because another program is writing, whatever the order of their
// steps, and a file that several write ends as one writer's whole content.
// Each writer writes one shared name and a name of its own in turn, so the
// writes of the same name, and of other names into the folder, meet.
TEST_F(FilesTest, ProgramsWritingOneFolderAtOnceNeverRefuseEachOther) {
  QDir().mkpath(Dir());
  constexpr int kWriters = 4;
  constexpr int kWrites = 500;  // per writer, half of them to the shared name
  const QString shared = Dir() + "/MIJNPAT";
  const auto own = [this](int writer) { return Dir() + QStringLiteral("/own%1.txt").arg(writer); };
  const auto content = [](int writer, int n) {
    return QByteArray(100 + 997 * writer, char('a' + writer)) + QByteArray::number(n);
  };
  const std::vector<int> refusals = testing::RunInChildProcesses(
      kWriters,
      [&](int w) {
        int refused = 0;
        for (int n = 0; n < kWrites; ++n) {
          try {
            AtomicWriteFile(n % 2 == 1 ? shared : own(w), content(w, n));
          } catch (const InOutError& e) {
            if (refused++ == 0) std::fprintf(stderr, "writer %d, write %d: %s\n", w, n, qPrintable(e.Message()));
          }
        }
        return std::min(refused, 100);
      });
  for (int w = 0; w < kWriters; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(refusals[w], 0) << "writes refused (100: a hundred or more; -1: the writer did not end)";
    EXPECT_TRUE(Contents(own(w)) == content(w, kWrites - 2)) << "its last write is not in place";
  }
  // The last rename of the shared name was some writer's last write of it.
  const QByteArray last = Contents(shared);
  bool whole = false;
  for (int w = 0; w < kWriters; ++w) whole = whole || last == content(w, kWrites - 1);
  EXPECT_TRUE(whole) << last.left(40).toStdString() << " (" << last.size() << " bytes)";
  EXPECT_EQ(Entries(), (QStringList{"MIJNPAT", "own0.txt", "own1.txt", "own2.txt", "own3.txt"}));
}

// A name as long as a file name may be still gets a temporary file (its
// name is cut to fit), and the file goes in place whole.
TEST_F(FilesTest, TheLongestNameIsWrittenToo) {
  QDir().mkpath(Dir());
  const QString path = Dir() + "/" + QString(251, 'a') + ".pdf";
  AtomicWriteFile(path, "%PDF-");
  EXPECT_EQ(Contents(path), "%PDF-");
  EXPECT_EQ(Entries().size(), 1);
}

// A file that a library fills by its name is put in place whole; as a new
// file it never replaces one that exists, and dropped it leaves nothing.
TEST_F(FilesTest, AFileFilledByNameTakesTheFirstFreeName) {
  QDir().mkpath(Dir());
  const QString target = Dir() + "/print.pdf";
  const auto fill = [](const FileFilledByName& file, const QByteArray& bytes) {
    QFile out(file.TemporaryPath());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  };
  QStringList given;
  for (const char* bytes : {"first", "second", "third"}) {
    FileFilledByName file(target);
    fill(file, bytes);
    given << QFileInfo(file.CommitAsNewFile()).fileName();
  }
  EXPECT_EQ(given, (QStringList{"print.pdf", "print_2.pdf", "print_3.pdf"}));
  EXPECT_EQ(Contents(target), "first");
  EXPECT_EQ(Contents(Dir() + "/print_3.pdf"), "third");
  {
    FileFilledByName dropped(target);
    fill(dropped, "dropped");
  }
  FileFilledByName replacing(target);
  fill(replacing, "fourth");
  replacing.Commit();
  EXPECT_EQ(Contents(target), "fourth");
  EXPECT_EQ(Entries(), (QStringList{"print.pdf", "print_2.pdf", "print_3.pdf"}));
}

// --- files left for other programs ------------------------------------------

// The name two writers would both give their file: the same process number
// and clock on two computers sharing a folder.
QString SameName(int n) { return QStringLiteral("1700-13-%1").arg(n); }

QStringList Names(const QList<LeftFile>& files) {
  QStringList names;
  for (const LeftFile& f : files) names << QFileInfo(f.path).fileName();
  names.sort();
  return names;
}

// Programs that give their files one name at once each get a file of their
// own, whole: a taken name gets the next number, whatever holds it.
TEST_F(FilesTest, AHeldNewFileNeverTakesTheNameOfAnother) {
  ASSERT_TRUE(QDir().mkpath(Dir()));
  const QString dir = Dir() + "/left";
  const std::vector<int> codes = testing::RunInChildProcesses(
      4,
      [&](int n) {
        try {
          WriteHeldNewFile(dir, SameName, QByteArray("change ") + char('0' + n));
          return 0;
        } catch (const InOutError&) {
          return 1;
        }
      });
  EXPECT_EQ(codes, std::vector<int>(4, 0));
  QStringList contents;
  for (const LeftFile& f : ReadLeftFiles(dir, [](std::string_view) { return true; }, 100)) contents << f.bytes;
  contents.sort();
  EXPECT_EQ(contents, (QStringList{"change 0", "change 1", "change 2", "change 3"}));

  // Whatever has the first name keeps it.
  const struct {
    const char* what;
    std::function<void(const QString& path)> put;
  } taken[] = {
      {"a file", [](const QString& path) { ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly)); }},
      {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"a link to nothing", [&](const QString& path) { ASSERT_TRUE(QFile::link(Dir() + "/nothing", path)); }},
  };
  for (const auto& t : taken) {
    SCOPED_TRACE(t.what);
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    t.put(dir + "/" + SameName(0));
    const HeldFile held = WriteHeldNewFile(dir, SameName, "mine");
    EXPECT_EQ(held.Path(), dir + "/" + SameName(1));
    EXPECT_EQ(Contents(held.Path()), "mine");
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{SameName(0), SameName(1)}));
  }
}

// A reader tells a file whose writer is still at work from one whose writer
// let it go or was killed; what is no plain file is junk.
TEST_F(FilesTest, ALeftFileIsHeldWhileItsWriterWorks) {
  ASSERT_TRUE(QDir().mkpath(Dir()));
  const QString dir = Dir() + "/left";
  const auto states = [&] {
    QStringList seen;
    for (const LeftFile& f : ReadLeftFiles(dir, [](std::string_view n) { return n != "skip"; }, 100)) {
      seen << QFileInfo(f.path).fileName() + "=" + QString::number(int(f.state));
    }
    seen.sort();
    return seen;
  };
  HeldFile held = WriteHeldNewFile(dir, [](int) { return QStringLiteral("held"); }, "1");
  HeldFile released = WriteHeldNewFile(dir, [](int) { return QStringLiteral("released"); }, "2");
  released.Release();
  // A writer killed while it held its file.
  testing::RunInChildProcesses(
      1,
      [&](int) {
        const HeldFile mine = WriteHeldNewFile(dir, [](int) { return QStringLiteral("killed"); }, "3");
        ::raise(SIGKILL);
        return 0;
      });
  ASSERT_TRUE(QDir().mkpath(dir + "/folder"));
  ASSERT_TRUE(QFile::link(Dir() + "/elsewhere", dir + "/link"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe").constData(), 0600), 0);
  { QFile big(dir + "/big"); ASSERT_TRUE(big.open(QIODevice::WriteOnly)); big.write(QByteArray(101, 'x')); }
  { QFile skip(dir + "/skip"); ASSERT_TRUE(skip.open(QIODevice::WriteOnly)); }
  const int done = int(LeftFile::State::Done);
  const int junk = int(LeftFile::State::Junk);
  EXPECT_EQ(states(), (QStringList{"big=" + QString::number(junk), "folder=" + QString::number(junk),
                                   "held=" + QString::number(int(LeftFile::State::Held)),
                                   "killed=" + QString::number(done), "link=" + QString::number(junk),
                                   "pipe=" + QString::number(junk), "released=" + QString::number(done)}));
  held.Remove();
  EXPECT_FALSE(QFileInfo::exists(dir + "/held"));
  EXPECT_EQ(Names(ReadLeftFiles(dir, [](std::string_view n) { return n == "released"; }, 100)),
            QStringList{"released"});
}

// The folder of the files is made with its parent's permissions (a group's
// folder stays the group's to write in), and takes the place of anything
// else of its name: nothing is ever written through a link.
TEST_F(FilesTest, TheFolderOfLeftFilesIsMadeLikeItsParent) {
  ASSERT_TRUE(QDir().mkpath(Dir()));
  ASSERT_EQ(::chmod(QFile::encodeName(Dir()).constData(), 02775), 0);
  const QString dir = Dir() + "/left";
  const QString elsewhere = prefix_.Path() + "/elsewhere";
  const struct {
    const char* what;
    std::function<void()> put;
  } there[] = {
      {"nothing", [] {}},
      {"a file", [&] { ASSERT_TRUE(QFile(dir).open(QIODevice::WriteOnly)); }},
      {"a link to a folder", [&] { ASSERT_TRUE(QFile::link(elsewhere, dir)); }},
      {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(prefix_.Path() + "/nothing", dir)); }},
  };
  for (const auto& t : there) {
    SCOPED_TRACE(t.what);
    QDir(dir).removeRecursively();
    QFile::remove(dir);
    QDir(elsewhere).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    t.put();
    WriteHeldNewFile(dir, SameName, "x");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 02775u);
    EXPECT_EQ(Names(ReadLeftFiles(dir, [](std::string_view) { return true; }, 10)), QStringList{SameName(0)});
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
  }
  // A reader finds nothing in a link, whatever it leads to.
  QDir(dir).removeRecursively();
  ASSERT_TRUE(QFile::link(elsewhere, dir));
  QFile(elsewhere + "/" + SameName(0)).open(QIODevice::WriteOnly);
  EXPECT_TRUE(ReadLeftFiles(dir, [](std::string_view) { return true; }, 10).isEmpty());
  EXPECT_FALSE(RemoveEmptyFolder(dir));
}

// Every way the program makes a file in a folder: each makes one in `dir`
// and returns it; `own` is a folder of the maker's own for what it copies.
struct FileWriter {
  const char* what;
  std::function<QString(const QString& dir, const QString& own)> make;
};

std::vector<FileWriter> EveryFileWriter() {
  return {
      {"a new whole file",
       [](const QString& d, const QString&) {
         AtomicWriteFile(d + "/new.txt", "x");
         return d + "/new.txt";
       }},
      {"a rewrite of a private file",
       [](const QString& d, const QString&) {
         AtomicWriteFile(d + "/old.txt", "x");
         ::chmod(QFile::encodeName(d + "/old.txt").constData(), 0600);
         AtomicWriteFile(d + "/old.txt", "y");
         return d + "/old.txt";
       }},
      {"a file left for other programs",
       [](const QString& d, const QString&) {
         HeldFile held = WriteHeldNewFile(d + "/left", [](int n) { return QString::number(n); }, "x");
         return held.Path();
       }},
      {"a new file under a free name",
       [](const QString& d, const QString&) {
         QString name;
         WriteNewFileUnderFreeName(d, [](int n) { return QStringLiteral("r%1.ecg").arg(n); }, "x", {}, &name);
         return d + "/" + name;
       }},
      {"a created binary file",
       [](const QString& d, const QString&) {
         BinaryFile(d + "/made.bin", BinaryFile::Mode::Create);
         return d + "/made.bin";
       }},
      {"a copy of a private file",
       [](const QString& d, const QString& own) {
         const QString from = own + "/private.ecg";
         AtomicWriteFile(from, "x");
         ::chmod(QFile::encodeName(from).constData(), 0600);
         CopyFile(from, d + "/copy.ecg", false);
         return d + "/copy.ecg";
       }},
      {"a log appended to",
       [](const QString& d, const QString&) {
         QFile log;
         OpenForAppend(log, d + "/put.log");
         return d + "/put.log";
       }},
      {"a folder made with its parents",
       [](const QString& d, const QString&) {
         MakeFolders(d + "/made/sub");
         return d + "/made";
       }},
      {"the folder of left files",
       [](const QString& d, const QString&) {
         HeldFile held = WriteHeldNewFile(d + "/left", [](int n) { return QString::number(n); }, "x");
         return d + "/left";
       }},
  };
}

// What the program makes in a folder that other users write into too (a
// ward's shared work folder) every one of them can read, replace and remove,
// however private the maker's own files are (umask 077): read and write for
// each class of users that may write into the folder (a folder: read, write
// and enter), never the sticky bit, and no more than the maker's own mode
// where only the maker may.
TEST_F(FilesTest, WhatEveryWriterMakesInASharedFolderItsOtherUsersCanReadAndWrite) {
  const mode_t umaskBefore = ::umask(077);
  const struct {
    mode_t folder;
    mode_t file;
    mode_t madeFolder;
  } folders[] = {{0777, 0666, 0777}, {01777, 0666, 0777}, {0770, 0660, 0770}, {02775, 0660, 02770},
                 {0755, 0600, 0700}, {0700, 0600, 0700}};
  for (const auto& f : folders) {
    for (const FileWriter& w : EveryFileWriter()) {
      SCOPED_TRACE(std::string(w.what) + ", folder " + std::to_string(f.folder));
      const QString dir = Dir() + "/shared";
      QDir(dir).removeRecursively();
      ASSERT_TRUE(QDir().mkpath(dir));
      ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), f.folder), 0);
      const QString made = w.make(dir, Dir());
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
      EXPECT_EQ(QString::number(st.st_mode & 07777, 8), QString::number(S_ISDIR(st.st_mode) ? f.madeFolder : f.file, 8));
    }
  }
  ::umask(umaskBefore);
}

// A ward: its group, two nurses in it, each also in a group of her own, and
// a user who is not in it. Users with no account: the messages show their
// numbers.
constexpr gid_t kWard = 23450;
const testing::OtherUser kNurse1{23451, 23451, {kWard}, 077};
const testing::OtherUser kNurse2{23452, 23452, {kWard}, 022};
const testing::OtherUser kStranger{23453, 23453, {}, 077};

// "<mode> <group>" of what path names, as the test compares them.
QString ModeAndGroup(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("missing");
  return QStringLiteral("%1 %2").arg(st.st_mode & 07777, 4, 8, QChar('0')).arg(st.st_gid);
}

// A folder of the ward made by root (the administrator).
void WardFolder(const QString& dir, mode_t mode, uid_t owner = 0, gid_t group = kWard) {
  QDir(dir).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(dir));
  ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), owner, group), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), mode), 0);
}

// A nurse of a ward's group makes it the group's, whatever her umask and
// her own group, with or without the folder's set-group-ID bit; a folder she
// makes there is the group's to enter and write and keeps the bit, never
// sticky. A user not in the group cannot give it the group: the classes'
// write alone then.
TEST_F(FilesTest, WhatANurseMakesInAWardsFolderIsTheWardsGroups) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  const struct {
    const char* what;
    testing::OtherUser user;
    mode_t folder;
    gid_t folderGroup;
    const char* file;         // mode and group of a file made there
    const char* madeFolder;   // of a folder made there
  } cases[] = {
      {"the group's folder", kNurse1, 0775, kWard, "0660 23450", "0770 23450"},
      {"the group's folder with the set-group-ID bit", kNurse1, 02775, kWard, "0660 23450", "2770 23450"},
      {"everyone's folder of the group", kNurse1, 0777, kWard, "0666 23450", "0777 23450"},
      {"everyone's folder of the group, by one not in it", kStranger, 0777, kWard, "0666 23453", "0777 23453"},
      {"everyone's sticky folder", kNurse1, 01777, 0, "0666 23451", "0777 23451"},
  };
  const QString dir = Dir() + "/ward";
  const QString own = Dir() + "/own";
  ASSERT_TRUE(QDir().mkpath(Dir()));
  testing::LetEveryoneReach(dir);
  for (const auto& c : cases) {
    for (const FileWriter& w : EveryFileWriter()) {
      SCOPED_TRACE(std::string(c.what) + ", " + w.what);
      WardFolder(dir, c.folder, 0, c.folderGroup);
      WardFolder(own, 0700, c.user.uid, c.user.gid);
      const QString made = testing::RunAsUser(c.user, [&] { return ModeAndGroup(w.make(dir, own)); });
      const bool folder = QString(w.what).contains("folder");
      EXPECT_EQ(made, QString(folder ? c.madeFolder : c.file));
      if (QString(w.what) == "a folder made with its parents") {
        EXPECT_EQ(ModeAndGroup(dir + "/made/sub"), QString(c.madeFolder));
      }
    }
  }
}

// A rewrite keeps the file's mode and widens it to the folder's sharing,
// whoever makes it: a file a nurse made before the folder was the ward's
// becomes the group's when she, root or another nurse rewrites it, never
// root's alone, and keeps its owner where the rewriter may give it.
TEST_F(FilesTest, ARewriteInAWardsFolderGivesTheFileTheGroupAndNeverNarrowsIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  const QString dir = Dir() + "/ward";
  const QString file = dir + "/MIJNPAT";
  ASSERT_TRUE(QDir().mkpath(Dir()));
  testing::LetEveryoneReach(dir);
  const struct {
    mode_t before;
    const testing::OtherUser* rewriter;  // none: root
    uid_t owner;
    mode_t after;
  } cases[] = {
      {0600, &kNurse1, kNurse1.uid, 0660}, {0600, nullptr, kNurse1.uid, 0660},
      {0600, &kNurse2, kNurse2.uid, 0660}, {0644, &kNurse1, kNurse1.uid, 0664},
      {0644, nullptr, kNurse1.uid, 0664},
  };
  for (const mode_t folder : {mode_t(0775), mode_t(02775)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("folder " + std::to_string(folder) + ", before " + std::to_string(c.before) + ", by " +
                   std::to_string(c.rewriter ? c.rewriter->uid : 0));
      WardFolder(dir, 0700, kNurse1.uid, kNurse1.gid);
      ASSERT_EQ(testing::RunAsUser(kNurse1, [&] {
                  AtomicWriteFile(file, "old");
                  ::chmod(QFile::encodeName(file).constData(), c.before);
                  return ModeAndGroup(file);
                }),
                QStringLiteral("%1 %2").arg(c.before, 4, 8, QChar('0')).arg(kNurse1.gid));
      // Shared after its first use.
      ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), kNurse1.uid, kWard), 0);
      ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), folder), 0);
      const auto rewrite = [&] {
        AtomicWriteFile(file, "new");
        return QString();
      };
      if (c.rewriter) {
        EXPECT_EQ(testing::RunAsUser(*c.rewriter, rewrite), "");
      } else {
        rewrite();
      }
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
      EXPECT_EQ(QString::number(st.st_mode & 07777, 8), QString::number(c.after, 8));
      EXPECT_EQ(st.st_gid, kWard);
      EXPECT_EQ(st.st_uid, c.owner);
      EXPECT_EQ(Contents(file), "new");
    }
  }
}

// A file the system refuses to a user: the message names the file, says
// what this user may not do, on the file or its folder, and whom to ask for
// what, not only the system's words.
TEST_F(FilesTest, ARefusedFileSaysWhatTheUserMayNotDoAndWhomToAsk) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  const QString dir = Dir() + "/ward";
  const QString file = dir + "/MIJNPAT";
  const QString shown = "\"C:\\data\\ward\\MIJNPAT\": ";
  ASSERT_TRUE(QDir().mkpath(Dir()));
  testing::LetEveryoneReach(dir);
  const auto nurse1s = [&](mode_t mode, gid_t group) {
    AtomicWriteFile(file, "x");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNurse1.uid, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
  };
  const auto sticky = [&] {
    WardFolder(dir, 01777, 0, 0);
    nurse1s(0666, kNurse1.gid);
  };
  const auto read = [&] { return QString::fromLatin1(ReadWholeFile(file)); };
  const auto write = [&] {
    AtomicWriteFile(file, "y");
    return QStringLiteral("written");
  };
  const auto remove = [&] {
    int error = 0;
    const std::optional<FileVersion> version = VersionOfFile(file);
    if (!version || DeleteFileOfVersion(file, *version, &error) == DeleteOutcome::Deleted) return QString("deleted");
    return QStringLiteral("not deleted: ") + FileErrorText(error, file, FileUse::Replace);
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<QString()> use;
    QString said;
  } cases[] = {
      {"a nurse's file in her own group",
       [&] {
         WardFolder(dir, 0775);
         nurse1s(0660, kNurse1.gid);
       },
       read,
       "thrown: Cannot open file " + shown +
           "Permission denied. User 23452 may not read it (-rw-rw---- 23451:23451): ask 23451 or the "
           "administrator to give it the folder's group 23450 with read and write for the group (chgrp 23450, "
           "chmod g+rw)"},
      {"a file the group may only read",
       [&] {
         WardFolder(dir, 02775);
         nurse1s(0640, kWard);
       },
       [&] {
         BinaryFile(file, BinaryFile::Mode::ReadWrite);
         return QStringLiteral("opened");
       },
       "thrown: Cannot open file " + shown +
           "Permission denied. User 23452 may not write it (-rw-r----- 23451:23450): ask 23451 or the "
           "administrator to give its group 23450 read and write permission (chmod g+rw)"},
      {"a folder the group may only read",
       [&] {
         WardFolder(dir, 02755);
         nurse1s(0660, kWard);
       },
       write,
       "thrown: Cannot write file " + shown +
           "Permission denied. User 23452 may not write into its folder (drwxr-sr-x root:23450): ask root or the "
           "administrator to give its group 23450 read, write and enter permission (chmod g+rwx)"},
      {"a folder of a group she is not in",
       [&] {
         WardFolder(dir, 0770, 0, 23459);
         nurse1s(0660, 23459);
       },
       read,
       "thrown: Cannot open file " + shown +
           "Permission denied. User 23452 may not enter its folder (drwxrwx--- root:23459): ask root or the "
           "administrator to put user 23452 in the group 23459"},
      {"a sticky folder: a rewrite",
       sticky,
       write,
       "thrown: Cannot write file " + shown +
           "Operation not permitted. User 23452 may not replace or remove it (-rw-rw-rw- 23451:23451): its "
           "folder (drwxrwxrwt root:root) has the sticky bit, with which only a file's owner may; ask root or "
           "the administrator to take that bit off the folder (chmod -t)"},
      {"a sticky folder: a delete",
       sticky,
       remove,
       "not deleted: Operation not permitted. User 23452 may not replace or remove it (-rw-rw-rw- "
       "23451:23451): its folder (drwxrwxrwt root:root) has the sticky bit, with which only a file's owner "
       "may; ask root or the administrator to take that bit off the folder (chmod -t)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    EXPECT_EQ(testing::RunAsUser(kNurse2, c.use), c.said);
  }
}

// Where a link at the place of a file of the program's own may lead: a
// recording and the settings file in the prefix, a file outside it, nowhere.
struct LinkTarget {
  const char* what;
  QString path;
  QByteArray holds;  // empty: it does not exist
};

// Runs write(target, link) for each link target, each time in an emptied
// folder that holds only the link `name` to it; afterwards every target
// holds what it held and nothing appeared beside it.
void WriteBesideEachLinkTarget(const testing::TempPrefix& prefix, const QString& dir, const QString& name,
                               const std::function<void(const LinkTarget&, const QString&)>& write) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const std::vector<LinkTarget> targets = {
      {"a recording in the prefix", prefix.Path() + "/c/Vantrel32/ptb.ecg", "a recording"},
      {"the settings file", prefix.WindowsDir() + "/Vantrel32.ini", "[Vantrel]\r\nTaal=3\r\n"},
      {"a file outside the prefix", outside.path() + "/notes.txt", "the user's notes"},
      {"nothing (a dangling link)", prefix.Path() + "/c/gone.pdf", ""},
  };
  for (const LinkTarget& t : targets) {
    if (t.holds.isEmpty()) continue;
    QDir().mkpath(QFileInfo(t.path).absolutePath());
    QFile out(t.path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(t.holds);
  }
  for (const LinkTarget& t : targets) {
    SCOPED_TRACE(t.what);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString link = dir + "/" + name;
    ASSERT_TRUE(QFile::link(t.path, link));
    write(t, link);
  }
  for (const LinkTarget& t : targets) {
    SCOPED_TRACE(t.what);
    const QFileInfo info(t.path);
    if (t.holds.isEmpty()) {
      EXPECT_FALSE(info.exists());
      continue;
    }
    QFile in(t.path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), t.holds);
    EXPECT_EQ(info.dir().entryList(QDir::Files | QDir::Hidden), QStringList{info.fileName()});
  }
}

// A link where a new file would go (print.pdf) is a taken name whatever it
// leads to: the file takes the next free name in its own folder under its
// own name, and the link and its target stay as they were. Nothing is
// written through the link, inside the prefix or out of it.
TEST_F(FilesTest, ANewFileCountsALinkAsATakenName) {
  WriteBesideEachLinkTarget(prefix_, Dir(), "print.pdf", [this](const LinkTarget& t, const QString& link) {
    QString given;
    try {
      FileFilledByName file(link);
      QFile out(file.TemporaryPath());
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write("%PDF-1.4 the print");
      out.close();
      given = file.CommitAsNewFile();
    } catch (const InOutError& e) {
      ADD_FAILURE() << e.Message().toStdString();
    }
    EXPECT_EQ(given, Dir() + "/print_2.pdf");
    EXPECT_EQ(Contents(Dir() + "/print_2.pdf"), "%PDF-1.4 the print");
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), t.path);
    EXPECT_EQ(Entries(), (QStringList{"print.pdf", "print_2.pdf"}));
  });
}

// Names are taken whatever their case, as on Windows: a new file never gets
// a name that differs from an existing entry's by case only.
TEST_F(FilesTest, ANewFileTakesNoNameThatExistsInAnotherCase) {
  struct Case {
    QStringList there;  // entries of the folder before; a name ending in "/" is a folder
    const char* given;
  };
  const Case cases[] = {
      {{"PRINT.PDF"}, "print_2.pdf"},
      {{"print.pdf", "PRINT_2.PDF"}, "print_3.pdf"},
      {{"Print.Pdf", "print_2.PDF", "PRINT_3.pdf"}, "print_4.pdf"},
      {{"PRINT.PDF/"}, "print_2.pdf"},
      {{"PRINT_2.PDF"}, "print.pdf"},
      {{"print.pdf.bak", "xprint.pdf"}, "print.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.there.join(", ").toStdString());
    QDir(Dir()).removeRecursively();
    QDir().mkpath(Dir());
    for (const QString& name : c.there) {
      if (name.endsWith('/')) {
        QDir().mkpath(Dir() + "/" + name);
      } else {
        Put(name, "earlier");
      }
    }
    FileFilledByName file(Dir() + "/print.pdf");
    const QString given = file.CommitAsNewFile();
    EXPECT_EQ(QFileInfo(given).fileName(), c.given);
    for (const QString& name : c.there) {
      if (!name.endsWith('/')) {
        EXPECT_EQ(Contents(Dir() + "/" + name), "earlier") << name.toStdString();
      }
    }
    EXPECT_EQ(Entries().size(), c.there.size() + 1);
  }
}

// A file the program makes for itself takes the place of a link there (the
// link goes, the page comes); the link's target, inside or outside the
// prefix, is never written.
TEST_F(FilesTest, AFileOfTheProgramsOwnReplacesALinkInItsPlace) {
  WriteBesideEachLinkTarget(prefix_, Dir(), "ecgen.html", [this](const LinkTarget&, const QString& page) {
    AtomicWriteFile(page, "<html>", LinkAtPath::Replace);
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    EXPECT_EQ(Contents(page), "<html>");
    EXPECT_EQ(Entries(), QStringList{"ecgen.html"});
  });
}

// Every way a file is made whole makes it in the link's place by default:
// the link goes, the new file comes, and what the link led to (a recording,
// the settings, a file outside the prefix, nothing) is never written. A file
// created in place (BinaryFile::Mode::Create) is refused at a link instead.
TEST_F(FilesTest, EveryWholeFileWriteReplacesALinkInItsPlace) {
  const QString source = prefix_.WriteFile("c/source/new.ecg", "the copy");
  struct Writer {
    const char* what;
    std::function<void(const QString&)> write;
    QByteArray holds;  // what the file at the link's place holds after; empty: refused, the link stays
  };
  const Writer writers[] = {
      {"AtomicWriteFile", [](const QString& path) { AtomicWriteFile(path, "written"); }, "written"},
      {"WriteTextLines", [](const QString& path) { WriteTextLines(path, {"a", "b"}); }, "a\r\nb\r\n"},
      {"CopyFile",
       [&](const QString& path) {
         QString why;
         EXPECT_TRUE(CopyFile(source, path, false, &why)) << why.toStdString();
       },
       "the copy"},
      {"BinaryFile::Mode::Create",
       [](const QString& path) {
         try {
           BinaryFile file(path, BinaryFile::Mode::Create);
           file.Write("created", 7);
           ADD_FAILURE() << "opened through the link";
         } catch (const InOutError& e) {
           EXPECT_TRUE(e.Message().contains("C:\\data\\Protocol.txt")) << e.Message().toStdString();
         }
       },
       ""},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    WriteBesideEachLinkTarget(prefix_, Dir(), "Protocol.txt", [&](const LinkTarget& t, const QString& link) {
      w.write(link);
      if (w.holds.isEmpty()) {
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), t.path);
      } else {
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Contents(link), w.holds);
      }
      EXPECT_EQ(Entries(), QStringList{"Protocol.txt"});
    });
  }
}

// Every file the program appends to (the upload's log, which libcurl's
// conversation fills as it goes) keeps the rule of whole-file writes: a link
// at its name, whatever it leads to, and a file that has another name too (a
// hard link to a recording) give way to a new file of the program's own, and
// what they lead to is never written.
TEST_F(FilesTest, EveryAppendReplacesALinkInItsPlace) {
  struct Writer {
    const char* what;
    std::function<void(const QString&)> append;
    const char* shows;  // what the new file holds
  };
  const Writer writers[] = {
      {"OpenForAppend",
       [](const QString& path) {
         QFile log;
         OpenForAppend(log, path);
         EXPECT_EQ(log.write("appended\n"), 9);
       },
       "appended\n"},
      {"the FTP client's log",
       [](const QString& path) {
         // Nothing listens on port 1: the log holds the attempt.
         auto client = MakeCurlFtpClient(testing::TestFtpOptions(path));
         EXPECT_FALSE(client->Connect({QStringLiteral("127.0.0.1:1"), "ecg", "pw"}).Ok());
       },
       "127.0.0.1"},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    WriteBesideEachLinkTarget(prefix_, Dir(), "put_pgm.log", [&](const LinkTarget&, const QString& link) {
      w.append(link);
      EXPECT_FALSE(QFileInfo(link).isSymLink());
      EXPECT_TRUE(Contents(link).contains(w.shows)) << Contents(link).toStdString();
      EXPECT_EQ(Entries(), QStringList{"put_pgm.log"});
    });
    QDir(Dir()).removeRecursively();
    const QByteArray recording = "a recording, another name of the file at the log's name";
    const QString ecg = Put("ptb.ecg", recording);
    const QString log = Dir() + "/put_pgm.log";
    ASSERT_EQ(::link(QFile::encodeName(ecg).constData(), QFile::encodeName(log).constData()), 0);
    w.append(log);
    EXPECT_EQ(Contents(ecg), recording);
    EXPECT_TRUE(Contents(log).contains(w.shows));
    EXPECT_EQ(Entries(), (QStringList{"ptb.ecg", "put_pgm.log"}));
  }
}

// A log of the program's own grows at its end across opens; a name that is
// no file is refused with the file named, a named pipe without waiting for
// a reader.
TEST_F(FilesTest, AnAppendGoesOnAtTheEndOfAFileOfItsOwn) {
  const QString log = Put("put_pgm.log", "first\n");
  for (const char* line : {"second\n", "third\n"}) {
    QFile file;
    OpenForAppend(file, log);
    file.write(line);
  }
  EXPECT_EQ(Contents(log), "first\nsecond\nthird\n");
  const QString pipe = Dir() + "/pipe.log";
  ASSERT_TRUE(QDir().mkpath(Dir() + "/folder.log"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  for (const char* name : {"folder.log", "pipe.log"}) {
    SCOPED_TRACE(name);
    QFile file;
    try {
      OpenForAppend(file, Dir() + "/" + name);
      ADD_FAILURE() << "opened";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("C:\\data\\") + name)) << e.Message().toStdString();
    }
    EXPECT_FALSE(file.isOpen());
  }
  EXPECT_TRUE(QFileInfo(Dir() + "/folder.log").isDir());
}

// A write that follows links (the settings, the conclusion protocols) writes
// the file the link leads to while that is a file of the prefix; a link to a
// recording or an index, or out of the prefix, is refused with both named
// and nothing changes; a link that leads nowhere is replaced by the file.
TEST_F(FilesTest, AFollowedLinkNeverLeadsTheWriteOntoARecordingOrOutOfThePrefix) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  enum class Outcome { Through, Refused, Replaced };
  struct Case {
    const char* what;
    QString target;   // where the link leads
    Outcome outcome;
    const char* named;  // what the refusal names beside the link
  };
  const Case cases[] = {
      {"a file in the same folder", Dir() + "/Elsewhere.ini", Outcome::Through, ""},
      {"the settings file", prefix_.WindowsDir() + "/Vantrel32.ini", Outcome::Through, ""},
      {"a recording", Dir() + "/other.ecg", Outcome::Refused, "C:\\data\\other.ecg"},
      {"a recording named in capitals", prefix_.Path() + "/d/X.ECG", Outcome::Refused, "D:\\X.ECG"},
      {"an index", prefix_.Path() + "/c/Work/mijnpat", Outcome::Refused, "C:\\Work\\mijnpat"},
      {"a file outside the prefix", outside.path() + "/notes.ini", Outcome::Refused, "notes.ini"},
      {"nothing", Dir() + "/gone.ini", Outcome::Replaced, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(Dir()).removeRecursively();
    QDir().mkpath(Dir());
    const QByteArray old = "[SETUP]\r\nTaal=3\r\n";
    if (c.outcome != Outcome::Replaced) {
      QDir().mkpath(QFileInfo(c.target).absolutePath());
      QFile out(c.target);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(old);
    }
    const QString link = Dir() + "/Vantrel32.ini";
    ASSERT_TRUE(QFile::link(c.target, link));
    QString refusal;
    try {
      AtomicWriteFile(link, JoinTextLines({"[SETUP]", "Taal=1"}), LinkAtPath::Follow);
    } catch (const InOutError& e) {
      refusal = e.Message();
    }
    const QByteArray written = "[SETUP]\r\nTaal=1\r\n";
    switch (c.outcome) {
      case Outcome::Through:
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), c.target);
        EXPECT_EQ(Contents(c.target), written);
        break;
      case Outcome::Refused:
        EXPECT_TRUE(refusal.contains("C:\\data\\Vantrel32.ini") && refusal.contains(c.named))
            << refusal.toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), c.target);
        EXPECT_EQ(Contents(c.target), old);
        break;
      case Outcome::Replaced:
        EXPECT_EQ(refusal, "");
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Contents(link), written);
        EXPECT_FALSE(QFileInfo::exists(c.target));
        break;
    }
    // No temporary file stays beside the link or its target.
    QStringList expected{"Vantrel32.ini"};
    if (QFileInfo(c.target).absolutePath() == Dir() && c.outcome != Outcome::Replaced) {
      expected << QFileInfo(c.target).fileName();
    }
    expected.sort();
    EXPECT_EQ(Entries(), expected);
  }
}

// A write that follows links (the settings, the conclusion protocols) never
// lands on a recording or an index, whether a link leads there or the name
// itself is one (a protocol saved as "other.ecg"): refused, naming the file,
// before anything is written; the file stays as it was and no temporary file
// is left. The writes that replace a link (the index's own, a recording's)
// go on as before.
TEST_F(FilesTest, AFollowingWriteNeverLandsOnARecordingOrAnIndexByItsOwnName) {
  struct Case {
    const char* what;
    const char* name;
    bool exists;
  };
  const Case cases[] = {
      {"a recording", "other.ecg", true},
      {"a recording named in capitals", "X.ECG", true},
      {"an index", "MijnPat", true},
      {"a recording that is not there yet", "new.ecg", false},
  };
  const QByteArray recording(60000, '\x01');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(Dir()).removeRecursively();
    QDir().mkpath(Dir());
    const QString path = Dir() + "/" + c.name;
    if (c.exists) Put(c.name, recording);
    const QStringList before = Entries();
    QString refusal;
    try {
      AtomicWriteFile(path, "[SETUP]\r\nTaal=1\r\n", LinkAtPath::Follow);
    } catch (const InOutError& e) {
      refusal = e.Message();
    }
    EXPECT_EQ(refusal, QStringLiteral("Cannot write file \"C:\\data\\%1\": it is a recording or an index").arg(c.name));
    const QByteArray after = Contents(path);
    EXPECT_TRUE(after == (c.exists ? recording : QByteArray("<missing>"))) << after.left(100).toStdString();
    EXPECT_EQ(Entries(), before);
    AtomicWriteFile(path, "written by its own command");
    EXPECT_EQ(Contents(path), "written by its own command");
  }
}

// Which files are recordings or indexes: by their own name, any case, or by
// the file a link at their name leads to.
TEST_F(FilesTest, ARecordingOrAnIndexIsKnownByItsNameOrWhereALinkLeads) {
  const QString recording = Put("other.ecg", "recording");
  const QString index = Put("MIJNPAT", "index");
  const QString settings = Put("Vantrel32.ini", "[SETUP]\r\n");
  ASSERT_TRUE(QFile::link(recording, Dir() + "/Mine.ini"));
  ASSERT_TRUE(QFile::link(Dir() + "/Mine.ini", Dir() + "/Chained.ini"));
  ASSERT_TRUE(QFile::link(index, Dir() + "/Index.ini"));
  ASSERT_TRUE(QFile::link(settings, Dir() + "/Settings.ini"));
  ASSERT_TRUE(QFile::link(Dir() + "/gone.ecg", Dir() + "/Dangling.ini"));
  const struct {
    const char* name;
    bool is;
  } cases[] = {
      {"other.ecg", true},      {"A.Ecg", true},         {"mijnpat", true},       {"Mine.ini", true},
      {"Chained.ini", true},    {"Index.ini", true},     {"Vantrel32.ini", false}, {"Settings.ini", false},
      {"Dangling.ini", false},  {"other.ecg.ini", false}, {"ecg", false},          {"MIJNPAT.ini", false},
      {"x.ecgx", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRecordingOrIndexFile(Dir() + "/" + c.name), c.is) << c.name;
}

TEST_F(FilesTest, FailedRewriteLeavesTheOldFileWhole) {
  const QString path = Put("MIJNPAT", "Jansen*Piet*01/01/1950*1*C:\\Vantrel32*1.ecg*01/02/2009 10:00:00\r\n");
  const QByteArray before = Contents(path);
  {
    testing::FileSizeLimit limit(4096);  // the disk "fills up" after 4 KB
    EXPECT_THROW(AtomicWriteFile(path, QByteArray(100000, 'x')), InOutError);
    EXPECT_THROW(WriteTextLines(path, QStringList(1000, QString(80, 'y'))), InOutError);
  }
  EXPECT_EQ(Contents(path), before);
  EXPECT_EQ(Entries(), QStringList{"MIJNPAT"});  // no temporary file left behind

  // A rename that fails (a folder is in the way) removes the temporary file too.
  QDir().mkpath(Dir() + "/busy/inner");
  EXPECT_THROW(AtomicWriteFile(Dir() + "/busy", "x"), InOutError);
  EXPECT_TRUE(QFileInfo(Dir() + "/busy/inner").isDir());
  EXPECT_EQ(Entries(), (QStringList{"MIJNPAT", "busy"}));

  EXPECT_THROW(AtomicWriteFile(prefix_.Path() + "/no/such/folder/f", "x"), InOutError);
}

TEST_F(FilesTest, FailedRewriteInReadOnlyFolder) {
  const QString path = Put("MIJNPAT", "old");
  ::chmod(QFile::encodeName(Dir()).constData(), 0555);
  {
    testing::PermissionsHoldForRoot asAUser;
    EXPECT_THROW(AtomicWriteFile(path, "new"), InOutError);
  }
  ::chmod(QFile::encodeName(Dir()).constData(), 0755);
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Entries(), QStringList{"MIJNPAT"});
}

// --- copy ----------------------------------------------------------------------

TEST_F(FilesTest, CopyKeepsContentAndTime) {
  const QString src = Put("1.ecg", QByteArray(70000, 'e'));
  const QDateTime stamp = QDateTime(QDate(2009, 2, 3), QTime(14, 5, 9));
  {
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  const QString dst = prefix_.Path() + "/d/export/1.ecg";
  QDir().mkpath(prefix_.Path() + "/d/export");
  EXPECT_TRUE(CopyFile(src, dst, true));
  EXPECT_EQ(Contents(dst), Contents(src));
  EXPECT_EQ(QFileInfo(dst).lastModified(), stamp);

  // failIfExists keeps an existing file; without it the file is replaced.
  prefix_.WriteFile("d/export/2.ecg", "other");
  QString why;
  EXPECT_FALSE(CopyFile(src, prefix_.Path() + "/d/export/2.ecg", true, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(Contents(prefix_.Path() + "/d/export/2.ecg"), "other");
  EXPECT_TRUE(CopyFile(src, prefix_.Path() + "/d/export/2.ecg", false));
  EXPECT_EQ(Contents(prefix_.Path() + "/d/export/2.ecg"), Contents(src));

  EXPECT_FALSE(CopyFile(Dir() + "/missing.ecg", dst, false));
  EXPECT_FALSE(CopyFile(Dir(), dst, false));
}

TEST_F(FilesTest, CopyOntoItselfIsRefusedAndLeavesTheFileIntact) {
  const QByteArray content(62668, 'r');
  const QString src = Put("X.ECG", content);
  ASSERT_EQ(::link(QFile::encodeName(src).constData(), QFile::encodeName(Dir() + "/hard.ecg").constData()), 0);
  ASSERT_TRUE(QFile::link(src, Dir() + "/soft.ecg"));
  const QString sameTargets[] = {
      src,
      MapWindowsPath("c:\\DATA\\x.ecg"),  // the name in another case reaches the same file
      Dir() + "/./../data/X.ECG",
      Dir() + "/hard.ecg",
      Dir() + "/soft.ecg",
  };
  for (const QString& dst : sameTargets) {
    SCOPED_TRACE(dst.toStdString());
    QString why;
    EXPECT_FALSE(CopyFile(src, dst, false, &why));
    EXPECT_TRUE(why.contains("same file")) << why.toStdString();
    EXPECT_EQ(Contents(src), content);
  }
}

// --- folders and lists --------------------------------------------------------

TEST_F(FilesTest, ListFilesMatchesTheMaskWithoutCase) {
  for (const char* name : {"b.ECG", "A.ecg", "c.txt", "D.Ecg", ".hidden.ecg", "x.ecg1", "MIJNPAT"}) Put(name, "x");
  QDir().mkpath(Dir() + "/folder.ecg");
  EXPECT_EQ(ListFiles(Dir(), "*.ecg"), (QStringList{"A.ecg", "b.ECG", "D.Ecg"}));
  EXPECT_EQ(ListFiles(Dir(), "*.*"), (QStringList{"A.ecg", "b.ECG", "c.txt", "D.Ecg", "MIJNPAT", "x.ecg1"}));
  EXPECT_EQ(ListFiles(Dir(), "?.TXT"), QStringList{"c.txt"});
  EXPECT_EQ(ListFiles(Dir(), "mijnpat"), QStringList{"MIJNPAT"});
  EXPECT_TRUE(ListFiles(Dir() + "/missing", "*.*").isEmpty());
}

// The names of a listing with their inode numbers, in its order.
std::vector<std::pair<QString, quint64>> NamesAndInodes(const QList<ListedFile>& files) {
  std::vector<std::pair<QString, quint64>> result;
  for (const ListedFile& file : files) result.emplace_back(file.name, file.listedInode);
  return result;
}

// A folder listed again with an earlier listing at hand gives what a new
// listing gives: the names still there with the inode numbers they have
// now, and new names, but none that went or is no file now.
TEST_F(FilesTest, AListingAgainGivesWhatTheFolderHoldsNow) {
  for (const char* name : {"a.ecg", "b.ecg", "c.ecg", "d.ecg", "e.ecg", "M\u00FCller.ecg", "notes.txt"}) {
    Put(QString::fromUtf8(name), "x");
  }
  ASSERT_TRUE(QFile::link(Dir() + "/a.ecg", Dir() + "/link.ecg"));
  const QList<ListedFile> earlier = ListFileEntries(Dir(), "*.ecg", nullptr, ListOrder::AsListed);
  QStringList names;
  for (const ListedFile& file : earlier) names << file.name;
  SortFileNames(names);
  EXPECT_EQ(names, ListFiles(Dir(), "*.ecg"));

  ASSERT_TRUE(DeleteFile(Dir() + "/b.ecg"));
  ASSERT_TRUE(DeleteFile(Dir() + "/c.ecg"));
  ASSERT_TRUE(QDir().mkdir(Dir() + "/c.ecg"));  // a folder now
  const QString partial = Put("partial", "new");
  ASSERT_EQ(std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(Dir() + "/d.ecg").constData()), 0);
  ASSERT_TRUE(DeleteFile(Dir() + "/e.ecg"));
  ASSERT_TRUE(QFile::link(Dir() + "/missing", Dir() + "/e.ecg"));  // leads nowhere
  Put("f.ecg", "x");
  const QList<ListedFile> again = ListFileEntries(Dir(), "*.ecg", nullptr, ListOrder::AsListed, &earlier);
  EXPECT_EQ(NamesAndInodes(again), NamesAndInodes(ListFileEntries(Dir(), "*.ecg", nullptr, ListOrder::AsListed)));
  names.clear();
  for (const ListedFile& file : again) names << file.name;
  SortFileNames(names);
  EXPECT_EQ(names, (QStringList{"a.ecg", "d.ecg", "f.ecg", "link.ecg", QString::fromUtf8("M\u00FCller.ecg")}));
}

TEST(MaskMatch, Wildcards) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  const Case cases[] = {
      {"X.ECG", "*.ecg", true},   {"x.ecg", "*.ECG", true},     {"x.ecgx", "*.ecg", false},
      {"x.cmp", "*.ecg", false},  {"ecg", "*.ecg", false},       {"a.b.ecg", "*.ecg", true},
      {"n.CMP", "?.cmp", true},   {"nn.cmp", "?.cmp", false},    {"noext", "*.*", true},
      {"abc", "a*c", true},       {"abcbc", "a*bc", true},       {"abcbd", "a*bc", false},
      {"é.ecg", "É.ECG", true},
      {"\u212A.ecg", "k.ECG", true},  // the Kelvin sign folds to k
      {"\u212A.ecg", "?.ECG", true},  {"\u212A.ecg", "x.ecg", false},
      // "*" and a fixed end: the end alone decides.
      {".ecg", "*.ecg", true},    {"X.EC", "*.ecg", false},      {"\u212A.ecg", "*.ECG", true},
      {"a\u00E9.ecg", "*\u00C9.ECG", true}, {"x.ecg", "*e?g", true}, {"x.ecg.ecg", "*.ecg", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
    EXPECT_EQ(MatchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match);
  }
}

TEST_F(FilesTest, FileAndFolderOperations) {
  const QString file = Put("1.ecg", "abc");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(Dir()));
  EXPECT_TRUE(DirectoryExists(Dir()));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_EQ(FileSize(file), 3);
  EXPECT_EQ(FileSize(Dir() + "/none"), -1);

  EXPECT_TRUE(MakeFolders(Dir() + "/a/b/c"));
  EXPECT_TRUE(MakeFolders(Dir() + "/a/b/c"));  // already there
  EXPECT_FALSE(MakeFolders(file + "/sub"));
  EXPECT_FALSE(DeleteFile(Dir() + "/a"));  // never a folder
  EXPECT_TRUE(DirectoryExists(Dir() + "/a"));

  // Renaming refuses to replace another file but may change the case.
  Put("2.ecg", "other");
  EXPECT_FALSE(RenameFile(file, Dir() + "/2.ecg"));
  EXPECT_EQ(Contents(Dir() + "/2.ecg"), "other");
  EXPECT_TRUE(RenameFile(file, Dir() + "/3.ecg"));
  EXPECT_TRUE(RenameFile(Dir() + "/3.ecg", Dir() + "/3.ECG"));
  EXPECT_EQ(Contents(Dir() + "/3.ECG"), "abc");
  EXPECT_FALSE(RenameFile(Dir() + "/none", Dir() + "/4.ecg"));

  EXPECT_TRUE(DeleteFile(Dir() + "/3.ECG"));
  EXPECT_FALSE(FileExists(Dir() + "/3.ECG"));
  EXPECT_FALSE(DeleteFile(Dir() + "/3.ECG"));
}

// The user knows a file by its drive: an error about a file under the prefix
// names it as C:\..., never by where the prefix lies on the host; a file
// outside the prefix keeps its host path, the only name it has.
TEST_F(FilesTest, FileErrorsNameTheFileByItsDrive) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  QDir().mkpath(Dir());
  QDir().mkpath(prefix_.WindowsDir() + "/Vantrel32.ini/inside");  // a folder where the settings file belongs
  const QString outsideMissing = outside.path() + "/gone.ecg";
  struct Case {
    const char* what;
    std::function<void()> fail;
    QString named;  // as the message must name the file
  };
  const Case cases[] = {
      {"open a missing file", [&] { BinaryFile(Dir() + "/missing.ecg", BinaryFile::Mode::Read); },
       "\"C:\\data\\missing.ecg\""},
      {"open a folder", [&] { BinaryFile(Dir(), BinaryFile::Mode::Read); }, "\"C:\\data\""},
      {"open a missing file of an open folder",
       [&] { BinaryFile(OpenFolder(Dir()), "missing.ecg", BinaryFile::Mode::Read); }, "\"C:\\data\\missing.ecg\""},
      {"open a file of a folder that could not be opened",
       [&] { BinaryFile(OpenFolder(Dir() + "/gone"), "x.ecg", BinaryFile::Mode::Read); },
       "\"C:\\data\\gone\\x.ecg\""},
      {"read past the end of a file of an open folder",
       [&] {
         Put("short.ecg", "ab");
         BinaryFile f(OpenFolder(Dir()), "short.ecg", BinaryFile::Mode::Read);
         char buf[4];
         f.Read(buf, 4);
       },
       "\"C:\\data\\short.ecg\""},
      {"read past the end",
       [&] {
         BinaryFile f(Put("short.ecg", "ab"), BinaryFile::Mode::Read);
         char buf[4];
         f.Read(buf, 4);
       },
       "\"C:\\data\\short.ecg\""},
      {"a file over the size limit", [&] { ReadWholeFile(Put("ten.txt", "0123456789"), 9); },
       "\"C:\\data\\ten.txt\""},
      {"write into a missing folder", [&] { AtomicWriteFile(Dir() + "/none/x.ecg", "x"); },
       "\"C:\\data\\none\\x.ecg\""},
      {"rewrite the settings file", [&] { IniFile("Vantrel32.ini").WriteInteger("SETUP", "Taal", 4); },
       "\"C:\\windows\\Vantrel32.ini\""},
      {"a file outside the prefix", [&] { BinaryFile(outsideMissing, BinaryFile::Mode::Read); },
       "\"" + outsideMissing + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.fail();
      ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains(c.named)) << e.Message().toStdString();
      EXPECT_FALSE(e.Message().contains(prefix_.Path())) << e.Message().toStdString();
    }
  }
}

TEST_F(FilesTest, CopyRefusalsNameTheFilesByTheirDrive) {
  const QString source = Put("a.ecg", "abc");
  const QString target = prefix_.WriteFile("d/Export/A.ECG", "old");
  QDir().mkpath(prefix_.Path() + "/d/Export/folder.ecg");
  struct Case {
    const char* what;
    QString from;
    QString to;
    bool failIfExists;
    QString named;
  };
  const Case cases[] = {
      {"missing source", Dir() + "/gone.ecg", target, false, "\"C:\\data\\gone.ecg\""},
      {"source is a folder", Dir(), target, false, "\"C:\\data\" is not a file"},
      {"onto itself", source, source, false, "\"C:\\data\\a.ecg\" and \"C:\\data\\a.ecg\" are the same file"},
      {"target exists", source, target, true, "\"D:\\Export\\A.ECG\" already exists"},
      {"target is a folder", source, prefix_.Path() + "/d/Export/folder.ecg", false,
       "\"D:\\Export\\folder.ecg\" is a folder"},
      {"target folder missing", source, prefix_.Path() + "/d/none/a.ecg", false, "\"D:\\none\\a.ecg\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString error;
    EXPECT_FALSE(CopyFile(c.from, c.to, c.failIfExists, &error));
    EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
    EXPECT_FALSE(error.contains(prefix_.Path())) << error.toStdString();
  }
}

// A delete or a copy of the file a caller looked at (its version): done while
// the file is at that version; one stored anew under the name or written into
// since stays and is not copied; a file gone is no delete.
TEST_F(FilesTest, DeleteAndCopyTakeOnlyTheVersionLookedAt) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> meanwhile;
    DeleteOutcome deleted;
    bool copied;
  };
  const Case cases[] = {
      {"unchanged", [](const QString&) {}, DeleteOutcome::Deleted, true},
      {"stored anew", [](const QString& path) { AtomicWriteFile(path, "recording"); }, DeleteOutcome::Changed, false},
      {"written into", [](const QString& path) { OpenForAppendAndWrite(path); }, DeleteOutcome::Changed, false},
      {"gone", [](const QString& path) { QFile::remove(path); }, DeleteOutcome::Failed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = Put("x.ecg", "recording");
    const QString copy = Dir() + "/copy.ecg";
    QFile::remove(copy);
    const std::optional<FileVersion> version = VersionOfFile(path);
    ASSERT_TRUE(version.has_value());
    c.meanwhile(path);
    const QByteArray now = Contents(path);
    QString error;
    EXPECT_EQ(CopyFile(path, copy, false, &error, &*version), c.copied) << error.toStdString();
    EXPECT_EQ(FileExists(copy), c.copied);
    EXPECT_EQ(DeleteFileOfVersion(path, *version), c.deleted);
    if (c.deleted == DeleteOutcome::Changed) {
      EXPECT_EQ(Contents(path), now);
    }
    EXPECT_FALSE(FileExists(path) && c.deleted == DeleteOutcome::Deleted);
  }
  EXPECT_FALSE(VersionOfFile(Dir()).has_value());  // a folder is no file
}

}  // namespace
}  // namespace vantrel
