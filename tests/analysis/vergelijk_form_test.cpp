// The comparator window: its check boxes and their settings, the texts it
// adopts and writes back into the recording on closing, its geometry tables,
// its drawing (recorded calls), and the window itself over a small library:
// activation, a run with its ranked rows and result files, a missing
// library folder, and the closing write.

#include <limits>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/comparator.h"
#include "analysis/measurements.h"
#include "analysis/protocol_form.h"
#include "analysis/setup_comp_form.h"
#include "analysis/vergelijk_form.h"
#include "analysis/vergelijk_rules.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/settings.h"
#include "core/window_registry.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "platform/text_files.h"
#include "tests/analysis/comparator_library_fixture.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

using fixtures::RecordText;

// --- check boxes and settings ---------------------------------------------------------------

TEST(ComparatorChecks, SettingsRoundTripInKeyOrder) {
  // TempPrefix gives the test its own folder tree, so the settings written below land in
  // prefix.WindowsDir() and are read back from there.
  testing::TempPrefix prefix;
  // Of the selection only st and the AVL and V6 leads are cleared, so the ini must hold 0 for
  // exactly STCheck, AVLCheck and V6Check and 1 for every other key.
  CompareSelection s;
  s.st = false;
  s.leads[kLeadAVL] = false;
  s.leads[kLeadV6] = false;
  WriteComparatorChecks(s);
  AppState state;
  LoadSettings(state, -1);
  // The checks come back through the same path the window uses: the ini is loaded into AppState,
  // then the settings are turned into a selection.
  const CompareSelection back = SelectionFromSettings(state.settings);
  EXPECT_EQ(back.p, true);
  EXPECT_EQ(back.st, false);
  EXPECT_EQ(back.leads, s.leads);
  // The file is compared as whole lines, so the key order (P, QRS, ST, T, then D1 to V6) and the
  // absence of any other section or key are checked too.
  const QStringList lines = ReadTextLines(prefix.WindowsDir() + "/Vantrel32.ini");
  EXPECT_EQ(lines, (QStringList{"[COMPARATOR]", "PCheck=1", "QRSCheck=1", "STCheck=0", "TCheck=1", "D1Check=1",
                                "D2Check=1", "D3Check=1", "AVRCheck=1", "AVLCheck=0", "AVFCheck=1", "V1Check=1",
                                "V2Check=1", "V3Check=1", "V4Check=1", "V5Check=1", "V6Check=0"}));

  // A global other than 1 leaves its box clear.
  state.settings.PCheck = 2;
  // A stored value is read as a flag only when it equals 1; 2 is neither treated as true nor
  // rejected.
  EXPECT_FALSE(SelectionFromSettings(state.settings).p);

  // Before anything is written the prefilter reader falls back to 1. The first argument of
  // WritePrefilterChecks sets pqCheck and the second sets freqCheck.
  EXPECT_EQ(ReadPrefilterChecks().pqCheck, 1);  // default
  WritePrefilterChecks(false, true);
  EXPECT_EQ(ReadPrefilterChecks().pqCheck, 0);
  EXPECT_EQ(ReadPrefilterChecks().freqCheck, 1);
}

// ToggleLeadBoxes flips every lead, but V1 follows D1's new state instead of flipping itself. So
// all becomes none, and none becomes all again.
TEST(ComparatorChecks, LeadToggle) {
  using Leads = std::array<bool, kComparedLeadCount>;
  Leads all;
  all.fill(true);
  Leads none{};
  Leads toggled = all;
  ToggleLeadBoxes(toggled);
  EXPECT_EQ(toggled, none);  // D1 ends clear: V1 stays clear
  ToggleLeadBoxes(toggled);
  EXPECT_EQ(toggled, all);
  // In the mixed case only V1 starts checked. D1 flips to checked and V1 takes D1's state, so V1
  // ends checked where a plain flip would clear it.
  Leads mixed{};
  mixed[kLeadI] = false;
  mixed[kLeadV1] = true;  // D1 becomes checked, so V1 is checked again
  ToggleLeadBoxes(mixed);
  EXPECT_TRUE(mixed[kLeadI]);
  EXPECT_TRUE(mixed[kLeadV1]);
}

// --- texts ---------------------------------------------------------------------------------------

TEST(ComparatorTexts, AdoptionKeepsBlankLinesAndDropsEmptyOnes) {
  // The current lines come first, each trimmed, with empty ones dropped ("" goes, "  LVH " becomes
  // "LVH"). The library lines follow. A library line of blanks stays as an empty line, while a
  // truly empty one is dropped.
  const struct {
    QStringList current, library, expected;
  } cases[] = {
      {{"Sinus", "", "  LVH "}, {"Library 1", "   ", ""}, {"Sinus", "LVH", "Library 1", ""}},
      {{}, {"Only library"}, {"Only library"}},
      {{"a"}, {}, {"a"}},
  };
  // An empty list on either side leaves just the other side's non-empty lines.
  for (const auto& c : cases) {
    EXPECT_EQ(AdoptLibraryText(c.current, c.library), c.expected) << c.current.join('|').toStdString();
  }
}

