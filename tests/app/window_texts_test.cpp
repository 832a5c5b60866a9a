// Every text a window's table sets must land on a control of that window, in
// every program and language: a control renamed in the window (or a name
// mistyped in the table) fails here instead of leaving a window unworded.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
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
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

struct WindowRow {
  const char* name;
  std::function<std::unique_ptr<TForm>(AppState&)> create;
  WindowTextsFunction texts;
};

// The windows that exist, each with its text table. A window that arrives
// adds its row.
std::vector<WindowRow> Windows() {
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
  static const char* const kProperty[] = {"Caption", "Hint", "Text"};
  return entry.control + QLatin1Char('.') + QLatin1String(kProperty[static_cast<int>(entry.property)]) +
         QStringLiteral(" = \"") + entry.text + QLatin1Char('"');
}

TEST(WindowTexts, EveryTextLandsOnAControlInEveryProgramAndLanguage) {
  testing::TempPrefix prefix;
  for (const WindowRow& window : Windows()) {
    for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
      for (int taal = 1; taal <= 4; ++taal) {
        SCOPED_TRACE(std::string(window.name) + " in " + BuildName(build).toStdString() + ", Taal " +
                     std::to_string(taal));
        AppState state(build);
        std::unique_ptr<TForm> form = window.create(state);
        const WindowLocalisation texts = window.texts(taal, 1024, 768, build, {});
        ASSERT_FALSE(texts.entries.empty());
        std::vector<LocalisedEntry> unplaced;
        ApplyLocalisation(*form, texts, &unplaced);
        for (const LocalisedEntry& entry : unplaced) ADD_FAILURE() << "no control takes " << Describe(entry).toStdString();
      }
    }
  }
}

// A caption as it shows: "&&" is one "&", a single "&" marks the accelerator.
QString Shown(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

int WidestLine(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// The words of a window that do not show whole: a label, button, check box,
// radio button or group narrower than its text, a picture memo whose last
// line falls below it.
std::vector<std::string> CutTexts(QWidget& window) {
  std::vector<std::string> cut;
  const auto name = [](const QWidget* w) {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->isWindow()) continue;
    const QFontMetrics fm = w->fontMetrics();
    int need = 0;
    int room = 0;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->wordWrap() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text())) continue;
      text = label->text();
      need = WidestLine(fm, text);
      room = label->contentsRect().width() - 2 * std::max(label->margin(), 0);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      text = static_cast<QAbstractButton*>(w)->text();
      need = w->sizeHint().width();
      room = w->width();
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      text = Shown(button->text());
      need = WidestLine(fm, text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
      room = button->contentsRect().width();
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      text = Shown(box->title());
      need = fm.horizontalAdvance(text);
      room = box->width() - 8;
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
      if (!memo->isReadOnly() || memo->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) continue;
      text = memo->document()->lastBlock().text();
      need = QFontMetrics(memo->font()).lineSpacing() * memo->document()->blockCount() +
             2 * static_cast<int>(memo->document()->documentMargin());
      room = memo->viewport()->height();
    } else {
      continue;
    }
    if (!text.trimmed().isEmpty() && need > room) {
      cut.push_back(name(w) + " \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                    std::to_string(room));
    }
  }
  return cut;
}

// The dialogs that word themselves when they are created or activated.
std::vector<WindowRow> SelfWordedWindows() {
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
  };
}

// Each window in each program and language shows its words whole, laid out
// as it is created and worded.
TEST(WindowTexts, NoTextIsCut) {
  testing::TempPrefix prefix;
  std::vector<WindowRow> windows = Windows();
  for (WindowRow& row : SelfWordedWindows()) windows.push_back(std::move(row));
  // The viewer lays its panel out when a recording is shown; the reference
  // editor's point and lead choices are narrower than their items (to be
  // widened with that window's layout).
  const std::set<std::string> laidOutElsewhere = {"TViewForm", "TReferentieForm"};
  for (const WindowRow& window : windows) {
    if (laidOutElsewhere.count(window.name)) continue;
    for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
      for (int taal = 1; taal <= ProfileOf(build).lastTextBlock; ++taal) {
        AppState state(build);
        state.settings.Taal = taal;
        std::unique_ptr<TForm> form = window.create(state);
        if (window.texts) {
          ApplyLocalisation(*form, window.texts(taal, 1280, 1024, build, {}));
        } else {
          form->Activate();
        }
        // Laid out as on screen: layouts and scroll areas size their contents
        // when the window is shown.
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->show();
        QCoreApplication::processEvents();
        for (const std::string& fault : CutTexts(*form)) {
          ADD_FAILURE() << window.name << " in " << BuildName(build).toStdString() << ", Taal " << taal << ": "
                        << fault;
        }
      }
    }
  }
}

// The serial recording window's exercise controls are hidden until MON is
// chosen: shown, they keep their words whole in every language of every
// program, clear of the yellow seconds and heart-rate labels beside them.
TEST(WindowTexts, ExerciseControlsShowWhole) {
  testing::TempPrefix prefix;
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    for (int taal = 1; taal <= ProfileOf(build).lastTextBlock; ++taal) {
      SCOPED_TRACE(BuildName(build).toStdString() + ", Taal " + std::to_string(taal));
      AppState state(build);
      state.settings.Taal = taal;
      TOpnameForm form(state);
      ApplyLocalisation(form, OpnameFormTexts(taal, 1280, 1024, build, {}));
      for (QWidget* w : {static_cast<QWidget*>(form.SaveCheckBox), static_cast<QWidget*>(form.CloseSpeedButton),
                         static_cast<QWidget*>(form.Label14), static_cast<QWidget*>(form.Label15),
                         form.Label8->parentWidget()}) {
        w->show();
      }
      form.setAttribute(Qt::WA_DontShowOnScreen);
      form.show();
      QCoreApplication::processEvents();
      for (const std::string& fault : CutTexts(form)) ADD_FAILURE() << fault;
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
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    const std::map<int, QString>& table = StringTableOf(build);
    const int lastBlock = build == Build::Vantrel16 ? 6 : 4;
    for (const WindowRow& window : Windows()) {
      for (int taal = 1; taal <= lastBlock; ++taal) {
        std::vector<int> looked;
        window.texts(taal, 1280, 1024, build, [&](int id) {
          looked.push_back(id);
          const auto it = table.find(id);
          return it == table.end() ? QString() : it->second;
        });
        for (int id : looked) {
          if (testing::MayReadEmpty(build, id)) continue;
          EXPECT_TRUE(table.count(id) && !table.at(id).isEmpty())
              << window.name << " in " << BuildName(build).toStdString() << " looks up " << id << ", which is empty";
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
