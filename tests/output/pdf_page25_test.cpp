// The 2.5-second PDF page on the recording writer (labels, strips at every
// page offset without a read past the lead, amplitude, rhythm strip, test
// signal, report text, the Fine grid's band), its window (half-amplitude box,
// preview, texts) and one real file checked with the PDF tools.

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/font_style.h"
#include "core/language.h"
#include "output/page_footer.h"
#include "output/pdf1_form.h"
#include "output/pdf_page25.h"
#include "tests/output/pdf_fixture.h"
#include "tests/support/pdf_tools.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using testing::PdfOp;
using testing::PdfSegment;

using testing::kDarkGreen;
using testing::kRed;

class PdfPage25Test : public testing::PdfFixture {
 protected:
  void Draw(PdfGrid grid = PdfGrid::None, const PdfSettings& settings = {}) { DrawLayout(&DrawPdfPage25, grid, settings); }
};

TEST_F(PdfPage25Test, LabelsAndCaptionsStandAtTheirUnits) {
  FlatRecord();
  Report({});
  state.settings.Taal = kTaalFrench;
  state.settings.Filter = 2;
  state.settings.PrintSize = 1;
  state.settings.CurrentUser = "Dr. Désiré";
  Draw();
  const testing::PdfCall rect = writer.CallsOf(PdfOp::Rectangle).front();
  EXPECT_EQ(QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2, rect.y2)), QRect(QPoint(0, 2640), QPoint(3360, 4800)));
  ExpectLabels({
      {840, 20, "I", 90},          {840, 864, "II", 90},        {840, 1728, "III", 90},
      {2520, 20, "AVR", 90},       {2520, 1728, "AVF", 90},     {4200, 20, "V1", 90},
      {4200, 960, "V2", 90},       {4200, 1920, "V3", 90},      {5880, 20, "V4", 90},
      {5880, 1920, "V6", 90},      {4620, 2880, "RYTHM 1/2", 90}, {4200, 3840, "TEST", 90},
      {5376, 3600, "FRONTAL VECTOR", 90},
      {3360, 4410, StringText(StringId(139, kTaalFrench)), 90},
      {3360, 4543, " AMPLITUDE 1/2 !", 90},
      {50, 4533, "Dr. Désiré", 90},
      {3360, 4666, PageFooterText(), 55},
      {5376, 4666, "QRS rouge T bleu", 55},
      {6270, 4080, "D1", 90},      {5880, 4470, "AVF", 90},
  });
  // Full amplitude says nothing about it.
  state.settings.PrintSize = 2;
  writer.Clear();
  Draw();
  EXPECT_FALSE(writer.TextAt(3360, 4543).has_value());
}