TEST(ComparatorTexts, ProtocolLinesAreCutAndTrimmed) {
  EcgTextBlock text = fixtures::MakeTextBlock();
  fixtures::SetHeaderLine(text, 1, "  first  ");
  // The 80-character line (76 'a' then "bbbb") is cut to its first 75 characters, all 'a'.
  fixtures::SetHeaderLine(text, 2, QString(76, 'a') + "bbbb");
  fixtures::SetHeaderLine(text, 10, "not shown");
  const QStringList lines = CurrentProtocolLines(text);
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], QString(75, 'a'));
}

// --- the closing write -------------------------------------------------------------------------------

struct RecordingFixture : ::testing::Test {
  // The fixture's members are built in declaration order, so the prefix exists before path is made
  // from it and before the constructor creates the Data folder.
  testing::TempPrefix prefix;
  AppState state;
  QString path = prefix.Path() + "/c/Data/rec.ecg";
  fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();

  RecordingFixture() { MakeFolders(prefix.Path() + "/c/Data"); }

  ComparatorEdits Edits() const {
    ComparatorEdits e;
    e.name = " Peeters ";
    e.firstName = "Ann";
    e.birthDate = "02/03/1960";
    e.number = "42";
    e.lines = {"Line one", "", "  three  ", "4", "5", "6", "7", "8", "9", "ten is dropped"};
    return e;
  }
};

TEST_F(RecordingFixture, ClosingWriteChangesOnlyPointsAndTextOfTheRecord) {
  RecordText text;
  text.lines = {"old 1", "old 2"};
  // Both records in the file are identical, and RecordIndex 1 selects the second. So any write
  // into the first record, or outside the second record's points and text, shows up as a
  // difference.
  const auto record = fixtures::MakeRecord(ecg, text, {5, 6, 70, 80, 90, 100, 0});
  fixtures::WriteRecordingFile(path, {record, record});
  const QByteArray before = fixtures::ReadBytes(path);
  state.RecordIndex = 1;
  // The points in memory differ from the file's, so the file's new points can only have come from
  // memory.
  state.EcgHeader.RefPoints = {11, 12, 130, 140, 150, 160, 7};
  // The text part of the header is set to the record's text, so the fields that are not edited
  // encode exactly as stored.
  static_cast<EcgTextBlock&>(state.EcgHeader) = record.Text;
  // With Taal 3 the edits are also copied into EnglishTexts, as the name check below shows.
  state.settings.Taal = 3;
  StoreComparatorEdits(state, path, Edits());

  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientName), "Peeters");
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.HeaderLines[2]), "three");
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.HeaderLines[1]), "");
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.HeaderLines[9]), "01/10/2020 10:00:00");  // line 10 kept
  EXPECT_EQ(FixedFieldToTrimmedString(state.EnglishTexts.PatientName), "Peeters");
  const QByteArray written = EncodeRefPoints(state.EcgHeader.RefPoints) + EncodeTextBlock(state.EcgHeader);
  // RewriteDifference is expected to return "" only when the file changed nowhere except at the
  // second record's reference-point offset, and only to the encoded points followed by the encoded
  // text block.
  EXPECT_EQ(fixtures::RewriteDifference(before, fixtures::ReadBytes(path), kEcgRecordSize + kRefPointsOffset, written),
            "");
}

// In a multilingual file both of the first two text-block slots receive the encoded DutchTexts,
// and everything from kMultilingualUntouchedOffset on keeps its bytes.
TEST_F(RecordingFixture, MultilingualFileGetsTheDutchBlockTwice) {
  std::array<EcgTextBlock, kMultilingualTextBlockCount> blocks;
  for (auto& b : blocks) b = fixtures::MakeTextBlock();
  fixtures::WriteMultilingualRecordingFile(path, fixtures::MakeRecord(ecg), blocks);
  const QByteArray before = fixtures::ReadBytes(path);
  for (int taal : {1, 2}) {
    state.settings.Taal = taal;
    // DutchTexts is rebuilt in each round, so the Taal 2 round starts from the fixture's name and
    // not from the first round's edits.
    state.DutchTexts = fixtures::MakeTextBlock();
    StoreComparatorEdits(state, path, Edits());
    const QByteArray after = fixtures::ReadBytes(path);
    EXPECT_EQ(after.mid(kTextBlockOffset, kTextBlockSize), EncodeTextBlock(state.DutchTexts)) << taal;
    EXPECT_EQ(after.mid(kTextBlockOffset + kTextBlockSize, kTextBlockSize), EncodeTextBlock(state.DutchTexts));
    EXPECT_EQ(after.mid(kMultilingualUntouchedOffset), before.mid(kMultilingualUntouchedOffset));
    // With Taal 2 the edits reach memory but no block of the file.
    EXPECT_EQ(FixedFieldToTrimmedString(state.DutchTexts.PatientName), taal == 1 ? "Peeters" : "Janssen");
  }
}

