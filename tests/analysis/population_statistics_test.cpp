// The population statistics: the designer's selection (fields, remarks,
// limits), the match rule on a record's values, the measurement of a loaded
// recording, the walk over a small list (matches, unloadable rows, a formula
// that fails on a later row), the walk's window (progress, Stop, close box)
// and the designer window over a protocol file.

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>

#include <gtest/gtest.h>

#include "analysis/conclusion_protocol.h"
#include "analysis/designer_form.h"
#include "analysis/population_statistics.h"
#include "analysis/statistics_form.h"
#include "core/recording_index.h"
#include "core/settings.h"
#include "core/recording_loader.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/timer.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

using fixtures::SyntheticEcgParams;

// --- the designer's selection -----------------------------------------------------------

TEST(StatisticsSelection, DesignerFieldsGiveFormulaTextAndLimits) {
  const DesignerFields initial = InitialDesignerFields();
  EXPECT_TRUE(initial.formulaLines.isEmpty());
  EXPECT_EQ(initial.limits[0], "60");
  EXPECT_EQ(initial.limits[9], "100");
  for (int k : {1, 2, 8, 10, 17}) EXPECT_TRUE(initial.limits[k].isEmpty()) << k;

  const StatisticsSelection preset = SelectionFromDesigner(initial);
  ConclusionBounds expected = StatisticsSelection::DefaultSelectionLimits();
  expected[LowerBoundIndex(kBoundHeartRate)] = 60;
  expected[UpperBoundIndex(kBoundHeartRate)] = 100;
  EXPECT_EQ(preset.limits, expected);
  EXPECT_EQ(preset.formula, "");
  EXPECT_EQ(preset.text, "");

  // Emptied heart-rate fields give the default window 0 .. 400.
  const StatisticsSelection open = SelectionFromDesigner(DesignerFields{});
  EXPECT_EQ(open.limits[LowerBoundIndex(kBoundHeartRate)], 0);
  EXPECT_EQ(open.limits[UpperBoundIndex(kBoundHeartRate)], 400);
  EXPECT_EQ(open.limits[UpperBoundIndex(kBoundPDuration)], 150);
  EXPECT_EQ(open.limits[LowerBoundIndex(kBoundPQ)], -300);

  DesignerFields typed;
  typed.formulaLines = {"(r10 > 270) // tall R in V4", "or (S7>1)"};
  typed.limits[LowerBoundIndex(kBoundQrsAxis)] = "-30";
  typed.limits[UpperBoundIndex(kBoundQT)] = " 450 ";
  const StatisticsSelection s = SelectionFromDesigner(typed);
  // Each line trimmed, then its remark cut.
  EXPECT_EQ(s.text, "(r10 > 270) or (S7>1)");
  EXPECT_EQ(s.formula, "(R10>270)OR(S7>1)");
  EXPECT_EQ(s.limits[LowerBoundIndex(kBoundQrsAxis)], -30);
  EXPECT_EQ(s.limits[UpperBoundIndex(kBoundQT)], 450);
  EXPECT_EQ(s.limits[UpperBoundIndex(kBoundQrsAxis)], 360);
}

TEST(StatisticsSelection, ALimitThatIsNoIntegerNamesItsField) {
  DesignerFields fields = InitialDesignerFields();
  fields.limits[LowerBoundIndex(kBoundPDuration)] = "8O";
  try {
    SelectionFromDesigner(fields);
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_TRUE(e.Message().contains("'8O'")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("P duration (E5)")) << e.Message().toStdString();
  }
}

TEST(StatisticsSelection, StateKeepsTheSelectionBetweenDesignerAndWalk) {
  AppState state;
  DesignerFields fields = InitialDesignerFields();
  fields.formulaLines = {"R1>5"};
  const StatisticsSelection s = SelectionFromDesigner(fields);
  StoreSelection(state, s);
  EXPECT_EQ(state.FormulaText, "R1>5");
  EXPECT_EQ(state.SelectionText, "R1>5");
  EXPECT_EQ(state.SelectionLimits[0], 60);
  EXPECT_EQ(state.SelectionLimits[9], 100);
  const StatisticsSelection back = SelectionOf(state);
  EXPECT_EQ(back.limits, s.limits);
  EXPECT_EQ(back.formula, s.formula);

  state.DesignerCancelled = 1;
  ResetSelection(state);
  EXPECT_EQ(state.DesignerCancelled, 0);
  EXPECT_EQ(SelectionOf(state).limits, StatisticsSelection::DefaultSelectionLimits());
}

// --- the match rule ---------------------------------------------------------------------------

