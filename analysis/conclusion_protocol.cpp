#include "analysis/conclusion_protocol.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "analysis/formula_evaluator.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_files.h"

namespace vantrel {
namespace {

const char* const kShippedProtocols = ":/resources/protocols";

const char* const kQuantityNames[kBoundQuantities] = {"heart rate", "P axis",   "QRS axis",
                                                       "T axis",     "P duration", "PQ",
                                                       "QRS",        "QT",       "QTc"};

QString FormulaKey(int line) { return QStringLiteral("L%1").arg(line); }

// The line number of a formula key as the readers would ask for it ("L0",
// "L17", any case), or -1 for any other key ("L01" is never asked for).
int FormulaKeyLine(const QString& key) {
  if (key.size() < 2 || key.front().toUpper() != QLatin1Char('L')) return -1;
  const QString digits = key.mid(1);
  bool ok = false;
  const int line = digits.toInt(&ok);
  return ok && line >= 0 && QString::number(line) == digits ? line : -1;
}

QStringList ReadFormulaLines(const IniFile& ini, const QString& section) {
  QStringList lines;
  for (int k = 0; k < kFormulaLineKeys; ++k) {
    const QString value = ini.ReadString(section, FormulaKey(k), QString());
    if (!value.isEmpty()) lines << value;
  }
  return lines;
}

ConclusionPathology ReadPathology(const IniFile& ini, const QString& section) {
  ConclusionPathology p;
  p.name = section;
  p.formulaLines = ReadFormulaLines(ini, section);
  for (int k = 0; k < kBoundKeys; ++k) p.bounds[k] = ini.ReadString(section, BoundKey(k), QString());
  return p;
}

// A line quoted in a message: its first characters, control characters as
// "?", so that neither a very long line nor binary data reaches a dialog.
QString LineExcerpt(QStringView line) {
  constexpr qsizetype kShown = 40;
  QString text = line.left(kShown).toString();
  for (QChar& c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char('?');
  }
  if (line.size() > kShown) text += QStringLiteral("...");
  return text;
}

// A tab is text; any other control character is not (it comes from binary
// data or a text in another encoding).
bool IsControlCharacter(QChar c) { return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F; }

// A form feed on a line of its own (blanks around it), as Windows editors
// put a page break: a line without a key, as the profile routines take it.
bool IsPageBreakLine(const QString& line) {
  return line.contains(QLatin1Char('\f')) && std::all_of(line.begin(), line.end(), [](QChar c) {
           return c == QLatin1Char('\f') || c == QLatin1Char(' ') || c == QLatin1Char('\t');
         });
}

// Why one line of the file makes it no conclusion protocol; empty when it
// does not. Section lines are taken as the profile routines take them.
QString LineDamage(const QString& line) {
  if (IsPageBreakLine(line)) return {};
  if (std::any_of(line.begin(), line.end(), IsControlCharacter)) {
    return QStringLiteral("it holds characters that are no text");
  }
  const QStringView text = QStringView(line).trimmed();
  if (!text.startsWith(QLatin1Char('['))) return {};
  const qsizetype close = text.indexOf(QLatin1Char(']'));
  if (close < 0) return QStringLiteral("the section name has no closing \"]\"");
  const qsizetype nameLength = text.mid(1, close - 1).trimmed().size();
  if (nameLength > kMaxPathologyText) {
    return QStringLiteral("the pathology name has %1 characters; a name may hold at most %2")
        .arg(nameLength)
        .arg(kMaxPathologyText);
  }
  return {};
}

QString BoundDescription(int index) {
  const int quantity = index % kBoundQuantities;
  return QStringLiteral("%1 bound of %2 (%3)")
      .arg(index < kBoundQuantities ? QStringLiteral("lower") : QStringLiteral("upper"),
           QLatin1String(kQuantityNames[quantity]), BoundKey(index));
}

// The bound as an integer; nullopt when it is empty.
std::optional<int> BoundValue(const ConclusionPathology& pathology, int index) {
  const QString text = pathology.bounds[index].trimmed();
  if (text.isEmpty()) return std::nullopt;
  int value = 0;
  if (!ParseIniInteger(text, &value)) {
    throw ConvertError(InvalidIntegerMessage(text) +
                       QStringLiteral(": %1 of pathology \"%2\"").arg(BoundDescription(index), pathology.name));
  }
  return value;
}

void CheckPathologyName(const QString& name) {
  if (name.isEmpty()) throw PlatformError(QStringLiteral("A pathology needs a name."));
  // "]" would end the section header early: the section would read back
  // under another name, and the next save would add a second one.
  if (name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n'))) {
    throw PlatformError(
        QStringLiteral("\"%1\" cannot be the name of a pathology: it may not hold \"]\" or a line break.")
            .arg(name));
  }
}

// The formula lines as stored: trimmed, blank ones left out.
QStringList StoredFormulaLines(const ConclusionPathology& pathology) {
  QStringList lines;
  for (const QString& line : pathology.formulaLines) {
    const QString text = line.trimmed();
    if (!text.isEmpty()) lines << text;
  }
  if (lines.size() > kFormulaLineKeys) {
    throw FormulaError(QStringLiteral("The formula of pathology \"%1\" has %2 lines; a pathology holds at most %3.")
                           .arg(pathology.name)
                           .arg(lines.size())
                           .arg(kFormulaLineKeys));
  }
  return lines;
}

// Sets the key unless it already holds that value, so that an unchanged line
// keeps its bytes.
void WriteIfChanged(IniFile& ini, const QString& section, const QString& key, const QString& value) {
  if (ini.ValueExists(section, key) && ini.ReadString(section, key, QString()) == value) return;
  ini.WriteString(section, key, value);
}

// The changes of one save, made with the profile routines on the file's
// text in memory.
void ApplyPathology(IniFile& ini, const QString& name, const QStringList& lines,
                    const std::array<QString, kBoundKeys>& bounds) {
  if (ReadFormulaLines(ini, name) != lines) {
    for (int k = 0; k < lines.size(); ++k) WriteIfChanged(ini, name, FormulaKey(k), lines[k]);
    for (const QString& key : ini.ReadSection(name)) {
      if (FormulaKeyLine(key) >= lines.size()) ini.DeleteKey(name, key);
    }
  }
  for (int k = 0; k < kBoundKeys; ++k) {
    if (bounds[k].isEmpty()) {
      if (ini.ValueExists(name, BoundKey(k))) ini.DeleteKey(name, BoundKey(k));
    } else {
      WriteIfChanged(ini, name, BoundKey(k), bounds[k]);
    }
  }
  if (!ini.SectionExists(name)) ini.WriteString(name, FormulaKey(0), QString());
}

// A pathology as a save stores it, once everything is checked that no
// reader would take.
struct SavedPathology {
  QString name;
  QStringList lines;
  std::array<QString, kBoundKeys> bounds;
};

SavedPathology CheckedForSaving(const ConclusionPathology& pathology) {
  SavedPathology saved;
  saved.name = pathology.name.trimmed();
  CheckPathologyName(saved.name);
  CheckPathologyLimits(pathology);
  saved.lines = StoredFormulaLines(pathology);
  for (int k = 0; k < kBoundKeys; ++k) {
    BoundValue(pathology, k);  // throws for a bound that is not an integer
    saved.bounds[k] = pathology.bounds[k].trimmed();
  }
  return saved;
}

// The file's bytes with the pathology saved into them. The changes are made
// on the text in memory with the profile routines, so that the caller puts
// the file in place once, whole, and no scratch file is needed.
QByteArray ProtocolWithPathology(const QString& file, const QByteArray& before, const SavedPathology& saved,
                                 const QString& previousName) {
  // Whatever the save wrote into a damaged file, no reader would take it.
  if (const QString damage = ConclusionProtocolDamage(file, before); !damage.isEmpty()) throw InOutError(damage);
  IniFile text(IniFile::InMemory{before});
  const QString previous = previousName.trimmed();
  if (!previous.isEmpty() && previous != saved.name) text.EraseSection(previous);
  ApplyPathology(text, saved.name, saved.lines, saved.bounds);
  return text.Bytes();
}

// A shipped file (UTF-8, any line ends) as the files on disk are kept:
// Windows-1252 with CR LF.
QByteArray ShippedFileBytes(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) throw InOutError(QStringLiteral("Cannot read \"%1\"").arg(resource));
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return JoinTextLines(lines);
}

ConclusionBoundRules MakeRules(const std::array<int, kBoundKeys>& defaults, std::array<bool, kBoundQuantities> strict,
                               std::array<bool, kBoundQuantities> needsPWave) {
  ConclusionBoundRules rules;
  for (int k = 0; k < kBoundKeys; ++k) rules.defaults[k] = defaults[k];
  rules.strict = strict;
  rules.needsPWave = needsPWave;
  return rules;
}

}  // namespace

