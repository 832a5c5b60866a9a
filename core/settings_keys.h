#pragma once
// Every key of the settings files, one row each: its file, section, name,
// type, default, the range an integer is held to and the programs that use
// it. Whoever reads or writes a key names its row here; the typed accessors
// below are the only way product code spells a key. Adding a key is one row
// here plus the code that reads or writes it.
//
// Keys compare without case in the files. Where a writer has always spelt a
// key otherwise than its reader (the setup window's "EcgGridcolor", the
// printer keys' "PRINTRYTHME", the viewer's "ViewPlus"), the row keeps that
// spelling too, so the bytes those writers put in the shared file stay as
// the other programs and older files have them.

#include <climits>

#include <QList>
#include <QString>

#include "core/maker_info.h"
#include "core/build.h"

namespace vantrel {

class IniFile;

inline constexpr const char* kSettingsFileName = "Vantrel32.ini";
inline constexpr const char* kUploadSettingsFile = "Upload.ini";

inline constexpr const char* kSetupSection = "SETUP";
inline constexpr const char* kFrequencySection = "FREQUENCY";
inline constexpr const char* kComparatorSection = "COMPARATOR";
inline constexpr const char* kProtocolSection = "PROTOCOL";
inline constexpr const char* kUploadSection = "UPLOAD";

// The values an integer key is held to when it is read: one outside becomes
// the nearest end. A key gets a range where its value enters arithmetic that
// could overflow 32 bits; the other integer keys are only compared or checked
// before they are used (Userindex, DirNR, Comport, MAXFREQ, ...).
struct SettingRange {
  int min;
  int max;
  constexpr int Clamp(int value) const { return value < min ? min : value > max ? max : value; }
};

inline constexpr SettingRange kAnyIntegerRange{INT_MIN, INT_MAX};
// Far beyond any sensible value, small enough that no product the program
// forms with the key leaves 32 bits.
inline constexpr SettingRange kWideSettingRange{-1'000'000, 1'000'000};

// The programs that use a key, one bit per Build.
constexpr unsigned ProgramBit(Build build) { return 1u << static_cast<unsigned>(build); }
inline constexpr unsigned kAllPrograms =
    ProgramBit(Build::Vantrel32) | ProgramBit(Build::Vantrel32N) | ProgramBit(Build::Vantrel16);
// Vantrel16 neither reads nor writes the key; the value the other programs
// stored stays in the shared file.
inline constexpr unsigned kVantrel32Programs = ProgramBit(Build::Vantrel32) | ProgramBit(Build::Vantrel32N);

enum class SettingType { Integer, Text };

// Which spelling of a key a writer uses.
enum class Spelling { Name, Other };

struct SettingKey {
  const char* file;
  const char* section;
  const char* name;
  SettingType type;
  int number;        // an integer key's default
  const char* text;  // a text key's default
  SettingRange range = kAnyIntegerRange;
  // The programs that read the key; for a key of the settings load, the
  // programs whose load reads it.
  unsigned programs = kAllPrograms;
  // The spelling some writer uses instead of `name` (Spelling::Other).
  const char* otherSpelling = nullptr;
  // The default depends on what the reader knows (the program, the
  // language, a key read before): it passes it, and the row's is unused.
  bool readerGivesDefault = false;
  // A key of a numbered family: `name` followed by this number.
  int index = 0;

  // Each returns a copy with one field changed, so that a row reads as one
  // expression.
 private:
  // Defined before its callers: clang takes a member template defined further
  // down as not yet defined in constant expressions.
  template <typename T, typename V>
  constexpr SettingKey With(T SettingKey::*field, V value) const {
    SettingKey key = *this;
    key.*field = value;
    return key;
  }

