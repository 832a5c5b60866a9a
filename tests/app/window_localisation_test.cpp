/*
 * Tests how each window's localisation routine turns a program build, a language number (Taal) and
 * a screen size into a WindowLocalisation: an optional caption, an optional placement and an
 * ordered list of control, property and text entries. Table-driven tests check the last text each
 * control gets, the window captions, the exact order of entries and the placement for two screen
 * sizes, all reached through FunctionOf and TextsOf. ApplyLocalisation tests then put such a
 * localisation on a partly built Qt form and check which controls change and how many entries
 * land. The LocaliseRoutines fixture changes the global string table and screen size and restores
 * both after each test.
 */
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/screen.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "core/language.h"
#include "acquisition/opname_texts.h"
#include "analysis/protocol_texts.h"
#include "analysis/referentie_texts.h"
#include "analysis/vergelijk_texts.h"
#include "display/vector_texts.h"
#include "display/view_texts.h"
#include "platform/apply_localisation.h"
#include "setup/setup_texts.h"

namespace vantrel {
namespace {

using P = LocalisedProperty;
using TextsFunction = WindowTextsFunction;

// Local key for the seven routines under test, so the tables below can name a window by value and
// FunctionOf and NameOf can map it to a routine and a trace label.
enum class Window { Protocol, Setup, View, Vector, Vergelijk, Opname, Referentie };

// Maps each enumerator to its routine's address; the trailing return is reached only for a value
// outside the listed enumerators.
TextsFunction FunctionOf(Window window) {
  switch (window) {
    case Window::Protocol: return &ProtocolFormTexts;
    case Window::Setup: return &SetupFormTexts;
    case Window::View: return &ViewFormTexts;
    case Window::Vector: return &VectorFormTexts;
    case Window::Vergelijk: return &VergelijkFormTexts;
    case Window::Opname: return &OpnameFormTexts;
    case Window::Referentie: return &ReferentieFormTexts;
  }
  return nullptr;
}

// Label used in SCOPED_TRACE messages so a failing table row shows which window it came from.
const char* NameOf(Window window) {
  switch (window) {
    case Window::Protocol: return "Protocol";
    case Window::Setup: return "Setup";
    case Window::View: return "View";
    case Window::Vector: return "Vector";
    case Window::Vergelijk: return "Vergelijk";
    case Window::Opname: return "Opname";
    case Window::Referentie: return "Referentie";
  }
  return "?";
}

// Calls the routine with a default 1024 by 768 screen and an empty TextLookup, so the texts come
// from the program's own wordings rather than a supplied lookup, as ExplicitLookupIsUsed shows by
// passing one.
WindowLocalisation TextsOf(Window window, int taal, Build build, int w = 1024, int h = 768) {
  // Argument order is Taal, width, height, build, lookup, the same order ReferentieFormTexts and
  // OpnameFormTexts take when called directly below.
  return FunctionOf(window)(taal, w, h, build, {});
}

// Short aliases for the three builds so the table rows stay on one line.
constexpr Build V32 = Build::Vantrel32;
constexpr Build V32N = Build::Vantrel32N;
constexpr Build V16 = Build::Vantrel16;

// ---------------------------------------------------------------------------
// The text each control ends up with (the last one set), per program and
// language, as the program's wordings give them.

struct TextRow {
  // Window whose routine produces the row's text.
  Window window;
  // Build whose wording table is selected; the same window and Taal can give different texts per
  // build, for example Protocol Taal 2 Edit17 hint is empty for V32 but "DOSSIER" for V16.
  Build build;
  // Language number passed straight to the routine; rows here use 1 to 4.
  int taal;
  // Object name of the control as the routine's entries name it, compared as Latin-1.
  const char* control;
  // Which property of the control the text goes to: caption, hint or text.
  P property;
  // Expected final text; an empty string means the routine still emits the entry but with no text.
  const char* expected;  // UTF-8
};

// Each row is checked only against the last text the routine gives that control and property, so
// earlier, overwritten texts (such as Edit13's first hint) do not appear here.
const TextRow kTextRows[] = {
    // Protocol window: captions as stored, axis and patient hints as stored,
    // the doctor box gets text 28 as text and as hint.
    {Window::Protocol, V32, 1, "Label2", P::Caption, "AS P"},
    {Window::Protocol, V32, 1, "OKBitBtn", P::Caption, "&Ok"},
    {Window::Protocol, V32, 1, "CancelBitBtn", P::Caption, "&Cancel"},
    {Window::Protocol, V32, 1, "HelpBitBtn", P::Caption, "Help"},
    {Window::Protocol, V32, 1, "Edit2", P::Hint, "AS P"},
    {Window::Protocol, V32, 1, "Edit3", P::Hint, "AS QRS"},
    {Window::Protocol, V32, 1, "Edit4", P::Hint, "AS T"},
    {Window::Protocol, V32, 1, "Edit11", P::Hint, "NAAM"},
    {Window::Protocol, V32, 1, "Edit15", P::Hint, "GEBOORTEDATUM"},
    {Window::Protocol, V32, 1, "Edit17", P::Hint, "NUMMER"},
    {Window::Protocol, V32, 1, "Edit13", P::Text, "Dokter"},
    {Window::Protocol, V32, 1, "Edit13", P::Hint, "Dokter"},
    {Window::Protocol, V32, 1, "Label14", P::Caption, "Dokter"},
    {Window::Protocol, V32, 1, "Label14", P::Hint, "Dokter"},
    {Window::Protocol, V32, 3, "Label2", P::Caption, "AXE P"},
    {Window::Protocol, V32, 3, "Edit3", P::Hint, "AXE QRS"},
    {Window::Protocol, V32, 3, "Edit11", P::Hint, "NAME"},
    {Window::Protocol, V32, 3, "Edit15", P::Hint, ""},  // English 212 missing
    {Window::Protocol, V32, 3, "Edit17", P::Hint, "NUMBER"},
    {Window::Protocol, V32, 3, "Edit13", P::Text, "DOCTOR"},
    {Window::Protocol, V32, 3, "Edit13", P::Hint, "DOCTOR"},
    {Window::Protocol, V32, 2, "CancelBitBtn", P::Caption, "&Abbrechen"},
    {Window::Protocol, V32, 2, "HelpBitBtn", P::Caption, "Hilfe"},
    {Window::Protocol, V32, 2, "Edit15", P::Hint, ""},  // German 212 missing
    {Window::Protocol, V32, 2, "Edit17", P::Hint, ""},  // German 112 missing
    {Window::Protocol, V32N, 4, "CancelBitBtn", P::Caption, "&Annuler"},
    {Window::Protocol, V32N, 4, "HelpBitBtn", P::Caption, "Aide"},
    {Window::Protocol, V32N, 4, "Label14", P::Caption, "DOCTEUR"},
    {Window::Protocol, V16, 2, "Edit15", P::Hint, "Geb Datum"},
    {Window::Protocol, V16, 2, "Edit17", P::Hint, "DOSSIER"},
    {Window::Protocol, V16, 4, "Edit17", P::Hint, "NUMERO"},

    // Setup window.
    {Window::Setup, V32, 1, "PortGroup", P::Caption, "COMPORT"},
    {Window::Setup, V32, 1, "FILTERGROUP", P::Caption, "Filter"},
    {Window::Setup, V32, 1, "Printen", P::Caption, "Printer"},
    {Window::Setup, V32, 1, "Font", P::Caption, "FONT"},
    {Window::Setup, V32, 1, "Signalkleur", P::Caption, "Signaal"},
    {Window::Setup, V32, 1, "Signaalpen", P::Caption, "PEN"},
    {Window::Setup, V32, 1, "GridKleur", P::Caption, "Raster"},
    {Window::Setup, V32, 1, "GridPen", P::Caption, "PEN"},
    {Window::Setup, V32, 1, "OKBitBtn", P::Caption, "&Ok"},
    {Window::Setup, V32, 1, "BitBtn2", P::Caption, "&Cancel"},
    {Window::Setup, V32, 2, "PortGroup", P::Caption, "Schnittstelle"},
    {Window::Setup, V32, 2, "FILTERGROUP", P::Caption, "Filer"},
    {Window::Setup, V32, 2, "Printen", P::Caption, "DRUCKER"},
    {Window::Setup, V32, 2, "Signalkleur", P::Caption, "Grafikfarbe"},
    {Window::Setup, V32, 2, "Signaalpen", P::Caption, "Dicke"},
    {Window::Setup, V32, 2, "GridKleur", P::Caption, "Gitternetz"},
    {Window::Setup, V32, 2, "GridPen", P::Caption, "Dicke"},
    {Window::Setup, V32, 2, "BitBtn2", P::Caption, "&Abbrechen"},
    {Window::Setup, V32N, 4, "PortGroup", P::Caption, "PORT SERIE"},
    {Window::Setup, V32N, 4, "Signaalpen", P::Caption, "Epaisseur"},
    {Window::Setup, V16, 1, "Label6", P::Caption, "PRINTER"},
    {Window::Setup, V16, 1, "Printen", P::Caption, "PRINTER"},
    {Window::Setup, V16, 1, "Signalkleur", P::Caption, "SIGNAAL"},
    {Window::Setup, V16, 2, "FILTERGROUP", P::Caption, "Filter"},
    {Window::Setup, V16, 2, "Signaalpen", P::Caption, "PEN"},
    {Window::Setup, V16, 4, "GridPen", P::Caption, "PEN"},

    // Viewer: check boxes captioned as stored and hinted without "&".
    {Window::View, V32, 3, "Ref2", P::Caption, "Re&ferences"},
    {Window::View, V32, 3, "Print1", P::Caption, "&Print"},
    {Window::View, V32, 3, "Quit1", P::Caption, "&Quit"},
    {Window::View, V32, 3, "VorigeCheckBox", P::Caption, "Previous"},
    {Window::View, V32, 3, "VorigeCheckBox", P::Hint, "Previous"},
    {Window::View, V32, 3, "CheckBox2", P::Caption, "Grid"},
    {Window::View, V32, 3, "CheckBox2", P::Hint, "Grid"},
    {Window::View, V32, 3, "FilterCheckBox", P::Caption, "Filtre"},
    {Window::View, V32, 3, "FilterCheckBox", P::Hint, "Filtre"},
    {Window::View, V32, 3, "SpeedButton14", P::Hint, "Quit"},
    {Window::View, V32, 3, "Button1", P::Hint, "Quit"},
    {Window::View, V32, 3, "SpeedButton19", P::Hint, "Grid"},
    {Window::View, V32, 3, "SpeedButton20", P::Hint, "Signal"},
    {Window::View, V32, 3, "SpeedButton21", P::Hint, "Background"},
    {Window::View, V32, 3, "SpeedButton1", P::Hint, "Previous"},
    {Window::View, V32, 2, "Ref2", P::Caption, "Referenzpunkte"},
    {Window::View, V32, 2, "Print1", P::Caption, "D&rucken"},
    {Window::View, V32, 2, "Quit1", P::Caption, "Bee&nden"},
    {Window::View, V32, 2, "VorigeCheckBox", P::Caption, "&Vorige"},
    {Window::View, V32, 2, "VorigeCheckBox", P::Hint, "Vorige"},
    {Window::View, V32, 2, "FilterCheckBox", P::Caption, "Filer"},
    {Window::View, V32, 2, "SpeedButton14", P::Hint, "Beenden"},
    {Window::View, V32, 2, "SpeedButton21", P::Hint, "Farbe Hintergrund"},
    {Window::View, V32N, 1, "Ref2", P::Caption, "&Referentiepunten"},
    {Window::View, V32N, 1, "Quit1", P::Caption, "S&top"},
    {Window::View, V32N, 1, "Button1", P::Hint, "Stop"},
    {Window::View, V16, 2, "VorigeCheckBox", P::Caption, "&Voriger"},
    {Window::View, V16, 2, "VorigeCheckBox", P::Hint, "Voriger"},
    {Window::View, V16, 2, "FilterCheckBox", P::Caption, "Filter"},
    {Window::View, V16, 1, "SpeedButton20", P::Hint, "SIGNAAL"},
    {Window::View, V16, 1, "SpeedButton21", P::Hint, "Achtergrondkleur"},

    // Vector loops.
    {Window::Vector, V32, 1, "BitBtn1", P::Hint, "Stop"},
    {Window::Vector, V32, 2, "BitBtn1", P::Hint, "Beenden"},
    {Window::Vector, V32, 4, "BitBtn1", P::Hint, "Quitter"},

    // Comparator.
    {Window::Vergelijk, V32, 1, "StartSpeedButton", P::Hint, "Start"},
    {Window::Vergelijk, V32, 1, "StopSpeedButton", P::Hint, "Stop"},
    {Window::Vergelijk, V32, 1, "Label1", P::Caption, "Persoonlijk besluit"},
    {Window::Vergelijk, V32, 1, "BitBtn1", P::Caption, "&Ok"},
    {Window::Vergelijk, V32, 1, "BitBtn2", P::Caption, "&Cancel"},
    {Window::Vergelijk, V32, 4, "StartSpeedButton", P::Hint, "Démarrer"},
    {Window::Vergelijk, V32, 4, "StopSpeedButton", P::Hint, "Quitter"},
    {Window::Vergelijk, V32, 4, "Label1", P::Caption, "Vos conclusions"},
    {Window::Vergelijk, V32, 4, "BitBtn2", P::Caption, "&Annuler"},

    // Recording window.
    {Window::Opname, V32, 1, "RadioGroup1", P::Hint, "Klik links boven op Ecg voor Ecg opname"},
    {Window::Opname, V32, 1, "SaveCheckBox", P::Caption, "&Bewaren"},
    {Window::Opname, V32, 1, "SaveCheckBox", P::Hint, "Bewaren"},
    {Window::Opname, V32, 1, "CloseSpeedButton", P::Caption, "S&top"},
    {Window::Opname, V32, 1, "CloseSpeedButton", P::Hint, "Stop"},
    {Window::Opname, V32, 1, "RadioGroup2", P::Caption, ""},
    {Window::Opname, V32, 1, "Label13", P::Hint, "Paswoord"},
    {Window::Opname, V32, 1, "Label14", P::Hint, "SEC"},
    {Window::Opname, V32, 1, "Label15", P::Hint, "FREQUENTIE "},
    {Window::Opname, V32, 3, "RadioGroup1", P::Hint, "Click on Ecg to start Ecg recording"},
    {Window::Opname, V32, 3, "SaveCheckBox", P::Caption, "S&ave"},
    {Window::Opname, V32, 3, "SaveCheckBox", P::Hint, "Save"},
    {Window::Opname, V32, 3, "CloseSpeedButton", P::Hint, "Quit"},
    {Window::Opname, V32, 3, "Label13", P::Hint, "Password"},
    {Window::Opname, V32, 3, "Label15", P::Hint, "FREQUENCY "},
    {Window::Opname, V32N, 2, "RadioGroup1", P::Hint, "Klicken sie auf Ekg fur Ekg Aufnahme"},
    {Window::Opname, V16, 1, "RadioGroup1", P::Hint, "Klik links boven op ECG om ECG op te nemen"},
    {Window::Opname, V16, 2, "RadioGroup1", P::Hint, "Click links boven op EKG om EKG op te nemen"},
    {Window::Opname, V16, 3, "RadioGroup1", P::Hint, "Click left above on ECG to record an ECG"},
    {Window::Opname, V16, 4, "RadioGroup1", P::Hint, "Cliquez sur ECG pour enregistrer un ECG"},
    {Window::Opname, V16, 1, "Label13", P::Hint, "Batterij"},
    {Window::Opname, V16, 3, "Label13", P::Hint, "Battery"},

    // Reference points.
    {Window::Referentie, V32, 1, "BitBtn1", P::Caption, "&Ok"},
    {Window::Referentie, V32, 1, "BitBtn2", P::Caption, "&Cancel"},
    {Window::Referentie, V32, 1, "RadioGroup2", P::Caption, "Afleidingen"},
    {Window::Referentie, V32, 2, "BitBtn2", P::Caption, "&Abbrechen"},
    {Window::Referentie, V32, 2, "RadioGroup2", P::Caption, "Ableitungen"},
    {Window::Referentie, V32, 4, "RadioGroup2", P::Caption, "Dérivations"},
};

// Runs every row in kTextRows through its routine at the default screen size; a control may be set
// more than once, so only the final text is compared.
TEST(WindowTexts, EachControlEndsWithTheProgramsWording) {
  for (const TextRow& row : kTextRows) {
    const WindowLocalisation loc = TextsOf(row.window, row.taal, row.build);
    // Collects every text the localisation holds for this control and property, in the order the
    // entries set them.
    const std::vector<QString> texts = loc.TextsOf(QString::fromLatin1(row.control), row.property);
    // The trace names window, build, Taal and control so a failure inside the loop points to its
    // row.
    SCOPED_TRACE(std::string(NameOf(row.window)) + " " + BuildName(row.build).toStdString() + " Taal " +
                 std::to_string(row.taal) + " " + row.control);
    // ASSERT rather than EXPECT: back() on an empty vector would be undefined, and an absent entry
    // means the routine never touches that control, which stops the whole loop.
    ASSERT_FALSE(texts.empty());
    // Compares the last entry, the one that wins when entries are applied in order.
    EXPECT_EQ(texts.back(), QString::fromUtf8(row.expected));
  }
}

// Row for the window caption check, without a control or property because the caption is held
// apart from the entries.
struct CaptionRow {
  Window window;
  Build build;
  int taal;
  // Leading spaces are part of the expected caption and must match exactly, for example five
  // spaces before "Setup".
  const char* expected;  // UTF-8
};

// Referentie captions here match the RadioGroup texts in ExplicitLookupIsUsed's id scheme only by
// lookup; for Taal 2 the caption equals the Ref2 menu text "Referenzpunkte" of the viewer.
const CaptionRow kCaptionRows[] = {
    {Window::Setup, V32, 1, "     Setup"},
    {Window::Setup, V32, 2, "     Optionen"},
    {Window::Setup, V32N, 4, "     Configurer"},
    {Window::Setup, V16, 3, "     Setup"},
    {Window::Vector, V32, 1, "Vectorcardiogram"},
    {Window::Vector, V32, 2, "Vektorkardiogramm"},
    {Window::Vector, V32, 4, "Vectocardiogramme"},
    {Window::Vergelijk, V32, 1, "    EKG VERGELIJKINGSMACHINE"},
    {Window::Vergelijk, V32, 2, "    EKG Vergleigung"},
    {Window::Vergelijk, V32, 3, "    ECG comparator"},
    {Window::Opname, V32, 1, "     Opname"},
    {Window::Opname, V32, 2, "     Aufzeichnung"},
    {Window::Opname, V32, 3, "     Record"},
    {Window::Opname, V16, 4, "     Enregistrer"},
    {Window::Referentie, V32, 1, "Referentiepunten"},
    {Window::Referentie, V32, 2, "Referenzpunkte"},  // no "&" to remove
    {Window::Referentie, V32, 3, "References"},
    {Window::Referentie, V32, 4, "Références"},
};

// Checks that routines which set a caption give the expected one, and that the protocol and viewer
// routines leave caption empty as an optional.
TEST(WindowTexts, WindowCaptions) {
  for (const CaptionRow& row : kCaptionRows) {
    SCOPED_TRACE(std::string(NameOf(row.window)) + " Taal " + std::to_string(row.taal));
    const WindowLocalisation loc = TextsOf(row.window, row.taal, row.build);
    // ASSERT so the dereference on the next line is never done on an empty optional.
    ASSERT_TRUE(loc.caption.has_value());
    EXPECT_EQ(*loc.caption, QString::fromUtf8(row.expected));
  }
  // The protocol window and the viewer keep the caption they have.
  EXPECT_FALSE(TextsOf(Window::Protocol, 3, V32).caption.has_value());
  EXPECT_FALSE(TextsOf(Window::View, 3, V32).caption.has_value());
}

// Every control each routine touches, in the order it sets them: nothing
// left out, nothing extra.
using Sequence = std::vector<std::pair<const char*, P>>;

// Checks both the count and the order of entries, so an extra, missing or reordered entry fails.
void ExpectSequence(const WindowLocalisation& loc, const Sequence& expected) {
  // ASSERT on size first so the index loop never reads past either vector.
  ASSERT_EQ(loc.entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Streams the index into the message so a mismatch shows which position in the sequence
    // differs.
    EXPECT_EQ(loc.entries[i].control, QString::fromLatin1(expected[i].first)) << "entry " << i;
    EXPECT_EQ(loc.entries[i].property, expected[i].second) << "entry " << i;
  }
}

// Pins the full entry sequence of each routine for Taal 3, including repeats, because
// ApplyLocalisation applies entries in order and the last write to a property wins.
TEST(WindowTexts, ControlsInTheOrderTheyAreSet) {
  // Edit13's hint appears twice with its text set in between; ProtocolDoctorBoxHintIsReplaced
  // shows the first hint is then overwritten by the second.
  ExpectSequence(TextsOf(Window::Protocol, 3, V32),
                 {{"Label2", P::Caption}, {"OKBitBtn", P::Caption}, {"CancelBitBtn", P::Caption},
                  {"HelpBitBtn", P::Caption}, {"Edit2", P::Hint}, {"Edit3", P::Hint}, {"Edit4", P::Hint},
                  {"Edit11", P::Hint}, {"Edit13", P::Hint}, {"Edit15", P::Hint}, {"Edit17", P::Hint},
                  {"Edit13", P::Text}, {"Edit13", P::Hint}, {"Label14", P::Caption}, {"Label14", P::Hint}});
  ExpectSequence(TextsOf(Window::Setup, 3, V32),
                 {{"PortGroup", P::Caption}, {"FILTERGROUP", P::Caption}, {"Printen", P::Caption},
                  {"Font", P::Caption}, {"Signalkleur", P::Caption}, {"Signaalpen", P::Caption},
                  {"GridKleur", P::Caption}, {"GridPen", P::Caption}, {"OKBitBtn", P::Caption},
                  {"BitBtn2", P::Caption}});
  // The V16 setup routine sets Label6 where V32 sets PortGroup; the remaining nine entries are the
  // same in both builds.
  ExpectSequence(TextsOf(Window::Setup, 3, V16),
                 {{"Label6", P::Caption}, {"FILTERGROUP", P::Caption}, {"Printen", P::Caption},
                  {"Font", P::Caption}, {"Signalkleur", P::Caption}, {"Signaalpen", P::Caption},
                  {"GridKleur", P::Caption}, {"GridPen", P::Caption}, {"OKBitBtn", P::Caption},
                  {"BitBtn2", P::Caption}});
  // Panel entries shared by all three viewer builds: each check box gets caption then hint,
  // followed by six button hints.
  const Sequence viewerPanel = {{"VorigeCheckBox", P::Caption}, {"VorigeCheckBox", P::Hint},
                                {"CheckBox2", P::Caption},      {"CheckBox2", P::Hint},
                                {"FilterCheckBox", P::Caption}, {"FilterCheckBox", P::Hint},
                                {"SpeedButton14", P::Hint},     {"Button1", P::Hint},
                                {"SpeedButton19", P::Hint},     {"SpeedButton20", P::Hint},
                                {"SpeedButton21", P::Hint},     {"SpeedButton1", P::Hint}};
  // V32 and V32N set the three menu captions first and then the panel entries.
  Sequence viewer = {{"Ref2", P::Caption}, {"Print1", P::Caption}, {"Quit1", P::Caption}};
  // Appends the panel after the menu so viewer holds all fifteen entries in order.
  viewer.insert(viewer.end(), viewerPanel.begin(), viewerPanel.end());
  ExpectSequence(TextsOf(Window::View, 3, V32), viewer);
  ExpectSequence(TextsOf(Window::View, 3, V32N), viewer);
  // V16 gets only the twelve panel entries, with no menu captions.
  ExpectSequence(TextsOf(Window::View, 3, V16), viewerPanel);  // its own menu is left alone
  ExpectSequence(TextsOf(Window::Vector, 3, V32), {{"BitBtn1", P::Hint}});
  ExpectSequence(TextsOf(Window::Vergelijk, 3, V32),
                 {{"StartSpeedButton", P::Hint}, {"StopSpeedButton", P::Hint}, {"Label1", P::Caption},
                  {"BitBtn1", P::Caption}, {"BitBtn2", P::Caption}});
  // The recording window sets the same nine entries in the same order for V32 and V16; only the
  // texts differ by build.
  const Sequence opname = {{"RadioGroup1", P::Hint},      {"SaveCheckBox", P::Caption}, {"SaveCheckBox", P::Hint},
                           {"CloseSpeedButton", P::Caption}, {"CloseSpeedButton", P::Hint},
                           {"RadioGroup2", P::Caption},  {"Label13", P::Hint},          {"Label14", P::Hint},
                           {"Label15", P::Hint}};
  ExpectSequence(TextsOf(Window::Opname, 3, V32), opname);
  ExpectSequence(TextsOf(Window::Opname, 3, V16), opname);
  ExpectSequence(TextsOf(Window::Referentie, 3, V32),
                 {{"BitBtn1", P::Caption}, {"BitBtn2", P::Caption}, {"RadioGroup2", P::Caption}});
}

// For Protocol Taal 1 V32 the doctor box gets two hints: the first one set and then text 28
// replacing it, so only the second is seen once applied.
TEST(WindowTexts, ProtocolDoctorBoxHintIsReplaced) {
  const WindowLocalisation loc = TextsOf(Window::Protocol, 1, V32);
  const std::vector<QString> hints = loc.TextsOf(QStringLiteral("Edit13"), P::Hint);
  // Exactly two hint entries for Edit13; a third would change which one wins.
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0], QStringLiteral("VOORNAAM"));
  EXPECT_EQ(hints[1], QStringLiteral("Dokter"));
}

