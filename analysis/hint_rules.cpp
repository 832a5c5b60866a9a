/*
 * Derives the protocol window's hints from per-lead measurements and thresholds, and keeps the
 * state's highlight list in step with them. FindHints walks the twelve leads three times, so the
 * hints come grouped Q, then ST, then T. StoreHighlightList copies each hint's lead and segment
 * into parallel state arrays, which SelectHintLine reads by list line. The threshold grid gets its
 * standard values, cell parsing and storage into the state and the settings here.
 */
#include "analysis/hint_rules.h"

#include <algorithm>

#include "analysis/measurements.h"
#include "core/language.h"
#include "core/settings.h"
#include "platform/errors.h"
#include "platform/ini_file.h"

namespace vantrel {

namespace {

// At most this many hints go into the highlight arrays; kNoHighlight marks both segment ends when
// no hint is selected.
constexpr int kHighlightCapacity = 101;
constexpr int kNoHighlight = 100;
constexpr int kOverviewViewMode = 20;  // the 3 × 4 layout

}  // namespace

HintTexts HintTextsFor(int taal, const std::function<QString(int id)>& text) {
  return {text(StringId(11, taal)), text(StringId(68, taal)), text(StringId(69, taal)),
          text(StringId(114, taal)), text(StringId(115, taal))};
}

HintTexts HintTextsFor(int taal) {
  return HintTextsFor(taal, [](int id) { return StringText(id); });
}

// With a comma as decimal point, 15 becomes 1.5 and then "1,5", and -25 gives "-2,5".
QString MillimetreText(int tenths, const QString& decimalPoint) {
  // Shortest form: no trailing zeros, no exponent for any 32-bit value / 10.
  QString text = QString::number(tenths / 10.0, 'g', 15);
  text.replace(QLatin1Char('.'), decimalPoint);
  return text;
}

std::vector<Hint> FindHints(const LeadMeasurementTable& m, const HintThresholdTable& t,
                            const std::array<int32_t, 7>& stored, const HintTexts& texts, const QString& decimalPoint) {
  std::vector<Hint> hints;
  // Products are taken in 64 bits: a threshold typed far out of range must
  // not overflow.
  using Wide = long long;
  auto add = [&](const QString& line, const QString& detail, int lead, int fromPoint, int toPoint) {
    hints.push_back({line + LeadShortName(lead), detail, lead, stored[fromPoint], stored[toPoint]});
  };

  for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
    const int n = lead - 1;
    const QString name = LeadShortName(lead);
    // Fires when Q exceeds QSens percent of R, tested without a division: R 1000, Q 300 and QSens
    // 25 give 25000 < 30000, so it fires.
    if (Wide(m[kRowR][n]) * t[kQSens][n] < Wide(m[kRowQ][n]) * 100) {
      add(texts.q, QStringLiteral("Q %1 > %2 % R").arg(name).arg(t[kQSens][n]), lead, kQrsOnset, kQrsEnd);
    }
  }
  for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
    const int n = lead - 1;
    const QString name = LeadShortName(lead);
    const int st = m[kRowSt60][n];
    // Widened so that negating the threshold cannot overflow. With ST_neg 10, an ST60 of -12 fires
    // (-12 < -10) and -10 does not.
    if (Wide(st) < -Wide(t[kStNeg][n])) {
      add(texts.stLow, QStringLiteral("%1 : ST > %2 mm").arg(name, MillimetreText(t[kStNeg][n], decimalPoint)),
          lead, kQrsEnd, kTOnset);
    }
    if (st > t[kStPos][n]) {
      add(texts.stHigh, QStringLiteral("%1 : ST > %2 mm").arg(name, MillimetreText(t[kStPos][n], decimalPoint)),
          lead, kQrsEnd, kTOnset);
    }
  }
  for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
    const int n = lead - 1;
    const QString name = LeadShortName(lead);
    const Wide r = m[kRowR][n];
    const Wide tPlus = m[kRowTPositive][n];
    // In V4 to V6 a deep S does not keep the T rules from applying.
    const bool sBelowR = lead >= 10 || m[kRowS][n] < m[kRowR][n];
    // Integer division truncates: T_neg 14 with R 1000 gives 140, so a T+ of 100 fires; T_pos 66
    // gives 660 for the next rule.
    if (tPlus < (t[kTNeg][n] * r) / 100 && sBelowR) {
      add(texts.tLow, QStringLiteral("%1 : T < %2 %R").arg(name).arg(t[kTNeg][n]), lead, kTOnset, kTEnd);
    }
    if ((t[kTPos][n] * r) / 100 < tPlus && sBelowR) {
      add(texts.tHigh, QStringLiteral("%1 : T > %2 %R").arg(name).arg(t[kTPos][n]), lead, kTOnset, kTEnd);
    }
  }
  return hints;
}

