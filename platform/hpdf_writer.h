#pragma once
// The PDF writer over libharu, with qpdf for the encryption: libharu puts the
// document together in memory (its own encryption is RC4 only), qpdf
// re-encrypts it with AES-256 when a password is set, and the bytes go to
// disk in one atomic write.

#include <memory>

#include "platform/pdf_writer.h"

namespace vantrel {

class HpdfWriter : public PdfWriter {
 public:
  HpdfWriter();
  ~HpdfWriter() override;
  HpdfWriter(const HpdfWriter&) = delete;
  HpdfWriter& operator=(const HpdfWriter&) = delete;

  void BeginDocument(const PdfDocumentOptions& options) override;
  void EndDocument() override;
  void AbortDocument() override;
  bool DocumentOpen() const override;

  void SetPageWidth(int width) override;
  void SetPageHeight(int height) override;
  int PageWidth() const override;
  int PageHeight() const override;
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

 private:
  struct Document;
  Document& Doc() const;
  std::unique_ptr<Document> doc_;
};

}  // namespace vantrel
