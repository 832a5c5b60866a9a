#include "platform/controls.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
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
  buttons_->setExclusive(true);
  connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id != itemIndex_) Select(id);
  });
}

void RadioGroup::SetItems(const QStringList& items) {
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
  const int rows = std::max(1, (count + columns_ - 1) / columns_);
  for (int i = 0; i < count; ++i) {
    QAbstractButton* b = buttons_->button(i);
    layout_->removeWidget(b);
    layout_->addWidget(b, i % rows, i / rows);
  }
}

void RadioGroup::SetItemIndex(int index) {
  index = std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
  if (index == itemIndex_) return;
  Select(index);
}

void RadioGroup::Select(int index) {
  itemIndex_ = index;
  {
    const QSignalBlocker block(buttons_);
    if (index < 0) {
      buttons_->setExclusive(false);
      for (QAbstractButton* b : buttons_->buttons()) b->setChecked(false);
      buttons_->setExclusive(true);
    } else {
      buttons_->button(index)->setChecked(true);
    }
  }
  if (index >= 0) RunGuarded(OnClick);
}

// ---- CheckBox ----

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  connect(this, &QCheckBox::toggled, this, [this] { RunGuarded(OnClick); });
}

// ---- StringGrid ----

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row == lastRow_) return;
    lastRow_ = row;
    RunGuarded(OnRowChanged);
  });
}

QTableWidgetItem* StringGrid::Item(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
    StyleCell(col, row);
  }
  return it;
}

void StringGrid::StyleCell(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) return;
  const bool fixed = row < fixedRows_ || col < fixedCols_;
  Qt::ItemFlags flags = Qt::ItemIsEnabled;
  if (!fixed) {
    flags |= Qt::ItemIsSelectable;
    if (editable_) flags |= Qt::ItemIsEditable;
  }
  it->setFlags(flags);
  it->setBackground(fixed ? palette().button() : QBrush());
}

QString StringGrid::Cells(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void StringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  Item(col, row)->setText(text);
}

void StringGrid::SetColCount(int count) { setColumnCount(std::max(count, 0)); }
void StringGrid::SetRowCount(int count) { setRowCount(std::max(count, 0)); }

void StringGrid::SetFixedRows(int count) {
  fixedRows_ = std::max(count, 0);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(c, r);
}

void StringGrid::SetFixedCols(int count) {
  fixedCols_ = std::max(count, 0);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(c, r);
}

void StringGrid::SetEditable(bool editable) {
  editable_ = editable;
  setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(c, r);
}

int StringGrid::Row() const { return currentRow(); }
int StringGrid::Col() const { return currentColumn(); }

bool StringGrid::SetRow(int row) {
  if (row < fixedRows_ || row >= rowCount()) return false;
  int col = std::max(currentColumn(), fixedCols_);
  if (col >= columnCount()) col = columnCount() - 1;
  if (col < 0) return false;
  // The cell needs an item to be selectable.
  Item(col, row);
  setCurrentCell(row, col);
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
    const QSignalBlocker block(this);
    while (count() > 0) removeTab(0);
    for (const QString& t : tabs) addTab(t);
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
  if (OnChange) RunGuarded([&] { OnChange(index, allow); });
  if (!allow) return;
  tabIndex_ = index;
  {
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
    setCurrentIndex(tabIndex_);
    return;
  }
  tabIndex_ = index;
  RunGuarded(OnClick);
}

// ---- PictureSurface ----

PictureSurface::PictureSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureSurface::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PictureSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

void PictureSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RunGuarded(OnResize);
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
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
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  connect(up, &QToolButton::clicked, this, [this] { RunGuarded(OnUpClick); });
  connect(down, &QToolButton::clicked, this, [this] { RunGuarded(OnDownClick); });
  up_ = up;
  down_ = down;
}

}  // namespace vantrel
