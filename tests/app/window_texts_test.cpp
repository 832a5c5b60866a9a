// Every text a window's table sets must land on a control of that window, in
// every program and language: a control renamed in the window (or a name
// mistyped in the table) fails here instead of leaving a window unworded.

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "core/app_state.h"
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

}  // namespace
}  // namespace vantrel