QString BoundKey(int index) { return QStringLiteral("E%1").arg(index + 1); }

QString JoinFormulaLines(const QStringList& lines) {
  QString formula;
  for (const QString& line : lines) {
    QString text = line.trimmed();
    const qsizetype remark = text.indexOf(QLatin1String("//"));
    if (remark >= 0) text.truncate(remark);
    formula += text;
  }
  return formula;
}

const ConclusionPathology* ConclusionProtocol::Find(const QString& name) const {
  for (const ConclusionPathology& p : pathologies) {
    if (p.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &p;
  }
  return nullptr;
}

QString ConclusionProtocolDamage(const QString& file, const QByteArray& bytes) {
  // The text as the profile routines read it: UTF-16 decoded, the end-of-file
  // mark left out.
  const ProfileText text = DecodeProfileText(bytes);
  const QStringList& lines = text.lines;
  const auto damaged = [&](qsizetype i, const QString& damage) {
    return QStringLiteral("The conclusion protocol \"%1\" is damaged; nothing is taken from it.\nLine %2 (\"%3\"): %4.")
        .arg(file, QString::number(i + 1), LineExcerpt(lines.value(i)), damage);
  };
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString damage = LineDamage(lines[i]);
    if (!damage.isEmpty()) return damaged(i, damage);
  }
  if (text.cutCharacter) {
    return damaged(std::max<qsizetype>(lines.size() - 1, 0),
                   QStringLiteral("the file ends in the middle of a two-byte character"));
  }
  return {};
}

