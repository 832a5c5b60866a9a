/*
 * Writes one PDF page to a file in the current directory and handles the settings, file names and
 * messages around that. ExportPdf checks things in a fixed order: the password, the length of the
 * footer address, the target path, whether the name belongs to the program, and whether a non-PDF
 * file would be replaced. Only then does it open the document, let the caller's drawPage fill it,
 * close it and hand it to the desktop viewer. The result comes back as a PdfExportResult, which
 * ShowPdfExportOutcome turns into a message and a bool. Helpers turn patient and recording names
 * into portable file names, and let the user edit pen widths and colours.
 */
#include "output/pdf_export.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <QDir>
#include <QFileInfo>
#include <QList>

#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/modal_result.h"
#include "platform/paths.h"
#include "platform/shell_service.h"
#include "platform/text_compare.h"
#include "platform/text_trim.h"
#include "core/language.h"
#include "core/patient_interface.h"
#include "core/settings.h"
#include "analysis/comparator.h"
#include "analysis/comparator_calibration.h"
#include "output/page_footer.h"
#include "output/page_report.h"

namespace vantrel {
namespace {

// "File does exist in destination, overwrite ?"
constexpr int kReplaceQuestionText = 240;

// The longest file name Linux file systems take, in bytes.
constexpr int kMaxFileNameBytes = 255;

// The characters of a name that may stand in a file name here and on Windows.
QString SafeNameCharacters(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Drops control characters (C0, DEL and C1), every surrogate code unit and the replacement
    // character. Because surrogates are dropped, any character outside the Basic Multilingual
    // Plane disappears from the name.
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || c.isSurrogate() || u == 0xFFFD) continue;
    // Characters reserved in Windows names become underscores, so "a/b:c" becomes "a_b_c".
    if (QStringLiteral("/\\:*?\"<>|").contains(c)) {
      out += QLatin1Char('_');
    } else {
      out += c;
    }
  }
  return out;
}

// The recording's file name without its last four characters (".ecg").
QString RecordingStem(const QString& ecgFile) { return ecgFile.left(std::max<qsizetype>(0, ecgFile.size() - 4)); }

// A stem made into a safe file name with ".pdf".
QString SafePdfFileName(const QString& rawStem) {
  QString stem = SafeNameCharacters(rawStem);
  while (!stem.isEmpty() && (stem[0] == QLatin1Char('.') || stem[0] == QLatin1Char(' '))) stem.remove(0, 1);
  // Leading dots and blanks have already been stripped, so a stem that IsWindowsDeviceName reports
  // gets a leading underscore.
  if (IsWindowsDeviceName(stem)) stem.prepend(QLatin1Char('_'));
  const QString extension = QStringLiteral(".pdf");
  while (!stem.isEmpty() && (stem + extension).toUtf8().size() > kMaxFileNameBytes) stem.chop(1);
  // The loop above chops characters until the UTF-8 form of stem plus ".pdf" fits in 255 bytes; a
  // stem left empty still yields ".pdf".
  return stem + extension;
}

}  // namespace

PdfSettings ReadPdfSettings() {
  const IniFile ini(QString::fromLatin1(kSettingsFileName));
  PdfSettings s;
  s.PDFGridcolor = ReadIntegerSetting(ini, kKeyPdfGridcolor);
  s.PDFSignalcolor = ReadIntegerSetting(ini, kKeyPdfSignalcolor);
  s.PDFSignalpen = ReadIntegerSetting(ini, kKeyPdfSignalpen);
  s.PDFGridpen = ReadIntegerSetting(ini, kKeyPdfGridpen);
  return s;
}

void WritePdfSettings(const PdfSettings& s) {
  // All four PDF values are handed to WriteSettings in a single call.
  WriteSettings({{kKeyPdfGridcolor, s.PDFGridcolor},
                 {kKeyPdfGridpen, s.PDFGridpen},
                 {kKeyPdfSignalcolor, s.PDFSignalcolor},
                 {kKeyPdfSignalpen, s.PDFSignalpen}});
}

