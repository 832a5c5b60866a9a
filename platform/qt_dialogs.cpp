#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QFont>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace vantrel {

namespace {

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

// Room a title bar takes beside its caption: the window icon and the buttons.
constexpr int kTitleBarButtonsWidth = 160;

// The width a dialog needs for the window manager to show its whole caption
// beside the title bar's icon and buttons.
int CaptionRoom(const QWidget& dialog) {
  return dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + kTitleBarButtonsWidth;
}

// A message box fixes its size from its layout when it shows (allowing its
// caption only a little room), so a short message cut the caption to "...":
// the layout is asked for the caption's room as well.
void MakeRoomForCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(CaptionRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                1, grid->columnCount());
}

QWidget* DialogParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QColor ToQColor(int color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int FromQColor(const QColor& color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

struct ButtonMap {
  MsgButton button;
  QMessageBox::StandardButton qt;
};
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes},     {mbNo, QMessageBox::No},         {mbOK, QMessageBox::Ok},
    {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort}, {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},
};

void SetUpFileDialog(QFileDialog& dialog, const FileDialogOptions& options) {
  if (!options.title.isEmpty()) dialog.setWindowTitle(options.title);
  const QStringList filters = QtNameFilters(options.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!options.initialDir.isEmpty()) dialog.setDirectory(options.initialDir);
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
  if (!options.defaultExt.isEmpty()) dialog.setDefaultSuffix(options.defaultExt);
}

}  // namespace



QStringList QtNameFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    // A trailing "(...)" in the description would be taken by Qt as the patterns.
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    if (open > 0 && name.endsWith(QLatin1Char(')'))) name = name.left(open).trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      for (const QString& variant : {p.trimmed(), p.trimmed().toLower(), p.trimmed().toUpper()}) {
        if (!variant.isEmpty() && !patterns.contains(variant)) patterns << variant;
      }
    }
    result << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
  }
  return result;
}

int QtDialogService::MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (kind) {
    case MsgKind::Warning: icon = QMessageBox::Warning; break;
    case MsgKind::Error: icon = QMessageBox::Critical; break;
    case MsgKind::Information: icon = QMessageBox::Information; break;
    case MsgKind::Confirmation: icon = QMessageBox::Question; break;
    case MsgKind::Custom: break;
  }
  QMessageBox box(icon, MessageCaption(kind), text, QMessageBox::NoButton, DialogParent());
  for (const ButtonMap& b : kButtons) {
    if (buttons & b.button) box.addButton(b.qt);
  }
  if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
  MakeRoomForCaption(box);
  box.exec();
  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  for (const ButtonMap& b : kButtons) {
    if (b.qt == pressed) return ButtonResult(b.button);
  }
  return mrCancel;
}

void QtDialogService::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, DialogParent());
  MakeRoomForCaption(box);
  box.exec();
}

std::optional<QString> QtDialogService::InputQuery(const QString& caption, const QString& prompt,
                                                   const QString& value) {
  bool ok = false;
  QString text = QInputDialog::getText(DialogParent(), caption, prompt, QLineEdit::Normal, value, &ok);
  if (!ok) return std::nullopt;
  return text;
}

QString QtDialogService::OpenFile(const FileDialogOptions& options) {
  QFileDialog dialog(DialogParent());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  SetUpFileDialog(dialog, options);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString QtDialogService::SaveFile(const FileDialogOptions& options) {
  QFileDialog dialog(DialogParent());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The commands ask about an existing file themselves, in their own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  SetUpFileDialog(dialog, options);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString QtDialogService::SelectFolder(const QString& caption, const QString& initialDir) {
  return QFileDialog::getExistingDirectory(DialogParent(), caption, initialDir);
}

std::optional<int> QtDialogService::ChooseColor(int initial) {
  const QColor chosen = QColorDialog::getColor(ToQColor(initial), DialogParent());
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

std::optional<FontChoice> QtDialogService::ChooseFont(const FontChoice& initial) {
  // The original's font dialog also picks the colour; Qt's does not, so a
  // colour button sits under it.
  QDialog dialog(DialogParent());
  auto* layout = new QVBoxLayout(&dialog);
  QFont font(initial.name, initial.size);
  font.setBold(initial.style & kFontBold);
  font.setItalic(initial.style & kFontItalic);
  font.setUnderline(initial.style & kFontUnderline);
  font.setStrikeOut(initial.style & kFontStrikeOut);
  auto* fontPicker = new QFontDialog(font, &dialog);
  fontPicker->setWindowFlags(Qt::Widget);
  fontPicker->setOptions(QFontDialog::NoButtons);
  // Escape or Enter in the picker would close the picker alone and leave an
  // empty dialog behind: they answer for the whole dialog.
  QObject::connect(fontPicker, &QDialog::accepted, &dialog, &QDialog::accept);
  QObject::connect(fontPicker, &QDialog::rejected, &dialog, &QDialog::reject);
  layout->addWidget(fontPicker);
  // The toolkit's own words, so they follow the interface's language.
  dialog.setWindowTitle(fontPicker->windowTitle());
  int color = initial.color;
  auto* colorRow = new QHBoxLayout;
  auto* colorButton = new QPushButton(QColorDialog().windowTitle() + QStringLiteral("..."), &dialog);
  auto* swatch = new QLabel(&dialog);
  swatch->setFixedSize(40, 20);
  auto paintSwatch = [&] {
    swatch->setStyleSheet(QStringLiteral("background:%1").arg(ToQColor(color).name()));
  };
  paintSwatch();
  QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
    const QColor c = QColorDialog::getColor(ToQColor(color), &dialog);
    if (c.isValid()) {
      color = FromQColor(c);
      paintSwatch();
    }
  });
  colorRow->addWidget(colorButton);
  colorRow->addWidget(swatch);
  colorRow->addStretch();
  layout->addLayout(colorRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QFont chosen = fontPicker->currentFont();
  FontChoice result;
  result.name = chosen.family();
  result.size = chosen.pointSize() > 0 ? chosen.pointSize() : initial.size;
  result.color = color;
  result.style = (chosen.bold() ? kFontBold : 0) | (chosen.italic() ? kFontItalic : 0) |
                 (chosen.underline() ? kFontUnderline : 0) | (chosen.strikeOut() ? kFontStrikeOut : 0);
  return result;
}

std::optional<int> QtDialogService::PrinterSetup(const QStringList& printers, int current) {
  if (printers.isEmpty()) return std::nullopt;
  const int preset = current >= 0 && current < printers.size() ? current : 0;
  QInputDialog input(DialogParent());
  input.setWindowTitle(PrinterSetupCaption());
  input.setLabelText(PrinterSetupLabel());
  input.setComboBoxItems(printers);
  input.setComboBoxEditable(false);
  input.setTextValue(printers[preset]);
  // Wide enough for the window manager to show the whole caption beside its
  // buttons: a narrow choice would cut the longer languages' captions.
  // The dialog's layout fixes its size from its contents, so the list is widened.
  for (QComboBox* list : input.findChildren<QComboBox*>()) list->setMinimumWidth(CaptionRoom(input));
  if (input.exec() != QDialog::Accepted) return std::nullopt;
  const QString chosen = input.textValue();
  const int index = static_cast<int>(printers.indexOf(chosen));
  if (index < 0) return std::nullopt;
  return index;
}


}  // namespace vantrel
