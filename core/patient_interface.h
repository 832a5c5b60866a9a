#pragma once
// The patient of a new recording, taken from the command line, from ident.xml
// in the work directory or from a four-line text file of an outside program,
// and the previous patient kept in Name.txt. No widgets: the patient window
// (TNaamForm) and the interface window (TInterfaceForm) call these.

#include <array>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/app_state.h"

namespace vantrel {

// The file an outside program writes into the work directory (interface 2).
inline constexpr const char* kIdentXmlFileName = "ident.xml";
// The previous patient, in the current directory.
inline constexpr const char* kNameFileName = "Name.txt";

// Values of the Interfacing setting.
enum InterfaceMode : int {
  kInterfaceNone = 0,
  kInterfaceArguments = 1,
  kInterfaceXml = 2,
  kInterfaceTextFile = 3,
};

// Last name, first name, birth date, number: the order of the patient
// fields everywhere (edits, Name.txt, the text file of interface 3).
using PatientTexts = std::array<QString, 4>;

// The patient window's "previous patient" and "clear" buttons: texts 235
// and 42; in a program whose dialogs are worded by the program its own words
// for Taal 1 to 4 and the layout's "&Vorige patient" and "&Clear" for any
// other.
struct PatientButtonCaptions {
  QString previous;  // Vorige
  QString clear;     // SpeedButton1
};
PatientButtonCaptions PatientWindowButtonCaptions(const AppState& state);

// A lookup text (LookupName, ...): capitals character by character, so it
// keeps the length of the field ("ß" stays one character).
QString UpperLookup(const QString& text);

// Fills the patient fields of EcgHeader and, by the interface mode, the
// lookup strings and EcgArgument. An ident.xml or text file that exists but
// cannot be read shows the error box and leaves the fields as they were; the
// caller goes on.
void LoadInterfacePatient(AppState& state);

// The arguments that name a patient: all of them unless argument 1 names a
// recording (".ecg") or is the row selection "SetPos" of the sibling
// program; then none.
QStringList PatientArguments(const QStringList& args);

// Text written by an outside program, to characters: a byte-order mark
// (UTF-8, UTF-16) decides; else an XML declaration naming UTF-8 or a Western
// single-byte encoding; else UTF-8 when the bytes are valid UTF-8, otherwise
// Windows-1252.
QString DecodeOutsideText(const QByteArray& bytes);

// Splits text at CR LF, LF or a lone CR; a final line break gives no empty
// last line.
QStringList SplitLines(const QString& text);

// The value of child under parent in the lines of ident.xml. Leading blanks
// (and tabs) of a line are dropped; a line holding "<parent>" marks the
// parent as seen (the same line may hold the child); the first line that
// holds "<child>" once the parent is seen gives the text between that tag
// and the next "</child>" on the line (empty when the line has none), and
// the search ends. notFound comes back when no such line exists. Tag names
// match exactly; entities, attributes and nesting are not interpreted.
QString ReadIdentXmlValue(const QStringList& lines, const QString& parent, const QString& child,
                          const QString& notFound);

// Host path of ident.xml in the work directory (FolderHostPath), whether
// WorkDir is a Windows or a host path; empty without a work directory.
QString IdentXmlPath(const AppState& state);

// Reads ident.xml of the work directory and looks the value up; notFound
// when the file is missing. Throws InOutError when it exists but cannot be
// read.
QString ReadIdentXmlValue(const AppState& state, const QString& parent, const QString& child,
                          const QString& notFound);

// The lines of the interface-3 text file or ident.xml (DecodeOutsideText).
// Throws InOutError when the file cannot be read.
QStringList ReadOutsideTextFile(const QString& hostPath);

// --- the patient window --------------------------------------------------

// What the four edits show when the window becomes active: arguments 1 to 4
// when there are two or more patient arguments (empty when missing), else
// the patient fields; each trimmed.
PatientTexts PatientWindowTexts(const AppState& state);

// OK of the patient window: DialogCancelled := 0; an empty text becomes "_"
// (texts are changed in place, as the edits show them); each field := its
// text trimmed, through StrToFixedField. Name.txt is not written here.
void AcceptPatientTexts(AppState& state, PatientTexts& texts);

// A program that records only the newest frame format (Vantrel32N) sets
// EcgType to it in memory before a new recording: the settings file keeps
// the recorder generation it names, and the next settings load brings that
// back. Other programs keep EcgType.
void UseNewRecordingGeneration(AppState& state);

// Host path of Name.txt in the current directory.
QString NameFilePath(const AppState& state);

// Rewrites Name.txt in the current directory: the four patient fields,
// trimmed, one per line. Throws InOutError when it cannot be written.
void WriteNameFile(const AppState& state);

// Previous patient: lines 1 to 4 of Name.txt as they stand, empty texts for
// missing lines or a missing file. Throws InOutError when the file exists
// but cannot be read.
PatientTexts ReadNameFile(const AppState& state);

// --- the interface window ------------------------------------------------

// Writes PathTxt, Interfacing and Indexeren (1 when ticked, else 0) to
// section SETUP of Vantrel32.ini, in that order; an interfacing of -1 (no
// item chosen) leaves the stored Interfacing as it is.
void SaveInterfaceSettings(const QString& pathTxt, int interfacing, bool indexeren);

// Host path of "Interface" + Taal + ".pdf" in the work directory: the
// interface manual; empty without a work directory.
QString InterfaceManualPath(const Settings& settings);

}  // namespace vantrel
