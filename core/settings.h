#pragma once
// The settings globals: one per key of Vantrel32.ini that the two loaders
// read, named after the key. Windows that change a setting write the key to
// the file; the next load picks it up.

#include <array>
#include <cstdint>

#include <QString>

namespace vantrel {

struct AppState;

inline constexpr const char* kSettingsFileName = "Vantrel32.ini";

// The values an integer key is held to when it is read: one outside becomes
// the nearest end. A key gets a range where its value enters arithmetic that
// could overflow 32 bits; the other integer keys are only compared or checked
// before they are used (Userindex, DirNR, Comport, MAXFREQ, ...).
struct SettingRange {
  int min;
  int max;
  constexpr int Clamp(int value) const { return value < min ? min : value > max ? max : value; }
};

// Far beyond any sensible value, small enough that no product the program
// forms with the key leaves 32 bits.
inline constexpr SettingRange kWideSettingRange{-1'000'000, 1'000'000};

struct Settings {
  int First = 0;
  int Comport = 1;
  int Baudrate = 115200;
  int Parity = 0;
  // 1 Dutch, 2 German, 3 English, 4 French (Vantrel16 also 5, 6); texts are
  // 1000 × Taal + n. Held to kWideSettingRange, so that id stays inside 32
  // bits; any other value still finds no text.
  int Taal = 3;
  static constexpr SettingRange kTaalRange = kWideSettingRange;
  int MagnitudeDivisor = 16;
  // Viewer gain (below 1 drawn as 35). Held to kWideSettingRange: the
  // layouts' divisors multiply it by up to 1400.
  int Magnitude = 35;
  static constexpr SettingRange kMagnitudeRange = kWideSettingRange;
  int Filter = 1;
  int EcgType = 1;
  int PcType = 2;
  int Serial = 1;
  int PrinterIndex = 0;
  int PrintRythme = 2;
  int PrinterGrid = 2;
  int PrinterSignal = 1;
  int PrinterSignalPen = 3;
  int PrinterGridPen = 1;
  QString PrinterFontName = QStringLiteral("System");
  int PrinterFontSize = 10;
  int PrinterFontColor = 0;
  int EcgGridColor = 65408;
  int EcgPenColor = 255;
  int EcgContrastPenColor = 255;
  int EcgCanvas = 16777215;
  int Pendikte = 2;
  int PrintSize = 2;
  std::array<QString, 10> Users;  // User1 .. User10
  int Userindex = 0;
  std::array<QString, 4> Dirs;  // Dir0 .. Dir3
  // Beat threshold, percent of the slope curve's maximum (up to 65535).
  // Held to kWideSettingRange, so the threshold stays inside 32 bits.
  int FREQSENS = 60;
  static constexpr SettingRange kFreqSensRange = kWideSettingRange;
  int MAXFREQ = 300;
  // RR tolerance in percent, the rhythm test's and the formulas' AR. Held to
  // kWideSettingRange, so mean RR ± tolerance stays inside 32 bits.
  int ARSENS = 20;
  static constexpr SettingRange kArSensRange = kWideSettingRange;
  int Interfacing = 0;
  int Indexeren = 0;
  QString PathTxt = QStringLiteral("C:\\Patient\\Data.txt");
  QString ProtocolFileName;
  int DirNR = 0;
  int CompDirNR = 1;
  int DirectStartComparator = 1;
  int PCheck = 1, QRSCheck = 1, STCheck = 1, TCheck = 1;
  // D1, D2, D3, AVR, AVL, AVF, V1 .. V6
  std::array<int, 12> LeadChecks{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

  // Derived by the loader.
  int SavedPrinterIndex = -1;
  QString CurrentUser;
  QString WorkDir;

  // An ".ecg" argument switches the patient-data interface off for the whole
  // run without touching the file; every reload keeps it off.
  bool InterfacingOffForRun = false;
  // The file's Interfacing while the run has it off: the interface window
  // shows and keeps this one, so its OK never stores the run's switch-off.
  int StoredInterfacing = 0;
};

// Reads the keys of sections SETUP, FREQUENCY and COMPARATOR in their order,
// then derives CurrentUser and WorkDir. A program whose profile says
// loadsOwnSettingsOnly (Vantrel16) skips the keys it does not have; absent
// keys take the running program's defaults (EcgType, Printer). savedPrinterIndex is the printer
// object's index at the start of the load. Never fails: a missing file,
// section or key, or an integer that does not parse, gives the default.
void LoadSettings(AppState& state, int savedPrinterIndex);

// Whether Userindex names one of User1..User10 that is not blank: the
// current user is then that name; otherwise it is only stood in for.
bool UserindexNamesUser(const Settings& settings);

// The conclusion-protocol file of a language when the setting "Protocol" is
// missing: EcgPrtNl.ini, EcgPrtDu.ini, EcgPrtEn.ini, EcgPrtFr.ini for Taal 1
// to 4; empty for any other.
QString DefaultProtocolFile(int taal);
// Reads "Protocol" of SETUP again into ProtocolFileName (the language's file
// when the key is missing). For a Taal outside 1 to 4 the name stays as it
// was.
void LoadProtocolFileName(AppState& state);
// Makes `name` the conclusion-protocol file in use and writes it as
// "Protocol" of SETUP (InOutError when the settings file cannot be written;
// the name in use has changed all the same).
void StoreProtocolFileName(AppState& state, const QString& name);

// Reads FREQUENCY again and the hint thresholds of section PROTOCOL.
void LoadProtocolThresholds(AppState& state);

// The hint thresholds' section and keys: row 0..4 (Q_sens, T_pos, T_neg,
// ST_pos, ST_neg), lead 1..12 ("Q_sens1" .. "ST_neg12").
inline constexpr const char* kProtocolSection = "PROTOCOL";
QString HintThresholdKey(int row, int lead);

}  // namespace vantrel