TEST_F(PdfPage25Test, StripsNeverReadPastTheLeadAndTheRhythmStripShowsTheWholeRecord) {
  struct Case {
    int offsetBefore, drawnFrom, offsetAfter, samples;
    int lastX;       // 2 units a sample: 821 samples end 1640 right of the strip's start
    int lastRaised;  // the strip's last sample; past 2993 the lead filter repeats sample 2993
    bool startKept;  // false: samples 0 .. 20 take the value of sample 21
  };
  const Case cases[] = {{0, 0, 0, 821, 1640, 820, false},          {750, 750, 750, 821, 1640, 1570, true},
                        {1500, 1500, 1500, 821, 1640, 2320, true}, {2180, 2180, 2180, 821, 1640, 2993, true},
                        {2181, 2181, 2181, 820, 1638, 2993, true}, {2250, 2250, 2250, 751, 1500, 2993, true},
                        {3000, 2250, 2250, 751, 1500, 2993, true}, {-5, 0, -5, 821, 1640, 820, false}};
  // A sample raised by 45, 90 or 135 counts lies 30, 60 or 90 units below
  // its offset at half amplitude (6/9 unit a count), twice that at full
  // amplitude (12/9); every PrintSize but 1 draws at full amplitude.
  struct Amplitude {
    int printSize;
    int at45, at90, at135;
  };
  const Amplitude amplitudes[] = {{1, 30, 60, 90}, {2, 60, 120, 180}, {0, 60, 120, 180}, {7, 60, 120, 180}};
  // Column start and offset of four of the twelve strips.
  const struct {
    int strip, lead, x0, d;
  } strips[] = {{0, kLeadI, 40, 100}, {5, kLeadAVF, 1720, 1850}, {9, kLeadV4, 5120, 0}, {11, kLeadV6, 5120, 1900}};
  Report({});
  for (const Amplitude& amp : amplitudes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(amp.printSize) + " at " + std::to_string(c.offsetBefore));
      const int P = c.drawnFrom;
      // Each strip's lead raised at P + 10 (the move), P (the first point)
      // and its last sample; lead II at 21 (which sample 10 takes) and 2993
      // (which sample 3000 takes); the test signal at 10 and 820.
      RaisedRecord({{kLeadII, 21, 90}, {kLeadII, 2993, 45}, {kLeadAux, 10, 45}, {kLeadAux, 820, 90}});
      for (const auto& st : strips) {
        Raise(st.lead, P + 10, 45);
        Raise(st.lead, P, 90);
        Raise(st.lead, c.lastRaised, 135);
      }
      writer.Clear();
      state.PageOffset = c.offsetBefore;
      state.settings.PrintSize = amp.printSize;
      Draw();
      EXPECT_EQ(state.PageOffset, c.offsetAfter);
      // The leads are left prepared: the flat at 0, the raised samples at
      // their counts.
      ExpectPreparedInPlace({{P, c.startKept ? 90 : 0}, {c.lastRaised, 135}, {1000, 0}});
      const std::vector<PdfSegment> traces = SegmentsIn(kRed, 8);
      // Twelve strips, the rhythm strip (2991 samples), the test signal (811).
      ASSERT_EQ(traces.size(), 12u * static_cast<size_t>(c.samples) + 2991 + 811);
      for (const auto& st : strips) {
        SCOPED_TRACE(st.lead);
        const size_t first = static_cast<size_t>(st.strip * c.samples);
        EXPECT_EQ(traces[first].from, QPoint(st.x0, st.d + (c.startKept ? amp.at45 : 0)));
        EXPECT_EQ(traces[first].to, QPoint(st.x0, st.d + (c.startKept ? amp.at90 : 0)));
        EXPECT_EQ(traces[first + size_t(c.samples - 1)].to, QPoint(st.x0 + c.lastX, st.d + amp.at135));
      }
      // The rhythm strip at half amplitude whatever PrintSize: 90 counts 60
      // below 3200, 45 counts 30 below; one unit a sample, x from 3370 to 6360.
      const size_t rhythm = 12u * static_cast<size_t>(c.samples);
      EXPECT_EQ(traces[rhythm].from, QPoint(3360, 3260));
      EXPECT_EQ(traces[rhythm].to, QPoint(3370, 3260));
      EXPECT_EQ(traces[rhythm + 11].to, QPoint(3381, 3260));  // sample 21
      EXPECT_EQ(traces[rhythm + 12].to, QPoint(3382, 3200));
      EXPECT_EQ(traces[rhythm + 2990].to, QPoint(6360, 3230));
      // The test signal at the strips' amplitude below 4000.
      EXPECT_EQ(traces[rhythm + 2991].from, QPoint(3360, 4000 + amp.at45));
      EXPECT_EQ(traces[rhythm + 2991].to, QPoint(3380, 4000 + amp.at45));
      EXPECT_EQ(traces.back().to, QPoint(5000, 4000 + amp.at90));
    }
  }
}

TEST_F(PdfPage25Test, ReportLinesRunDownTheLeftQuarterAndAMissingReportFails) {
  FlatRecord();
  QStringList lines;
  for (int j = 0; j < 15; ++j) lines << QStringLiteral("line %1").arg(j);
  Report(lines);
  Draw();
  for (int j = 0; j < 15; ++j) {
    const std::optional<testing::PdfText> text = writer.TextAt(100, 2733 + 133 * j);
    ASSERT_TRUE(text.has_value()) << j;
    EXPECT_EQ(text->text, lines[j]);
  }
  ASSERT_TRUE(DeleteFile(WorkDir() + "/Protocol.txt"));
  state.PageOffset = 2999;
  EXPECT_THROW(Draw(), InOutError);
  EXPECT_EQ(state.PageOffset, 2250);
}

