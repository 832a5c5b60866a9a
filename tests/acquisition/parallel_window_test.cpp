// The parallel-port recording window against the simulated recorder: the
// timer's handler is called directly, Delay is 0 (one round per wait), and
// the pass clock runs on a simulated time.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>

#include <QRadioButton>

#include <gtest/gtest.h>

#include "acquisition/acquisition_windows.h"
#include "acquisition/par_opname_form.h"
#include "acquisition/parallel_reading.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_files.h"
#include "tests/acquisition/recording_window_fixture.h"
#include "tests/support/hang_guard.h"
#include "tests/support/parallel_recorder_simulator.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

const QString kIndexLine = "Smith*John*01/01/1950*12345*C:\\DATA*" + kFileName + "*03/02/2009 14:05:09";

// The synthetic recorder signal with one spike of +600 in V3 at stream
// sample 1505, which the spike rule must take out.
class SpikySource : public RecorderSampleSource {
 public:
  RecorderFrame Frame(int64_t n) const override {
    RecorderFrame f = base_.Frame(n);
    if (n == kSpikeAt) f.values[4] = static_cast<uint16_t>(f.values[4] + 600);
    return f;
  }
  static constexpr int64_t kSpikeAt = 1505;

 private:
  SyntheticRecorderSource base_;
};

class ParallelWindow : public RecordingWindowState {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Prepare(Build::Vantrel16));
    state->settings.Comport = 21;
    SetDelay(0);
  }

  static void SetDelay(int delay) { IniFile{QLatin1String(kSettingsFileName)}.WriteInteger("SETUP", "Delay", delay); }
  static int StoredDelay() { return IniFile{QLatin1String(kSettingsFileName)}.ReadInteger("SETUP", "Delay", -1); }

  void Recorder(int generation) {
    ParallelRecorderOptions o;
    o.generation = generation;
    sim = std::make_shared<SimulatedParallelRecorder>(std::make_shared<SpikySource>(), o);
    port.Set(sim);
    state->settings.EcgType = generation;
  }

  std::unique_ptr<TParOpnameForm> OpenWindow() {
    auto form = std::make_unique<TParOpnameForm>(*state);
    form->Session().now = [] { return kWhen; };
    form->Session().clock = SimulatedClock();
    form->SetBounds(0, 0, ScreenWidth(), ScreenHeight());
    form->Show();
    return form;
  }

  // A pass read from stream sample 0 on, as the Parts' arithmetic stores it:
  // block b (samples 300 b .. 300 b + 300) reads stream samples 301 b on, so
  // sample i holds stream sample i + i div 300; the spike rule then runs in
  // sample order.
  std::unique_ptr<LeadBufferSet> ExpectedPass(int64_t streamStart = 0) const {
    auto leads = std::make_unique<LeadBufferSet>();
    const int limit = sim->ReadsPerSample() == 11 ? 300 : 400;
    SpikySource source;
    for (int i = 0; i <= 3000; ++i) {
      const RecorderFrame f = source.Frame(streamStart + i + std::min(i, 2999) / 300);
      for (int ch = 0; ch < 9; ++ch) {
        LeadSamples& x = (*leads)[kRecorderChannels[ch]];
        x[i] = f.values[ch];
        if (i > 3 && std::abs(int(x[i]) - int(x[i - 2])) > limit) x[i] = x[i - 1];
      }
    }
    return leads;
  }

  QStringList EcgFiles() const { return ListFiles(WorkDir(), "*.ecg"); }

  ScopedParallelPort port{nullptr};
  std::shared_ptr<SimulatedParallelRecorder> sim;
  // The simulated time in microseconds: the test's clock, what the pace
  // waited, and what the handshakes take: usPerWrite for every write to the
  // port, and usPerLook for every look at the clock (a long busy-wait looks
  // at it every kRoundsBetweenLooks rounds: the time those rounds take).
  int64_t Now() const {
    return clockMs * 1000 + waitedUs + (sim ? sim->Writes() * usPerWrite : 0) + looks * usPerLook;
  }
  MonotonicClock SimulatedClock() {
    return {[this] {
              ++looks;
              return Now();
            },
            [this](int64_t us) { waitedUs += us; }};
  }
  int64_t clockMs = 1000;
  int64_t waitedUs = 0;
  int64_t usPerWrite = 0;
  int64_t looks = 0;
  int64_t usPerLook = 0;
};

