#pragma once
// The conclusion-protocol file: the pathologies whose conclusions the
// protocol window proposes. An INI file (platform/ini_file.h) with one
// section per pathology; the section name is the conclusion's text.
//
//   L0 .. L16   the formula, in the conclusion-formula language
//               (analysis/formula_evaluator.h), one line per key, read in key
//               order; missing or empty keys are skipped; "//" starts a
//               remark that runs to the end of its line
//   E1 .. E9    lower bounds, E10 .. E18 upper bounds, decimal integers, of
//               heart rate, P axis, QRS axis, T axis, P duration, PQ, QRS,
//               QT and QTc (BoundQuantity); a missing or empty key gives no
//               bound
//
// The file is named by the setting "Protocol" (Settings::ProtocolFileName,
// by language EcgPrtNl.ini, EcgPrtDu.ini, EcgPrtEn.ini or EcgPrtFr.ini); a
// bare name lives in the Windows directory. The system has no built-in
// pathology: everything comes from the file.
//
// Three readers use the file and treat its bounds differently: the protocol
// window's conclusion selection, the protocol editor's trial run and the
// selection designer of the statistics. They all read it through
// ReadConclusionProtocol; each applies the bounds with its own
// ConclusionBoundRules. The editor writes through WriteConclusionPathology.

#include <array>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace vantrel {

inline constexpr int kFormulaLineKeys = 17;  // L0 .. L16
inline constexpr int kBoundQuantities = 9;
inline constexpr int kBoundKeys = 2 * kBoundQuantities;  // E1 .. E18
// The longest pathology name, formula line (remark included) or bound any
// reader or the editor takes: far beyond what a protocol needs, and short
// enough that no window showing one freezes.
inline constexpr int kMaxPathologyText = 2047;

// Quantity q has its lower bound in key E(q + 1), its upper bound in
// E(q + 10).
enum BoundQuantity : int {
  kBoundHeartRate = 0,  // beats per minute
  kBoundPAxis,          // degrees
  kBoundQrsAxis,
  kBoundTAxis,
  kBoundPDuration,  // ms
  kBoundPQ,
  kBoundQrs,
  kBoundQT,
  kBoundQTc,
};

// Index into the 18 bounds (0 .. 17 for E1 .. E18).
constexpr int LowerBoundIndex(int quantity) { return quantity; }
constexpr int UpperBoundIndex(int quantity) { return quantity + kBoundQuantities; }
// "E1" .. "E18" for index 0 .. 17.
QString BoundKey(int index);

struct ConclusionPathology {
  QString name;
  // The non-empty values of L0 .. L16 in key order, remarks included.
  QStringList formulaLines;
  // E1 .. E18 as stored (possibly not integers); empty: no bound given.
  std::array<QString, kBoundKeys> bounds;

  bool operator==(const ConclusionPathology&) const = default;
};

// The formula as the evaluator takes it (before NormaliseFormula): each line
// trimmed, its remark from "//" to the end of the line removed, the lines
// joined without separator.
QString JoinFormulaLines(const QStringList& lines);

struct ConclusionProtocol {
  QString path;  // host path of the file (it may not exist)
  std::vector<ConclusionPathology> pathologies;  // file order
  // Why the file is no conclusion protocol, naming it by its drive and its
  // first bad line; empty when it is one (or is missing). Such a file gives
  // no pathology.
  QString damage;

  // The pathology of that name (compared without case, as sections are), or
  // nullptr.
  const ConclusionPathology* Find(const QString& name) const;
};

// Reads the whole file: pathology names in file order with their keys.
// fileName is as the "Protocol" setting holds it: a bare name in the Windows
// directory, or a full Windows or host path. A missing or unreadable file
// gives no pathology.
//
// The file's text is read as the Windows profile reader reads it
// (DecodeProfileText): UTF-16 with its byte-order mark, as Windows editors
// save "Unicode", and a trailing end-of-file mark (Ctrl+Z) left out.
//
// A file that is not a conclusion protocol gives none either, and its
// `damage` says why: a line holding a control character (other than a tab:
// binary data, a text of two-byte characters without its byte-order mark),
// a section name without its closing "]", a pathology name longer than
// kMaxPathologyText, or UTF-16 cut in the middle of a character. What users'
// files hold besides pathologies is no damage: blank lines, comments, lines
// without "=", keys before the first section, trailing blanks, any line end,
// a form feed on a line of its own (a page break).
ConclusionProtocol ReadConclusionProtocol(const QString& fileName);

// The damage of the file's bytes as ReadConclusionProtocol finds it (`file`
// names it in the message); empty for a sound file.
QString ConclusionProtocolDamage(const QString& file, const QByteArray& bytes);

// Refuses (FormulaError, the message naming the pathology) a pathology whose
// name, formula line or bound is longer than kMaxPathologyText. Every reader
// checks before it shows or evaluates anything of the pathology, the editor
// before it saves.
void CheckPathologyLimits(const ConclusionPathology& pathology);

