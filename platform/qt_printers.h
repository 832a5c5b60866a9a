#pragma once
// The real printers, over Qt's print support.

#include <memory>

#include "platform/printers.h"

namespace vantrel {

// The real printers, over QPrinter and, for the PDF-file printer, QPdfWriter.
// The PDF-file printer writes each print command (platform/printers.h) as
// one document, all of its jobs' pages, to a new file: PdfFilePath()
// (default <prefix>/c/print.pdf) when no entry has that name, else the first
// free of print_2.pdf, print_3.pdf, ...; an earlier print is never replaced,
// a link is a taken name (never written through) and so is a name in
// another case (FileFilledByName::CommitAsNewFile). The file appears whole
// when the command ends (EndCommand names it) and is never left
// half-written: it is filled under a temporary name beside it that a killed
// program's next write into the folder removes, every write into it is
// checked, and one that fails (a full disk) makes EndCommand throw and
// leaves no file. An aborted job drops the command's whole document.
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
  QString DoEndCommand() override;
  void DoAbandonCommand() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  QString pdfPath_;
  mutable QStringList names_;
  mutable bool namesRead_ = false;
};

}  // namespace vantrel
