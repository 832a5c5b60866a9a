// The 5-second PDF page drawn on the recording writer: the fixed elements and
// labels at their units, the grid styles, the lead preparation, the traces at
// each page offset, the test signal, the report text and the vector inset.

#include <QPoint>
#include <QRect>
#include <QRegularExpression>

#include "platform/errors.h"
#include "platform/font_style.h"
#include "core/language.h"
#include "output/page_footer.h"
#include "output/pdf_page5.h"
#include "tests/output/pdf_fixture.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using testing::PdfOp;
using testing::PdfSegment;

using testing::kDarkGreen;
using testing::kRed;

class PdfPage5Test : public testing::PdfFixture {
 protected:
  void Draw(PdfGrid grid = PdfGrid::None, const PdfSettings& settings = {}) { DrawLayout(&DrawPdfPage5, grid, settings); }
};

TEST_F(PdfPage5Test, FixedElementsAndLabelsStandAtTheirUnits) {
  FlatRecord();
  state.settings.Taal = kTaalEnglish;
  state.settings.Filter = 1;
  state.settings.CurrentUser = QStringLiteral("Dr. Müller");
  Report({});
  Draw();

  // Grid colour and pen first, then the white text area bordered in them.
  const std::vector<testing::PdfCall> calls = writer.Calls();
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(writer.CallsOf(PdfOp::StrokeColor).front().color, kDarkGreen);
  const testing::PdfCall rect = writer.CallsOf(PdfOp::Rectangle).front();
  EXPECT_EQ(QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2, rect.y2)), QRect(QPoint(0, 3360), QPoint(6720, 4800)));
  EXPECT_EQ(rect.state.fill, kPdfWhite);
  EXPECT_EQ(rect.state.stroke, kDarkGreen);
  EXPECT_EQ(rect.state.lineWidth, 1);
  EXPECT_EQ(writer.Count(PdfOp::FillStroke), 1);

  ExpectLabels({
      {1680, 10, "I", 90},       {1680, 533, "II", 90},      {1680, 1066, "III", 90},
      {1680, 1600, "AVR", 90},   {1680, 2133, "AVL", 90},    {1680, 2666, "AVF", 90},
      {5040, 10, "V1", 90},      {5040, 533, "V2", 90},      {5040, 2666, "V6", 90},
      {5376, 3600, "FRONTAL VECTOR", 90},
      {2240, 4400, StringText(StringId(138, kTaalEnglish)), 90},
      {2240, 4533, "Dr. Müller", 90},
      {4480, 4666, PageFooterText(), 55},
      {5376, 4666, "QRS red T blue", 55},
      {5880, 4470, "AVF", 90},   {6270, 4080, "I", 90},
  });
  EXPECT_EQ(PageFooterText(), QStringLiteral("INFO  www.vantrel.example"));
}

TEST_F(PdfPage5Test, CaptionsFollowLanguageAndFilter) {
  struct Case {
    int taal, filter;
    int captionText;
    const char* legend;  // nullptr: none
  };
  const Case cases[] = {
      {1, 1, 138, "QRS rood T blauw"}, {2, 1, 138, nullptr}, {3, 0, 139, "QRS red T blue"},
      {3, 2, 139, "QRS red T blue"},   {4, 1, 138, "QRS rouge T bleu"},
  };
  Report({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taal * 10 + c.filter);
    FlatRecord();
    writer.Clear();
    state.settings.Taal = c.taal;
    state.settings.Filter = c.filter;
    Draw();
    const std::optional<testing::PdfText> caption = writer.TextAt(2240, 4400);
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(caption->text, StringText(StringId(c.captionText, c.taal)));
    const std::optional<testing::PdfText> legend = writer.TextAt(5376, 4666);
    EXPECT_EQ(legend.has_value(), c.legend != nullptr);
    if (legend && c.legend) {
      EXPECT_EQ(legend->text, QString::fromUtf8(c.legend));
    }
  }
}

