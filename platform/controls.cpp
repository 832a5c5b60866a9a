/*
 * Implements the widget wrappers declared in controls.h on top of Qt widgets. Each one turns Qt
 * signals or event overrides into its std::function handlers, always called through RunGuarded.
 * Signal blockers keep selection changes made by the code from re-entering those handlers. The
 * model behind StringGrid keeps cells set one by one in a hash keyed by place and holds a run of
 * rows as unsplit lines, with a one-line cache of the last split. RadioGroup can either let a grid
 * layout place its buttons or place them by hand, level with outside widgets it watches through an
 * event filter.
 */
#include "platform/controls.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHash>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleFactory>
#include <QLineEdit>
#include <QLabel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/event_barrier.h"

namespace vantrel {

// ---- RadioGroup ----

RadioGroup::RadioGroup(QWidget* parent) : RadioGroup(QString(), parent) {}

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), layout_(new QGridLayout(this)) {
  // Opaque, as the original's group is: over a window's drawing (the
  // recording window's traces) the traces must not show through it.
  setAutoFillBackground(true);
  // Exclusive, so checking one button unchecks the others; Select has to lift this for a moment to
  // clear them all.
  buttons_->setExclusive(true);
  // Only a click on an item other than the selected one goes through Select, so clicking the
  // checked button again does not run OnClick.
  connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id != itemIndex_) Select(id);
  });
}

void RadioGroup::SetItems(const QStringList& items) {
  // The old buttons are removed from the group before deletion, so the group's ids never point at
  // deleted buttons and the new buttons can reuse ids 0 .. n - 1.
  for (QAbstractButton* b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  items_ = items;
  for (int i = 0; i < items_.size(); ++i) {
    auto* b = new QRadioButton(items_[i], this);
    buttons_->addButton(b, i);
  }
  LayOut();
  // An index past the new list becomes -1 without running OnClick; an index still in range is only
  // re-checked, with signals blocked, so OnClick does not run either.
  if (itemIndex_ >= items_.size()) itemIndex_ = -1;
  if (itemIndex_ >= 0) {
    const QSignalBlocker block(buttons_);
    buttons_->button(itemIndex_)->setChecked(true);
  }
}

void RadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  LayOut();
}

void RadioGroup::LayOut() {
  const int count = static_cast<int>(items_.size());
  // Rows per column, rounded up: 5 items in 2 columns give 3 rows, so items 0-2 fill column 0 and
  // items 3-4 fill column 1.
  const int rows = std::max(1, (count + columns_ - 1) / columns_);
  for (int i = 0; i < count; ++i) {
    QAbstractButton* b = buttons_->button(i);
    layout_->removeWidget(b);
    // With aligned rows the buttons stay out of the layout, which would otherwise move them back
    // over the hand-placed geometry.
    if (rows_.empty()) layout_->addWidget(b, i % rows, i / rows);
  }
  if (rows_.empty()) return;
  // Placed by hand: the layout keeps only the group's width.
  int widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, buttons_->button(i)->sizeHint().width());
  // The minimum width covers the widest button plus both the layout's and the frame's side
  // margins, so no item is clipped when the buttons are placed by hand.
  const QMargins margins = layout_->contentsMargins() + contentsMargins();
  setMinimumWidth(widest + margins.left() + margins.right());
  PlaceAlignedItems();
}

void RadioGroup::AlignItemsWith(const std::vector<QWidget*>& rows) {
  // Filters on the previous rows are removed first; QPointer skips any row already destroyed.
  for (const QPointer<QWidget>& row : rows_) {
    if (row) row->removeEventFilter(this);
  }
  rows_.assign(rows.begin(), rows.end());
  // The group now hears each row's moves, resizes and shows, and re-places the buttons to follow
  // them.
  for (QWidget* row : rows) row->installEventFilter(this);
  LayOut();
}

QMargins RadioGroup::RowsMargins() {
  // The frame margins depend on the style, which may only be applied at polish time, so polishing
  // comes first.
  ensurePolished();
  const QMargins frame = contentsMargins();
  return {0, frame.top(), 0, frame.bottom()};
}

