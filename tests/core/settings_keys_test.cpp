/*
 * Checks the settings load against a table that pairs each setting key with a getter reading the
 * matching Settings field as text. FileOf turns that table into INI text, one section after
 * another, with a value chosen per row by each case. The test writes that text into a temporary
 * prefix and loads it into a fresh AppState for each build. It then compares every field with what
 * the case predicts: the value clamped to the key's range, the row default for an unparsable
 * integer, or the default when the build does not read the key. Last, it deletes the file and
 * expects every default.
 */
#include "core/settings_keys.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>

#include "core/app_state.h"
#include "core/settings.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// A row of the settings load and the global it fills.
struct LoadedKey {
  // Supplies the section, type, default (number or text) and range that the file writer and the
  // expectations below read.
  SettingKey key;
  // Renders the field as text so integer and text keys compare the same way against the row
  // default.
  std::function<QString(const Settings&)> global;
};

// The explicit rows come first, then the indexed user, directory and lead-check rows, so a row's
// index i is stable for the per-row values of the cases.
std::vector<LoadedKey> LoadedKeys() {
  // Turns a pointer to an int member into a getter that formats it, so a Baudrate of 57600
  // compares as "57600".
  const auto number = [](int Settings::*field) {
    return [field](const Settings& s) { return QString::number(s.*field); };
  };
  // Text fields are returned as they stand, with no conversion.
  const auto text = [](QString Settings::*field) { return [field](const Settings& s) { return s.*field; }; };
  std::vector<LoadedKey> keys = {
      {kKeyFirst, number(&Settings::First)},
      {kKeyComport, number(&Settings::Comport)},
      {kKeyBaudrate, number(&Settings::Baudrate)},
      {kKeyParity, number(&Settings::Parity)},
      {kKeyTaal, number(&Settings::Taal)},
      {kKeyMagnitude, number(&Settings::Magnitude)},
      {kKeyFilter, number(&Settings::Filter)},
      {kKeyPcType, number(&Settings::PcType)},
      {kKeySerial, number(&Settings::Serial)},
      {kKeyPrintRythme, number(&Settings::PrintRythme)},
      {kKeyPrinterGrid, number(&Settings::PrinterGrid)},
      {kKeyPrinterSignal, number(&Settings::PrinterSignal)},
      {kKeyPrinterSignalPen, number(&Settings::PrinterSignalPen)},
      {kKeyPrinterGridPen, number(&Settings::PrinterGridPen)},
      {kKeyPrinterFontName, text(&Settings::PrinterFontName)},
      {kKeyPrinterFontSize, number(&Settings::PrinterFontSize)},
      {kKeyPrinterFontColor, number(&Settings::PrinterFontColor)},
      {kKeyEcgGridColor, number(&Settings::EcgGridColor)},
      {kKeyEcgPenColor, number(&Settings::EcgPenColor)},
      {kKeyEcgContrastPenColor, number(&Settings::EcgContrastPenColor)},
      {kKeyEcgCanvas, number(&Settings::EcgCanvas)},
      {kKeyPendikte, number(&Settings::Pendikte)},
      {kKeyPrintSize, number(&Settings::PrintSize)},
      {kKeyUserindex, number(&Settings::Userindex)},
      {kKeyFreqSens, number(&Settings::FREQSENS)},
      {kKeyMaxFreq, number(&Settings::MAXFREQ)},
      {kKeyArSens, number(&Settings::ARSENS)},
      {kKeyInterfacing, number(&Settings::Interfacing)},
      {kKeyIndexeren, number(&Settings::Indexeren)},
      {kKeyPathTxt, text(&Settings::PathTxt)},
      {kKeyDirNR, number(&Settings::DirNR)},
      {kKeyCompDirNR, number(&Settings::CompDirNR)},
      {kKeyDirectStartComparator, number(&Settings::DirectStartComparator)},
      {kKeyWaveChecks[0], number(&Settings::PCheck)},
      {kKeyWaveChecks[1], number(&Settings::QRSCheck)},
      {kKeyWaveChecks[2], number(&Settings::STCheck)},
      {kKeyWaveChecks[3], number(&Settings::TCheck)},
  };
  // The index is captured by value; each lambda keeps its own i after the loop ends.
  for (int i = 0; i < 10; ++i) keys.push_back({kKeyUsers[i], [i](const Settings& s) { return s.Users[i]; }});
  for (int i = 0; i < 4; ++i) keys.push_back({kKeyDirs[i], [i](const Settings& s) { return s.Dirs[i]; }});
  for (int i = 0; i < 12; ++i) {
    keys.push_back({kKeyLeadChecks[i], [i](const Settings& s) { return QString::number(s.LeadChecks[i]); }});
  }
  return keys;
}

