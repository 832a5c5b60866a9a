/*
 * Builds the caption sets that the window text machinery applies to the PDF windows' controls by
 * object name, and the item lists of their grid choice. TPDFForm's captions come from stored texts
 * by number. TPDFForm1 and the long PDF windows get fixed Dutch and French captions through one
 * helper, with their differing control names passed in.
 */
#include "output/pdf_texts.h"

#include "core/language.h"

namespace vantrel {

WindowLocalisation PdfFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("PasswordCheckBox", t.Stored(75));
  t.Caption("Label1", t.Stored(1));
  t.Caption("GridButton", t.Stored(31));
  t.Caption("SignalColor", t.Stored(32));
  t.Caption("QuitBitBtn", t.Stored(133));
  return t.Take();
}

namespace {

// Object names of the controls that carry a PDF window's own captions.
struct OwnCaptionControls {
  const char* password;
  const char* fileLabel;
  const char* grid;
  const char* signal;
};

// The captions the PDF windows with their own texts set in Dutch and
// French; other languages keep the window's English ones.
void AddOwnCaptions(WindowTextsBuilder& t, int taal, const OwnCaptionControls& c) {
  // Other languages add no caption, so the texts the window set itself stay.
  if (taal == kTaalDutch) {
    t.Caption(c.password, QStringLiteral("Paswoord:"));
    t.Caption(c.fileLabel, QStringLiteral("Bestandsnaam:"));
    t.Caption(c.grid, QStringLiteral("Rasterkleur"));
    t.Caption(c.signal, QStringLiteral("Signaalkleur"));
  } else if (taal == kTaalFrench) {
    t.Caption(c.password, QStringLiteral("Password:"));
    t.Caption(c.fileLabel, QStringLiteral("Fichier:"));
    t.Caption(c.grid, QStringLiteral("Grille"));
    t.Caption(c.signal, QStringLiteral("Signal"));
    t.Caption("QuitBitBtn", QStringLiteral("Quitter"));
  }
}

}  // namespace

WindowLocalisation PdfForm1Texts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  AddOwnCaptions(t, taal, {"PasswordCheckBox", "Label1", "GridButton", "SignalColor"});
  // Only French gets "Grille"; every other language, Dutch included, gets "Grid".
  t.Caption("RadioGroup1", taal == kTaalFrench ? QStringLiteral("Grille") : QStringLiteral("Grid"));
  return t.Take();
}

WindowLocalisation LongPdfFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  // These windows name their controls differently, e.g. "PassWordCheckBox" with a capital W, so
  // the names must match theirs exactly.
  AddOwnCaptions(t, taal, {"PassWordCheckBox", "Label1", "GridColorButton", "SignalColorButton"});
  t.Caption("CancelBitBtn", t.Stored(155));
  return t.Take();
}

QStringList PdfGridItems() {
  // The order must follow PdfGrid: Button1Click casts the item index straight to it (0 Fine, 1
  // Line, 2 None).
  return {QStringLiteral("Fine ( 500 kb )"), QStringLiteral("Line ( 85 kb )"), QStringLiteral("None ( 70 kb )")};
}

QStringList PdfForm1GridItems(int taal) {
  // The translated lists keep the same order for the same cast.
  if (taal == kTaalDutch) return {QStringLiteral("Fijn (500kb)"), QStringLiteral("Lijn (85kb)"), QStringLiteral("Geen (75kb)")};
  if (taal == kTaalFrench) {
    return {QStringLiteral("Fine (500kb)"), QStringLiteral("Ligne (85kb)"), QStringLiteral("Aucune(75kb)")};
  }
  return PdfGridItems();
}

}  // namespace vantrel