// What a window says when the file gives no pathology: its damage, else the
// language's not-found message (ConclusionProtocolNotFoundMessage). Empty
// when it gives some.
QString ConclusionProtocolProblem(const ConclusionProtocol& protocol, int taal);

// How a reader applies the bounds.
struct ConclusionBoundRules {
  // The bound used where the pathology gives none; nullopt: that comparison
  // is left out.
  std::array<std::optional<int>, kBoundKeys> defaults;
  // Per quantity: lower < value < upper when strict, else lower <= value <=
  // upper.
  std::array<bool, kBoundQuantities> strict;
  // Per quantity: not tested when the record has no P wave.
  std::array<bool, kBoundQuantities> needsPWave;
};

// The protocol window's conclusion selection: defaults heart rate 0..400,
// axes -361..361, P duration and PQ -400..400, QRS 0..400, QT and QTc
// 0..700; every test strict; without a P wave the P axis and PQ are not
// tested (the P duration is).
const ConclusionBoundRules& ProtocolWindowBoundRules();
// The protocol editor's trial run: no defaults (an empty bound is not
// tested), lower <= value <= upper except QRS, which is strict; the P wave
// plays no part.
const ConclusionBoundRules& ProtocolEditorBoundRules();
// The selection designer of the statistics: defaults heart rate 0..400,
// axes -360..360, P duration 0..150, PQ -300..400, QRS 0..300, QT and QTc
// 0..700; every test strict; without a P wave the P axis, P duration and PQ
// are not tested.
const ConclusionBoundRules& SelectionDesignerBoundRules();

// Bound k, or nullopt when it is not tested.
using ConclusionBounds = std::array<std::optional<int>, kBoundKeys>;

// The pathology's bounds as integers, the rules' defaults where it gives
// none. A bound that is not an integer (ParseIniInteger) throws ConvertError
// naming the pathology, the key and the text: no reader may propose, test or
// select with such a pathology.
ConclusionBounds ResolveBounds(const ConclusionPathology& pathology, const ConclusionBoundRules& rules);

// The record's nine quantities in BoundQuantity order (axes unrounded).
using BoundValues = std::array<double, kBoundQuantities>;

// Outcome of each of the 18 comparisons: nullopt when it is not made (no
// bound, or a P-wave quantity on a record without one).
std::array<std::optional<bool>, kBoundKeys> CheckBounds(const ConclusionBounds& bounds,
                                                        const ConclusionBoundRules& rules,
                                                        const BoundValues& values, bool pWavePresent);
// True when every comparison that is made holds.
bool BoundsHold(const ConclusionBounds& bounds, const ConclusionBoundRules& rules, const BoundValues& values,
                bool pWavePresent);

// Writes the pathology into its section of the file (fileName as for
// ReadConclusionProtocol) in one atomic rewrite, so the file is either as it
// was or wholly saved. Every other section, its place in the file and every
// line in it (remarks included) stay as they are; in the pathology's own
// section only its L and E keys change, and a key whose value is unchanged
// is not touched. Formula lines are stored trimmed as L0, L1, ... without
// gaps, blank lines left out; every other L key of the section is removed
// (also those past L16, which no reader reads). An empty bound removes its
// key. A new pathology is added at the end of the file; one without formula
// and bounds is stored with an empty L0, so that it stays listed.
//
// previousName, when given and spelt otherwise than the pathology's name, is
// the section the pathology was loaded from (a rename): that section is
// removed and the pathology is written under its new name, at the end of the
// file or, when a section of that name exists, in its place (replacing its
// formula and bounds).
//
// Refused before anything is written: a name that is empty or holds "]" or a
// line break (PlatformError); a bound that is not an integer (ConvertError,
// as ResolveBounds); more than 17 formula lines or a text over the limits
// (FormulaError, CheckPathologyLimits), since no reader would take them.
// InOutError when the file cannot be read or written, or is damaged
// (ConclusionProtocolDamage); it then stays as it was. A UTF-16 file stays
// UTF-16 (IniFile).
void WriteConclusionPathology(const QString& fileName, const ConclusionPathology& pathology,
                              const QString& previousName = QString());
// What WriteConclusionPathology writes, made in memory: `before` (a file's
// bytes, empty for a missing file) with the pathology saved into them, with
// the same refusals (`file` names the file in the damage message). The
// editor's Save as puts it in place itself.
QByteArray ConclusionProtocolWithPathology(const QString& file, const QByteArray& before,
                                           const ConclusionPathology& pathology,
                                           const QString& previousName = QString());

// The message the protocol window, the editor and the designer show when the
// file holds no pathology, by language (1 to 4; empty for any other). It
// names the language's default file whatever file is in use.
QString ConclusionProtocolNotFoundMessage(int taal);

// Puts each shipped conclusion-protocol file (EcgPrtNl.ini, EcgPrtDu.ini,
// EcgPrtEn.ini, EcgPrtFr.ini) into the Windows directory when no file of
// its name is there (names compared without case); an existing file is never
// replaced. Files that cannot be installed are named in one message through
// Dialogs(); the same texts are returned.
QStringList InstallDefaultConclusionProtocols();

}  // namespace vantrel
