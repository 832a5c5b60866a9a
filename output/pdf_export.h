#pragma once
// What the PDF windows share: their four settings, the colour conversion, the
// default file name, the pen texts and the export frame around a layout's
// drawing.

#include <functional>

#include <QString>

#include "platform/paths.h"
#include "platform/pdf_writer.h"
#include "core/settings_keys.h"

namespace vantrel {

// Pages of every PDF layout, in units of 1/72 inch: 280 × 200 mm of ECG
// paper at 24 units a millimetre.
inline constexpr int kPdfPageWidth = 6720;
inline constexpr int kPdfPageHeight = 4800;

// The keys of section SETUP of Vantrel32.ini, named as the file names them.
// Each window keeps its own copy: read when it is created, changed by its
// buttons, written back only by its Quit button.
struct PdfSettings {
  int PDFGridcolor = kKeyPdfGridcolor.number;      // 0x00BBGGRR; 32000: red 0, green 125, blue 0
  int PDFSignalcolor = kKeyPdfSignalcolor.number;  // 255: red
  int PDFSignalpen = kKeyPdfSignalpen.number;      // trace width, page units
  int PDFGridpen = kKeyPdfGridpen.number;          // grid width, page units
  bool operator==(const PdfSettings&) const = default;
};

// A missing key, or one that is no integer, gives its default.
PdfSettings ReadPdfSettings();
// Writes PDFGridcolor, PDFGridpen, PDFSignalcolor and PDFSignalpen, in that
// order, in one rewrite. Throws InOutError when the file cannot be written.
void WritePdfSettings(const PdfSettings& settings);

// A colour value 0x00BBGGRR as a PDF colour (each byte / 255).
PdfColor PdfColorOf(int color);

// The proposed file name: the trimmed patient name, "_", the trimmed first
// name, "_", the recording's file name without its last four characters,
// ".pdf". It names a file in the recording's folder and nowhere else:
// "/", "\" and the characters Windows refuses in names become "_", control
// characters go, leading dots and blanks go (no hidden file), a Windows
// device name ("CON", "LPT1", ...) as the stem gets a "_" in front, and the
// name is cut to 255 bytes, its ".pdf" kept. Letters with accents stay.
QString PdfDefaultFileName(const QString& patientName, const QString& firstName, const QString& ecgFile);
// The long-recording windows' proposal: the recording's file name without
// its last four characters, ".pdf", made safe by the same rules; empty
// when no character of the name is left.
QString PdfRecordingFileName(const QString& ecgFile);

// The integer of a pen box's text; ConvertError ("'abc' is not a valid
// integer value") when it is none. Any integer is taken: the writer keeps the
// file valid whatever the width (see PdfLineWidthInFile).
int PenWidthFromText(const QString& text);

// A colour button: the colour dialog preset with `color`; a confirmed choice
// replaces it, Cancel keeps it.
void ChoosePdfColor(int& color);
// A pen button: the input box with its caption, prompt and the current width;
// the text it returns becomes the width (PenWidthFromText: ConvertError and
// the width kept when it is no integer; Cancel returns the preset text).
void AskPdfPen(int& pen, const QString& caption, const QString& prompt);

// What a PDF window's export button asks for.
struct PdfExportRequest {
  QString fileNameText;  // the file-name box as typed
  QString defaultName;   // used when the box is empty ("Ecg1.pdf")
  QString title;         // the document's title ("Print")
  bool passwordChecked = false;
  QString password;
  int taal = 3;  // language of the question and the refusal
};

struct PdfExportResult {
  enum class Outcome {
    Written,
    Failed,
    PasswordMissing,
    Refused,   // the name is a file of the programs; nothing written
    Declined,  // an existing file that is no PDF, and the user kept it
  };
  Outcome outcome = Outcome::Failed;
  QString path;   // host path of the file (Written)
  QString error;  // the failure's own message (Failed), the refusal (Refused)
};

// True for the name of a file the programs keep, which no PDF may replace:
// a recording (".ecg"), the index MIJNPAT, the settings, report, patient,
// conclusion-protocol, comparator and upload files; any case.
bool IsProgramFileName(const QString& fileName);
// The refusal of such a name, by Taal.
QString PdfNameRefusedText(int taal, const QString& name);

// Whether the footer of a PDF page can show the web address: the footer
// (PageFooterText) and the address's link, "http://" and all, each fit one
// PDF string (kPdfMaxStringLength).
bool FooterWebAddressFitsPdf(const QString& address);
// What an export says of an address that does not fit, by Taal (1 to 6,
// English for any other): it names the setting and its length.
QString WebAddressTooLongText(int taal, qsizetype length);

// The file the request names: the box's text (or the default) resolved
// against the current directory, which is the recording's folder. Empty when
// the name cannot be mapped (it climbs out of the prefix).
QString PdfExportPath(const CurrentDirectory& currentDir, const PdfExportRequest& request);

// The export frame: begins a compressed document (protected when the
// password box is ticked), sets the page to 6720 × 4800, runs drawPage, ends
// the document and has the desktop open the file. Before anything is drawn,
// a name that is a file of the programs (IsProgramFileName, also where the
// name is a link to one) is refused with a message (Refused), and an
// existing file that is no PDF is replaced only after the user says Yes to
// text 240 (else Declined); an existing PDF is replaced. Any failure aborts the
// document, so no partial file is left and an earlier file of that name
// stays as it was, and comes back as Failed with its message. A ticked
// password box with an empty password writes nothing (PasswordMissing). The
// password goes into no message and no file but the encrypted document. A
// web address of the settings too long for the pages' footer
// (FooterWebAddressFitsPdf) writes nothing either: Failed with
// WebAddressTooLongText, before the name is looked at.
PdfExportResult ExportPdf(PdfWriter& writer, const CurrentDirectory& currentDir, const PdfExportRequest& request,
                          const std::function<void(PdfWriter&)>& drawPage);

// The warning for a ticked password box with no password, by Taal.
QString PdfPasswordMissingText(int taal);

// Tells the user what an export came to: the warning of a missing password
// or the refusal of the name (false: nothing was tried, the window waits for
// the password or another name; also after Declined) or the failure's own
// message (true, as after a written file).
bool ShowPdfExportOutcome(const PdfExportResult& result, int taal);

}  // namespace vantrel