TEST(StatisticsSelection, MatchRuleOnTheRecordsValues) {
  // heart rate, P axis, QRS axis, T axis, P duration, PQ, QRS, QT, QTc
  const BoundValues normal{75, 50, 30, 40, 90, 150, 100, 400, 447};
  struct Case {
    const char* what;
    int quantity;  // -1: none changed
    double value;
    bool pWave;
    bool matches;
  };
  const Case cases[] = {
      {"normal", -1, 0, true, true},
      {"heart rate on the upper limit", kBoundHeartRate, 100, true, false},
      {"heart rate on the lower limit", kBoundHeartRate, 60, true, false},
      {"heart rate just inside", kBoundHeartRate, 99, true, true},
      {"QRS axis of exactly 360", kBoundQrsAxis, 360, true, false},
      {"P duration of 150 ms", kBoundPDuration, 150, true, false},
      {"QRS of 0 ms", kBoundQrs, 0, true, false},
      {"QTc of 700 ms", kBoundQTc, 700, true, false},
      {"no P wave: P duration not tested", kBoundPDuration, 200, false, true},
      {"no P wave: PQ not tested", kBoundPQ, 500, false, true},
      {"no P wave: P axis not tested", kBoundPAxis, 400, false, true},
      {"no P wave: QT still tested", kBoundQT, 700, false, false},
  };
  const StatisticsSelection selection = SelectionFromDesigner(InitialDesignerFields());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConclusionRecord record;
    record.values = normal;
    if (c.quantity >= 0) record.values[c.quantity] = c.value;
    record.pWavePresent = c.pWave;
    QString reduced;
    EXPECT_EQ(SelectionMatches(selection, record, reduced), c.matches);
    EXPECT_EQ(reduced, "TRUE");  // an empty formula holds
  }
}

TEST(StatisticsSelection, FormulaDecidesWithTheLimits) {
  DesignerFields fields;
  ConclusionRecord record;
  record.values = {75, 50, 30, 40, 90, 150, 100, 400, 447};
  record.variables.measurements[kRowR][kLeadI] = 10;
  const struct {
    const char* formula;
    bool matches;
    const char* reduced;
  } cases[] = {
      {"R1>5", true, "TRUE"},
      {"R1>50", false, "FALSE"},
      {"(R1>50)OR(R1>5)", true, "TRUE"},
  };
  for (const auto& c : cases) {
    fields.formulaLines = {QString::fromLatin1(c.formula)};
    QString reduced;
    EXPECT_EQ(SelectionMatches(SelectionFromDesigner(fields), record, reduced), c.matches) << c.formula;
    EXPECT_EQ(reduced, c.reduced) << c.formula;
  }
  fields.formulaLines = {"R1/Q1>5"};  // Q of lead I is 0: division by zero
  QString reduced;
  EXPECT_THROW(SelectionMatches(SelectionFromDesigner(fields), record, reduced), FormulaError);
}

TEST(StatisticsSelection, ResultLabels) {
  EXPECT_EQ(StatisticsRunningLabel("R1>5"), " N=1   R1>5");
  EXPECT_EQ(StatisticsResultLabel(3, 120, "R1>5"), " N=3/120  R1>5");
}

// --- recordings on disk --------------------------------------------------------------------------

// A work directory C:\Work whose recordings are listed in EcgIndexList in
// the order they are added.
struct StatisticsFixture : ::testing::Test {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  QString work = prefix.Path() + "/c/Work";

  StatisticsFixture() {
    MakeFolders(work);
    state.settings.WorkDir = "C:\\Work";
    state.settings.Taal = 3;
  }

  // A recording of regular beats at `rate`, its reference points on beat 1
  // (P onset moved to `pOnset` when given).
  void Add(const QString& file, const QString& name, int rate, std::optional<int> pOnset = std::nullopt,
           int qAmplitude = -18) {
    SyntheticEcgParams p;
    p.heartRate = rate;
    p.amplitudes.q = qAmplitude;
    const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(p);
    const auto& b = ecg.beats.at(1);
    fixtures::RecordText text;
    text.name = name;
    const RefPointArray points{pOnset.value_or(b.pOnset), b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd, 0};
    fixtures::WriteRecordingFile(work + "/" + file, {fixtures::MakeRecord(ecg, text, points)});
    List(file, name);
  }
  void List(const QString& file, const QString& name) {
    fixtures::RecordText text;
    text.name = name;
    state.EcgIndexList << ComposeIndexLine(fixtures::MakeTextBlock(text), "C:\\Work", file);
  }
  StatisticsWalk Walk(const DesignerFields& fields) {
    return StatisticsWalk(state, SelectionFromDesigner(fields), int(state.EcgIndexList.size()) + 1,
                          [this](int row) { return LoadSelectedRecording(state, row); });
  }
};

