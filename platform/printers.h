#pragma once
// The printer object: the list of printers, the selected printer, the
// orientation, the document job and its canvas.
//
// The real service (platform/qt_printers.h) lists the system's printers
// (CUPS) and, always as the last entry, the PDF-file printer "PDF file", so
// a machine without printers can still print. Index -1 selects the default
// printer. Selecting an index outside the list throws PlatformError("Printer
// selected is not valid") and leaves the selection unchanged; callers that
// want the default printer instead check the range first.
//
// Job: BeginDoc, then drawing on Canvas(), NewPage between pages, EndDoc (or
// Abort). PageWidth and PageHeight are the printable area in printer dots for
// the selected printer and orientation. The canvas keeps its pen, brush and
// font between jobs, so they may be set before BeginDoc.
//
// Command: the jobs one print command sends (the two pages of the 10-second
// print, one job a page of a long recording) go between BeginCommand and
// EndCommand. A printer on paper takes each job as it comes; the PDF-file
// printer puts the pages of all of them into one new file when the command
// ends, so no page of it is lost and no earlier print is replaced. A job
// outside a command is a command of its own.

#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/canvas.h"

namespace vantrel {

enum class PrinterOrientation { Portrait, Landscape };

inline constexpr int kDefaultPrinterIndex = -1;
// ColorCount of a colour device (the number of colours of 24-bit colour); a
// black-and-white device reports 2.
inline constexpr int kTrueColorCount = 1 << 24;
inline constexpr int kMonochromeColorCount = 2;

QString PdfFilePrinterName();  // "PDF file"

// The print commands' list check: `index` when it names an entry of a list of
// `count` printers (0 .. count - 1), else kDefaultPrinterIndex.
int ListedPrinterOrDefault(int index, int count);

class PrinterService;
// "Select Printer": selects `index` on the printer object by the list check,
// shows the printer-setup dialog over the list and selects the printer
// chosen there (a cancelled dialog keeps the selection). Returns the printer
// object's index afterwards, the default printer's position while that is
// selected. Writes no setting: the caller decides what to keep.
int RunPrinterSetupDialog(PrinterService& printers, int index);

class PrinterService {
 public:
  virtual ~PrinterService() = default;

  // --- the list ------------------------------------------------------------
  virtual QStringList PrinterNames() const = 0;
  virtual QString DefaultPrinterName() const = 0;
  int PrinterCount() const { return static_cast<int>(PrinterNames().size()); }
  // Empty outside 0 .. count - 1.
  QString PrinterName(int index) const;
  // True when at least one printer can be selected (the PDF-file printer
  // always can, for the real service).
  bool AnyPrinterInstalled() const { return PrinterCount() > 0; }

  // --- selection -----------------------------------------------------------
  // The list position of the selected printer; while the default printer is
  // selected (index -1), the default printer's position.
  int PrinterIndex() const;
  // -1 selects the default printer; 0 .. count - 1 that entry. Anything else
  // throws PlatformError, as does a change while a document is open.
  void SetPrinterIndex(int index);
  bool DefaultSelected() const { return index_ == kDefaultPrinterIndex; }
  // The entry `index` when the list has it (0 .. count - 1), else the default
  // printer: never fails outside a document.
  void SelectListedOrDefault(int index);
  // The entry `index`; the default printer when that cannot be selected.
  void SelectOrDefault(int index);
  QString SelectedPrinterName() const;

  PrinterOrientation Orientation() const { return orientation_; }
  // Throws PlatformError while a document is open.
  void SetOrientation(PrinterOrientation orientation);

  // --- the job -------------------------------------------------------------
  // Each throws PlatformError on a call out of order ("Printing in progress",
  // "Printer is not currently printing") or when the device fails.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  // Ends the job without output (an aborted PDF file is removed).
  void Abort();
  bool Printing() const { return printing_; }
  int PageNumber() const { return pageNumber_; }

  // --- the print command ---------------------------------------------------
  // Commands nest: only the outermost pair counts. Each throws PlatformError
  // while a job is open.
  void BeginCommand();
  // Ends the command. Returns the file its pages went to (the PDF-file
  // printer), empty for paper or when an inner command ends. Throws
  // PlatformError when that file cannot be written; nothing of it is left.
  QString EndCommand();
  // Ends the command without output: the PDF-file printer drops the pages
  // it holds of it. A job still open is aborted. Never fails.
  void AbandonCommand();
  bool InCommand() const { return commandDepth_ > 0; }

  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual ::vantrel::Canvas& Canvas() = 0;
  // Number of colours of the selected printer: 2 for black and white,
  // kTrueColorCount for a colour printer.
  virtual int ColorCount() const = 0;

