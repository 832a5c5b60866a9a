/*
 * Builds and runs the window both long-recording PDF exports share. The constructor makes, names,
 * lays out and wires the controls. FormCreate reads the PDF settings into settings_ and resets the
 * name, password and progress fields. FormActivate fills the part list once and redraws the
 * preview, and the colour and pen handlers call it again after each change. The export button
 * packs the fields into a request and a choice, runs ExportLongPdf with a pair of progress
 * callbacks, and closes only when ShowPdfExportOutcome returns true.
 */
#include "output/long_pdf_form.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/apply_localisation.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "output/pdf_preview.h"
#include "output/pdf_texts.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// The preview's size in pixels, used for both PaintBox1 and its canvas so the two match.
constexpr int kPreviewWidth = 337;
constexpr int kPreviewHeight = 241;

// Every button this window makes has autoDefault off, so focusing one does not make it the default
// button that Qt gives focused push buttons in dialogs.
QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TLongPdfForm::TLongPdfForm(AppState& state, LongPdfLayout layout, const char* className, QWidget* parent)
    : TForm(parent), state_(state), layout_(layout) {
  // The caller's class name becomes the object name, so each of the two windows has its own name.
  setObjectName(QLatin1String(className));
  // Both windows carry the condensed window's caption.
  SetCaption(QStringLiteral("Print PDF Condens"));

  ListBox1 = new QListWidget(this);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setMinimumWidth(170);  // "COMPLET ( only 10 SEC )" whole
  Vooruit = new QProgressBar(this);
  Vooruit->setTextVisible(false);
  PaintBox1 = new PictureSurface(this);
  PaintBox1->setFixedSize(kPreviewWidth, kPreviewHeight);
  preview_ = std::make_unique<ImageCanvas>(kPreviewWidth, kPreviewHeight);
  PaintBox1->ShowCanvas(preview_.get());

  PrintSpeedButton = Button(layout == LongPdfLayout::Condens ? QStringLiteral("&Print PDF Condens")
                                                             : QStringLiteral("&Print PDF Averages"),
                            this);
  Label1 = new QLabel(QStringLiteral("Filename"), this);
  Edit1 = new QLineEdit(this);
  PassWordCheckBox = new CheckBox(QStringLiteral("PassWord :"), this);
  PassWordEdit = new QLineEdit(this);
  PassWordEdit->setEchoMode(QLineEdit::Password);
  Label1->setBuddy(Edit1);
  GridColorButton = Button(QStringLiteral("GridColor"), this);
  GridDikteButton = Button(QStringLiteral("Pen"), this);
  SignalColorButton = Button(QStringLiteral("SignalColor"), this);
  SignalDikteButton = Button(QStringLiteral("Pen"), this);
  CancelBitBtn = Button(QString(), this);
  QuitBitBtn = Button(QStringLiteral("Quit"), this);
  extraPanel_ = new QWidget(this);

  const std::pair<QObject*, const char*> names[] = {
      {ListBox1, "ListBox1"},           {Vooruit, "Vooruit"},
      {PaintBox1, "PaintBox1"},         {PrintSpeedButton, "PrintSpeedButton"},
      {Label1, "Label1"},               {Edit1, "Edit1"},
      {PassWordCheckBox, "PassWordCheckBox"}, {PassWordEdit, "PassWordEdit"},
      {GridColorButton, "GridColorButton"},   {GridDikteButton, "GridDikteButton"},
      {SignalColorButton, "SignalColorButton"}, {SignalDikteButton, "SignalDikteButton"},
      {CancelBitBtn, "CancelBitBtn"},   {QuitBitBtn, "QuitBitBtn"}};
  // Gives each control the name that texts keyed by name, like those ApplyLocalisation applies,
  // refer to.
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

  // Colour and pen buttons in two columns with Cancel and Quit below them; the stretched row 3
  // keeps them at the top.
  auto* panel2 = new QGridLayout;
  panel2->addWidget(GridColorButton, 0, 0);
  panel2->addWidget(GridDikteButton, 0, 1);
  panel2->addWidget(SignalColorButton, 1, 0);
  panel2->addWidget(SignalDikteButton, 1, 1);
  panel2->addWidget(CancelBitBtn, 2, 0);
  panel2->addWidget(QuitBitBtn, 2, 1);
  panel2->setRowStretch(3, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(ListBox1, 1);
  top->addWidget(PaintBox1);
  top->addLayout(panel2);
  auto* panel1 = new QGridLayout;
  panel1->addWidget(PrintSpeedButton, 0, 0, 2, 1);
  panel1->addWidget(Label1, 0, 1);
  panel1->addWidget(Edit1, 0, 2);
  panel1->addWidget(PassWordCheckBox, 1, 1);
  panel1->addWidget(PassWordEdit, 1, 2);
  panel1->setColumnStretch(2, 1);
  // Top to bottom: list, preview and buttons; the extra panel; the name and password rows; the
  // progress bar.
  auto* layoutBox = new QVBoxLayout(this);
  layoutBox->addLayout(top);
  layoutBox->addWidget(extraPanel_);
  layoutBox->addLayout(panel1);
  layoutBox->addWidget(Vooruit);

  Connect(GridColorButton, &QPushButton::clicked, this, &TLongPdfForm::GridColorButtonClick);
  Connect(SignalColorButton, &QPushButton::clicked, this, &TLongPdfForm::SignalColorButtonClick);
  Connect(GridDikteButton, &QPushButton::clicked, this, &TLongPdfForm::GridDikteButtonClick);
  Connect(SignalDikteButton, &QPushButton::clicked, this, &TLongPdfForm::SignalDikteButtonClick);
  Connect(QuitBitBtn, &QPushButton::clicked, this, &TLongPdfForm::QuitBitBtnClick);
  Connect(CancelBitBtn, &QPushButton::clicked, this, &TLongPdfForm::CancelBitBtnClick);
  Connect(PrintSpeedButton, &QPushButton::clicked, this, &TLongPdfForm::PrintSpeedButtonClick);
  Connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TLongPdfForm::PrintSpeedButtonClick);
}

