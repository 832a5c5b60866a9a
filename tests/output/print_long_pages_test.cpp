// The printed pages of a long recording: one page of each layout as drawn
// (labels, rows, strips, the beat's scale, the condensed lead's despike),
// and the print command over recordings of 1, 6, 7 and 61 records, where
// the last record must be drawn and a page holding only the last record
// must be printed.

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "core/beat_averaging.h"
#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "core/settings.h"
#include "output/page_footer.h"
#include "output/print_average_form.h"
#include "output/print_condens_form.h"
#include "output/print_long_pages.h"
#include "output/print_texts.h"
#include "platform/apply_localisation.h"
#include "platform/event_barrier.h"
#include "platform/errors.h"
#include "platform/atomic_write.h"
#include "platform/ini_file.h"
#include "tests/output/print_fixture.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

class LongPrintTest : public testing::PrintTest {
 protected:
  LongPrintTest() { UseAwkwardPage(); }

  // The user line a page printed: the user of the last record it read.
  static QString UserLine(const RecordingCanvas& page) {
    for (const RecordedText& t : page.Texts()) {
      if (t.text.startsWith(QStringLiteral("REC "))) return t.text.trimmed();
    }
    return {};
  }
  static int Traces(const RecordingCanvas& page) { return page.Count(CanvasOp::Polyline); }
  static std::vector<QString> TextsOf(const RecordingCanvas& page) {
    std::vector<QString> texts;
    for (const RecordedText& t : page.Texts()) texts.push_back(t.text);
    return texts;
  }
  void SetRhythmLead(int lead) {
    IniFile(kSettingsFileName).WriteInteger(QStringLiteral("SETUP"), QStringLiteral("Rythmelead"), lead);
  }
};

// --- the print command over whole recordings ------------------------------------

struct WholeCase {
  const char* name;
  int records;
  bool averaged;
  std::vector<int> tracesPerPage;  // averaged: 12 per row; condensed: one per record
  std::vector<QString> lastUsers;  // the last record each page read
};

class LongPrintWholeRecording : public LongPrintTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(LongPrintWholeRecording, EveryPageIsPrintedAndTheLastRecordIsDrawn) {
  const WholeCase& c = GetParam();
  WriteRecording(c.records);
  const LongRecordLayout& layout = c.averaged ? kAveragedBeatPages : kCondensedLeadPages;
  const LongPagePrinter printPage = c.averaged ? &PrintAveragePage : &PrintCondensPage;
  const int printed = PrintLongRecording(state, Printer(), layout, kWholeRecordingPart, printPage);
  ASSERT_EQ(printed, static_cast<int>(c.tracesPerPage.size()));
  ASSERT_EQ(Printer().Jobs().size(), c.tracesPerPage.size());
  for (size_t j = 0; j < c.tracesPerPage.size(); ++j) {
    SCOPED_TRACE(::testing::Message() << "page " << j);
    const RecordingPrinter::Job& job = Printer().Jobs()[j];
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.orientation, PrinterOrientation::Landscape);
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(Traces(job.pages[0]), c.tracesPerPage[j]);
    EXPECT_EQ(UserLine(job.pages[0]), c.lastUsers[j]);
  }
  EXPECT_EQ(state.RecordIndex, c.averaged ? (c.records - 1) / 6 * 6 : c.records - 1);
  EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);
}

