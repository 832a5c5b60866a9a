/*
 * Turns the screen size into the rectangles of the protocol window (both its single and
 * multi-window layouts) and of the value table. It also keeps the protocol window's small rules:
 * the remembered tab in settings, the lines of the personal-statement tab with a fallback line per
 * language, and reading a comparator result file and resolving the library recording its first
 * line names. The layout functions are plain arithmetic; the others read settings or files.
 */
#include "analysis/protocol_window_rules.h"

#include <algorithm>

#include "core/recording_paths.h"
#include "core/settings.h"
#include "platform/errors.h"
#include "platform/text_trim.h"
#include "platform/files.h"
#include "platform/text_files.h"
#include "platform/paths.h"

namespace vantrel {

namespace {

constexpr int kTabSetHeight = 24;
// The window's menu bar and the margin under the lists.
constexpr int kMenuAndMargin = 40;
constexpr int kMinimumListHeight = 60;

}  // namespace

ProtocolWindowLayout ProtocolWindowLayoutFor(int screenW, int screenH) {
  ProtocolWindowLayout l;
  l.window = WindowPlacement{1, 1, screenW - 1, screenH - 44};
  const int half = screenW / 2;
  // With H 768 the lists are 768 − 44 − 284 − 40 = 400 high; on a short screen they keep at least
  // 60 pixels.
  const int listHeight = std::max(kMinimumListHeight, (screenH - 44) - kProtocolListTop - kMenuAndMargin);
  l.tabSet1 = {0, kProtocolListTop - kTabSetHeight, half, kTabSetHeight};
  l.listBox1 = {0, kProtocolListTop, half, listHeight};
  // The second list starts at the first list's right edge, so the two halves sit edge to edge.
  l.listBox2 = {l.listBox1.width, kProtocolListTop, half, listHeight};
  l.memo1 = kMemo1Design;
  l.memo1.width = 2 * kMemo1Design.width;
  return l;
}

MultiViewProtocolLayout MultiViewProtocolLayoutFor(int screenW, int screenH) {
  MultiViewProtocolLayout l;
  const int width = screenW / 3;
  l.window = WindowPlacement{screenW * 2 / 3, 0, width, screenH * 3 / 4};
  constexpr int kMargin = 4;
  constexpr int kRowHeight = 22;
  // Eight equal steps share the width less the margin: with W 1280 the window is 426 wide, the
  // step is 422 / 8 = 52, and each field is 50 wide.
  const int valueStep = std::max((width - kMargin) / 8, 1);
  for (int i = 0; i < 8; ++i) {
    l.valueLabels[i] = {kMargin + i * valueStep, 2, valueStep - 2, 16};
    l.valueEdits[i] = {kMargin + i * valueStep, 18, valueStep - 2, kRowHeight};
  }
  const int half = std::max((width - kMargin) / 2, 1);
  l.edit11 = {kMargin, 44, half - 2, kRowHeight};
  l.edit113 = {kMargin + half, 44, half - 2, kRowHeight};
  l.edit15 = {kMargin, 68, half - 2, kRowHeight};
  l.edit17 = {kMargin + half, 68, half - 2, kRowHeight};
  l.tabSet1 = {0, 94, width, kTabSetHeight};
  // H 768 gives 768 / 5 + 16 = 169 pixels; H 600 gives 100.
  const int listHeight = screenH > 650 ? screenH / 5 + 16 : screenH / 6;
  l.listBox1 = {0, l.tabSet1.top + kTabSetHeight, width, listHeight};
  const int listBottom = l.listBox1.top + listHeight;
  l.arrowBitBtn = {kMargin, listBottom, 40, 26};
  l.label9 = {kMargin + 48, listBottom + 2, std::max(width - kMargin - 48, 1), 18};
  l.memo1 = {0, listBottom + l.arrowBitBtn.height, width, screenH / 6};
  const int memoBottom = l.memo1.top + l.memo1.height;
  l.label14 = {width / 60, memoBottom + 2, std::max(width / 4 - width / 60 - 2, 1), 18};
  // As wide as the memo, less what its left edge takes, so that it ends at
  // the window's edge.
  l.edit13 = {width / 4, memoBottom + 2, std::max(l.memo1.width - width / 4, 1), kRowHeight};
  l.doctorShown = screenW >= 1000;
  // Without the doctor's row, the buttons move up to just below the memo.
  const int buttonsTop = (l.doctorShown ? l.edit13.top + l.edit13.height : memoBottom) + 6;
  const int buttonWidth = std::max((width - kMargin) / 4 - 4, 1);
  for (int i = 0; i < 4; ++i) l.buttons[i] = {kMargin + i * (buttonWidth + 4), buttonsTop, buttonWidth, 28};
  return l;
}

WindowPlacement ValueTablePlacement(int screenW, int screenH) {
  return WindowPlacement{screenW / 10, screenH / 10, screenW * 3 / 4, screenH * 3 / 4};
}

int StoredProtocolTab() {
  const int tab = ReadIntegerSetting(kKeyTabset);
  // Any stored value outside 0..2 opens on CONC.
  return tab >= 0 && tab <= 2 ? tab : 0;
}

void StoreProtocolTab(int tab) { WriteSetting(kKeyTabset, tab); }

QStringList PersonalStatementLines(const AppState& state) {
  const QString path = state.currentDir.Resolve(QStringLiteral("Personal.txt"));
  // An empty path and a missing file both lead to the fallback line; a Taal outside 1..4 gets the
  // English text below.
  if (!path.isEmpty() && FileExists(path)) return ReadTextLines(path);
  switch (state.settings.Taal) {
    case 1: return {QStringLiteral("Bestand <Personal.txt> niet gevonden")};
    case 2:
    case 3: return {QStringLiteral("<Personal.txt> not found")};
    case 4: return {QStringLiteral("Fichier <Personal.txt> pas trouvé")};
  }
  return {QStringLiteral("File <Personal.txt> not found")};
}

std::optional<QStringList> ComparatorResultLines(const Settings& settings, int tab) {
  if (tab < 3) return std::nullopt;
  const QString dir = FolderHostPath(settings.WorkDir);
  if (dir.isEmpty()) return std::nullopt;
  // Tab 3 reads "2.CMP" and tab 4 reads "3.CMP".
  const QString path = MapWindowsPath(QStringLiteral("%1.CMP").arg(tab - 1), dir);
  if (path.isEmpty() || !FileExists(path)) return std::nullopt;
  return ReadTextLines(path);
}

QString ComparatorResultRecordingPath(const Settings& settings, const QStringList& resultLines) {
  const int item = settings.CompDirNR;
  // CompDirNR selects one of settings.Dirs. An index outside it, or a result file with no lines,
  // gives an empty path instead of an error.
  if (resultLines.isEmpty() || item < 0 || item >= static_cast<int>(settings.Dirs.size())) return {};
  const QString& dir = settings.Dirs[item];
  if (dir.isEmpty()) return {};
  try {
    // The file may have been edited: only a plain recording name is opened.
    return ResolveIndexedRecording(settings, dir, TrimText(resultLines[0])).hostPath;
  } catch (const InOutError&) {
    // A line that resolves to no recording ends the same way as a missing folder: an empty path.
    return {};
  }
}

}  // namespace vantrel
