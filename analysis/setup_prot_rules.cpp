/*
 * Holds the editor's rules that do not depend on widgets: keeping pathology names sorted without
 * regard to case, running one pathology as a trial on the current record, and copying the protocol
 * file with one pathology saved into it. The trial works in state.FormulaText and sets
 * state.HeartRate, passing each intermediate text to the caller's sink. Save as builds the whole
 * new file in memory from the source's bytes before it writes.
 */
#include "analysis/setup_prot_rules.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>

#include "analysis/formula_evaluator.h"
#include "analysis/measurements.h"
#include "analysis/protocol_measures.h"
#include "core/signal_helpers.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "core/settings.h"

namespace vantrel {

namespace {

// ReduceFormula calls after the bound terms are appended.
constexpr int kBoundReductions = 17;

// A name as the setting holds it, resolved to the path that IniFile reads and writes;
// SameProtocolFile and Save as compare and write this path.
QString ProtocolHostPath(const QString& fileName) { return IniFile(fileName).FileName(); }

}  // namespace

bool PathologyNameBefore(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

QStringList SortedPathologyNames(const ConclusionProtocol& protocol) {
  QStringList names;
  for (const ConclusionPathology& p : protocol.pathologies) names << p.name;
  // stable_sort keeps names that are equal without regard to case, such as "lvh" and "LVH", in
  // file order.
  std::stable_sort(names.begin(), names.end(), PathologyNameBefore);
  return names;
}

int InsertPathologyName(QStringList& names, const QString& name) {
  // upper_bound puts the name after every equal one: inserting "afib" into [AFib, Lvh] returns 1 →
  // [AFib, afib, Lvh].
  const auto at = std::upper_bound(names.begin(), names.end(), name, PathologyNameBefore);
  const int index = static_cast<int>(at - names.begin());
  names.insert(index, name);
  return index;
}

int ListSavedPathology(QStringList& names, int index, const QString& savedName) {
  // An index outside the list (−1 when the held entry is not listed) removes nothing.
  if (index >= 0 && index < names.size()) names.removeAt(index);
  for (int i = 0; i < names.size(); ++i) {
    // A case-insensitive match reuses the existing entry: [Afib, Lvh], index 0, saved "LVH" → Afib
    // goes, "Lvh" matches, and 0 is returned with names [Lvh].
    if (names[i].compare(savedName, Qt::CaseInsensitive) == 0) return i;
  }
  return InsertPathologyName(names, savedName);
}

BoundValues TrialBoundValues(const AppState& state, int heartRate) {
  const RefPointSet& ref = state.CurrentRefPoints;
  const int qt = PointSpanMs(ref, kQrsOnset, kTEnd);
  BoundValues v{};
  v[kBoundHeartRate] = heartRate;
  v[kBoundPAxis] = FrontalAxis(state, ref[kPOnset], ref[kPEnd]);
  v[kBoundQrsAxis] = FrontalAxis(state, ref[kQrsOnset], ref[kQrsEnd]);
  v[kBoundTAxis] = FrontalAxis(state, ref[kTOnset], ref[kTEnd]);
  v[kBoundPDuration] = PointSpanMs(ref, kPOnset, kPEnd);
  v[kBoundPQ] = PointSpanMs(ref, kPOnset, kQrsOnset);
  v[kBoundQrs] = PointSpanMs(ref, kQrsOnset, kQrsEnd);
  v[kBoundQT] = qt;
  v[kBoundQTc] = heartRate > 0 ? static_cast<double>(std::llround(CorrectedQt(qt, heartRate))) : 0.0;
  return v;
}

QString RunPathologyTrial(AppState& state, const ConclusionPathology& pathology, const TrialStepSink& show) {
  // Refused before anything is shown, as the protocol window refuses it.
  CheckPathologyLimits(pathology);
  QString& text = state.FormulaText;
  text.clear();
  if (pathology.formulaLines.isEmpty()) {
    // "TRUE" is not passed to the sink; the bound terms are appended to it.
    text = QStringLiteral("TRUE");
  } else {
    text = JoinFormulaLines(pathology.formulaLines);
    show(text);
    text = NormaliseFormula(text);
    show(text);
    FormulaVariables vars;
    vars.measurements = MeasureLeads(state.LeadBuffers, state.CurrentRefPoints);
    vars.doublePeak = DoublePeakV1V2(state);
    vars.arSens = state.settings.ARSENS;
    EvaluateFormula(text, vars, show);
  }

  const Settings& s = state.settings;
  // The heart rate is detected again on each trial, with the Filter, FREQSENS and ARSENS settings
  // as they stand.
  state.HeartRate = DetectHeartRate(state, BeatDetectionSettings{s.Filter, s.FREQSENS, s.ARSENS},
                                    state.settings.MAXFREQ);
  const ConclusionBoundRules& rules = ProtocolEditorBoundRules();
  const ConclusionBounds bounds = ResolveBounds(pathology, rules);
  const auto results = CheckBounds(bounds, rules, TrialBoundValues(state, state.HeartRate), true);
  for (int q = 0; q < kBoundQuantities; ++q) {
    for (const int k : {LowerBoundIndex(q), UpperBoundIndex(q)}) {
      // An empty result means the bound was not given, and no term is added; for example, a given
      // QRS lower bound that holds adds "ANDTRUE".
      if (results[k]) text += *results[k] ? QStringLiteral("ANDTRUE") : QStringLiteral("ANDFALSE");
    }
  }
  for (int i = 0; i < kBoundReductions; ++i) ReduceFormula(text);
  show(text);
  return text;
}

bool SameProtocolFile(const QString& a, const QString& b) {
  const QString pathA = ProtocolHostPath(a);
  const QString pathB = ProtocolHostPath(b);
  // An empty path never matches, not even another empty one.
  if (pathA.isEmpty() || pathB.isEmpty()) return false;
  // Equal paths match even for a missing file; otherwise both must exist, and links leading to the
  // same file match by their canonical paths.
  if (pathA == pathB) return true;
  const QFileInfo infoA(pathA);
  const QFileInfo infoB(pathB);
  return infoA.exists() && infoB.exists() && infoA.canonicalFilePath() == infoB.canonicalFilePath();
}

void SaveConclusionPathologyAs(const QString& fromFile, const QString& toFile, const ConclusionPathology& pathology,
                               const QString& previousName) {
  const IniFile source(fromFile);
  // Copying a file we could not read would give a protocol without its
  // pathologies.
  if (source.ExistsButUnreadable()) {
    throw InOutError(QStringLiteral("Cannot read file \"%1\"").arg(WindowsPathOf(source.FileName())));
  }
  const QString target = ProtocolHostPath(toFile);
  if (target.isEmpty()) throw InOutError(QStringLiteral("Cannot write file \"%1\"").arg(toFile));

  const QString from = source.FileName();
  // A missing or unnamed source reads as no bytes, which gives a file holding the pathology alone.
  const QByteArray bytes =
      !from.isEmpty() && FileExists(from) ? ReadWholeFile(from, kTextFileSizeLimit) : QByteArray();
  // A copy of a damaged file would be as damaged: the message names the file
  // in use.
  const QByteArray copy = ConclusionProtocolWithPathology(WindowsPathOf(from), bytes, pathology, previousName);

  // The target folder is created before the write.
  EnsureFolderOrThrow(QFileInfo(target).absolutePath());
  // A protocol file may be a link to where the user keeps it (as IniFile
  // writes); the temporary file goes beside the file it replaces.
  AtomicWriteFile(target, copy, LinkAtPath::Follow);
}

}  // namespace vantrel
