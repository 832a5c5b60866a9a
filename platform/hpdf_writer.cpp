/*
 * Builds PDF documents through libharu, page by page. BeginDocument makes an in-memory document
 * with its first page; the drawing and text calls work on the current page, with page y counted
 * downward from the top and turned into PDF's upward y by Document::Y. EndDocument reads the
 * finished bytes out of libharu's stream, has qpdf encrypt them with AES-256 when a user password
 * was given, and writes the file in one atomic write. All state sits in the one Document the
 * writer holds, reached through Doc(), and each libharu call is followed by Check, which turns a
 * recorded error into a thrown PlatformError.
 */
#include "platform/hpdf_writer.h"

#include <algorithm>
#include <array>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <hpdf.h>
#include <qpdf/qpdf-c.h>

#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/font_style.h"
#include "platform/paths.h"
#include "platform/shared_library.h"
#include "platform/text_codec.h"

namespace vantrel {

namespace {

[[noreturn]] void Fail(const QString& what) { throw PlatformError(QStringLiteral("PDF: ") + what); }

// The standard face for a face name and style bits.
const char* StandardFontName(const QString& name, int style) {
  const bool bold = (style & kFontBold) != 0;
  const bool italic = (style & kFontItalic) != 0;
  const QString face = name.trimmed().toLower();
  // The style bits pick one of four names as bold + 2 × italic: "Times New Roman" bold and italic
  // gives index 3, "Times-BoldItalic"; any face not starting with courier or times, "Arial"
  // included, becomes Helvetica.
  if (face.startsWith(QLatin1String("courier"))) {
    static const std::array<const char*, 4> courier = {"Courier", "Courier-Bold", "Courier-Oblique",
                                                       "Courier-BoldOblique"};
    return courier[(bold ? 1 : 0) + (italic ? 2 : 0)];
  }
  if (face.startsWith(QLatin1String("times"))) {
    static const std::array<const char*, 4> times = {"Times-Roman", "Times-Bold", "Times-Italic",
                                                     "Times-BoldItalic"};
    return times[(bold ? 1 : 0) + (italic ? 2 : 0)];
  }
  static const std::array<const char*, 4> helvetica = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                       "Helvetica-BoldOblique"};
  return helvetica[(bold ? 1 : 0) + (italic ? 2 : 0)];
}

// A password nobody is told: the owner's, which only lifts the permissions
// (all allowed anyway).
std::string RandomOwnerPassword() {
  std::string owner;
  // Four 64-bit system random numbers written in base 36, up to 13 characters each, are joined;
  // the password is kept nowhere, so only qpdf ever sees it.
  for (int i = 0; i < 4; ++i) owner += QString::number(QRandomGenerator::system()->generate64(), 36).toStdString();
  return owner;
}

// qpdf, opened the first time a document is encrypted (see
// shared_library.h).
struct QpdfLibrary {
  decltype(&::qpdf_init) init = nullptr;
  decltype(&::qpdf_cleanup) cleanup = nullptr;
  decltype(&::qpdf_set_suppress_warnings) suppress_warnings = nullptr;
  decltype(&::qpdf_read_memory) read_memory = nullptr;
  decltype(&::qpdf_init_write_memory) init_write_memory = nullptr;
  decltype(&::qpdf_set_r6_encryption_parameters2) set_r6_encryption_parameters = nullptr;
  decltype(&::qpdf_write) write = nullptr;
  decltype(&::qpdf_get_buffer_length) get_buffer_length = nullptr;
  decltype(&::qpdf_get_buffer) get_buffer = nullptr;
  decltype(&::qpdf_get_error) get_error = nullptr;
  decltype(&::qpdf_get_error_full_text) get_error_full_text = nullptr;
  QString error;  // why it could not be opened; empty when it was
};

const QpdfLibrary& Qpdf() {
  const auto resolve = [](QLibrary& library, QpdfLibrary& q) {
    ResolveFunction(library, "qpdf_init", &q.init, &q.error);
    ResolveFunction(library, "qpdf_cleanup", &q.cleanup, &q.error);
    ResolveFunction(library, "qpdf_set_suppress_warnings", &q.suppress_warnings, &q.error);
    ResolveFunction(library, "qpdf_read_memory", &q.read_memory, &q.error);
    ResolveFunction(library, "qpdf_init_write_memory", &q.init_write_memory, &q.error);
    ResolveFunction(library, "qpdf_set_r6_encryption_parameters2", &q.set_r6_encryption_parameters, &q.error);
    ResolveFunction(library, "qpdf_write", &q.write, &q.error);
    ResolveFunction(library, "qpdf_get_buffer_length", &q.get_buffer_length, &q.error);
    ResolveFunction(library, "qpdf_get_buffer", &q.get_buffer, &q.error);
    ResolveFunction(library, "qpdf_get_error", &q.get_error, &q.error);
    ResolveFunction(library, "qpdf_get_error_full_text", &q.get_error_full_text, &q.error);
  };
  // A function-local static: the library is loaded and resolved on the first call only, and its
  // result, a failure included, stays for the life of the process.
  static const QpdfLibrary qpdf = LoadFunctionTable<QpdfLibrary>(VANTREL_QPDF_LIBRARY, resolve);
  return qpdf;
}

QByteArray EncryptAes256(const QByteArray& plain, const QString& userPassword) {
  const QpdfLibrary& lib = Qpdf();
  // A non-empty error means the table cannot be relied on, so none of its functions is called.
  if (!lib.error.isEmpty()) Fail(QStringLiteral("the document could not be encrypted (%1)").arg(lib.error));
  qpdf_data pdf = lib.init();
  // The destructor runs on every way out, also when failed throws, so the qpdf handle is always
  // released; pdf is held by reference because qpdf_cleanup takes its address.
  struct Cleanup {
    const QpdfLibrary& lib;
    qpdf_data& pdf;
    ~Cleanup() { lib.cleanup(&pdf); }
  } cleanup{lib, pdf};
  // The first error the library recorded, as its text.
  const auto failed = [&](QPDF_ERROR_CODE code) {
    // qpdf codes are bit sets; only the error bit stops the encryption, warnings are let through.
    if ((code & QPDF_ERRORS) == 0) return;
    const qpdf_error error = lib.get_error(pdf);
    const QString text = error != nullptr ? QString::fromLocal8Bit(lib.get_error_full_text(pdf, error)) : QString();
    Fail(QStringLiteral("the document could not be encrypted (%1)").arg(text));
  };
  lib.suppress_warnings(pdf, QPDF_TRUE);
  // The name "document" only labels qpdf's messages; the input is not encrypted, so no password is
  // passed.
  failed(lib.read_memory(pdf, "document", plain.constData(), static_cast<unsigned long long>(plain.size()), nullptr));
  failed(lib.init_write_memory(pdf));
  const std::string user = userPassword.toUtf8().toStdString();
  const std::string owner = RandomOwnerPassword();
  // Every permission flag is true and printing is full, so the owner password restricts nothing;
  // the last true also encrypts the metadata.
  lib.set_r6_encryption_parameters(pdf, user.c_str(), owner.c_str(), QPDF_TRUE, QPDF_TRUE, QPDF_TRUE, QPDF_TRUE,
                                   QPDF_TRUE, QPDF_TRUE, qpdf_r3p_full, QPDF_TRUE);
  failed(lib.write(pdf));
  // The buffer belongs to qpdf and is freed by Cleanup; QByteArray copies it before that
  // destructor runs at return.
  return QByteArray(reinterpret_cast<const char*>(lib.get_buffer(pdf)),
                    static_cast<qsizetype>(lib.get_buffer_length(pdf)));
}

// Web addresses in a line of text: from "http://", "https://" or "www." to
// the next blank.
const QRegularExpression& WebAddressPattern() {
  static const QRegularExpression pattern(QStringLiteral("(?:https?://|www\\.)\\S+"),
                                          QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

}  // namespace

// One document being built; it owns the libharu document, which frees the page and font handles
// with it.
struct HpdfWriter::Document {
  HPDF_Doc pdf = nullptr;
  HPDF_Page page = nullptr;
  HPDF_Font font = nullptr;
  double fontSize = 0;
  PdfDocumentOptions options;
  // Set by every drawing call; SetPageWidth and SetPageHeight refuse to run once it is true.
  bool pageDrawn = false;  // something was drawn on the current page
  double height = 0;       // of the current page, kept here: libharu looks it up in the page's box

  ~Document() {
    if (pdf != nullptr) HPDF_Free(pdf);
  }

  // Throws when libharu has recorded an error, and clears it.
  void Check(const char* what) {
    // The error is reset before the throw, so later calls on the same document do not report it
    // again; the code shows as four hex digits, as in 0x1025.
    const HPDF_STATUS error = HPDF_GetError(pdf);
    if (error == HPDF_OK) return;
    const HPDF_STATUS detail = HPDF_GetErrorDetail(pdf);
    HPDF_ResetError(pdf);
    Fail(QStringLiteral("%1 failed (error 0x%2, %3)").arg(QLatin1String(what)).arg(error, 4, 16, QLatin1Char('0')).arg(detail));
  }

  // PDF's y of a page y.
  double Y(int y) const { return height - y; }
  // MoveTo, LineTo and Rectangle open a path; it stays in this mode until stroked, filled or
  // ended.
  bool InPath() const { return HPDF_Page_GetGMode(page) == HPDF_GMODE_PATH_OBJECT; }

  void AddPage() {
    page = HPDF_AddPage(pdf);
    Check("adding a page");
    height = HPDF_Page_GetHeight(page);
    pageDrawn = false;  // the font stays: it belongs to the document
  }

  // A link over each web address of a text whose baseline starts at (x, baseline).
  void LinkWebAddresses(const QString& text, double x, double baseline) {
    // Font metrics are in thousandths of the size: an ascent of 700 at size 10 is 7 points above
    // the baseline.
    const double ascent = HPDF_Font_GetAscent(font) * fontSize / 1000.0;
    const double descent = HPDF_Font_GetDescent(font) * fontSize / 1000.0;  // negative
    QRegularExpressionMatchIterator it = WebAddressPattern().globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch match = it.next();
      // Widths are measured in the page's current font, which TextOut has just set, on the same
      // Windows-1252 bytes it drew, so the link lies over the drawn text.
      const double left = x + HPDF_Page_TextWidth(page, ToWindows1252(text.left(match.capturedStart())).constData());
      // Only the part on the page can be clicked; PDF numbers end at 32767.
      const double right =
          std::min(left + HPDF_Page_TextWidth(page, ToWindows1252(match.captured()).constData()),
                   static_cast<double>(HPDF_Page_GetWidth(page)));
      // An address starting at or past the right edge gives right <= left and gets no link.
      if (right <= left) continue;
      QString uri = match.captured();
      if (uri.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) uri.prepend(QLatin1String("http://"));
      const HPDF_Rect rect = {static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(baseline + descent),
                              static_cast<HPDF_REAL>(right), static_cast<HPDF_REAL>(baseline + ascent)};
      HPDF_Annotation link = HPDF_Page_CreateURILinkAnnot(page, rect, uri.toLatin1().constData());
      Check("adding a link");
      // A border of width 0 keeps the link from drawing a frame around the text.
      HPDF_LinkAnnot_SetBorderStyle(link, 0, 0, 0);
      Check("adding a link");
    }
  }
};

HpdfWriter::HpdfWriter() = default;
HpdfWriter::~HpdfWriter() = default;

// Every page and drawing call goes through here, so each throws when no document is open.
HpdfWriter::Document& HpdfWriter::Doc() const {
  if (!doc_) Fail(QStringLiteral("no document has been begun"));
  return *doc_;
}

bool HpdfWriter::DocumentOpen() const { return doc_ != nullptr; }

void HpdfWriter::BeginDocument(const PdfDocumentOptions& options) {
  // A document still open is dropped unwritten.
  AbortDocument();
  // No password means no encryption; a given but empty one is refused.
  if (options.userPassword && options.userPassword->isEmpty()) {
    Fail(QStringLiteral("an empty password protects nothing"));
  }
  // Found out now rather than after the page is drawn.
  const QString folder = QFileInfo(options.fileName).absolutePath();
  if (!DirectoryExists(folder)) {
    throw InOutError(QStringLiteral("Cannot create file \"%1\": the folder does not exist").arg(WindowsPathOf(options.fileName)));
  }
  // Built locally and moved into doc_ only when every step worked: a throw frees it, and doc_ is
  // already empty.
  auto doc = std::make_unique<Document>();
  doc->options = options;
  doc->pdf = HPDF_New(nullptr, nullptr);
  if (doc->pdf == nullptr) Fail(QStringLiteral("out of memory"));
  if (options.compress) HPDF_SetCompressionMode(doc->pdf, HPDF_COMP_ALL);
  doc->Check("setting the compression");
  if (!options.title.isEmpty()) {
    HPDF_SetInfoAttr(doc->pdf, HPDF_INFO_TITLE, ToWindows1252(options.title).constData());
    doc->Check("setting the title");
  }
  doc->AddPage();
  doc_ = std::move(doc);
}

void HpdfWriter::EndDocument() {
  // The document is gone whatever happens below.
  std::unique_ptr<Document> doc = std::move(doc_);
  if (!doc) Fail(QStringLiteral("no document has been begun"));
  HPDF_SaveToStream(doc->pdf);
  doc->Check("saving the document");
  QByteArray bytes;
  bytes.resize(static_cast<qsizetype>(HPDF_GetStreamSize(doc->pdf)));
  qsizetype done = 0;
  while (done < bytes.size()) {
    // chunk goes in as the room left and comes back as the count read; the loop stops at end of
    // stream or when nothing came.
    HPDF_UINT32 chunk = static_cast<HPDF_UINT32>(bytes.size() - done);
    const HPDF_STATUS status =
        HPDF_ReadFromStream(doc->pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data() + done), &chunk);
    done += chunk;
    if (status == HPDF_STREAM_EOF || chunk == 0) break;
    doc->Check("reading the document");
  }
  // Keeps only the bytes actually read, should fewer come than the stream size.
  bytes.truncate(done);
  if (doc->options.userPassword) bytes = EncryptAes256(bytes, *doc->options.userPassword);
  AtomicWriteFile(doc->options.fileName, bytes);
}