INSTANTIATE_TEST_SUITE_P(
    Records, LongPrintWholeRecording,
    ::testing::Values(WholeCase{"One_Averaged", 1, true, {12}, {"REC 0"}},
                      WholeCase{"Six_Averaged", 6, true, {12}, {"REC 0"}},
                      WholeCase{"Seven_Averaged", 7, true, {24}, {"REC 6"}},
                      WholeCase{"SixtyOne_Averaged", 61, true, {96, 36}, {"REC 42", "REC 60"}},
                      WholeCase{"One_Condensed", 1, false, {1}, {"REC 0"}},
                      WholeCase{"Six_Condensed", 6, false, {6}, {"REC 5"}},
                      WholeCase{"Seven_Condensed", 7, false, {7}, {"REC 6"}},
                      WholeCase{"SixtyOne_Condensed", 61, false, {30, 30, 1}, {"REC 29", "REC 59", "REC 60"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongPrintTest, APartPrintsItsOwnPageOnly) {
  WriteRecording(61);
  // Condensed part 2: records 30..59, minutes 6..10.
  EXPECT_EQ(PrintLongRecording(state, Printer(), kCondensedLeadPages, 2, &PrintCondensPage), 1);
  const RecordingCanvas& condensed = Page();
  EXPECT_EQ(Traces(condensed), 30);
  EXPECT_EQ(UserLine(condensed), "REC 59");
  // Minute labels at W / 80 = 41, H × r / 13: 196 and 1766.
  EXPECT_EQ(TextAt(condensed, 41, 196), "MIN 6");
  EXPECT_EQ(TextAt(condensed, 41, 1766), "MIN 10");

  // Averaged part 2: records 48, 54, 60 with row labels 9, 10, 11.
  EXPECT_EQ(PrintLongRecording(state, Printer(), kAveragedBeatPages, 2, &PrintAveragePage), 1);
  const RecordingCanvas& averaged = Page();
  EXPECT_EQ(Traces(averaged), 36);
  // Row labels at H × r / 10: 255, 765, 1020.
  EXPECT_EQ(TextAt(averaged, 41, 255), "9");
  EXPECT_EQ(TextAt(averaged, 41, 765), "11");
  EXPECT_EQ(TextAt(averaged, 41, 1020), "");

  // A part past the recording prints nothing.
  const size_t jobs = Printer().Jobs().size();
  EXPECT_EQ(PrintLongRecording(state, Printer(), kCondensedLeadPages, 4, &PrintCondensPage), 0);
  EXPECT_EQ(Printer().Jobs().size(), jobs);
}

TEST_F(LongPrintTest, AMissingRecordingFailsBeforeAnyJob) {
  state.CurrentEcgFile = QStringLiteral("gone.ecg");
  EXPECT_THROW(PrintLongRecording(state, Printer(), kCondensedLeadPages, 0, &PrintCondensPage), PlatformError);
  EXPECT_TRUE(Printer().Jobs().empty());
}

// The command loaded the recording; another program stores another one anew
// under its name before the print reads the records: no page puts records of
// the two together, none is printed, and the error says why.
TEST_F(LongPrintTest, ARecordingStoredAnewAfterTheCommandsLoadPrintsNoPage) {
  WriteRecording(7);
  const QString path = WorkDir() + QStringLiteral("/long.ecg");
  ASSERT_TRUE(LoadRecordingFile(state, path));
  fixtures::RecordText other;
  other.name = QStringLiteral("OTHER");
  AtomicWriteFile(path, fixtures::EncodeRecording(std::vector<EcgRecordData>(
                            7, fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(), other))));
  for (const LongPagePrinter printPage : {&PrintAveragePage, &PrintCondensPage}) {
    const LongRecordLayout& layout = printPage == &PrintAveragePage ? kAveragedBeatPages : kCondensedLeadPages;
    try {
      PrintLongRecording(state, Printer(), layout, kWholeRecordingPart, printPage);
      ADD_FAILURE() << "printed";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("long.ecg\" was stored anew"))) << e.Message().toStdString();
    }
  }
  for (const RecordingPrinter::Job& job : Printer().Jobs()) EXPECT_FALSE(job.ended);
}

TEST_F(LongPrintTest, APrinterFailureAbortsThePageAndStopsTheCommand) {
  WriteRecording(61);
  Printer().FailNextBeginDoc(QStringLiteral("Printer is offline"));
  EXPECT_THROW(PrintLongRecording(state, Printer(), kCondensedLeadPages, 0, &PrintCondensPage), PlatformError);
  EXPECT_FALSE(Printer().Printing());
  EXPECT_EQ(Printer().Orientation(), PrinterOrientation::Portrait);
}

// --- the averaged-beat page ------------------------------------------------------

TEST_F(LongPrintTest, TheAveragedPageCarriesItsLabelsAndNeedsNoReport) {
  QFile::remove(ReportPath());
  WriteRecording(7);
  state.settings.Taal = 3;
  PrintAveragePage(state, Printer(), {1, 0, 7});
  const RecordingCanvas& page = Page();
  // The awkward page, 3299 × 2551: lead labels at W / 25 = 131 (V6 at
  // 23 × 131) and H / 24 = 106; minute numbers at W / 80 = 41 and H × r / 10
  // rounded (255, 510); the footer at W / 50 = 65, H × 33 / 36 and
  // H × 34 / 36 rounded (2338, 2409), the address from W / 2 = 1649.
  EXPECT_EQ(TextAt(page, 100, 10), "  AVERAGE");
  EXPECT_EQ(TextAt(page, 131, 106), "D1");
  EXPECT_EQ(TextAt(page, 3013, 106), "V6");
  EXPECT_EQ(TextAt(page, 41, 255), "1");
  EXPECT_EQ(TextAt(page, 41, 510), "2");
  EXPECT_EQ(TextAt(page, 65, 2338), "MINUTS");
  EXPECT_EQ(TextAt(page, 65, 2409).trimmed(), "REC 6");
  EXPECT_EQ(TextAt(page, 65, 2409).size(), kHeaderLineWidth);
  EXPECT_EQ(TextAt(page, 1649, 2409), QString::fromLatin1(kMakerWebAddress));
}

