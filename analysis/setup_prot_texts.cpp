/*
 * Supplies the protocol editor's language-dependent texts for Taal 1..4; the menu rows, by their
 * words, run Dutch, German, English, French. Menu texts come from a fixed table, the window
 * caption and control captions from numbered entries through WindowTextsBuilder, and the questions
 * and the refusal message are built per language. Any taal outside 1..4 gets the first menu row,
 * and the built texts fall back to English.
 */
#include "analysis/setup_prot_texts.h"

#include "core/language.h"
#include "core/message_text.h"

namespace vantrel {

namespace {

// The last field is quitHasShortcut, which is false only in the German row.
constexpr SetupProtMenuTexts kMenus[4] = {
    {"&Bestand", "Laden", "Bewaren als...", "Bewaren", "Stop", "&Pathologie", "Toevoegen", "Verwijderen", true},
    {"&Datei", "Aufrufen", "Speichern als", "Speichern", "Beenden", "&Pathologie", "Zufugen", "Eliminieren", false},
    {"&File", "Load", "Save as..", "Save", "Quit", "&Pathology", "Add", "Delete", true},
    {"&Fichier", "Charger", "Sauvegarder comme..", "Sauvegarder", "Quitter", "&Pathologie", "Ajouter", "Eliminer",
     true},
};

}  // namespace

WindowLocalisation SetupProtFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  // The window is placed at (0, 0) with the full screen size.
  t.Place(0, 0, screenW, screenH);
  t.WindowCaption(t.Plain(44));
  t.Caption("Label1", t.Plain(1));
  t.Caption("Label2", t.Plain(46));
  t.Caption("Label3", t.Plain(45));
  t.Caption("Label12", t.Plain(81));
  t.Caption("ClearButton", t.Stored(42));
  t.Caption("ExecuteButton", t.Stored(47));
  return t.Take();
}

// Out-of-range values, 0 among them, select the first row.
const SetupProtMenuTexts& SetupProtMenu(int taal) { return kMenus[taal >= 1 && taal <= 4 ? taal - 1 : 0]; }

QString SetupProtAddQuestion(int taal, const QString& name, const QString& file) {
  switch (taal) {
    case 1: return name + QStringLiteral(" aan ") + file + QStringLiteral(" toevoegen ?");
    // The German question names only the file, not the pathology.
    case 2: return QStringLiteral("Zum ") + file;
    case 4:
      return QStringLiteral("Ajouter ") + name + QStringLiteral(" vers le fichier ") + file + QStringLiteral(" ?");
  }
  return QStringLiteral("Add ") + name + QStringLiteral(" to ") + file;
}

QString SetupProtDeleteQuestion(int taal, const QString& name, const QString& file) {
  // The question opens with message 151 in that language, followed by the name and the file.
  return MessageText(151, taal) + QLatin1Char(' ') + name + QStringLiteral(" - ") + file +
         QStringLiteral(" ?");
}

QString SetupProtClearQuestion(int taal) { return MessageText(48, taal); }

QString SetupProtReplaceQuestion(int taal, const QString& file) {
  switch (taal) {
    case 1: return file + QStringLiteral(" bestaat al. Vervangen ?");
    case 2: return file + QStringLiteral(" existiert bereits. Ersetzen ?");
    // fromUtf8 is used because the text holds an accented letter; the same holds for the German
    // and French refusals below.
    case 4: return file + QString::fromUtf8(" existe déjà. Remplacer ?");
  }
  return file + QStringLiteral(" already exists. Replace it ?");
}

QString SetupProtNameRefusedText(int taal, const QString& file) {
  switch (taal) {
    case 1:
      return QStringLiteral("\"%1\" is een opname of de index van de opnamen. Kies een andere naam voor het "
                            "protocolbestand.")
          .arg(file);
    case 2:
      return QString::fromUtf8("\"%1\" ist eine Aufnahme oder der Index der Aufnahmen. Bitte wählen Sie einen "
                               "anderen Namen für die Protokolldatei.")
          .arg(file);
    case 4:
      return QString::fromUtf8("\"%1\" est un enregistrement ou l'index des enregistrements. Choisissez un autre "
                               "nom pour le fichier de protocole.")
          .arg(file);
  }
  return QStringLiteral("\"%1\" is a recording or the index of the recordings. Please choose another name for the "
                        "protocol file.")
      .arg(file);
}

}  // namespace vantrel
