// The protocol editor given texts no window could show, each refused with a
// message (tests/analysis/setup_prot_form_test.cpp checks the refusals):
// opening on a protocol whose first pathology's formula holds a megabyte
// remark, a megabyte typed into the formula and executed, a name of 40,000
// characters saved. None may hold the window up.

#include <memory>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "analysis/setup_prot_form.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "platform/qt_services.h"
#include "platform/screen.h"
#include "benchmarks/qt_benchmark_main.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace {

using namespace vantrel;

// The English protocol file, its first pathology's formula line a megabyte long.
struct Editor {
  Editor() {
    SetScreenSizeForTests(1024, 768);
    state.settings.Taal = 3;
    prefix.WriteFile("c/windows/EcgPrtEn.ini", "[Long]\r\nL0=(R1>1) // " + QByteArray(1 << 20, 'r') +
                                                    "\r\n[Prolonged QT]\r\nE9=450\r\n");
  }
  ~Editor() { ResetScreenSize(); }
  std::unique_ptr<TSetupProtForm> Open() {
    auto form = CreateForm<TSetupProtForm>(state);
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
};

void BM_OpenOnAMegabyteRemark(benchmark::State& bench) {
  Editor editor;
  for (auto _ : bench) {
    editor.dialogs->Clear();
    benchmark::DoNotOptimize(editor.Open());
  }
}
BENCHMARK(BM_OpenOnAMegabyteRemark)->Unit(benchmark::kMillisecond);

void BM_ExecuteAMegabyteFormula(benchmark::State& bench) {
  Editor editor;
  auto form = editor.Open();
  const QString formula(1 << 20, 'R');
  for (auto _ : bench) {
    editor.dialogs->Clear();
    form->Memo1->setPlainText(formula);
    form->ExecuteButton->click();
  }
}
BENCHMARK(BM_ExecuteAMegabyteFormula)->Unit(benchmark::kMillisecond);

void BM_SaveAName40000Long(benchmark::State& bench) {
  Editor editor;
  auto form = editor.Open();
  form->Memo1->clear();
  form->Edit19->setText(QString(40000, 'n'));
  QAction* save = form->findChild<QAction*>(QStringLiteral("Save3"));
  for (auto _ : bench) {
    editor.dialogs->Clear();
    save->trigger();
  }
}
BENCHMARK(BM_SaveAName40000Long)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  struct Application : QApplication {
    Application(int& argc, char** argv) : QApplication(argc, argv) { vantrel::InstallQtPlatformServices(); }
  };
  return vantrel::bench::RunWithQtApplication<Application>(argc, argv);
}
