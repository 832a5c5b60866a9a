// The comparator calibration: the histogram blocks of a score list (bins,
// clamps, every line counted), the row of a run (mean per complete
// comparison), a run over a small synthetic library (rows in listing order,
// each recording against the whole directory, unloadable files left out),
// the list and histogram files, and the window over it.

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "analysis/comparator_calibration.h"
#include "analysis/new_vergelijk_form.h"
#include "core/ecg_record_format.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text_files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// --- histogram blocks ---------------------------------------------------------------------

// The elements 1..95 a value counts in; empty when none.
std::vector<int> ElementsOf(int value, int scale) {
  const auto block = HistogramBlock({QString::number(value)}, scale);
  std::vector<int> elements;
  for (int k = 0; k < kHistogramBins; ++k) {
    EXPECT_LE(block[k], 1);
    if (block[k] == 1) elements.push_back(k);
  }
  return elements;
}

TEST(CalibrationHistogram, ValuesCountInTheFourElementsAroundTheirBin) {
  const struct {
    int value, scale;
    std::vector<int> elements;
  } cases[] = {
      {5000, 1000, {2, 3, 4, 5}},    // bin 5
      {1000, 1000, {1}},             // bin 1
      {999, 1000, {}},               // bin 0 is in no element
      {-40, 1000, {}},               // negative: bin 0
      {98999, 1000, {95}},           // bin 98
      {99000, 1000, {}},             // bin 99
      {10'000'000, 1000, {}},        // clamped to 125000: bin 125
      {9800, 100, {95}},             // P: bins of 100
      {9900, 100, {}},
      {250, 100, {1, 2}},
      {12500, 100, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ElementsOf(c.value, c.scale), c.elements) << c.value << "/" << c.scale;
}

TEST(CalibrationHistogram, EveryLineCountsAndNonIntegersAreRefused) {
  // The last line counts too: a list of one value is one value.
  const auto one = HistogramBlock({"5000"}, 1000);
  EXPECT_EQ(one[5], 1);
  // Bins 5, 5 and 7; element k counts bins k .. k + 3.
  const auto three = HistogramBlock({"5000", "5500", " 7000 "}, 1000);
  EXPECT_EQ(three[2], 2);
  EXPECT_EQ(three[5], 3);
  EXPECT_EQ(three[7], 1);
  EXPECT_EQ(three[0], 0);
  for (int k = 96; k < kHistogramBins; ++k) EXPECT_EQ(three[k], 0);
  EXPECT_EQ(HistogramBins({"5000", "5500", "-3"}, 1000)[0], 1);

  try {
    HistogramBlock({"12", "1x2"}, 100, "ListBox1.txt");
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_TRUE(e.Message().contains("ListBox1.txt, line 2")) << e.Message().toStdString();
  }
  EXPECT_THROW(HistogramBlock({""}, 100), ConvertError);
}

TEST(CalibrationRow, MeanPerCompleteComparisonHeldTo32Bits) {
  CompareTotals t;
  t.p = 900;
  t.qrs = 30000;
  t.st = 3000;
  t.t = 9000;
  t.all = 42900;
  t.count = 3;
  EXPECT_EQ(CalibrationRowOf("a.ecg", t).scores, (std::array<int32_t, 5>{300, 10000, 1000, 3000, 14300}));
  t.count = 0;  // no complete comparison: the sums themselves
  EXPECT_EQ(CalibrationRowOf("a.ecg", t).scores[1], 30000);
  t.all = int64_t(1) << 40;
  t.count = 1;
  EXPECT_EQ(CalibrationRowOf("a.ecg", t).scores[4], INT32_MAX);
  EXPECT_EQ(CalibrationListName(0), "ListBox1.txt");
  EXPECT_EQ(HistogramScale(0), 100);
  EXPECT_EQ(HistogramScale(4), 1000);
}

// --- runs over a small library -----------------------------------------------------------------

struct CalibrationFixture : ::testing::Test {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  QString bib = prefix.Path() + "/c/EcgBib";
  QString other = prefix.Path() + "/c/Other";
  QString work = prefix.Path() + "/c/Work";

  CalibrationFixture() {
    for (const QString& d : {bib, other, work}) MakeFolders(d);
    state.settings.Dirs = {"C:\\Work", "C:\\EcgBib", "C:\\Other", "C:\\Missing"};
    state.settings.WorkDir = "C:\\Work";
    state.settings.CompDirNR = 1;
    state.settings.Taal = 3;
  }

  // A recording with its reference points on beat 1.
  // `rate` is the heart rate stored with the record, the one the comparison
  // reads; the beats themselves come at 75 per minute.
  void Add(const QString& dir, const QString& file, int rate, double factor) {
    fixtures::SyntheticEcgParams p;
    p.heartRate = 75;
    p.leadFactors.fill(factor);
    fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(p);
    // The stored heart rate the comparison reads.
    ecg.channels[fixtures::kMeasuredChannels][kHeartRateSample] = uint16_t(rate);
    const auto& b = ecg.beats.at(1);
    fixtures::RecordText text;
    text.name = file;
    fixtures::WriteRecordingFile(dir + "/" + file,
                                 {fixtures::MakeRecord(ecg, text, {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset,
                                                                   b.tEnd, 0})});
  }
  void Library(const QString& dir) {
    Add(dir, "a.ecg", 75, 1.0);
    Add(dir, "b.ecg", 75, 1.5);
    Add(dir, "c.ecg", 150, 1.0);  // more than 40 beats apart from a and b
    fixtures::WriteBytes(dir + "/d.ecg", QByteArray(2000, '\0'));
  }
  CalibrationResult Run(const QString& dir, int freqCheck) {
    ComparatorOptions options;
    options.freqCheck = freqCheck;
    options.filter = 1;
    CompareHeaderData header;
    return RunCalibration(state, dir, options, header);
  }
};

TEST_F(CalibrationFixture, EachRowIsTheRecordingAgainstTheWholeDirectory) {
  Library(other);
  const CalibrationResult checked = Run(other, 1);
  ASSERT_EQ(checked.rows.size(), 3u);
  EXPECT_EQ(checked.rows[0].fileName, "a.ecg");
  EXPECT_EQ(checked.rows[2].fileName, "c.ecg");
  ASSERT_EQ(checked.unreadable.size(), 1);
  EXPECT_TRUE(checked.unreadable[0].startsWith("d.ecg")) << checked.unreadable[0].toStdString();
  EXPECT_TRUE(dialogs->Messages().isEmpty());  // named together by the window, not once each
  // The last listed pair (with c.ecg) is rejected for a and b by the heart
  // rates; their rows still hold their other comparisons.
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    for (int b = 0; b < kCalibrationLists; ++b) EXPECT_GT(checked.rows[i].scores[b], 0) << b;
  }
  // Without the heart-rate check c.ecg joins every row's mean.
  const CalibrationResult unchecked = Run(other, 0);
  EXPECT_NE(unchecked.rows[0].scores, checked.rows[0].scores);
  EXPECT_NE(unchecked.rows[2].scores, checked.rows[2].scores);

  // The last listed recording that could be loaded is the current one.
  EXPECT_EQ(state.CurrentEcgFile, "c.ecg");
  EXPECT_EQ(state.currentDir.Path(), other);

  const auto lists = CalibrationLists(checked);
  EXPECT_EQ(lists[1].size(), 3);
  EXPECT_EQ(lists[4][0], QString::number(checked.rows[0].scores[4]));
}

