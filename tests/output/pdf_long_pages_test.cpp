// The PDF layouts of a long recording on the recording writer: one page of
// each with its labels, grid, strip and beat geometry; the export of
// recordings of 1 to 91 records (every record on its page, the last one
// included, the state left on the last record drawn, the file untouched);
// what the record treatment does (despike, 32-bit beat sums); and real
// multi-page files checked with the PDF tools.

#include <algorithm>

#include <QRect>

#include "platform/errors.h"
#include "platform/files.h"
#include "core/fixed_fields.h"
#include "output/long_record_traces.h"
#include "output/page_footer.h"
#include "tests/core/synthetic_record.h"
#include "tests/output/long_pdf_fixture.h"
#include "tests/support/pdf_tools.h"
#include "core/settings.h"

namespace vantrel {
namespace {

using testing::kDarkGreen;
using testing::kRed;
using testing::PdfCall;
using testing::PdfOp;
using testing::PdfSegment;

class PdfLongPagesTest : public testing::LongPdfFixture {
 protected:
  void BeginPage() {
    writer.BeginDocument({QStringLiteral("/unused.pdf"), {}, true, std::nullopt, true});
    writer.SetPageWidth(6720);
    writer.SetPageHeight(4800);
  }
  PdfExportResult Export(LongPdfLayout layout, int part = 0, int lead = 1) {
    PdfExportRequest request;
    request.defaultName = LongPdfDefaultName(layout);
    request.title = QStringLiteral("Print");
    return ExportLongPdf(writer, state, PdfSettings{}, request, LongPdfChoice{layout, part, lead});
  }
  // The text at a corner of the document's last page.
  QString LastTextAt(int x, int y) const {
    QString last;
    for (const testing::PdfText& t : writer.Texts()) {
      if (t.topLeft == QPoint(x, y)) last = t.text;
    }
    return last;
  }
  // The grid lines and the footer band every long page has.
  void ExpectPageFrame() const {
    const std::vector<PdfSegment> grid = SegmentsIn(kDarkGreen, 1);
    const auto vertical = std::count_if(grid.begin(), grid.end(), [](const PdfSegment& s) {
      return s.from.x() == s.to.x() && s.from.y() == 0 && s.to.y() == 4560 && s.from.x() % 89 == 0;
    });
    const auto horizontal = std::count_if(grid.begin(), grid.end(), [](const PdfSegment& s) {
      return s.from.y() == s.to.y() && s.from.x() == 0 && s.to.x() == 6720 && s.from.y() % 80 == 0;
    });
    EXPECT_EQ(vertical, 76);    // x = 0 .. 6675
    EXPECT_EQ(horizontal, 61);  // y = 0 .. 4720, and the footer band's top edge
    const PdfCall rect = writer.CallsOf(PdfOp::Rectangle).front();
    EXPECT_EQ(QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2, rect.y2)), QRect(QPoint(0, 4560), QPoint(6720, 4800)));
    const PdfCall band = writer.CallsOf(PdfOp::FillStroke).front();
    EXPECT_EQ(band.state.fill, kPdfWhite);
    EXPECT_EQ(band.state.stroke, kDarkGreen);
  }
};