 public:
  constexpr SettingKey Within(SettingRange r) const { return With(&SettingKey::range, r); }
  constexpr SettingKey UsedBy(unsigned p) const { return With(&SettingKey::programs, p); }
  constexpr SettingKey AlsoSpelt(const char* s) const { return With(&SettingKey::otherSpelling, s); }
  constexpr SettingKey DefaultFromReader() const { return With(&SettingKey::readerGivesDefault, true); }
  constexpr SettingKey Numbered(int n) const { return With(&SettingKey::index, n); }
};

constexpr SettingKey IntegerKey(const char* section, const char* name, int defaultValue,
                                const char* file = kSettingsFileName) {
  return SettingKey{file, section, name, SettingType::Integer, defaultValue, ""};
}
constexpr SettingKey TextKey(const char* section, const char* name, const char* defaultValue,
                             const char* file = kSettingsFileName) {
  return SettingKey{file, section, name, SettingType::Text, 0, defaultValue};
}

constexpr bool KeyUsedBy(const SettingKey& key, Build build) { return (key.programs & ProgramBit(build)) != 0; }

// --- Vantrel32.ini: the keys of the settings load, in its reading order -----

inline constexpr SettingKey kKeyFirst = IntegerKey(kSetupSection, "First", 0);
inline constexpr SettingKey kKeyComport = IntegerKey(kSetupSection, "Comport", 1);
inline constexpr SettingKey kKeyBaudrate = IntegerKey(kSetupSection, "Baudrate", 115200).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyParity = IntegerKey(kSetupSection, "Parity", 0).UsedBy(kVantrel32Programs);
// 1 Dutch, 2 German, 3 English, 4 French (Vantrel16 also 5, 6); texts are
// 1000 × Taal + n, so the id stays inside 32 bits.
inline constexpr SettingKey kKeyTaal = IntegerKey(kSetupSection, "Taal", 3).Within(kWideSettingRange);
// The viewer's gain: the layouts' divisors multiply it by up to 1400.
inline constexpr SettingKey kKeyMagnitude = IntegerKey(kSetupSection, "Magnitude", 35).Within(kWideSettingRange);
inline constexpr SettingKey kKeyFilter = IntegerKey(kSetupSection, "Filter", 1);
// The default is the program's (ProgramProfile::defaultEcgType).
inline constexpr SettingKey kKeyEcgType = IntegerKey(kSetupSection, "EcgType", 1).DefaultFromReader();
inline constexpr SettingKey kKeyPcType = IntegerKey(kSetupSection, "PcType", 2);
inline constexpr SettingKey kKeySerial = IntegerKey(kSetupSection, "Serial", 1);
// The default is the program's (ProgramProfile::defaultPrinterIndex).
inline constexpr SettingKey kKeyPrinter = IntegerKey(kSetupSection, "Printer", 0).DefaultFromReader();
inline constexpr SettingKey kKeyPrintRythme = IntegerKey(kSetupSection, "PrintRythme", 2).AlsoSpelt("PRINTRYTHME");
inline constexpr SettingKey kKeyPrinterGrid = IntegerKey(kSetupSection, "PrinterGrid", 2);
inline constexpr SettingKey kKeyPrinterSignal = IntegerKey(kSetupSection, "PrinterSignal", 1);
inline constexpr SettingKey kKeyPrinterSignalPen = IntegerKey(kSetupSection, "PrinterSignalPen", 3);
inline constexpr SettingKey kKeyPrinterGridPen = IntegerKey(kSetupSection, "PrinterGridPen", 1);
inline constexpr SettingKey kKeyPrinterFontName = TextKey(kSetupSection, "PrinterFontName", "System");
inline constexpr SettingKey kKeyPrinterFontSize = IntegerKey(kSetupSection, "PrinterFontSize", 10);
inline constexpr SettingKey kKeyPrinterFontColor = IntegerKey(kSetupSection, "PrinterFontColor", 0);
inline constexpr SettingKey kKeyEcgGridColor = IntegerKey(kSetupSection, "EcgGridColor", 65408).AlsoSpelt("EcgGridcolor");
inline constexpr SettingKey kKeyEcgPenColor = IntegerKey(kSetupSection, "EcgPenColor", 255);
inline constexpr SettingKey kKeyEcgContrastPenColor = IntegerKey(kSetupSection, "EcgContrastPenColor", 255);
inline constexpr SettingKey kKeyEcgCanvas = IntegerKey(kSetupSection, "EcgCanvas", 16777215);
inline constexpr SettingKey kKeyPendikte = IntegerKey(kSetupSection, "Pendikte", 2);
inline constexpr SettingKey kKeyPrintSize = IntegerKey(kSetupSection, "PrintSize", 2).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyUsers[10] = {
    TextKey(kSetupSection, "User1", "User 1"), TextKey(kSetupSection, "User2", "User 2"),
    TextKey(kSetupSection, "User3", "User 3"), TextKey(kSetupSection, "User4", "User 4"),
    TextKey(kSetupSection, "User5", "User 5"), TextKey(kSetupSection, "User6", "User 6"),
    TextKey(kSetupSection, "User7", "User 7"), TextKey(kSetupSection, "User8", "User 8"),
    TextKey(kSetupSection, "User9", "User 9"), TextKey(kSetupSection, "User10", "User 10")};
inline constexpr SettingKey kKeyUserindex = IntegerKey(kSetupSection, "Userindex", 0);
inline constexpr SettingKey kKeyDirs[4] = {
    TextKey(kSetupSection, "Dir0", "C:\\Vantrel32"), TextKey(kSetupSection, "Dir1", "C:\\ECGBIB"),
    TextKey(kSetupSection, "Dir2", "C:\\ECGBIBFR"), TextKey(kSetupSection, "Dir3", "C:\\Vantrel32")};
// Every program reads the FREQUENCY keys again with the hint thresholds.
// Beat threshold, percent of the slope curve's maximum (up to 65535).
inline constexpr SettingKey kKeyFreqSens =
    IntegerKey(kFrequencySection, "FREQSENS", 60).Within(kWideSettingRange).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyMaxFreq = IntegerKey(kFrequencySection, "MAXFREQ", 300).UsedBy(kVantrel32Programs);
// RR tolerance in percent: mean RR ± tolerance stays inside 32 bits.
inline constexpr SettingKey kKeyArSens =
    IntegerKey(kFrequencySection, "ARSENS", 20).Within(kWideSettingRange).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyInterfacing = IntegerKey(kSetupSection, "Interfacing", 0).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyIndexeren = IntegerKey(kSetupSection, "Indexeren", 0).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyPathTxt =
    TextKey(kSetupSection, "PathTxt", "C:\\Patient\\Data.txt").UsedBy(kVantrel32Programs);
// Read for Taal 1 to 4 only, with that language's file as default
// (DefaultProtocolFile).
inline constexpr SettingKey kKeyProtocol = TextKey(kSetupSection, "Protocol", "").DefaultFromReader();
inline constexpr SettingKey kKeyDirNR = IntegerKey(kSetupSection, "DirNR", 0);
inline constexpr SettingKey kKeyCompDirNR = IntegerKey(kSetupSection, "CompDirNR", 1);
inline constexpr SettingKey kKeyDirectStartComparator = IntegerKey(kSetupSection, "DirectStartComparator", 1);
// The recording's lead means, LeadMeans entries 0..12 (there is no Mean13).
// Mean1's default is the entry's value before the load, the others' the
// Mean1 just read.
constexpr SettingKey MeanKey(const char* name) {
  return IntegerKey(kSetupSection, name, 0).UsedBy(kVantrel32Programs).DefaultFromReader();
}
inline constexpr SettingKey kKeyMeans[13] = {
    MeanKey("Mean1"), MeanKey("Mean2"), MeanKey("Mean3"), MeanKey("Mean4"), MeanKey("Mean5"),
    MeanKey("Mean6"), MeanKey("Mean7"), MeanKey("Mean8"), MeanKey("Mean9"), MeanKey("Mean10"),
    MeanKey("Mean11"), MeanKey("Mean12"), MeanKey("Mean14")};
// The comparator's waves P, QRS, ST, T and its leads I .. V6.
inline constexpr SettingKey kKeyWaveChecks[4] = {
    IntegerKey(kComparatorSection, "PCheck", 1), IntegerKey(kComparatorSection, "QRSCheck", 1),
    IntegerKey(kComparatorSection, "STCheck", 1), IntegerKey(kComparatorSection, "TCheck", 1)};
inline constexpr SettingKey kKeyLeadChecks[12] = {
    IntegerKey(kComparatorSection, "D1Check", 1),  IntegerKey(kComparatorSection, "D2Check", 1),
    IntegerKey(kComparatorSection, "D3Check", 1),  IntegerKey(kComparatorSection, "AVRCheck", 1),
    IntegerKey(kComparatorSection, "AVLCheck", 1), IntegerKey(kComparatorSection, "AVFCheck", 1),
    IntegerKey(kComparatorSection, "V1Check", 1),  IntegerKey(kComparatorSection, "V2Check", 1),
    IntegerKey(kComparatorSection, "V3Check", 1),  IntegerKey(kComparatorSection, "V4Check", 1),
    IntegerKey(kComparatorSection, "V5Check", 1),  IntegerKey(kComparatorSection, "V6Check", 1)};

// --- Vantrel32.ini: keys that one window reads or writes for itself ---------

// The current user's name, written beside User1..User10; no load reads it.
inline constexpr SettingKey kKeyUser = TextKey(kSetupSection, "User", "");
// The serial recording window: the device of the port, the pixel mode box
// (Vantrel32N keeps the high-resolution mode instead).
inline constexpr SettingKey kKeyComportDriver = TextKey(kSetupSection, "ComportDriver", "");
inline constexpr SettingKey kKeyPixelmode =
    IntegerKey(kSetupSection, "Pixelmode", 0).UsedBy(ProgramBit(Build::Vantrel32) | ProgramBit(Build::Vantrel16));
inline constexpr SettingKey kKeyHighRes = IntegerKey(kSetupSection, "HIGHRES", 1).UsedBy(ProgramBit(Build::Vantrel32N));
// The parallel-port recording window's delay loops.
inline constexpr SettingKey kKeyDelay = IntegerKey(kSetupSection, "Delay", 70).UsedBy(ProgramBit(Build::Vantrel16));
// The rhythm strip's lead 1..12.
inline constexpr SettingKey kKeyRythmelead = IntegerKey(kSetupSection, "Rythmelead", 2);
// The viewer's time base: non-zero ten seconds, 0 six.
inline constexpr SettingKey kKeyViewplus = IntegerKey(kSetupSection, "Viewplus", 1).AlsoSpelt("ViewPlus");
// The protocol window's tab 0..2.
inline constexpr SettingKey kKeyTabset = IntegerKey(kSetupSection, "Tabset", 0);
// The comparator's prefilters.
inline constexpr SettingKey kKeyPqCheck = IntegerKey(kComparatorSection, "PQCheck", 1).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyFreqCheck = IntegerKey(kComparatorSection, "FreqCheck", 1).UsedBy(kVantrel32Programs);
// The PDF pages' colours (0x00BBGGRR) and pen widths (page units).
inline constexpr SettingKey kKeyPdfGridcolor = IntegerKey(kSetupSection, "PDFGridcolor", 32000).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyPdfSignalcolor =
    IntegerKey(kSetupSection, "PDFSignalcolor", 255).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyPdfSignalpen = IntegerKey(kSetupSection, "PDFSignalpen", 8).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyPdfGridpen = IntegerKey(kSetupSection, "PDFGridpen", 1).UsedBy(kVantrel32Programs);
// The web address of the page footers.
inline constexpr SettingKey kKeyWebAddress = TextKey(kSetupSection, "WebAddress", kMakerWebAddress);

// The hint thresholds: five rows of twelve keys numbered by lead
// ("Q_sens1" .. "Q_sens12"), each row with its default for the limb leads
// 1..6 and for the chest leads 7..12.
struct HintThresholdKeyRow {
  const char* name;
  int limbDefault;
  int chestDefault;
};
inline constexpr HintThresholdKeyRow kHintThresholdKeys[5] = {
    {"Q_sens", 25, 25}, {"T_pos", 66, 66}, {"T_neg", 12, 12}, {"ST_pos", 10, 20}, {"ST_neg", 10, 20}};
// Row 0..4, lead 1..12.
constexpr SettingKey HintThresholdKey(int row, int lead) {
  const HintThresholdKeyRow& r = kHintThresholdKeys[row];
  return IntegerKey(kProtocolSection, r.name, lead <= 6 ? r.limbDefault : r.chestDefault).Numbered(lead);
}

// --- Upload.ini -------------------------------------------------------------

inline constexpr SettingKey kKeyUploadHost =
    TextKey(kUploadSection, "UploadHost", "", kUploadSettingsFile).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyUploadUser =
    TextKey(kUploadSection, "UploadUser", "", kUploadSettingsFile).UsedBy(kVantrel32Programs);
inline constexpr SettingKey kKeyUploadPassword =
    TextKey(kUploadSection, "UploadPassword", "", kUploadSettingsFile).UsedBy(kVantrel32Programs);

// --- access ------------------------------------------------------------------

// The key's name in the file (a numbered key's with its number).
QString SettingName(const SettingKey& key, Spelling spelling = Spelling::Name);

// Reads from `ini` (one of the key's file). A missing file, section or key,
// or an integer that does not parse, gives the default: the row's, or the
// one passed for a key whose reader gives it. An integer is held to the
// row's range.
int ReadIntegerSetting(const IniFile& ini, const SettingKey& key);
int ReadIntegerSetting(const IniFile& ini, const SettingKey& key, int defaultValue);
QString ReadTextSetting(const IniFile& ini, const SettingKey& key);
QString ReadTextSetting(const IniFile& ini, const SettingKey& key, const QString& defaultValue);
// The same, from the key's file as it is now.
int ReadIntegerSetting(const SettingKey& key);
QString ReadTextSetting(const SettingKey& key);

// A key and the text a writer gives it, in the spelling that writer uses.
struct SettingValue {
  SettingValue(const SettingKey& key, int value, Spelling spelling = Spelling::Name);
  SettingValue(const SettingKey& key, const QString& value, Spelling spelling = Spelling::Name);
  SettingKey key;
  QString name;
  QString text;
};
using SettingValues = QList<SettingValue>;

// Writes the values in their order in one rewrite of their file, as if one
// after the other (a key given twice takes its last value); nothing for
// none. All are of one file and section (std::logic_error otherwise).
// Throws InOutError when the file cannot be written; it then stays as it was.
void WriteSettings(const SettingValues& values);
void WriteSetting(const SettingKey& key, int value, Spelling spelling = Spelling::Name);
void WriteSetting(const SettingKey& key, const QString& value, Spelling spelling = Spelling::Name);

}  // namespace vantrel