void RadioGroup::PlaceAlignedItems() {
  const int left = layout_->contentsMargins().left() + contentsMargins().left();
  // Items beyond the rows given, and rows beyond the items, are left alone.
  for (int i = 0; i < static_cast<int>(items_.size()) && i < static_cast<int>(rows_.size()); ++i) {
    QWidget* row = rows_[static_cast<size_t>(i)];
    // Mapping goes through the common top-level window, which only works while the row is in the
    // same window as the group.
    if (row == nullptr || row->window() != window()) continue;
    QAbstractButton* b = buttons_->button(i);
    const QSize size = b->sizeHint();
    // The vertical middle of the row, carried into the group's own coordinates, becomes the
    // button's centre: a row at window y 100 and 20 high, with the group at window y 60, gives
    // middle 50.
    const int middle = mapFrom(window(), row->mapTo(window(), QPoint(0, row->height() / 2))).y();
    b->setGeometry(left, middle - size.height() / 2, size.width(), size.height());
  }
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  // Any of these changes to a watched row can shift its middle relative to the group.
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
    PlaceAlignedItems();
  }
  return QGroupBox::eventFilter(watched, event);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  if (!rows_.empty()) PlaceAlignedItems();
}

void RadioGroup::moveEvent(QMoveEvent* event) {
  QGroupBox::moveEvent(event);
  if (!rows_.empty()) PlaceAlignedItems();
}

void RadioGroup::SetItemIndex(int index) {
  // Out-of-range values collapse to -1, so setting 7 on a three-item group clears the selection
  // just as -1 does.
  if (index < 0 || index >= items_.size()) index = -1;
  if (index == itemIndex_) return;
  Select(index);
}

void RadioGroup::Select(int index) {
  itemIndex_ = index;
  {
    const QSignalBlocker block(buttons_);
    if (index < 0) {
      // An exclusive group keeps one button checked, so exclusivity is lifted while all of them
      // are unchecked.
      buttons_->setExclusive(false);
      for (QAbstractButton* b : buttons_->buttons()) b->setChecked(false);
      buttons_->setExclusive(true);
    } else {
      buttons_->button(index)->setChecked(true);
    }
  }
  // Clearing to none runs nothing; OnClick follows only a selection of an item.
  if (index >= 0) RunGuarded(OnClick);
}

// ---- CheckBox ----

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  // Opaque over a drawing, as a radio group is, in the colour of the window
  // or panel it stands on (a button's own role would be the button face).
  setBackgroundRole(QPalette::Window);
  // Together with the Window role this paints the window colour behind the box.
  setAutoFillBackground(true);
  // toggled fires for changes made by code as well as by clicks, so OnClick follows every change
  // of Checked.
  connect(this, &QCheckBox::toggled, this, [this] { RunGuarded(OnClick); });
}

// ---- StringGrid ----

// The cells of the grid: the ones set one by one, keyed by place, and a run
// of lines that become rows when shown. The split of the last line asked for
// is kept, since a row is shown cell by cell.
class StringGrid::Model : public QAbstractTableModel {
 public:
  explicit Model(StringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

  // A flat table: only the invisible root has rows and columns.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : cols_;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return Text(index.column(), index.row());
      case Qt::BackgroundRole:
        // Fixed cells take the button brush so they read as headers.
        if (Fixed(index.column(), index.row())) return grid_->palette().button();
        return {};
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // Fixed cells can be neither selected nor edited; the rest can be edited only while the grid
    // is editable.
    if (!Fixed(index.column(), index.row())) {
      flags |= Qt::ItemIsSelectable;
      if (grid_->editable_) flags |= Qt::ItemIsEditable;
    }
    return flags;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    SetText(index.column(), index.row(), value.toString());
    return true;
  }

