#include "platform/printers.h"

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

QString PdfFilePrinterName() { return QStringLiteral("PDF file"); }

// --- PrinterService ------------------------------------------------------------

QString PrinterService::PrinterName(int index) const {
  const QStringList names = PrinterNames();
  if (index < 0 || index >= names.size()) return QString();
  return names.at(index);
}

int PrinterService::PrinterIndex() const {
  if (index_ != kDefaultPrinterIndex) return index_;
  return static_cast<int>(PrinterNames().indexOf(DefaultPrinterName()));
}

void PrinterService::SetPrinterIndex(int index) {
  CheckPrinting(false);
  if (index != kDefaultPrinterIndex && (index < 0 || index >= PrinterCount())) {
    throw PlatformError(QStringLiteral("Printer selected is not valid"));
  }
  index_ = index;
}

QString PrinterService::SelectedPrinterName() const {
  if (index_ == kDefaultPrinterIndex) return DefaultPrinterName();
  return PrinterName(index_);
}

void PrinterService::SetOrientation(PrinterOrientation orientation) {
  CheckPrinting(false);
  orientation_ = orientation;
}

void PrinterService::CheckPrinting(bool wanted) const {
  if (printing_ == wanted) return;
  if (wanted) throw PlatformError(QStringLiteral("Printer is not currently printing"));
  throw PlatformError(QStringLiteral("Printing in progress"));
}

void PrinterService::BeginDoc() {
  CheckPrinting(false);
  DoBeginDoc();
  printing_ = true;
  pageNumber_ = 1;
}

void PrinterService::NewPage() {
  CheckPrinting(true);
  DoNewPage();
  ++pageNumber_;
}

void PrinterService::EndDoc() {
  CheckPrinting(true);
  // The job is over whatever the device says.
  printing_ = false;
  pageNumber_ = 0;
  DoEndDoc();
}

void PrinterService::Abort() {
  CheckPrinting(true);
  printing_ = false;
  pageNumber_ = 0;
  DoAbort();
}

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

// --- RecordingPrinter -------------------------------------------------------------

RecordingPrinter::RecordingPrinter()
    : names_{QStringLiteral("Recording printer"), PdfFilePrinterName()},
      defaultName_(QStringLiteral("Recording printer")) {
  canvas_.SetSize(PageWidth(), PageHeight());
}

void RecordingPrinter::SetPageSize(int portraitWidth, int portraitHeight) {
  portraitWidth_ = portraitWidth;
  portraitHeight_ = portraitHeight;
  canvas_.SetSize(PageWidth(), PageHeight());
}

int RecordingPrinter::PageWidth() const {
  return Orientation() == PrinterOrientation::Landscape ? portraitHeight_ : portraitWidth_;
}

int RecordingPrinter::PageHeight() const {
  return Orientation() == PrinterOrientation::Landscape ? portraitWidth_ : portraitHeight_;
}

const RecordingPrinter::Job& RecordingPrinter::LastJob() const {
  static const Job kNoJob;
  return jobs_.empty() ? kNoJob : jobs_.back();
}

void RecordingPrinter::DoBeginDoc() {
  if (!failMessage_.isEmpty()) {
    const QString message = failMessage_;
    failMessage_.clear();
    throw PlatformError(message);
  }
  Job job;
  job.printerName = SelectedPrinterName();
  job.orientation = Orientation();
  job.pageWidth = PageWidth();
  job.pageHeight = PageHeight();
  jobs_.push_back(std::move(job));
  canvas_.SetSize(PageWidth(), PageHeight());
  canvas_.Clear();
}

void RecordingPrinter::TakePage() {
  jobs_.back().pages.push_back(canvas_);
  canvas_.Clear();
}

void RecordingPrinter::DoNewPage() { TakePage(); }

void RecordingPrinter::DoEndDoc() {
  TakePage();
  jobs_.back().ended = true;
}

void RecordingPrinter::DoAbort() {
  TakePage();
  jobs_.back().aborted = true;
}

// --- accessor -------------------------------------------------------------------------

namespace {

PrinterService* g_printerOverride = nullptr;

}  // namespace

PrinterService& Printers() {
  if (g_printerOverride != nullptr) return *g_printerOverride;
  // Never destroyed: its QPrinter objects must not outlive the application
  // object at exit.
  static QtPrinterService* real = new QtPrinterService;
  return *real;
}

void SetPrinterService(PrinterService* service) { g_printerOverride = service; }

}  // namespace vantrel