TEST_F(PdfPage25Test, TheFineGridLeavesTheTextAreaFree) {
  FlatRecord();
  Report({});
  PdfSettings settings;
  settings.PDFGridpen = 3;
  Draw(PdfGrid::Fine, settings);
  std::vector<PdfSegment> grid = SegmentsIn(kDarkGreen, 3);
  ASSERT_FALSE(grid.empty());
  grid.resize(grid.size() - 4);  // the text area's border
  int bottomRight = 0;
  for (const PdfSegment& s : grid) {
    const QPoint centre = (s.from + s.to) / 2;
    EXPECT_FALSE(centre.x() < 3350 && centre.y() > 2650) << centre.x() << "," << centre.y();
    if (centre == QPoint(6720, 4800)) ++bottomRight;
  }
  EXPECT_EQ(bottomRight, 2);  // the last cross
  // 280 × 110 crosses across the band, 141 × 90 below it on the right.
  int small = 0;
  for (const PdfSegment& s : grid) small += (s.to - s.from).manhattanLength() == 2 ? 1 : 0;
  EXPECT_EQ(small, 2 * (280 * 110 + 141 * 90));
}

class PdfForm1Test : public testing::PdfFixture {};

TEST_F(PdfForm1Test, TheHalfAmplitudeBoxSetsPrintSizeAndMovesThePreviewBeat) {
  state.settings.PrintSize = 1;
  auto form = CreateForm<TPDFForm1>(state);
  form->Activate();
  EXPECT_EQ(form->objectName(), "TPDFForm1");
  EXPECT_EQ(form->Caption(), "PDF 2.5 sec");
  // Unticked at opening, whatever PrintSize holds; the preview follows PrintSize.
  EXPECT_FALSE(form->PrintSizeCheckBox->Checked());
  const int H = form->Preview().Height();
  const QColor red(255, 0, 0);
  EXPECT_EQ(form->Preview().Image().pixelColor(10, H * 1 / 3), red);

  form->RadioGroup1->SetItemIndex(0);
  form->PrintSizeCheckBox->SetChecked(true);
  EXPECT_EQ(state.settings.PrintSize, 1);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  form->PrintSizeCheckBox->SetChecked(false);
  EXPECT_EQ(state.settings.PrintSize, 2);
  EXPECT_EQ(form->Preview().Image().pixelColor(10, H * 2 / 3), red);
  EXPECT_NE(form->Preview().Image().pixelColor(10, H * 1 / 3), red);

  dialogs->Answer(ScriptedAnswer::Text("4"));
  form->SignaldikteButtonClick();
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::InputQuery).front().text, "1 - 10");
}

TEST_F(PdfForm1Test, DutchAndFrenchWindowsGetTheirGridItems) {
  for (int taal : {1, 2, 3, 4}) {
    state.settings.Taal = taal;
    auto form = CreateForm<TPDFForm1>(state);
    EXPECT_EQ(form->RadioGroup1->Items().value(1),
              taal == 1 ? "Lijn (85kb)" : taal == 4 ? "Ligne (85kb)" : "Line ( 85 kb )");
  }
}

TEST_F(PdfForm1Test, TheRealFileHoldsThePageAndItsTitle) {
  SetPdfWriter(nullptr);
  KnownRecord({1, 1, 300, 340, 400, 500});
  Report({"Protocol ECG", "QTc : 410 ms", "Sinus rhythm, axe 45°"});
  state.settings.PrintSize = 1;
  state.PageOffset = 2250;
  auto form = CreateForm<TPDFForm1>(state);
  form->Activate();
  form->Edit1->setText("page25.pdf");
  form->Button1Click();
  ASSERT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("; ").toStdString();
  const QString path = WorkDir() + "/page25.pdf";
  EXPECT_TRUE(testing::QpdfCheck(path).Ok());
  const testing::ToolRun info = testing::PdfInfo(path);
  EXPECT_EQ(testing::PdfInfoField(info, "Page size"), "6720 x 4800 pts");
  EXPECT_EQ(testing::PdfInfoField(info, "Title"), "Print 2.5 sec");
  const QString text = testing::PdfToText(path).out.simplified();
  for (const char* expected : {"RYTHM 1/2", "TEST", "D1", "AMPLITUDE 1/2 !", "Sinus rhythm, axe 45°", "QTc : 410 ms"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  EXPECT_EQ(shell.Opened(), QStringList{path});
}

}  // namespace
}  // namespace vantrel