 protected:
  virtual void DoBeginDoc() = 0;
  virtual void DoNewPage() = 0;
  virtual void DoEndDoc() = 0;
  virtual void DoAbort() = 0;
  // The outermost command ends: the file it wrote, if any.
  virtual QString DoEndCommand() { return {}; }
  // The outermost command is abandoned (also after a failed or aborted job
  // of it). Must not throw.
  virtual void DoAbandonCommand() {}

 private:
  void CheckPrinting(bool wanted) const;

  int index_ = kDefaultPrinterIndex;
  PrinterOrientation orientation_ = PrinterOrientation::Portrait;
  bool printing_ = false;
  int pageNumber_ = 0;
  int commandDepth_ = 0;
  bool jobIsCommand_ = false;  // the open job began outside a command
};

// A print command for the length of a scope: begun by the constructor, ended
// by End(); a scope left without End (an error) abandons it.
class PrintCommand {
 public:
  explicit PrintCommand(PrinterService& printers) : printers_(printers) { printers_.BeginCommand(); }
  ~PrintCommand() {
    if (!ended_) printers_.AbandonCommand();
  }
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;
  // See PrinterService::EndCommand.
  QString End() {
    ended_ = true;
    return printers_.EndCommand();
  }

 private:
  PrinterService& printers_;
  bool ended_ = false;
};

// A test double: a settable printer list, a fixed page size, one recording
// canvas whose calls are kept per page and per job.
class RecordingPrinter : public PrinterService {
 public:
  struct Job {
    QString printerName;
    PrinterOrientation orientation = PrinterOrientation::Portrait;
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<RecordingCanvas> pages;  // page 1 first
    bool ended = false;
    bool aborted = false;
    int command = 0;  // the print command it belongs to, counted from 1
  };

  RecordingPrinter();

  QStringList PrinterNames() const override { return names_; }
  QString DefaultPrinterName() const override { return defaultName_; }
  void SetPrinterNames(const QStringList& names) { names_ = names; }
  void SetDefaultPrinterName(const QString& name) { defaultName_ = name; }

  // Page size in portrait; landscape swaps it. Default: A4 at 400 dpi,
  // 3307 x 4677 dots (4677 x 3307 in landscape).
  void SetPageSize(int portraitWidth, int portraitHeight);
  int PageWidth() const override;
  int PageHeight() const override;

  void SetColorCount(int count) { colorCount_ = count; }
  int ColorCount() const override { return colorCount_; }

  // The next BeginDoc throws PlatformError(message) when message is not empty.
  void FailNextBeginDoc(const QString& message) { failMessage_ = message; }
  // What EndCommand reports for each command that printed a job, as the
  // PDF-file printer reports its file (empty: paper).
  void SetCommandFile(const QString& path) { commandFile_ = path; }

  RecordingCanvas& Canvas() override { return canvas_; }
  const std::vector<Job>& Jobs() const { return jobs_; }
  // The last job begun; an empty job when there is none.
  const Job& LastJob() const;

 protected:
  void DoBeginDoc() override;
  void DoNewPage() override;
  void DoEndDoc() override;
  void DoAbort() override;
  QString DoEndCommand() override;
  void DoAbandonCommand() override { commandPrinted_ = false; }

 private:
  void TakePage();

  QStringList names_;
  QString defaultName_;
  int portraitWidth_ = 3307;
  int portraitHeight_ = 4677;
  int colorCount_ = kTrueColorCount;
  QString failMessage_;
  RecordingCanvas canvas_;
  std::vector<Job> jobs_;
  QString commandFile_;
  int commands_ = 0;           // commands begun
  bool commandPrinted_ = false;  // the open command has a job
};

// The process-wide printer object: the service SetPrinterService installed
// (not owned; tests), else the default one (the real printers once a program
// has installed them); without either, using it throws PlatformError.
PrinterService& Printers();
void SetPrinterService(PrinterService* service);
void SetDefaultPrinterService(PrinterService* service);

}  // namespace vantrel