TEST_F(RecordingFixture, ClosingWriteRefusesAFileCutShortAndChangesNothing) {
  // The file is cut to 54000 bytes. The store must throw InOutError before touching either memory
  // or the file, as the checks on PatientName and on the file size below show.
  fixtures::WriteTruncatedRecordingFile(path, {fixtures::MakeRecord(ecg)}, 54000);
  state.RecordIndex = 0;
  const EcgHeaderData header = state.EcgHeader;
  EXPECT_THROW(StoreComparatorEdits(state, path, Edits()), InOutError);
  EXPECT_EQ(state.EcgHeader.PatientName, header.PatientName);
  EXPECT_EQ(fixtures::ReadBytes(path).size(), 54000);
  // A path that does not exist fails with the same error type.
  EXPECT_THROW(StoreComparatorEdits(state, path + "x", Edits()), InOutError);
}

// --- geometry ------------------------------------------------------------------------------------------

TEST(ComparatorGeometry, DrawingAreaAndWidening) {
  // In both examples the area is the screen width times 0.6 wide and the screen height times 0.8
  // high, rounded down (614 of 1024, 819 of 1024). The top is 61 with 60 passed in.
  EXPECT_EQ(PaintBoxBounds(1024, 768, 60), QRect(375, 61, 614, 614));
  EXPECT_EQ(PaintBoxBounds(1280, 1024, 60), QRect(469, 61, 768, 819));

  // An empty optional means the window keeps its designed size for that control. At 800 the main
  // window changes nothing, while the protocol window at 801 already gets a memo width.
  const struct {
    int w;
    ComparatorOrigin origin;
    std::optional<int> memo, panel;
    std::optional<std::pair<int, int>> list6, list11;
  } cases[] = {
      {800, ComparatorOrigin::MainWindow, {}, {}, {}, {}},
      {1024, ComparatorOrigin::MainWindow, 368, 368, std::pair{0, 81}, std::pair{300, 68}},
      {1280, ComparatorOrigin::MainWindow, 460, 460, std::pair{0, 102}, std::pair{375, 85}},
      {1024, ComparatorOrigin::ProtocolWindow, 354, {}, {}, {}},
      {801, ComparatorOrigin::ProtocolWindow, 277, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const ComparatorColumns cols = ComparatorWidening(c.w, c.origin);
    EXPECT_EQ(cols.memoWidth, c.memo) << c.w;
    EXPECT_EQ(cols.panelWidth, c.panel) << c.w;
    EXPECT_EQ(cols.rankedColumns[0], c.list6) << c.w;
    EXPECT_EQ(cols.rankedColumns[5], c.list11) << c.w;
  }
  const auto cols = ComparatorWidening(1024, ComparatorOrigin::MainWindow);
  // The column pairs are (left, width) as fractions of the screen width in 75ths, truncated. For
  // example 1024 * 10 / 75 = 136.5 gives 136, and 1024 * 4 / 75 = 54.6 gives 54. The same holds
  // for ListBox6's 6/75 (81) and ListBox11's 22/75 and 5/75 (300, 68).
  EXPECT_EQ(cols.rankedColumns[2], (std::pair{136, 54}));  // ListBox8: left 10/75, width 4/75
}

// With a left click the area is 4 columns of W/4 and 3 rows of H/3, and lead = 3 * column + row +
// 1. So (400, 250) is column 2, row 1, giving lead 8. A right click always gives 13, and a middle
// click gives no lead.
TEST(ComparatorGeometry, LeadChoiceByClick) {
  const struct {
    Qt::MouseButton button;
    int x, y;
    std::optional<int> lead;
  } cases[] = {
      {Qt::LeftButton, 10, 10, 1},     {Qt::LeftButton, 10, 599, 3},   {Qt::LeftButton, 150, 300, 5},
      {Qt::LeftButton, 200, 10, 4},    {Qt::LeftButton, 400, 250, 8},  {Qt::LeftButton, 599, 599, 12},
      {Qt::LeftButton, 450, 0, 10},    {Qt::RightButton, 10, 10, 13},  {Qt::MiddleButton, 10, 10, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewLeadAt(c.button, c.x, c.y, 600, 600), c.lead) << c.x << "," << c.y;
}

// --- drawing --------------------------------------------------------------------------------------------

TEST(ComparatorDrawing, OverviewCellsLabelsAndReadsNearTheEnds) {
  LeadBufferSet current{};
  LeadBufferSet library{};
  for (auto& lead : current) lead.fill(400);
  for (auto& lead : library) lead.fill(800);
  std::array<bool, kComparedLeadCount> checked{};
  checked[kLeadI] = true;
  checked[kLeadV6] = true;
  // Only D1 and V6 are checked, so only their cells are drawn: one label and one curve each for
  // the current and library leads, in that order.
  RecordingCanvas canvas(600, 900);
  // QRS onsets near both ends: the cells read the leads' end samples.
  PaintComparatorOverview(canvas, 600, 900, {current, 2990, library, 5}, checked);
  EXPECT_EQ(canvas.TextStrings(), (QStringList{"D1", "D1", "V6", "V6"}));
  const auto moves = canvas.CallsOf(CanvasOp::MoveTo);
  ASSERT_EQ(moves.size(), 4u);
  // D1 current at (0, H/9): v = H/8 - (lo + hi)/8 - 30 = 112 - 100 - 30; y = 400/4 + 100 + v.
  EXPECT_EQ(moves[0].x1, 0);
  // The worked value is 100 + 100 + (-18) = 182. The library curve below works out to 200 + 110 -
  // 98 = 212.
  EXPECT_EQ(moves[0].y1, 100 + 100 + (112 - 100 - 30));
  // Library one 10 lower: v = 112 - 200 - 10.
  EXPECT_EQ(moves[1].y1, 200 + 110 + (112 - 200 - 10));
  // V6 in the fourth column at H/10 + 6H/10.
  EXPECT_EQ(moves[2].x1, 450);
  // Each curve is one MoveTo and 281 LineTo calls, with x advancing by i * (W/4) / 300. The last
  // point of V6 is therefore at 450 + 280 * 150 / 300 = 590.
  EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 4 * 281);
  EXPECT_EQ(canvas.Lines().back().to.x(), 450 + 280 * (600 / 4) / 300);
}

TEST(ComparatorDrawing, EnlargedLeadStartsLibraryAtTheCurrentLevel) {
  LeadBufferSet current{};
  LeadBufferSet library{};
  for (auto& lead : current) lead.fill(300);
  for (auto& lead : library) lead.fill(1000);
  RecordingCanvas canvas(600, 600);
  // Lead 5 is drawn enlarged and labelled "AVL", with the current QRS onset at 500 and the library
  // onset at 700.
  PaintComparatorLead(canvas, 600, 600, {current, 500, library, 700}, 5);
  EXPECT_EQ(canvas.TextStrings(), QStringList{"AVL"});
  const auto moves = canvas.CallsOf(CanvasOp::MoveTo);
  ASSERT_EQ(moves.size(), 2u);
  const int base = 300 - 300;  // H/2 - (lo + hi)/2
  EXPECT_EQ(moves[0].y1, 300 + base);
  // off = C[q] - L[p] + base; the library starts at C's level, 40 lower.
  EXPECT_EQ(moves[1].y1, 1000 + 40 + (300 - 1000 + base));
  // The two curves together make 279 + 281 = 560 LineTo calls.
  EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 279 + 281);
}

