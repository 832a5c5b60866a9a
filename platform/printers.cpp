/*
 * Provides the job and command rules shared by every printer service, a recording test double and
 * the process-wide accessor. PrinterService checks call order itself and only then calls a
 * subclass's Do* hooks. It keeps the selection, the orientation, the printing flag, the page
 * number and the command depth. BeginDoc opens a command of its own when none is open and
 * remembers that in jobIsCommand_, so EndDoc or Abort closes it again. RecordingPrinter copies its
 * canvas into the last job each time a page ends.
 */
#include "platform/printers.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace vantrel {

QString PdfFilePrinterName() { return QStringLiteral("PDF file"); }

// For example, index 3 with count 3 gives -1, since the entries are 0 to 2.
int ListedPrinterOrDefault(int index, int count) {
  return index >= 0 && index < count ? index : kDefaultPrinterIndex;
}

int RunPrinterSetupDialog(PrinterService& printers, int index) {
  // The list check runs first, so a stored index outside the list falls back to the default
  // printer instead of throwing.
  printers.SelectListedOrDefault(index);
  if (const std::optional<int> chosen = Dialogs().PrinterSetup(printers.PrinterNames(), printers.PrinterIndex())) {
    printers.SelectListedOrDefault(*chosen);
  }
  return printers.PrinterIndex();
}

// --- PrinterService ------------------------------------------------------------

QString PrinterService::PrinterName(int index) const {
  const QStringList names = PrinterNames();
  if (index < 0 || index >= names.size()) return QString();
  return names.at(index);
}

int PrinterService::PrinterIndex() const {
  if (index_ != kDefaultPrinterIndex) return index_;
  // Found by name; indexOf gives -1 when the default name is not in the list.
  return static_cast<int>(PrinterNames().indexOf(DefaultPrinterName()));
}

void PrinterService::SetPrinterIndex(int index) {
  CheckPrinting(false);
  // Checked before assigning, so a refused index leaves the selection unchanged.
  if (index != kDefaultPrinterIndex && (index < 0 || index >= PrinterCount())) {
    throw PlatformError(QStringLiteral("Printer selected is not valid"));
  }
  index_ = index;
}

void PrinterService::SelectListedOrDefault(int index) {
  SetPrinterIndex(ListedPrinterOrDefault(index, PrinterCount()));
}

void PrinterService::SelectOrDefault(int index) {
  try {
    SetPrinterIndex(index);
  } catch (const PlatformError&) {
    SetPrinterIndex(kDefaultPrinterIndex);
  }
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
  // A job begun outside any command gets a one-job command; if DoBeginDoc throws, that command is
  // abandoned again, restoring the depth.
  const bool ownCommand = !InCommand();
  if (ownCommand) BeginCommand();
  try {
    DoBeginDoc();
  } catch (...) {
    if (ownCommand) AbandonCommand();
    throw;
  }
  // Set only after DoBeginDoc succeeded, so a failed begin leaves printing_ false.
  jobIsCommand_ = ownCommand;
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
  // Cleared before DoEndDoc, so a throwing device cannot leave the flag set for a later job.
  const bool ownCommand = std::exchange(jobIsCommand_, false);
  try {
    DoEndDoc();
  } catch (...) {
    if (ownCommand) AbandonCommand();
    throw;
  }
  // Its CheckPrinting(false) passes because printing_ was cleared above; the reported file is not
  // returned from here.
  if (ownCommand) EndCommand();
}

void PrinterService::Abort() {
  CheckPrinting(true);
  printing_ = false;
  pageNumber_ = 0;
  DoAbort();
  // Abort also closes the job's own command; the job's pages are dropped with it.
  if (std::exchange(jobIsCommand_, false)) AbandonCommand();
}

void PrinterService::BeginCommand() {
  CheckPrinting(false);
  ++commandDepth_;
}

QString PrinterService::EndCommand() {
  CheckPrinting(false);
  // An EndCommand with no command open changes nothing and reports nothing.
  if (commandDepth_ == 0) return {};
  // For example, depth 2 becomes 1 and returns empty; only the step from 1 to 0 calls
  // DoEndCommand.
  if (--commandDepth_ > 0) return {};
  return DoEndCommand();
}

void PrinterService::AbandonCommand() {
  if (commandDepth_ == 0) return;
  // AbandonCommand skips CheckPrinting, so it can run with a job still open (from PrintCommand's
  // destructor); that job is aborted first.
  if (printing_) {
    printing_ = false;
    pageNumber_ = 0;
    jobIsCommand_ = false;
    DoAbort();
  }
  if (--commandDepth_ > 0) return;
  DoAbandonCommand();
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
  // A static empty job, so the reference stays valid when no job exists.
  static const Job kNoJob;
  return jobs_.empty() ? kNoJob : jobs_.back();
}

void RecordingPrinter::DoBeginDoc() {
  // Cleared before throwing, so only the next BeginDoc fails, and no job is recorded for it.
  if (!failMessage_.isEmpty()) {
    const QString message = failMessage_;
    failMessage_.clear();
    throw PlatformError(message);
  }
  // Jobs of one command share its number: the first job raises commands_ from 0 to 1, and a second
  // job in the same command keeps 1.
  if (!commandPrinted_) ++commands_;
  commandPrinted_ = true;
  Job job;
  job.command = commands_;
  job.printerName = SelectedPrinterName();
  job.orientation = Orientation();
  job.pageWidth = PageWidth();
  job.pageHeight = PageHeight();
  jobs_.push_back(std::move(job));
  // Resized because the page size or orientation may have changed since the last job.
  canvas_.SetSize(PageWidth(), PageHeight());
  canvas_.Clear();
}

void RecordingPrinter::TakePage() {
  // The page is copied into the job begun last, then the canvas is cleared for the next page.
  jobs_.back().pages.push_back(canvas_);
  canvas_.Clear();
}

void RecordingPrinter::DoNewPage() { TakePage(); }

void RecordingPrinter::DoEndDoc() {
  TakePage();
  jobs_.back().ended = true;
}

void RecordingPrinter::DoAbort() {
  // An aborted job still records its unfinished page.
  TakePage();
  jobs_.back().aborted = true;
}

QString RecordingPrinter::DoEndCommand() {
  // Reports the file only for a command that printed a job, and resets the flag for the next
  // command.
  return std::exchange(commandPrinted_, false) ? commandFile_ : QString();
}

// --- accessor -------------------------------------------------------------------------

namespace {

PrinterService* g_printerOverride = nullptr;
PrinterService* g_defaultPrinters = nullptr;

}  // namespace

PrinterService& Printers() {
  // A service installed for tests takes precedence over the default one.
  if (g_printerOverride != nullptr) return *g_printerOverride;
  if (g_defaultPrinters != nullptr) return *g_defaultPrinters;
  throw PlatformError(QStringLiteral("No printer service is installed"));
}

void SetPrinterService(PrinterService* service) { g_printerOverride = service; }

void SetDefaultPrinterService(PrinterService* service) { g_defaultPrinters = service; }

}  // namespace vantrel
