/*
 * Loads Vantrel32.ini into AppState. A KeyReader wraps one IniFile and, optionally, the running
 * build, and fills each Settings global from its key row. When a build is given, keys that build
 * does not use are skipped. LoadSettings reads the keys in row order and then derives CurrentUser
 * and WorkDir. LoadProtocolThresholds reads FREQUENCY for every build, plus the 5×12 hint
 * thresholds.
 */
#include "core/settings.h"

#include <optional>

#include "platform/ini_file.h"
#include "platform/text_trim.h"
#include "core/app_state.h"
#include "core/program_profile.h"
#include "core/language.h"

namespace vantrel {
namespace {

// Reads keys of one file into their globals: every key for the hint
// thresholds' load, the running program's keys for the settings load (the
// globals of the others keep what they held, and the file keeps the other
// programs' values).
class KeyReader {
 public:
  KeyReader(const IniFile& ini, std::optional<Build> build) : ini_(ini), build_(build) {}
  // With no build every key is read. Otherwise only keys whose program bits include the build are
  // read: under Vantrel16, Baudrate (UsedBy kVantrel32Programs) is skipped.
  bool Reads(const SettingKey& key) const { return !build_ || KeyUsedBy(key, *build_); }
  void operator()(const SettingKey& key, int& global) const {
    if (Reads(key)) global = ReadIntegerSetting(ini_, key);
  }
  void operator()(const SettingKey& key, QString& global) const {
    if (Reads(key)) global = ReadTextSetting(ini_, key);
  }