class ParallelEcg : public ParallelWindow, public ::testing::WithParamInterface<int> {};

TEST_P(ParallelEcg, TheRecordIndexLineAndDelayAreExact) {
  const int gen = GetParam();
  Recorder(gen);
  SetDelay(1);
  auto form = OpenWindow();
  EXPECT_EQ(port.Bases(), std::vector<int>{0x378});
  ASSERT_TRUE(form->Timer1->Enabled());
  EXPECT_EQ(state->DialogCancelled, 1);
  EXPECT_EQ(form->Session().DelayLoops(), 500);
  EXPECT_EQ(Ticks(*form, 2), 2);  // preview
  form->RadioGroup1->SetItemIndex(0);  // "&ECG"
  EXPECT_FALSE(form->RadioGroup1->isVisibleTo(form.get()));
  EXPECT_FALSE(form->CloseSpeedButton->isVisibleTo(form.get()));
  EXPECT_EQ(state->CurrentEcgFile, kFileName);
  EXPECT_EQ(state->DialogCancelled, 0);
  sim->Restart();
  clockMs += 2000;  // the pass takes two seconds: Delay 1 × 10000 div 2000
  EXPECT_EQ(Ticks(*form, 20), 10);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Messages().join("; ").toStdString();
  EXPECT_EQ(StoredDelay(), 5);
  EXPECT_EQ(sim->LastData(), 0);  // the data lines left at 0
  EXPECT_EQ(sim->SamplesSent(), 3010);

  auto pass = ExpectedPass();
  ASSERT_NO_FATAL_FAILURE(ExpectOneRecordOf(*pass));
  // The spike came in at sample 1500 of V3 and was replaced by sample 1499.
  EXPECT_EQ((*pass)[kLeadV3][1500], (*pass)[kLeadV3][1499]);

  EXPECT_EQ(state->EcgIndexList, QStringList{kIndexLine});
  EXPECT_EQ(ReadTextLines(WorkDir() + "/MIJNPAT"), QStringList{kIndexLine});
  EXPECT_EQ(state->DialogCancelled, 0);
  EXPECT_EQ(state->MonModeActive, 0);
  EXPECT_EQ(state->AnalysisEnabled, 0);
}

INSTANTIATE_TEST_SUITE_P(Generations, ParallelEcg, ::testing::Values(1, 2),
                         [](const auto& info) { return "Generation" + std::to_string(info.param); });