// A damaged file's QRS onsets far outside the lead draw as its nearest ends
// would: no sum with them overflows.
TEST(ComparatorDrawing, OnsetsOutsideTheLeadDrawAsItsNearestEnds) {
  LeadBufferSet current{};
  LeadBufferSet library{};
  // The samples vary along the lead, so reading at the wrong index would change the recorded
  // coordinates and the comparison would fail.
  for (auto& lead : current)
    for (int i = 0; i < kLeadSamples; ++i) lead[i] = uint16_t(100 + i % 400);
  for (auto& lead : library)
    for (int i = 0; i < kLeadSamples; ++i) lead[i] = uint16_t(900 - i % 300);
  std::array<bool, kComparedLeadCount> checked{};
  checked.fill(true);
  const auto calls = [](const RecordingCanvas& canvas) {
    std::vector<std::array<int, 5>> out;
    for (const CanvasCall& c : canvas.Calls()) out.push_back({int(c.op), c.x1, c.y1, c.x2, c.y2});
    return out;
  };
  constexpr int kLowest = std::numeric_limits<int>::min();
  constexpr int kHighest = std::numeric_limits<int>::max();
  const std::pair<int, int> damaged[] = {{kHighest, kLowest}, {kLowest, kHighest}};
  for (const auto& [currentOnset, libraryOnset] : damaged) {
    SCOPED_TRACE(currentOnset);
    // A positive extreme onset is expected to draw like the lead's last sample, and a negative one
    // like sample 0.
    const int currentEnd = currentOnset > 0 ? kLeadSamples - 1 : 0;
    const int libraryEnd = libraryOnset > 0 ? kLeadSamples - 1 : 0;
    RecordingCanvas overview(600, 900);
    RecordingCanvas overviewAtTheEnds(600, 900);
    PaintComparatorOverview(overview, 600, 900, {current, currentOnset, library, libraryOnset}, checked);
    PaintComparatorOverview(overviewAtTheEnds, 600, 900, {current, currentEnd, library, libraryEnd}, checked);
    // All canvas calls (op and both points) must match the drawing made with the onsets placed at
    // the ends.
    EXPECT_EQ(calls(overview), calls(overviewAtTheEnds));
    // All 12 leads are checked, so the overview draws 24 curves of 281 segments each.
    EXPECT_EQ(overview.Count(CanvasOp::LineTo), 24 * 281);
    RecordingCanvas lead(600, 600);
    RecordingCanvas leadAtTheEnds(600, 600);
    PaintComparatorLead(lead, 600, 600, {current, currentOnset, library, libraryOnset}, 7);
    PaintComparatorLead(leadAtTheEnds, 600, 600, {current, currentEnd, library, libraryEnd}, 7);
    EXPECT_EQ(calls(lead), calls(leadAtTheEnds));
    EXPECT_EQ(lead.Count(CanvasOp::LineTo), 279 + 281);
  }
}