TEST_F(CalibrationFixture, ListsAndHistogramFileRoundTrip) {
  const std::array<QStringList, kCalibrationLists> lists = {
      QStringList{"250", "9900"}, QStringList{"5000"}, QStringList{"1000", "2000"}, QStringList{}, QStringList{"-1"}};
  WriteCalibrationLists(bib, lists);
  EXPECT_EQ(fixtures::ReadBytes(bib + "/ListBox1.txt"), "250\r\n9900\r\n");
  EXPECT_EQ(ReadCalibrationLists(bib), lists);
  const NormalisationHistograms h = BuildNormalisationHistograms(lists);
  EXPECT_EQ(h[0][1], 1);
  EXPECT_EQ(h[1][2], 1);
  EXPECT_EQ(h[2][1], 2);
  const QString file = bib + "/DONOTDEL.fil";
  WriteNormalisationHistograms(file, h);
  EXPECT_EQ(FileSize(file), 2020);
  EXPECT_EQ(ReadNormalisationHistograms(file), h);
  // Block 1 element 2 sits at byte 404 + 8.
  EXPECT_EQ(fixtures::ReadBytes(file).mid(412, 4), QByteArray("\x01\x00\x00\x00", 4));

  DeleteFile(bib + "/ListBox4.txt");
  try {
    ReadCalibrationLists(bib);
    ADD_FAILURE() << "no error";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("\"C:\\EcgBib\\ListBox4.txt\"")) << e.Message().toStdString();
  }
}

// --- the window ----------------------------------------------------------------------------