// A pass takes its 10 seconds from the first ECG on, however quick the
// handshakes are with the Delay stored; reads slower than that are not held
// up further. The new Delay follows from the time the reads took.
TEST_F(ParallelWindow, EveryPassTakesTenSecondsFromTheFirstOn) {
  struct Case {
    const char* name;
    int mode;            // -1 preview, 0 ECG, 1 MON with a triple
    int64_t usPerWrite;  // a pass makes 120 400 writes
    int passes;
    int ticksPerPass;
    int64_t expectedMs;  // each pass
    int storedDelay;     // from 3
  };
  const Case cases[] = {
      {"ECG, handshakes of 1.9 s", 0, 16, 1, 10, 10000, 15},  // 3 × 10000 div 1926
      {"ECG, handshakes of 12.5 s", 0, 104, 1, 10, 12522, 2},
      {"MON, handshakes of 1.9 s", 1, 16, 2, 10, 10000, 3},
      {"preview, 301 samples", -1, 16, 1, 1, 1000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder(1);
    SetDelay(3);
    usPerWrite = c.usPerWrite;
    auto form = OpenWindow();
    if (c.mode >= 0) form->RadioGroup1->SetItemIndex(c.mode);
    if (c.mode == 1) form->RadioGroup2->SetItemIndex(1);
    for (int pass = 0; pass < c.passes; ++pass) {
      SCOPED_TRACE(pass);
      const int64_t start = Now();
      EXPECT_EQ(Ticks(*form, c.ticksPerPass), c.ticksPerPass);
      EXPECT_NEAR((Now() - start) / 1000.0, c.expectedMs, c.expectedMs * 0.05);
    }
    EXPECT_EQ(form->Session().Closed(), c.mode == 0);
    form.reset();
    EXPECT_EQ(StoredDelay(), c.storedDelay);
  }
}

// The tool's window (tools/parallel_window) adds its recording to the index
// the prefix has.
TEST_F(ParallelWindow, TheToolKeepsTheIndexLinesThereWere) {
  Recorder(1);
  const QStringList earlier = {"Adams*Ann*02/03/1960*1*C:\\DATA*a.ecg*01/01/2008 10:00:00",
                               "Zeeman*Piet*04/05/1970*2*C:\\DATA*z.ecg*01/01/2008 11:00:00"};
  prefix.WriteFile("c/data/MIJNPAT", (earlier.join("\r\n") + "\r\n").toUtf8());
  PrepareNewParallelRecording(*state);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(0);
  EXPECT_EQ(Ticks(*form, 20), 10);
  EXPECT_EQ(ReadTextLines(WorkDir() + "/MIJNPAT"), (QStringList{earlier[0], kIndexLine, earlier[1]}));
}

TEST_F(ParallelWindow, TheLivePixelsAreOnThePictureAfterEachBlock) {
  Recorder(1);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(0);
  ASSERT_TRUE(form->Timer1->Fire());
  const QImage image = form->Picture().Image();
  int red = 0;
  for (int x = 0; x < 76; ++x)
    for (int y = 0; y < image.height(); ++y) red += image.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_GT(red, 300);
  EXPECT_EQ(form->Label13->text(), "8.6 VOLT");  // the simulated battery: 9 V shown less 0.4
}

TEST_F(ParallelWindow, ExercisePassesStoreTheEntriesTheRateAndTheAverages) {
  Recorder(1);
  state->settings.Taal = 1;
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(1);  // "&MON"
  EXPECT_TRUE(form->RadioGroup2->isVisibleTo(form.get()));
  EXPECT_TRUE(form->Panel3->isVisibleTo(form.get()));
  EXPECT_EQ(form->Label17->text(), "Besluit");
  EXPECT_EQ(Ticks(*form, 3), 3);  // no triple yet: 300-sample passes, nothing stored
  form->RadioGroup2->SetItemIndex(1);  // "D1 D2 D3"
  EXPECT_EQ(state->MonModeActive, 1);
  EXPECT_EQ(form->TripleLabels[2]->text(), "D3");
  EXPECT_FALSE(form->LeadLabels[0]->isVisibleTo(form.get()));
  EXPECT_TRUE(form->LeadLabels[8]->isVisibleTo(form.get()));  // T stays
  form->Edit1->setText("150");
  form->Edit2->setText("140");
  form->Edit3->setText(" 90 ");
  const QString conclusion = QString("sinus rhythm ").repeated(8);  // 104 characters
  form->Edit4->setText(conclusion);
  sim->Restart();
  EXPECT_EQ(Ticks(*form, 20), 20);
  EXPECT_EQ(form->Session().RecordsWritten(), 2);
  EXPECT_EQ(form->Label14->text(), "20");
  const int rate = form->Session().MonRate();
  EXPECT_EQ(form->Label15->text(), QString::number(rate));
  EXPECT_EQ(rate, 72);  // a beat every 250 samples: twelve in the pass
  for (int32_t r : state->AverageRPeaks) EXPECT_NE(r, 99);
  EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Messages().join("; ").toStdString();
  form->CloseSpeedButtonClick();
  EXPECT_FALSE(form->Visible());

  const QByteArray bytes = ReadWholeFile(WorkDir() + "/" + kFileName);
  ASSERT_EQ(bytes.size(), 2 * kEcgRecordSize);
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    const EcgRecordData rec = DecodeRecord(QByteArrayView(bytes).sliced(r * kEcgRecordSize));
    auto pass = ExpectedPass(3010 * r);
    ChannelSamples t = Rebased((*pass)[kLeadAux]);
    const ChannelSamples& aux = rec.Channels[kChannelAux];
    for (int i = 0; i < 2992; ++i) ASSERT_EQ(aux[i], t[i]) << i;
    const std::array<int, 6> tail = {0, 90, 0, 140, 0, 150};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(aux[2992 + k], tail[k]) << k;
    // The rate shown after the pass; the last pass's is the one shown now.
    const int stored = aux[2998] * 256 + aux[2999];
    if (r == 1) {
      EXPECT_EQ(stored, rate);
    }
    EXPECT_GE(stored, 66);
    EXPECT_LE(stored, 78);
    EXPECT_EQ(rec.Channels[kChannelV3], Rebased((*pass)[kLeadV3]));
    EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[0]), "Watt 150");
    EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[1]), "RR 140 /  90");
    // A conclusion line longer than its 80 characters keeps the first 80.
    EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[2]), ("Besluit " + conclusion).left(80).trimmed());
    EXPECT_EQ(rec.RefPoints, (RefPointArray{1, 1, 1, 1, 1, 1, 1}));
  }
  EXPECT_EQ(ReadTextLines(WorkDir() + "/MIJNPAT"), QStringList{kIndexLine});
  EXPECT_EQ(state->DialogCancelled, 1);  // no ECG: the reference points do not follow
  EXPECT_EQ(state->MonModeActive, 1);
}