 private:
  const IniFile& ini_;
  std::optional<Build> build_;
};

void ReadFrequency(const KeyReader& read, Settings& s) {
  read(kKeyFreqSens, s.FREQSENS);
  read(kKeyMaxFreq, s.MAXFREQ);
  read(kKeyArSens, s.ARSENS);
}

void ReadProtocolFileName(const IniFile& ini, Settings& s) {
  // Taal must already be loaded, because it picks the default file. Outside 1..4 the key is not
  // read and ProtocolFileName keeps its earlier value.
  if (s.Taal >= 1 && s.Taal <= 4) s.ProtocolFileName = ReadTextSetting(ini, kKeyProtocol, DefaultProtocolFile(s.Taal));
}

}  // namespace

QString DefaultProtocolFile(int taal) {
  switch (taal) {
    case 1: return QStringLiteral("EcgPrtNl.ini");
    case 2: return QStringLiteral("EcgPrtDu.ini");
    case 3: return QStringLiteral("EcgPrtEn.ini");
    case 4: return QStringLiteral("EcgPrtFr.ini");
  }
  return {};
}

void LoadProtocolFileName(AppState& state) {
  ReadProtocolFileName(IniFile(kSettingsFileName, IniFile::Reading::Once), state.settings);
}

void StoreProtocolFileName(AppState& state, const QString& name) {
  state.settings.ProtocolFileName = name;
  WriteSetting(kKeyProtocol, name);
}

void LoadSettings(AppState& state, int savedPrinterIndex) {
  Settings& s = state.settings;
  s.SavedPrinterIndex = savedPrinterIndex;
  const IniFile ini(kSettingsFileName, IniFile::Reading::Once);
  const ProgramProfile& profile = state.Profile();
  const KeyReader read(ini, state.build);

  read(kKeyFirst, s.First);
  read(kKeyComport, s.Comport);
  read(kKeyBaudrate, s.Baudrate);
  read(kKeyParity, s.Parity);
  read(kKeyTaal, s.Taal);
  UseLanguageInDialogs(s.Taal, state.build);
  // Set on every load rather than read from the file, so a reload resets it to 16.
  s.MagnitudeDivisor = 16;
  read(kKeyMagnitude, s.Magnitude);
  read(kKeyFilter, s.Filter);
  // Read without the build filter, with the running program's profile supplying the default for an
  // absent key instead of the row.
  s.EcgType = ReadIntegerSetting(ini, kKeyEcgType, profile.defaultEcgType);
  read(kKeyPcType, s.PcType);
  read(kKeySerial, s.Serial);
  s.PrinterIndex = ReadIntegerSetting(ini, kKeyPrinter, profile.defaultPrinterIndex);
  read(kKeyPrintRythme, s.PrintRythme);
  read(kKeyPrinterGrid, s.PrinterGrid);
  read(kKeyPrinterSignal, s.PrinterSignal);
  read(kKeyPrinterSignalPen, s.PrinterSignalPen);
  read(kKeyPrinterGridPen, s.PrinterGridPen);
  read(kKeyPrinterFontName, s.PrinterFontName);
  read(kKeyPrinterFontSize, s.PrinterFontSize);
  read(kKeyPrinterFontColor, s.PrinterFontColor);
  read(kKeyEcgGridColor, s.EcgGridColor);
  read(kKeyEcgPenColor, s.EcgPenColor);
  read(kKeyEcgContrastPenColor, s.EcgContrastPenColor);
  read(kKeyEcgCanvas, s.EcgCanvas);
  read(kKeyPendikte, s.Pendikte);
  read(kKeyPrintSize, s.PrintSize);
  for (int i = 0; i < 10; ++i) read(kKeyUsers[i], s.Users[i]);
  read(kKeyUserindex, s.Userindex);
  for (int i = 0; i < 4; ++i) read(kKeyDirs[i], s.Dirs[i]);
  ReadFrequency(read, s);
  // While InterfacingOffForRun is set, the file's value reaches only StoredInterfacing: a file
  // value of 1 gives Interfacing 0 and StoredInterfacing 1.
  if (read.Reads(kKeyInterfacing)) {
    read(kKeyInterfacing, s.StoredInterfacing);
    s.Interfacing = s.InterfacingOffForRun ? 0 : s.StoredInterfacing;
  }
  read(kKeyIndexeren, s.Indexeren);
  read(kKeyPathTxt, s.PathTxt);
  ReadProtocolFileName(ini, s);
  read(kKeyDirNR, s.DirNR);
  read(kKeyCompDirNR, s.CompDirNR);
  read(kKeyDirectStartComparator, s.DirectStartComparator);
  // Mean1 defaults to LeadMeans[0]'s value before the load, and the other twelve default to the
  // Mean1 just read. With only Mean1=40 in the file, all thirteen entries become 40.
  if (read.Reads(kKeyMeans[0])) {
    state.LeadMeans[0] = ReadIntegerSetting(ini, kKeyMeans[0], state.LeadMeans[0]);
    for (int i = 1; i < 13; ++i) state.LeadMeans[i] = ReadIntegerSetting(ini, kKeyMeans[i], state.LeadMeans[0]);
  }

  read(kKeyWaveChecks[0], s.PCheck);
  read(kKeyWaveChecks[1], s.QRSCheck);
  read(kKeyWaveChecks[2], s.STCheck);
  read(kKeyWaveChecks[3], s.TCheck);
  for (int i = 0; i < 12; ++i) read(kKeyLeadChecks[i], s.LeadChecks[i]);

  // A blank entry counts as no entry: an empty work directory would put the
  // index and ident.xml at the root of the drive.
  if (UserindexNamesUser(s)) s.CurrentUser = s.Users[s.Userindex];
  // A DirNR outside 0..3 leaves WorkDir unchanged.
  if (s.DirNR >= 0 && s.DirNR <= 3 && !TrimText(s.Dirs[s.DirNR]).isEmpty()) s.WorkDir = s.Dirs[s.DirNR];
}

bool UserindexNamesUser(const Settings& settings) {
  return settings.Userindex >= 0 && settings.Userindex <= 9 && !TrimText(settings.Users[settings.Userindex]).isEmpty();
}

void LoadProtocolThresholds(AppState& state) {
  const IniFile ini(kSettingsFileName, IniFile::Reading::Once);
  // nullopt lifts the build filter, so under Vantrel16 this fills FREQSENS, MAXFREQ and ARSENS,
  // which LoadSettings skips.
  ReadFrequency(KeyReader(ini, std::nullopt), state.settings);
  for (int row = 0; row < 5; ++row) {
    for (int lead = 1; lead <= 12; ++lead) {
      // Keys are numbered from 1 and the array from 0. Leads 1..6 take their row's limb default
      // and leads 7..12 its chest default.
      state.HintThresholds[row][lead - 1] = ReadIntegerSetting(ini, HintThresholdKey(row, lead));
    }
  }
}

}  // namespace vantrel