void HpdfWriter::AbortDocument() { doc_.reset(); }

void HpdfWriter::SetPageWidth(int width) {
  Document& d = Doc();
  // Items already drawn were placed with the old height, so resizing afterwards would move them.
  if (d.pageDrawn) Fail(QStringLiteral("the page size is set before anything is drawn"));
  HPDF_Page_SetWidth(d.page, static_cast<HPDF_REAL>(width));
  d.Check("setting the page width");
}

void HpdfWriter::SetPageHeight(int height) {
  Document& d = Doc();
  if (d.pageDrawn) Fail(QStringLiteral("the page size is set before anything is drawn"));
  HPDF_Page_SetHeight(d.page, static_cast<HPDF_REAL>(height));
  d.Check("setting the page height");
  // Read back so Y uses the height libharu stored.
  d.height = HPDF_Page_GetHeight(d.page);
}

// Adding 0.5 rounds to the nearest point: 595.3 gives 595.
int HpdfWriter::PageWidth() const { return static_cast<int>(HPDF_Page_GetWidth(Doc().page) + 0.5f); }
int HpdfWriter::PageHeight() const { return static_cast<int>(HPDF_Page_GetHeight(Doc().page) + 0.5f); }

void HpdfWriter::NewPage() {
  Document& d = Doc();
  // A path left open on the old page is ended unpainted.
  if (d.InPath()) HPDF_Page_EndPath(d.page);
  d.AddPage();
}