QString RowDefault(const SettingKey& key) {
  // The default in the same text form the getters give, so it can be compared directly with any
  // row's global.
  return key.type == SettingType::Integer ? QString::number(key.number) : QString::fromLatin1(key.text);
}

// A file that gives each key of the load the text `valueOf` makes for it,
// one section after the other.
QByteArray FileOf(const std::vector<LoadedKey>& keys, const std::function<QString(int, const SettingKey&)>& valueOf) {
  QByteArray text;
  // Each row is written only under the header of its own section, in this fixed section order.
  for (const char* section : {kSetupSection, kFrequencySection, kComparatorSection}) {
    text += QByteArray("[") + section + "]\r\n";
    for (int i = 0; i < int(keys.size()); ++i) {
      if (qstrcmp(keys[i].key.section, section) != 0) continue;
      // Each line is name=value with CRLF endings, and i is passed on so a case can give every row
      // a different value.
      text += SettingName(keys[i].key).toLatin1() + "=" + valueOf(i, keys[i].key).toLatin1() + "\r\n";
    }
  }
  return text;
}

// Every row of the load fills its own global, in the programs the row names,
// with the row's default for a key that is no integer and the row's range
// holding a number beyond it.
TEST(SettingKeysTest, EachRowOfTheLoadFillsItsGlobalWithItsDefaultAndRange) {
  // Gives the test its own root; the file written below and the one removed at the end are the
  // same Vantrel32.ini under the Windows directory.
  testing::TempPrefix prefix;
  const std::vector<LoadedKey> keys = LoadedKeys();
  // Rewrites the file, loads it into a new AppState for the build with printer index 0, and
  // returns a copy of the loaded Settings.
  const auto load = [&](Build build, const std::function<QString(int, const SettingKey&)>& valueOf) {
    prefix.WriteFile("c/windows/Vantrel32.ini", FileOf(keys, valueOf));
    AppState state(build);
    LoadSettings(state, 0);
    return state.settings;
  };

  struct Case {
    const char* what;
    std::function<QString(int, const SettingKey&)> valueOf;
    // Gets the same row index and key as valueOf, so the expectation can be worked out from the
    // value written.
    std::function<QString(int, const SettingKey&)> expected;  // in a program that reads the key
  };
  // In "a value of its own", row i gets 1000 + i, so two rows filled from each other's key would
  // show; row 4 (Taal) gets 1004, or the nearer end of its range if 1004 lies outside it.
  const Case cases[] = {
      {"a value of its own", [](int i, const SettingKey&) { return QString::number(1000 + i); },
       [](int i, const SettingKey& k) {
         // A key whose range leaves out the value takes the range's nearest end.
         return QString::number(k.type == SettingType::Integer ? k.range.Clamp(1000 + i) : 1000 + i);
       }},
      {"no integer", [](int i, const SettingKey& k) { return k.type == SettingType::Integer ? "abc" : "T" + QString::number(i); },
       [](int i, const SettingKey& k) { return k.type == SettingType::Integer ? RowDefault(k) : "T" + QString::number(i); }},
      {"far above", [](int, const SettingKey&) { return QStringLiteral("2000000000"); },
       [](int, const SettingKey& k) {
         // Two billion still fits in an int, so Clamp gets the value whole and returns the range's
         // upper end; text keys keep the literal.
         return k.type == SettingType::Integer ? QString::number(k.range.Clamp(2'000'000'000)) : "2000000000";
       }},
      {"far below", [](int, const SettingKey&) { return QStringLiteral("-2000000000"); },
       [](int, const SettingKey& k) {
         return k.type == SettingType::Integer ? QString::number(k.range.Clamp(-2'000'000'000)) : "-2000000000";
       }},
  };
  // Every build, case and row is checked, so a key read by the wrong build shows up as a mismatch
  // with the default.
  for (const Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    for (const Case& c : cases) {
      const Settings loaded = load(build, c.valueOf);
      for (int i = 0; i < int(keys.size()); ++i) {
        const SettingKey& key = keys[i].key;
        SCOPED_TRACE(QStringLiteral("%1, %2: %3").arg(int(build)).arg(SettingName(key), c.what).toStdString());
        // A program that does not read the key keeps the global's own value:
        // the row's default.
        EXPECT_EQ(keys[i].global(loaded), KeyUsedBy(key, build) ? c.expected(i, key) : RowDefault(key));
      }
    }
  }

  // Without the file every global is its row's default.
  ASSERT_TRUE(QFile::remove(prefix.WindowsDir() + "/Vantrel32.ini"));
  // With the file gone, the load has nothing to read, and a fresh Vantrel32 state must keep each
  // row's default.
  AppState fresh(Build::Vantrel32);
  LoadSettings(fresh, 0);
  for (const LoadedKey& k : keys) EXPECT_EQ(k.global(fresh.settings), RowDefault(k.key)) << SettingName(k.key).toStdString();
}

}  // namespace
}  // namespace vantrel
