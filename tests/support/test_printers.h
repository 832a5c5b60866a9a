#pragma once
// A recording printer as the process-wide printer object for one test.

#include <memory>

#include <QStringList>

namespace vantrel {
class RecordingPrinter;
}

namespace vantrel::testing {

class ScopedTestPrinters {
 public:
  explicit ScopedTestPrinters(const QStringList& names);
  ~ScopedTestPrinters();
  ScopedTestPrinters(const ScopedTestPrinters&) = delete;
  ScopedTestPrinters& operator=(const ScopedTestPrinters&) = delete;

  int Index() const;
  void SetIndex(int index);
  bool DefaultSelected() const;
  // The printer itself: its jobs, page size, colour count and failures.
  RecordingPrinter& Printer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrel::testing
