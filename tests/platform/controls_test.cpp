#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <climits>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/errors.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

TEST(CheckBoxTest, ClickHandlerRunsOnEveryChangeFromCodeOrUser) {
  CheckBox box("Filter");
  int clicks = 0;
  box.OnClick = [&] { ++clicks; };
  box.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  box.SetChecked(true);  // no change, no click
  EXPECT_EQ(clicks, 1);
  box.SetChecked(false);
  EXPECT_EQ(clicks, 2);
  box.click();  // the user
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(box.Checked());
}

TEST(CheckBoxTest, HandlerErrorIsShownAndTheChangeStays) {
  ScopedScriptedDialogs dialogs;
  CheckBox box;
  box.OnClick = [] { throw InOutError("File not found"); };
  box.SetChecked(true);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(dialogs->Messages(), QStringList({"File not found"}));
}

// A window that paints traces over its whole client area, as the recording
// window does under its mode choice and its Save box.
class TracedSurface : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Check boxes and radio groups over a drawing paint their own background in
// their parent's colour: the drawing does not show through them, in their
// room beside the text too.
TEST(ControlBackgroundTest, CheckBoxesAndRadioGroupsHideTheDrawingUnderThem) {
  TracedSurface surface;
  QPalette silver = surface.palette();
  silver.setColor(QPalette::Window, QColor(192, 192, 192));
  surface.setPalette(silver);
  surface.resize(300, 200);
  auto* box = new CheckBox(QStringLiteral("Save"), &surface);
  box->setGeometry(10, 10, 150, 22);
  auto* group = new RadioGroup(QStringLiteral("Show"), &surface);
  group->SetItems({QStringLiteral("D1 D2 D3"), QStringLiteral("V1 V2 V3")});
  group->setGeometry(10, 50, 200, 120);
  const QImage shot = surface.grab().toImage();
  struct Place {
    const char* what;
    QPoint point;
    bool exact;  // the parent's colour itself, not only no red through a tint
  };
  const Place places[] = {
      {"check box, right of its text", box->geometry().topRight() + QPoint(-3, 11), true},
      {"radio group, beside its title", group->geometry().topRight() + QPoint(-10, 3), true},
      {"radio group, inside its frame", group->geometry().bottomRight() + QPoint(-10, -10), false},
  };
  for (const Place& place : places) {
    const QColor pixel = shot.pixelColor(place.point);
    if (place.exact) {
      EXPECT_EQ(pixel.rgb(), QColor(192, 192, 192).rgb()) << place.what;
    } else {
      EXPECT_GT(pixel.green(), 150) << place.what;
    }
  }
}

// An index the group has no item for selects none (no nearest item), so a
// window that shows a stored value there keeps it unless the user chooses.
TEST(RadioGroupTest, ItemIndexChangesRunOnClickAndAnIndexWithoutItemSelectsNone) {
  struct Step {
    int set;
    int index;
    int clicks;
  };
  // Each step: the value set, the ItemIndex that results, the clicks so far.
  const Step steps[] = {
      {1, 1, 1},        {1, 1, 1},  // the same item again: no click
      {2, 2, 2},        {3, -1, 2},  // one past the last item: none, no click
      {2, 2, 3},        {9, -1, 3},  {INT_MAX, -1, 3},
      {-1, -1, 3},                   // no selection, no click
      {-5, -1, 3},      {0, 0, 4},   {INT_MIN, -1, 4},
  };
  RadioGroup group("Rythm");
  group.SetItems({"I", "II", "V1"});
  int clicks = 0;
  group.OnClick = [&] { ++clicks; };
  EXPECT_EQ(group.ItemIndex(), -1);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    group.SetItemIndex(s.set);
    EXPECT_EQ(group.ItemIndex(), s.index);
    EXPECT_EQ(clicks, s.clicks);
    const auto buttons = group.findChildren<QRadioButton*>();
    for (int i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->isChecked(), i == s.index);
  }
}

TEST(RadioGroupTest, UserClickSelectsTheItemOnce) {
  RadioGroup group;
  group.SetItems({"a", "b", "c"});
  int clicks = 0;
  int seen = -2;
  group.OnClick = [&] {
    ++clicks;
    seen = group.ItemIndex();
  };
  const auto buttons = group.findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  buttons[2]->click();
  EXPECT_EQ(seen, 2);
  buttons[2]->click();
  EXPECT_EQ(clicks, 1);
  group.SetItems({"x", "y"});  // index 2 is gone
  EXPECT_EQ(group.ItemIndex(), -1);
}

