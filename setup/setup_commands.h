#pragma once
// What the setup window and the small settings dialogs do, without their
// windows: which keys of section SETUP they write and in which order, the
// directory check, the port check, the pen answers, the rhythm-lead numbering
// and the lines of the port search. Every confirmation writes its keys in one
// rewrite of Vantrel32.ini (all or nothing); a failed write throws InOutError
// and changes nothing on disk.

#include <array>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/app_state.h"
#include "core/settings_keys.h"

namespace vantrel {

class SerialPortProbe;

// --- the setup window ---------------------------------------------------------

// What the user chose in the setup window (item indexes as the groups hold
// them, -1 for none; the four directory boxes as typed).
struct SetupChoices {
  int portItem = -1;
  int taalItem = -1;
  int filterItem = -1;
  int ecgTypeItem = -1;
  std::array<QString, 4> dirs;
  int dirItem = -1;
  int compDirItem = -1;
};

// The keys the setup window's confirmation writes, in their order, from the
// settings as they stand ("First" is 1). A program without the baud-rate
// dialog writes no "Baudrate" and "Parity"; a Taal outside 1 to 4, whose
// protocol file the settings do not read, writes no "Protocol"; a Userindex
// that names no user (UserindexNamesUser) writes no "User".
SettingValues SetupKeyValues(const Settings& settings, const ProgramProfile& profile);

// The confirmation: takes the choices into the settings (a group without a
// selected item keeps its setting; the protocol file follows a language 1
// to 4 only), makes the work
// directory (with its parents) and writes SetupKeyValues. A work directory
// that cannot be made is reported and nothing is written (false). A serial
// port the system does not know is reported and written all the same. The
// first box left blank becomes "C:\Vantrel32" (in `choices` too, so the
// window can show it). A baud rate of 57600 chosen in the baud-rate dialog is
// kept; every other value is stored as 115200, the rate the recorder runs at.
// Vantrel16 (no port search, no baud-rate dialog, no comparator directory in
// its window) leaves the rate alone, checks no port and keeps CompDirNR.
// Vantrel32N stores DirectStartComparator = 0 (ProgramProfile::setup).
bool ConfirmSetup(AppState& state, SetupChoices& choices);

// The item of a setting numbered from 1 (Comport 1 is COM1, Taal 1 Dutch):
// number - 1, and none (-1) for a number below 1, whatever the file holds
// (the lowest int too). A number past the group's items selects none there.
int ItemOfNumber(int number);

// The row of the teaching library "C:\ECGBIB" among the four boxes (the last
// that names it, without regard to case), else `current`.
int TeachingLibraryRow(const std::array<QString, 4>& dirs, int current);

// The caption of the port search opened from the setup window.
QString SetupFindCaption(int taal);

// --- the serial port ---------------------------------------------------------

// "COMPORT COM<n> IN SETUP IS NOT OK !"
QString PortNotOkMessage(int comport);
// Shows PortNotOkMessage when the system does not know COM<comport>; true
// when it does.
bool CheckPort(int comport);
// The serial-port dialog's confirmation: Comport := item + 1 (unchanged
// when no item is selected), the port check, "Comport" written in any case.
void ConfirmComport(AppState& state, int item);

// The port search: first gives each USB serial adapter without a number a
// free one (platform/serial_probe.h), then one line per port COM1 to COM16,
// "COMn ok" or "COMn NOT ok !!".
inline constexpr int kSearchedPorts = 16;
QStringList SearchComPorts(const SerialPortProbe& probe);

// --- the baud-rate and parity dialog -----------------------------------------

// The items shown for the settings: the rate and the parity the recording
// window will use (57600 only for 57600; parity "Space" for 1, "None" for
// any value that opens the port without parity). Parity 2 (keep the port's
// own parity) has no item and shows none selected.
int BaudItemOf(int baudrate);
int ParityItemOf(int parity);
// "Stop": 115200 for item 1, else 57600; parity 1 for "Space", 0 for
// "None", unchanged when no parity item is selected.
void ApplyLineChoice(Settings& settings, int baudItem, int parityItem);

// --- users, directories, language ---------------------------------------------

inline constexpr int kUserNameLength = 79;
// The user dialog's OK: each name trimmed and cut to 79 characters (in
// `names` too), CurrentUser and Userindex := the selected name and item
// (both unchanged when none is selected); writes "User1".."User10", and
// "User" and "Userindex" when an item is selected.
void ConfirmUsers(AppState& state, std::array<QString, 10>& names, int selectedItem);

// The directory dialog's confirmation: trims the four boxes, makes the chosen
// one (with its parents). When it exists: Dir0..Dir3, DirNR (or CompDirNR
// for the comparator) and WorkDir take the choice and "Dir0".."Dir3" and
// "DirNR" or "CompDirNR" are written; true. Otherwise the failure is shown
// and nothing changes (false). With no item selected (a stored index the
// dialog has no row for) only Dir0..Dir3 are taken and written; the index
// and WorkDir stay (true).
bool ConfirmDirectories(AppState& state, std::array<QString, 4>& dirs, int selectedItem, bool forComparator);
// "IMPOSSIBLE TO CREATE DIR <dir>" (French for Taal 4 and above); the setup
// window's OK adds that its settings were not saved.
enum class DirectoryFailure { Dialog, SetupNotSaved };
QString DirectoryFailureMessage(const QString& dir, int taal, DirectoryFailure failure = DirectoryFailure::Dialog);

// The language dialog's confirmation: Taal := item + 1 and the protocol
// file of that language; writes "Taal", and "Protocol" when the language
// changed, so the protocol file read at the next load is the language's (an
// unchanged language keeps a protocol file chosen in the editor).
void ConfirmLanguage(AppState& state, int item);

// --- the printer ----------------------------------------------------------------

// The printer keys in the order both printer windows write them: "Printer",
// "PRINTRYTHME", "PrinterSignal", "PrinterSignalPen", "PrinterGrid",
// "PrinterGridPen", "PrinterFontName", "PrinterFontSize", "PrinterFontColor".
SettingValues PrinterKeyValues(const Settings& settings);
// The printer dialog's confirmation: PrinterIndex := the list's item
// (unchanged when none is selected: a printer the list does not have),
// PrintRythme from the rhythm item; writes PrinterKeyValues.
void ConfirmPrinter(AppState& state, int printerItem, int rhythmItem);

// PrintRythme is the lead number 1..12 (1 = I) everywhere: in the file, for
// the printed pages and in the rhythm-lead groups, whose item is that number
// minus 1. An item of -1 keeps the setting; a setting outside 1..12 selects
// no item.
int RhythmItemOf(int printRythme);
int PrintRythmeOfItem(int item, int current);

// The answer of a pen-width box ("PEN", "1 - 10") as an integer; throws
// ConvertError for a text that is none (the pen then keeps its value).
int PenWidthOf(const QString& answer);

// The printer buttons of the setup window and the printer dialog. Each
// changes the setting only when its dialog is confirmed.
// Font: preset with PrinterFontName, PrinterFontSize, PrinterFontColor.
void ChoosePrinterFont(Settings& settings);
// Colour dialog preset with `color`.
void ChoosePrinterColor(int& color);
// Input box "PEN" / "1 - 10" with the width as default; the answer is taken
// as it is (no range), a cancelled box keeps it. Throws ConvertError for an
// answer that is no integer, the width unchanged.
void AskPenWidth(int& width);
// "Select Printer": selects the stored printer (the default one when the
// index is not in the list), runs the printer-setup dialog, and takes the
// printer object's selection into PrinterIndex (the default printer's
// position when it cannot be read).
void ChoosePrinter(Settings& settings);
// What the compact setup window's printer label shows: the name at
// `printerIndex` of the printer list; for an index the list does not have
// (-1 of a new settings file, a printer since removed) the default printer's
// name; blank when there is no printer or the list cannot be read.
QString SetupPrinterLabel(int printerIndex);

}  // namespace vantrel