TEST_F(PdfPage5Test, TracesStartAtThePageOffsetWhichIsLoweredTo1500) {
  struct Case {
    int offsetBefore, drawnFrom, offsetAfter;
    int lastRaised;  // sample P + 1500; past 2993 the lead filter repeats sample 2993
    bool startKept;  // false: samples 0 .. 20 take the value of sample 21
  };
  const Case cases[] = {{0, 0, 0, 1500, false},
                        {750, 750, 750, 2250, true},
                        {1500, 1500, 1500, 2993, true},
                        {2250, 1500, 1500, 2993, true},
                        {-40, 0, -40, 1500, false}};
  Report({});
  const PdfSettings settings;  // signal pen 8, red
  const struct {
    int lead, x0, d;
  } strips[] = {{kLeadI, 50, 100}, {kLeadAVF, 50, 2750}, {kLeadV1, 3100, 50}, {kLeadV6, 3100, 2750}};
  const int stripIndex[] = {0, 5, 6, 11};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetBefore);
    const int P = c.drawnFrom;
    // Each strip's lead raised by 45 counts at P + 10 (the move), 90 at P
    // (the first point) and 135 at its last sample; the test signal by 45
    // at 10 and 90 at 190. At 12/9 unit a count they lie 60, 120 and 180
    // units below their offsets.
    RaisedRecord({{kLeadAux, 10, 45}, {kLeadAux, 190, 90}});
    for (const auto& st : strips) {
      Raise(st.lead, P + 10, 45);
      Raise(st.lead, P, 90);
      Raise(st.lead, c.lastRaised, 135);
    }
    writer.Clear();
    state.PageOffset = c.offsetBefore;
    Draw(PdfGrid::None, settings);
    EXPECT_EQ(state.PageOffset, c.offsetAfter);
    // The leads are left prepared: the flat at 0, the raised samples at
    // their counts.
    ExpectPreparedInPlace({{P, c.startKept ? 90 : 0}, {c.lastRaised, 135}, {1000, 0}});

    const std::vector<PdfSegment> traces = SegmentsIn(kRed, 8);
    // Twelve strips of 1501 samples, then six stretches of the test signal.
    ASSERT_EQ(traces.size(), 12u * 1501 + 6u * 181);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const size_t first = static_cast<size_t>(stripIndex[k]) * 1501;
      // A short vertical segment from the level of sample P + 10 to that of
      // P; two units a sample, so sample P + 1500 ends 3000 to the right.
      EXPECT_EQ(traces[first].from, QPoint(strips[k].x0, strips[k].d + (c.startKept ? 60 : 0)));
      EXPECT_EQ(traces[first].to, QPoint(strips[k].x0, strips[k].d + (c.startKept ? 120 : 0)));
      EXPECT_EQ(traces[first + 1].to, QPoint(strips[k].x0 + 2, strips[k].d));
      EXPECT_EQ(traces[first + 1500].to, QPoint(strips[k].x0 + 3000, strips[k].d + 180));
    }
    // The test signal: samples 10..190 of the auxiliary channel from x 6220,
    // in every row (the sixth 2750 down).
    EXPECT_EQ(traces[12 * 1501].from, QPoint(6200, 60));
    EXPECT_EQ(traces[12 * 1501].to, QPoint(6220, 60));
    EXPECT_EQ(traces[12 * 1501 + 1].to, QPoint(6222, 0));
    EXPECT_EQ(traces[12 * 1501 + 5 * 181 + 180].to, QPoint(6580, 2870));
  }
}

TEST_F(PdfPage5Test, ExportingTwiceTreatsTheLeadsTwice) {
  // One sample raised by 120 under the six-point mean: each pass gives the
  // six samples before the raised one its sixth, 20, so the second pass moves
  // that run six samples earlier (to 488 .. 493, with 3s at its ends).
  RaisedRecord({{kLeadI, 500, 120}});
  state.settings.Filter = 1;
  Report({});
  Draw();
  const LeadSamples& I = state.LeadBuffers[kLeadI];
  EXPECT_EQ(I[493], 0);
  EXPECT_EQ(I[494], 20);
  EXPECT_EQ(I[499], 20);
  EXPECT_EQ(I[500], 0);
  writer.AbortDocument();
  Draw();
  EXPECT_EQ(I[487], 0);
  EXPECT_EQ(I[488], 3);
  EXPECT_EQ(I[493], 20);
  EXPECT_EQ(I[498], 3);
  EXPECT_EQ(I[499], 0);
}