TEST(RadioGroupTest, ColumnsAreFilledColumnByColumn) {
  RadioGroup group;
  group.SetItems({"a", "b", "c", "d", "e"});
  group.SetColumns(2);  // three rows: a b c | d e
  auto* grid = qobject_cast<QGridLayout*>(group.layout());
  ASSERT_NE(grid, nullptr);
  const auto buttons = group.findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 5);
  auto cellOf = [&](QWidget* w) {
    int row = -1, col = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(w), &row, &col, &rs, &cs);
    return std::pair(row, col);
  };
  EXPECT_EQ(cellOf(buttons[0]), std::pair(0, 0));
  EXPECT_EQ(cellOf(buttons[2]), std::pair(2, 0));
  EXPECT_EQ(cellOf(buttons[3]), std::pair(0, 1));
  EXPECT_EQ(cellOf(buttons[4]), std::pair(1, 1));
  group.SetItems({"1", "2", "3"});  // new items keep the columns
  const auto again = group.findChildren<QRadioButton*>();
  ASSERT_EQ(again.size(), 3);
  EXPECT_EQ(cellOf(again[2]), std::pair(0, 1));
}

TEST(TabSetTest, ChangeCanBeRefusedByCodeOrUser) {
  TabSet tabs;
  tabs.SetTabs({"CONC", "HINT", "PERS", "1", "2"});
  EXPECT_EQ(tabs.TabIndex(), 0);
  std::vector<int> asked;
  int clicks = 0;
  bool allow = true;
  tabs.OnChange = [&](int newTab, bool& allowChange) {
    asked.push_back(newTab);
    allowChange = allow;
  };
  tabs.OnClick = [&] { ++clicks; };

  tabs.SetTabIndex(2);
  EXPECT_EQ(tabs.TabIndex(), 2);
  EXPECT_EQ(tabs.currentIndex(), 2);
  tabs.setCurrentIndex(3);  // as a click on the bar does
  EXPECT_EQ(tabs.TabIndex(), 3);
  EXPECT_EQ(clicks, 2);

  allow = false;
  tabs.SetTabIndex(1);
  tabs.setCurrentIndex(4);
  EXPECT_EQ(tabs.TabIndex(), 3);
  EXPECT_EQ(tabs.currentIndex(), 3);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(asked, std::vector<int>({2, 3, 1, 4}));

  tabs.SetTabIndex(3);  // unchanged: not asked
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_THROW(tabs.SetTabIndex(5), RangeError);
}

TEST(StringGridTest, CellsRowsAndFixedRows) {
  StringGrid grid;
  grid.SetColCount(5);
  grid.SetRowCount(4);
  grid.SetFixedRows(1);
  grid.SetCells(0, 0, "Name");
  grid.SetCells(0, 2, "Peeters");
  grid.SetCells(7, 1, "outside");  // ignored
  EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Name"));
  EXPECT_EQ(grid.Cells(0, 2), QStringLiteral("Peeters"));
  EXPECT_EQ(grid.Cells(1, 1), QString());
  const auto flags = [&](int col, int row) { return grid.model()->flags(grid.model()->index(row, col)); };
  EXPECT_FALSE(flags(0, 0) & Qt::ItemIsSelectable);
  EXPECT_TRUE(flags(0, 2) & Qt::ItemIsSelectable);
  EXPECT_FALSE(flags(0, 2) & Qt::ItemIsEditable);

  int rowChanges = 0;
  grid.OnRowChanged = [&] { ++rowChanges; };
  struct Case {
    int set;
    bool ok;
    int row;
  };
  const Case cases[] = {{2, true, 2}, {0, false, 2}, {4, false, 2}, {-1, false, 2}, {3, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(grid.SetRow(c.set), c.ok);
    EXPECT_EQ(grid.Row(), c.row);
  }
  EXPECT_EQ(rowChanges, 2);

  grid.SetRowCount(2);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cells(0, 2), QString());
}

