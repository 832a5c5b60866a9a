// Every text a window's table sets must land on a control of that window, in
// every program and language: a control renamed in the window (or a name
// mistyped in the table) fails here instead of leaving a window unworded.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "acquisition/opname_form.h"
#include "acquisition/par_opname_form.h"
#include "acquisition/opname_texts.h"
#include "analysis/designer_form.h"
#include "analysis/designer_texts.h"
#include "analysis/new_vergelijk_form.h"
#include "analysis/new_vergelijk_texts.h"
#include "analysis/protocol_form.h"
#include "analysis/statistics_form.h"
#include "analysis/statistics_texts.h"
#include "analysis/protocol_texts.h"
#include "analysis/referentie_form.h"
#include "analysis/referentie_texts.h"
#include "analysis/vergelijk_form.h"
#include "app/main_window.h"
#include "core/multi_view.h"
#include "core/recording_loader.h"
#include "display/extract_form.h"
#include "display/newfilter_form.h"
#include "display/rythme_form.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "setup/put_pro_form.h"
#include "setup/setup_pr_form.h"
#include "analysis/vergelijk_texts.h"
#include "analysis/setup_prot_form.h"
#include "analysis/setup_prot_texts.h"
#include "analysis/setup_comp_form.h"
#include "analysis/setup_grid_form.h"
#include "analysis/show_val_form.h"
#include "patient/interface_form.h"
#include "patient/naam_form.h"
#include "setup/advanced_form.h"
#include "setup/comport_form.h"
#include "setup/dir_form.h"
#include "setup/find_form.h"
#include "setup/new_printer_setup_form.h"
#include "setup/taal_form.h"
#include "core/app_state.h"
#include "core/program_profile.h"
#include "core/settings.h"
#include "core/window_registry.h"
#include "core/language.h"
#include "core/window_texts.h"
#include "display/vector_form.h"
#include "display/vector_texts.h"
#include "display/view_form.h"
#include "display/view_texts.h"
#include "output/pdf1_form.h"
#include "output/pdf_form.h"
#include "output/pdf_texts.h"
#include "output/print_pdf_average_form.h"
#include "output/print_pdf_condens_form.h"
#include "output/pr_av_ecg_form.h"
#include "output/print12_form.h"
#include "output/print6_form.h"
#include "output/print_average_form.h"
#include "output/print_condens_form.h"
#include "output/print_form.h"
#include "output/selection_form.h"
#include "output/print_texts.h"
#include "platform/apply_localisation.h"
#include "platform/form.h"
#include "setup/setup_form.h"
#include "setup/setup_texts.h"
#include "setup/user_form.h"
#include "setup/user_texts.h"
#include "tests/support/missing_texts.h"
#include "tests/support/parallel_recorder_simulator.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/test_printers.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// One window to check: the name that labels failures, a factory that builds it from a state, and
// its text table. texts is null for rows whose windows word themselves, and NoTextIsCut then
// activates the window instead of applying a table.
struct WindowRow {
  const char* name;
  std::function<std::unique_ptr<TForm>(AppState&)> create;
  WindowTextsFunction texts;
};

