#include "setup/setup_commands.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/serial_port.h"
#include "platform/serial_probe.h"
#include "platform/text_trim.h"
#include "core/language.h"
#include "core/settings.h"
#include "core/program_profile.h"

namespace vantrel {
namespace {

const QString kDefaultFirstDir = QStringLiteral("C:\\Vantrel32");
const QString kTeachingLibrary = QStringLiteral("C:\\ECGBIB");

QString Number(int value) { return QString::number(value); }

}  // namespace

SettingValues PrinterKeyValues(const Settings& s) {
  return {{kKeyPrinter, s.PrinterIndex},
          {kKeyPrintRythme, s.PrintRythme, Spelling::Other},
          {kKeyPrinterSignal, s.PrinterSignal},
          {kKeyPrinterSignalPen, s.PrinterSignalPen},
          {kKeyPrinterGrid, s.PrinterGrid},
          {kKeyPrinterGridPen, s.PrinterGridPen},
          {kKeyPrinterFontName, s.PrinterFontName},
          {kKeyPrinterFontSize, s.PrinterFontSize},
          {kKeyPrinterFontColor, s.PrinterFontColor}};
}

SettingValues SetupKeyValues(const Settings& s, const ProgramProfile& profile) {
  SettingValues values;
  // The protocol file is read for a language 1 to 4 only; another
  // program's language keeps the file it stored.
  if (!DefaultProtocolFile(s.Taal).isEmpty()) values += SettingValue(kKeyProtocol, s.ProtocolFileName);
  values += SettingValues{{kKeyFirst, 1}, {kKeyComport, s.Comport}};
  // A program without the baud-rate dialog has no line settings; the other
  // programs' values stay in the shared file.
  if (!profile.compactSetupWindow) values += SettingValues{{kKeyBaudrate, s.Baudrate}, {kKeyParity, s.Parity}};
  values += SettingValues{{kKeyTaal, s.Taal},
                          {kKeyFilter, s.Filter},
                          {kKeyEcgType, s.EcgType},
                          {kKeySerial, s.Serial},
                          {kKeyPcType, s.PcType},
                          {kKeyEcgGridColor, s.EcgGridColor, Spelling::Other},
                          {kKeyEcgPenColor, s.EcgPenColor},
                          {kKeyEcgContrastPenColor, s.EcgContrastPenColor},
                          {kKeyEcgCanvas, s.EcgCanvas}};
  values += PrinterKeyValues(s);
  // A current user that only stands in for an index naming none (User1)
  // leaves the stored name as it is.
  if (UserindexNamesUser(s)) values += SettingValues{{kKeyUser, s.CurrentUser}};
  values += SettingValues{{kKeyDirs[0], s.Dirs[0]},
                          {kKeyDirs[1], s.Dirs[1]},
                          {kKeyDirs[2], s.Dirs[2]},
                          {kKeyDirs[3], s.Dirs[3]},
                          {kKeyDirNR, s.DirNR},
                          {kKeyCompDirNR, s.CompDirNR},
                          {kKeyDirectStartComparator, s.DirectStartComparator}};
  return values;
}

namespace {

// A group with no item selected keeps the setting: a value the group cannot
// show (Taal 5 or 6, a port another program stored) survives the save.
void TakeItem(int item, int offset, int& setting) {
  if (item >= 0) setting = item + offset;
}

}  // namespace

bool ConfirmSetup(AppState& state, SetupChoices& choices) {
  Settings& s = state.settings;
  const ProgramProfile& profile = state.Profile();
  // A blank first box would make the drive's root a data directory.
  if (TrimText(choices.dirs[0]).isEmpty()) choices.dirs[0] = kDefaultFirstDir;
  TakeItem(choices.portItem, 1, s.Comport);
  TakeItem(choices.taalItem, 1, s.Taal);
  if (const QString protocol = DefaultProtocolFile(s.Taal); !protocol.isEmpty()) s.ProtocolFileName = protocol;
  TakeItem(choices.filterItem, 0, s.Filter);
  TakeItem(choices.ecgTypeItem, 0, s.EcgType);
  // The recorder runs at 115200; a 57600 chosen in the baud-rate dialog is
  // the user's explicit choice and stays.
  if (!profile.compactSetupWindow) s.Baudrate = s.Baudrate == 57600 ? 57600 : 115200;
  for (int i = 0; i < 4; ++i) s.Dirs[i] = TrimText(choices.dirs[i]);
  TakeItem(choices.dirItem, 0, s.DirNR);
  if (!profile.compactSetupWindow) TakeItem(choices.compDirItem, 0, s.CompDirNR);
  if (s.DirNR >= 0 && s.DirNR <= 3) s.WorkDir = s.Dirs[s.DirNR];
  if (EnsureFolder(s.WorkDir).isEmpty()) {
    Dialogs().ShowMessage(DirectoryFailureMessage(s.WorkDir, s.Taal, DirectoryFailure::SetupNotSaved));
    return false;
  }
  // A port can be configured before its adapter is plugged in. A program
  // without the port search checks nothing (its printer ports are no COM).
  if (!profile.compactSetupWindow) CheckPort(s.Comport);
  if (profile.setup.switchesOffDirectStart) s.DirectStartComparator = 0;
  WriteSettings(SetupKeyValues(s, profile));
  return true;
}

int ItemOfNumber(int number) { return number >= 1 ? number - 1 : -1; }

int TeachingLibraryRow(const std::array<QString, 4>& dirs, int current) {
  int row = current;
  for (int i = 0; i < 4; ++i) {
    if (dirs[i].toUpper() == kTeachingLibrary) row = i;
  }
  return row;
}

QString SetupFindCaption(int taal) {
  if (taal == 1) return QStringLiteral("Een beetje geduld...");
  if (taal == 4) return QStringLiteral("Un peu de patience svp...");
  return QStringLiteral("Please wait..");
}

QString PortNotOkMessage(int comport) {
  return QStringLiteral("COMPORT COM") + Number(comport) + QStringLiteral(" IN SETUP IS NOT OK !");
}

bool CheckPort(int comport) {
  if (SerialPorts().PortPresent(comport)) return true;
  Dialogs().ShowMessage(PortNotOkMessage(comport));
  return false;
}

void ConfirmComport(AppState& state, int item) {
  // No item: a port the dialog cannot show (an LPT of Vantrel16) stays.
  TakeItem(item, 1, state.settings.Comport);
  CheckPort(state.settings.Comport);
  WriteSetting(kKeyComport, state.settings.Comport);
}

QStringList SearchComPorts(const SerialPortProbe& probe) {
  LinkUsbAdapters(probe, kSearchedPorts);
  QStringList lines;
  for (int n = 1; n <= kSearchedPorts; ++n) {
    lines << QStringLiteral("COM") + Number(n) +
                 (probe.PortPresent(n) ? QStringLiteral(" ok") : QStringLiteral(" NOT ok !!"));
  }
  return lines;
}

int BaudItemOf(int baudrate) { return SerialBaudRate(baudrate) == 115200 ? 1 : 0; }

int ParityItemOf(int parity) {
  switch (SerialParityFromSetting(parity)) {
    case SerialParity::None: return 0;
    case SerialParity::Space: return 1;
    case SerialParity::Keep: return -1;
  }
  return -1;
}

void ApplyLineChoice(Settings& settings, int baudItem, int parityItem) {
  settings.Baudrate = baudItem == 1 ? 115200 : 57600;
  if (parityItem >= 0) settings.Parity = parityItem == 1 ? 1 : 0;
}

void ConfirmUsers(AppState& state, std::array<QString, 10>& names, int selectedItem) {
  Settings& s = state.settings;
  for (QString& name : names) name = TrimText(name).left(kUserNameLength);
  const bool chosen = selectedItem >= 0 && selectedItem < 10;
  SettingValues values;
  // No user chosen (an index the dialog has no item for): the stored user
  // and index stay.
  if (chosen) {
    s.CurrentUser = names[selectedItem];
    values.append({kKeyUser, s.CurrentUser});
  }
  for (int i = 0; i < 10; ++i) values.append({kKeyUsers[i], names[i]});
  if (chosen) values.append({kKeyUserindex, selectedItem});
  WriteSettings(values);
  for (int i = 0; i < 10; ++i) s.Users[i] = names[i];
  if (chosen) s.Userindex = selectedItem;
}

QString DirectoryFailureMessage(const QString& dir, int taal, DirectoryFailure failure) {
  const bool french = taal >= kTaalFrench;
  QString message = (french ? QStringLiteral("IMPOSSIBLE A FAIRE LE REPERTOIRE ")
                            : QStringLiteral("IMPOSSIBLE TO CREATE DIR ")) +
                    dir;
  if (failure == DirectoryFailure::SetupNotSaved) {
    message += french ? QStringLiteral(" , CONFIGURATION NE SERA PAS SAUVEGARDEE") : QStringLiteral(" ,SETUP NOT SAVED");
  }
  return message;
}

bool ConfirmDirectories(AppState& state, std::array<QString, 4>& dirs, int selectedItem, bool forComparator) {
  Settings& s = state.settings;
  for (QString& dir : dirs) dir = TrimText(dir);
  SettingValues values;
  for (int i = 0; i < 4; ++i) values.append({kKeyDirs[i], dirs[i]});
  // No row chosen (a stored index the dialog has no item for): the boxes are
  // stored, the index and the work directory in use stay.
  if (selectedItem < 0 || selectedItem >= 4) {
    WriteSettings(values);
    for (int i = 0; i < 4; ++i) s.Dirs[i] = dirs[i];
    return true;
  }
  const QString chosen = dirs[selectedItem];
  if (EnsureFolder(chosen).isEmpty()) {
    Dialogs().ShowMessage(DirectoryFailureMessage(chosen, s.Taal));
    return false;
  }
  values.append({forComparator ? kKeyCompDirNR : kKeyDirNR, selectedItem});
  WriteSettings(values);
  for (int i = 0; i < 4; ++i) s.Dirs[i] = dirs[i];
  (forComparator ? s.CompDirNR : s.DirNR) = selectedItem;
  s.WorkDir = chosen;
  return true;
}

void ConfirmLanguage(AppState& state, int item) {
  Settings& s = state.settings;
  const int taal = item + 1;
  SettingValues values = {{kKeyTaal, taal}};
  // The protocol file is read by the language at the next load; without it
  // the old language's file would stay in force.
  if (taal != s.Taal) values.append({kKeyProtocol, DefaultProtocolFile(taal)});
  WriteSettings(values);
  s.Taal = taal;
  s.ProtocolFileName = DefaultProtocolFile(taal);
  UseLanguageInDialogs(taal, state.build);
}

void ConfirmPrinter(AppState& state, int printerItem, int rhythmItem) {
  Settings& s = state.settings;
  // No printer chosen (an index past the list): the stored one stays.
  if (printerItem >= 0) s.PrinterIndex = printerItem;
  s.PrintRythme = PrintRythmeOfItem(rhythmItem, s.PrintRythme);
  WriteSettings(PrinterKeyValues(s));
}

int RhythmItemOf(int printRythme) { return printRythme >= 1 && printRythme <= 12 ? printRythme - 1 : -1; }

int PrintRythmeOfItem(int item, int current) { return item >= 0 && item < 12 ? item + 1 : current; }

int PenWidthOf(const QString& answer) { return IntegerOfText(answer); }

void ChoosePrinterFont(Settings& settings) {
  FontChoice preset;
  preset.name = settings.PrinterFontName;
  preset.size = settings.PrinterFontSize;
  preset.color = settings.PrinterFontColor;
  if (const std::optional<FontChoice> chosen = Dialogs().ChooseFont(preset)) {
    settings.PrinterFontName = chosen->name;
    settings.PrinterFontSize = chosen->size;
    settings.PrinterFontColor = chosen->color;
  }
}

void ChoosePrinterColor(int& color) {
  if (const std::optional<int> chosen = Dialogs().ChooseColor(color)) color = *chosen;
}

void AskPenWidth(int& width) {
  width = PenWidthOf(Dialogs().InputBox(QStringLiteral("PEN"), QStringLiteral("1 - 10"), Number(width)));
}

void ChoosePrinter(Settings& settings) { settings.PrinterIndex = RunPrinterSetupDialog(Printers(), settings.PrinterIndex); }

QString SetupPrinterLabel(int printerIndex) {
  try {
    const PrinterService& printers = Printers();
    const QString listed = printers.PrinterName(printerIndex);
    if (!listed.isEmpty()) return listed;
    return printers.AnyPrinterInstalled() ? printers.DefaultPrinterName() : QString();
  } catch (const PlatformError&) {
    // A label only: the window opens without it.
    return QString();
  }
}

}  // namespace vantrel
