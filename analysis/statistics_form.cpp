/*
 * Runs the population-statistics walk in a modal window, one time slice per timer tick on the
 * user-interface thread. The constructor builds the walk over the current selection. FormActivate
 * starts the timer once, and each Timer1Timer tick steps the walk for up to kSliceMs before
 * refreshing the bar and the label. Every way of ending (last row, Stop, the close box, or an
 * exception from a step) passes through EndWalk. Because EndWalk is guarded by finished_, it runs
 * once: it copies the matches, the rows walked and the stop flag into the state, and it reports
 * rows that failed to load. OpenStatisticsForm clears those state fields beforehand, so results
 * from an earlier walk never linger.
 */
#include "analysis/statistics_form.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "analysis/statistics_texts.h"
#include "core/recording_loader.h"
#include "core/window_texts.h"
#include "platform/apply_localisation.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "platform/timer.h"

namespace vantrel {

namespace {

constexpr int kWidth = 420;
// The most rows named in the message about rows that could not be loaded.
constexpr int kNamedLoadErrors = 20;

// The message names at most 20 rows. For example, 25 errors give the first 20 names followed by
// "... (25 in all)".
QString LoadErrorMessage(const QStringList& errors) {
  QStringList lines = errors.mid(0, kNamedLoadErrors);
  if (errors.size() > kNamedLoadErrors) lines << QStringLiteral("... (%1 in all)").arg(errors.size());
  return QStringLiteral("These recordings could not be loaded and were not counted:\n") + lines.join(u'\n');
}

}  // namespace

// The walk's count is one more than the size of EcgIndexList; 100 entries give 101. The loader
// captures the state by reference, so each step loads from the state as it is at that moment.
TStatisticsForm::TStatisticsForm(AppState& state, QWidget* parent)
    : TForm(parent),
      state_(state),
      walk_(state, SelectionOf(state), int(state.EcgIndexList.size()) + 1,
            [&state](int row) { return LoadSelectedRecording(state, row); }) {
  setObjectName(QStringLiteral("TStatisticsForm"));
  SetCaption(QStringLiteral("Statistics"));
  Label1 = PlaceLabel(QStringLiteral("Label1"), QString(), this, QRect(12, 10, kWidth - 24, 20));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(12, 36, kWidth - 24, 22);
  // The maximum is at least 1. A walk with Total 0 would otherwise give the range 0..0, which
  // QProgressBar shows as a busy indicator.
  ProgressBar1->setRange(0, std::max(walk_.Total(), 1));
  StopButton = PlaceButton(QStringLiteral("StopButton"), QStringLiteral("Stop"), this,
                           QRect(kWidth - 108, 68, 96, 28));
  StopButton->setAutoDefault(false);
  resize(kWidth, 108);
  Timer1 = new Timer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // As short as the timer allows: each tick is a whole slice of the walk.
  Timer1->SetInterval(1);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Connect(StopButton, &QPushButton::clicked, this, &TStatisticsForm::StopButtonClick);
  ShowProgress();
}

TStatisticsForm::~TStatisticsForm() = default;

void TStatisticsForm::FormActivate() {
  // FormActivate may run more than once, and started_ keeps the timer from being started again.
  if (started_) return;
  started_ = true;
  Timer1->SetEnabled(true);
}

void TStatisticsForm::Timer1Timer() {
  // A tick that arrives after the walk has ended does nothing.
  if (finished_) return;
  QElapsedTimer slice;
  slice.start();
  try {
    while (!walk_.Finished() && slice.elapsed() < kSliceMs) walk_.Step();
  } catch (...) {
    // The formula cannot be evaluated: the rows found so far are kept and
    // the error is shown by the barrier once the window is on its way out.
    Finish(false);
    // The exception is rethrown after Finish, so the barrier still sees it. finished_ is already
    // set at this point, so later ticks and the close query change nothing.
    throw;
  }
  ShowProgress();
  // Reaching the last row ends the walk with mrOk.
  if (walk_.Finished()) Finish(false);
}

void TStatisticsForm::StopButtonClick() { Finish(true); }

bool TStatisticsForm::FormCloseQuery() {
  // The close box stops the walk like the Stop button.
  EndWalk(true);
  // Closing is always allowed, and EndWalk does nothing if the walk has already ended.
  return true;
}

void TStatisticsForm::ShowProgress() {
  ProgressBar1->setValue(walk_.Walked());
  Label1->setText(QStringLiteral("%1 / %2    N=%3")
                      .arg(walk_.Walked())
                      .arg(walk_.Total())
                      .arg(walk_.Matches().size()));
}

void TStatisticsForm::Finish(bool stopped) {
  if (finished_) return;
  EndWalk(stopped);
  // Stop gives mrCancel and a completed walk gives mrOk. Outside a modal loop the window is closed
  // directly.
  SetModalResult(stopped ? mrCancel : mrOk);
  if (!InModalLoop()) Close();
}

void TStatisticsForm::EndWalk(bool stopped) {
  if (finished_) return;
  finished_ = true;
  Timer1->SetEnabled(false);
  ShowProgress();
  // The state is written after the final ShowProgress, so the window and StatisticsRows show the
  // same count.
  state_.StatisticsRows = walk_.Matches();
  state_.StatisticsWalked = walk_.Walked();
  state_.StatisticsStopped = stopped ? 1 : 0;
  if (!walk_.LoadErrors().isEmpty()) Dialogs().ShowMessage(LoadErrorMessage(walk_.LoadErrors()));
}

void OpenStatisticsForm(AppState& state) {
  state.StatisticsRows.clear();
  state.StatisticsWalked = 0;
  state.StatisticsStopped = 0;
  auto form = CreateForm<TStatisticsForm>(state);
  // The texts are applied before ShowModal, so the first paint already shows the localised
  // captions.
  ApplyLocalisation(*form, RunningTexts(state, &StatisticsFormTexts, ScreenWidth(), ScreenHeight()));
  form->ShowModal();
}

}  // namespace vantrel