TEST_F(ParallelWindow, WithSaveOffCloseStoresTheLastWholePass) {
  Recorder(2);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(1);
  form->RadioGroup2->SetItemIndex(4);
  form->SaveCheckBox->SetChecked(false);
  form->Edit1->setText("abc");  // not a number: stored without it, said once
  sim->Restart();
  EXPECT_EQ(Ticks(*form, 13), 13);  // a pass and three blocks of the next
  EXPECT_EQ(form->Session().RecordsWritten(), 0);
  EXPECT_FALSE(FileExists(WorkDir() + "/" + kFileName));
  form->CloseSpeedButtonClick();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("Watt \"abc\"")) << dialogs->Messages()[0].toStdString();
  const QByteArray bytes = ReadWholeFile(WorkDir() + "/" + kFileName);
  ASSERT_EQ(bytes.size(), kEcgRecordSize);
  const EcgRecordData rec = DecodeRecord(bytes);
  // Blocks 0..2 hold the new pass, the rest the whole one before it.
  auto whole = ExpectedPass();
  auto next = ExpectedPass(3010);
  LeadSamples ii = (*whole)[kLeadII];
  for (int i = 0; i < 900; ++i) ii[i] = (*next)[kLeadII][i];
  ii[900] = SpikySource().Frame(3010 + 2 * 301 + 300).values[1];  // block 2's last sample
  EXPECT_EQ(rec.Channels[kChannelII], Rebased(ii));
  EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[0]), "Watt abc");
  EXPECT_EQ(ReadTextLines(WorkDir() + "/MIJNPAT"), QStringList{kIndexLine});
}

TEST_F(ParallelWindow, ClosingBeforeAWholePassWritesNothing) {
  struct Case {
    const char* name;
    int mode;     // -1 none, 0 ECG (closed by the destructor), 1 MON
    int triple;   // -1 none
    int ticks;
  };
  const Case cases[] = {{"preview", -1, -1, 3}, {"MON without a triple", 1, -1, 12}, {"MON mid-pass", 1, 3, 9},
                        {"ECG cut short", 0, -1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder(1);
    {
      auto form = OpenWindow();
      if (c.mode >= 0) form->RadioGroup1->SetItemIndex(c.mode);
      if (c.triple >= 0) form->RadioGroup2->SetItemIndex(c.triple);
      EXPECT_EQ(Ticks(*form, c.ticks), c.ticks);
      if (c.mode != 0) form->CloseSpeedButtonClick();
    }
    EXPECT_TRUE(EcgFiles().isEmpty());
    EXPECT_FALSE(FileExists(WorkDir() + "/MIJNPAT"));
    EXPECT_EQ(state->DialogCancelled, 1);
    EXPECT_EQ(state->CurrentEcgFile, "old.ecg");
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Messages().join("; ").toStdString();
  }
}

TEST_F(ParallelWindow, AnAbsentRecorderIsReportedAndNothingStored) {
  Recorder(1);
  sim->SetAbsent(true);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(0);
  clockMs += 10000;
  EXPECT_EQ(Ticks(*form, 20), 10);
  EXPECT_FALSE(form->Visible());
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("No signal from the recorder on LPT1")) << dialogs->Messages()[0].toStdString();
  EXPECT_TRUE(EcgFiles().isEmpty());
  EXPECT_FALSE(FileExists(WorkDir() + "/MIJNPAT"));
  EXPECT_EQ(state->DialogCancelled, 1);  // no reference points for a recording that is not there
  EXPECT_EQ(state->CurrentEcgFile, "old.ecg");
  EXPECT_EQ(StoredDelay(), 1);  // the timing is still measured
}

