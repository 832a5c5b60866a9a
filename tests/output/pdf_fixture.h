#pragma once
// What the PDF tests of this folder share: a prefix with the recording folder
// C:\Work made current, a report file in it, a known record in the buffers,
// and the recording PDF writer and shell in place of the real ones.

#include <algorithm>
#include <utility>

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/font_style.h"
#include "platform/pdf_writer.h"
#include "platform/shell_service.h"
#include "platform/text_files.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "output/pdf_export.h"
#include "output/pdf_page_parts.h"
#include "tests/support/recording_pdf_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel::testing {

// The default PDF colours: grid 32000, signal 255.
inline constexpr PdfColor kDarkGreen{0, 125.0 / 255, 0};
inline constexpr PdfColor kRed{1, 0, 0};

// A text a layout must place: its top-left corner, its text and font size
// (Arial italic, filled black).
struct PdfLabel {
  int x, y;
  QString text;
  int size;
};

using PdfLayout = void (*)(PdfWriter& writer, AppState& state, const PdfSettings& settings, PdfGrid grid);

class PdfFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(WorkDir()));
    ASSERT_TRUE(state.currentDir.Set(WorkDir()));
    SetShellService(&shell);
    SetPdfWriter(&writer);
  }
  void TearDown() override {
    SetShellService(nullptr);
    SetPdfWriter(nullptr);
  }

  QString WorkDir() const { return prefix.Path() + QStringLiteral("/c/Work"); }

  // Protocol.txt of the recording folder, in Windows-1252 with CR LF.
  void Report(const QStringList& lines) { WriteTextLines(WorkDir() + QStringLiteral("/Protocol.txt"), lines); }

  // The synthetic ECG's channels in the buffers, with derived leads as the
  // loader makes them, and the given reference points.
  void KnownRecord(const std::array<int32_t, 6>& refPoints = {1, 1, 1, 1, 1, 1});

  // Every sample of every lead at one value.
  void FlatRecord(uint16_t value = 2048) {
    for (LeadSamples& lead : state.LeadBuffers) lead.fill(value);
  }

  // A flat record at 2048 with single samples raised by a known number of
  // counts (a larger value lies lower on the page). A rise of at most 200 is
  // no spike to the lead filter; without the mains mean (Filter 0) the lead
  // preparation leaves the flat at 0 and each raised sample at its counts.
  struct RaisedSample {
    int lead, sample, counts;
  };
  void RaisedRecord(std::initializer_list<RaisedSample> raised) {
    FlatRecord(2048);
    state.settings.Filter = 0;
    for (const RaisedSample& r : raised) Raise(r.lead, r.sample, r.counts);
  }
  void Raise(int lead, int sample, int counts) {
    state.LeadBuffers[static_cast<size_t>(lead)][static_cast<size_t>(sample)] = static_cast<uint16_t>(2048 + counts);
  }
  // The leads of a raised record as the lead preparation leaves them: the
  // given samples of lead I at their values, the unraised lead V2 all at 0.
  void ExpectPreparedInPlace(std::initializer_list<std::pair<int, int>> leadI) const {
    for (const auto& [sample, value] : leadI) {
      EXPECT_EQ(state.LeadBuffers[kLeadI][static_cast<size_t>(sample)], value) << sample;
    }
    const LeadSamples& unraised = state.LeadBuffers[kLeadV2];
    EXPECT_TRUE(std::all_of(unraised.begin(), unraised.end(), [](uint16_t v) { return v == 0; }));
  }

  // A document begun on the recording writer, its page sized 6720 × 4800,
  // and the layout drawn on it.
  void DrawLayout(PdfLayout layout, PdfGrid grid, const PdfSettings& settings) {
    writer.BeginDocument({QStringLiteral("/unused.pdf"), {}, true, std::nullopt, true});
    writer.SetPageWidth(6720);
    writer.SetPageHeight(4800);
    layout(writer, state, settings, grid);
  }

  // The stroked segments drawn in one stroke colour and width.
  std::vector<PdfSegment> SegmentsIn(const PdfColor& color, int width) const {
    std::vector<PdfSegment> out;
    for (const PdfSegment& s : writer.StrokedSegments()) {
      if (s.state.stroke == color && s.state.lineWidth == width) out.push_back(s);
    }
    return out;
  }

  // Each label stands at its corner in Arial italic of its size, filled black.
  void ExpectLabels(std::initializer_list<PdfLabel> labels) const {
    for (const PdfLabel& label : labels) {
      SCOPED_TRACE(label.text.toStdString());
      const std::optional<PdfText> text = writer.TextAt(label.x, label.y);
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(text->text, label.text);
      EXPECT_EQ(text->state.fontName, "Arial");
      EXPECT_EQ(text->state.fontStyle, kFontItalic);
      EXPECT_EQ(text->state.fontSize, label.size);
      EXPECT_EQ(text->state.fill, kPdfBlack);
    }
  }

  TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  RecordingShellService shell;
  RecordingPdfWriter writer;
  AppState state;
};

}  // namespace vantrel::testing
