// Reading settings: one key read afresh from a ~4 KB settings file, a key
// write, and the settings loaders as the main window runs them at every
// activation (one picture of the file for all their keys).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "platform/ini_file.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "tests/support/temp_prefix.h"

namespace {

QByteArray SettingsFile() {
  QByteArray bytes = "[SETUP]\r\n";
  for (int i = 0; i < 90; ++i) bytes += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i * 37) + "\r\n";
  bytes += "[PROTOCOL]\r\n";
  for (int i = 1; i <= 60; ++i) bytes += "Q_sens" + QByteArray::number(i) + "=25\r\n";
  while (bytes.size() < 4096) bytes += "; padding\r\n";
  return bytes;
}

void BM_IniReadInteger(benchmark::State& state) {
  vantrel::testing::TempPrefix prefix;
  prefix.WriteFile("c/windows/Vantrel32.ini", SettingsFile());
  const vantrel::IniFile ini("Vantrel32.ini");
  int sum = 0;
  for (auto _ : state) {
    sum += ini.ReadInteger("PROTOCOL", "q_SENS42", 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_IniReadInteger);

void BM_IniWriteInteger(benchmark::State& state) {
  vantrel::testing::TempPrefix prefix;
  prefix.WriteFile("c/windows/Vantrel32.ini", SettingsFile());
  vantrel::IniFile ini("Vantrel32.ini");
  int i = 0;
  for (auto _ : state) ini.WriteInteger("SETUP", "Key45", ++i);
}
BENCHMARK(BM_IniWriteInteger);

void BM_LoadAllSettings(benchmark::State& state) {
  vantrel::testing::TempPrefix prefix;
  prefix.WriteFile("c/windows/Vantrel32.ini", SettingsFile());
  vantrel::AppState app;
  for (auto _ : state) {
    vantrel::LoadSettings(app, 0);
    vantrel::LoadProtocolThresholds(app);
    benchmark::DoNotOptimize(app.settings.Taal);
  }
}
BENCHMARK(BM_LoadAllSettings);

}  // namespace

BENCHMARK_MAIN();