void HpdfWriter::MoveTo(int x, int y) {
  Document& d = Doc();
  d.pageDrawn = true;
  HPDF_Page_MoveTo(d.page, x, d.Y(y));
  d.Check("move to");
}

void HpdfWriter::LineTo(int x, int y) {
  Document& d = Doc();
  d.pageDrawn = true;
  HPDF_Page_LineTo(d.page, x, d.Y(y));
  d.Check("line to");
}

void HpdfWriter::Rectangle(int x1, int y1, int x2, int y2) {
  Document& d = Doc();
  d.pageDrawn = true;
  // PDF rectangles start at the lower left; page y grows downward, so the larger y is the bottom:
  // (10,20)-(50,80) on an 842 page starts at PDF (10, 762), 40 wide and 60 high.
  const int left = std::min(x1, x2);
  const int bottom = std::max(y1, y2);
  HPDF_Page_Rectangle(d.page, left, d.Y(bottom), std::abs(x2 - x1), std::abs(y2 - y1));
  d.Check("rectangle");
}

void HpdfWriter::Stroke() {
  Document& d = Doc();
  // libharu paints only in path mode, so without an open path this returns instead of leaving an
  // error for Check.
  if (!d.InPath()) return;
  HPDF_Page_Stroke(d.page);
  d.Check("stroke");
}