TEST_F(PdfPage5Test, LeadPreparationNeverWrapsBelowTheBaselineAndFlattensTheStart) {
  LeadBufferSet leads{};
  for (LeadSamples& lead : leads) lead.fill(1000);
  LeadSamples& I = leads[kLeadI];
  for (int i = 0; i < 3001; ++i) I[i] = static_cast<uint16_t>(1000 + (i % 50));
  I[1600] = 990;  // the lowest of all, outside the window of samples 30..1490
  PreparePdfLeads(leads, 0, 20);
  // FilterLead takes 990 off; the window's minimum (1000 - 990) comes off next.
  EXPECT_EQ(I[100], 1000 + 0 - 990 - 10);
  EXPECT_EQ(I[1549], 1000 + 49 - 990 - 10);
  // 990 - 990 - 10 is below zero: the sample takes its predecessor's value.
  EXPECT_EQ(I[1600], I[1599]);
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(I[i], I[21]) << i;
  for (uint16_t v : I) EXPECT_LT(v, 100);

  // From sample 0 on (the 2.5-second page): samples 0 and 1 have no
  // predecessor to take and stay, before the start is flattened anyway.
  LeadBufferSet fromZero{};
  for (LeadSamples& lead : fromZero) lead.fill(500);
  fromZero[kLeadII][0] = 400;
  fromZero[kLeadII][1] = 400;
  PreparePdfLeads(fromZero, 0, 0);
  EXPECT_EQ(fromZero[kLeadII][0], fromZero[kLeadII][21]);
  EXPECT_EQ(fromZero[kLeadII][1500], 0);
  // The auxiliary channel is filtered only.
  EXPECT_EQ(fromZero[kLeadAux][0], 0);
}