TEST_F(StatisticsFixture, ARecordingIsMeasuredFromItsOwnPointsAndFreshHeartRate) {
  Add("a.ecg", "Aarts", 75);
  ASSERT_TRUE(LoadSelectedRecording(state, 1));
  state.HeartRate = 0;
  const ConclusionRecord r = MeasureStatisticsRecord(state);
  EXPECT_EQ(state.HeartRate, 75);
  EXPECT_EQ(r.values[kBoundHeartRate], 75);
  // The default beat: P 27 samples, PQ 45, QRS 30, QT 120.
  EXPECT_EQ(r.values[kBoundPDuration], 90);
  EXPECT_EQ(r.values[kBoundPQ], 150);
  EXPECT_EQ(r.values[kBoundQrs], 100);
  EXPECT_EQ(r.values[kBoundQT], 400);
  EXPECT_EQ(r.values[kBoundQTc], 447);  // 400 / sqrt(0.8) = 447.2
  EXPECT_NEAR(r.values[kBoundQrsAxis], 26.4, 0.5);
  EXPECT_TRUE(r.pWavePresent);
  EXPECT_EQ(r.variables.measurements, state.LeadMeasurements);
  EXPECT_NE(state.LeadMeasurements[kRowR][kLeadII], 0);

  // A P onset equal to the QRS onset is a PQ of 0 here (the protocol window
  // shows one sample).
  state.CurrentRefPoints[kPOnset] = state.CurrentRefPoints[kQrsOnset];
  EXPECT_EQ(MeasureStatisticsRecord(state).values[kBoundPQ], 0);

  // Damaged points count as the lead's nearest end.
  state.CurrentRefPoints = {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 0, INT32_MIN};
  const ConclusionRecord damaged = MeasureStatisticsRecord(state);
  EXPECT_EQ(damaged.values[kBoundPDuration], 10000);
  EXPECT_EQ(damaged.values[kBoundPQ], 10000);
  EXPECT_EQ(damaged.values[kBoundQrs], -10000);
  EXPECT_EQ(damaged.values[kBoundQT], -10000);
}

TEST_F(StatisticsFixture, WalkListsTheMatchingRowsAndLeavesOutRowsThatCannotBeLoaded) {
  Add("a.ecg", "Aarts", 75);
  Add("b.ecg", "Bakker", 60);         // on the preset's lower limit
  List("gone.ecg", "Claes");          // no file
  fixtures::WriteBytes(work + "/short.ecg", QByteArray(1000, '\0'));
  List("short.ecg", "Dirks");         // under 50000 bytes
  Add("e.ecg", "Eerens", 90, 5);      // no P wave: its PQ is far out of its window
  StatisticsWalk walk = Walk(InitialDesignerFields());
  EXPECT_EQ(walk.Total(), 5);
  int steps = 0;
  while (walk.Step()) {
    ++steps;
    EXPECT_EQ(walk.Walked(), steps);
  }
  EXPECT_EQ(steps, 5);
  EXPECT_TRUE(walk.Finished());
  EXPECT_FALSE(walk.Step());
  EXPECT_EQ(walk.Matches(), (std::vector<int>{1, 5}));
  ASSERT_EQ(walk.LoadErrors().size(), 1);
  EXPECT_TRUE(walk.LoadErrors()[0].contains("gone.ecg")) << walk.LoadErrors()[0].toStdString();
  // The short file's refusal is the loader's own message.
  EXPECT_EQ(dialogs->Messages().size(), 1);
  // The last recording of the walk stays loaded, its formula reduced.
  EXPECT_EQ(state.CurrentEcgFile, "e.ecg");
  EXPECT_EQ(state.FormulaText, "TRUE");
}

TEST_F(StatisticsFixture, AFormulaThatFailsOnALaterRowEndsTheWalkWithTheRowsFoundBefore) {
  Add("a.ecg", "Aarts", 75);
  Add("b.ecg", "Bakker", 75, std::nullopt, 0);  // no Q wave: R1/Q1 divides by zero
  Add("c.ecg", "Claes", 75);
  DesignerFields fields;
  fields.formulaLines = {"R1/Q1>0"};
  StatisticsWalk walk = Walk(fields);
  EXPECT_TRUE(walk.Step());
  EXPECT_EQ(walk.Matches(), std::vector<int>{1});
  EXPECT_THROW(walk.Step(), FormulaError);
  EXPECT_TRUE(walk.Finished());
  EXPECT_FALSE(walk.Step());
  EXPECT_EQ(walk.Walked(), 2);
  EXPECT_EQ(walk.Matches(), std::vector<int>{1});
}

