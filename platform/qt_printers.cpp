#include "platform/qt_printers.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/errors.h"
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
  std::unique_ptr<QPrinter> printer;  // the job's printer
  QPainter painter;
  QPainterCanvas canvas;
  bool toPdf = false;
  QString pdfTarget;
  QString pdfPartial;
  // Page metrics outside a job, for the selection they were taken for.
  mutable std::unique_ptr<QPrinter> probe;
  mutable QString probeName;
  mutable PrinterOrientation probeOrientation = PrinterOrientation::Portrait;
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
  if (impl_->printer) return impl_->printer->width();
  if (!impl_->probe || impl_->probeName != SelectedPrinterName() || impl_->probeOrientation != Orientation()) {
    impl_->probeName = SelectedPrinterName();
    impl_->probeOrientation = Orientation();
    impl_->probe = MakePrinter(impl_->probeName, impl_->probeOrientation);
  }
  return impl_->probe->width();
}

int QtPrinterService::PageHeight() const {
  if (impl_->printer) return impl_->printer->height();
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
  auto printer = MakePrinter(name, Orientation());
  impl_->toPdf = name == PdfFilePrinterName();
  if (impl_->toPdf) {
    impl_->pdfTarget = PdfFilePath();
    const QFileInfo target(impl_->pdfTarget);
    if (!QDir().mkpath(target.absolutePath())) {
      throw PlatformError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    impl_->pdfPartial = impl_->pdfTarget + QStringLiteral(".part");
    printer->setOutputFileName(impl_->pdfPartial);
  }
  if (!impl_->painter.begin(printer.get())) {
    if (impl_->toPdf) {
      QFile::remove(impl_->pdfPartial);
      throw PlatformError(QStringLiteral("Cannot write the file %1").arg(QDir::toNativeSeparators(impl_->pdfTarget)));
    }
    throw PlatformError(QStringLiteral("Printing on %1 failed").arg(name));
  }
  impl_->printer = std::move(printer);
  impl_->canvas.Bind(&impl_->painter);
}

void QtPrinterService::DoNewPage() {
  if (!impl_->printer->newPage()) throw PlatformError(QStringLiteral("Printing failed: cannot start a new page"));
}

void QtPrinterService::DoEndDoc() {
  impl_->canvas.Unbind();
  const bool ended = impl_->painter.end();
  impl_->printer.reset();
  if (!impl_->toPdf) {
    if (!ended) throw PlatformError(QStringLiteral("Printing failed"));
    return;
  }
  if (!ended) {
    QFile::remove(impl_->pdfPartial);
    throw PlatformError(QStringLiteral("Cannot write the file %1").arg(QDir::toNativeSeparators(impl_->pdfTarget)));
  }
  // Replace the old file in one step.
  std::error_code error;
  std::filesystem::rename(impl_->pdfPartial.toStdString(), impl_->pdfTarget.toStdString(), error);
  if (error) {
    QFile::remove(impl_->pdfPartial);
    throw PlatformError(QStringLiteral("Cannot write the file %1").arg(QDir::toNativeSeparators(impl_->pdfTarget)));
  }
}

void QtPrinterService::DoAbort() {
  impl_->canvas.Unbind();
  if (impl_->printer) impl_->printer->abort();
  if (impl_->painter.isActive()) impl_->painter.end();
  impl_->printer.reset();
  if (impl_->toPdf) QFile::remove(impl_->pdfPartial);
}

}  // namespace vantrel
