/*
 * Installs a RecordingPrinter, held in Impl, as the printer service while the object lives. The
 * given names are set, and the first one becomes the default. The destructor sets the service back
 * to null, and the accessors forward to that printer.
 */
#include "tests/support/test_printers.h"

#include "platform/printers.h"

namespace vantrel::testing {

struct ScopedTestPrinters::Impl {
  RecordingPrinter printer;
};

ScopedTestPrinters::ScopedTestPrinters(const QStringList& names) : impl_(std::make_unique<Impl>()) {
  impl_->printer.SetPrinterNames(names);
  if (!names.isEmpty()) impl_->printer.SetDefaultPrinterName(names.front());
  SetPrinterService(&impl_->printer);
}

ScopedTestPrinters::~ScopedTestPrinters() { SetPrinterService(nullptr); }

int ScopedTestPrinters::Index() const { return impl_->printer.PrinterIndex(); }
bool ScopedTestPrinters::DefaultSelected() const { return impl_->printer.DefaultSelected(); }
RecordingPrinter& ScopedTestPrinters::Printer() { return impl_->printer; }
void ScopedTestPrinters::SetIndex(int index) { impl_->printer.SetPrinterIndex(index); }

}  // namespace vantrel::testing
