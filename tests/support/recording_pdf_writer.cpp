/*
 * Records a PDF writer's calls for tests instead of writing a file. Add appends each call with the
 * drawing state and page current at that moment. Path calls also collect edges from the current
 * point; Stroke and FillStroke turn these into segments_, and EndPath drops them. The query
 * methods filter calls_, for example into the texts drawn.
 */
#include "tests/support/recording_pdf_writer.h"

#include "platform/errors.h"

namespace vantrel::testing {

// The reference points into calls_ and the next Add can invalidate it, so callers set the color,
// dash or text on it at once.
PdfCall& RecordingPdfWriter::Add(PdfOp op, int x1, int y1, int x2, int y2) {
  PdfCall call;
  call.op = op;
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.state = state_;
  call.page = page_;
  calls_.push_back(std::move(call));
  return calls_.back();
}

void RecordingPdfWriter::BeginDocument(const PdfDocumentOptions& options) {
  // Rejected before any state changes; having no password at all is accepted.
  if (options.userPassword && options.userPassword->isEmpty()) {
    throw PlatformError(QStringLiteral("PDF: an empty password protects nothing"));
  }
  options_ = options;
  open_ = true;
  page_ = 0;
  state_ = PdfState();
  width_ = 595;
  height_ = 842;
  path_.clear();
  inPath_ = false;
  Add(PdfOp::Begin);
}

void RecordingPdfWriter::EndDocument() {
  open_ = false;
  // open_ is cleared first, so an AbortDocument after this throw records nothing. failEnd_ is
  // reset, so only one EndDocument fails.
  if (failEnd_) {
    const QString message = *failEnd_;
    failEnd_.reset();
    throw InOutError(message);
  }
  Add(PdfOp::End);
}

void RecordingPdfWriter::AbortDocument() {
  if (!open_) return;
  open_ = false;
  Add(PdfOp::Abort);
}

void RecordingPdfWriter::SetPageWidth(int width) {
  width_ = width;
  Add(PdfOp::PageWidth, width);
}

void RecordingPdfWriter::SetPageHeight(int height) {
  height_ = height;
  Add(PdfOp::PageHeight, height);
}

void RecordingPdfWriter::NewPage() {
  // Pages count from 0 after BeginDocument, and an unfinished path does not carry over to the new
  // page.
  ++page_;
  path_.clear();
  inPath_ = false;
  Add(PdfOp::NewPage);
}

void RecordingPdfWriter::MoveTo(int x, int y) {
  start_ = current_ = QPoint(x, y);
  inPath_ = true;
  Add(PdfOp::MoveTo, x, y);
}

void RecordingPdfWriter::LineTo(int x, int y) {
  const QPoint to(x, y);
  // An edge from the current point, which MoveTo, LineTo or Rectangle last set.
  path_.emplace_back(current_, to);
  current_ = to;
  inPath_ = true;
  Add(PdfOp::LineTo, x, y);
}

void RecordingPdfWriter::Rectangle(int x1, int y1, int x2, int y2) {
  // Four edges going round from (x1, y1), leaving the current point back at that corner.
  path_.emplace_back(QPoint(x1, y1), QPoint(x2, y1));
  path_.emplace_back(QPoint(x2, y1), QPoint(x2, y2));
  path_.emplace_back(QPoint(x2, y2), QPoint(x1, y2));
  path_.emplace_back(QPoint(x1, y2), QPoint(x1, y1));
  start_ = current_ = QPoint(x1, y1);
  inPath_ = true;
  Add(PdfOp::Rectangle, x1, y1, x2, y2);
}

void RecordingPdfWriter::FinishPath(bool stroked) {
  if (stroked) {
    // Segments take the state and page at stroke time, not those in force when the path was drawn.
    for (const auto& [from, to] : path_) segments_.push_back(PdfSegment{from, to, state_, page_});
  }
  path_.clear();
  inPath_ = false;
}

void RecordingPdfWriter::Stroke() {
  Add(PdfOp::Stroke);
  FinishPath(true);
}

void RecordingPdfWriter::FillStroke() {
  Add(PdfOp::FillStroke);
  FinishPath(true);
}

void RecordingPdfWriter::EndPath() {
  Add(PdfOp::EndPath);
  FinishPath(false);
}

void RecordingPdfWriter::SetLineWidth(int width) {
  state_.lineWidth = width;
  Add(PdfOp::LineWidth, width);
}

void RecordingPdfWriter::SetStrokeColor(const PdfColor& color) {
  state_.stroke = color;
  Add(PdfOp::StrokeColor).color = color;
}

void RecordingPdfWriter::SetFillColor(const PdfColor& color) {
  state_.fill = color;
  Add(PdfOp::FillColor).color = color;
}

void RecordingPdfWriter::SetDash(std::span<const int> pattern, int phase) {
  state_.dash.assign(pattern.begin(), pattern.end());
  state_.dashPhase = phase;
  Add(PdfOp::Dash).dash = state_.dash;
}

void RecordingPdfWriter::SetFont(const QString& name, int style, int size) {
  state_.fontName = name;
  state_.fontStyle = style;
  state_.fontSize = size;
  Add(PdfOp::Font).text = name;
}

void RecordingPdfWriter::TextOut(int x, int y, const QString& text) { Add(PdfOp::TextOut, x, y).text = text; }

std::vector<PdfCall> RecordingPdfWriter::CallsOf(PdfOp op) const {
  std::vector<PdfCall> out;
  for (const PdfCall& call : calls_) {
    if (call.op == op) out.push_back(call);
  }
  return out;
}

int RecordingPdfWriter::Count(PdfOp op) const {
  int n = 0;
  for (const PdfCall& call : calls_) n += call.op == op ? 1 : 0;
  return n;
}

std::vector<PdfText> RecordingPdfWriter::Texts() const {
  std::vector<PdfText> out;
  for (const PdfCall& call : calls_) {
    if (call.op == PdfOp::TextOut) out.push_back(PdfText{QPoint(call.x1, call.y1), call.text, call.state, call.page});
  }
  return out;
}

QStringList RecordingPdfWriter::TextStrings() const {
  QStringList out;
  for (const PdfText& text : Texts()) out << text.text;
  return out;
}

std::optional<PdfText> RecordingPdfWriter::TextAt(int x, int y) const {
  for (const PdfText& text : Texts()) {
    // The first text in call order whose top-left is exactly (x, y).
    if (text.topLeft == QPoint(x, y)) return text;
  }
  return std::nullopt;
}

// Only the records are removed; the state, page and open flag stay as they were.
void RecordingPdfWriter::Clear() {
  calls_.clear();
  segments_.clear();
}

}  // namespace vantrel::testing
