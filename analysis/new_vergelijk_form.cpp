/*
 * Builds and drives the comparator calibration window. BuildControls creates every control, and
 * ApplyLayout sizes them for the screen. FormActivate fills the patient fields, the directory
 * choice, the current text and the file list from the shared AppState. StartSpeedButtonClick
 * scores the chosen directory through RunCalibration, shows and saves the five score lists, then
 * reads the reference library's lists to show the total list with its bin counts and to write the
 * normalisation histograms. Every way of leaving ends in FormCloseQuery, which makes the work
 * directory current again once.
 */
#include "analysis/new_vergelijk_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "analysis/new_vergelijk_texts.h"
#include "core/fixed_fields.h"
#include "core/window_texts.h"
#include "platform/apply_localisation.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "core/settings.h"

namespace vantrel {

namespace {

// Used only for screens of 800 pixels or less. A wider screen gives W × 26 / 75 instead, so at 800
// the fixed 288 beats the 277 the formula would give.
constexpr int kColumnWidth = 288;  // the left column as designed (screens up to 800 pixels)
constexpr int kCurrentTextLines = 7;
// The file list gets twice this width and each score column gets this width, with 4-pixel gaps
// between them.
constexpr int kListWidth = 90;
// The most recordings named in the message about those left out.
constexpr int kNamedUnreadable = 20;

// Returns the widget, so creation, naming and storing in a member fit in one assignment.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// With 25 unreadable recordings, this lists the first 20 names and then "... (25 in all)". With 20
// or fewer, it lists them all and adds no count line.
QString UnreadableMessage(const QStringList& unreadable) {
  QStringList lines = unreadable.mid(0, kNamedUnreadable);
  if (unreadable.size() > kNamedUnreadable) lines << QStringLiteral("... (%1 in all)").arg(unreadable.size());
  return QStringLiteral("These recordings could not be loaded and were not scored:\n") + lines.join(u'\n');
}

}  // namespace

// Keeps a reference to the shared state, so the AppState must outlive the form. The window has no
// close box, so it closes only through the buttons, and each of them ends in FormCloseQuery.
TNewVergelijkForm::TNewVergelijkForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TNewVergelijkForm"));
  // Minimise and maximise only: no system menu, no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  SetCaption(QStringLiteral("   Comparator"));
  BuildControls();
}

void TNewVergelijkForm::BuildControls() {
  ComboBox2 = Named(new QComboBox(this), "ComboBox2");
  ComboBox2->setToolTip(QStringLiteral("Workdirectory"));
  ComboBox2->setGeometry(4, 4, 180, 24);
  StartSpeedButton = Named(new QToolButton(this), "StartSpeedButton");
  StartSpeedButton->setText(QStringLiteral("&Start"));
  StartSpeedButton->setGeometry(188, 4, 60, 24);
  StopSpeedButton = Named(new QToolButton(this), "StopSpeedButton");
  StopSpeedButton->setText(QStringLiteral("Stop"));
  StopSpeedButton->setGeometry(250, 4, 50, 24);
  BitBtn1 = Named(new QPushButton(QStringLiteral("&Ok"), this), "BitBtn1");
  BitBtn1->setGeometry(304, 4, 70, 24);
  BitBtn2 = Named(new QPushButton(QStringLiteral("&Cancel"), this), "BitBtn2");
  BitBtn2->setGeometry(378, 4, 70, 24);
  // Neither push button is auto-default, so neither takes the default-button role.
  for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);

  Panel2 = Named(new QWidget(this), "Panel2");
  Edit2 = Named(new QLineEdit(Panel2), "Edit2");
  Edit3 = Named(new QLineEdit(Panel2), "Edit3");
  Edit4 = Named(new QLineEdit(Panel2), "Edit4");
  Edit5 = Named(new QLineEdit(Panel2), "Edit5");
  Memo2 = Named(new QPlainTextEdit(this), "Memo2");
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo2->setReadOnly(true);
  Memo1 = Named(new QPlainTextEdit(this), "Memo1");
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setReadOnly(true);
  FileListBox1 = Named(new QListWidget(this), "FileListBox1");
  const char* const names[kCalibrationLists] = {"ListBox1", "ListBox2", "ListBox3", "ListBox4", "ListBox5"};
  for (int b = 0; b < kCalibrationLists; ++b) ScoreColumns[b] = Named(new QListWidget(this), names[b]);

  Connect(StartSpeedButton, &QToolButton::clicked, this, &TNewVergelijkForm::StartSpeedButtonClick);
  Connect(StopSpeedButton, &QToolButton::clicked, this, &TNewVergelijkForm::StopSpeedButtonClick);
  Connect(BitBtn1, &QPushButton::clicked, this, &TNewVergelijkForm::StopSpeedButtonClick);
  Connect(BitBtn2, &QPushButton::clicked, this, &TNewVergelijkForm::BitBtn2Click);
  // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. This is why
  // FormActivate refreshes the file list itself.
  Connect(ComboBox2, &QComboBox::activated, this, &TNewVergelijkForm::ComboBox2Change);
  // Lays out for the screen at construction. OpenNewVergelijkForm lays out again after setting the
  // window's bounds.
  ApplyLayout(ScreenWidth(), ScreenHeight());
}