TEST(ComparatorDrawing, NormalisationViewMarksTheMeans) {
  NormalisationHistograms h{};
  // Only one bin of the P histogram is set. The markers are what is checked here.
  h[0][1] = 5;
  CompareTotals totals;
  totals.all = 30000;
  totals.p = 2000;
  totals.qrs = 4000;
  totals.t = 999999999;
  totals.count = 2;
  CompareSelection waves;
  waves.qrs = false;
  RecordingCanvas canvas(800, 600);
  PaintNormalisationView(canvas, 800, 600, h, totals, waves);
  EXPECT_EQ(canvas.TextStrings(), (QStringList{"P", "QRS", "T", "PQRST"}));
  std::vector<RecordedLine> markers;
  for (const RecordedLine& l : canvas.Lines()) {
    // Markers are told apart from the width-2 curves and the width-1 frame by their pen width of
    // 3.
    if (l.pen.width == 3) markers.push_back(l);
  }
  ASSERT_EQ(markers.size(), 3u);  // total, T, P; QRS box clear
  // The total marker sits in the bottom-right panel, whose origin is (400, 570), at 3 pixels per
  // unit: 30000 / 2000 = 15, giving x 400 + 45.
  EXPECT_EQ(markers[0].from, QPoint(400 + 3 * 15, 570));  // 30000 / 2000
  EXPECT_EQ(markers[0].to, QPoint(400 + 45, 360));
  // T's huge total gives a mean above 90, which is drawn at 90 (x 270) and not off the panel.
  EXPECT_EQ(markers[1].from.x(), 3 * 90);                  // capped at 90
  EXPECT_EQ(markers[2].from, QPoint(3 * 10, 270));         // 2000 / (2 × 100)
  EXPECT_EQ(markers[2].to.y(), 80);
  // Drawing ends with the pen back at width 1, so later drawing on the canvas does not inherit the
  // marker width.
  EXPECT_EQ(canvas.Pen().width, 1);
}

TEST(ComparatorDrawing, NormalisationViewDrawsExtremeCountsOfADamagedFileJustOutsideTheArea) {
  NormalisationHistograms h{};
  // Values are drawn at y = origin - count and x = 3 per bin. The two int32 extremes would lie far
  // off the area and are drawn at 1200 and -600 instead.
  h[4][1] = INT32_MIN;  // total, bottom right: origin y 570
  h[4][2] = INT32_MAX;
  h[4][3] = 700;        // beyond the top, but not extreme: as it stands
  h[0][1] = -5;         // P, top left: origin y 270, a little below the baseline
  CompareTotals totals;
  totals.count = 1;
  RecordingCanvas canvas(800, 600);
  PaintNormalisationView(canvas, 800, 600, h, totals, CompareSelection{});
  // Returns the end of the width-2 curve segment that starts at `from`, or (-1, -1) when there is
  // none.
  auto curveTo = [&](QPoint from) {
    for (const RecordedLine& l : canvas.Lines()) {
      if (l.pen.width == 2 && l.from == from) return l.to;
    }
    return QPoint(-1, -1);
  };
  EXPECT_EQ(curveTo({400, 570}), QPoint(403, 1200));          // down, off the area
  EXPECT_EQ(curveTo({403, 1200}), QPoint(406, -600));         // up, off the area
  EXPECT_EQ(curveTo({406, -600}), QPoint(409, 570 - 700));
  // The small negative count -5 is drawn as it stands, 5 pixels below the P baseline at 270.
  EXPECT_EQ(curveTo({0, 270}), QPoint(3, 275));
}

// --- the window -----------------------------------------------------------------------------------------------

struct WindowFixture : ::testing::Test {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  // The library fixture takes state and the prefix path, which are declared above it and so are
  // built first. It fills state with a loaded recording and creates the library, work and
  // recording paths referenced below.
  testing::ComparatorLibrary fixture{state, prefix.Path()};
  const QString& library = fixture.library;
  const QString& work = fixture.work;
  const QString& recording = fixture.recording;
};