// --- the walk's window ---------------------------------------------------------------------

TEST_F(StatisticsFixture, WindowWalksInSlicesShowsProgressAndHandsTheRowsBack) {
  for (int i = 0; i < 4; ++i) Add(QString("r%1.ecg").arg(i), QString("P%1").arg(i), i % 2 == 0 ? 75 : 105);
  StoreSelection(state, SelectionFromDesigner(InitialDesignerFields()));
  TStatisticsForm form(state);
  EXPECT_EQ(form.ProgressBar1->maximum(), 4);
  EXPECT_EQ(form.Label1->text(), "0 / 4    N=0");
  form.Activate();
  EXPECT_TRUE(form.Timer1->Enabled());
  while (!form.Finished()) ASSERT_TRUE(form.Timer1->Fire());
  EXPECT_FALSE(form.Timer1->Enabled());
  EXPECT_EQ(form.ProgressBar1->value(), 4);
  EXPECT_EQ(form.Label1->text(), "4 / 4    N=2");
  EXPECT_EQ(state.StatisticsRows, (std::vector<int>{1, 3}));
  EXPECT_EQ(state.StatisticsWalked, 4);
  EXPECT_EQ(state.StatisticsStopped, 0);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

TEST_F(StatisticsFixture, StopAndTheCloseBoxEndTheWalkWithWhatWasFound) {
  for (int i = 0; i < 3; ++i) Add(QString("r%1.ecg").arg(i), QString("P%1").arg(i), 75);
  List("gone.ecg", "Gone");
  StoreSelection(state, SelectionFromDesigner(InitialDesignerFields()));
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    dialogs->Clear();
    TStatisticsForm form(state);
    form.Activate();
    if (closeBox) {
      form.Close();
    } else {
      form.StopButtonClick();
    }
    EXPECT_TRUE(form.Finished());
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_FALSE(form.Timer1->Fire() && form.Walk().Walked() > 0);  // a late tick walks nothing
    EXPECT_EQ(state.StatisticsStopped, 1);
    EXPECT_EQ(state.StatisticsWalked, 0);
    EXPECT_TRUE(state.StatisticsRows.empty());
  }

  // Unloadable rows are named once, when the walk ends.
  TStatisticsForm form(state);
  form.Activate();
  while (!form.Finished()) form.Timer1->Fire();
  EXPECT_EQ(state.StatisticsRows, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("gone.ecg"));
}

// However many slices the walk takes: the recording after the failing one
// is not walked.
TEST_F(StatisticsFixture, AFailingFormulaEndsTheWindowWithTheErrorShownOnce) {
  Add("a.ecg", "Aarts", 75);
  Add("b.ecg", "Bakker", 75, std::nullopt, 0);
  Add("c.ecg", "Claes", 75);
  DesignerFields fields;
  fields.formulaLines = {"R1/Q1>0"};
  StoreSelection(state, SelectionFromDesigner(fields));
  TStatisticsForm form(state);
  form.Activate();
  // Each tick walks one recording at least; the barrier shows the error.
  for (int tick = 0; tick < 3 && !form.Finished(); ++tick) form.Timer1->Fire();
  EXPECT_TRUE(form.Finished());
  EXPECT_EQ(state.StatisticsRows, std::vector<int>{1});
  EXPECT_EQ(state.StatisticsWalked, 2);
  EXPECT_EQ(dialogs->Messages().size(), 1);
}

// --- the designer window -------------------------------------------------------------------