TEST_F(PdfLongPagesTest, ACondensedPageHasItsLabelsAndTheChosenLeadsStrips) {
  // Record 45 has lead II (so aVF, which follows II count for count) 100
  // counts lower at sample 0 and 300 higher over samples 1000 .. 1999.
  EcgRecordData marked = fixtures::MakeRecord(FlatChannels());
  ChannelSamples& II = marked.Channels[kChannelII];
  II[0] = 2048 - 100;
  for (int i = 1000; i < 2000; ++i) II[size_t(i)] = 2048 + 300;
  Recording(61, 45, marked);
  state.settings.Filter = 0;  // no mains mean: the plateau keeps its edges
  state.settings.CurrentUser = "Dr. Désiré";
  BeginPage();
  DrawPdfCondensPage(writer, state, PdfSettings{}, kLeadAVF, LongRecordPage{1, 30, 30});
  ExpectPageFrame();
  const QString patient = "Janssen Jan  01/02/1950  " + QStringLiteral("123456").leftJustified(20);
  ExpectLabels({{3360, 10, "CONDENS  AVF", 90},
                {84, 553, "MIN 6", 90},
                {84, 1440, "MIN 7", 90},
                {84, 2160, "MIN 8", 90},
                {84, 2880, "MIN 9", 90},
                {84, 3600, "MIN 10", 90},
                {67, 133, patient, 90},
                {672, 4533, "5 mm / div  5 div / sec", 90},
                {672, 4666, "Dr. Désiré", 90},
                {4480, 4666, PageFooterText(), 55}});

  // Thirty strips, strip s of row r at (268 + (s − 1) × 2150, 369 r + 80):
  // flat records lie on their origin's line.
  const std::vector<QPoint> starts = TraceStarts().front();
  ASSERT_EQ(starts.size(), 30u);
  for (int k = 0; k < 30; ++k) {
    const QPoint origin(268 + (k % 3) * 2150, (k / 3 + 1) * 369 + 80);
    if (k != 15) {
      EXPECT_EQ(starts[size_t(k)], origin) << k;
    }
  }
  // Record 45 (slot 15: row 6, strip 1, origin y 6 × 369 + 80 = 2294) is
  // lead aVF of that record. The lead filter takes its lowest sample (0)
  // off, which leaves the flat at 100 and the plateau at 400; the strip's
  // own minimum (samples 1 .. 3000) is then 100, taken off as page units.
  // At G = 35 × 2400 / 16 = 5250 the flat lies 100 × 4800 / 5250 − 100 = −9
  // below the origin, the plateau 400 × 4800 / 5250 − 100 = 265.
  const auto y = [](int i) { return i >= 1000 && i < 2000 ? 2294 + 265 : 2294 - 9; };
  EXPECT_EQ(starts[15], QPoint(268, 2285));
  std::vector<QPoint> beatStrip;
  for (const PdfSegment& s : SegmentsIn(kRed, 8)) {
    if (s.from.x() < 2150 + 268 && s.from.y() > 6 * 369 && s.from.y() < 7 * 369 + 80) beatStrip.push_back(s.to);
  }
  ASSERT_EQ(beatStrip.size(), 2998u);  // samples 2 .. 2999
  // Sample i at 268 + i × 2150 div 3000.
  const std::pair<int, int> sampleX[] = {{2, 269},     {501, 627},   {1000, 984}, {1499, 1342},
                                         {1998, 1699}, {2497, 2057}, {2996, 2415}};
  for (const auto& [i, x] : sampleX) EXPECT_EQ(beatStrip[size_t(i - 2)], QPoint(x, y(i))) << i;
  // Every sample at its level: the plateau's edges fall between 999 and 1000
  // and between 1999 and 2000.
  for (int i = 2; i < 3000; ++i) ASSERT_EQ(beatStrip[size_t(i - 2)].y(), y(i)) << i;
  // Every strip stays on the page: the third ends at 6717.
  int right = 0;
  for (const PdfSegment& s : SegmentsIn(kRed, 8)) right = std::max({right, s.from.x(), s.to.x()});
  EXPECT_EQ(right, 6717);
  // The strips are one path, stroked once after the last.
  EXPECT_EQ(writer.CallsOf(PdfOp::Stroke).back().state.stroke, kRed);
}

TEST_F(PdfLongPagesTest, TheCondensedTitleFollowsTheLeadAndAZeroGainDrawsAsTheDefault) {
  const char* const titles[] = {"CONDENS  D1", "CONDENS  D2", "CONDENS  D3", "CONDENS  AVR",
                                "CONDENS  AVL", "CONDENS  AVF", "CONDENS  V1", "CONDENS  V2",
                                "CONDENS  V3", "CONDENS  V4", "CONDENS  V5", "CONDENS  V6"};
  for (int lead = 0; lead < 12; ++lead) EXPECT_EQ(PdfCondensTitle(lead), titles[lead]);
  EXPECT_EQ(PdfCondensTitle(-1), "");
  EXPECT_EQ(PdfCondensTitle(12), "");

  // Magnitude 0 (and a zero divisor) would divide by zero: the default gain
  // draws instead.
  Recording(1, 0);
  std::vector<PdfSegment> reference;
  for (const auto& [magnitude, divisor] : {std::pair{35, 16}, std::pair{0, 16}, std::pair{35, 0}}) {
    SCOPED_TRACE(magnitude * 100 + divisor);
    state.settings.Magnitude = magnitude;
    state.settings.MagnitudeDivisor = divisor;
    writer.Clear();
    BeginPage();
    DrawPdfCondensPage(writer, state, PdfSettings{}, -1, LongRecordPage{0, 0, 1});
    EXPECT_FALSE(writer.TextAt(3360, 10).has_value());
    const std::vector<PdfSegment> strip = SegmentsIn(kRed, 8);
    ASSERT_EQ(strip.size(), 2998u);
    if (reference.empty()) reference = strip;
    for (size_t i = 0; i < strip.size(); i += 300) EXPECT_EQ(strip[i].to, reference[i].to);
  }
}

