#include "analysis/protocol_window_rules.h"

#include <algorithm>

#include "core/settings.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace vantrel {

namespace {

constexpr int kTabSetHeight = 24;
// The window's menu bar and the margin under the lists.
constexpr int kMenuAndMargin = 40;
constexpr int kMinimumListHeight = 60;

const QString kSetupSection = QStringLiteral("SETUP");
const QString kTabsetKey = QStringLiteral("Tabset");

}  // namespace

ProtocolWindowLayout ProtocolWindowLayoutFor(int screenW, int screenH) {
  ProtocolWindowLayout l;
  l.window = WindowPlacement{1, 1, screenW - 1, screenH - 44};
  const int half = screenW / 2;
  const int listHeight = std::max(kMinimumListHeight, (screenH - 44) - kProtocolListTop - kMenuAndMargin);
  l.tabSet1 = {0, kProtocolListTop - kTabSetHeight, half, kTabSetHeight};
  l.listBox1 = {0, kProtocolListTop, half, listHeight};
  l.listBox2 = {l.listBox1.width, kProtocolListTop, half, listHeight};
  l.memo1 = kMemo1Design;
  l.memo1.width = 2 * kMemo1Design.width;
  return l;
}

WindowPlacement ValueTablePlacement(int screenW, int screenH) {
  return WindowPlacement{screenW / 10, screenH / 10, screenW * 3 / 4, screenH * 3 / 4};
}

int StoredProtocolTab() {
  const int tab = IniFile(kSettingsFileName).ReadInteger(kSetupSection, kTabsetKey, 0);
  return tab >= 0 && tab <= 2 ? tab : 0;
}

void StoreProtocolTab(int tab) { IniFile(kSettingsFileName).WriteInteger(kSetupSection, kTabsetKey, tab); }

QStringList PersonalStatementLines(const AppState& state) {
  const QString path = state.currentDir.Resolve(QStringLiteral("Personal.txt"));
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
  const QString path = MapWindowsPath(QStringLiteral("%1.CMP").arg(tab - 1), dir);
  if (path.isEmpty() || !FileExists(path)) return std::nullopt;
  return ReadTextLines(path);
}

}  // namespace vantrel