void HpdfWriter::FillStroke() {
  Document& d = Doc();
  if (!d.InPath()) return;
  HPDF_Page_FillStroke(d.page);
  d.Check("fill and stroke");
}

void HpdfWriter::EndPath() {
  Document& d = Doc();
  if (!d.InPath()) return;
  HPDF_Page_EndPath(d.page);
  d.Check("end path");
}

void HpdfWriter::SetLineWidth(int width) {
  Document& d = Doc();
  HPDF_Page_SetLineWidth(d.page, static_cast<HPDF_REAL>(PdfLineWidthInFile(width)));
  d.Check("line width");
}

void HpdfWriter::SetStrokeColor(const PdfColor& c) {
  Document& d = Doc();
  // Each component is clamped to 0..1, the range libharu takes.
  HPDF_Page_SetRGBStroke(d.page, static_cast<HPDF_REAL>(std::clamp(c.red, 0.0, 1.0)),
                         static_cast<HPDF_REAL>(std::clamp(c.green, 0.0, 1.0)),
                         static_cast<HPDF_REAL>(std::clamp(c.blue, 0.0, 1.0)));
  d.Check("stroke colour");
}

void HpdfWriter::SetFillColor(const PdfColor& c) {
  Document& d = Doc();
  HPDF_Page_SetRGBFill(d.page, static_cast<HPDF_REAL>(std::clamp(c.red, 0.0, 1.0)),
                       static_cast<HPDF_REAL>(std::clamp(c.green, 0.0, 1.0)),
                       static_cast<HPDF_REAL>(std::clamp(c.blue, 0.0, 1.0)));
  d.Check("fill colour");
}