// Taal 5 lies outside the language table, so looked-up texts come back empty while the entries
// themselves are still emitted.
TEST(WindowTexts, LanguageOutsideTheTableGivesEmptyTexts) {
  // An edited settings file can hold Taal 5: every looked-up text is empty.
  const WindowLocalisation ref = TextsOf(Window::Referentie, 5, V32);
  // Caption has a value, but that value is an empty string, not nullopt.
  EXPECT_EQ(ref.caption, QString());
  // Every entry is kept with empty text, so applying it would blank the control's text.
  for (const LocalisedEntry& e : ref.entries) EXPECT_TRUE(e.text.isEmpty()) << e.control.toStdString();
  // Setup's caption is five spaces plus the looked-up text, and with an empty lookup only the
  // spaces remain.
  EXPECT_EQ(TextsOf(Window::Setup, 5, V32).caption, QStringLiteral("     "));
  // Vantrel32's recording window still gets the fixed "SEC" hint.
  EXPECT_EQ(TextsOf(Window::Opname, 5, V32).TextsOf(QStringLiteral("Label14"), P::Hint),
            std::vector<QString>{QStringLiteral("SEC")});
  // Vantrel16 words the mode-group hint for Taal 1 to 4 only; otherwise the
  // layout's hint stays.
  EXPECT_TRUE(TextsOf(Window::Opname, 5, V16).TextsOf(QStringLiteral("RadioGroup1"), P::Hint).empty());
  EXPECT_TRUE(TextsOf(Window::Opname, 0, V16).TextsOf(QStringLiteral("RadioGroup1"), P::Hint).empty());
}

