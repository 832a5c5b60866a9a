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

WindowLocalisation PdfForm1Texts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  if (taal == kTaalDutch) {
    t.Caption("PasswordCheckBox", QStringLiteral("Paswoord:"));
    t.Caption("Label1", QStringLiteral("Bestandsnaam:"));
    t.Caption("GridButton", QStringLiteral("Rasterkleur"));
    t.Caption("SignalColor", QStringLiteral("Signaalkleur"));
  } else if (taal == kTaalFrench) {
    t.Caption("PasswordCheckBox", QStringLiteral("Password:"));
    t.Caption("Label1", QStringLiteral("Fichier:"));
    t.Caption("GridButton", QStringLiteral("Grille"));
    t.Caption("SignalColor", QStringLiteral("Signal"));
    t.Caption("QuitBitBtn", QStringLiteral("Quitter"));
  }
  t.Caption("RadioGroup1", taal == kTaalFrench ? QStringLiteral("Grille") : QStringLiteral("Grid"));
  return t.Take();
}

QStringList PdfGridItems() {
  return {QStringLiteral("Fine ( 500 kb )"), QStringLiteral("Line ( 85 kb )"), QStringLiteral("None ( 70 kb )")};
}

QStringList PdfForm1GridItems(int taal) {
  if (taal == kTaalDutch) return {QStringLiteral("Fijn (500kb)"), QStringLiteral("Lijn (85kb)"), QStringLiteral("Geen (75kb)")};
  if (taal == kTaalFrench) {
    return {QStringLiteral("Fine (500kb)"), QStringLiteral("Ligne (85kb)"), QStringLiteral("Aucune(75kb)")};
  }
  return PdfGridItems();
}

}  // namespace vantrel
