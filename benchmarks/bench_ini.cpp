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

// A settings file of 100,000 sections (as a damaged or hostile file may be):
// one key write, against the same write in the ~4 KB file above. Before
// the parse kept names as views and its tables at their final size, and
// before a write reused the picture of the last read and left the new one
// to the next read: 2.0-3.4 s; since, 50-80 ms.
void BM_IniWriteIntegerAmong100000Sections(benchmark::State& state) {
  vantrel::testing::TempPrefix prefix;
  QByteArray bytes = SettingsFile();
  for (int i = 0; i < 100000; ++i) bytes += "[S" + QByteArray::number(i) + "]\r\nK=" + QByteArray::number(i) + "\r\n";
  prefix.WriteFile("c/windows/Vantrel32.ini", bytes);
  vantrel::IniFile ini("Vantrel32.ini");
  int i = 0;
  for (auto _ : state) ini.WriteInteger("SETUP", "Key45", ++i);
}
BENCHMARK(BM_IniWriteIntegerAmong100000Sections)->Unit(benchmark::kMillisecond);

// The viewer's seven keys on OK: seven writes as before, and one.
void BM_IniSevenKeysOneByOne(benchmark::State& state) {
  vantrel::testing::TempPrefix prefix;
  prefix.WriteFile("c/windows/Vantrel32.ini", SettingsFile());
  vantrel::IniFile ini("Vantrel32.ini");
  int i = 0;
  for (auto _ : state) {
    ++i;
    for (const char* key : {"EcgGridColor", "EcgPenColor", "EcgContrastPenColor", "EcgCanvas", "Filter", "Pendikte",
                            "ViewPlus"}) {
      ini.WriteInteger("SETUP", key, i);
    }
  }
}
BENCHMARK(BM_IniSevenKeysOneByOne);

void BM_IniSevenKeysInOneWrite(benchmark::State& state) {
  vantrel::testing::TempPrefix prefix;
  prefix.WriteFile("c/windows/Vantrel32.ini", SettingsFile());
  vantrel::IniFile ini("Vantrel32.ini");
  int i = 0;
  for (auto _ : state) {
    const QString v = QString::number(++i);
    ini.WriteStrings("SETUP", {{"EcgGridColor", v}, {"EcgPenColor", v}, {"EcgContrastPenColor", v}, {"EcgCanvas", v},
                               {"Filter", v}, {"Pendikte", v}, {"ViewPlus", v}});
  }
}
BENCHMARK(BM_IniSevenKeysInOneWrite);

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
