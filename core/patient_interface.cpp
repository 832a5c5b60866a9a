#include "core/patient_interface.h"

#include <optional>

#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "platform/text_files.h"
#include "platform/text_trim.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/settings.h"
#include "core/startup_rules.h"
#include "core/program_profile.h"

namespace vantrel {

PatientButtonCaptions PatientWindowButtonCaptions(const AppState& state) {
  const int taal = state.settings.Taal;
  if (!state.Profile().dialogsWordedByProgram) {
    return {StringText(StringId(235, taal)), StringText(StringId(42, taal))};
  }
  switch (taal) {
    case kTaalDutch: return {QStringLiteral("&Vorige patient"), QStringLiteral("&Wissen")};
    case kTaalGerman: return {QStringLiteral("&Vorige patient"), QStringLiteral("&Erasieren")};
    case kTaalEnglish: return {QStringLiteral("&Previous patient"), QStringLiteral("&Clear")};
    case kTaalFrench: return {QString::fromUtf8("&Patient pr\u00E9c\u00E9dent"), QStringLiteral("&Effacer")};
    default: return {QStringLiteral("&Vorige patient"), QStringLiteral("&Clear")};
  }
}

QString UpperLookup(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) c = c.toUpper();
  return upper;
}

namespace {

// An outside value into a patient field. Trailing blanks are dropped first:
// they never show in a blank-padded field, but counted against its width they
// would leave only the first character of a value that fits. A longer value
// is cut to the field's width: the fixed-field rule would keep only its first
// character, and an outside program's date and time (DateTimeBegin) is
// longer than the number field.
template <std::size_t N>
void StoreOutsideValue(const QString& value, std::array<char, N>& field) {
  StrToFixedField(TrimRightText(value).left(qsizetype(N)), field);
}

struct XmlField {
  const char* parent;
  const char* child;
};
constexpr std::array<XmlField, 4> kXmlFields = {{{"Patient", "LastName"},
                                                 {"Patient", "FirstName"},
                                                 {"Patient", "DateOfBirth"},
                                                 {"DateTime", "DateTimeBegin"}}};

// The encoding named by an XML declaration at the start of the bytes, lower
// case; empty when there is none.
QString DeclaredEncoding(const QByteArray& bytes) {
  static const QRegularExpression kDeclaration(
      QStringLiteral(R"(^\s*<\?xml[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
  const QString head = QString::fromLatin1(bytes.left(256));
  const QRegularExpressionMatch m = kDeclaration.match(head);
  return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// The lines of an outside program's patient file; nothing when there is no
// such file or it cannot be read now (said in a message: typically the
// outside program still holds the file, and the caller's window goes on with
// the fields it had).
std::optional<QStringList> OutsideFileLines(const QString& path) {
  if (path.isEmpty() || !FileExists(path)) return std::nullopt;
  try {
    return ReadOutsideTextFile(path);
  } catch (const InOutError& e) {
    ShowErrorMessage(e.Message());
    return std::nullopt;
  }
}

// The outside values 0..3 into the name, first name, birth date and number.
template <typename Value>
void StoreOutsidePatient(EcgHeaderData& h, Value value) {
  StoreOutsideValue(value(0), h.PatientName);
  StoreOutsideValue(value(1), h.PatientFirstName);
  StoreOutsideValue(value(2), h.PatientBirthDate);
  StoreOutsideValue(value(3), h.PatientNumber);
}

void LoadFromIdentXml(AppState& state) {
  const std::optional<QStringList> lines = OutsideFileLines(IdentXmlPath(state));
  if (!lines) return;
  auto& h = state.EcgHeader;
  const QString blank = QStringLiteral(" ");
  StoreOutsidePatient(h, [&](int k) {
    return ReadIdentXmlValue(*lines, QLatin1String(kXmlFields[k].parent), QLatin1String(kXmlFields[k].child), blank);
  });
  // The lookups follow the fields, so they are never longer than the field.
  state.LookupName = UpperLookup(FixedFieldToTrimmedString(h.PatientName));
  state.LookupFirstName = UpperLookup(FixedFieldToTrimmedString(h.PatientFirstName));
  state.LookupBirthDate = UpperLookup(FixedFieldToTrimmedString(h.PatientBirthDate));
  state.LookupNumber = UpperLookup(FixedFieldToTrimmedString(h.PatientNumber));
}

void LoadFromTextFile(AppState& state) {
  const std::optional<QStringList> lines = OutsideFileLines(state.currentDir.Resolve(state.settings.PathTxt));
  if (!lines) return;
  StoreOutsidePatient(state.EcgHeader,
                      [&](int k) { return k < lines->size() ? TrimLeftText((*lines)[k]) : QString(); });
}

}  // namespace

QStringList PatientArguments(const QStringList& args) {
  if (ParseCommandLine(args).form != CommandLineForm::PatientFields) return {};
  return args;
}

void LoadInterfacePatient(AppState& state) {
  state.EcgArgument = 0;
  const QStringList& args = state.Arguments;
  if (!args.isEmpty()) {
    if (HasEcgArgument(args)) {
      state.EcgArgument = 1;
    } else {
      // Taken whatever the interface mode says. "SetPos n" (the sibling
      // program selecting a row) is no patient and gives nothing here.
      const QStringList patient = PatientArguments(args);
      auto& h = state.EcgHeader;
      if (patient.size() > 0) { state.LookupName = patient[0]; StrToFixedField(patient[0], h.PatientName); }
      if (patient.size() > 1) { state.LookupFirstName = patient[1]; StrToFixedField(patient[1], h.PatientFirstName); }
      if (patient.size() > 2) { state.LookupBirthDate = patient[2]; StrToFixedField(patient[2], h.PatientBirthDate); }
      if (patient.size() > 3) { state.LookupNumber = patient[3]; StrToFixedField(patient[3], h.PatientNumber); }
    }
  }
  if (state.EcgArgument != 0) return;
  // Vantrel16 has no interface setting: it reads ident.xml whenever present
  // and has no text-file interface.
  if (state.Profile().alwaysReadsIdentXml || state.settings.Interfacing == kInterfaceXml) {
    LoadFromIdentXml(state);
  } else if (state.settings.Interfacing == kInterfaceTextFile) {
    LoadFromTextFile(state);
  }
}

QString DecodeOutsideText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
  const QString declared = DeclaredEncoding(bytes);
  if (declared == QLatin1String("utf-8") || declared == QLatin1String("utf8")) {
    return QString::fromUtf8(bytes);  // invalid sequences become U+FFFD, stored as "?"
  }
  if (declared == QLatin1String("windows-1252") || declared == QLatin1String("cp1252") ||
      declared == QLatin1String("iso-8859-1") || declared == QLatin1String("latin1") ||
      declared == QLatin1String("us-ascii")) {
    return FromWindows1252(bytes);
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return FromWindows1252(bytes);
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << text.mid(start, i - start);
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

QString ReadIdentXmlValue(const QStringList& lines, const QString& parent, const QString& child,
                          const QString& notFound) {
  const QString parentOpen = QLatin1Char('<') + parent + QLatin1Char('>');
  const QString childOpen = QLatin1Char('<') + child + QLatin1Char('>');
  const QString childClose = QStringLiteral("</") + child + QLatin1Char('>');
  bool parentSeen = false;
  for (const QString& raw : lines) {
    const QString line = TrimLeftText(raw);
    if (line.contains(parentOpen)) parentSeen = true;
    if (!parentSeen) continue;
    const qsizetype at = line.indexOf(childOpen);
    if (at < 0) continue;
    // The value ends at the child's closing tag wherever the line has it, so
    // blanks or other tags after it do not become part of the name.
    const qsizetype from = at + childOpen.size();
    const qsizetype end = line.indexOf(childClose, from);
    return end < 0 ? QString() : line.mid(from, end - from);
  }
  return notFound;
}

QString IdentXmlPath(const AppState& state) {
  const QString workDir = FolderHostPath(state.settings.WorkDir);
  if (workDir.isEmpty()) return {};
  return MapWindowsPath(QLatin1String(kIdentXmlFileName), workDir);
}

QString ReadIdentXmlValue(const AppState& state, const QString& parent, const QString& child,
                          const QString& notFound) {
  const QString path = IdentXmlPath(state);
  if (path.isEmpty() || !FileExists(path)) return notFound;
  return ReadIdentXmlValue(ReadOutsideTextFile(path), parent, child, notFound);
}

QStringList ReadOutsideTextFile(const QString& hostPath) {
  return SplitLines(DecodeOutsideText(ReadWholeFile(hostPath, kTextFileSizeLimit)));
}

PatientTexts PatientWindowTexts(const AppState& state) {
  PatientTexts texts;
  const QStringList args = PatientArguments(state.Arguments);
  if (args.size() >= 2) {
    for (int k = 0; k < 4; ++k) texts[k] = k < args.size() ? args[k] : QString();
  } else {
    const auto& h = state.EcgHeader;
    texts = {FixedFieldToString(h.PatientName), FixedFieldToString(h.PatientFirstName),
             FixedFieldToString(h.PatientBirthDate), FixedFieldToString(h.PatientNumber)};
  }
  for (QString& t : texts) t = TrimText(t);
  return texts;
}

void AcceptPatientTexts(AppState& state, PatientTexts& texts) {
  state.DialogCancelled = 0;
  for (QString& t : texts) {
    if (t.isEmpty()) t = QStringLiteral("_");
  }
  auto& h = state.EcgHeader;
  StrToFixedField(TrimText(texts[0]), h.PatientName);
  StrToFixedField(TrimText(texts[1]), h.PatientFirstName);
  StrToFixedField(TrimText(texts[2]), h.PatientBirthDate);
  StrToFixedField(TrimText(texts[3]), h.PatientNumber);
}

void UseNewRecordingGeneration(AppState& state) {
  if (const int ecgType = state.Profile().newRecordingEcgType; ecgType >= 0) state.settings.EcgType = ecgType;
}

QString NameFilePath(const AppState& state) {
  return state.currentDir.Resolve(QLatin1String(kNameFileName));
}

void WriteNameFile(const AppState& state) {
  const auto& h = state.EcgHeader;
  WriteTextLines(NameFilePath(state),
                 {FixedFieldToTrimmedString(h.PatientName), FixedFieldToTrimmedString(h.PatientFirstName),
                  FixedFieldToTrimmedString(h.PatientBirthDate),
                  FixedFieldToTrimmedString(h.PatientNumber)});
}

PatientTexts ReadNameFile(const AppState& state) {
  PatientTexts texts;
  const QString path = NameFilePath(state);
  if (!FileExists(path)) return texts;
  const QStringList lines = ReadTextLines(path);
  for (int k = 0; k < 4 && k < lines.size(); ++k) texts[k] = lines[k];
  return texts;
}

void SaveInterfaceSettings(const QString& pathTxt, int interfacing, bool indexeren) {
  SettingValues values = {{kKeyPathTxt, pathTxt}};
  if (interfacing >= 0) values.append({kKeyInterfacing, interfacing});
  values.append({kKeyIndexeren, indexeren ? 1 : 0});
  WriteSettings(values);
}

QString InterfaceManualPath(const Settings& settings) {
  const QString workDir = FolderHostPath(settings.WorkDir);
  if (workDir.isEmpty()) return {};
  return MapWindowsPath(QStringLiteral("Interface") + QString::number(settings.Taal) + QStringLiteral(".pdf"),
                        workDir);
}

}  // namespace vantrel