TEST_F(ParallelWindow, AnUnpluggedRecorderInExerciseIsReportedOnceAndItsPassesSkipped) {
  Recorder(1);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(1);
  form->RadioGroup2->SetItemIndex(0);
  sim->SetAbsent(true);
  EXPECT_EQ(Ticks(*form, 20), 20);
  EXPECT_EQ(dialogs->Messages().size(), 1);
  EXPECT_EQ(form->Session().RecordsWritten(), 0);
  EXPECT_EQ(form->Session().MonRate(), 72);  // no beats
  for (int32_t r : state->AverageRPeaks) EXPECT_EQ(r, 99);
  sim->SetAbsent(false);
  EXPECT_EQ(Ticks(*form, 10), 10);
  EXPECT_EQ(form->Session().RecordsWritten(), 1);
  EXPECT_EQ(dialogs->Messages().size(), 1);
  form->CloseSpeedButtonClick();
  EXPECT_EQ(ReadWholeFile(WorkDir() + "/" + kFileName).size(), kEcgRecordSize);
}

TEST_F(ParallelWindow, ARecordingOfTheSameSecondGetsItsOwnName) {
  Recorder(1);
  prefix.WriteFile("c/data/" + kFileName, "earlier");
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(0);
  EXPECT_EQ(Ticks(*form, 20), 10);
  EXPECT_EQ(ReadWholeFile(WorkDir() + "/" + kFileName), "earlier");
  EXPECT_EQ(state->CurrentEcgFile, "03_02_2009 14_05_09_2.ecg");
  EXPECT_EQ(ReadWholeFile(WorkDir() + "/03_02_2009 14_05_09_2.ecg").size(), kEcgRecordSize);
}

TEST_F(ParallelWindow, APortThatCannotBeOpenedLeavesNoWindowAndEndsTheOpener) {
  state->settings.Comport = 23;
  EXPECT_THROW(TParOpnameForm form(*state), InOutError);
  WindowRegistry registry;
  RegisterAcquisitionWindows(registry);
  state->settings.Comport = 22;
  EXPECT_THROW(registry.Open(CommandWindow::ParallelRecordingWindow, *state), InOutError);
  EXPECT_EQ(port.Bases(), (std::vector<int>{0x3BC, 0x278}));
  EXPECT_EQ(TForm::ActiveForm(), nullptr);
}

// A port that ends the reading once the test has given up waiting for it:
// its next use throws, so a tick that would run for minutes returns.
class GivingUpPort : public ParallelPort {
 public:
  GivingUpPort(std::shared_ptr<ParallelPort> port, std::shared_ptr<std::atomic<bool>> givenUp)
      : port_(std::move(port)), givenUp_(std::move(givenUp)) {}
  void WriteData(uint8_t value) override {
    Check();
    port_->WriteData(value);
  }
  uint8_t ReadStatus() override {
    Check();
    return port_->ReadStatus();
  }
  QString Name() const override { return port_->Name(); }

 private:
  void Check() const {
    if (*givenUp_) throw InOutError(QStringLiteral("the test gave up waiting"));
  }
  std::shared_ptr<ParallelPort> port_;
  std::shared_ptr<std::atomic<bool>> givenUp_;
};