// Supplies its own lookup to show ids are formed as 1000 × Taal + n: Taal 2 caption id 2014 means
// n is 14, and RadioGroup2 caption id 2123 means n is 123.
TEST(WindowTexts, ExplicitLookupIsUsed) {
  // The texts come from the lookup given, id = 1000 × Taal + n.
  const TextLookup lookup = [](int id) { return QStringLiteral("<%1>").arg(id); };
  // Screen size 800 by 600 does not affect texts, only placement.
  const WindowLocalisation loc = ReferentieFormTexts(2, 800, 600, V32, lookup);
  EXPECT_EQ(loc.caption, QStringLiteral("<2014>"));
  EXPECT_EQ(loc.TextsOf(QStringLiteral("RadioGroup2"), P::Caption), std::vector<QString>{QStringLiteral("<2123>")});
  // Returns "a&b&c" only for id 3002, which is Taal 3 and n 2, and an empty string for every other
  // id.
  const WindowLocalisation opname = OpnameFormTexts(3, 800, 600, V32, [](int id) {
    return id == 3002 ? QStringLiteral("a&b&c") : QString();
  });
  // Only the first "&" goes.
  EXPECT_EQ(opname.TextsOf(QStringLiteral("SaveCheckBox"), P::Hint), std::vector<QString>{QStringLiteral("ab&c")});
  // The caption keeps the stored text unchanged, "&" included.
  EXPECT_EQ(opname.TextsOf(QStringLiteral("SaveCheckBox"), P::Caption),
            std::vector<QString>{QStringLiteral("a&b&c")});
}

