#pragma once
// PDF documents drawn in page units: the origin is the top-left corner of the
// page, x grows to the right and y downwards; one unit is one PDF point
// (1/72 inch). The writer turns this into PDF's bottom-up coordinates.
//
// A document lives from BeginDocument to EndDocument or AbortDocument. It is
// put together in memory and written only by EndDocument, through a
// temporary file in the same folder that is renamed over the target when it
// is complete: an aborted or failed document leaves no file behind and never
// touches an earlier file of the same name.
//
// Paths follow PDF's rules: MoveTo, LineTo and Rectangle build the current
// path, and Stroke, FillStroke or EndPath finish it. Stroke and EndPath
// without a path do nothing. Line width, colours, dash and font are set
// outside a path (a writer may refuse them inside one).
//
// Errors (a document not begun, a dash it cannot write, a file that cannot
// be written) throw PlatformError, InOutError for the file; the message
// never holds the password.

#include <algorithm>
#include <optional>
#include <span>

#include <QString>

namespace vantrel {

// Red, green and blue from 0 to 1.
struct PdfColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  bool operator==(const PdfColor&) const = default;
};

inline constexpr PdfColor kPdfBlack{0, 0, 0};
inline constexpr PdfColor kPdfWhite{1, 1, 1};

struct PdfDocumentOptions {
  // Host path of the finished file.
  QString fileName;
  // The document information's title.
  QString title;
  // Page contents deflate-compressed.
  bool compress = true;
  // When set, the file opens only with this password (AES-256 encryption;
  // printing and copying stay allowed once it is open). An empty password
  // would protect nothing and is refused.
  std::optional<QString> userPassword;
  // Web addresses ("http://", "https://", "www.") in text become links.
  bool autoLinks = true;
};

// The widths a writer puts into the file: a negative width draws as 0 (the
// thinnest line the viewer can show), one above kPdfMaxLineWidth as that.
// PDF has no negative width, and a width beyond the page covers it anyway.
inline constexpr int kPdfMaxLineWidth = 10000;
inline int PdfLineWidthInFile(int width) { return std::clamp(width, 0, kPdfMaxLineWidth); }

// The longest string a PDF file holds, in bytes: a line of text (one byte a
// character in Windows-1252) or a link's address. A writer refuses a longer
// one.
inline constexpr int kPdfMaxStringLength = 65535;

class PdfWriter {
 public:
  virtual ~PdfWriter() = default;

  // Starts a document with its first page. A document still open is
  // aborted first.
  virtual void BeginDocument(const PdfDocumentOptions& options) = 0;
  // Completes the document and writes its file. On failure the document is
  // gone, no file was written, and the error is thrown.
  virtual void EndDocument() = 0;
  // Drops the document; nothing is written. Safe without a document.
  virtual void AbortDocument() = 0;
  virtual bool DocumentOpen() const = 0;

  // Page size; only before anything is drawn on the page.
  virtual void SetPageWidth(int width) = 0;
  virtual void SetPageHeight(int height) = 0;
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // Finishes the current page and starts the next one.
  virtual void NewPage() = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // A rectangle subpath with two opposite corners.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void Stroke() = 0;
  virtual void FillStroke() = 0;
  virtual void EndPath() = 0;

  virtual void SetLineWidth(int width) = 0;
  virtual void SetStrokeColor(const PdfColor& color) = 0;
  virtual void SetFillColor(const PdfColor& color) = 0;
  void SetFillAndStrokeColor(const PdfColor& color) {
    SetFillColor(color);
    SetStrokeColor(color);
  }
  // On and off lengths in units (each 1 to 100, at most 8); empty: solid.
  virtual void SetDash(std::span<const int> pattern, int phase) = 0;

  // A face name ("Arial"), FontStyle bits and a size in units. The faces are
  // PDF's standard ones: "Arial" and unknown names are Helvetica, "Times New
  // Roman" Times, "Courier New" Courier.
  virtual void SetFont(const QString& name, int style, int size) = 0;
  // One line of text in the fill colour, its top-left corner at (x, y): the
  // baseline lies one ascent of the font below y. The text is written in
  // Windows-1252; a character it lacks becomes "?".
  virtual void TextOut(int x, int y, const QString& text) = 0;
};

// The process-wide PDF writer: the libharu writer unless SetPdfWriter
// pointed it at another (not owned; tests); nullptr goes back to it. One
// document at a time, on the user-interface thread.
PdfWriter& PdfWriters();
void SetPdfWriter(PdfWriter* writer);

}  // namespace vantrel