// Worked for 1024 × 768: memoWidth = 354, bottom = 676, memoTop = 88 and each memo is 292 high.
// The file list starts at x = 366, and the five score columns start at 550, 644, 738, 832 and 926,
// so the last one ends at 1016, inside the screen.
void TNewVergelijkForm::ApplyLayout(int screenW, int screenH) {
  const int memoWidth = screenW > 800 ? screenW * 26 / 75 : kColumnWidth;
  const int top = kTopBarHeight;
  // The floor of top + 200 keeps both memo heights positive on very low screens.
  const int bottom = std::max(top + 200, screenH - 52 - 40);
  Panel2->setGeometry(4, top, memoWidth, 52);
  const int half = (memoWidth - 4) / 2;
  Edit2->setGeometry(0, 2, half, 22);
  Edit3->setGeometry(half + 4, 2, half, 22);
  Edit4->setGeometry(0, 28, half, 22);
  Edit5->setGeometry(half + 4, 28, half, 22);
  const int memoTop = top + 54;
  const int memoHeight = (bottom - memoTop - 4) / 2;
  Memo2->setGeometry(4, memoTop, memoWidth, memoHeight);
  Memo1->setGeometry(4, memoTop + memoHeight + 4, memoWidth, memoHeight);
  int x = memoWidth + 12;
  FileListBox1->setGeometry(x, top, 2 * kListWidth, bottom - top);
  x += 2 * kListWidth + 4;
  for (QListWidget* column : ScoreColumns) {
    column->setGeometry(x, top, kListWidth, bottom - top);
    x += kListWidth + 4;
  }
}

// Gives an empty string when nothing is selected, which FormActivate sets for an out-of-range
// CompDirNR.
QString TNewVergelijkForm::SelectedDir() const {
  const int item = ComboBox2->currentIndex();
  return item >= 0 ? ComboBox2->itemText(item) : QString();
}

// The list is cleared first, so a directory that cannot be mapped or does not exist leaves it
// empty rather than stale.
void TNewVergelijkForm::ListFilesOf(const QString& dir) {
  FileListBox1->clear();
  const QString host = FolderHostPath(dir);
  if (!host.isEmpty() && DirectoryExists(host)) {
    FileListBox1->addItems(ListFiles(host, QString::fromLatin1(kLibraryFileMask)));
  }
}

// Rereads the prefilter checks, the patient fields and the directory list on each activation, and
// the selection goes back to CompDirNR. The smoothed lead copy is made only once.
void TNewVergelijkForm::FormActivate() {
  prefilter_ = ReadPrefilterChecks();
  const EcgTextBlock& text = state_.EcgHeader;
  Edit2->setText(FixedFieldToString(text.PatientName));
  Edit3->setText(FixedFieldToString(text.PatientFirstName));
  Edit4->setText(FixedFieldToString(text.PatientBirthDate));
  Edit5->setText(FixedFieldToString(text.PatientNumber));
  ComboBox2->clear();
  for (const QString& dir : state_.settings.Dirs) ComboBox2->addItem(dir);
  const int item = state_.settings.CompDirNR;
  // An out-of-range stored index selects nothing. The file list then stays empty, and Start warns
  // and closes.
  ComboBox2->setCurrentIndex(item >= 0 && item < ComboBox2->count() ? item : -1);
  Memo1->clear();
  Memo2->setPlainText(CurrentProtocolLines(text).mid(0, kCurrentTextLines).join(u'\n'));
  currentLeads_.MakeOnce(state_.LeadBuffers, state_.settings.Filter);
  ListFilesOf(SelectedDir());
}