ConclusionProtocol ReadConclusionProtocol(const QString& fileName) {
  const IniFile ini(fileName, IniFile::Reading::Once);
  ConclusionProtocol protocol;
  protocol.path = ini.FileName();
  if (protocol.path.isEmpty() || !FileExists(protocol.path)) return protocol;
  try {
    protocol.damage =
        ConclusionProtocolDamage(WindowsPathOf(protocol.path), ReadWholeFile(protocol.path, kTextFileSizeLimit));
  } catch (const InOutError&) {
    return protocol;  // unreadable: no pathology, as the profile routines give
  }
  if (!protocol.damage.isEmpty()) return protocol;
  for (const QString& section : ini.ReadSections()) protocol.pathologies.push_back(ReadPathology(ini, section));
  return protocol;
}

void CheckPathologyLimits(const ConclusionPathology& pathology) {
  const auto check = [&](const QString& text, const QString& what) {
    if (text.size() <= kMaxPathologyText) return;
    const QString name = pathology.name.size() <= kMaxPathologyText ? pathology.name : LineExcerpt(pathology.name);
    throw FormulaError(QStringLiteral("Pathology \"%1\": %2 has %3 characters; it may hold at most %4.")
                           .arg(name, what, QString::number(text.size()), QString::number(kMaxPathologyText)));
  };
  check(pathology.name, QStringLiteral("the name"));
  for (qsizetype i = 0; i < pathology.formulaLines.size(); ++i) {
    check(pathology.formulaLines[i], QStringLiteral("line %1 of the formula").arg(i + 1));
  }
  for (int k = 0; k < kBoundKeys; ++k) check(pathology.bounds[k], QStringLiteral("the ") + BoundDescription(k));
}

QString ConclusionProtocolProblem(const ConclusionProtocol& protocol, int taal) {
  if (!protocol.damage.isEmpty()) return protocol.damage;
  return protocol.pathologies.empty() ? ConclusionProtocolNotFoundMessage(taal) : QString();
}

const ConclusionBoundRules& ProtocolWindowBoundRules() {
  // Lower bounds of heart rate, P axis, QRS axis, T axis, P duration, PQ,
  // QRS, QT and QTc, then their upper bounds (the key order).
  static const ConclusionBoundRules rules = MakeRules(
      {0, -361, -361, -361, -400, -400, 0, 0, 0,  //
       400, 361, 361, 361, 400, 400, 400, 700, 700},
      {true, true, true, true, true, true, true, true, true},
      {false, true, false, false, false, true, false, false, false});
  return rules;
}

const ConclusionBoundRules& ProtocolEditorBoundRules() {
  static const ConclusionBoundRules rules = [] {
    ConclusionBoundRules r;
    r.strict.fill(false);
    r.strict[kBoundQrs] = true;
    r.needsPWave.fill(false);
    return r;
  }();
  return rules;
}

const ConclusionBoundRules& SelectionDesignerBoundRules() {
  static const ConclusionBoundRules rules = MakeRules(
      {0, -360, -360, -360, 0, -300, 0, 0, 0,  //
       400, 360, 360, 360, 150, 400, 300, 700, 700},
      {true, true, true, true, true, true, true, true, true},
      {false, true, false, false, true, true, false, false, false});
  return rules;
}