  QString Text(int col, int row) const {
    // Set cells come before lines, so a cell set inside the line rows hides what its line would
    // show.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return {};
    const auto it = cells_.constFind(Key(col, row));
    if (it != cells_.constEnd()) return *it;
    // Row to line: with firstLineRow_ 1, row 4 reads lines_[3].
    const int line = row - firstLineRow_;
    if (line < 0 || line >= lineCount_) return {};
    if (line != splitLine_) {
      // Only the last split is cached, so showing a row cell by cell splits its line once rather
      // than once per column.
      splitCells_ = split_(lines_[line]);
      splitLine_ = line;
    }
    return col < splitCells_.size() ? splitCells_[col] : QString();
  }

  void SetText(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    // Inserting at an existing key replaces the text that was there.
    cells_.insert(Key(col, row), text);
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
  }

  // Rows go and come the way the table widget's did: the view keeps its
  // current row while it exists and moves it up when it goes.
  void SetRows(int count) {
    count = std::max(count, 0);
    if (count < rows_) {
      beginRemoveRows(QModelIndex(), count, rows_ - 1);
      rows_ = count;
      DropCellsFrom(count);
      // Lines past the new last row stop being read: with firstLineRow_ 1 and 100 lines,
      // SetRows(50) leaves 49.
      lineCount_ = std::clamp(rows_ - firstLineRow_, 0, lineCount_);
      endRemoveRows();
    } else if (count > rows_) {
      beginInsertRows(QModelIndex(), rows_, count - 1);
      rows_ = count;
      endInsertRows();
    }
  }

  void SetColumns(int count) {
    count = std::max(count, 0);
    if (count < cols_) {
      beginRemoveColumns(QModelIndex(), count, cols_ - 1);
      cols_ = count;
      for (auto it = cells_.begin(); it != cells_.end();) {
        // Cells in removed columns are dropped, so growing the columns again brings back empty
        // cells.
        it = ColOf(it.key()) >= count ? cells_.erase(it) : std::next(it);
      }
      endRemoveColumns();
    } else if (count > cols_) {
      beginInsertColumns(QModelIndex(), cols_, count - 1);
      cols_ = count;
      endInsertColumns();
    }
  }

  void SetLines(int firstRow, const QStringList& lines, LineSplitter split) {
    firstRow = std::max(firstRow, 0);
    DropCellsFrom(firstRow);
    // While the rows change, Text reads no line of the old list under the new numbering.
    lineCount_ = 0;
    // The row count is capped so firstRow plus the number of lines cannot pass INT_MAX.
    SetRows(firstRow + static_cast<int>(std::min<qsizetype>(lines.size(), INT_MAX - firstRow)));
    lines_ = lines;
    split_ = std::move(split);
    firstLineRow_ = firstRow;
    lineCount_ = rows_ - firstRow;
    // The cached split belongs to the old list, so it is discarded.
    splitLine_ = -1;
    // Rows kept across the change may now show other text, so every cell is reported changed.
    AllChanged();
  }

  void AllChanged() {
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  }

 private:
  // Row in the high 32 bits, column in the low: column 2, row 5 gives 0x0000000500000002.
  static quint64 Key(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
  static int RowOf(quint64 key) { return int(key >> 32); }
  static int ColOf(quint64 key) { return int(key & 0xFFFFFFFFu); }
  // Read live from the grid, so a change to the fixed counts needs AllChanged to repaint.
  bool Fixed(int col, int row) const { return row < grid_->fixedRows_ || col < grid_->fixedCols_; }

  void DropCellsFrom(int row) {
    for (auto it = cells_.begin(); it != cells_.end();) {
      it = RowOf(it.key()) >= row ? cells_.erase(it) : std::next(it);
    }
  }

  StringGrid* grid_;
  int rows_ = 0;
  int cols_ = 0;
  QHash<quint64, QString> cells_;
  QStringList lines_;
  LineSplitter split_;
  int firstLineRow_ = 0;
  int lineCount_ = 0;
  // Mutable because Text, which is const, fills the cache.
  mutable int splitLine_ = -1;
  mutable QStringList splitCells_;
};

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new Model(this)) {
  setModel(model_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Plain scroll bars: the default style draws each bar with gradient fills
  // that it splits over worker threads, and waking them cost ~0.6 ms a bar at
  // every paint, a third of the main window's first paint with its 10,000-row
  // grid and again at every step of scrolling it.
  static QStyle* const plainBars = QStyleFactory::create(QStringLiteral("Windows"));
  // The style is created once and shared by all grids; without it the bars keep the default style.
  if (plainBars != nullptr) {
    horizontalScrollBar()->setStyle(plainBars);
    verticalScrollBar()->setStyle(plainBars);
  }
  // Read-only until SetEditable turns editing on.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { CurrentChanged(current.row()); });
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit cellClicked(index.row(), index.column()); });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit cellDoubleClicked(index.row(), index.column()); });
}