TEST_F(PdfLongPagesTest, AnAveragedPageHasItsLabelsAndOneBeatPerLeadAndRow) {
  // Record 60 has R spikes at 60 a minute on a flat line; no mains mean.
  LeadBufferSet spikes{};
  testing::MakeRecord(spikes, testing::RegularBeats(300, 300, 2700));
  Recording(91, 60, fixtures::MakeRecord(LeadBuffersToChannels(spikes)));
  state.settings.Filter = 0;
  BeginPage();
  DrawPdfAveragePage(writer, state, PdfSettings{}, LongRecordPage{2, 48, 43});
  ExpectPageFrame();
  const char* const leads[] = {"D1", "D2", "D3", "AVR", "AVL", "AVF", "V1", "V2", "V3", "V4", "V5", "V6"};
  for (int l = 1; l <= 12; ++l) ExpectLabels({{280 + 560 * (l - 1), 10, leads[l - 1], 90}});
  ExpectLabels({{84, 240, "MIN:", 90}, {84, 480, "9", 90}, {84, 3840, "16", 90},
                {67, 4266, "Janssen Jan  01/02/1950  " + QStringLiteral("123456").leftJustified(20), 90},
                {672, 4533, "5 mm / div  5 div / sec", 90}, {4480, 4666, PageFooterText(), 55}});

  // Rows are records 48, 54, .., 90: eight rows of twelve beats, each beat
  // stroked on its own.
  const std::vector<QPoint> starts = TraceStarts().front();
  ASSERT_EQ(starts.size(), 96u);
  int redStrokes = 0;
  for (const PdfCall& c : writer.CallsOf(PdfOp::Stroke)) redStrokes += c.state.stroke == kRed ? 1 : 0;
  EXPECT_EQ(redStrokes, 96);
  // Flat rows: every beat on its row's top, from the column's left edge.
  for (int r = 0; r < 8; ++r) {
    for (int l = 1; l <= 12; ++l) {
      if (r != 2) {
        EXPECT_EQ(starts[size_t(12 * r + l - 1)], QPoint(268 * (2 * l - 1), 400 + 480 * r)) << r << l;
      }
    }
  }
  // Row 2 is record 60, with beats at 60 a minute: window (60, 120), cells
  // 5 .. 180, each cell one unit per count below the row's top. V6 carries
  // 80 % of the spike (48, 128, 256, 320, 256, 128, 48 counts up); with
  // the lowest count taken off the flat lies 320 below the row's top, R on it.
  const int x0 = 268 * 23;
  const int y0 = 400 + 480 * 2;
  EXPECT_EQ(starts[2 * 12 + 11], QPoint(x0, y0 + 320));
  std::vector<QPoint> drawn;
  for (const PdfSegment& s : SegmentsIn(kRed, 8)) {
    if (s.from.x() >= x0 && s.from.y() >= y0 - 100 && s.from.y() < y0 + 380) drawn.push_back(s.to);
  }
  ASSERT_EQ(drawn.size(), 176u);
  // Cell j at x0 + 6720 × j div 3750.
  const std::pair<int, int> cellX[] = {{5, 6172},   {30, 6217},  {55, 6262},  {80, 6307},
                                       {105, 6352}, {130, 6396}, {155, 6441}, {180, 6486}};
  for (const auto& [j, x] : cellX) EXPECT_EQ(drawn[size_t(j - 5)].x(), x) << j;
  std::vector<int> levels;
  for (const QPoint& p : drawn) levels.push_back(p.y() - y0);
  EXPECT_EQ(testing::RunsOffFlat(levels, 320), (std::vector<std::vector<int>>{{272, 192, 64, 0, 64, 192, 272}}));
}

