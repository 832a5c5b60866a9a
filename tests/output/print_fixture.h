#pragma once
// What the print tests share: a record that is flat at 2000 except a plateau
// of +101 counts over samples 300..399 on the measured leads and the
// auxiliary channel (with Filter 0 nothing smooths it, so after the filter's
// minimum removal a lead is 0 with a plateau of 101; an odd height shows
// where a halving truncates), a report file in the current directory, and
// the recording printer as the process's printer.

#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/settings.h"
#include "core/language.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/text_files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel::testing {

inline constexpr int kFlat = 2000;
inline constexpr int kPlateau = 101;

inline void FillPlateauRecord(LeadBufferSet& leads) {
  for (auto& lead : leads) lead.fill(kFlat);
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6, kLeadAux}) {
    for (int k = 300; k < 400; ++k) leads[lead][k] = kFlat + kPlateau;
  }
}

// The awkward page: 3299 × 2551 dots in landscape, where a division taken
// before its product shows (3299 / 3360 is 0).
inline constexpr int kAwkwardPortraitWidth = 2551;
inline constexpr int kAwkwardPortraitHeight = 3299;

class PrintTest : public ::testing::Test {
 protected:
  PrintTest() : printers_({QStringLiteral("Laser"), PdfFilePrinterName()}) {
    SelectStringTable(Build::Vantrel32);
    FillPlateauRecord(state.LeadBuffers);
    state.settings.Filter = 0;
    state.settings.Taal = 3;
    state.settings.CurrentUser = QStringLiteral("Dr Current");
    MakeFolders(WorkDir());
    EXPECT_TRUE(state.currentDir.Set(WorkDir()));
    WriteReport(Report());
  }

  QString WorkDir() const { return prefix_.Path() + QStringLiteral("/c/work"); }
  QString ReportPath() const { return WorkDir() + QStringLiteral("/Protocol.txt"); }
  static QStringList Report() {
    return {QStringLiteral("Protocol ECG 12/12/2026 10:00"), QStringLiteral("PATIENT : Doe John"),
            QStringLiteral("01/02/1950 (  : 1234 )")};
  }
  void WriteReport(const QStringList& lines) const { WriteTextLines(ReportPath(), lines); }

  // A recording of `count` records, "long.ecg" in the work directory, the
  // current one; record i carries "REC i" as its user line.
  void WriteRecording(int count) {
    const QString name = QStringLiteral("long.ecg");
    const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    std::vector<EcgRecordData> records;
    for (int i = 0; i < count; ++i) {
      fixtures::RecordText text;
      text.user = QStringLiteral("REC %1").arg(i);
      records.push_back(fixtures::MakeRecord(ecg, text));
    }
    fixtures::WriteRecordingFile(WorkDir() + QLatin1Char('/') + name, records);
    state.CurrentEcgFile = name;
    state.RecordIndex = 0;
  }

  RecordingPrinter& Printer() { return printers_.Printer(); }
  void UseAwkwardPage() { Printer().SetPageSize(kAwkwardPortraitWidth, kAwkwardPortraitHeight); }
  const RecordingCanvas& Page(int job = -1, int page = 0) {
    const auto& jobs = Printer().Jobs();
    EXPECT_FALSE(jobs.empty());
    const auto& j = job < 0 ? jobs.back() : jobs.at(static_cast<size_t>(job));
    EXPECT_GT(j.pages.size(), static_cast<size_t>(page));
    return j.pages.at(static_cast<size_t>(page));
  }
  // The text drawn at exactly (x, y); empty when none.
  static QString TextAt(const RecordingCanvas& canvas, int x, int y) {
    for (const RecordedText& t : canvas.Texts()) {
      if (t.pos == QPoint(x, y)) return t.text;
    }
    return {};
  }
  static bool HasLine(const RecordingCanvas& canvas, QPoint from, QPoint to) {
    for (const RecordedLine& l : canvas.Lines()) {
      if (l.from == from && l.to == to) return true;
    }
    return false;
  }

  TempPrefix prefix_;
  ScopedTestPrinters printers_;
  AppState state;
};

}  // namespace vantrel::testing