// Rows shown from a list of lines: each is split only when its cells are
// asked for, a refill keeps the current row while it is still a row (else
// the last row), the title row keeps its cells, and a cell set by hand wins
// over the line's.
TEST(StringGridTest, RowsFromLinesBehaveAsCells) {
  StringGrid grid;
  grid.SetColCount(3);
  grid.SetRowCount(1);
  grid.SetFixedRows(1);
  grid.SetCells(0, 0, "Name");
  int splits = 0;
  const auto split = [&](const QString& line) {
    ++splits;
    return line.split('*');
  };
  grid.SetRowLines(1, {"Aarts*A*1", "Bakker*B", "Zwart*Z*3*extra"}, split);
  EXPECT_EQ(splits, 0);
  EXPECT_EQ(grid.RowCount(), 4);
  struct Cell {
    int col, row;
    QString text;
  };
  const Cell cells[] = {{0, 0, "Name"}, {0, 1, "Aarts"}, {2, 1, "1"}, {2, 2, ""},
                        {2, 3, "3"},    {3, 3, ""},      {0, 4, ""},  {-1, 1, ""}};
  for (const Cell& c : cells) EXPECT_EQ(grid.Cells(c.col, c.row), c.text) << c.col << "," << c.row;
  EXPECT_EQ(grid.model()->data(grid.model()->index(2, 0)).toString(), "Bakker");

  grid.SetCells(1, 2, "edited");
  EXPECT_EQ(grid.Cells(1, 2), "edited");
  EXPECT_EQ(grid.Cells(0, 2), "Bakker");

  ASSERT_TRUE(grid.SetRow(3));
  int rowChanges = 0;
  grid.OnRowChanged = [&] { ++rowChanges; };
  grid.SetRowLines(1, {"Achter*C*4", "Aarts*A*1", "Bakker*B*2", "Zwart*Z*3"}, split);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Cells(0, 3), "Bakker");
  EXPECT_EQ(grid.Cells(1, 2), "A");  // the hand-set cell went with its list
  EXPECT_EQ(grid.Cells(0, 0), "Name");
  EXPECT_EQ(rowChanges, 0);

  grid.SetRowLines(1, {"Aarts*A*1"}, split);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(rowChanges, 1);
  grid.SetRowLines(1, {}, split);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_LT(grid.Row(), 1);  // no row of the list is current
  EXPECT_EQ(grid.Cells(0, 0), "Name");
}

// What the user does to a list, and what it selects: whatever moves the
// selection runs OnClick once, for the line the user then sees selected.
TEST(ListBoxTest, EveryWayTheSelectionMovesRunsOnClickOnceForTheSelectedLine) {
  ListBox list;
  list.resize(200, 400);  // every line in view: a page down goes to the last
  list.show();
  QCoreApplication::processEvents();
  std::vector<int> seen;  // ItemIndex at each OnClick
  list.OnClick = [&] { seen.push_back(list.ItemIndex()); };
  list.SetItems({"alpha", "bravo", "charlie", "delta", "echo"});
  EXPECT_EQ(list.ItemIndex(), -1);

  const auto key = [&](int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&list, &press);
  };
  const auto click = [&](int row) {
    const QPoint at = list.visualItemRect(list.item(row)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(list.viewport(), &event);
    }
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int index;                // ItemIndex afterwards
    std::vector<int> clicks;  // OnClick runs of the step
  };
  const Step steps[] = {
      // What the list does on getting the focus: a current line, not selected.
      {"focus", [&] { list.selectionModel()->setCurrentIndex(list.model()->index(0, 0), QItemSelectionModel::NoUpdate); },
       -1, {}},
      {"a letter", [&] { key(Qt::Key_C, "c"); }, 2, {2}},
      {"down", [&] { key(Qt::Key_Down); }, 3, {3}},
      {"end", [&] { key(Qt::Key_End); }, 4, {4}},
      {"home", [&] { key(Qt::Key_Home); }, 0, {0}},
      {"page down", [&] { key(Qt::Key_PageDown); }, 4, {4}},
      {"up", [&] { key(Qt::Key_Up); }, 3, {3}},
      {"a click", [&] { click(1); }, 1, {1}},
      {"a click on the selected line", [&] { click(1); }, 1, {1}},
      {"code", [&] { list.SetItemIndex(3); }, 3, {3}},
      {"code, the same line", [&] { list.SetItemIndex(3); }, 3, {}},
      {"code, no line", [&] { list.SetItemIndex(-1); }, -1, {}},
      {"code, past the lines", [&] { list.SetItemIndex(9); }, -1, {}},
      // The current line stayed where it was, unselected: space selects it.
      {"space", [&] { key(Qt::Key_Space, " "); }, 3, {3}},
      {"new lines", [&] { list.SetItems({"x", "y"}, 1); }, 1, {}},
      {"up on new lines", [&] { key(Qt::Key_Up); }, 0, {0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    seen.clear();
    s.act();
    EXPECT_EQ(list.ItemIndex(), s.index);
    EXPECT_EQ(seen, s.clicks);
  }
  EXPECT_EQ(list.Items(), (QStringList{"x", "y"}));
}

TEST(SpinButtonTest, UpAndDownRunTheirHandlers) {
  SpinButton spin;
  int zoom = 3;
  spin.OnUpClick = [&] { zoom = std::min(zoom + 1, 5); };
  spin.OnDownClick = [&] { zoom = std::max(zoom - 1, 1); };
  auto* up = qobject_cast<QAbstractButton*>(spin.UpButton());
  auto* down = qobject_cast<QAbstractButton*>(spin.DownButton());
  ASSERT_TRUE(up && down);
  up->click();
  up->click();
  up->click();
  EXPECT_EQ(zoom, 5);
  down->click();
  EXPECT_EQ(zoom, 4);
}

}  // namespace
}  // namespace vantrel