TEST_F(WindowFixture, ActivationFillsTheWindowAndComparesASmoothedCopyOfTheLeads) {
  state.settings.TCheck = 0;
  state.settings.LeadChecks[kLeadV2] = 0;
  const LeadBufferSet before = state.LeadBuffers;
  TVergelijkForm form(state);
  form.Activate();
  EXPECT_FALSE(form.TCheckBox->Checked());
  EXPECT_TRUE(form.PCheckBox->Checked());
  EXPECT_FALSE(form.LeadBoxes[kLeadV2]->Checked());
  // The name field is padded with spaces to 30 characters.
  EXPECT_EQ(form.Edit2->text(), QString("Janssen").leftJustified(30));
  EXPECT_EQ(form.Memo2->toPlainText().split('\n').value(0), "Current conclusion");
  EXPECT_EQ(form.ComboBox2->currentText(), "C:\\ECGLIB");
  EXPECT_EQ(form.ComboBox2->count(), 4);
  // The leads stay as they are for every other window; the comparison
  // takes a smoothed copy, made once.
  EXPECT_EQ(state.LeadBuffers, before);
  LeadBufferSet smoothed = before;
  // Smoothing with the Filter setting changes D1, so the equality below shows that the window
  // compares a smoothed copy and not the raw leads.
  NormaliseComparedLeads(smoothed, state.settings.Filter);
  EXPECT_NE(smoothed[kLeadI], before[kLeadI]);
  EXPECT_EQ(form.CurrentLeads(), smoothed);
  // A second activation must not smooth the copy again: the leads stay equal to one pass of
  // smoothing.
  form.Activate();
  EXPECT_EQ(form.CurrentLeads(), smoothed);
  EXPECT_EQ(state.LeadBuffers, before);

  // A P onset of 1 counts as no P onset, and activation then clears the P box whatever the
  // settings say.
  state.CurrentRefPoints[kPOnset] = 1;  // no P onset: the P box is cleared
  form.Activate();
  EXPECT_FALSE(form.PCheckBox->Checked());
}

TEST_F(WindowFixture, RunFillsRankedColumnsShowsRowTwoAndWritesResultFiles) {
  TVergelijkForm form(state);
  form.Activate();
  form.StartSpeedButtonClick();
  // Column 0 holds 101 rows. Rows beyond the library's files repeat a name, as row 3 shows.
  ASSERT_EQ(form.RankedColumns[0]->count(), 101);
  EXPECT_EQ(form.RankedColumns[0]->item(0)->text(), "lib0.ecg");
  EXPECT_EQ(form.RankedColumns[5]->item(0)->text(), "0");
  EXPECT_EQ(form.RankedColumns[0]->item(3)->text(), "lib0.ecg");  // padding
  // Not an "ecgbib" folder: the second row is shown.
  EXPECT_EQ(form.Label2->text(), "2");
  EXPECT_EQ(form.Memo1->toPlainText().split('\n').value(0), "Library conclusion 1");
  EXPECT_TRUE(form.LampSpeedButton->isHidden());
  // Each result file holds the file name and conclusion of one rank: 1.cmp for the first row and
  // 2.cmp for the second.
  EXPECT_EQ(ReadTextLines(work + "/1.cmp"), (QStringList{"lib0.ecg", "Library conclusion 0"}));
  EXPECT_EQ(ReadTextLines(work + "/2.cmp"), (QStringList{"lib1.ecg", "Library conclusion 1"}));
  EXPECT_TRUE(dialogs->Messages().isEmpty());

  // A right click keeps the overview; a left click at the top left enlarges D1.
  form.PaintBox1MouseDown(Qt::LeftButton, 1, 1);
  EXPECT_EQ(form.ComparatorViewLead(), 1);
  form.SpeedButton2Click();
  // The empty lines of both texts go.
  EXPECT_EQ(form.Memo2->toPlainText().split('\n'), (QStringList{"Current conclusion", "Library conclusion 1"}));
}

// A row reached with the keys, in any column, is the row every column
// selects and the window shows: its drawing, text and the text "^" adopts.
TEST_F(WindowFixture, TheKeysMoveTheShownRowInEveryColumn) {
  TVergelijkForm form(state);
  form.Activate();
  form.StartSpeedButtonClick();
  ASSERT_EQ(form.Label2->text(), "2");
  const auto press = [&](int column, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // The key is sent straight to one column's widget, so the row change must reach the other
    // columns by the window's own handling.
    QCoreApplication::sendEvent(form.RankedColumns[column], &event);
  };
  const auto conclusionOfRow = [&](int row) {
    QString name = form.RankedColumns[0]->item(row)->text();  // "libN.ecg"
    // Takes the digit at index 3 of "libN.ecg", so it assumes a one-digit N.
    return "Library conclusion " + name.mid(3, 1);
  };
  struct Step {
    int column, key, row;
  };
  // Down from row 1 in column 3 gives row 2, Up in column 0 gives row 1, and Home in column 5
  // gives row 0. Label2 shows the row counted from 1.
  for (const Step& s : {Step{3, Qt::Key_Down, 2}, Step{0, Qt::Key_Up, 1}, Step{5, Qt::Key_Home, 0}}) {
    SCOPED_TRACE(s.column);
    press(s.column, s.key);
    for (const QListWidget* column : form.RankedColumns) EXPECT_EQ(column->currentRow(), s.row);
    EXPECT_EQ(form.Label2->text(), QString::number(s.row + 1));
    EXPECT_EQ(form.Memo1->toPlainText().split('\n').value(0), conclusionOfRow(s.row));
  }
  form.SpeedButton2Click();
  // "^" adopts the text of the row last reached with the keys, row 0.
  EXPECT_EQ(form.Memo2->toPlainText().split('\n'), (QStringList{"Current conclusion", conclusionOfRow(0)}));
}