void ClearHighlightList(AppState& state) {
  state.HighlightLeads.fill(0);
  state.HighlightStarts.fill(0);
  state.HighlightEnds.fill(0);
  state.HighlightCount = 0;
}

void StoreHighlightList(AppState& state, const std::vector<Hint>& hints) {
  ClearHighlightList(state);
  // At most 60 hints arise (12 Q, 24 ST, 24 T), well inside the list.
  const int count = std::min<int>(static_cast<int>(hints.size()), kHighlightCapacity);
  for (int i = 0; i < count; ++i) {
    state.HighlightLeads[i] = hints[i].lead;
    state.HighlightStarts[i] = hints[i].from;
    state.HighlightEnds[i] = hints[i].to;
  }
  state.HighlightCount = count;
}

void SelectHintLine(AppState& state, int line) {
  state.PageOffset = 0;
  // Any line outside the stored count, -1 included, falls back to the overview with no highlight;
  // a hit sets ViewMode to the hint's lead number.
  if (line >= 0 && line < state.HighlightCount) {
    state.ViewMode = state.HighlightLeads[line];
    state.HighlightFrom = state.HighlightStarts[line];
    state.HighlightTo = state.HighlightEnds[line];
  } else {
    state.ViewMode = kOverviewViewMode;
    state.HighlightFrom = kNoHighlight;
    state.HighlightTo = kNoHighlight;
  }
}

// --- the threshold grid -------------------------------------------------------------

HintThresholdTable StandardHintThresholds() {
  // Limb leads (I..aVF), chest leads (V1..V6).
  static constexpr int kStandard[kHintThresholdRows][2] = {{30, 25}, {66, 66}, {14, 14}, {10, 20}, {10, 20}};
  HintThresholdTable table{};
  for (int row = 0; row < kHintThresholdRows; ++row) {
    // Leads 1 to 6 take the first column and 7 to 12 the second, so the Q row gives 30 for lead 1
    // and 25 for lead 7.
    for (int lead = 1; lead <= kMeasuredLeads; ++lead) table[row][lead - 1] = kStandard[row][lead <= 6 ? 0 : 1];
  }
  return table;
}

QString HintThresholdRowName(int row) {
  static const char* const kNames[kHintThresholdRows] = {"Q", "T+", "T-", "ST+", "ST-"};
  return row >= 0 && row < kHintThresholdRows ? QString::fromLatin1(kNames[row]) : QString();
}

HintThresholdTable ParseHintThresholdCells(const std::function<QString(int row, int lead)>& cell) {
  HintThresholdTable table{};
  for (int row = 0; row < kHintThresholdRows; ++row) {
    for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
      const QString text = cell(row, lead);
      int value = 0;
      // Cells are trimmed first. The first bad cell throws with its row heading and lead appended,
      // so no partial table is returned.
      if (!ParseIniInteger(text.trimmed(), &value)) {
        throw ConvertError(InvalidIntegerMessage(text) +
                           QStringLiteral(" (%1, %2)").arg(HintThresholdRowName(row), LeadShortName(lead)));
      }
      table[row][lead - 1] = value;
    }
  }
  return table;
}

void SaveHintThresholds(AppState& state, const HintThresholdTable& table) {
  // The state takes the table before the settings are written, one key per row and lead in
  // row-major order.
  state.HintThresholds = table;
  SettingValues values;
  for (int row = 0; row < kHintThresholdRows; ++row) {
    for (int lead = 1; lead <= kMeasuredLeads; ++lead) values.append({HintThresholdKey(row, lead), table[row][lead - 1]});
  }
  WriteSettings(values);
}

}  // namespace vantrel