TEST_F(LongPrintTest, MinutesWordAndBeatWindowFollowTheirTables) {
  const std::pair<int, const char*> words[] = {{1, "MINUTEN"}, {2, "MINUTEN"}, {3, "MINUTS"},
                                               {4, "MINUTES"}, {5, ""},        {0, ""}};
  for (const auto& [taal, word] : words) EXPECT_EQ(AverageMinutesWord(taal), word) << taal;
  const std::pair<int, AveragingWindow> windows[] = {
      {100, {60, 120}}, {101, {50, 100}}, {125, {50, 100}}, {126, {46, 94}}, {150, {46, 94}}, {151, {42, 88}}};
  for (const auto& [rate, window] : windows) EXPECT_EQ(LongRecordAveragingWindowFor(rate), window) << rate;
}

TEST_F(LongPrintTest, TheBeatSumsInThirtyTwoBitsAndDrawsAtItsCell) {
  // Lead III flat at 3800 with a block of +100 around each of 17 beats: the
  // block's sum passes 65535 where the flat part's does not, so 16-bit sums
  // would print the block far below the baseline.
  state.RPeaks.fill(1);
  for (int b = 0; b < 17; ++b) state.RPeaks[static_cast<size_t>(b)] = 200 + 150 * b;
  state.LeadBuffers[kLeadIII].fill(3800);
  for (int b = 0; b < 17; ++b) {
    for (int k = -5; k <= 5; ++k) state.LeadBuffers[kLeadIII][static_cast<size_t>(state.RPeaks[b] + k)] = 3900;
  }
  state.settings.Filter = 0;
  for (int magnitude : {35, 0}) {
    SCOPED_TRACE(magnitude);
    state.settings.Magnitude = magnitude;
    RunPrintJob(state, Printer(), {}, [&](PrintPage& page) { PrintBeatAverage(page, 3, 1, 72, clBlack); },
                PageReport::None);
    const std::vector<QPoint> points = Page().CallsOf(CanvasOp::Polyline).at(0).points;
    // Column 5 of W / 25 on the awkward page: x0 = 5 × 131 = 655; row 1:
    // y0 = H / 12 + H / 10 = 212 + 255. Cell j at W × j / 3750 past x0 (5 → 4,
    // 180 → 158); the block of 100 counts H × 100 / K = 72 below, K =
    // 35 × 1600 / 16 (Magnitude 0 counts as 35).
    const int x0 = 655;
    const int y0 = 467;
    // Cells 5..180 after a lead-in at the column's edge; cell j is point j − 4.
    ASSERT_EQ(points.size(), 177u);
    EXPECT_EQ(points[0], QPoint(x0, y0));
    EXPECT_EQ(points[1], QPoint(x0 + 4, y0));
    EXPECT_EQ(points[60 - 4].y(), y0 + 72);
    EXPECT_EQ(points[70 - 4].y(), y0);
    EXPECT_EQ(points.back(), QPoint(x0 + 158, y0));
  }
}

// --- the condensed page -----------------------------------------------------------