PdfColor PdfColorOf(int color) {
  // The colour integer holds red in the low byte, green in the next and blue in the third, each
  // scaled to 0..1; 0x0000FF gives red 1, green 0, blue 0.
  const auto byte = [color](int shift) { return ((static_cast<unsigned>(color) >> shift) & 0xFFu) / 255.0; };
  return PdfColor{byte(0), byte(8), byte(16)};
}

// The trimmed surname and first name are joined to the recording's stem with underscores: "Smith",
// "Ann" and "R1.ecg" give "Smith_Ann_R1.pdf".
QString PdfDefaultFileName(const QString& patientName, const QString& firstName, const QString& ecgFile) {
  return SafePdfFileName(TrimText(patientName) + QLatin1Char('_') + TrimText(firstName) + QLatin1Char('_') +
                         RecordingStem(ecgFile));
}

QString PdfRecordingFileName(const QString& ecgFile) {
  const QString name = SafePdfFileName(RecordingStem(ecgFile));
  // No stem left: the box stays empty and the window's default name applies.
  return name == QLatin1String(".pdf") ? QString() : name;
}

int PenWidthFromText(const QString& text) { return IntegerOfText(text); }

void ChoosePdfColor(int& color) {
  // A cancelled colour dialog returns no value and leaves color as it was.
  if (const std::optional<int> chosen = Dialogs().ChooseColor(color)) color = *chosen;
}

void AskPdfPen(int& pen, const QString& caption, const QString& prompt) {
  // pen always takes the value IntegerOfText reads from the text the box returns, with the current
  // width offered as the starting text.
  pen = PenWidthFromText(Dialogs().InputBox(caption, prompt, QString::number(pen)));
}

QString PdfExportPath(const CurrentDirectory& currentDir, const PdfExportRequest& request) {
  // A typed name takes precedence over the default; if Resolve returns an empty path, ExportPdf
  // treats that as an error.
  const QString name = request.fileNameText.isEmpty() ? request.defaultName : request.fileNameText;
  return currentDir.Resolve(name);
}

bool IsProgramFileName(const QString& fileName) {
  // Recordings and the index are refused first. The remaining checks compare the name, ignoring
  // case, against the fixed names, the protocol file of each of the four languages, and every
  // calibration list.
  if (IsRecordingOrIndexName(fileName)) return true;
  const auto same = [&fileName](const QString& kept) { return CompareWithoutCase(fileName, kept) == 0; };
  const QString kept[] = {
      QLatin1String(kSettingsFileName),
      QLatin1String(kReportFileName),
      QStringLiteral("Protocol.xml"),
      QStringLiteral("Personal.txt"),
      QLatin1String(kNameFileName),
      QLatin1String(kIdentXmlFileName),
      QStringLiteral("Data.txt"),
      QStringLiteral("protocol.ini"),
      QFileInfo(QDir::fromNativeSeparators(QString::fromLatin1(kNormalisationFile))).fileName(),
      QStringLiteral("Upload.ini"),
      QStringLiteral("put_pgm.log"),
  };
  if (std::any_of(std::begin(kept), std::end(kept), same)) return true;
  for (int taal = 1; taal <= 4; ++taal) {
    if (same(DefaultProtocolFile(taal))) return true;
  }
  for (int block = 0; block < kCalibrationLists; ++block) {
    if (same(CalibrationListName(block))) return true;
  }
  return false;
}

QString PdfNameRefusedText(int taal, const QString& name) {
  switch (taal) {
    case 1:
      return QStringLiteral("\"%1\" is een bestand van het programma (een opname, de index, of een instellingen- of "
                            "rapportbestand). Kies een andere naam voor het PDF-bestand.")
          .arg(name);
    case 2:
      return QStringLiteral("\"%1\" ist eine Datei des Programms (eine Aufnahme, der Index oder eine Einstellungs- "
                            "oder Berichtsdatei). Bitte wählen Sie einen anderen Namen für die PDF-Datei.")
          .arg(name);
    case 4:
      return QStringLiteral("\"%1\" est un fichier du programme (un enregistrement, l'index, ou un fichier de "
                            "réglages ou de rapport). Choisissez un autre nom pour le fichier PDF.")
          .arg(name);
    default:
      return QStringLiteral("\"%1\" is a file the program keeps (a recording, the index, or a settings or report "
                            "file). Please choose another name for the PDF file.")
          .arg(name);
  }
}