void HpdfWriter::SetDash(std::span<const int> pattern, int phase) {
  Document& d = Doc();
  // libharu takes at most 8 lengths; an empty pattern passes no array and phase 0, giving a solid
  // line, and a negative phase becomes 0.
  if (pattern.size() > 8) Fail(QStringLiteral("a dash has at most 8 lengths"));
  std::array<HPDF_UINT16, 8> lengths{};
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] < 1 || pattern[i] > HPDF_MAX_DASH_PATTERN) Fail(QStringLiteral("a dash length is 1 to 100"));
    lengths[i] = static_cast<HPDF_UINT16>(pattern[i]);
  }
  HPDF_Page_SetDash(d.page, pattern.empty() ? nullptr : lengths.data(), static_cast<HPDF_UINT>(pattern.size()),
                    pattern.empty() ? 0 : static_cast<HPDF_UINT>(std::max(phase, 0)));
  d.Check("dash");
}

void HpdfWriter::SetFont(const QString& name, int style, int size) {
  Document& d = Doc();
  // WinAnsiEncoding matches the Windows-1252 bytes TextOut and LinkWebAddresses give libharu.
  d.font = HPDF_GetFont(d.pdf, StandardFontName(name, style), "WinAnsiEncoding");
  d.Check("font");
  // The font and size stay on the document and apply on every later page.
  d.fontSize = std::clamp(size, 1, HPDF_MAX_FONTSIZE);
}

void HpdfWriter::TextOut(int x, int y, const QString& text) {
  Document& d = Doc();
  // Text before any SetFont gets "Arial" regular at 10, which StandardFontName makes Helvetica.
  if (d.font == nullptr) SetFont(QStringLiteral("Arial"), kFontRegular, 10);
  if (text.isEmpty()) return;
  d.pageDrawn = true;
  // Text cannot stand inside a path; one left open is dropped.
  if (d.InPath()) HPDF_Page_EndPath(d.page);
  // y is the top of the text; the baseline lies one ascent lower: y 100 at size 10 with ascent 700
  // gives Y(100) − 7.
  const double baseline = d.Y(y) - HPDF_Font_GetAscent(d.font) * d.fontSize / 1000.0;
  HPDF_Page_BeginText(d.page);
  HPDF_Page_SetFontAndSize(d.page, d.font, static_cast<HPDF_REAL>(d.fontSize));
  HPDF_Page_TextOut(d.page, x, static_cast<HPDF_REAL>(baseline), ToWindows1252(text).constData());
  HPDF_Page_EndText(d.page);
  d.Check("text");
  if (d.options.autoLinks) d.LinkWebAddresses(text, x, baseline);
}

namespace {
PdfWriter* g_pdfWriter = nullptr;
}  // namespace

PdfWriter& PdfWriters() {
  static HpdfWriter writer;
  // A writer set through SetPdfWriter takes precedence; the built-in one is made on the first
  // call.
  return g_pdfWriter != nullptr ? *g_pdfWriter : writer;
}

// The pointer is only stored, never deleted here; null brings back the built-in writer.
void SetPdfWriter(PdfWriter* writer) { g_pdfWriter = writer; }

}  // namespace vantrel
