#pragma once
// What the tests of both recording windows start from (the state the
// new-recording command leaves before it opens the window, in a temporary
// prefix with the work folder made) and what a record written from it holds;
// and the serial recording window against a simulated recorder on a
// pseudo-terminal. The timer's handler is called directly, so every run takes
// only as long as the frames need to come through the terminal.

#include <memory>
#include <vector>

#include <QMetaObject>

#include <gtest/gtest.h>

#include "acquisition/opname_form.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/settings.h"
#include "tests/support/hang_guard.h"
#include "tests/support/recorder_simulator.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/write_failure.h"

namespace vantrel {

inline const QDateTime kWhen(QDate(2009, 2, 3), QTime(14, 5, 9));
inline const QString kFileName = QStringLiteral("03_02_2009 14_05_09.ecg");

class RecordingWindowState : public ::testing::Test {
 protected:
  // The state the new-recording command leaves before it opens the window,
  // for one program.
  void Prepare(Build build) {
    SetScreenSizeForTests(800, 600);
    ASSERT_TRUE(MakeFolders(WorkDir()));
    state = std::make_unique<AppState>(build);
    Settings& s = state->settings;
    s.WorkDir = "C:\\DATA";
    s.CurrentUser = "DrX";
    s.Taal = 3;
    // What the new-recording command leaves before it opens the window.
    for (int lead : kRecorderChannels) state->LeadBuffers[lead].fill(400);
    static_cast<EcgTextBlock&>(state->EcgHeader) = BlankTextBlock();
    StrToFixedField("Smith", state->EcgHeader.PatientName);
    StrToFixedField("John", state->EcgHeader.PatientFirstName);
    StrToFixedField("01/01/1950", state->EcgHeader.PatientBirthDate);
    StrToFixedField("12345", state->EcgHeader.PatientNumber);
    StrToFixedField("DrX", state->EcgHeader.HeaderLines[10]);
    state->CurrentEcgFile = "old.ecg";
    state->AnalysisEnabled = 1;
  }
  void TearDown() override { ResetScreenSize(); }

  QString WorkDir() const { return prefix.Path() + "/c/data"; }

  // Ticks until the window closes itself, at most `max`; returns the count.
  template <class Form>
  static int Ticks(Form& form, int max) {
    int n = 0;
    while (!form.Session().Closed() && n < max) {
      EXPECT_TRUE(form.Timer1->Fire());
      ++n;
    }
    return n;
  }

  static ChannelSamples Rebased(const LeadSamples& x) {
    int m = 65535;
    for (int i = 80; i <= 2900; ++i) m = std::min<int>(m, x[i]);
    ChannelSamples out;
    for (int i = 0; i < 3000; ++i) out[i] = x[i] >= m ? uint16_t(x[i] - m + 60) : x[i];
    return out;
  }

  EcgTextBlock ExpectedText() const {
    EcgTextBlock t = BlankTextBlock();
    StrToFixedField("Smith", t.PatientName);
    StrToFixedField("John", t.PatientFirstName);
    StrToFixedField("01/01/1950", t.PatientBirthDate);
    StrToFixedField("12345", t.PatientNumber);
    StrToFixedField("03/02/2009 14:05:09", t.HeaderLines[9]);
    StrToFixedField("DrX ", t.HeaderLines[10]);
    return t;
  }

  // The new recording holds one record: the channels of `leads` re-based,
  // under ExpectedText(). Call it in ASSERT_NO_FATAL_FAILURE.
  void ExpectOneRecordOf(const LeadBufferSet& leads) const {
    EcgRecordData expected;
    for (int ch = 0; ch < 9; ++ch) expected.Channels[ch] = Rebased(leads[kChannelLeads[ch]]);
    expected.Text = ExpectedText();
    const QByteArray bytes = ReadWholeFile(WorkDir() + "/" + kFileName);
    ASSERT_EQ(bytes.size(), kEcgRecordSize);
    const EcgRecordData written = DecodeRecord(bytes);
    for (int ch = 0; ch < 9; ++ch)
      for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(written.Channels[ch][i], expected.Channels[ch][i]) << "channel " << ch << " sample " << i;
    EXPECT_EQ(bytes, EncodeRecord(expected));
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  std::unique_ptr<AppState> state;
};

class RecordingWindow : public RecordingWindowState {
 protected:
  void SetUp() override { Prepare(Build::Vantrel32); }

  void StartRecorder(int generation, int batteryWord = 1700) {
    sim.reset();
    RecorderSimulatorOptions o;
    o.generation = generation;
    sim = std::make_unique<RecorderSimulator>(std::make_shared<SyntheticRecorderSource>(batteryWord), o);
    sim->Start();
    IniFile{QLatin1String(kSettingsFileName)}.WriteString("SETUP", "ComportDriver", sim->SlaveDevicePath());
    state->settings.EcgType = generation;
  }

  std::unique_ptr<TOpnameForm> OpenWindow() {
    auto form = std::make_unique<TOpnameForm>(*state);
    LocaliseOpnameForm(*form, *state);
    form->Session().now = [] { return kWhen; };
    form->Show();
    return form;
  }

  // The samples the decoders store for one channel: the frames sent whole
  // after the 27 bytes the window drops, from frame `first` on.
  std::vector<RecorderFrame> FramesAfterStart() const {
    std::vector<RecorderFrame> frames;
    for (const SentFrame& f : sim->IntactFrames())
      if (f.byteOffset >= 27) frames.push_back(f.frame);
    return frames;
  }

  std::unique_ptr<RecorderSimulator> sim;
};

}  // namespace vantrel
