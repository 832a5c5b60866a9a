/*
 * Decides, without a window, how the start-up arguments are read and when a relative recording
 * path is made absolute. It also decides whether the user window opens, and where the main window
 * and its two grids stand. Each function returns a new value made from its arguments alone.
 */
#include "core/startup_rules.h"

#include <numeric>

#include <QDir>

namespace vantrel {

bool HasEcgArgument(const QStringList& args) {
  return !args.isEmpty() && args[0].contains(QLatin1String(".ecg"), Qt::CaseSensitive);
}

CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine result;
  if (args.isEmpty()) return result;
  if (HasEcgArgument(args)) {
    result.form = CommandLineForm::EcgFile;
    return result;
  }
  if (args[0] == QLatin1String("SetPos")) {
    result.form = CommandLineForm::SetPos;
    bool ok = false;
    // A missing row or text such as "3a" fails toInt, so "SetPos" alone gives row 0 and
    // setPosValid false; "SetPos 0" is also invalid.
    const int row = args.size() > 1 ? args[1].trimmed().toInt(&ok) : 0;
    // A row that is not a whole number of a data row (1 on) is ignored; the
    // start goes on.
    result.setPosValid = ok && row >= 1;
    result.setPosRow = result.setPosValid ? row : 0;
    return result;
  }
  result.form = CommandLineForm::PatientFields;
  return result;
}

QStringList AnchorEcgArgument(const QStringList& args, const QString& startDir) {
  if (!HasEcgArgument(args)) return args;
  const QString& arg = args[0];
  const bool hasPath = arg.contains(QLatin1Char('/')) || arg.contains(QLatin1Char('\\'));
  const bool rooted = arg.startsWith(QLatin1Char('/')) || arg.startsWith(QLatin1Char('\\')) ||
                      (arg.size() >= 2 && arg[1] == QLatin1Char(':'));
  if (!hasPath || rooted) return args;
  QStringList anchored = args;
  QString relative = arg;
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Backslashes become slashes before joining, so "sub\x.ecg" started in "/start" becomes
  // "/start/sub/x.ecg".
  anchored[0] = QDir::cleanPath(startDir + QLatin1Char('/') + relative);
  return anchored;
}

bool NeedsUserWindow(const Settings& settings) {
  const bool defaultSecondUser = settings.Users[1].toUpper().contains(QLatin1String("USER"));
  // The second user's name is compared in upper case, so "User 2" and "user" both count as still
  // default.
  return !(settings.Userindex <= 0 && defaultSecondUser);
}

MainLayout ComputeMainLayout(int screenWidth, int screenHeight, bool statisticsShown, int gridLeft,
                             int gridTop) {
  MainLayout l;
  l.window = {1, 1, screenWidth, screenHeight};
  const int w = l.window.width;
  const int h = l.window.height;
  l.grid = {gridLeft, gridTop, w * 7 / 10, statisticsShown ? h * 6 / 20 : h * 13 / 20};
  // Each column's share of the grid's width.
  static constexpr std::array<int, kRecordingGridColumns> kShares = {10, 5, 4, 5, 6};
  static constexpr int kAllShares = std::accumulate(kShares.begin(), kShares.end(), 0);
  // The shares sum to 30; a 700-wide grid gives columns 233, 116, 93, 116 and 140, with 2 pixels
  // lost to truncation.
  for (int i = 0; i < kRecordingGridColumns; ++i) l.gridColumns[i] = l.grid.width * kShares[i] / kAllShares;
  // The statistics grid starts below the recording grid after a gap of a seventh of that grid's
  // height: a height of 240 gives a gap of 34.
  l.statsGrid = {gridLeft, l.grid.top + l.grid.height + l.grid.height / 7, w * 7 / 10, h * 6 / 20};
  for (int i = 0; i < kRecordingGridColumns; ++i) l.statsColumns[i] = l.statsGrid.width * kShares[i] / kAllShares;
  l.statsLabel = {gridLeft, l.statsGrid.top - 26, 0, 0};
  l.statsVisible = statisticsShown;
  return l;
}

}  // namespace vantrel