TEST_F(PdfPage5Test, ReportLinesFillTheLeftColumnThenTheRight) {
  FlatRecord();
  struct Case {
    int lines;
    int left, right;
  };
  for (const Case& c : {Case{5, 5, 0}, Case{15, 9, 6}}) {
    SCOPED_TRACE(c.lines);
    QStringList lines;
    for (int j = 0; j < c.lines; ++j) lines << QStringLiteral("line %1 45° élevé").arg(j);
    Report(lines);
    writer.Clear();
    Draw();
    int left = 0;
    int right = 0;
    for (const testing::PdfText& t : writer.Texts()) {
      const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^line (\\d+) 45° élevé$")).match(t.text);
      if (!m.hasMatch()) continue;
      const int j = m.captured(1).toInt();
      if (j < 9) {
        ++left;
        EXPECT_EQ(t.topLeft, QPoint(100, 3466 + 133 * j));
      } else {
        ++right;
        EXPECT_EQ(t.topLeft, QPoint(2240, 3466 + 133 * (j - 9)));
      }
      EXPECT_EQ(t.state.fontSize, 90);
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST_F(PdfPage5Test, AMissingReportFailsAfterTheLeadsWereDrawn) {
  KnownRecord();
  state.PageOffset = 2250;
  EXPECT_THROW(Draw(), InOutError);
  EXPECT_EQ(state.PageOffset, 1500);
  EXPECT_FALSE(SegmentsIn(kRed, 8).empty());
}

TEST_F(PdfPage5Test, VectorLoopsOnlyForPointsMoreThanTenSamplesApart) {
  Report({});
  struct Case {
    std::array<int32_t, 6> points;
    int qrsSegments, tSegments;
    QPoint qrs20;  // the QRS loop's point 20 samples after its onset
  };
  // Lead I raised by 30 counts and aVF by 50 at sample 320: two units a
  // count from the centre (5880, 4080), a larger value to the left and up.
  const Case cases[] = {
      {{1, 1, 300, 340, 400, 500}, 41, 101, {5820, 3980}},
      {{1, 1, 1, 1, 1, 1}, 0, 0, {}},           // not set
      {{1, 1, 300, 310, 400, 410}, 0, 0, {}},   // 10 apart is not enough
      // Damaged: held inside the lead, from sample 0, whose first 21
      // samples lie level.
      {{1, 1, -50, 9000, 2980, 99999}, 3001, 21, {5880, 4080}},
  };
  for (const Case& c : cases) {
    RaisedRecord({{kLeadI, 320, 30}, {kLeadAVF, 320, 50}});
    state.CurrentRefPoints = c.points;
    writer.Clear();
    Draw();
    // The axes: black, width 1.
    const std::vector<PdfSegment> axes = SegmentsIn(kPdfBlack, 1);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].from, QPoint(5490, 4080));
    EXPECT_EQ(axes[0].to, QPoint(6280, 4080));
    EXPECT_EQ(axes[1].from, QPoint(5880, 3680));
    EXPECT_EQ(axes[1].to, QPoint(5880, 4480));
    const std::vector<PdfSegment> qrs = SegmentsIn(kRed, 2);
    const std::vector<PdfSegment> t = SegmentsIn(kDarkGreen, 2);
    EXPECT_EQ(qrs.size(), static_cast<size_t>(c.qrsSegments));
    EXPECT_EQ(t.size(), static_cast<size_t>(c.tSegments));
    if (!qrs.empty()) {
      // The loop starts at the centre: its first point is the onset itself.
      EXPECT_EQ(qrs.front().from, QPoint(5880, 4080));
      EXPECT_EQ(qrs.front().to, QPoint(5880, 4080));
      EXPECT_EQ(qrs[20].to, c.qrs20);
      EXPECT_EQ(qrs[21].to, QPoint(5880, 4080));  // back on the flat
    }
    // The T loop of the flat record stays at the centre.
    for (const PdfSegment& segment : t) EXPECT_EQ(segment.to, QPoint(5880, 4080));
  }
}

TEST_F(PdfPage5Test, GridStyles) {
  FlatRecord();
  Report({});
  PdfSettings settings;
  settings.PDFGridpen = 3;

  // Fine: crosses every 24 units down to y 3360, larger ones every 120 and
  // 240, all in one stroke.
  Draw(PdfGrid::Fine, settings);
  std::vector<PdfSegment> grid = SegmentsIn(kDarkGreen, 3);
  // The text area's border comes last in the same colour and width.
  ASSERT_EQ(grid.size(), 280u * 140 * 2 + 56u * 28 * 2 + 28u * 14 * 2 + 4);
  EXPECT_EQ(grid[0].from, QPoint(24, 23));
  EXPECT_EQ(grid[0].to, QPoint(24, 25));
  EXPECT_EQ(grid[2].from, QPoint(24, 19));   // the 5-cross at (24, 24)
  EXPECT_EQ(grid[4].from, QPoint(24, 14));   // and the 10-cross
  EXPECT_EQ(writer.CallsOf(PdfOp::Stroke).front().state.stroke, kDarkGreen);

  // Line: solid every 240, dotted every 24, dashed between the solid lines;
  // solid again afterwards.
  writer.Clear();
  Draw(PdfGrid::Line, settings);
  grid = SegmentsIn(kDarkGreen, 3);
  const auto count = [&](std::vector<int> dash, bool vertical) {
    int n = 0;
    for (const PdfSegment& s : grid) {
      if (s.state.dash == dash && (s.from.x() == s.to.x()) == vertical) ++n;
    }
    return n;
  };
  EXPECT_EQ(count({}, true), 28 + 2);    // x 0 .. 6480, and the text area's sides
  EXPECT_EQ(count({}, false), 21 + 2);   // y 0 .. 4800, and its top and bottom
  EXPECT_EQ(count({1, 23}, true), 280);
  EXPECT_EQ(count({1, 23}, false), 209);  // y 0 .. 4992
  EXPECT_EQ(count({6, 18}, true), 28);    // x 120 .. 6600
  EXPECT_EQ(count({6, 18}, false), 21);   // y 120 .. 4920
  EXPECT_EQ(grid[0].from, QPoint(0, 0));
  EXPECT_EQ(grid[0].to, QPoint(0, 3600));
  EXPECT_TRUE(writer.Calls().back().state.dash.empty());

  writer.Clear();
  Draw(PdfGrid::None, settings);
  EXPECT_EQ(SegmentsIn(kDarkGreen, 3).size(), 4u);
}

}  // namespace
}  // namespace vantrel