// The windows that exist, each with its text table. A window that arrives
// adds its row.
std::vector<WindowRow> Windows() {
  // Tables may be shared between rows. TPrintForm, TPrintForm12 and TPrAvEcgForm all use
  // PrintFormTexts, and the two PDF long forms share LongPdfFormTexts. The names must match those
  // in PlacedWindows, which NoTextIsCut uses to drop duplicates.
  return {
      {"TViewForm", [](AppState& s) { return std::make_unique<TViewForm>(s); }, &ViewFormTexts},
      {"TOpnameForm", [](AppState& s) { return std::make_unique<TOpnameForm>(s); }, &OpnameFormTexts},
      {"TReferentieForm", [](AppState& s) { return std::make_unique<TReferentieForm>(s); }, &ReferentieFormTexts},
      {"TProtocolForm", [](AppState& s) { return std::make_unique<TProtocolForm>(s); }, &ProtocolFormTexts},
      {"TSetupForm", [](AppState& s) { return std::make_unique<TSetupForm>(s); }, &SetupFormTexts},
      {"TUserForm", [](AppState& s) { return std::make_unique<TUserForm>(s); }, &UserFormTexts},
      {"TVergelijkForm", [](AppState& s) { return std::make_unique<TVergelijkForm>(s); }, &VergelijkFormTexts},
      {"TPDFForm", [](AppState& s) { return std::make_unique<TPDFForm>(s); }, &PdfFormTexts},
      {"TPDFForm1", [](AppState& s) { return std::make_unique<TPDFForm1>(s); }, &PdfForm1Texts},
      {"TPrintPDFCondens", [](AppState& s) { return std::make_unique<TPrintPDFCondens>(s); }, &LongPdfFormTexts},
      {"TPrintPDFAverage", [](AppState& s) { return std::make_unique<TPrintPDFAverage>(s); }, &LongPdfFormTexts},
      {"TPrintForm", [](AppState& s) { return std::make_unique<TPrintForm>(s); }, &PrintFormTexts},
      {"TPrintForm6", [](AppState& s) { return std::make_unique<TPrintForm6>(s); }, &PrintForm6Texts},
      {"TPrintForm12", [](AppState& s) { return std::make_unique<TPrintForm12>(s); }, &PrintFormTexts},
      {"TPrAvEcgForm", [](AppState& s) { return std::make_unique<TPrAvEcgForm>(s); }, &PrintFormTexts},
      {"TPrintAverage", [](AppState& s) { return std::make_unique<TPrintAverage>(s); }, &LongPrintFormTexts},
      {"TPrintCondens", [](AppState& s) { return std::make_unique<TPrintCondens>(s); }, &LongPrintFormTexts},
      {"TSelectionForm", [](AppState& s) { return std::make_unique<TSelectionForm>(s); }, &SelectionFormTexts},
      {"TVectorForm", [](AppState& s) { return std::make_unique<TVectorForm>(s); }, &VectorFormTexts},
      {"TSetupProtForm", [](AppState& s) { return std::make_unique<TSetupProtForm>(s); }, &SetupProtFormTexts},
      {"TDesignerForm", [](AppState& s) { return std::make_unique<TDesignerForm>(s); }, &DesignerFormTexts},
      {"TStatisticsForm", [](AppState& s) { return std::make_unique<TStatisticsForm>(s); }, &StatisticsFormTexts},
      {"TNewVergelijkForm", [](AppState& s) { return std::make_unique<TNewVergelijkForm>(s); },
       &NewVergelijkFormTexts},
  };
}

QString Describe(const LocalisedEntry& entry) {
  // Indexed by the entry's property cast to int, so the property must be Caption, Hint or Text, in
  // that order. For example, control Label1 with property Hint and text Start is described as
  // Label1.Hint = "Start".
  static const char* const kProperty[] = {"Caption", "Hint", "Text"};
  return entry.control + QLatin1Char('.') + QLatin1String(kProperty[static_cast<int>(entry.property)]) +
         QStringLiteral(" = \"") + entry.text + QLatin1Char('"');
}

// For each window, in three builds and languages 1 to 4, applies the window's own table at
// 1024x768. Every entry ApplyLocalisation cannot place is then reported.
TEST(WindowTexts, EveryTextLandsOnAControlInEveryProgramAndLanguage) {
  testing::TempPrefix prefix;
  for (const WindowRow& window : Windows()) {
    for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
      for (int taal = 1; taal <= 4; ++taal) {
        SCOPED_TRACE(std::string(window.name) + " in " + BuildName(build).toStdString() + ", Taal " +
                     std::to_string(taal));
        // A fresh state and window each round, so nothing set by one language carries into the
        // next.
        AppState state(build);
        std::unique_ptr<TForm> form = window.create(state);
        const WindowLocalisation texts = window.texts(taal, 1024, 768, build, {});
        // ASSERT returns from the whole test body, so an empty table stops all remaining windows
        // and languages, not just this round.
        ASSERT_FALSE(texts.entries.empty());
        std::vector<LocalisedEntry> unplaced;
        // ApplyLocalisation hands back the entries that found no matching control, and each
        // becomes its own failure.
        ApplyLocalisation(*form, texts, &unplaced);
        for (const LocalisedEntry& entry : unplaced) ADD_FAILURE() << "no control takes " << Describe(entry).toStdString();
      }
    }
  }
}