TEST_F(StatisticsFixture, DesignerListsPathologiesLoadsOneAndKeepsTheSelectionOnOk) {
  prefix.WriteFile("c/windows/EcgPrtEn.ini",
                   "[Sinus tachycardia]\r\nL0=(R2>5) // remark\r\nL1=AND(R1>2)\r\nE1=100\r\nE10=220\r\n"
                   "[Anterior infarction]\r\nL0=Q7<-2\r\nE16=\r\n");
  state.settings.Taal = 3;
  TDesignerForm form(state);
  EXPECT_EQ(state.DesignerCancelled, 1);  // until OK
  form.Activate();
  ASSERT_EQ(form.ListBox1->count(), 2);
  EXPECT_EQ(form.ListBox1->item(0)->text(), "Anterior infarction");
  EXPECT_EQ(form.Edits[0]->text(), "60");
  EXPECT_EQ(form.Edits[9]->text(), "100");
  EXPECT_TRUE(dialogs->Messages().isEmpty());

  form.ListBox1->setCurrentRow(1);
  form.LoadClick();
  EXPECT_EQ(form.Memo1->toPlainText(), "(R2>5) // remark\nAND(R1>2)");
  EXPECT_EQ(form.Edits[0]->text(), "100");
  EXPECT_EQ(form.Edits[9]->text(), "220");
  EXPECT_EQ(form.Edits[1]->text(), "");

  // A bad limit keeps the window and the entries; nothing is kept.
  form.Edits[2]->setText("x");
  EXPECT_THROW(form.SpeedButton1Click(), ConvertError);
  EXPECT_EQ(state.DesignerCancelled, 1);
  EXPECT_EQ(form.Memo1->toPlainText(), "(R2>5) // remark\nAND(R1>2)");

  form.Edits[2]->setText("-90");
  form.SpeedButton1Click();
  EXPECT_EQ(state.DesignerCancelled, 0);
  EXPECT_EQ(state.SelectionText, "(R2>5) AND(R1>2)");
  EXPECT_EQ(state.FormulaText, "(R2>5)AND(R1>2)");
  EXPECT_EQ(state.SelectionLimits[LowerBoundIndex(kBoundHeartRate)], 100);
  EXPECT_EQ(state.SelectionLimits[LowerBoundIndex(kBoundQrsAxis)], -90);
  EXPECT_EQ(state.SelectionLimits[UpperBoundIndex(kBoundQrs)], 300);

  form.ClearClick();
  EXPECT_EQ(form.Fields(), DesignerFields{});
  form.CancelClick();
  EXPECT_EQ(state.DesignerCancelled, 1);
}

// The pathology the keys highlight is the one whose formula and limits the
// designer shows, and so the one OK selects by.
TEST_F(StatisticsFixture, DesignerLoadsThePathologyTheKeysHighlight) {
  prefix.WriteFile("c/windows/EcgPrtEn.ini",
                   "[Sinus tachycardia]\r\nL0=(R2>5)\r\nE1=100\r\n"
                   "[Anterior infarction]\r\nL0=Q7<-2\r\n"
                   "[Left bundle branch block]\r\nE7=120\r\n");
  state.settings.Taal = 3;
  TDesignerForm form(state);
  form.Activate();
  form.ListBox1->setCurrentRow(0);  // selected by code: loaded too
  EXPECT_EQ(form.Memo1->toPlainText(), "Q7<-2");
  const auto press = [&](int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(form.ListBox1, &event);
  };
  press(Qt::Key_Down);
  EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
  EXPECT_EQ(form.Edits[6]->text(), "120");
  press(Qt::Key_S, "s");
  EXPECT_EQ(form.Memo1->toPlainText(), "(R2>5)");
  EXPECT_EQ(form.Edits[0]->text(), "100");
  form.SpeedButton1Click();
  EXPECT_EQ(state.SelectionText, "(R2>5)");
}

TEST_F(StatisticsFixture, DesignerWithoutProtocolFileSaysSoAndStaysUsable) {
  state.settings.Taal = 1;
  TDesignerForm form(state);
  form.Activate();
  EXPECT_EQ(form.ListBox1->count(), 0);
  EXPECT_EQ(dialogs->Messages(), QStringList{ConclusionProtocolNotFoundMessage(1)});
  form.Memo1->setPlainText("R1>5");
  form.SpeedButton1Click();
  EXPECT_EQ(state.DesignerCancelled, 0);
  EXPECT_EQ(state.FormulaText, "R1>5");
}

// The pathology names of each shipped protocol show whole in the designer's
// list, without scrolling sideways.
TEST_F(StatisticsFixture, DesignerListShowsTheShippedPathologyNamesWhole) {
  InstallDefaultConclusionProtocols();
  for (int taal = 1; taal <= 4; ++taal) {
    state.settings.Taal = taal;
    state.settings.ProtocolFileName = DefaultProtocolFile(taal);
    TDesignerForm form(state);
    form.Activate();
    ASSERT_GT(form.ListBox1->count(), 0) << taal;
    const QFontMetrics fm = form.ListBox1->fontMetrics();
    // Room beside the vertical scroll bar that a long list shows.
    const int room = form.ListBox1->width() - 2 * form.ListBox1->frameWidth() -
                     form.ListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
    for (int i = 0; i < form.ListBox1->count(); ++i) {
      const QString name = form.ListBox1->item(i)->text();
      EXPECT_LE(fm.horizontalAdvance(name), room) << "Taal " << taal << ": " << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace vantrel