ConclusionBounds ResolveBounds(const ConclusionPathology& pathology, const ConclusionBoundRules& rules) {
  ConclusionBounds bounds;
  for (int k = 0; k < kBoundKeys; ++k) {
    const std::optional<int> own = BoundValue(pathology, k);
    bounds[k] = own ? own : rules.defaults[k];
  }
  return bounds;
}

std::array<std::optional<bool>, kBoundKeys> CheckBounds(const ConclusionBounds& bounds,
                                                        const ConclusionBoundRules& rules,
                                                        const BoundValues& values, bool pWavePresent) {
  std::array<std::optional<bool>, kBoundKeys> results;
  for (int q = 0; q < kBoundQuantities; ++q) {
    if (rules.needsPWave[q] && !pWavePresent) continue;
    const double value = values[q];
    if (const auto lower = bounds[LowerBoundIndex(q)]) {
      results[LowerBoundIndex(q)] = rules.strict[q] ? value > *lower : value >= *lower;
    }
    if (const auto upper = bounds[UpperBoundIndex(q)]) {
      results[UpperBoundIndex(q)] = rules.strict[q] ? value < *upper : value <= *upper;
    }
  }
  return results;
}

bool BoundsHold(const ConclusionBounds& bounds, const ConclusionBoundRules& rules, const BoundValues& values,
                bool pWavePresent) {
  for (const std::optional<bool>& result : CheckBounds(bounds, rules, values, pWavePresent)) {
    if (result == false) return false;
  }
  return true;
}

QByteArray ConclusionProtocolWithPathology(const QString& file, const QByteArray& before,
                                           const ConclusionPathology& pathology, const QString& previousName) {
  return ProtocolWithPathology(file, before, CheckedForSaving(pathology), previousName);
}

void WriteConclusionPathology(const QString& fileName, const ConclusionPathology& pathology,
                              const QString& previousName) {
  const SavedPathology saved = CheckedForSaving(pathology);
  const IniFile target(fileName);
  const QString path = target.FileName();
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write file \"%1\"").arg(fileName));
  // Rewriting a file we could not read would lose every pathology in it.
  if (target.ExistsButUnreadable()) {
    throw InOutError(QStringLiteral("Cannot read file \"%1\"").arg(WindowsPathOf(path)));
  }
  const bool existed = FileExists(path);
  const QByteArray before = existed ? ReadWholeFile(path, kTextFileSizeLimit) : QByteArray();
  const QByteArray after = ProtocolWithPathology(WindowsPathOf(path), before, saved, previousName);
  if (existed && after == before) return;
  EnsureFolderOrThrow(QFileInfo(path).absolutePath());
  // A protocol file may be a link to where the user keeps it (as IniFile
  // writes); the temporary file goes beside the file it replaces.
  AtomicWriteFile(path, after, LinkAtPath::Follow);
}

QString ConclusionProtocolNotFoundMessage(int taal) {
  switch (taal) {
    case 1: return QStringLiteral("...\\Windows\\EcgPrtNl.ini niet gevonden");
    case 2: return QStringLiteral("...\\Windows\\EcgPrtDu.ini niet gevonden");
    case 3: return QStringLiteral("...\\Windows\\EcgPrtEn.ini not found");
    case 4: return QStringLiteral("...\\Windows\\EcgPrtFr.ini pas trouvé");
  }
  return {};
}

QStringList InstallDefaultConclusionProtocols() {
  QStringList problems;
  const QDir shipped(QString::fromLatin1(kShippedProtocols));
  for (const QString& file : shipped.entryList(QDir::Files, QDir::Name)) {
    // Found whatever the case of its name; anything of that name (even a
    // file we cannot read) is the user's.
    const QString path = MapWindowsPath(file, WindowsDirectory());
    if (path.isEmpty() || QFileInfo(path).exists()) continue;
    try {
      const QByteArray bytes = ShippedFileBytes(shipped.filePath(file));
      EnsureFolderOrThrow(WindowsDirectory());
      AtomicWriteFile(path, bytes);
    } catch (const PlatformError& e) {
      problems << QStringLiteral("The conclusion protocol %1 could not be installed: %2").arg(file, e.Message());
    }
  }
  if (!problems.isEmpty()) Dialogs().ShowMessage(problems.join(QLatin1Char('\n')));
  return problems;
}

}  // namespace vantrel