TEST_F(WindowFixture, MissingLibraryFolderWarnsNamingItAndCloses) {
  // CompDirNR 2 selects the third combo entry, whose folder is not created here.
  state.settings.CompDirNR = 2;  // C:\Other does not exist
  TVergelijkForm form(state);
  form.Activate();
  form.StartSpeedButtonClick();
  // The run stops at the missing folder: one message, no rows and no result file.
  EXPECT_EQ(dialogs->Messages(), QStringList{"Cannot find directory \"C:\\Other\""});
  EXPECT_EQ(form.RankedColumns[0]->count(), 0);
  EXPECT_FALSE(FileExists(work + "/1.cmp"));
}

TEST_F(WindowFixture, EmptyLibrarySaysSoAndRanksNothing) {
  MakeFolders(prefix.Path() + "/c/Other");
  // A result file left by an earlier run must be removed by a run that finds nothing.
  fixtures::WriteBytes(work + "/1.cmp", "lib9.ecg\r\n");  // from an earlier run
  state.settings.CompDirNR = 2;
  TVergelijkForm form(state);
  form.Activate();
  form.StartSpeedButtonClick();
  EXPECT_EQ(dialogs->Messages(), QStringList{"No ecg found"});
  EXPECT_EQ(form.RankedColumns[0]->count(), 0);
  EXPECT_FALSE(FileExists(work + "/1.cmp"));
  // With no rows, a double click and a click on the drawing must neither fail nor show a row
  // number.
  form.ListBox6DblClick();  // no row to show
  form.PaintBox1MouseDown(Qt::LeftButton, 1, 1);
  EXPECT_EQ(form.Label2->text(), "");
}

TEST_F(WindowFixture, ClosingStoresBoxesAndWritesOnlyTheLoadedRecording) {
  const QByteArray libraryBefore = fixtures::ReadBytes(library + "/lib1.ecg");
  TVergelijkForm form(state);
  form.Activate();
  form.StartSpeedButtonClick();
  form.STCheckBox->SetChecked(false);
  form.Edit2->setText("Peeters");
  form.Memo2->setPlainText("New conclusion");
  // Cancel takes the same storing path as OK: the boxes go to the ini, and the texts go to memory
  // and to the loaded recording.
  form.BitBtn2Click();  // Cancel stores like OK
  EXPECT_EQ(IniFile("Vantrel32.ini").ReadInteger("COMPARATOR", "STCheck", 1), 0);
  EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientName), "Peeters");
  const EcgRecordData stored = DecodeRecord(fixtures::ReadBytes(recording));
  EXPECT_EQ(FixedFieldToTrimmedString(stored.Text.PatientName), "Peeters");
  EXPECT_EQ(FixedFieldToTrimmedString(stored.Text.HeaderLines[0]), "New conclusion");
  // Only the loaded recording is written. The library file shown during the run keeps every byte.
  EXPECT_EQ(fixtures::ReadBytes(library + "/lib1.ecg"), libraryBefore);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

TEST_F(WindowFixture, ProtocolButtonRunsTheComparatorAndAddsTheResultTabs) {
  // A nonzero DirectStartComparator makes the comparator run at activation, and the flag is set
  // back to 0 afterwards.
  state.settings.DirectStartComparator = 7;
  TProtocolForm protocol(state);
  protocol.CompClick();  // runs at activation, closes itself 300 ms after the run
  EXPECT_EQ(state.settings.DirectStartComparator, 0);
  EXPECT_EQ(ReadTextLines(work + "/1.cmp").value(0), "lib0.ecg");
  const QStringList tabs = protocol.TabSet1->Tabs();
  // Thirteen tabs: the protocol window's fixed three, then ten result tabs "1" to "10". The first
  // result tab is selected.
  ASSERT_EQ(tabs.size(), 13);
  EXPECT_EQ(tabs.mid(3, 2), (QStringList{"1", "2"}));
  EXPECT_EQ(tabs.last(), "10");
  EXPECT_EQ(protocol.TabSet1->TabIndex(), 3);
}

