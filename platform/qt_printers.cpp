#include "platform/qt_printers.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vantrel {

// --- QtPrinterService ------------------------------------------------------------

namespace {

// The PDF-file printer: A4 at the resolution of a common laser printer, with
// the unprintable margin such a printer has.
constexpr int kPdfResolution = 600;
constexpr double kPdfMarginMm = 5.0;

}  // namespace

struct QtPrinterService::Impl {
  std::unique_ptr<QPrinter> printer;  // the open document's printer
  QPainter painter;
  QPainterCanvas canvas;
  bool toPdf = false;
  // The PDF-file printer's document: open from the first job of a command
  // to its end, filled by QPrinter under a temporary name.
  std::optional<FileFilledByName> pdfFile;
  QString pdfTarget;
  // Page metrics outside a job, for the selection they were taken for.
  mutable std::unique_ptr<QPrinter> probe;
  mutable QString probeName;
  mutable PrinterOrientation probeOrientation = PrinterOrientation::Portrait;

  bool PdfOpen() const { return toPdf && printer != nullptr; }

  // Drops the open document: nothing is sent, the PDF file is not written.
  void Drop() {
    canvas.Unbind();
    if (printer) printer->abort();
    if (painter.isActive()) painter.end();
    printer.reset();
    pdfFile.reset();
    toPdf = false;
  }

  // Ends the PDF document and gives it a file name of its own.
  QString FinishPdf() {
    canvas.Unbind();
    const bool ended = painter.end();
    printer.reset();
    toPdf = false;
    std::optional<FileFilledByName> file = std::move(pdfFile);
    pdfFile.reset();
    const QString shown = WindowsPathOf(pdfTarget);
    if (!ended || !file) throw PlatformError(QStringLiteral("Cannot write the file %1").arg(shown));
    return file->CommitAsNewFile();  // InOutError is a PlatformError
  }
};

QtPrinterService::QtPrinterService() : impl_(std::make_unique<Impl>()) {}

QtPrinterService::~QtPrinterService() {
  if (Printing()) {
    try {
      Abort();
    } catch (const PlatformError&) {
      // Nothing to report while shutting down.
    }
  }
  impl_->Drop();
}

QStringList QtPrinterService::PrinterNames() const {
  if (!namesRead_) {
    names_ = QPrinterInfo::availablePrinterNames();
    names_.removeAll(PdfFilePrinterName());
    names_.append(PdfFilePrinterName());
    namesRead_ = true;
  }
  return names_;
}

void QtPrinterService::RefreshPrinters() { namesRead_ = false; }

QString QtPrinterService::DefaultPrinterName() const {
  const QString name = QPrinterInfo::defaultPrinterName();
  if (!name.isEmpty() && PrinterNames().contains(name)) return name;
  return PdfFilePrinterName();
}

QString QtPrinterService::PdfFilePath() const {
  if (!pdfPath_.isEmpty()) return pdfPath_;
  return Prefix() + QStringLiteral("/c/print.pdf");
}

namespace {

std::unique_ptr<QPrinter> MakePrinter(const QString& name, PrinterOrientation orientation) {
  std::unique_ptr<QPrinter> printer;
  if (name == PdfFilePrinterName()) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                            QPageLayout::Millimeter);
  } else {
    printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
  }
  printer->setPageOrientation(orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
  return printer;
}

}  // namespace

int QtPrinterService::PageWidth() const {
  if (Printing() && impl_->printer) return impl_->printer->width();
  if (!impl_->probe || impl_->probeName != SelectedPrinterName() || impl_->probeOrientation != Orientation()) {
    impl_->probeName = SelectedPrinterName();
    impl_->probeOrientation = Orientation();
    impl_->probe = MakePrinter(impl_->probeName, impl_->probeOrientation);
  }
  return impl_->probe->width();
}

int QtPrinterService::PageHeight() const {
  if (Printing() && impl_->printer) return impl_->printer->height();
  PageWidth();  // sets up the probe
  return impl_->probe->height();
}

Canvas& QtPrinterService::Canvas() { return impl_->canvas; }

int QtPrinterService::ColorCount() const {
  const QString name = SelectedPrinterName();
  if (name == PdfFilePrinterName()) return kTrueColorCount;
  const QList<QPrinter::ColorMode> modes = QPrinterInfo::printerInfo(name).supportedColorModes();
  // A printer that tells nothing about colour is taken as a colour printer.
  if (modes.isEmpty() || modes.contains(QPrinter::Color)) return kTrueColorCount;
  return kMonochromeColorCount;
}

void QtPrinterService::DoBeginDoc() {
  const QString name = SelectedPrinterName();
  const bool toPdf = name == PdfFilePrinterName();
  if (impl_->PdfOpen()) {
    if (toPdf) {
      // A further job of the command: the next page of its document.
      impl_->printer->setPageOrientation(Orientation() == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                                       : QPageLayout::Portrait);
      if (!impl_->printer->newPage()) throw PlatformError(QStringLiteral("Printing failed: cannot start a new page"));
      impl_->canvas.Bind(&impl_->painter);
      return;
    }
    // Another printer in the middle of a command: the PDF pages so far are
    // not sent to paper, and a command's file holds all of its pages or none.
    impl_->Drop();
  }
  auto printer = MakePrinter(name, Orientation());
  std::optional<FileFilledByName> file;
  if (toPdf) {
    impl_->pdfTarget = PdfFilePath();
    const QFileInfo target(impl_->pdfTarget);
    if (!QDir().mkpath(target.absolutePath())) {
      throw PlatformError(QStringLiteral("Cannot create the folder %1").arg(WindowsPathOf(target.absolutePath())));
    }
    file.emplace(impl_->pdfTarget);  // InOutError when it cannot be created
    printer->setOutputFileName(file->TemporaryPath());
  }
  if (!impl_->painter.begin(printer.get())) {
    if (toPdf) throw PlatformError(QStringLiteral("Cannot write the file %1").arg(WindowsPathOf(impl_->pdfTarget)));
    throw PlatformError(QStringLiteral("Printing on %1 failed").arg(name));
  }
  impl_->printer = std::move(printer);
  impl_->pdfFile = std::move(file);
  impl_->toPdf = toPdf;
  impl_->canvas.Bind(&impl_->painter);
}

void QtPrinterService::DoNewPage() {
  if (!impl_->printer->newPage()) throw PlatformError(QStringLiteral("Printing failed: cannot start a new page"));
}

void QtPrinterService::DoEndDoc() {
  impl_->canvas.Unbind();
  // The PDF document stays open for the command's further jobs.
  if (impl_->toPdf) return;
  const bool ended = impl_->painter.end();
  impl_->printer.reset();
  if (!ended) throw PlatformError(QStringLiteral("Printing failed"));
}

void QtPrinterService::DoAbort() {
  // The PDF-file printer cannot take back a page: the whole document goes.
  impl_->Drop();
}

QString QtPrinterService::DoEndCommand() {
  if (!impl_->PdfOpen()) return {};
  return impl_->FinishPdf();
}

void QtPrinterService::DoAbandonCommand() { impl_->Drop(); }

}  // namespace vantrel
