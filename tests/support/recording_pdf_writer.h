#pragma once
// A PDF writer that writes nothing and records every call in page units, with
// the state each was made in, so tests can check a layout's exact geometry,
// dash patterns, colours and text positions (top-left corners, as passed).

#include <optional>
#include <vector>

#include <QPoint>
#include <QString>
#include <QStringList>

#include "platform/pdf_writer.h"

namespace vantrel::testing {

enum class PdfOp {
  Begin, End, Abort, PageWidth, PageHeight, NewPage,
  MoveTo, LineTo, Rectangle, Stroke, FillStroke, EndPath,
  LineWidth, StrokeColor, FillColor, Dash, Font, TextOut,
};

// The graphics state a call was made in.
struct PdfState {
  int lineWidth = 1;
  PdfColor stroke = kPdfBlack;
  PdfColor fill = kPdfBlack;
  std::vector<int> dash;  // empty: solid
  int dashPhase = 0;
  QString fontName;
  int fontStyle = 0;
  int fontSize = 0;
};

struct PdfCall {
  PdfOp op = PdfOp::MoveTo;
  // MoveTo, LineTo, TextOut: (x1, y1). Rectangle: both corners. PageWidth,
  // PageHeight, LineWidth: x1.
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  PdfColor color;            // StrokeColor, FillColor
  std::vector<int> dash;     // Dash
  QString text;              // TextOut; Font: the name
  PdfState state;            // as it stood when the call was made (after it, for state calls)
  int page = 0;              // 0-based page of the document
};

// One straight segment of a path that was stroked, with the state at the stroke.
struct PdfSegment {
  QPoint from;
  QPoint to;
  PdfState state;
  int page = 0;
};

struct PdfText {
  QPoint topLeft;
  QString text;
  PdfState state;
  int page = 0;
};

class RecordingPdfWriter : public PdfWriter {
 public:
  // The next EndDocument throws this message (as InOutError) instead of ending.
  void FailEndWith(const QString& message) { failEnd_ = message; }

  void BeginDocument(const PdfDocumentOptions& options) override;
  void EndDocument() override;
  void AbortDocument() override;
  bool DocumentOpen() const override { return open_; }

  void SetPageWidth(int width) override;
  void SetPageHeight(int height) override;
  int PageWidth() const override { return width_; }
  int PageHeight() const override { return height_; }
  void NewPage() override;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Stroke() override;
  void FillStroke() override;
  void EndPath() override;

  void SetLineWidth(int width) override;
  void SetStrokeColor(const PdfColor& color) override;
  void SetFillColor(const PdfColor& color) override;
  void SetDash(std::span<const int> pattern, int phase) override;
  void SetFont(const QString& name, int style, int size) override;
  void TextOut(int x, int y, const QString& text) override;

  // --- what was recorded --------------------------------------------------
  const std::vector<PdfCall>& Calls() const { return calls_; }
  std::vector<PdfCall> CallsOf(PdfOp op) const;
  int Count(PdfOp op) const;
  // The options of the last BeginDocument.
  const PdfDocumentOptions& Options() const { return options_; }
  // Segments of the paths finished by Stroke or FillStroke, in order.
  const std::vector<PdfSegment>& StrokedSegments() const { return segments_; }
  std::vector<PdfText> Texts() const;
  QStringList TextStrings() const;
  // The text placed at exactly this corner; nothing when none is.
  std::optional<PdfText> TextAt(int x, int y) const;
  void Clear();

 private:
  PdfCall& Add(PdfOp op, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);
  void FinishPath(bool stroked);

  bool open_ = false;
  int width_ = 595;
  int height_ = 842;
  int page_ = 0;
  PdfState state_;
  PdfDocumentOptions options_;
  std::optional<QString> failEnd_;
  std::vector<PdfCall> calls_;
  std::vector<PdfSegment> segments_;
  // The path under construction: its segments, the subpath start and the pen.
  std::vector<std::pair<QPoint, QPoint>> path_;
  QPoint start_;
  QPoint current_;
  bool inPath_ = false;
};

}  // namespace vantrel::testing