void TNewVergelijkForm::ComboBox2Change() {
  // The list always shows what a run would score.
  ListFilesOf(SelectedDir());
}

// On a missing directory this warns and closes the whole window, so no run takes place.
void TNewVergelijkForm::StartSpeedButtonClick() {
  for (QListWidget* column : ScoreColumns) column->clear();
  const QString dir = FolderHostPath(SelectedDir());
  if (dir.isEmpty() || !DirectoryExists(dir)) {
    Dialogs().MessageDlg(CannotFindDirectoryMessage(SelectedDir()), MsgKind::Warning, mbOK);
    Close();
    return;
  }
  std::array<QStringList, kCalibrationLists> lists;
  {
    // The busy cursor lives only for this block, so it is restored before the
    // unreadable-recordings message appears.
    BusyCursor busy;
    ComparatorOptions options;
    options.pqCheck = prefilter_.pqCheck;
    options.freqCheck = prefilter_.freqCheck;
    options.filter = state_.settings.Filter;
    options.taal = state_.settings.Taal;
    // The result is kept in result_ for Result(). Afterwards the file list shows the scored rows'
    // names in place of the directory listing.
    result_ = RunCalibration(state_, dir, options, header_);
    lists = CalibrationLists(result_);
    FileListBox1->clear();
    for (const CalibrationRow& row : result_.rows) FileListBox1->addItem(row.fileName);
    for (int b = 0; b < kCalibrationLists; ++b) ScoreColumns[b]->addItems(lists[b]);
  }
  if (!result_.unreadable.isEmpty()) Dialogs().ShowMessage(UnreadableMessage(result_.unreadable));
  // The scored directory's lists are written before the library is looked up, so they stay saved
  // even if the library step throws below.
  WriteCalibrationLists(dir, lists);

  // The histograms come from the reference library's lists, whichever
  // directory was scored; nothing is written unless all five are read whole.
  const QString library = FolderHostPath(QString::fromLatin1(kCalibrationLibrary));
  // Throws when the library path cannot be mapped, which ends the handler without touching the
  // memos or the histogram file.
  if (library.isEmpty()) throw InOutError(CannotFindDirectoryMessage(QString::fromLatin1(kCalibrationLibrary)));
  const std::array<QStringList, kCalibrationLists> reference = ReadCalibrationLists(library);
  // The last list is the total, index 4 when there are five lists.
  const int total = kCalibrationLists - 1;
  Memo1->setPlainText(reference[total].join(u'\n'));
  const std::vector<int32_t> bins =
      HistogramBins(reference[total], HistogramScale(total), CalibrationListName(total));
  QStringList binLines;
  for (int q = 0; q < kHistogramBins; ++q) binLines << QString::number(bins[q]);
  // Replaces the current text shown since activation with the total list's bin counts, one per
  // line.
  Memo2->setPlainText(binLines.join(u'\n'));
  WriteNormalisationHistograms(MapWindowsPath(QString::fromLatin1(kNormalisationFile)),
                               BuildNormalisationHistograms(reference));
}

// Stop and OK both only close, and the closing work is done in FormCloseQuery.
void TNewVergelijkForm::StopSpeedButtonClick() { Close(); }

void TNewVergelijkForm::BitBtn2Click() { Close(); }

// closingDone_ restores the directory and gives the warning only on the first query. It always
// returns true, so closing is never refused, even when the work directory cannot be set.
bool TNewVergelijkForm::FormCloseQuery() {
  if (!closingDone_) {
    closingDone_ = true;
    if (!state_.currentDir.Set(state_.settings.WorkDir)) {
      Dialogs().MessageDlg(CannotFindDirectoryMessage(state_.settings.WorkDir), MsgKind::Warning, mbOK);
    }
  }
  return true;
}

void OpenNewVergelijkForm(AppState& state) {
  auto form = CreateForm<TNewVergelijkForm>(state);
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  // The layout is applied again for the same screen after the bounds are set. Localisation comes
  // last, so its placement and texts win over both.
  form->SetBounds(1, 1, w, h - 52);
  form->ApplyLayout(w, h);
  ApplyLocalisation(*form, RunningTexts(state, &NewVergelijkFormTexts, w, h));
  form->ShowModal();
}

}  // namespace vantrel