namespace {

// The most the link of a "www." address adds to it.
constexpr qsizetype kLinkSchemeLength = 7;  // "http://"

// The longest web address the footer shows in a PDF file.
qsizetype MaxFooterWebAddressLength() {
  // The footer built with an empty address is the prefix alone. The larger of its length and the 7
  // characters a link adds is subtracted from the PDF string limit, so the address fits both as
  // shown text and as a link target.
  return kPdfMaxStringLength - std::max<qsizetype>(PageFooterText(QString()).size(), kLinkSchemeLength);
}

}  // namespace

bool FooterWebAddressFitsPdf(const QString& address) { return address.size() <= MaxFooterWebAddressLength(); }

QString WebAddressTooLongText(int taal, qsizetype length) {
  QString text;
  switch (taal) {
    case 1:
      text = QStringLiteral("Het webadres in de instellingen (WebAddress in %1) is te lang voor de voettekst van een "
                            "PDF-pagina: %2 tekens, ten hoogste %3. Maak het korter; er is geen PDF-bestand gemaakt.");
      break;
    case 2:
      text = QStringLiteral("Die Webadresse in den Einstellungen (WebAddress in %1) ist zu lang für die Fußzeile einer "
                            "PDF-Seite: %2 Zeichen, höchstens %3. Bitte kürzen Sie sie; es wurde keine PDF-Datei "
                            "erstellt.");
      break;
    case 4:
      text = QStringLiteral("L'adresse web des réglages (WebAddress dans %1) est trop longue pour le pied de page d'un "
                            "PDF : %2 caractères, au plus %3. Raccourcissez-la ; aucun fichier PDF n'a été créé.");
      break;
    case 5:
      text = QStringLiteral("O endereço web das configurações (WebAddress em %1) é demasiado longo para o rodapé de "
                            "uma página PDF: %2 caracteres, no máximo %3. Encurte-o; nenhum ficheiro PDF foi criado.");
      break;
    case 6:
      text = QStringLiteral("La dirección web de la configuración (WebAddress en %1) es demasiado larga para el pie de "
                            "una página PDF: %2 caracteres, como máximo %3. Acórtela; no se ha creado ningún archivo "
                            "PDF.");
      break;
    default:
      text = QStringLiteral("The web address in the settings (WebAddress in %1) is too long for the footer of a PDF "
                            "page: %2 characters, at most %3. Please shorten it; no PDF file was made.");
      break;
  }
  // The arguments fill %1, %2 and %3 in turn: the settings file name, the address's length, and
  // the limit.
  return text.arg(QLatin1String(kSettingsFileName)).arg(length).arg(MaxFooterWebAddressLength());
}

namespace {

// Whether the file at path begins as every PDF file does.
bool IsPdfFile(const QString& path) {
  try {
    BinaryFile file(path, BinaryFile::Mode::Read);
    char head[5] = {};
    // A file counts as a PDF only if its first five bytes are "%PDF-"; a shorter file, or one that
    // cannot be opened, does not.
    return file.ReadUpTo(head, sizeof head) == qint64(sizeof head) && std::memcmp(head, "%PDF-", sizeof head) == 0;
  } catch (const PlatformError&) {
    return false;
  }
}

// Refused or Declined when the file at path must not or shall not be
// replaced; Written when the export may go on.
PdfExportResult::Outcome CheckPdfTarget(const QString& path, const QString& shown, int taal, QString* refusal) {
  const QFileInfo info(path);
  // The canonical path resolves symbolic links, so a name that points at a program file through a
  // link is refused too.
  const QString target = info.exists() ? info.canonicalFilePath() : QString();
  if (IsProgramFileName(info.fileName()) || (!target.isEmpty() && IsProgramFileName(QFileInfo(target).fileName()))) {
    *refusal = PdfNameRefusedText(taal, shown);
    return PdfExportResult::Outcome::Refused;
  }
  // An existing PDF is replaced without asking; any other existing file is replaced only after a
  // Yes.
  if (FileExists(path) && !IsPdfFile(path)) {
    const QString question = StringText(StringId(kReplaceQuestionText, taal));
    if (Dialogs().MessageDlg(question, MsgKind::Confirmation, mbYesNo) != mrYes) return PdfExportResult::Outcome::Declined;
  }
  return PdfExportResult::Outcome::Written;
}

}  // namespace

