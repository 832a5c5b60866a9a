#pragma once
// The settings globals: one per key of Vantrel32.ini that the two loaders
// read, named after the key; their defaults are the keys' rows
// (core/settings_keys.h). Windows that change a setting write the key to
// the file; the next load picks it up.

#include <array>
#include <cstdint>

#include <QString>

#include "core/settings_keys.h"

namespace vantrel {

struct AppState;

struct Settings {
  int First = kKeyFirst.number;
  int Comport = kKeyComport.number;
  int Baudrate = kKeyBaudrate.number;
  int Parity = kKeyParity.number;
  // Held to its row's range; a value outside 1..4 (5, 6 in Vantrel16)
  // finds no text.
  int Taal = kKeyTaal.number;
  int MagnitudeDivisor = 16;
  // Viewer gain (below 1 drawn as 35), held to its row's range.
  int Magnitude = kKeyMagnitude.number;
  static constexpr SettingRange kMagnitudeRange = kKeyMagnitude.range;
  int Filter = kKeyFilter.number;
  int EcgType = kKeyEcgType.number;
  int PcType = kKeyPcType.number;
  int Serial = kKeySerial.number;
  int PrinterIndex = kKeyPrinter.number;
  int PrintRythme = kKeyPrintRythme.number;
  int PrinterGrid = kKeyPrinterGrid.number;
  int PrinterSignal = kKeyPrinterSignal.number;
  int PrinterSignalPen = kKeyPrinterSignalPen.number;
  int PrinterGridPen = kKeyPrinterGridPen.number;
  QString PrinterFontName = QLatin1String(kKeyPrinterFontName.text);
  int PrinterFontSize = kKeyPrinterFontSize.number;
  int PrinterFontColor = kKeyPrinterFontColor.number;
  int EcgGridColor = kKeyEcgGridColor.number;
  int EcgPenColor = kKeyEcgPenColor.number;
  int EcgContrastPenColor = kKeyEcgContrastPenColor.number;
  int EcgCanvas = kKeyEcgCanvas.number;
  int Pendikte = kKeyPendikte.number;
  int PrintSize = kKeyPrintSize.number;
  std::array<QString, 10> Users;  // User1 .. User10
  int Userindex = kKeyUserindex.number;
  std::array<QString, 4> Dirs;  // Dir0 .. Dir3
  int FREQSENS = kKeyFreqSens.number;  // held to its row's range
  int MAXFREQ = kKeyMaxFreq.number;
  int ARSENS = kKeyArSens.number;  // held to its row's range
  int Interfacing = kKeyInterfacing.number;
  int Indexeren = kKeyIndexeren.number;
  QString PathTxt = QLatin1String(kKeyPathTxt.text);
  QString ProtocolFileName;
  int DirNR = kKeyDirNR.number;
  int CompDirNR = kKeyCompDirNR.number;
  int DirectStartComparator = kKeyDirectStartComparator.number;
  int PCheck = kKeyWaveChecks[0].number, QRSCheck = kKeyWaveChecks[1].number, STCheck = kKeyWaveChecks[2].number,
      TCheck = kKeyWaveChecks[3].number;
  // D1, D2, D3, AVR, AVL, AVF, V1 .. V6
  std::array<int, 12> LeadChecks = [] {
    std::array<int, 12> checks{};
    for (int i = 0; i < 12; ++i) checks[i] = kKeyLeadChecks[i].number;
    return checks;
  }();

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
// then derives CurrentUser and WorkDir. A key whose row the running program
// does not use (Vantrel16: the line settings, PrintSize, the interface keys,
// the lead means, FREQUENCY) is skipped, its global kept; absent keys take
// the running program's defaults (EcgType, Printer). savedPrinterIndex is
// the printer object's index at the start of the load. Never fails: a
// missing file, section or key, or an integer that does not parse, gives the
// default.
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

}  // namespace vantrel