// A caption as it shows: "&&" is one "&", a single "&" marks the accelerator.
QString Shown(const QString& caption) {
  // "&&Save" shows as "&Save": at the first "&" the index steps onto the second one, which is then
  // copied. "&File" shows as "File". A lone "&" at the end is kept, because nothing follows it.
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// Width of the widest line of text. An empty string splits into one empty line, which gives 0.
int WidestLine(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// The words of a window that do not show whole: a label, button, check box,
// radio button or group narrower than its text, a picture memo whose last
// line falls below it.
std::vector<std::string> CutTexts(QWidget& window) {
  // Each fault names the widget by objectName, or by class name when it has none, and gives the
  // text with the pixels it needs and has.
  std::vector<std::string> cut;
  const auto name = [](const QWidget* w) {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Skips widgets that would stay hidden when the window shows, and nested top-level windows,
    // which are not part of this window's layout.
    if (!w->isVisibleTo(&window) || w->isWindow()) continue;
    const QFontMetrics fm = w->fontMetrics();
    int need = 0;
    int room = 0;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // Wrapped, pictured or rich-text labels are skipped, since measuring their plain text on one
      // line would not match how they draw.
      if (label->wordWrap() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text())) continue;
      text = label->text();
      need = WidestLine(fm, text);
      // The margin is taken off both sides, and clamped at zero so a negative margin never adds
      // room.
      room = label->contentsRect().width() - 2 * std::max(label->margin(), 0);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      text = static_cast<QAbstractButton*>(w)->text();
      // The size hint of a check box or radio button includes its indicator, so it is compared
      // with the widget's actual width rather than with the text alone.
      need = w->sizeHint().width();
      room = w->width();
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      text = Shown(button->text());
      // An icon adds its width plus 4 px. For example, text 60 px wide with a 16 px icon needs 80
      // px.
      need = WidestLine(fm, text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
      room = button->contentsRect().width();
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      text = Shown(box->title());
      need = fm.horizontalAdvance(text);
      // A fixed 8 px is taken off the group box width before the title is compared with it.
      room = box->width() - 8;
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
      // Only read-only memos that cannot scroll are checked, since any other memo lets its text be
      // reached.
      if (!memo->isReadOnly() || memo->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) continue;
      text = memo->document()->lastBlock().text();
      // For example, 5 blocks at a line spacing of 16 px with a 4 px document margin need 5*16 +
      // 2*4 = 88 px of viewport height. The reported text is the last block, which is the one that
      // falls off.
      need = QFontMetrics(memo->font()).lineSpacing() * memo->document()->blockCount() +
             2 * static_cast<int>(memo->document()->documentMargin());
      room = memo->viewport()->height();
    } else {
      continue;
    }
    // Blank or whitespace-only text is never reported, however narrow its widget.
    if (!text.trimmed().isEmpty() && need > room) {
      cut.push_back(name(w) + " \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                    std::to_string(room));
    }
  }
  return cut;
}

// The dialogs that word themselves when they are created or activated.
std::vector<WindowRow> SelfWordedWindows() {
  // The factory lambdas differ in type, so each is wrapped into the std::function of a WindowRow.
  // The table is left null so the test activates the window instead.
  const auto row = [](const char* name, auto make) { return WindowRow{name, make, nullptr}; };
  return {
      row("TNaamForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TNaamForm>(s)); }),
      row("TSetupGridForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TSetupGridForm>(s)); }),
      row("TSetupCompForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TSetupCompForm>(s)); }),
      row("TShowValForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TShowValForm>(s)); }),
      row("TComportForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TComportForm>(s)); }),
      row("TTaalForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TTaalForm>(s)); }),
      row("TDirForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TDirForm>(s)); }),
      row("TAdvancedForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TAdvancedForm>(s)); }),
      row("TInterfaceForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TInterfaceForm>(s)); }),
      row("TFind", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TFind>(s)); }),
      row("TNewPrinterSetupForm",
          [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TNewPrinterSetupForm>(s)); }),
      row("TPUTPRO", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TPUTPRO>(s)); }),
      row("TSetupPrForm", [](AppState& s) { return std::unique_ptr<TForm>(CreateForm<TSetupPrForm>(s)); }),
      row("TExtractForm",
          [](AppState& s) {
            auto form = CreateForm<TExtractForm>(s);
            // Filled with a fixed date and time before it is measured, so its fields hold text of
            // a known length.
            form->Fill(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
            return std::unique_ptr<TForm>(std::move(form));
          }),
  };
}

// The windows whose openers size them to the screen or word them as they
// open, put up the way those openers do.
std::vector<WindowRow> PlacedWindows() {
  // Rows here carry no table either. Each factory sizes and, where needed, words the window in
  // this order, then NoTextIsCut activates it.
  const auto row = [](const char* name, auto make) { return WindowRow{name, make, nullptr}; };
  return {
      row("TViewForm",
          [](AppState& s) {
            auto form = CreateForm<TViewForm>(s);
            // Covers the whole test screen set through SetScreenSizeForTests, so the view is laid
            // out at each screen in kScreens before it is worded.
            form->SetBounds(0, 0, ScreenWidth(), ScreenHeight());
            LocaliseViewForm(*form, s);
            return std::unique_ptr<TForm>(std::move(form));
          }),
      row("TReferentieForm",
          [](AppState& s) {
            auto form = CreateForm<TReferentieForm>(s);
            LocaliseReferentieForm(*form, s);
            return std::unique_ptr<TForm>(std::move(form));
          }),
      row("TNewfilterForm",
          [](AppState& s) {
            auto form = CreateForm<TNewfilterForm>(s);
            // Placed one pixel in from the corner, with each extent one pixel short of the
            // screen's.
            form->SetBounds(1, 1, ScreenWidth() - 1, ScreenHeight() - 1);
            return std::unique_ptr<TForm>(std::move(form));
          }),
      row("TParOpnameForm",
          [](AppState& s) {
            // Built with make_unique rather than CreateForm. In NoTextIsCut it is created while
            // the simulated parallel port is in scope.
            auto form = std::make_unique<TParOpnameForm>(s);
            form->SetBounds(0, 0, ScreenWidth(), ScreenHeight());
            return std::unique_ptr<TForm>(std::move(form));
          }),
  };
}

// The languages each program words its windows in: Vantrel16 also has
// Portuguese and Spanish.
int LastTaal(Build build) { return build == Build::Vantrel16 ? 6 : 4; }

// The screens the windows are laid out for.
struct ScreenSize {
  int width;
  int height;
};
// Every window, build and language is laid out once for each of these screens.
constexpr ScreenSize kScreens[] = {{1280, 1024}, {1920, 1080}};

// One program, language and screen, as the program starts on them: its own
// string table, the screen's size and a recording loaded from the work
// directory (the windows that draw a record show one).
class ProgramSetting {
 public:
  // The previous string table is saved before this build's table is selected. The table and screen
  // size are set before the state is built, and Taal is written over whatever the new state chose.
  ProgramSetting(Build build, int taal, ScreenSize screen, const QString& recordingFolder)
      : previousTable_(SelectedStringTable()) {
    SelectStringTable(build);
    SetScreenSizeForTests(screen.width, screen.height);
    state_ = std::make_unique<AppState>(build);
    state_->settings.Taal = taal;
    if (!recordingFolder.isEmpty()) {
      state_->currentDir.Set(recordingFolder);
      state_->CurrentEcgFile = QStringLiteral("one.ecg");
      // The page count comes from the recording file's size, and is set before LoadEcgRecord reads
      // the record.
      state_->PageCount = PageCountOfSize(FileSize(recordingFolder + QStringLiteral("/one.ecg")));
      // A failed load is reported, but the window is still created and checked.
      if (!LoadEcgRecord(*state_)) ADD_FAILURE() << "the recording of the work folder does not load";
    }
  }
  // Undoes the setup in reverse order: the state goes first, while its table and screen size are
  // still in effect, then the screen and the saved table are restored.
  ~ProgramSetting() {
    state_.reset();
    ResetScreenSize();
    SelectStringTable(previousTable_);
  }
  // A copy would restore the table and screen a second time when it is destroyed.
  ProgramSetting(const ProgramSetting&) = delete;
  ProgramSetting& operator=(const ProgramSetting&) = delete;

  AppState& State() { return *state_; }

 private:
  Build previousTable_;
  std::unique_ptr<AppState> state_;
};

// Gives the build name followed by the language and screen, for example ", Taal 2, 1280x1024"
// after the build name.
std::string Where(Build build, int taal, ScreenSize screen) {
  return BuildName(build).toStdString() + ", Taal " + std::to_string(taal) + ", " + std::to_string(screen.width) +
         "x" + std::to_string(screen.height);
}

void ExpectNothingCut(QWidget& window, const std::string& name, const std::string& where) {
  for (const std::string& fault : CutTexts(window)) ADD_FAILURE() << name << " in " << where << ": " << fault;
}

// A work folder with one recording of three records.
QString WriteRecordingFolder(const testing::TempPrefix& prefix) {
  // Placed under the temporary prefix, so the folder goes away with it.
  const QString folder = prefix.Path() + QStringLiteral("/c/Work");
  QDir().mkpath(folder);
  fixtures::RecordText text;
  text.name = QStringLiteral("Aarts");
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
  fixtures::WriteRecordingFile(folder + QStringLiteral("/one.ecg"),
                               std::vector<EcgRecordData>(3, fixtures::MakeRecord(ecg, text, {40, 50, 60, 75, 100, 130, 190})));
  return folder;
}

// Each window in each program, language and screen shows its words whole,
// laid out as it is created and worded.
TEST(WindowTexts, NoTextIsCut) {
  // Gathers the placed windows, then the tabled windows not already placed, then the self-worded
  // ones. Each is built, worded, shown off screen and measured, for every build, language of that
  // build and screen.
  testing::TempPrefix prefix;
  const QString folder = WriteRecordingFolder(prefix);
  ScopedScriptedDialogs dialogs;
  // The parallel-port recorder's window claims the port when it is created.
  ScopedParallelPort port{std::make_shared<SimulatedParallelRecorder>(
      std::make_shared<SyntheticEcgRecorderSource>(fixtures::GenerateSyntheticEcg()))};
  // A window its opener puts up is looked at as the opener leaves it, not as
  // its bare table would.
  std::vector<WindowRow> windows = PlacedWindows();
  // Names taken from PlacedWindows. A row of Windows() with the same name is dropped, so TViewForm
  // and TReferentieForm are checked only as their openers leave them.
  std::set<std::string> placed;
  for (const WindowRow& row : windows) placed.insert(row.name);
  // Iterating the temporary by non-const reference lets each kept row be moved rather than copied.
  for (WindowRow& row : Windows()) {
    if (!placed.count(row.name)) windows.push_back(std::move(row));
  }
  for (WindowRow& row : SelfWordedWindows()) windows.push_back(std::move(row));
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    for (int taal = 1; taal <= LastTaal(build); ++taal) {
      for (const ScreenSize screen : kScreens) {
        for (const WindowRow& window : windows) {
          // A new setting for every window, so each starts from its own state. It is declared
          // before form, so the window is destroyed first, while the state and table still exist.
          ProgramSetting setting(build, taal, screen, folder);
          std::unique_ptr<TForm> form = window.create(setting.State());
          if (window.texts) {
            ApplyLocalisation(*form, window.texts(taal, screen.width, screen.height, build, {}));
          } else {
            form->Activate();
          }
          // Laid out as on screen: layouts and scroll areas size their contents
          // when the window is shown.
          form->setAttribute(Qt::WA_DontShowOnScreen);
          // WA_DontShowOnScreen lets show() run the layout without putting a window up, and
          // processEvents delivers the pending layout and resize events before measuring.
          form->show();
          QCoreApplication::processEvents();
          ExpectNothingCut(*form, window.name, Where(build, taal, screen));
        }
      }
    }
  }
}

template <class T>
QWidget& Part(const std::shared_ptr<ModelessWindow>& handle) {
  const auto owned = std::dynamic_pointer_cast<OwnedForm<T>>(handle);
  if (!owned || !owned->Form()) throw std::runtime_error("a window of the view is missing");
  return *owned->Form();
}

// The main window, and the three windows of the multi-window view as they
// stand side by side over it, in each program, language and screen.
TEST(WindowTexts, NoTextIsCutInTheMainWindowOrTheMultiWindowView) {
  // For each build, language and screen, starts the main window from a written settings file and
  // checks it. It then opens the multi-window view and checks its protocol, view and rhythm
  // windows.
  testing::TempPrefix prefix;
  const QString folder = WriteRecordingFolder(prefix);
  ScopedScriptedDialogs dialogs;
  // Two printers are made available for the duration of the test.
  testing::ScopedTestPrinters printers{{"Alpha", "PDF file"}};
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    for (int taal = 1; taal <= LastTaal(build); ++taal) {
      for (const ScreenSize screen : kScreens) {
        // Rewritten for each combination with that combination's Taal, before the setting and the
        // main window are created.
        prefix.WriteFile(QStringLiteral("c/windows/") + BuildName(build) + QStringLiteral(".ini"),
                         QStringLiteral("[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\nTaal=%1\r\n").arg(taal).toLatin1());
        // An empty folder skips loading a recording. The main window starts from the settings file
        // instead.
        ProgramSetting setting(build, taal, screen, QString());
        AppState& state = setting.State();
        const std::string where = Where(build, taal, screen);
        std::unique_ptr<TTERMINAL> window = StartMainWindow(state);
        QCoreApplication::processEvents();
        ExpectNothingCut(*window, "TTERMINAL", where);
        // Opens the multi-window view. The ASSERT then ends the whole test if no view was made,
        // since its three parts could not be reached.
        window->ManySpeedButtonClick();
        QCoreApplication::processEvents();
        ASSERT_NE(state.multiView, nullptr) << where;
        ExpectNothingCut(Part<TProtocolForm>(state.multiView->protocol), "TProtocolForm (multi-window view)", where);
        ExpectNothingCut(Part<TViewForm>(state.multiView->viewer), "TViewForm (multi-window view)", where);
        ExpectNothingCut(Part<TRythmeForm>(state.multiView->rhythm), "TRythmeForm (multi-window view)", where);
        // The view is closed before the main window is destroyed, so the next combination starts
        // with neither.
        CloseMultiView(state);
        window.reset();
      }
    }
  }
}

// The serial recording window's exercise controls are hidden until MON is
// chosen: shown, they keep their words whole in every language of every
// program, clear of the yellow seconds and heart-rate labels beside them.
TEST(WindowTexts, ExerciseControlsShowWhole) {
  // Runs languages up to the profile's lastTextBlock, not LastTaal, and one 1280x1024 table per
  // language.
  testing::TempPrefix prefix;
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    for (int taal = 1; taal <= ProfileOf(build).lastTextBlock; ++taal) {
      SCOPED_TRACE(BuildName(build).toStdString() + ", Taal " + std::to_string(taal));
      AppState state(build);
      state.settings.Taal = taal;
      TOpnameForm form(state);
      ApplyLocalisation(form, OpnameFormTexts(taal, 1280, 1024, build, {}));
      // Shows the controls that stay hidden until MON is chosen, including Label8's container, so
      // CutTexts does not skip them as invisible.
      for (QWidget* w : {static_cast<QWidget*>(form.SaveCheckBox), static_cast<QWidget*>(form.CloseSpeedButton),
                         static_cast<QWidget*>(form.Label14), static_cast<QWidget*>(form.Label15),
                         form.Label8->parentWidget()}) {
        w->show();
      }
      form.setAttribute(Qt::WA_DontShowOnScreen);
      form.show();
      QCoreApplication::processEvents();
      for (const std::string& fault : CutTexts(form)) ADD_FAILURE() << fault;
      // geometry() is relative to each widget's parent. The check finds any overlap between the
      // check box's rectangle and each rate label's rectangle.
      for (const QLabel* rate : {form.Label14, form.Label15}) {
        EXPECT_FALSE(form.SaveCheckBox->geometry().intersects(rate->geometry()))
            << "\"" << form.SaveCheckBox->text().toStdString() << "\" runs under " << rate->objectName().toStdString();
      }
    }
  }
}

// Every text number a window's table looks up has words in each language of
// each program, but for the numbers that language lacks.
TEST(WindowTexts, EveryNumberLookedUpHasWords) {
  // Runs each window's table with a lookup that records every id it asks for and answers from the
  // build's own table, or with an empty string for an id the table lacks.
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    const std::map<int, QString>& table = StringTableOf(build);
    for (const WindowRow& window : Windows()) {
      for (int taal = 1; taal <= LastTaal(build); ++taal) {
        std::vector<int> looked;
        window.texts(taal, 1280, 1024, build, [&](int id) {
          looked.push_back(id);
          const auto it = table.find(id);
          return it == table.end() ? QString() : it->second;
        });
        for (int id : looked) {
          // Ids listed by MayReadEmpty for this build are allowed to be missing or blank.
          if (testing::MayReadEmpty(build, id)) continue;
          // count is tested before at, so an id missing from the table fails the check instead of
          // throwing.
          EXPECT_TRUE(table.count(id) && !table.at(id).isEmpty())
              << window.name << " in " << BuildName(build).toStdString() << " looks up " << id << ", which is empty";
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
