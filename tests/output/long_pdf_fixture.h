#pragma once
// What the long-recording PDF tests share: a recording of any number of
// records in the recording folder (flat records, optionally one with beats),
// made current as the loader would, and the signal traces the recording
// writer saw, page by page.

#include <vector>

#include "core/recording_loader.h"
#include "output/pdf_long_pages.h"
#include "tests/output/pdf_fixture.h"
#include "tests/support/recording_writer.h"

namespace vantrel::testing {

class LongPdfFixture : public PdfFixture {
 protected:
  static constexpr char kFileName[] = "LONG.ecg";

  QString RecordingPath() const { return WorkDir() + QLatin1Char('/') + QLatin1String(kFileName); }

  // `count` records, all flat but record `beatRecord` (if any), which has
  // beats at 60 per minute; CurrentEcgFile, PageCount and record 0 loaded.
  void Recording(int count, int beatRecord = -1) {
    static const fixtures::SyntheticEcg beats = fixtures::GenerateSyntheticEcg();
    Recording(count, beatRecord, fixtures::MakeRecord(beats));
  }

  // The channels of a flat record: every measured channel at 2048.
  static const RecordChannels& FlatChannels() {
    static const fixtures::SyntheticEcg flat = [] {
      fixtures::SyntheticEcgParams params;
      params.flatLine = true;
      return fixtures::GenerateSyntheticEcg(params);
    }();
    return flat.channels;
  }

  // `count` flat records but record `at`, which is `special`.
  void Recording(int count, int at, const EcgRecordData& special) {
    std::vector<EcgRecordData> records;
    records.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) records.push_back(k == at ? special : fixtures::MakeRecord(FlatChannels()));
    fixtures::WriteRecordingFile(RecordingPath(), records);
    state.CurrentEcgFile = QLatin1String(kFileName);
    state.PageCount = PageCountOfSize(qint64(count) * kEcgRecordSize);
    state.RecordIndex = 0;
    ASSERT_TRUE(LoadEcgRecord(state));
  }

  // The starts of the subpaths drawn in the signal colour and pen, by page.
  std::vector<std::vector<QPoint>> TraceStarts() const {
    std::vector<std::vector<QPoint>> pages(static_cast<size_t>(writer.Count(PdfOp::NewPage) + 1));
    for (const PdfCall& call : writer.CallsOf(PdfOp::MoveTo)) {
      if (call.state.stroke == kRed && call.state.lineWidth == 8) {
        pages[static_cast<size_t>(call.page)].push_back(QPoint(call.x1, call.y1));
      }
    }
    return pages;
  }
};

}  // namespace vantrel::testing