TEST_F(PdfLongPagesTest, ARowWhoseRecordDoesNotLoadEndsTheRows) {
  Recording(13);
  // The page claims more records than the file holds (the file shrank).
  BeginPage();
  DrawPdfAveragePage(writer, state, PdfSettings{}, LongRecordPage{1, 0, 48});
  EXPECT_EQ(TraceStarts().front().size(), 3u * 12);
  // The failed load left record 0 in the buffers, and RecordIndex says so.
  EXPECT_EQ(state.RecordIndex, 0);
  // All eight row labels are there before any row.
  EXPECT_TRUE(writer.TextAt(84, 3840).has_value());
}

// The export of recordings of many lengths: every record on its page.
TEST_F(PdfLongPagesTest, EveryRecordIsDrawnOnItsPageWhateverTheLength) {
  for (const int records : {1, 6, 7, 61, 91}) {
    SCOPED_TRACE(records);
    // The last record has beats, so the buffers show whether it was read last.
    Recording(records, records - 1);
    const QByteArray before = fixtures::ReadBytes(RecordingPath());

    writer.Clear();
    ASSERT_EQ(Export(LongPdfLayout::Condens).outcome, PdfExportResult::Outcome::Written);
    const std::vector<std::vector<QPoint>> condensed = TraceStarts();
    ASSERT_EQ(int(condensed.size()), (records + 29) / 30);
    for (int k = 0; k < records; ++k) {
      const std::vector<QPoint>& page = condensed[size_t(k / 30)];
      const int slot = k % 30;
      ASSERT_LT(slot, int(page.size()));
      EXPECT_EQ(page[size_t(slot)].x(), 268 + (slot % 3) * 2150) << k;
    }
    int strips = 0;
    for (const auto& page : condensed) strips += int(page.size());
    EXPECT_EQ(strips, records);
    EXPECT_EQ(writer.Count(PdfOp::PageWidth), int(condensed.size()));
    EXPECT_EQ(LastTextAt(84, 553), "MIN " + QString::number(5 * (int(condensed.size()) - 1) + 1));
    EXPECT_EQ(state.RecordIndex, records - 1);
    LeadBufferSet last = state.LeadBuffers;
    ASSERT_TRUE(LoadEcgRecord(state));
    EXPECT_EQ(state.LeadBuffers, last);

    writer.Clear();
    ASSERT_EQ(Export(LongPdfLayout::Average).outcome, PdfExportResult::Outcome::Written);
    const std::vector<std::vector<QPoint>> averaged = TraceStarts();
    ASSERT_EQ(int(averaged.size()), (records + 47) / 48);
    const int rows = (records - 1) / 6 + 1;  // one a minute: records 0, 6, 12, ..
    int beats = 0;
    for (const auto& page : averaged) beats += int(page.size());
    EXPECT_EQ(beats, 12 * rows);
    EXPECT_EQ(LastTextAt(84, 480), QString::number(8 * (int(averaged.size()) - 1) + 1));
    EXPECT_EQ(state.RecordIndex, 6 * (rows - 1));

    EXPECT_EQ(fixtures::ReadBytes(RecordingPath()), before);
    EXPECT_TRUE(dialogs->Messages().isEmpty());
  }
}