StringGrid::~StringGrid() = default;

void StringGrid::CurrentChanged(int row) {
  // Moving to another column in the same row does not run OnRowChanged.
  if (row == lastRow_) return;
  lastRow_ = row;
  RunGuarded(OnRowChanged);
}

QString StringGrid::Cells(int col, int row) const { return model_->Text(col, row); }

void StringGrid::SetCells(int col, int row, const QString& text) { model_->SetText(col, row, text); }

void StringGrid::SetRowLines(int firstRow, const QStringList& lines, LineSplitter split) {
  model_->SetLines(firstRow, lines, std::move(split));
}

int StringGrid::ColCount() const { return model_->columnCount(); }
int StringGrid::RowCount() const { return model_->rowCount(); }
void StringGrid::SetColCount(int count) { model_->SetColumns(count); }
void StringGrid::SetRowCount(int count) { model_->SetRows(count); }

void StringGrid::SetFixedRows(int count) {
  fixedRows_ = std::max(count, 0);
  // Fixed counts change the background and flags of cells, so everything is refreshed.
  model_->AllChanged();
}

void StringGrid::SetFixedCols(int count) {
  fixedCols_ = std::max(count, 0);
  model_->AllChanged();
}

void StringGrid::SetEditable(bool editable) {
  editable_ = editable;
  setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  model_->AllChanged();
}

int StringGrid::Row() const { return currentIndex().row(); }
int StringGrid::Col() const { return currentIndex().column(); }

bool StringGrid::SetRow(int row) {
  if (row < fixedRows_ || row >= RowCount()) return false;
  // The column is kept but moved out of the fixed columns: current column 0 with one fixed column
  // gives 1.
  int col = std::max(Col(), fixedCols_);
  if (col >= ColCount()) col = ColCount() - 1;
  // No column to select, such as a grid with no columns: nothing changes.
  if (col < 0) return false;
  setCurrentIndex(model_->index(row, col));
  return true;
}

// ---- TabSet ----

TabSet::TabSet(QWidget* parent) : QTabBar(parent) {
  connect(this, &QTabBar::currentChanged, this, [this](int index) { Changed(index); });
}

QStringList TabSet::Tabs() const {
  QStringList tabs;
  for (int i = 0; i < count(); ++i) tabs << tabText(i);
  return tabs;
}

void TabSet::SetTabs(const QStringList& tabs) {
  {
    // Blocked, so removing and adding tabs does not reach Changed and runs neither OnChange nor
    // OnClick.
    const QSignalBlocker block(this);
    while (count() > 0) removeTab(0);
    for (const QString& t : tabs) addTab(t);
    // The kept index is clamped to the last tab; with no tabs left it becomes -1.
    if (tabIndex_ >= count()) tabIndex_ = count() - 1;
    // The bar selects its first tab by itself; the index follows what it shows.
    if (tabIndex_ < 0) tabIndex_ = currentIndex();
    setCurrentIndex(tabIndex_);
  }
}

void TabSet::SetTabIndex(int index) {
  if (index < -1 || index >= count()) {
    throw RangeError(QStringLiteral("Tab index out of range"));
  }
  if (index == tabIndex_) return;
  bool allow = true;
  // OnChange sees the new index while tabIndex_ still holds the old one; an answer of no leaves
  // everything as it was.
  if (OnChange) RunGuarded([&] { OnChange(index, allow); });
  if (!allow) return;
  tabIndex_ = index;
  {
    // Blocked, so Changed does not ask OnChange a second time for the same switch.
    const QSignalBlocker block(this);
    setCurrentIndex(index);
  }
  RunGuarded(OnClick);
}

