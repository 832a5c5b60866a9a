#pragma once
// Thin helpers over Qt widgets, only where the original's control behaves
// differently in a way the windows rely on. Their handlers run through the
// event barrier.

#include <functional>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

#include "platform/canvas.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;

namespace vantrel {

// A group of radio buttons with ItemIndex (-1: none selected). It paints its
// background (the parent's window colour), as a check box does. OnClick runs
// whenever ItemIndex changes to an item, whether the user clicked it or code
// set it; setting -1 clears the selection without a click.
//
// A value the group has no item for selects none: a window that shows a
// stored setting here and stores the item on OK keeps a value it cannot show
// when the user chooses nothing, rather than store an item nobody chose.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit RadioGroup(QWidget* parent = nullptr);
  explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

  QStringList Items() const { return items_; }
  // Rebuilds the buttons; the selection stays when it is still an item.
  void SetItems(const QStringList& items);
  int ItemIndex() const { return itemIndex_; }
  // An index outside 0 .. count - 1 selects none (-1).
  void SetItemIndex(int index);
  // Items are laid out in this many columns, filled column by column (one
  // column unless set).
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  // Keeps item i level with rows[i], the control beside the group that the
  // item chooses (an edit box of a directory or a user), wherever layouts
  // place the group and the rows; the items then stand in one column. Their
  // own spacing would drift from the rows' and leave an item between two rows.
  void AlignItemsWith(const std::vector<QWidget*>& rows);
  // The margins for the layout of those rows, when it stands beside the
  // group as high as the group: the items then stay inside the group's frame
  // and below its title.
  QMargins RowsMargins();

  std::function<void()> OnClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void Select(int index);

  QStringList items_;
  void LayOut();
  void PlaceAlignedItems();
  std::vector<QPointer<QWidget>> rows_;

  int itemIndex_ = -1;
  int columns_ = 1;
  QButtonGroup* buttons_;
  QGridLayout* layout_;
};

// A check box whose OnClick runs when Checked changes, also when code
// changes it.
class CheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr);

  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }

  std::function<void()> OnClick;
};

// A grid of text cells addressed (column, row), the first FixedRows rows and
// FixedCols columns being fixed (headers, not selectable). Row is the
// current row.
//
// The grid is a view over its own model: cells set one by one are kept
// apart, and a run of rows can be a list of lines that are split into their
// cells only when shown or asked for (SetRowLines), so a list of many
// thousands of rows costs no more than the list itself.
class StringGrid : public QTableView {
  Q_OBJECT

 public:
  // Splits one line into the cells of its row, first column first.
  using LineSplitter = std::function<QStringList(const QString& line)>;

  explicit StringGrid(QWidget* parent = nullptr);
  ~StringGrid() override;

  QString Cells(int col, int row) const;
  // Cells outside the grid are ignored.
  void SetCells(int col, int row, const QString& text);

  // Shows lines from row firstRow on, one row per line, split by split when
  // shown; the grid then has firstRow + lines.size() rows. Cells of rows
  // after the fixed ones that were set before are dropped, the fixed rows
  // keep theirs. The current row stays where it was while it is still a row
  // (else the last row becomes current). The list is shared, not copied.
  void SetRowLines(int firstRow, const QStringList& lines, LineSplitter split);

  int ColCount() const;
  void SetColCount(int count);
  int RowCount() const;
  void SetRowCount(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);
  int ColWidth(int col) const { return columnWidth(col); }
  void SetColWidth(int col, int width) { setColumnWidth(col, width); }
  // Editable cells (off by default, as in the original).
  void SetEditable(bool editable);

  // The current row; -1 while there is none.
  int Row() const;
  // Selects a row that is not fixed, keeping the current column. Another
  // row number leaves the selection as it is and returns false.
  bool SetRow(int row);
  int Col() const;

  // Runs when the current cell moves to another row.
  std::function<void()> OnRowChanged;

 signals:
  void cellClicked(int row, int column);
  void cellDoubleClicked(int row, int column);

 private:
  class Model;
  friend class Model;
  void CurrentChanged(int row);

  Model* model_;
  int fixedRows_ = 0;
  int fixedCols_ = 0;
  bool editable_ = false;
  int lastRow_ = -1;
};

// A row of tabs that asks before it changes: OnChange(newTab, allow) may
// set allow to false, and the tab stays. After a change OnClick runs. Both
// run whether the user or code changes TabIndex.
class TabSet : public QTabBar {
  Q_OBJECT

 public:
  explicit TabSet(QWidget* parent = nullptr);

  QStringList Tabs() const;
  void SetTabs(const QStringList& tabs);
  int TabIndex() const { return tabIndex_; }
  // Throws RangeError for an index outside -1 .. count - 1.
  void SetTabIndex(int index);

  std::function<void(int newTab, bool& allowChange)> OnChange;
  std::function<void()> OnClick;

 private:
  void Changed(int index);

  int tabIndex_ = -1;
  bool settingTabs_ = false;
};

// The client area of a window that draws into an image: shows what the
// window's canvas holds at each paint (never a copy of it) over white, and passes its resizes and mouse presses (in its own
// coordinates) to the window through the event barrier.
class PictureSurface : public QWidget {
  Q_OBJECT

 public:
  explicit PictureSurface(QWidget* parent = nullptr);

  // The canvas to show (nullptr: none). It must outlive the surface or be
  // taken back first.
  void ShowCanvas(const ImageCanvas* canvas);

  std::function<void()> OnResize;
  std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const ImageCanvas* canvas_ = nullptr;
};

// Two small arrow buttons; holding one repeats its click.
class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);

  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;

  // The button widgets, for tests and placement.
  QWidget* UpButton() const { return up_; }
  QWidget* DownButton() const { return down_; }

 private:
  QWidget* up_;
  QWidget* down_;
};

// A list of text lines with at most one selected line, ItemIndex (-1: none).
// OnClick runs whenever the selection moves to a line, whatever moved it: a
// mouse click, the arrow keys, Home/End, PageUp/PageDown, a typed letter, or
// code (SetItemIndex, setCurrentRow); a click on the line already selected
// runs it again. So a window that acts on "the line clicked" always acts on
// the line the user sees selected. The current line the list takes by itself
// when it gets the focus is not selected, and runs nothing.
class ListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent = nullptr);

  QStringList Items() const;
  // Replaces the lines and selects `selected` (-1 or a row past them: none)
  // without running OnClick: for a window that shows in the list what it
  // already holds.
  void SetItems(const QStringList& items, int selected = -1);
  int ItemIndex() const;
  // Selects a line (OnClick runs when the selection moves); -1 or a row past
  // the lines selects none.
  void SetItemIndex(int index);

  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void SelectionMoved();

  // The selected line OnClick last ran for; it follows its line when lines
  // come and go above it.
  QPersistentModelIndex announced_;
  bool quiet_ = false;
  // Selection moves so far, and their count when the mouse was last pressed:
  // a click whose press moved the selection has run OnClick already.
  int moves_ = 0;
  int movesAtPress_ = 0;
};

// Named controls placed where a designed window puts them; the object name is
// the one the window's handlers and text table use. The button never becomes
// the default button on focus (Enter stays with the window).
QLabel* PlaceLabel(const QString& name, const QString& text, QWidget* parent, const QRect& bounds);
QLineEdit* PlaceEdit(const QString& name, QWidget* parent, const QRect& bounds);
QPushButton* PlaceButton(const QString& name, const QString& text, QWidget* parent, const QRect& bounds);

}  // namespace vantrel