TEST_F(CalibrationFixture, WindowScoresTheChosenDirectoryAndBuildsTheHistogramsFromTheLibrary) {
  Library(other);
  // The reference library's lists of an earlier run.
  WriteCalibrationLists(bib, {QStringList{"250"}, QStringList{"5000", "5000"}, QStringList{"1000"},
                              QStringList{"2000"}, QStringList{"30000", "31000"}});
  state.settings.CompDirNR = 2;
  TNewVergelijkForm form(state);
  form.Activate();
  EXPECT_EQ(form.ComboBox2->currentText(), "C:\\Other");
  EXPECT_EQ(form.FileListBox1->count(), 4);
  form.StartSpeedButtonClick();
  ASSERT_EQ(form.ScoreColumns[4]->count(), 3);
  EXPECT_EQ(ReadTextLines(other + "/ListBox5.txt").size(), 3);
  EXPECT_EQ(form.ScoreColumns[4]->item(0)->text(), ReadTextLines(other + "/ListBox5.txt")[0]);
  ASSERT_EQ(dialogs->Messages().size(), 1);  // d.ecg, named once
  EXPECT_TRUE(dialogs->Messages()[0].contains("d.ecg"));

  const NormalisationHistograms h = ReadNormalisationHistograms(bib + "/DONOTDEL.fil");
  EXPECT_EQ(h[1][2], 2);
  EXPECT_EQ(h[1][5], 2);
  EXPECT_EQ(h[1][6], 0);
  EXPECT_EQ(h[4][27], 1);  // bins 30 and 31
  EXPECT_EQ(h[4][28], 2);
  EXPECT_EQ(h[0][1], 1);   // P 250: bin 2, elements 1 and 2
  EXPECT_EQ(h[0][2], 1);
  EXPECT_EQ(h[0][3], 0);
  // Memo1 shows the library's total list, Memo2 its 101 bin counts.
  EXPECT_EQ(form.Memo1->toPlainText(), "30000\n31000");
  const QStringList bins = form.Memo2->toPlainText().split('\n');
  ASSERT_EQ(bins.size(), kHistogramBins);
  EXPECT_EQ(bins[30], "1");
  EXPECT_EQ(state.CurrentEcgFile, "c.ecg");

  form.StopSpeedButtonClick();
  EXPECT_EQ(state.currentDir.Path(), work);
}

// The window's activation leaves the current leads as they were loaded (the
// window on screen and every later measurement read them); it compares the
// comparator's smoothed copy, made once.
TEST_F(CalibrationFixture, ActivationLeavesTheCurrentLeadsAsLoaded) {
  Library(other);
  state.settings.Filter = 1;
  CompareHeaderData header;
  ASSERT_TRUE(LoadLibraryRecording(other + "/a.ecg", 3, state.LeadBuffers, header));
  const LeadBufferSet before = state.LeadBuffers;
  LeadBufferSet smoothed = before;
  NormaliseComparedLeads(smoothed, 1);
  ASSERT_NE(smoothed[kLeadI], before[kLeadI]);
  {
    TNewVergelijkForm form(state);
    form.Activate();
    EXPECT_EQ(state.LeadBuffers, before);
    EXPECT_EQ(form.CurrentLeads(), smoothed);
    form.Activate();  // a dialog closing over it activates it again
    EXPECT_EQ(form.CurrentLeads(), smoothed);
    form.BitBtn2Click();
  }
  EXPECT_EQ(state.LeadBuffers, before);
}

TEST_F(CalibrationFixture, MissingLibraryListsEndTheRunAndLeaveTheHistogramFileAsItWas) {
  Library(bib);
  DeleteFile(bib + "/d.ecg");
  fixtures::WriteBytes(bib + "/DONOTDEL.fil", "old");
  dialogs->Clear();
  state.settings.CompDirNR = 2;  // another directory; C:\EcgBib has no lists yet
  TNewVergelijkForm form(state);
  form.Activate();
  EXPECT_THROW(form.StartSpeedButtonClick(), InOutError);
  EXPECT_EQ(fixtures::ReadBytes(bib + "/DONOTDEL.fil"), "old");

  // Scoring the library itself writes its lists first, then the histograms.
  form.ComboBox2->setCurrentIndex(1);
  form.ComboBox2Change();
  EXPECT_EQ(form.FileListBox1->count(), 3);
  form.StartSpeedButtonClick();
  EXPECT_EQ(ReadTextLines(bib + "/ListBox2.txt").size(), 3);
  EXPECT_EQ(FileSize(bib + "/DONOTDEL.fil"), 2020);
}

TEST_F(CalibrationFixture, MissingDirectoriesWarn) {
  state.settings.CompDirNR = 3;  // C:\Missing
  {
    TNewVergelijkForm form(state);
    form.Activate();
    EXPECT_EQ(form.FileListBox1->count(), 0);
    form.StartSpeedButtonClick();  // warns naming it and closes
    EXPECT_EQ(dialogs->Messages(), QStringList{"Cannot find directory \"C:\\Missing\""});
    EXPECT_FALSE(FileExists(prefix.Path() + "/c/EcgBib/DONOTDEL.fil"));
  }
  dialogs->Clear();
  state.settings.WorkDir = "C:\\Gone";
  TNewVergelijkForm form(state);
  form.Activate();
  form.BitBtn2Click();
  EXPECT_EQ(dialogs->Messages(), QStringList{"Cannot find directory \"C:\\Gone\""});
  form.Close();  // the closing step runs once
  EXPECT_EQ(dialogs->Messages().size(), 1);
}

}  // namespace
}  // namespace vantrel
