#include "core/recording_loader.h"

#include <algorithm>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

#include "platform/binary_file.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/message_text.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"

namespace vantrel {
namespace {

// What one load read from a file, before any of it goes into the state.
struct ReadRecord {
  QByteArray bytes;     // from the record's first byte; the channels are taken
                        // from here straight into LeadBuffers
  RefPointArray refPoints{};
  EcgTextBlock text{};  // the current text fields after the reads
};

// The file a load is to read: its directory as written (Windows or host path)
// and its name.
struct RecordingChoice {
  QString dir;
  QString hostDir;  // empty when dir names no folder we can map
  QString fileName;
  QStringList indexFields;  // when chosen from the index
  QString indexLine;        // the same line whole
  bool fromArgument = false;
  // How the file must be found before it is loaded (core/recording_check.h).
  enum class Check { None, RowShows, LoadedVersion } check = Check::None;
};

[[noreturn]] void ThrowReadError(const InOutError& error, const QString& path) {
  throw InOutError(QStringLiteral("%1 \"%2\"").arg(error.Message(), WindowsPathOf(path)));
}

// Reads up to `length` bytes at `offset` with one block read; fewer than a
// short record's 54588 bytes is a read error.
QByteArray ReadRecordBytes(BinaryFile& file, qint64 offset, qint64 length) {
  QByteArray bytes(length, Qt::Uninitialized);
  file.Seek(offset);
  const qint64 got = file.ReadUpTo(bytes.data(), length);
  bytes.truncate(got);
  if (got < kShortRecordSize) {
    throw InOutError(QStringLiteral("Read beyond end of file \"%1\"").arg(WindowsPathOf(file.FileName())));
  }
  return bytes;
}

// How much of a record a load reads: the whole record, or in the
// four-language file everything up to its untouched part.
qint64 RecordReadLength(qint64 fileSize) {
  return fileSize == kMultilingualFileSize ? kMultilingualUntouchedOffset : kEcgRecordSize;
}

// Text block `block` (one of up to four after the points) of the bytes read
// from a record's first byte, decoded over `text`: lines 7 to 11 only while
// data remains.
void DecodeTextBlockAt(const QByteArray& bytes, int block, EcgTextBlock& text) {
  const qsizetype offset = MultilingualTextBlockOffset(block);
  const qsizetype available = std::max<qsizetype>(0, bytes.size() - offset);
  DecodeTextBlock(QByteArrayView(bytes).sliced(std::min(offset, bytes.size()),
                                               std::min<qsizetype>(available, kTextBlockSize)),
                  text);
}

// Channels, points and the first text block of the record read.
ReadRecord DecodeReadRecord(const QByteArray& bytes, const EcgTextBlock& currentText) {
  ReadRecord record;
  record.bytes = bytes;
  record.refPoints = DecodeRefPoints(QByteArrayView(bytes).sliced(kRefPointsOffset));
  record.text = currentText;
  DecodeTextBlockAt(bytes, 1, record.text);
  return record;
}

// Puts a record read into the state: the channels, the derived leads, the
// points and text fields, CurrentRefPoints and HeartRate.
void StoreRecord(AppState& state, const ReadRecord& record, LeadIIIFallback fallback) {
  // Samples 0..2999 of the nine blocks in file order; sample 3000 stays.
  for (int c = 0; c < kRecordChannelCount; ++c) {
    qFromLittleEndian<uint16_t>(record.bytes.constData() + ChannelOffset(c), kRecordSamples,
                                state.LeadBuffers[kChannelLeads[c]].data());
  }
  DeriveLeads(state.LeadBuffers, fallback);
  state.EcgHeader.RefPoints = record.refPoints;
  static_cast<EcgTextBlock&>(state.EcgHeader) = record.text;
  std::copy_n(record.refPoints.begin(), state.CurrentRefPoints.size(), state.CurrentRefPoints.begin());
  state.HeartRate = state.LeadBuffers[kLeadAux][kHeartRateSample];
}

// The language set of Taal copied into the current text fields; Taal 2 (and
// any other value) has no set and leaves them as they are.
void CopyLanguageSet(AppState& state) {
  EcgTextBlock& current = state.EcgHeader;
  switch (state.settings.Taal) {
    case kTaalDutch: CopyTextBlock(state.DutchTexts, current); break;
    case kTaalEnglish: CopyTextBlock(state.EnglishTexts, current); break;
    case kTaalFrench: CopyTextBlock(state.FrenchTexts, current); break;
    default: break;
  }
}

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// The ".ecg" argument split into its directory (without the final
// separator; WorkDir when it has no path) and its file name. A relative path
// in the argument is taken from the current directory; WorkDir, as everywhere,
// from the program's start.
RecordingChoice ChooseArgument(const QString& argument, const QString& workDir,
                               const CurrentDirectory& currentDir) {
  qsizetype cut = -1;
  for (qsizetype i = argument.size() - 1; i >= 0; --i) {
    if (IsSeparator(argument[i])) {
      cut = i;
      break;
    }
  }
  RecordingChoice choice;
  choice.fromArgument = true;
  if (cut >= 0) {
    // A file in a root folder keeps the root as its folder.
    choice.dir = cut == 0 ? argument.left(1) : argument.left(cut);
    choice.fileName = argument.mid(cut + 1);
    choice.hostDir = currentDir.Resolve(choice.dir);
  } else if (argument.size() >= 2 && argument[1] == u':' && argument[0].isLetter()) {
    choice.dir = argument.left(2);  // "C:name.ecg"
    choice.fileName = argument.mid(2);
    choice.hostDir = currentDir.Resolve(choice.dir);
  } else {
    choice.dir = workDir;
    choice.fileName = argument;
    choice.hostDir = FolderHostPath(workDir);
  }
  return choice;
}

std::optional<RecordingChoice> ChooseRecording(const AppState& state, int gridRow) {
  if (state.EcgArgumentDone == 0 && !state.Arguments.isEmpty() &&
      state.Arguments.front().contains(QStringLiteral(".ecg"))) {
    return ChooseArgument(state.Arguments.front(), state.settings.WorkDir, state.currentDir);
  }
  if (state.EcgIndexList.isEmpty()) return std::nullopt;
  const int line = std::max(gridRow, 1) - 1;
  if (line >= state.EcgIndexList.size()) {
    throw RangeError(QStringLiteral("List index out of bounds (%1)").arg(line));
  }
  RecordingChoice choice;
  choice.indexLine = state.EcgIndexList[line];
  choice.indexFields = SplitIndexLine(choice.indexLine);
  choice.dir = choice.indexFields.value(4);
  choice.fileName = choice.indexFields.value(5);
  choice.hostDir = ResolveIndexedRecording(state.settings, choice.dir, choice.fileName).hostDir;
  return choice;
}

// RecordIndex as the main window's loader keeps it: only while that record
// starts more than 10000 bytes before the end of the file and holds at least
// a short record's bytes, and never in the multilingual file.
int KeptRecordIndex(int recordIndex, qint64 size) {
  if (size == kMultilingualFileSize || recordIndex < 0) return 0;
  const qint64 offset = RecordOffset(recordIndex);
  if (offset < size - 10000 && size - offset >= kShortRecordSize) return recordIndex;
  return 0;
}

// The load of a chosen file: LoadSelectedRecording without its choice.
bool LoadChosenRecording(AppState& state, const RecordingChoice& choice);

}  // namespace

void DeriveLeads(LeadBufferSet& leads, LeadIIIFallback fallback) {
  const LeadSamples& one = leads[kLeadI];
  const LeadSamples& two = leads[kLeadII];
  LeadSamples& three = leads[kLeadIII];
  LeadSamples& avr = leads[kLeadAVR];
  LeadSamples& avl = leads[kLeadAVL];
  LeadSamples& avf = leads[kLeadAVF];
  const bool previous = fallback == LeadIIIFallback::PreviousSample;
  for (int i = 0; i < kLeadSamples; ++i) {
    const int a = one[i];
    const int b = two[i];
    if (a <= b + 4096) {
      three[i] = static_cast<uint16_t>(b + 4096 - a);
    } else if (previous && i >= 2) {
      three[i] = three[i - 1];
    }
    avr[i] = static_cast<uint16_t>(static_cast<uint16_t>((4096 - a) + (4096 - b)) >> 1);
    if (b <= 2 * a + 4096) avl[i] = static_cast<uint16_t>(static_cast<uint16_t>(2 * a + 4096 - b) >> 1);
    if (a <= 2 * b + 4096) avf[i] = static_cast<uint16_t>((2 * b + 4096 - a) / 2);
  }
  if (previous) three[0] = three[1];
}

bool LoadSelectedRecording(AppState& state, int gridRow, RowCheck check) {
  std::optional<RecordingChoice> choice = ChooseRecording(state, gridRow);
  if (!choice) {
    Dialogs().ShowMessage(QString::fromLatin1(kNoEcgFoundMessage));
    CopyLanguageSet(state);
    return false;
  }
  if (!choice->fromArgument) {
    if (check == RowCheck::ShownRecording) choice->check = RecordingChoice::Check::RowShows;
    return LoadChosenRecording(state, *choice);
  }
  // An argument that names no loadable recording is tried once: later loads
  // take the grid row instead of failing on it for the rest of the run.
  bool loaded = false;
  try {
    loaded = LoadChosenRecording(state, *choice);
  } catch (const InOutError&) {
    state.EcgArgumentDone = 1;
    throw;
  }
  if (!loaded) state.EcgArgumentDone = 1;
  return loaded;
}

namespace {

RecordingChoice ChooseFile(const QString& hostPath) {
  const QFileInfo file(hostPath);
  RecordingChoice choice;
  choice.dir = file.absolutePath();
  choice.hostDir = choice.dir;
  choice.fileName = file.fileName();
  return choice;
}

}  // namespace

bool LoadRecordingFile(AppState& state, const QString& hostPath) {
  return LoadChosenRecording(state, ChooseFile(hostPath));
}

bool LoadShownRecordingFile(AppState& state, const QString& hostPath) {
  RecordingChoice choice = ChooseFile(hostPath);
  choice.check = RecordingChoice::Check::LoadedVersion;
  return LoadChosenRecording(state, choice);
}

namespace {

bool LoadChosenRecording(AppState& state, const RecordingChoice& choice) {
  if (!choice.indexFields.isEmpty()) state.IndexFields = choice.indexFields;

  const QString& dir = choice.hostDir;
  if (dir.isEmpty() || !DirectoryExists(dir)) {
    throw InOutError(QStringLiteral("Cannot change to folder \"%1\" of \"%2\"").arg(WindowsPathOf(choice.dir), choice.fileName));
  }
  const QString path = MapWindowsPath(choice.fileName, dir);
  BinaryFile file(path, BinaryFile::Mode::Read);
  if (choice.check == RecordingChoice::Check::LoadedVersion) CheckIsLoadedRecording(state, file, path);
  const qint64 size = file.Size();
  if (size < kMinimumRecordingFileSize) {
    // Refused: the recording loaded before stays loaded, under its own name.
    file.Close();
    Dialogs().ShowMessage(MessageText(kOldEcgFormatText, state.settings.Taal));
    CopyLanguageSet(state);
    return false;
  }

  const int recordIndex = KeptRecordIndex(state.RecordIndex, size);
  const bool multilingual = size == kMultilingualFileSize;
  const qint64 length = RecordReadLength(size);
  ReadRecord record;
  EcgTextBlock dutch;
  EcgTextBlock english;
  EcgTextBlock french;
  const QByteArray bytes = ReadRecordBytes(file, RecordOffset(recordIndex), length);
  const FileVersion version = file.VersionAtOpen();
  if (choice.check == RecordingChoice::Check::RowShows) {
    // What the row shows against what this same open of the file holds.
    const QString lineNow = IndexLineOfOpenFile(file, state.settings.Taal, choice.dir, choice.fileName);
    if (!RowShowsRecording(state, choice.indexLine, lineNow, version)) {
      throw RowRecordingChanged(
          RowRecordingChangedMessage(path, choice.indexLine, lineNow, QStringLiteral("nothing was done.")),
          choice.indexLine, lineNow);
    }
  }
  file.Close();
  try {
    record = DecodeReadRecord(bytes, state.EcgHeader);
    dutch = record.text;
    english = record.text;
    french = record.text;
    if (multilingual) {
      // Block 2 is read and dropped; the current fields end with block 4.
      DecodeTextBlockAt(bytes, 2, record.text);
      DecodeTextBlockAt(bytes, 3, record.text);
      english = record.text;
      DecodeTextBlockAt(bytes, 4, record.text);
      french = record.text;
    }
  } catch (const InOutError& error) {
    // A header line cut short: name the file, as a block read would.
    ThrowReadError(error, file.FileName());
  }

  state.currentDir.Set(dir);
  state.CurrentEcgFile = choice.fileName;
  state.loadedRecording = {path, version, size, RecordOffset(recordIndex), bytes};
  state.RecordIndex = recordIndex;
  state.PageCount = PageCountOfSize(size);
  state.DutchTexts = dutch;
  state.EnglishTexts = english;
  state.FrenchTexts = french;
  StoreRecord(state, record, LeadIIIFallback::PreviousSample);
  state.PWavePresent = record.refPoints[0] < 10 ? 0 : 1;
  CopyLanguageSet(state);
  return true;
}

}  // namespace

int PageCountOfSize(qint64 fileSize) { return static_cast<int>(fileSize / kEcgRecordSize) * 4; }

bool LongRecordingCommandsEnabled(const AppState& state) { return state.PageCount >= 8; }

bool LoadEcgRecord(AppState& state, RecordRead read) {
  return LoadEcgRecordFrom(state, state.currentDir.Resolve(state.CurrentEcgFile), read);
}

void KeepingLoadedFile(AppState& state, const std::function<void()>& work) {
  const QString dir = state.currentDir.Path();
  const QString file = state.CurrentEcgFile;
  const auto putBack = qScopeGuard([&] {
    state.currentDir.Set(dir);
    state.CurrentEcgFile = file;
  });
  work();
}

bool LoadEcgRecordFrom(AppState& state, const QString& hostPath, RecordRead read) {
  BinaryFile file(hostPath, BinaryFile::Mode::Read);
  if (read == RecordRead::ToAct) CheckIsLoadedRecording(state, file, hostPath);
  const qint64 size = file.Size();
  if (size < kMinimumRecordingFileSize) {
    file.Close();
    Dialogs().ShowMessage(QString::fromLatin1(kOldEcgFormatMessage));
    return false;
  }
  const bool held = state.RecordIndex >= 0 && size >= RecordOffset(qint64(state.RecordIndex) + 1);
  const qint64 offset = held ? RecordOffset(state.RecordIndex) : 0;
  ReadRecord record;
  const QByteArray bytes = ReadRecordBytes(file, offset, RecordReadLength(size));
  try {
    record = DecodeReadRecord(bytes, state.EcgHeader);
  } catch (const InOutError& error) {
    // A header line cut short: name the file, as a block read would.
    ThrowReadError(error, file.FileName());
  }
  if (read == RecordRead::ToShow) FollowShownRecord(state, file, hostPath, offset, bytes);
  file.Close();
  StoreRecord(state, record, LeadIIIFallback::KeepSample);
  return held;
}

}  // namespace vantrel
