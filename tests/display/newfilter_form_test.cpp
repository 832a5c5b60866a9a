// The filter test window: each activation runs the bench with the amplitude
// typed, a text that is no number stops the run with the picture as it was,
// and V6 stays filtered once however often the test runs.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "core/signal_helpers.h"
#include "display/filter_bench.h"
#include "display/newfilter_form.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

TEST(NewfilterForm, RunsOnActivationAndEveryPressWithoutFilteringV6Twice) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  SetScreenSizeForTests(1024, 768);
  AppState state;
  state.settings.Filter = 1;
  ChannelsToLeadBuffers(fixtures::GenerateSyntheticEcg().channels, state.LeadBuffers);
  // V6 a saw of period six (2000, 2040, .. 2200): filtered once (lowest value
  // off, six-point mean) it is 100 throughout; a second time it would be 0.
  for (int i = 0; i < kLeadSamples; ++i) state.LeadBuffers[kLeadV6][size_t(i)] = uint16_t(2000 + (i % 6) * 40);
  LeadSamples filteredOnce;
  filteredOnce.fill(100);

  auto form = CreateForm<TNewfilterForm>(state);
  EXPECT_EQ(form->DisturbanceAmplitude(), kInitialDisturbanceAmplitude);
  form->SetBounds(1, 1, 1023, 767);
  form->Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->DisturbanceAmplitude(), 130);  // Edit1 as designed
  EXPECT_EQ(state.LeadBuffers[kLeadV6], filteredOnce);
  const QImage afterFirst = form->Picture();
  ASSERT_FALSE(afterFirst.isNull());

  form->Edit1->setText(" 60 ");
  form->Button1->click();
  form->Button1->click();
  EXPECT_EQ(form->DisturbanceAmplitude(), 60);
  EXPECT_EQ(state.LeadBuffers[kLeadV6], filteredOnce);
  const QImage after60 = form->Picture();
  EXPECT_NE(after60, afterFirst);

  form->Edit1->setText("6o");
  form->Button1->click();
  EXPECT_EQ(dialogs->Messages(), QStringList{"'6o' is not a valid integer value"});
  EXPECT_EQ(form->DisturbanceAmplitude(), 60);
  EXPECT_EQ(form->Picture(), after60);

  form->BitBtn1->click();
  EXPECT_FALSE(form->Visible());
  form.reset();
  ResetScreenSize();
}

}  // namespace
}  // namespace vantrel