TEST_F(LongPrintTest, TheCondensedTitleAndLeadFollowTheStoredRhythmLead) {
  WriteRecording(1);
  struct Case {
    int stored;  // 0: no key
    const char* title;
  };
  const Case cases[] = {{0, "CONDENS D2"}, {2, "CONDENS D2"}, {12, "CONDENS V6"}, {13, ""}, {1, "CONDENS D1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored != 0) SetRhythmLead(c.stored);
    PrintCondensPage(state, Printer(), {0, 0, 1});
    EXPECT_EQ(TextAt(Page(), 1649, 10), c.title);  // W / 2
  }
  EXPECT_EQ(CondensTitle(7), "CONDENS V1");
  EXPECT_EQ(CondensTitle(0), "");
}

TEST_F(LongPrintTest, TheCondensedPatientLineKeepsTheFieldsAsStored) {
  WriteRecording(1);
  PrintCondensPage(state, Printer(), {0, 0, 1});
  const QString line = TextAt(Page(), 41, 10);  // W / 80
  EXPECT_EQ(line.size(), 83);
  EXPECT_EQ(line, FixedFieldToString(state.EcgHeader.PatientName) + " " +
                      FixedFieldToString(state.EcgHeader.PatientFirstName) + " " +
                      FixedFieldToString(state.EcgHeader.PatientBirthDate) + " " +
                      FixedFieldToString(state.EcgHeader.PatientNumber));
  EXPECT_TRUE(line.startsWith("Janssen "));
}

TEST_F(LongPrintTest, TheCondensedStripDespikesJumpsAboveFourHundredOnly) {
  // Lead II flat at 2000 with a lasting step at sample 1000; another lead
  // number than 1..12 draws lead II.
  state.settings.Filter = 0;
  struct Case {
    int step;
    int drawn;  // kept: H × step / K2, K2 = 35 × 3200 / 16; despiked away: 0
  };
  for (const Case c : {Case{400, 145}, Case{450, 0}}) {
    SCOPED_TRACE(c.step);
    state.LeadBuffers[kLeadII].fill(2000);
    for (int i = 1000; i < kLeadSamples; ++i) state.LeadBuffers[kLeadII][static_cast<size_t>(i)] = uint16_t(2000 + c.step);
    RunPrintJob(state, Printer(), {}, [&](PrintPage& page) { PrintStripCondens(page, 2, 3, 13, clBlack); },
                PageReport::None);
    const std::vector<QPoint> points = Page().CallsOf(CanvasOp::Polyline).at(0).points;
    // Strip 2 of row 3 on the awkward page: strips W × 2150 / 6720 = 1055
    // wide from W / 25 = 131, so x0 = 1186; y0 = H / 60 + 3 × (H / 13) =
    // 42 + 588; sample i at 1055 × i / 3000 past x0 (10 → 3, 2994 → 1052).
    const int x0 = 1186;
    const int y0 = 630;
    // Samples 9, 10 .. 2994; the minimum (0 after the filter) is taken as dots.
    ASSERT_EQ(points.size(), 2986u);
    EXPECT_EQ(points[0], QPoint(x0, y0 + 100));
    EXPECT_EQ(points[1].x(), x0 + 3);
    EXPECT_EQ(points.back().x(), x0 + 1052);
    const int after = points[1000 - 9].y();
    EXPECT_EQ(after, y0 + 100 + c.drawn);
    EXPECT_EQ(points.back().y(), after);
  }
}

TEST_F(LongPrintTest, LongPagesPrintInColourOnlyOnAColourPrinter) {
  WriteRecording(1);
  state.settings.PrinterSignal = 0x00FF00;
  state.settings.PrinterGrid = 0x0000FF;
  for (int colours : {kTrueColorCount, kMonochromeColorCount}) {
    SCOPED_TRACE(colours);
    Printer().SetColorCount(colours);
    const bool colour = colours > 2;
    PrintCondensPage(state, Printer(), {0, 0, 1});
    EXPECT_EQ(Page().CallsOf(CanvasOp::Polyline).at(0).pen.color, colour ? 0x00FF00 : clBlack);
    PrintAveragePage(state, Printer(), {1, 0, 1});
    EXPECT_EQ(Page().CallsOf(CanvasOp::Polyline).at(0).pen.color, colour ? 0x00FF00 : clBlack);
    EXPECT_EQ(Page().Lines().at(0).pen.color, colour ? 0x0000FF : clBlack);
  }
}

// --- the windows -------------------------------------------------------------------

QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
  return items;
}

