#pragma once
// The real printers, over Qt's print support.

#include <memory>

#include "platform/printers.h"

namespace vantrel {

// The real printers, over QPrinter. The PDF-file printer writes to
// PdfFilePath() (default <prefix>/c/print.pdf); the file appears whole at
// EndDoc and is never left half-written.
class QtPrinterService : public PrinterService {
 public:
  QtPrinterService();
  ~QtPrinterService() override;

  QStringList PrinterNames() const override;
  QString DefaultPrinterName() const override;
  // Reads the system's printer list again (it is read once, at first use).
  void RefreshPrinters();

  void SetPdfFilePath(const QString& path) { pdfPath_ = path; }
  QString PdfFilePath() const;

  int PageWidth() const override;
  int PageHeight() const override;
  ::vantrel::Canvas& Canvas() override;
  int ColorCount() const override;

 protected:
  void DoBeginDoc() override;
  void DoNewPage() override;
  void DoEndDoc() override;
  void DoAbort() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  QString pdfPath_;
  mutable QStringList names_;
  mutable bool namesRead_ = false;
};

}  // namespace vantrel