TEST_F(PdfLongPagesTest, APartIsOnePageAndTheWholeRecordingHasNoPageLimit) {
  Recording(61, 59);
  ASSERT_EQ(Export(LongPdfLayout::Condens, 2, kLeadV1).outcome, PdfExportResult::Outcome::Written);
  EXPECT_EQ(writer.Count(PdfOp::NewPage), 0);
  EXPECT_EQ(TraceStarts().front().size(), 30u);
  ExpectLabels({{84, 553, "MIN 6", 90}, {84, 3600, "MIN 10", 90}, {3360, 10, "CONDENS  V1", 90}});
  EXPECT_EQ(state.RecordIndex, 59);
  // Part 3 holds only the last record, in the first slot.
  writer.Clear();
  ASSERT_EQ(Export(LongPdfLayout::Condens, 3).outcome, PdfExportResult::Outcome::Written);
  EXPECT_EQ(TraceStarts().front(), (std::vector<QPoint>{QPoint(268, 449)}));
  EXPECT_EQ(writer.TextAt(84, 553)->text, "MIN 11");

  // Beyond the 17 condensed and 12 averaged pages of a whole-recording pass
  // that the sibling program stops at: a 600-record file has 20 and 13.
  fixtures::WriteTruncatedRecordingFile(RecordingPath(), {fixtures::MakeRecord(fixtures::GenerateSyntheticEcg())},
                                        600LL * kEcgRecordSize);
  EXPECT_EQ(PlanLongPdf(state, {LongPdfLayout::Condens, 0, 1}).pages.size(), 20u);
  EXPECT_EQ(PlanLongPdf(state, {LongPdfLayout::Average, 0, 1}).pages.size(), 13u);
  EXPECT_EQ(PlanLongPdf(state, {LongPdfLayout::Average, 0, 1}).omittedRecords, 0);
}