PdfExportResult ExportPdf(PdfWriter& writer, const CurrentDirectory& currentDir, const PdfExportRequest& request,
                          const std::function<void(PdfWriter&)>& drawPage) {
  PdfExportResult result;
  // A ticked password box with no password stops before anything is read or written.
  if (request.passwordChecked && request.password.isEmpty()) {
    result.outcome = PdfExportResult::Outcome::PasswordMissing;
    return result;
  }
  try {
    const QString address = FooterWebAddress();
    // The address is checked before the target is examined or opened, so a too-long address never
    // gets as far as writing.
    if (!FooterWebAddressFitsPdf(address)) {
      result.outcome = PdfExportResult::Outcome::Failed;
      result.error = WebAddressTooLongText(request.taal, address.size());
      return result;
    }
    const QString path = PdfExportPath(currentDir, request);
    const QString shown = request.fileNameText.isEmpty() ? request.defaultName : request.fileNameText;
    // An empty path becomes an InOutError, which the handler below reports as a failure with this
    // message.
    if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot create file \"%1\"").arg(shown));
    result.outcome = CheckPdfTarget(path, shown, request.taal, &result.error);
    // Refused and Declined return before BeginDocument, so there is no document to abort.
    if (result.outcome != PdfExportResult::Outcome::Written) return result;
    PdfDocumentOptions options;
    options.fileName = path;
    options.title = request.title;
    options.compress = true;
    if (request.passwordChecked) options.userPassword = request.password;
    options.autoLinks = true;
    writer.BeginDocument(options);
    writer.SetPageWidth(kPdfPageWidth);
    writer.SetPageHeight(kPdfPageHeight);
    drawPage(writer);
    writer.EndDocument();
    result.outcome = PdfExportResult::Outcome::Written;
    result.path = path;
  } catch (const PlatformError& e) {
    // A failure in the checks above or during drawing aborts the writer and returns at once, so
    // the viewer is not opened.
    writer.AbortDocument();
    result.outcome = PdfExportResult::Outcome::Failed;
    result.error = e.Message();
    return result;
  } catch (const std::exception& e) {
    writer.AbortDocument();
    result.outcome = PdfExportResult::Outcome::Failed;
    result.error = QString::fromLocal8Bit(e.what());
    return result;
  }
  // The viewer is a convenience: a desktop without one leaves the file as it is.
  Shell().OpenDocument(result.path);
  return result;
}

QString PdfPasswordMissingText(int taal) {
  switch (taal) {
    case 1: return QStringLiteral("Geef een paswoord in, of vink het paswoord uit.");
    case 2: return QStringLiteral("Bitte ein Passwort eingeben oder den Passwortschutz ausschalten.");
    case 4: return QStringLiteral("Entrez un mot de passe, ou décochez la protection.");
    default: return QStringLiteral("Please type a password, or untick the password box.");
  }
}

bool ShowPdfExportOutcome(const PdfExportResult& result, int taal) {
  switch (result.outcome) {
    case PdfExportResult::Outcome::PasswordMissing:
      Dialogs().MessageDlg(PdfPasswordMissingText(taal), MsgKind::Warning, mbOK);
      return false;
    case PdfExportResult::Outcome::Refused:
      Dialogs().MessageDlg(result.error, MsgKind::Warning, mbOK);
      return false;
    case PdfExportResult::Outcome::Declined:
      return false;
    case PdfExportResult::Outcome::Failed:
      Dialogs().ShowMessage(result.error);
      // Failed returns true, as Written does. False comes back only for a missing password, a
      // refused name or a declined replacement.
      return true;
    case PdfExportResult::Outcome::Written:
      return true;
  }
  // Reached only for a value outside the listed outcomes.
  return true;
}

}  // namespace vantrel