TEST_F(LongPrintTest, TheWindowsFillTheirPartListAtEveryActivation) {
  WriteRecording(61);
  Printer().SetPrinterIndex(1);
  TPrintAverage average(state);
  TPrintCondens condens(state);
  struct Case {
    TLongPrintForm* form;
    QStringList items;
  };
  const Case cases[] = {
      {&average, {"COMPLET (10 MIN )", "0 - 8 MIN", "8 - 16 MIN"}},
      {&condens, {"COMPLET (10 MIN )", "0 - 5 MIN", "5 - 10 MIN", "10 - 15 MIN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form->objectName().toStdString());
    c.form->RunCreate();
    EXPECT_EQ(c.form->Panneel->text(), PdfFilePrinterName());
    EXPECT_EQ(c.form->Vooruit->value(), 0);
    for (int activation = 0; activation < 2; ++activation) {
      c.form->Activate();
      EXPECT_EQ(Items(*c.form->ListBox1), c.items);
      EXPECT_EQ(c.form->ListBox1->currentRow(), 0);
    }
  }
  EXPECT_TRUE(Printer().Jobs().empty());
}

TEST_F(LongPrintTest, ThePrintButtonPrintsTheChosenPartAndCloses) {
  WriteRecording(61);
  struct Case {
    int row;
    std::vector<int> traces;
  };
  for (const Case& c : {Case{0, {30, 30, 1}}, Case{3, {1}}, Case{1, {30}}}) {
    SCOPED_TRACE(c.row);
    const size_t before = Printer().Jobs().size();
    TPrintCondens form(state);
    form.RunCreate();
    form.Show();
    form.ListBox1->setCurrentRow(c.row);
    form.PrintSpeedButtonClick();
    EXPECT_FALSE(form.Visible());
    ASSERT_EQ(Printer().Jobs().size(), before + c.traces.size());
    for (size_t j = 0; j < c.traces.size(); ++j) EXPECT_EQ(Traces(Printer().Jobs()[before + j].pages.at(0)), c.traces[j]);
    EXPECT_EQ(form.Vooruit->value(), c.traces.back());
  }
}

TEST_F(LongPrintTest, APrinterFailureIsShownOnceAndLeavesTheWindowOpen) {
  WriteRecording(7);
  ScopedScriptedDialogs dialogs;
  TPrintAverage form(state);
  form.RunCreate();
  form.Show();
  Printer().FailNextBeginDoc(QStringLiteral("Printer is offline"));
  EXPECT_FALSE(RunGuarded([&] { form.PrintSpeedButtonClick(); }));
  EXPECT_EQ(dialogs->Messages(), QStringList{"Printer is offline"});
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(Printer().Printing());
  form.CancelBitBtnClick();
  EXPECT_FALSE(form.Visible());
}

TEST_F(LongPrintTest, TheButtonsTakeTheirTextsWithTheirAccelerators) {
  TPrintCondens form(state);
  form.RunCreate();
  ApplyLocalisation(form, LongPrintFormTexts(2, 1024, 768, Build::Vantrel32));
  EXPECT_EQ(form.PrintSpeedButton->text(), "DRUCKER");
  EXPECT_EQ(form.CancelBitBtn->text(), "&Abbrechen");
}

// The three strips of a condensed row lie side by side within the page,
// the third one too, on any page width.
TEST_F(LongPrintTest, TheCondensedRowEndsOnThePage) {
  for (const auto& [portraitWidth, portraitHeight] : {std::pair{2551, 3299}, std::pair{3307, 4677}}) {
    SCOPED_TRACE(portraitHeight);
    Printer().SetPageSize(portraitWidth, portraitHeight);
    int previousEnd = 0;
    for (int strip = 1; strip <= 3; ++strip) {
      RunPrintJob(state, Printer(), {}, [&](PrintPage& page) { PrintStripCondens(page, strip, 1, 2, clBlack); },
                  PageReport::None);
      const std::vector<QPoint> points = Page().CallsOf(CanvasOp::Polyline).at(0).points;
      const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                     [](QPoint a, QPoint b) { return a.x() < b.x(); });
      EXPECT_GT(left->x(), previousEnd) << "strip " << strip;
      EXPECT_LT(right->x(), portraitHeight) << "strip " << strip;  // the landscape width
      previousEnd = right->x();
    }
    // The row fills the width: the third strip ends near the right edge.
    EXPECT_GT(previousEnd, portraitHeight * 99 / 100);
  }
}

// The web address of the footers is a setting; without it, the maker's.
TEST_F(LongPrintTest, TheFooterAddressComesFromTheSettings) {
  WriteRecording(1);
  for (const char* address : {"", "www.practice.example/ecg"}) {
    SCOPED_TRACE(address);
    const QString expected = *address == 0 ? QString::fromLatin1(kMakerWebAddress) : QString::fromLatin1(address);
    if (*address != 0) IniFile(kSettingsFileName).WriteString("SETUP", "WebAddress", address);
    EXPECT_EQ(PageFooterText(), "INFO  " + expected);
    PrintCondensPage(state, Printer(), {0, 0, 1});
    EXPECT_EQ(TextAt(Page(), 1649, 2409), expected);  // (W / 2, H × 34 / 36 rounded)
  }
}

}  // namespace
}  // namespace vantrel