TEST_F(PdfLongPagesTest, NoWholeRecordOrNoSuchPartWritesNothingAndSaysSo) {
  struct Case {
    const char* what;
    qint64 size;  // -1: no file
    int part;
  };
  const Case cases[] = {{"missing file", -1, 0}, {"part of a record", 54000, 0}, {"part 4 of 61 records", -2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writer.Clear();
    if (c.size == -2) {
      Recording(61);
    } else {
      state.CurrentEcgFile = QLatin1String(kFileName);
      if (c.size < 0) {
        DeleteFile(RecordingPath());
      } else {
        fixtures::WriteTruncatedRecordingFile(RecordingPath(), {fixtures::MakeRecord(fixtures::GenerateSyntheticEcg())},
                                              c.size);
      }
    }
    const PdfExportResult result = Export(LongPdfLayout::Condens, c.part);
    EXPECT_EQ(result.outcome, PdfExportResult::Outcome::Failed);
    EXPECT_EQ(result.error, kNoEcgFoundMessage);
    EXPECT_EQ(writer.Count(PdfOp::Abort), 1);
    EXPECT_EQ(writer.Count(PdfOp::End), 0);
    EXPECT_TRUE(shell.Opened().isEmpty());
  }
}

TEST_F(PdfLongPagesTest, CondensedStripsDespikeJumpsOfMoreThan400) {
  state.settings.Filter = 0;  // no mains mean, so the step stays a step
  struct Case {
    int step;
    bool kept;
  };
  for (const Case& c : {Case{400, true}, Case{401, false}}) {
    SCOPED_TRACE(c.step);
    LeadSamples lead;
    lead.fill(1000);
    for (int i = 1500; i < kLeadSamples; ++i) lead[size_t(i)] = uint16_t(1000 + c.step);
    const CondensedStrip strip = PrepareCondensedStrip(lead, state.settings.Filter);
    // The replaced sample is compared with in turn, so a lasting step of
    // more than 400 is flattened to its end.
    EXPECT_EQ(strip.samples[1499], 0);
    EXPECT_EQ(strip.samples[2500], c.kept ? c.step : 0);
    EXPECT_EQ(strip.minimum, 0);
  }
}

TEST_F(PdfLongPagesTest, AveragedBeatsSumInThirtyTwoBitsAndUseTheLongWindowTable) {
  struct RateCase {
    int rate;
    AveragingWindow window;
  };
  for (const RateCase& c : {RateCase{100, {60, 120}}, RateCase{101, {50, 100}}, RateCase{125, {50, 100}},
                            RateCase{126, {46, 94}}, RateCase{150, {46, 94}}, RateCase{151, {42, 88}}}) {
    EXPECT_EQ(LongRecordAveragingWindowFor(c.rate), c.window) << c.rate;
  }

  // Lead III (II + 4096 − I) with R spikes at 120 a minute, 100 lower: its
  // flat at 3996 sums over 17 beats to 67932, past 16 bits, its R at 3796
  // to 64532, not. III carries half the spike (II's whole less half of I):
  // 30, 80, 160, 200, 160, 80, 30 counts up. A dip of 170 at 2790 lies in
  // the window of the 18th beat (2650) alone: it must not count.
  state.settings.Filter = 0;  // no mains mean
  testing::MakeRecord(state.LeadBuffers, testing::RegularBeats(100, 150, 2650));
  DeriveLeads(state.LeadBuffers, LeadIIIFallback::KeepSample);
  for (uint16_t& sample : state.LeadBuffers[kLeadIII]) sample = uint16_t(sample - 100);
  ASSERT_EQ(state.LeadBuffers[kLeadIII][1050], 3996);  // between two beats
  state.LeadBuffers[kLeadIII][2790] = 3996 - 170;
  const LongRecordBeat beat = AverageLongRecordBeat(state, kLeadIII);
  ASSERT_EQ(BeatsToAverage(state.RPeaks, 2750).count, 17);
  // The mean of 17 like beats is the beat: with its lowest count (3796) off,
  // the flat lies at 200, and the 300 cells hold two spikes: R and the next
  // beat 150 cells on.
  const std::vector<int> spike = {170, 120, 40, 0, 40, 120, 170};
  EXPECT_EQ(testing::RunsOffFlat(std::vector<int>(beat.cells.begin(), beat.cells.end()), 200),
            (std::vector<std::vector<int>>{spike, spike}));
}

// Real multi-page files through libharu.
class PdfLongFileTest : public PdfLongPagesTest {
 protected:
  void SetUp() override {
    PdfLongPagesTest::SetUp();
    SetPdfWriter(nullptr);
  }
};

TEST_F(PdfLongFileTest, WholeRecordingsGiveValidFilesOfEveryPage) {
  Recording(61, 60);
  PdfExportRequest request;
  request.defaultName = LongPdfDefaultName(LongPdfLayout::Condens);
  request.title = QStringLiteral("Print");
  ASSERT_EQ(ExportLongPdf(PdfWriters(), state, PdfSettings{}, request, {LongPdfLayout::Condens, 0, 1}).outcome,
            PdfExportResult::Outcome::Written);
  const QString path = WorkDir() + "/Condens.pdf";
  const testing::ToolRun check = testing::QpdfCheck(path);
  ASSERT_TRUE(check.started) << "qpdf missing: run scripts/install-deps.sh";
  EXPECT_TRUE(check.Ok()) << check.out.toStdString() << check.err.toStdString();
  const testing::ToolRun info = testing::PdfInfo(path);
  EXPECT_EQ(testing::PdfInfoField(info, "Pages"), "3");
  EXPECT_EQ(testing::PdfInfoField(info, "Page size"), "6720 x 4800 pts");
  EXPECT_EQ(testing::PdfInfoField(info, "Title"), "Print");
  const QString text = testing::PdfToText(path).out.simplified();
  for (const char* expected : {"CONDENS D2", "MIN 1", "MIN 11", "MIN 15", "Janssen Jan"}) {
    EXPECT_TRUE(text.contains(expected)) << expected;
  }
  EXPECT_EQ(shell.Opened(), QStringList{path});

  // The averaged beats, protected by a password.
  request.defaultName = LongPdfDefaultName(LongPdfLayout::Average);
  request.passwordChecked = true;
  request.password = "geheim";
  ASSERT_EQ(ExportLongPdf(PdfWriters(), state, PdfSettings{}, request, {LongPdfLayout::Average, 0, 1}).outcome,
            PdfExportResult::Outcome::Written);
  const QString averaged = WorkDir() + "/Average.pdf";
  EXPECT_FALSE(testing::PdfInfo(averaged).Ok());
  EXPECT_TRUE(testing::QpdfCheck(averaged, "geheim").Ok());
  EXPECT_EQ(testing::PdfInfoField(testing::PdfInfo(averaged, "geheim"), "Pages"), "2");
  EXPECT_TRUE(testing::PdfToText(averaged, "geheim").out.simplified().contains("MIN: "));
  // Nothing but the two files in the folder: no temporary file left.
  EXPECT_EQ(QDir(WorkDir()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden),
            (QStringList{"Average.pdf", "Condens.pdf"}));
}

}  // namespace
}  // namespace vantrel