// ---------------------------------------------------------------------------
// Placement for two screen sizes.

struct PlacementRow {
  // Window whose placement is checked.
  Window window;
  // Screen size passed to the routine.
  int w, h;
  // nullopt means the routine gives no placement and the form keeps its position and size.
  std::optional<WindowPlacement> expected;
};

// Vector and Referentie fill the screen less one pixel each way from (1,1): 1920 wide gives width
// 1919; Opname keeps the full width but one pixel less height: 1920 by 1080 gives 1920 by 1079.
const PlacementRow kPlacementRows[] = {
    {Window::Vector, 1024, 768, WindowPlacement{1, 1, 1023, 767}},
    {Window::Vector, 1920, 1080, WindowPlacement{1, 1, 1919, 1079}},
    {Window::Referentie, 1024, 768, WindowPlacement{1, 1, 1023, 767}},
    {Window::Referentie, 1920, 1080, WindowPlacement{1, 1, 1919, 1079}},
    {Window::Opname, 1024, 768, WindowPlacement{1, 1, 1024, 767}},
    {Window::Opname, 1920, 1080, WindowPlacement{1, 1, 1920, 1079}},
    // Moved only: the comparator's opener sizes it.
    {Window::Vergelijk, 1024, 768, WindowPlacement{1, 1, std::nullopt, std::nullopt}},
    {Window::Vergelijk, 1920, 1080, WindowPlacement{1, 1, std::nullopt, std::nullopt}},
    {Window::Protocol, 1920, 1080, std::nullopt},
    {Window::Setup, 1920, 1080, std::nullopt},
    {Window::View, 1920, 1080, std::nullopt},
};