// The canvas belongs to preview_, and PaintBox1 only shows it; detaching it first leaves PaintBox1
// no pointer to a destroyed canvas.
TLongPdfForm::~TLongPdfForm() { PaintBox1->ShowCanvas(nullptr); }

void TLongPdfForm::FormCreate() {
  settings_ = ReadPdfSettings();
  // The password is asked for afresh each time the window opens.
  PassWordCheckBox->SetChecked(false);
  PassWordEdit->clear();
  // The file name is suggested from the current recording.
  Edit1->setText(PdfRecordingFileName(state_.CurrentEcgFile));
  Vooruit->setValue(0);
}

void TLongPdfForm::FormActivate() {
  // The colour and pen handlers reach this method to redraw, so this guard keeps the list and the
  // user's selection from being rebuilt.
  if (ListBox1->count() == 0) {
    // The parts depend on the recording's file size and on how many pages the layout takes.
    ListBox1->addItems(LongRecordPartList(RecordingFileSize(state_), LongPdfPages(layout_)));
    ListBox1->setCurrentRow(kWholeRecordingPart);
  }
  // The sample beat is sized from the canvas height, 241.
  DrawPdfPreview(*preview_, settings_, StandardPreviewBeat(preview_->Height()));
  PaintBox1->update();
}

void TLongPdfForm::ChangeColor(int& color) {
  ChoosePdfColor(color);
  // The preview is redrawn with whatever the chooser left in color.
  FormActivate();
}

void TLongPdfForm::ChangePen(int& pen, const char* caption, const char* prompt) {
  // Not an integer: the conversion error is shown, the value and preview stay.
  AskPdfPen(pen, QLatin1String(caption), QLatin1String(prompt));
  FormActivate();
}

void TLongPdfForm::GridColorButtonClick() { ChangeColor(settings_.PDFGridcolor); }
void TLongPdfForm::SignalColorButtonClick() { ChangeColor(settings_.PDFSignalcolor); }
// Each button edits one field of settings_ in place; the prompt strings only tell the user the
// range.
void TLongPdfForm::GridDikteButtonClick() { ChangePen(settings_.PDFGridpen, "GRIDPEN", "1 - 10"); }
void TLongPdfForm::SignalDikteButtonClick() { ChangePen(settings_.PDFSignalpen, "SIGNALPEN", "1 - 20"); }

void TLongPdfForm::QuitBitBtnClick() {
  // A settings file that cannot be written is reported once; the window
  // still closes.
  settingsWrites_.Run([this] { WritePdfSettings(settings_); });
  Close();
}

void TLongPdfForm::CancelBitBtnClick() { Close(); }

// The first callback sets the range and clears the bar; the second advances it by one.
LongPdfProgress TLongPdfForm::ProgressBar() {
  // The export pumps no messages: the bar is repainted after each change.
  return {[this](int maximum) {
            // A negative maximum gives the range 0 to 0.
            Vooruit->setRange(0, std::max(0, maximum));
            Vooruit->setValue(0);
            Vooruit->repaint();
          },
          [this] {
            // Steps past the maximum leave the bar full: with maximum 5, a sixth step keeps the
            // value at 5.
            if (Vooruit->value() < Vooruit->maximum()) Vooruit->setValue(Vooruit->value() + 1);
            Vooruit->repaint();
          }};
}

void TLongPdfForm::PrintSpeedButtonClick() {
  PdfExportRequest request;
  request.fileNameText = Edit1->text();
  request.defaultName = LongPdfDefaultName(layout_);
  request.title = QStringLiteral("Print");
  request.passwordChecked = PassWordCheckBox->Checked();
  request.password = PassWordEdit->text();
  request.taal = state_.settings.Taal;
  LongPdfChoice choice;
  choice.layout = layout_;
  // Without a selection the whole recording is written.
  choice.part = std::max(kWholeRecordingPart, ListBox1->currentRow());
  // 1 here; a derived window can override it.
  choice.lead = ChosenLead();
  const PdfExportResult result = ExportLongPdf(PdfWriters(), state_, settings_, request, choice, ProgressBar());
  // The outcome is shown in language Taal; on false the window stays open with its fields as they
  // are.
  if (!ShowPdfExportOutcome(result, state_.settings.Taal)) {
    // Nothing written: the user may type the password or another name and
    // export again.
    (result.outcome == PdfExportResult::Outcome::PasswordMissing ? PassWordEdit : Edit1)->setFocus();
    return;
  }
  Close();
}

void ShowLongPdfForm(TLongPdfForm& form, const AppState& state) {
  // Localisation is applied before the modal loop, so the window shows its texts from the start.
  ApplyLocalisation(form, RunningTexts(state, &LongPdfFormTexts, ScreenWidth(), ScreenHeight()));
  form.ShowModal();
}

}  // namespace vantrel
