#include "platform/qt_printers.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace vantrel {

// --- QtPrinterService ------------------------------------------------------------

namespace {

// The PDF-file printer: A4 at the resolution of a common laser printer, with
// the unprintable margin such a printer has.
constexpr int kPdfResolution = 600;
constexpr double kPdfMarginMm = 5.0;

// The print file, as the device the PDF writer writes it through. The
// writer does not look at what its writes return, so a full disk would
// leave a cut file that it reports as whole: here every write is checked,
// the first failure is kept, and the file gets its name only when all of it
// was written.
class CheckedPrintFile : public QIODevice {
 public:
  // InOutError when the file cannot be created.
  explicit CheckedPrintFile(const QString& path) : file_(path) { open(QIODevice::WriteOnly); }

  bool isSequential() const override { return true; }

  // Writes what is still held. PlatformError, naming the file and why, when
  // any write failed (the file is then removed).
  void Finish() {
    Flush();
    if (!failure_.isEmpty()) throw PlatformError(failure_);
  }

  // Gives the whole file its name (see FileFilledByName::CommitAsNewFile).
  QString CommitAsNewFile() {
    Finish();
    return file_.CommitAsNewFile();  // InOutError is a PlatformError
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }

  qint64 writeData(const char* data, qint64 n) override {
    if (!failure_.isEmpty()) return -1;
    // The writer writes in small pieces: they go to the file in blocks.
    held_.append(data, n);
    if (held_.size() >= kBlockBytes) Flush();
    return failure_.isEmpty() ? n : -1;
  }

 private:
  static constexpr qsizetype kBlockBytes = 1 << 16;

  void Flush() {
    if (!failure_.isEmpty() || held_.isEmpty()) return;
    try {
      file_.Write(held_.constData(), held_.size());
    } catch (const InOutError& e) {
      failure_ = e.Message();
    }
    held_.clear();
  }

  FileFilledByName file_;
  QByteArray held_;
  QString failure_;
};

}  // namespace

struct QtPrinterService::Impl {
  // The PDF-file printer's document: open from the first job of a command
  // to its end, written under a temporary name through a checked device.
  // (Declared before the writer and the painter, which write into it.)
  std::unique_ptr<CheckedPrintFile> pdfOutput;
  QString pdfTarget;
  // The open document's device: a QPrinter for paper, a QPdfWriter for the
  // PDF-file printer.
  std::unique_ptr<QPagedPaintDevice> device;
  QPainter painter;
  QPainterCanvas canvas;
  bool toPdf = false;
  // Page metrics outside a job, for the selection they were taken for.
  mutable std::unique_ptr<QPagedPaintDevice> probe;
  mutable QString probeName;
  mutable PrinterOrientation probeOrientation = PrinterOrientation::Portrait;

  bool PdfOpen() const { return toPdf && device != nullptr; }

  // Drops the open document: nothing is sent, the PDF file is not written.
  void Drop() {
    canvas.Unbind();
    if (device && !toPdf) static_cast<QPrinter*>(device.get())->abort();
    if (painter.isActive()) painter.end();
    device.reset();
    pdfOutput.reset();
    toPdf = false;
  }

  // Ends the PDF document and gives it a file name of its own, once all of
  // it is in the file.
  QString FinishPdf() {
    canvas.Unbind();
    const bool ended = painter.end();
    device.reset();
    toPdf = false;
    const std::unique_ptr<CheckedPrintFile> output = std::move(pdfOutput);
    if (output) output->Finish();  // a failed write says more than a failed end
    if (!ended || !output) throw PlatformError(QStringLiteral("Cannot write the file %1").arg(WindowsPathOf(pdfTarget)));
    return output->CommitAsNewFile();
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

QPageLayout::Orientation PageOrientation(PrinterOrientation orientation) {
  return orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The device of a printer: for the PDF-file printer a PDF writer that
// writes into `pdfOutput` (none: for page metrics only).
std::unique_ptr<QPagedPaintDevice> MakePrinter(const QString& name, PrinterOrientation orientation,
                                               QIODevice* pdfOutput = nullptr) {
  std::unique_ptr<QPagedPaintDevice> device;
  if (name == PdfFilePrinterName()) {
    auto pdf = pdfOutput ? std::make_unique<QPdfWriter>(pdfOutput) : std::make_unique<QPdfWriter>(QString());
    pdf->setResolution(kPdfResolution);
    pdf->setPageSize(QPageSize(QPageSize::A4));
    pdf->setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
    device = std::move(pdf);
  } else {
    device = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
  }
  device->setPageOrientation(PageOrientation(orientation));
  return device;
}

}  // namespace

int QtPrinterService::PageWidth() const {
  if (Printing() && impl_->device) return impl_->device->width();
  if (!impl_->probe || impl_->probeName != SelectedPrinterName() || impl_->probeOrientation != Orientation()) {
    impl_->probeName = SelectedPrinterName();
    impl_->probeOrientation = Orientation();
    impl_->probe = MakePrinter(impl_->probeName, impl_->probeOrientation);
  }
  return impl_->probe->width();
}

int QtPrinterService::PageHeight() const {
  if (Printing() && impl_->device) return impl_->device->height();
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
      impl_->device->setPageOrientation(PageOrientation(Orientation()));
      if (!impl_->device->newPage()) throw PlatformError(QStringLiteral("Printing failed: cannot start a new page"));
      impl_->canvas.Bind(&impl_->painter);
      return;
    }
    // Another printer in the middle of a command: the PDF pages so far are
    // not sent to paper, and a command's file holds all of its pages or none.
    impl_->Drop();
  }
  std::unique_ptr<CheckedPrintFile> output;
  if (toPdf) {
    impl_->pdfTarget = PdfFilePath();
    const QFileInfo target(impl_->pdfTarget);
    if (EnsureFolder(target.absolutePath()).isEmpty()) {
      throw PlatformError(QStringLiteral("Cannot create the folder %1").arg(WindowsPathOf(target.absolutePath())));
    }
    output = std::make_unique<CheckedPrintFile>(impl_->pdfTarget);
  }
  auto device = MakePrinter(name, Orientation(), output.get());
  if (!impl_->painter.begin(device.get())) {
    if (toPdf) throw PlatformError(QStringLiteral("Cannot write the file %1").arg(WindowsPathOf(impl_->pdfTarget)));
    throw PlatformError(QStringLiteral("Printing on %1 failed").arg(name));
  }
  impl_->pdfOutput = std::move(output);
  impl_->device = std::move(device);
  impl_->toPdf = toPdf;
  impl_->canvas.Bind(&impl_->painter);
}

void QtPrinterService::DoNewPage() {
  if (!impl_->device->newPage()) throw PlatformError(QStringLiteral("Printing failed: cannot start a new page"));
}

void QtPrinterService::DoEndDoc() {
  impl_->canvas.Unbind();
  // The PDF document stays open for the command's further jobs.
  if (impl_->toPdf) return;
  const bool ended = impl_->painter.end();
  impl_->device.reset();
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