// Runs every placement row for all three builds with Taal 3, so placement depends only on window
// and screen size, not build.
TEST(WindowTexts, PlacementFollowsTheScreen) {
  for (const Build build : {V32, V32N, V16}) {
    for (const PlacementRow& row : kPlacementRows) {
      SCOPED_TRACE(std::string(NameOf(row.window)) + " " + std::to_string(row.w) + "x" + std::to_string(row.h));
      // Compares the whole optional, so a routine giving a placement where none is expected, or
      // the reverse, fails as well.
      EXPECT_EQ(TextsOf(row.window, 3, build, row.w, row.h).placement, row.expected);
    }
  }
}

// ---------------------------------------------------------------------------
// Putting a localisation on a form.

// A window built only in part: some of the controls a routine names exist.
class PartialForm : public TForm {
 public:
  // Builds a form holding only some of the controls the routines name, to check that
  // ApplyLocalisation sets what it finds and skips the rest without failing.
  PartialForm() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    // Ref2 is a menu bar action, so its Caption entry goes to the action's text.
    ref = menuBar->addAction(QStringLiteral("Ref"));
    ref->setObjectName(QStringLiteral("Ref2"));
    print = menuBar->addMenu(QStringLiteral("P&rint"));
    print->setObjectName(QStringLiteral("Print1Menu"));
    // The Print1 name is on the menu's action, not the menu; in Qt a menu's title is its action's
    // text, so setting Print1's caption changes print->title().
    print->menuAction()->setObjectName(QStringLiteral("Print1"));
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("BitBtn1"));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
    // Radio group with a title and two items, used to check that a Caption entry changes only the
    // title and leaves the items.
    group = new RadioGroup(QStringLiteral("Show"), this);
    group->setObjectName(QStringLiteral("RadioGroup2"));
    group->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit13"));
    check = new CheckBox(QStringLiteral("Save"), this);
    check->setObjectName(QStringLiteral("SaveCheckBox"));
    // A control nested in a panel is found as well.
    auto* panel = new QWidget(this);
    speed = new QToolButton(panel);
    speed->setObjectName(QStringLiteral("SpeedButton14"));
  }

  // Pointers kept for the assertions; each widget is parented to the form, so Qt deletes them with
  // it.
  QAction* ref;
  QMenu* print;
  QPushButton* okButton;
  QLabel* label;
  RadioGroup* group;
  QLineEdit* edit;
  CheckBox* check;
  QToolButton* speed;
};

