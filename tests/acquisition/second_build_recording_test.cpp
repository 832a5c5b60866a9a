// Vantrel32N's recording window against the simulated recorder: the newest
// frame format for every recording, HIGHRES in place of the pixel mode, the
// sensitivity buttons, the exercise labels, the late eight-lead view and the
// port its opener closes.

#include <QFile>

#include "acquisition/live_traces.h"
#include "patient/naam_form.h"
#include "tests/acquisition/recording_window_fixture.h"
#include "tests/platform/ui_test_support.h"
#include "core/settings.h"
#include "platform/files.h"

namespace vantrel {
namespace {

class SecondBuildRecording : public RecordingWindow {
 protected:
  void SetUp() override { Prepare(Build::Vantrel32N); }
  // The patient window's OK, as the new-recording command runs it first.
  void ConfirmPatient() {
    TNaamForm patient(*state);
    patient.Activate();
    patient.BitBtn1Click();
  }
};

TEST_F(SecondBuildRecording, EveryRecordingReadsTheNewestFramesWhateverTheSettingsSay) {
  StartRecorder(2);
  IniFile{QLatin1String(kSettingsFileName)}.WriteInteger("SETUP", "EcgType", 1);
  state->settings.EcgType = 1;  // as loaded
  ConfirmPatient();
  EXPECT_EQ(state->settings.EcgType, 2);

  auto form = OpenWindow();
  EXPECT_TRUE(form->PixelsCheckBox->isHidden());  // no pixel mode
  form->RadioGroup1->SetItemIndex(0);               // "&ECG"
  EXPECT_EQ(Ticks(*form, 40), 10);
  EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Messages().join("; ").toStdString();

  // The record holds the 13-byte frames as sent.
  QFile file(WorkDir() + "/" + kFileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const EcgRecordData record = DecodeRecord(file.readAll());
  const std::vector<RecorderFrame> frames = FramesAfterStart();
  ASSERT_GE(frames.size(), 3000u);
  auto sent = std::make_unique<LeadSamples>();
  for (int i = 0; i < 3000; ++i) (*sent)[i] = frames[i].values[0];
  (*sent)[3000] = (*sent)[2999];
  EXPECT_EQ(record.Channels[0], Rebased(*sent));

  // The file keeps its generation; the next load restores it.
  EXPECT_EQ(IniFile{QLatin1String(kSettingsFileName)}.ReadInteger("SETUP", "EcgType", -1), 1);
}

TEST(SecondBuildPatientWindow, OnlyVantrel32NSetsTheNewestGenerationInMemory) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  ASSERT_TRUE(MakeFolders(prefix.Path() + "/c/data"));
  for (const auto& [build, expected] : {std::pair{Build::Vantrel32, 0}, std::pair{Build::Vantrel32N, 2},
                                        std::pair{Build::Vantrel16, 0}}) {
    AppState state(build);
    state.settings.WorkDir = "C:\\DATA";
    state.settings.EcgType = 0;
    TNaamForm patient(state);
    patient.BitBtn1Click();
    EXPECT_EQ(state.settings.EcgType, expected) << BuildName(build).toStdString();
  }
}

TEST_F(SecondBuildRecording, HighResIsStoredOnlyByAnEcg) {
  struct Case {
    const char* name;
    int mode;  // -1: none chosen
    bool written;
  };
  for (const Case& c : {Case{"no mode", -1, false}, Case{"MON", 1, false}}) {
    SCOPED_TRACE(c.name);
    StartRecorder(2);
    IniFile{QLatin1String(kSettingsFileName)}.WriteInteger("SETUP", "HIGHRES", 5);
    auto form = OpenWindow();
    EXPECT_EQ(form->Session().HighRes(), 5);
    if (c.mode >= 0) form->RadioGroup1->SetItemIndex(c.mode);
    form->RadioGroup2->SetItemIndex(2);
    Ticks(*form, 1);  // a generation-2 block clears it in memory
    EXPECT_EQ(form->Session().HighRes(), 0);
    form->CloseSpeedButtonClick();
    const IniFile ini{QLatin1String(kSettingsFileName)};
    EXPECT_EQ(ini.ReadInteger("SETUP", "HIGHRES", -1), 5);
    EXPECT_FALSE(ini.ValueExists("SETUP", "Mean1"));
    EXPECT_FALSE(ini.ValueExists("SETUP", "Pixelmode"));
  }
}

TEST_F(SecondBuildRecording, TheSensitivityButtonsStepInMemoryOnly) {
  StartRecorder(2);
  state->settings.FREQSENS = 60;
  auto form = OpenWindow();
  EXPECT_FALSE(form->Edit6->isHidden());
  EXPECT_FALSE(form->SpinButton1->isHidden());
  EXPECT_EQ(form->Edit6->text(), "60");
  QStringList ups;
  for (int i = 0; i < 5; ++i) {
    form->SpinButton1UpClick();
    ups << form->Edit6->text();
  }
  EXPECT_EQ(ups, (QStringList{"68", "76", "84", "92", "92"}));
  state->settings.FREQSENS = 60;
  QStringList downs;
  for (int i = 0; i < 7; ++i) {
    form->SpinButton1DownClick();
    downs << form->Edit6->text();
  }
  EXPECT_EQ(downs, (QStringList{"51", "42", "33", "24", "15", "6", "6"}));
  EXPECT_EQ(state->settings.FREQSENS, 6);
  form->CloseSpeedButtonClick();
  EXPECT_FALSE(IniFile{QLatin1String(kSettingsFileName)}.ValueExists("FREQUENCY", "FREQSENS"));
}

TEST_F(SecondBuildRecording, AnExerciseRecordCarriesThePersonalConclusionCaption) {
  StartRecorder(2);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(1);  // "&MON"
  EXPECT_EQ(form->Label17->text(), "Personal conclusion");
  // The words are wider than the designed label: shown whole, the conclusion
  // box after them.
  EXPECT_GE(form->Label17->width(), form->Label17->fontMetrics().horizontalAdvance("Personal conclusion"));
  EXPECT_GE(form->Edit4->x(), form->Label17->x() + form->Label17->width());
  form->Edit4->setText("ok");
  form->RadioGroup2->SetItemIndex(3);  // "V4 V5 V6"
  EXPECT_EQ(form->TripleLabels[0]->text(), "V4");
  // The labels sit beside the three averaged beats.
  EXPECT_EQ(form->TripleLabels[0]->x(), form->width() * 18 / 20);
  EXPECT_EQ(form->TripleLabels[1]->y(), form->height() * 4 / 12);
  EXPECT_EQ(Ticks(*form, 10), 10);
  ASSERT_EQ(form->Session().RecordsWritten(), 1);
  form->CloseSpeedButtonClick();
  QFile file(WorkDir() + "/" + kFileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(FixedFieldToTrimmedString(DecodeRecord(file.readAll()).Text.HeaderLines[2]), "Personal conclusion ok");
}

TEST_F(SecondBuildRecording, ItsOpenerSizesTheSensitivityBoxAndClosesThePortAfterTheWindow) {
  StartRecorder(2);
  bool checked = false;
  WhenShown<TOpnameForm>([&](TOpnameForm& form) {
    EXPECT_EQ(form.Edit6->x(), form.width() - 52);
    EXPECT_EQ(form.Edit6->width(), 20);
    form.RadioGroup1->SetItemIndex(0);
    while (!form.Session().Closed()) ASSERT_TRUE(form.Timer1->Fire());
    // The window is closed, its port not yet.
    EXPECT_TRUE(form.Session().PortOpen());
    checked = true;
  });
  ShowRecordingWindow(*state);
  EXPECT_TRUE(checked);
  EXPECT_EQ(FileSize(WorkDir() + "/" + state->CurrentEcgFile), kEcgRecordSize);
}

// The eight-lead view: six samples late, smoothed copies when the filter is
// on, no T, nothing before sample 36; D3 moved up.
TEST(SecondBuildLiveView, DrawsEightLeadsLateFromSmoothedCopies) {
  const ColorValue pen = 0x0000FF;
  LiveTraceSettings s;
  s.ecgType = 2;
  s.screenHeight = 660;  // rows of 60
  s.penColour = pen;
  s.lateSmoothed = true;
  s.d3Raise = 128;
  auto leads = std::make_unique<LeadBufferSet>();
  for (int lead : kRecorderChannels) (*leads)[lead].fill(800);  // 100 pixels
  // Lead I alternates 100 and 106 pixels: smoothed it is a flat 103.
  for (int n = 0; n < kLeadSamples; n += 2) (*leads)[kLeadI][n] = 848;
  const LeadSamples rawI = (*leads)[kLeadI];
  auto anyPen = [&](const ImageCanvas& c, int y) {
    for (int x = 0; x < c.Width(); ++x)
      if (c.Pixel(x, y) == pen) return true;
    return false;
  };

  {
    ImageCanvas canvas(3750, 1000, 0xFFFFFF);
    DrawLiveSlice(canvas, *leads, 30, s);  // too early
    EXPECT_FALSE(anyPen(canvas, 160));
  }
  for (int filter : {0, 1}) {
    SCOPED_TRACE(filter);
    s.filter = filter;
    ImageCanvas canvas(3750, 1000, 0xFFFFFF);  // one pixel a sample
    DrawLiveSlice(canvas, *leads, 90, s);
    // Sample 70 is 106 pixels raw, 103 smoothed (row 1 at 60).
    EXPECT_EQ(canvas.Pixel(70, 106 + 60) == pen, filter == 0);
    if (filter == 1) {
      EXPECT_EQ(canvas.Pixel(70, 103 + 60), pen);
    }
    EXPECT_NE(canvas.Pixel(88, 106 + 60), pen);  // samples after a - 6 wait for the next slice
    EXPECT_EQ(canvas.Pixel(70, 100 + 8 * 60), pen);  // V6, row 8
    EXPECT_FALSE(anyPen(canvas, 100 + 9 * 60));       // no T
    EXPECT_EQ((*leads)[kLeadI], rawI);                 // the buffers keep their samples
  }

  s.shownTriple = 1;  // "D1 D2 D3": D3 = II - I + 4096 at 3 rows, moved up
  for (int lead : {kLeadI, kLeadII}) (*leads)[lead].fill(800);
  ImageCanvas canvas(3750, 1000, 0xFFFFFF);
  DrawLiveSlice(canvas, *leads, 90, s);
  EXPECT_EQ(canvas.Pixel(70, 512 + 3 * 60 - 128), pen);
  EXPECT_FALSE(anyPen(canvas, 512 + 3 * 60));
}

}  // namespace
}  // namespace vantrel