void TabSet::Changed(int index) {
  // The bar has switched already (a click or a key); ask, and switch back
  // when the answer is no.
  if (index == tabIndex_) return;
  bool allow = true;
  if (OnChange) RunGuarded([&] { OnChange(index, allow); });
  if (!allow) {
    const QSignalBlocker block(this);
    // Switching back is blocked so it does not ask again.
    setCurrentIndex(tabIndex_);
    return;
  }
  tabIndex_ = index;
  RunGuarded(OnClick);
}

// ---- PictureSurface ----

PictureSurface::PictureSurface(QWidget* parent) : QWidget(parent) {
  // paintEvent covers the whole rect, so Qt does not need to clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureSurface::ShowCanvas(const ImageCanvas* canvas) {
  canvas_ = canvas;
  update();
}

void PictureSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // White fills whatever the image does not cover when the surface is larger than the canvas.
  painter.fillRect(rect(), Qt::white);
  if (canvas_ != nullptr) painter.drawImage(0, 0, canvas_->Pixels());
}

void PictureSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RunGuarded(OnResize);
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
  // The floating event position is rounded to whole pixels in the surface's coordinates.
  const QPoint p = event->position().toPoint();
  const Qt::MouseButton button = event->button();
  if (OnMouseDown) RunGuarded([&] { OnMouseDown(button, p.x(), p.y()); });
}

// ---- SpinButton ----

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    // Auto-repeat sends clicked again and again while the button is held, and each one runs the
    // handler.
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  connect(up, &QToolButton::clicked, this, [this] { RunGuarded(OnUpClick); });
  connect(down, &QToolButton::clicked, this, [this] { RunGuarded(OnDownClick); });
  up_ = up;
  down_ = down;
}

// ---- ListBox ----

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Every selection change goes to SelectionMoved, whether it came from the mouse, the keyboard or
  // code.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionMoved(); });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    // The press that began this click left the selection where it was: a
    // click on the selected line, which runs OnClick again.
    if (moves_ == movesAtPress_ && index.isValid() && index.row() == ItemIndex()) RunGuarded(OnClick);
  });
}

QStringList ListBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items << item(i)->text();
  return items;
}

void ListBox::SetItems(const QStringList& items, int selected) {
  // The previous value is restored even if a call throws, so a nested SetItems leaves the outer
  // call quiet.
  const bool wasQuiet = std::exchange(quiet_, true);
  const auto restore = qScopeGuard([&] { quiet_ = wasQuiet; });
  // Clearing empties the selection, and SelectionMoved then forgets the line it last announced.
  clear();
  addItems(items);
  SetItemIndex(selected);
}

int ListBox::ItemIndex() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  // Single selection, so the first selected index is the only one.
  return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::SetItemIndex(int index) {
  if (index < 0 || index >= count()) {
    clearSelection();
    return;
  }
  // ClearAndSelect both makes the row current and selects it, unlike the focus-only current row,
  // which is never selected.
  setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  // Recorded before the base handler, since the press itself may move the selection.
  movesAtPress_ = moves_;
  QListWidget::mousePressEvent(event);
}

void ListBox::SelectionMoved() {
  const int row = ItemIndex();
  if (row < 0) {
    announced_ = QPersistentModelIndex();
    return;
  }
  const QModelIndex selected = model()->index(row, 0);
  // The same line still selected, perhaps renumbered by lines added above it, is not a move.
  if (selected == announced_) return;
  announced_ = selected;
  ++moves_;
  if (!quiet_) RunGuarded(OnClick);
}

QLabel* PlaceLabel(const QString& name, const QString& text, QWidget* parent, const QRect& bounds) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(bounds);
  return label;
}

QLineEdit* PlaceEdit(const QString& name, QWidget* parent, const QRect& bounds) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(bounds);
  return edit;
}

QPushButton* PlaceButton(const QString& name, const QString& text, QWidget* parent, const QRect& bounds) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(bounds);
  // Not auto-default, so focusing the button does not make it the one Enter presses.
  button->setAutoDefault(false);
  return button;
}

}  // namespace vantrel