// A stored Delay far too long for the computer (a simulated one on which
// every 1024 rounds of waiting take 25 µs) neither holds the window for
// minutes nor stretches a pass: the waits of each sample are held to its
// 1/300 s, and to twice the pass's schedule where the reads themselves are
// slow, so a pass takes no more than twice its 10 s. The end of the first
// pass says that the stored value was brought back, and the ECG stores the
// Delay the waits ran at, the same whatever was stored.
TEST_F(ParallelWindow, ADelayFarTooLongIsHeldToTheSamplesTime) {
  const struct Case {
    int stored;
    bool preview;        // a preview block before the ECG
    bool held;           // above the largest Delay
    int64_t usPerWrite;  // 100: the reads alone take 12 s a pass
  } cases[] = {{5000, true, false, 0},
               {5000, false, false, 100},
               {20000, true, false, 0},
               {1'000'000, true, false, 0},
               {2147483647, true, true, 0},
               {20000, false, false, 0},
               {1'000'000, true, false, 100}};
  std::set<int> calibrated;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored << ", " << c.usPerWrite << " µs a write");
    Recorder(1);
    SetDelay(c.stored);
    usPerLook = 25;
    usPerWrite = c.usPerWrite;
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    ParallelRecordingSession session(*state, std::make_unique<GivingUpPort>(sim, givenUp));
    session.now = [] { return kWhen; };
    session.clock = SimulatedClock();
    session.Activate();
    // Each tick on a thread of its own, given up when it hung.
    const auto tick = [&]() -> std::optional<ParallelTickOutcome> {
      return testing::CallUnlessHung(
          [&]() -> std::optional<ParallelTickOutcome> {
            try {
              return session.Tick({});
            } catch (const PlatformError&) {
              return std::nullopt;
            }
          },
          [&] { *givenUp = true; });
    };
    // The notice says how long the pass it ends took: to a tenth of a second,
    // the time the test measured.
    const auto expectNotice = [&](const QString& notice, int signalSeconds, int64_t passUs, const QString& ending) {
      const QRegularExpressionMatch took =
          QRegularExpression(QString("The %1 s of signal of this pass took ([0-9.]+) s\\.").arg(signalSeconds))
              .match(notice);
      ASSERT_TRUE(took.hasMatch()) << notice.toStdString();
      EXPECT_NEAR(took.captured(1).toDouble(), passUs / 1e6, 0.051) << notice.toStdString();
      EXPECT_TRUE(notice.startsWith(QString("Delay=%1 in Vantrel32.ini ").arg(c.stored))) << notice.toStdString();
      EXPECT_EQ(notice.contains("is above 1000000, the largest value the recording window takes; 1000000 is used"),
                c.held)
          << notice.toStdString();
      EXPECT_TRUE(notice.contains("would make the recorder's handshakes take more than twice the 10 seconds of a pass"))
          << notice.toStdString();
      EXPECT_TRUE(notice.endsWith(ending)) << notice.toStdString();
    };

    std::optional<ParallelTickOutcome> out;
    if (c.preview) {
      const int64_t start = Now();
      out = tick();
      ASSERT_TRUE(out) << "a preview block did not end";
      EXPECT_TRUE(out->passEnded);
      EXPECT_LE(Now() - start, 2'010'000);  // a block is a second (301 samples)
      expectNotice(out->delayNotice, 1, Now() - start, "The next ECG sets Delay anew from the time its pass takes.");
    }
    session.ChooseMode(ParallelMode::Ecg);
    const int64_t start = Now();
    for (int ticks = 0; ticks < 10; ++ticks) {
      out = tick();
      ASSERT_TRUE(out) << "block " << ticks << " did not end";
      if (ticks < 9) {
        EXPECT_TRUE(out->delayNotice.isEmpty()) << "said inside the pass";
      }
    }
    const int64_t passUs = Now() - start;
    EXPECT_TRUE(out->ecgDone);
    EXPECT_TRUE(out->recordWritten);
    // Twice the time of its 3001 samples, and the rest of the last read.
    EXPECT_GE(passUs, 10'000'000);
    EXPECT_LE(passUs, 20'010'000);
    const int stored = StoredDelay();
    if (c.usPerWrite == 0) calibrated.insert(stored);
    EXPECT_GE(stored, 1);
    EXPECT_LT(stored, 100);
    if (c.preview) {
      EXPECT_TRUE(out->delayNotice.isEmpty()) << "said once";
    } else {
      expectNotice(out->delayNotice, 10, passUs, QString("The ECG has set Delay to %1.").arg(stored));
    }
    session.Close({});
  }
  EXPECT_EQ(calibrated.size(), 1u);
}

// The window says it once, at the end of the first pass, and records on.
TEST_F(ParallelWindow, TheWindowSaysOnceThatTheDelayWasBroughtBack) {
  Recorder(1);
  SetDelay(10);  // far too long where 1024 rounds take a millisecond
  usPerLook = 1000;
  auto form = OpenWindow();
  EXPECT_EQ(Ticks(*form, 3), 3);
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].startsWith("Delay=10 in Vantrel32.ini would make the recorder's handshakes take"))
      << dialogs->Messages()[0].toStdString();
  form->RadioGroup1->SetItemIndex(0);
  EXPECT_EQ(Ticks(*form, 20), 10);
  EXPECT_EQ(dialogs->Messages().size(), 1);
  EXPECT_EQ(ReadWholeFile(WorkDir() + "/" + kFileName).size(), kEcgRecordSize);
}

