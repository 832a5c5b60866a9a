/*
 * Table-driven checks of the startup rules: how ParseCommandLine classifies an argument list and
 * validates a SetPos row, how AnchorEcgArgument rewrites a relative recording path against a work
 * directory, when NeedsUserWindow asks for a user, and the window geometry ComputeMainLayout
 * derives from the screen size. Each test runs its table through one function and compares every
 * returned field, so a new case is just another table row.
 */
#include "core/startup_rules.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// One expected parse: forms other than SetPos expect row 0 with setPosValid true, while a SetPos
// row that is missing, non-numeric, zero or negative gives 0 and false.
struct CommandLineCase {
  const char* name;
  QStringList args;
  CommandLineForm form;
  int setPosRow;
  bool setPosValid;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, RecognisesTheForm) {
  const CommandLineCase& c = GetParam();
  const CommandLine cl = ParseCommandLine(c.args);
  EXPECT_EQ(cl.form, c.form);
  EXPECT_EQ(cl.setPosRow, c.setPosRow);
  EXPECT_EQ(cl.setPosValid, c.setPosValid);
}

// The name lambda turns each case's name into the test name, so names must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"NoArguments", {}, CommandLineForm::None, 0, true},
        CommandLineCase{"WindowsPathOfARecording", {"C:\\data\\x.ecg"}, CommandLineForm::EcgFile, 0, true},
        CommandLineCase{"HostPathOfARecordingAndMore", {"/home/u/21.ecg", "more"}, CommandLineForm::EcgFile, 0,
                        true},
        // The test is case-sensitive, as the original's is.
        CommandLineCase{"UpperCaseEndingIsNoRecording", {"X.ECG"}, CommandLineForm::PatientFields, 0, true},
        CommandLineCase{"SetPosAndRow", {"SetPos", "5"}, CommandLineForm::SetPos, 5, true},
        CommandLineCase{"SetPosRowInBlanks", {"SetPos", " 12 "}, CommandLineForm::SetPos, 12, true},
        CommandLineCase{"SetPosRowNotANumber", {"SetPos", "five"}, CommandLineForm::SetPos, 0, false},
        CommandLineCase{"SetPosRowZero", {"SetPos", "0"}, CommandLineForm::SetPos, 0, false},
        CommandLineCase{"SetPosRowNegative", {"SetPos", "-3"}, CommandLineForm::SetPos, 0, false},
        CommandLineCase{"SetPosWithoutRow", {"SetPos"}, CommandLineForm::SetPos, 0, false},
        CommandLineCase{"LowerCaseSetPosIsNoSetPos", {"setpos", "5"}, CommandLineForm::PatientFields, 0, true},
        CommandLineCase{"FourPatientFields", {"Alpha", "Beta", "01/02/1950", "1234"}, CommandLineForm::PatientFields,
                        0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnchorEcgArgument, MakesARelativeRecordingPathAbsoluteOnce) {
  struct Case {
    QStringList args;
    QStringList expected;
  };
  // Against base "/home/u", a path with a folder part is anchored and its backslashes become
  // slashes, while a bare name, an absolute host, drive or rooted path, and arguments with no
  // ".ecg" ending pass through unchanged.
  const Case cases[] = {
      {{"sub/x.ecg"}, {"/home/u/sub/x.ecg"}},
      {{"sub\\deeper\\x.ecg", "more"}, {"/home/u/sub/deeper/x.ecg", "more"}},
      {{"../x.ecg"}, {"/home/x.ecg"}},
      {{"x.ecg"}, {"x.ecg"}},  // a bare name is the work directory's
      {{"/data/x.ecg"}, {"/data/x.ecg"}},
      {{"C:\\Vantrel32\\x.ecg"}, {"C:\\Vantrel32\\x.ecg"}},
      {{"\\x.ecg"}, {"\\x.ecg"}},
      {{"SetPos", "3"}, {"SetPos", "3"}},
      {{"Alpha", "sub/Beta"}, {"Alpha", "sub/Beta"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AnchorEcgArgument(c.args, "/home/u"), c.expected) << c.args.join(' ').toStdString();
}

struct UserCase {
  int userindex;
  const char* user2;
  bool shown;
};

// In this table, user index 1 or 3 always shows the window; index 0 hides it only for the second
// user names "User 2" and "SUPERUSER".
TEST(NeedsUserWindow, FollowsTheFirstUserAndTheSecondUsersName) {
  const UserCase cases[] = {
      {0, "User 2", false}, {-1, "user two", false}, {0, "Dr. Jansen", true},
      {3, "User 2", true},  {1, "User 2", true},     {0, "SUPERUSER", false},
  };
  for (const UserCase& c : cases) {
    Settings s;
    s.Userindex = c.userindex;
    s.Users[1] = QString::fromUtf8(c.user2);
    EXPECT_EQ(NeedsUserWindow(s), c.shown) << c.userindex << " " << c.user2;
  }
}

TEST(ComputeMainLayout, FollowsTheScreenAndTheStatisticsGrid) {
  struct Case {
    int w, h;
    bool stats;
    Rect grid;
    std::array<int, 5> cols;
    int statsTop;
  };
  // Integer division truncates: the 1920 grid is 1344 wide and 1344 × 4 / 30 = 179.2, giving 179.
  const Case cases[] = {
      // 1024 × 768: grid 716 wide, 499 high; columns 716 × 10, 5, 4, 5, 6 div 30.
      {1024, 768, false, {8, 90, 716, 499}, {238, 119, 95, 119, 143}, 90 + 499 + 71},
      {1024, 768, true, {8, 90, 716, 230}, {238, 119, 95, 119, 143}, 90 + 230 + 32},
      {1920, 1080, false, {8, 90, 1344, 702}, {448, 224, 179, 224, 268}, 90 + 702 + 100},
  };
  for (const Case& c : cases) {
    // The last two arguments, 8 and 90, become the grid's left and top in every case.
    const MainLayout l = ComputeMainLayout(c.w, c.h, c.stats, 8, 90);
    EXPECT_EQ(l.window, (Rect{1, 1, c.w, c.h}));
    EXPECT_EQ(l.grid, c.grid);
    EXPECT_EQ(l.gridColumns, c.cols);
    EXPECT_EQ(l.statsGrid.top, c.statsTop);
    EXPECT_EQ(l.statsGrid.height, c.h * 6 / 20);
    // The statistics label always sits 26 pixels above the statistics grid, whether or not it is
    // visible.
    EXPECT_EQ(l.statsLabel.top, c.statsTop - 26);
    EXPECT_EQ(l.statsVisible, c.stats);
  }
}

}  // namespace
}  // namespace vantrel
