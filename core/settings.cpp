#include "core/settings.h"

#include "platform/ini_file.h"
#include "platform/text_trim.h"
#include "core/app_state.h"
#include "core/language.h"

namespace vantrel {
namespace {

const char* const kSetup = "SETUP";
const char* const kFrequency = "FREQUENCY";
const char* const kComparator = "COMPARATOR";

int ReadInRange(const IniFile& ini, const char* section, const char* key, int defaultValue, SettingRange range) {
  return range.Clamp(ini.ReadInteger(section, key, defaultValue));
}

void ReadFrequency(const IniFile& ini, Settings& s) {
  s.FREQSENS = ReadInRange(ini, kFrequency, "FREQSENS", 60, Settings::kFreqSensRange);
  s.MAXFREQ = ini.ReadInteger(kFrequency, "MAXFREQ", 300);
  s.ARSENS = ReadInRange(ini, kFrequency, "ARSENS", 20, Settings::kArSensRange);
}

void ReadProtocolFileName(const IniFile& ini, Settings& s) {
  if (s.Taal >= 1 && s.Taal <= 4) {
    s.ProtocolFileName = ini.ReadString(kSetup, "Protocol", DefaultProtocolFile(s.Taal));
  }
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
  IniFile(kSettingsFileName).WriteString(kSetup, "Protocol", name);
}

void LoadSettings(AppState& state, int savedPrinterIndex) {
  Settings& s = state.settings;
  s.SavedPrinterIndex = savedPrinterIndex;
  IniFile ini(kSettingsFileName, IniFile::Reading::Once);

  const ProgramProfile& profile = state.Profile();
  // Keys of the shared file that a program does not have are left alone: the
  // globals keep what they held, and the file keeps the other programs' values.
  const bool all = !profile.loadsOwnSettingsOnly;
  s.First = ini.ReadInteger(kSetup, "First", 0);
  s.Comport = ini.ReadInteger(kSetup, "Comport", 1);
  if (all) {
    s.Baudrate = ini.ReadInteger(kSetup, "Baudrate", 115200);
    s.Parity = ini.ReadInteger(kSetup, "Parity", 0);
  }
  s.Taal = ReadInRange(ini, kSetup, "Taal", 3, Settings::kTaalRange);
  UseLanguageInDialogs(s.Taal, state.build);
  s.MagnitudeDivisor = 16;
  s.Magnitude = ReadInRange(ini, kSetup, "Magnitude", 35, Settings::kMagnitudeRange);
  s.Filter = ini.ReadInteger(kSetup, "Filter", 1);
  s.EcgType = ini.ReadInteger(kSetup, "EcgType", profile.defaultEcgType);
  s.PcType = ini.ReadInteger(kSetup, "PcType", 2);
  s.Serial = ini.ReadInteger(kSetup, "Serial", 1);
  s.PrinterIndex = ini.ReadInteger(kSetup, "Printer", profile.defaultPrinterIndex);
  s.PrintRythme = ini.ReadInteger(kSetup, "PrintRythme", 2);
  s.PrinterGrid = ini.ReadInteger(kSetup, "PrinterGrid", 2);
  s.PrinterSignal = ini.ReadInteger(kSetup, "PrinterSignal", 1);
  s.PrinterSignalPen = ini.ReadInteger(kSetup, "PrinterSignalPen", 3);
  s.PrinterGridPen = ini.ReadInteger(kSetup, "PrinterGridPen", 1);
  s.PrinterFontName = ini.ReadString(kSetup, "PrinterFontName", "System");
  s.PrinterFontSize = ini.ReadInteger(kSetup, "PrinterFontSize", 10);
  s.PrinterFontColor = ini.ReadInteger(kSetup, "PrinterFontColor", 0);
  s.EcgGridColor = ini.ReadInteger(kSetup, "EcgGridColor", 65408);
  s.EcgPenColor = ini.ReadInteger(kSetup, "EcgPenColor", 255);
  s.EcgContrastPenColor = ini.ReadInteger(kSetup, "EcgContrastPenColor", 255);
  s.EcgCanvas = ini.ReadInteger(kSetup, "EcgCanvas", 16777215);
  s.Pendikte = ini.ReadInteger(kSetup, "Pendikte", 2);
  if (all) s.PrintSize = ini.ReadInteger(kSetup, "PrintSize", 2);
  for (int i = 0; i < 10; ++i) {
    s.Users[i] = ini.ReadString(kSetup, QStringLiteral("User%1").arg(i + 1), QStringLiteral("User %1").arg(i + 1));
  }
  s.Userindex = ini.ReadInteger(kSetup, "Userindex", 0);
  s.Dirs[0] = ini.ReadString(kSetup, "Dir0", "C:\\Vantrel32");
  s.Dirs[1] = ini.ReadString(kSetup, "Dir1", "C:\\ECGBIB");
  s.Dirs[2] = ini.ReadString(kSetup, "Dir2", "C:\\ECGBIBFR");
  s.Dirs[3] = ini.ReadString(kSetup, "Dir3", "C:\\Vantrel32");
  if (all) {
    ReadFrequency(ini, s);
    s.StoredInterfacing = ini.ReadInteger(kSetup, "Interfacing", 0);
    s.Interfacing = s.InterfacingOffForRun ? 0 : s.StoredInterfacing;
    s.Indexeren = ini.ReadInteger(kSetup, "Indexeren", 0);
    s.PathTxt = ini.ReadString(kSetup, "PathTxt", "C:\\Patient\\Data.txt");
  }
  ReadProtocolFileName(ini, s);
  s.DirNR = ini.ReadInteger(kSetup, "DirNR", 0);
  s.CompDirNR = ini.ReadInteger(kSetup, "CompDirNR", 1);
  s.DirectStartComparator = ini.ReadInteger(kSetup, "DirectStartComparator", 1);
  if (all) {
    state.LeadMeans[0] = ini.ReadInteger(kSetup, "Mean1", state.LeadMeans[0]);
    for (int i = 2; i <= 12; ++i) {
      state.LeadMeans[i - 1] = ini.ReadInteger(kSetup, QStringLiteral("Mean%1").arg(i), state.LeadMeans[0]);
    }
    state.LeadMeans[12] = ini.ReadInteger(kSetup, "Mean14", state.LeadMeans[0]);
  }

  s.PCheck = ini.ReadInteger(kComparator, "PCheck", 1);
  s.QRSCheck = ini.ReadInteger(kComparator, "QRSCheck", 1);
  s.STCheck = ini.ReadInteger(kComparator, "STCheck", 1);
  s.TCheck = ini.ReadInteger(kComparator, "TCheck", 1);
  static const char* const kLeadCheckKeys[12] = {"D1Check", "D2Check", "D3Check", "AVRCheck",
                                                 "AVLCheck", "AVFCheck", "V1Check", "V2Check",
                                                 "V3Check", "V4Check", "V5Check", "V6Check"};
  for (int i = 0; i < 12; ++i) s.LeadChecks[i] = ini.ReadInteger(kComparator, kLeadCheckKeys[i], 1);

  // A blank entry counts as no entry: an empty work directory would put the
  // index and ident.xml at the root of the drive.
  if (UserindexNamesUser(s)) s.CurrentUser = s.Users[s.Userindex];
  if (s.DirNR >= 0 && s.DirNR <= 3 && !TrimText(s.Dirs[s.DirNR]).isEmpty()) s.WorkDir = s.Dirs[s.DirNR];
}

bool UserindexNamesUser(const Settings& settings) {
  return settings.Userindex >= 0 && settings.Userindex <= 9 && !TrimText(settings.Users[settings.Userindex]).isEmpty();
}

void LoadProtocolThresholds(AppState& state) {
  Settings& s = state.settings;
  IniFile ini(kSettingsFileName, IniFile::Reading::Once);
  ReadFrequency(ini, s);
  // Defaults of the five rows for the limb leads (1 to 6) and the chest leads (7 to 12).
  static constexpr int kDefaults[5][2] = {{25, 25}, {66, 66}, {12, 12}, {10, 20}, {10, 20}};
  for (int row = 0; row < 5; ++row) {
    for (int lead = 1; lead <= 12; ++lead) {
      const int def = kDefaults[row][lead <= 6 ? 0 : 1];
      state.HintThresholds[row][lead - 1] = ini.ReadInteger(kProtocolSection, HintThresholdKey(row, lead), def);
    }
  }
}

QString HintThresholdKey(int row, int lead) {
  static constexpr const char* kRowKeys[5] = {"Q_sens", "T_pos", "T_neg", "ST_pos", "ST_neg"};
  return QLatin1String(kRowKeys[row]) + QString::number(lead);
}

}  // namespace vantrel