// The window answers while a block is read: what the user clicks meanwhile
// is handled during the block and takes effect once the block is read whole.
TEST_F(ParallelWindow, ClicksDuringABlockTakeEffectWhenItIsRead) {
  const struct Case {
    const char* name;
    int mode;    // before the tick: -1 none, 1 MON
    int triple;  // before the tick: -1 none
    std::function<void(TParOpnameForm&)> click;
    std::function<void(TParOpnameForm&)> expect;
  } cases[] = {
      {"Close in a MON pass", 1, 2, [](TParOpnameForm& f) { f.CloseSpeedButton->click(); },
       [this](TParOpnameForm& f) {
         EXPECT_TRUE(f.Session().Closed());
         EXPECT_FALSE(f.Visible());
         EXPECT_EQ(sim->LastData(), 0);
       }},
      {"ECG in the preview", -1, -1,
       [](TParOpnameForm& f) { f.RadioGroup1->findChildren<QRadioButton*>().at(0)->click(); },
       [this](TParOpnameForm& f) {
         EXPECT_EQ(f.Session().Mode(), ParallelMode::Ecg);
         EXPECT_EQ(f.Session().SamplePos(), 0);  // the pass starts with the next block
         EXPECT_FALSE(f.RadioGroup1->isVisibleTo(&f));
         sim->Restart();
         EXPECT_EQ(Ticks(f, 20), 10);
         EXPECT_EQ(ReadWholeFile(WorkDir() + "/" + kFileName).size(), kEcgRecordSize);
       }},
      {"a triple in MON", 1, -1, [](TParOpnameForm& f) { f.RadioGroup2->findChildren<QRadioButton*>().at(2)->click(); },
       [](TParOpnameForm& f) {
         EXPECT_TRUE(f.Session().TripleChosen());
         EXPECT_EQ(f.Session().ShowTriple(), 2);
         EXPECT_EQ(f.TripleLabels[0]->text(), "V1");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder(1);
    SetDelay(0);  // as the ECG before calibrated it
    auto form = OpenWindow();
    if (c.mode >= 0) form->RadioGroup1->SetItemIndex(c.mode);
    if (c.triple >= 0) form->RadioGroup2->SetItemIndex(c.triple);
    sim->Restart();
    int64_t clickedAt = -1;
    QMetaObject::invokeMethod(
        form.get(),
        [&] {
          clickedAt = sim->SamplesSent();
          c.click(*form);
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(form->Timer1->Fire());
    EXPECT_GE(clickedAt, 0) << "not handled during the block";
    EXPECT_LT(clickedAt, 301);
    EXPECT_EQ(sim->SamplesSent(), 301);  // the block was read whole
    c.expect(*form);
    form->CloseSpeedButtonClick();
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Messages().join("; ").toStdString();
  }
}

TEST(ParallelDelay, CalibrationAndTheStoredSetting) {
  struct Case {
    int delay;
    int64_t spanMs;
    int expected;
  };
  const Case cases[] = {
      {70, 12500, 56},
      {70, 10000, 70},
      {0, 10000, 1},            // counted from 1
      {-3, 5000, 2},
      {70, 0, 700000},          // a span below 1 ms counts as 1
      {70, 86'399'000, 1},      // never below 1
      {300000, 1, 1'000'000},   // held to the largest Delay
  };
  for (const Case& c : cases) EXPECT_EQ(CalibratedDelay(c.delay, c.spanMs), c.expected) << c.delay << " " << c.spanMs;
  EXPECT_EQ(DelayFromSetting(-5), 1);
  EXPECT_EQ(DelayFromSetting(0), 0);
  EXPECT_EQ(DelayFromSetting(70), 70);
  EXPECT_EQ(DelayFromSetting(2'000'000'000), 1'000'000);
  // The Delay the waits ran at when they were held to the samples' time.
  EXPECT_EQ(RanDelay(20000, 1'120'000'000, 1'120'000'000), 20000);
  EXPECT_EQ(RanDelay(20000, 1'120'000'000, 11'200'000), 200);
  EXPECT_EQ(RanDelay(1'000'000, int64_t(60) << 40, int64_t(3) << 40), 50000);
  EXPECT_EQ(RanDelay(70, 0, 0), 70);
}

}  // namespace
}  // namespace vantrel
