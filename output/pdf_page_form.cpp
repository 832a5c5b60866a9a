/*
 * Builds and drives the shared one-page PDF window. The constructor creates, names and lays out
 * the controls and wires each button to its handler. FormCreate loads the window's copy of the PDF
 * settings and fills in the file name, and FormActivate resets the grid choice and redraws the
 * preview from that copy. The colour and pen buttons edit the copy and redraw. Quit writes the
 * copy back, and the export button hands the kind's draw function to ExportPdf with the chosen
 * grid.
 */
#include "output/pdf_page_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "core/fixed_fields.h"
#include "output/pdf_texts.h"
#include "core/settings.h"

namespace vantrel {
namespace {

constexpr int kPreviewWidth = 569;
constexpr int kPreviewHeight = 329;

// Turning auto-default off keeps a focused button from becoming the dialog's default one that
// Enter would press.
QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TPdfPageForm::TPdfPageForm(AppState& state, const PdfPageKind& kind, QWidget* parent)
    : TForm(parent), state_(state), kind_(kind) {
  // The kind's class name and the control names set below are what the window text tables look
  // controls up by.
  setObjectName(QLatin1String(kind.className));
  SetCaption(QLatin1String(kind.caption));

  PaintBox1 = new PictureSurface(this);
  PaintBox1->setFixedSize(kPreviewWidth, kPreviewHeight);
  // The form owns the canvas; PaintBox1 only shows it and is repainted after each redraw.
  preview_ = std::make_unique<ImageCanvas>(kPreviewWidth, kPreviewHeight);
  PaintBox1->ShowCanvas(preview_.get());

  RadioGroup1 = new RadioGroup(QStringLiteral("Grid"), this);
  RadioGroup1->SetItems(PdfGridItems());
  GridButton = Button(QStringLiteral("Grid"), this);
  GriddikteButton = Button(QStringLiteral("Pen"), this);
  SignalColor = Button(QStringLiteral("Signal"), this);
  SignaldikteButton = Button(QStringLiteral("Pen"), this);
  extraPanel_ = new QWidget(this);
  Label1 = new QLabel(QStringLiteral("File"), this);
  Edit1 = new QLineEdit(this);
  PasswordCheckBox = new CheckBox(QStringLiteral("Password"), this);
  PassWordEdit = new QLineEdit(this);
  PassWordEdit->setEchoMode(QLineEdit::Password);
  Button1 = Button(QStringLiteral("Print PDF"), this);
  QuitBitBtn = Button(QStringLiteral("&Stop"), this);
  Label1->setBuddy(Edit1);

  const std::pair<QObject*, const char*> names[] = {
      {PaintBox1, "PaintBox1"},         {RadioGroup1, "RadioGroup1"},     {GridButton, "GridButton"},
      {GriddikteButton, "GriddikteButton"}, {SignalColor, "SignalColor"}, {SignaldikteButton, "SignaldikteButton"},
      {Label1, "Label1"},               {Edit1, "Edit1"},                 {PasswordCheckBox, "PasswordCheckBox"},
      {PassWordEdit, "PassWordEdit"},   {Button1, "Button1"},             {QuitBitBtn, "QuitBitBtn"}};
  // The window text tables find controls by these names, e.g. PdfFormTexts captions
  // "PasswordCheckBox" and "QuitBitBtn", so a rename here must be made there too.
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

  auto* pens = new QGridLayout;
  pens->addWidget(GridButton, 0, 0);
  pens->addWidget(GriddikteButton, 0, 1);
  pens->addWidget(SignalColor, 1, 0);
  pens->addWidget(SignaldikteButton, 1, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(RadioGroup1);
  side->addLayout(pens);
  side->addWidget(extraPanel_);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(PaintBox1);
  top->addLayout(side);
  auto* fields = new QGridLayout;
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(Edit1, 0, 1);
  fields->addWidget(PasswordCheckBox, 1, 0);
  fields->addWidget(PassWordEdit, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(QuitBitBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  Connect(GridButton, &QPushButton::clicked, this, &TPdfPageForm::GridButtonClick);
  Connect(SignalColor, &QPushButton::clicked, this, &TPdfPageForm::SignalColorClick);
  Connect(GriddikteButton, &QPushButton::clicked, this, &TPdfPageForm::GriddikteButtonClick);
  Connect(SignaldikteButton, &QPushButton::clicked, this, &TPdfPageForm::SignaldikteButtonClick);
  Connect(QuitBitBtn, &QPushButton::clicked, this, &TPdfPageForm::QuitBitBtnClick);
  Connect(Button1, &QPushButton::clicked, this, &TPdfPageForm::Button1Click);
}

// The canvas is detached first. preview_ is freed with the members, before the base class deletes
// the child PaintBox1, which would otherwise still point at it.
TPdfPageForm::~TPdfPageForm() { PaintBox1->ShowCanvas(nullptr); }

void TPdfPageForm::FormCreate() {
  // Settings are read afresh on each creation, so changes another window wrote are picked up here.
  settings_ = ReadPdfSettings();
  // The password is asked for afresh each time the window opens.
  PasswordCheckBox->SetChecked(false);
  PassWordEdit->clear();
  const EcgHeaderData& header = state_.EcgHeader;
  Edit1->setText(PdfDefaultFileName(FixedFieldToString(header.PatientName), FixedFieldToString(header.PatientFirstName),
                                    state_.CurrentEcgFile));
}

// The default beat; a window overrides this to move the beat, as the 2.5-second window does with
// its amplitude.
PreviewBeat TPdfPageForm::BeatOfPreview(int height) const { return StandardPreviewBeat(height); }

void TPdfPageForm::FormActivate() {
  // Index 1 is PdfGrid::Line; each activation puts the choice back there.
  RadioGroup1->SetItemIndex(static_cast<int>(PdfGrid::Line));
  // The preview is drawn from settings_, not from the file, so it shows changes not yet saved.
  DrawPdfPreview(*preview_, settings_, BeatOfPreview(preview_->Height()));
  PaintBox1->update();
}

void TPdfPageForm::ChangeColor(int& color) {
  ChoosePdfColor(color);
  // Redrawing through FormActivate also puts the grid choice back to Line.
  FormActivate();
}

void TPdfPageForm::ChangePen(int& pen, const char* caption, const char* prompt) {
  // Not an integer: the conversion error is shown, the value and preview stay.
  AskPdfPen(pen, QLatin1String(caption), QLatin1String(prompt));
  FormActivate();
}

void TPdfPageForm::GridButtonClick() { ChangeColor(settings_.PDFGridcolor); }
void TPdfPageForm::SignalColorClick() { ChangeColor(settings_.PDFSignalcolor); }
// The grid pen's prompt is fixed, and the signal pen's comes from the window kind.
void TPdfPageForm::GriddikteButtonClick() { ChangePen(settings_.PDFGridpen, "GRIDPEN", "1 - 10"); }
void TPdfPageForm::SignaldikteButtonClick() {
  ChangePen(settings_.PDFSignalpen, "SIGNAALPEN", kind_.signalPenPrompt);
}

void TPdfPageForm::QuitBitBtnClick() {
  // A settings file that cannot be written is reported once; the window
  // still closes.
  settingsWrites_.Run([this] { WritePdfSettings(settings_); });
  Close();
}

void TPdfPageForm::Button1Click() {
  PdfExportRequest request;
  request.fileNameText = Edit1->text();
  request.defaultName = QStringLiteral("Ecg1.pdf");
  request.title = QLatin1String(kind_.title);
  request.passwordChecked = PasswordCheckBox->Checked();
  request.password = PassWordEdit->text();
  request.taal = state_.settings.Taal;
  // The index is held to 0..2 so it always names a PdfGrid; no selection (-1) becomes Fine.
  const PdfGrid grid = static_cast<PdfGrid>(std::clamp(RadioGroup1->ItemIndex(), 0, 2));
  // The lambda captures by reference and runs inside ExportPdf once a writer exists; the draw
  // function may change state_, such as its leads and PageOffset.
  const PdfExportResult result = ExportPdf(PdfWriters(), state_.currentDir, request, [&](PdfWriter& writer) {
    kind_.draw(writer, state_, settings_, grid);
  });
  if (!ShowPdfExportOutcome(result, state_.settings.Taal)) {
    (result.outcome == PdfExportResult::Outcome::PasswordMissing ? PassWordEdit : Edit1)->setFocus();
    return;
  }
  QuitBitBtn->setFocus();
}

}  // namespace vantrel