TEST_F(WindowFixture, ComparingAgainLeavesTheLeadsTheirAxesAndOneSetOfResultTabs) {
  const LeadBufferSet before = state.LeadBuffers;
  const RefPointSet& p = state.CurrentRefPoints;
  const double pAxis = FrontalAxis(state, p[kPOnset], p[kPEnd]);
  const double qrsAxis = FrontalAxis(state, p[kQrsOnset], p[kQrsEnd]);
  std::vector<CompareScores> firstRun;
  for (int window = 0; window < 3; ++window) {
    SCOPED_TRACE(window);
    TVergelijkForm form(state);
    form.Activate();
    // Two runs in each window, and three windows in turn, must give the same scores. A run
    // therefore must leave nothing in state that changes the next one.
    form.StartSpeedButtonClick();
    form.StartSpeedButtonClick();
    std::vector<CompareScores> scores;
    for (const CompareRow& row : form.Run().rows) scores.push_back(row.scores);
    if (window == 0) firstRun = scores;
    EXPECT_EQ(scores, firstRun);  // every window scores the record alike
    form.BitBtn2Click();
    EXPECT_EQ(state.LeadBuffers, before);
  }
  // The protocol window's comparator button, twice: the axes it shows next
  // are those of the record as loaded, and one set of result tabs stands
  // after the fixed three.
  TProtocolForm protocol(state);
  protocol.CompClick();
  protocol.CompClick();
  // Two comparator runs from the protocol window still leave one set of result tabs after the
  // fixed three.
  EXPECT_EQ(protocol.TabSet1->Tabs(),
            QStringList({"CONC", "HINT", "PERS", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(state.LeadBuffers, before);
  EXPECT_EQ(FrontalAxis(state, p[kPOnset], p[kPEnd]), pAxis);
  EXPECT_EQ(FrontalAxis(state, p[kQrsOnset], p[kQrsEnd]), qrsAxis);
}

// The window is as high as the screen less 52, frame and menu bar included:
// the ranked columns end inside what is left of it, on either screen.
TEST(ComparatorWindowLayout, RankedColumnsEndInsideTheWindow) {
  AppState state;
  // The scope guard restores the screen size even when an ASSERT below leaves the test early.
  const auto reset = qScopeGuard([] { ResetScreenSize(); });
  for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{1920, 1080}}) {
    SetScreenSizeForTests(width, height);
    TVergelijkForm form(state);
    // WA_DontShowOnScreen lets show() and the layout run without a visible window.
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    // What a window manager's title bar and border leave of the height.
    form.resize(width, height - 52 - 25);
    // Processing events lets the resize reach the layout before the column geometries are read.
    QCoreApplication::processEvents();
    const QWidget* client = form.findChild<QWidget*>(QStringLiteral("Client"));
    ASSERT_NE(client, nullptr);
    for (const char* name : {"ListBox6", "ListBox7", "ListBox8", "ListBox9", "ListBox10", "ListBox11"}) {
      const auto* column = form.findChild<QListWidget*>(QString::fromLatin1(name));
      ASSERT_NE(column, nullptr) << name;
      // Each column's bottom edge must lie inside the client area, and each column must stay at
      // least 60 pixels high.
      EXPECT_LE(column->geometry().bottom(), client->height() - 1) << name << " at " << width << "x" << height;
      EXPECT_GE(column->height(), 60) << name;
    }
  }
}

TEST_F(WindowFixture, SetupDirectoryOpensTheComparatorsDirectoryDialog) {
  std::vector<CommandWindow> opened;
  // The observer records each window the form asks for. The guard below removes it again so later
  // tests see no observer.
  SetCommandWindowObserver([&](CommandWindow w) {
    opened.push_back(w);
    return false;
  });
  const auto reset = qScopeGuard([] { SetCommandWindowObserver(nullptr); });
  TVergelijkForm form(state);
  form.Activate();
  form.Directory1Click();
  EXPECT_EQ(opened, std::vector<CommandWindow>{CommandWindow::ComparatorDirectoryDialog});
}

TEST_F(WindowFixture, PrefilterDialogWritesOnOkOnly) {
  // With Taal 4 the dialog uses its French caption and texts.
  state.settings.Taal = 4;
  TSetupCompForm dialog(state);
  dialog.Activate();
  EXPECT_EQ(dialog.Caption(), "Configuration comparateur");
  EXPECT_EQ(dialog.CheckBox1->text(), "Distance PQ");
  EXPECT_TRUE(dialog.CheckBox2->Checked());
  dialog.CheckBox2->SetChecked(false);
  // BitBtn2 closes without writing, so freqCheck stays at its default of 1. Only BitBtn1 stores
  // the cleared box, and it leaves pqCheck at 1.
  dialog.BitBtn2Click();
  EXPECT_EQ(ReadPrefilterChecks().freqCheck, 1);
  dialog.BitBtn1Click();
  EXPECT_EQ(ReadPrefilterChecks().freqCheck, 0);
  EXPECT_EQ(ReadPrefilterChecks().pqCheck, 1);
}

}  // namespace
}  // namespace vantrel
