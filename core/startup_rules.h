#pragma once
// Decisions of the program's start and of the main window's activation that
// need no window: the command-line forms, the user-window rule and the
// layout arithmetic of the recording grids.

#include <array>

#include <QStringList>

#include "core/settings.h"

namespace vantrel {

enum class CommandLineForm { None, EcgFile, SetPos, PatientFields };

struct CommandLine {
  CommandLineForm form = CommandLineForm::None;
  // The row of "SetPos n"; 0 when absent or not a whole number.
  int setPosRow = 0;
  // False when "SetPos" came without a usable row number.
  bool setPosValid = true;
};

// Argument 1 containing ".ecg" (exact case) names a recording; "SetPos"
// (exact case) and a row number preselect a row; anything else is patient
// fields.
CommandLine ParseCommandLine(const QStringList& args);

// True when argument 1 names a recording file.
bool HasEcgArgument(const QStringList& args);

// A recording named on the command line with a relative path ("sub/x.ecg")
// means the path from where the program was started; it is made absolute
// once, so that later loads, which move the current directory, still find
// it. A bare file name (the work directory's) and absolute or drive paths
// are kept as they are.
QStringList AnchorEcgArgument(const QStringList& args, const QString& startDir);

// The user window is skipped only while the first user is selected and the
// second user still has a default name.
bool NeedsUserWindow(const Settings& settings);

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The recording grid's columns (and the statistics grid's, which shows the
// same rows): last name, first name, birth date, number, date and time
// (GridRowOf, app/main_window_logic.h).
inline constexpr int kRecordingGridColumns = 5;

struct MainLayout {
  Rect window;
  Rect grid;
  std::array<int, kRecordingGridColumns> gridColumns{};
  Rect statsGrid;
  std::array<int, kRecordingGridColumns> statsColumns{};
  Rect statsLabel;  // only the top is computed; the label keeps its size
  bool statsVisible = false;
};

// Lays out the main window for a screen. gridLeft and gridTop are where the
// recording grid stands (below the tool bar and the search boxes).
MainLayout ComputeMainLayout(int screenWidth, int screenHeight, bool statisticsShown, int gridLeft,
                             int gridTop);

}  // namespace vantrel