// Applies a hand-built localisation with fifteen entries: Quit1 and NoSuchControl do not exist,
// and Label1's Text entry has nothing to set on a label, so 15 − 3 = 12 entries land.
TEST(ApplyLocalisation, SetsNamedControlsAndSkipsMissingOnes) {
  PartialForm form;
  // Starts from bounds unlike the placement so the check below shows the placement was applied.
  form.SetBounds(50, 60, 300, 200);
  WindowLocalisation loc;
  // Placement with all four values set, so both position and size change.
  loc.placement = WindowPlacement{1, 1, 1023, 767};
  loc.caption = QStringLiteral("     Record");
  loc.entries = {
      {QStringLiteral("Ref2"), P::Caption, QStringLiteral("Re&ferences")},
      {QStringLiteral("Print1"), P::Caption, QStringLiteral("D&rucken")},
      {QStringLiteral("Quit1"), P::Caption, QStringLiteral("&Quit")},  // not built yet
      {QStringLiteral("BitBtn1"), P::Caption, QStringLiteral("&Ok")},
      {QStringLiteral("BitBtn1"), P::Hint, QStringLiteral("Ok")},
      {QStringLiteral("Label1"), P::Caption, QStringLiteral("Personal conclusion")},
      {QStringLiteral("RadioGroup2"), P::Caption, QString()},
      {QStringLiteral("Edit13"), P::Hint, QStringLiteral("FIRSTNAME")},
      {QStringLiteral("Edit13"), P::Text, QStringLiteral("DOCTOR")},
      {QStringLiteral("Edit13"), P::Hint, QStringLiteral("DOCTOR")},
      {QStringLiteral("SaveCheckBox"), P::Caption, QStringLiteral("S&ave")},
      {QStringLiteral("SaveCheckBox"), P::Hint, QStringLiteral("Save")},
      {QStringLiteral("SpeedButton14"), P::Hint, QStringLiteral("Quit")},
      {QStringLiteral("Label1"), P::Text, QStringLiteral("a label has no contents to edit")},
      {QStringLiteral("NoSuchControl"), P::Hint, QStringLiteral("x")},
  };

  // The return value counts the entries that reached a control and property.
  EXPECT_EQ(ApplyLocalisation(form, loc), 12);

  EXPECT_EQ(form.Left(), 1);
  EXPECT_EQ(form.Top(), 1);
  EXPECT_EQ(form.Width(), 1023);
  EXPECT_EQ(form.Height(), 767);
  // The caption is set as given, leading spaces kept.
  EXPECT_EQ(form.Caption(), QStringLiteral("     Record"));
  EXPECT_EQ(form.ref->text(), QStringLiteral("Re&ferences"));
  EXPECT_EQ(form.print->title(), QStringLiteral("D&rucken"));
  EXPECT_EQ(form.okButton->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(form.okButton->toolTip(), QStringLiteral("Ok"));
  EXPECT_EQ(form.label->text(), QStringLiteral("Personal conclusion"));
  // RadioGroup2's empty Caption entry blanks the title, replacing "Show".
  EXPECT_EQ(form.group->title(), QString());
  // Items are untouched by a Caption entry.
  EXPECT_EQ(form.group->Items(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  // Edit13's Text entry sets the line edit's contents, and the later Hint entry overwrites the
  // earlier "FIRSTNAME" tooltip.
  EXPECT_EQ(form.edit->text(), QStringLiteral("DOCTOR"));
  EXPECT_EQ(form.edit->toolTip(), QStringLiteral("DOCTOR"));
  EXPECT_EQ(form.check->text(), QStringLiteral("S&ave"));
  EXPECT_EQ(form.check->toolTip(), QStringLiteral("Save"));
  // The nested tool button was found and given its hint.
  EXPECT_EQ(form.speed->toolTip(), QStringLiteral("Quit"));
}

// Vergelijk's placement has left and top but no width or height, so the form moves to (1,1) and
// keeps its 1024 by 716 size.
TEST(ApplyLocalisation, PlacementWithoutSizeKeepsTheSize) {
  PartialForm form;
  form.SetBounds(40, 30, 1024, 716);
  ApplyLocalisation(form, VergelijkFormTexts(3, 1024, 768, V32));
  EXPECT_EQ(form.Left(), 1);
  EXPECT_EQ(form.Top(), 1);
  EXPECT_EQ(form.Width(), 1024);
  EXPECT_EQ(form.Height(), 716);
  EXPECT_EQ(form.Caption(), QStringLiteral("    ECG comparator"));
  // Label1 gets the comparator's Taal 3 caption from the routine's own wordings.
  EXPECT_EQ(form.label->text(), QStringLiteral("Personal conclusion"));
}

// The viewer routine gives neither placement nor caption, so bounds and caption stay; only
// matching controls (Ref2, Print1, SpeedButton14) get the German texts.
TEST(ApplyLocalisation, NoPlacementNoCaptionLeavesTheForm) {
  PartialForm form;
  form.SetBounds(0, 0, 640, 480);
  form.SetCaption(QStringLiteral("Viewer"));
  ApplyLocalisation(form, ViewFormTexts(2, 1920, 1080, V32));
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Width(), 640);
  EXPECT_EQ(form.Height(), 480);
  EXPECT_EQ(form.Caption(), QStringLiteral("Viewer"));
  EXPECT_EQ(form.ref->text(), QStringLiteral("Referenzpunkte"));
  EXPECT_EQ(form.print->title(), QStringLiteral("D&rucken"));
  EXPECT_EQ(form.speed->toolTip(), QStringLiteral("Beenden"));
}

// What each window does before it is shown: its texts for the running
// program's table, Taal and screen.
void Localise(TForm& form, const AppState& state, WindowTextsFunction texts) {
  // Uses the current screen size, which the fixture below sets with SetScreenSizeForTests, and the
  // state's build and Taal through RunningTexts.
  ApplyLocalisation(form, RunningTexts(state, texts, ScreenWidth(), ScreenHeight()));
}

// The running program's table, Taal and screen decide the texts.
class LocaliseRoutines : public ::testing::Test {
 protected:
  // Restores the screen size and the string table so later tests do not see what a test here
  // selected.
  void TearDown() override {
    ResetScreenSize();
    SelectStringTable(previous_);
  }
  // Initialised when the fixture is built, before the test body selects another table, so TearDown
  // restores the one in use before.
  Build previous_ = SelectedStringTable();
};

// V32, Taal 2 on a 1920 by 1080 screen: Referentie fills the screen less one pixel, width 1919 and
// height 1079, and takes its German caption and group title.
TEST_F(LocaliseRoutines, ReferencePointWindowOnALargeScreen) {
  SelectStringTable(V32);
  SetScreenSizeForTests(1920, 1080);
  AppState state(V32);
  state.settings.Taal = 2;
  PartialForm form;
  Localise(form, state, &ReferentieFormTexts);
  EXPECT_EQ(form.Left(), 1);
  EXPECT_EQ(form.Top(), 1);
  EXPECT_EQ(form.Width(), 1919);
  EXPECT_EQ(form.Height(), 1079);
  EXPECT_EQ(form.Caption(), QStringLiteral("Referenzpunkte"));
  EXPECT_EQ(form.okButton->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(form.group->title(), QStringLiteral("Ableitungen"));
}

// V16, Taal 1 on a 1024 by 768 screen: the recording window gets full width and height 767, and
// the two controls added below receive the V16 texts.
TEST_F(LocaliseRoutines, ParallelProgramRecordingWindow) {
  SelectStringTable(V16);
  SetScreenSizeForTests(1024, 768);
  AppState state(V16);
  state.settings.Taal = 1;
  PartialForm form;
  // Added to the shared PartialForm because the recording routine names RadioGroup1 and Label13,
  // which PartialForm lacks.
  auto* modeGroup = new RadioGroup(QString(), &form);
  modeGroup->setObjectName(QStringLiteral("RadioGroup1"));
  auto* battery = new QLabel(&form);
  battery->setObjectName(QStringLiteral("Label13"));
  Localise(form, state, &OpnameFormTexts);
  EXPECT_EQ(form.Left(), 1);
  EXPECT_EQ(form.Width(), 1024);
  EXPECT_EQ(form.Height(), 767);
  EXPECT_EQ(form.Caption(), QStringLiteral("     Opname"));
  EXPECT_EQ(modeGroup->toolTip(), QStringLiteral("Klik links boven op ECG om ECG op te nemen"));
  EXPECT_EQ(battery->toolTip(), QStringLiteral("Batterij"));
  EXPECT_EQ(form.check->text(), QStringLiteral("&Bewaren"));
  // The recording routine sets RadioGroup2's caption to empty text, so the title "Show" is
  // cleared.
  EXPECT_EQ(form.group->title(), QString());
}

// A form that has none of a routine's controls yet still takes the routine's
// placement and caption (or keeps its own where the routine has none); every
// entry is passed over and listed, none lands anywhere.
TEST_F(LocaliseRoutines, EveryRoutineRunsOnAnEmptyForm) {
  // Taal 4 on a 1024 by 768 screen with the V32 table; each routine below runs on a bare TForm
  // with no named children.
  SelectStringTable(V32);
  SetScreenSizeForTests(1024, 768);
  AppState state(V32);
  state.settings.Taal = 4;
  struct Case {
    Window window;
    int left, top, width, height;
    const char* caption;  // UTF-8
  };
  // Protocol and View keep the starting bounds and "Before"; Setup sets a caption but no
  // placement; Vergelijk moves to (1,1) but keeps 300 by 200; the rest take full placement and
  // caption.
  const Case cases[] = {
      {Window::Protocol, 50, 60, 300, 200, "Before"},
      {Window::Setup, 50, 60, 300, 200, "     Configurer"},
      {Window::View, 50, 60, 300, 200, "Before"},
      {Window::Vector, 1, 1, 1023, 767, "Vectocardiogramme"},
      {Window::Vergelijk, 1, 1, 300, 200, "    Engine de comparaison ECG"},
      {Window::Opname, 1, 1, 1024, 767, "     Enregistrer"},
      {Window::Referentie, 1, 1, 1023, 767, "Références"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.window));
    // A fresh form per case so nothing set by one routine carries over to the next.
    TForm form;
    form.SetBounds(50, 60, 300, 200);
    form.SetCaption(QStringLiteral("Before"));
    // Same path as Localise, but the localisation is kept so its entries can be compared with
    // those reported as unplaced.
    const WindowLocalisation loc = RunningTexts(state, FunctionOf(c.window), ScreenWidth(), ScreenHeight());
    std::vector<LocalisedEntry> unplaced;
    // The third argument collects every entry that landed nowhere; with no controls present none
    // are applied.
    EXPECT_EQ(ApplyLocalisation(form, loc, &unplaced), 0);
    // Guards the next check: an empty entry list would make it pass trivially.
    EXPECT_FALSE(loc.entries.empty());
    // Every entry is reported as unplaced, in the same order and with the same texts as in the
    // localisation.
    EXPECT_TRUE(unplaced == loc.entries);
    EXPECT_EQ(form.Left(), c.left);
    EXPECT_EQ(form.Top(), c.top);
    EXPECT_EQ(form.Width(), c.width);
    EXPECT_EQ(form.Height(), c.height);
    EXPECT_EQ(form.Caption(), QString::fromUtf8(c.caption));
  }
}

}  // namespace
}  // namespace vantrel
