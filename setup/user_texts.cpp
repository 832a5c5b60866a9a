/*
 * Supplies the labels of the user window. A build whose profile words its own dialogs gets its own
 * words for four Taal values from OwnUserLabels. Any other build gets stored texts 62 and 67.
 */
#include "setup/user_texts.h"

#include "core/language.h"
#include "core/program_profile.h"

namespace vantrel {

namespace {

struct UserLabels {
  const char* select;  // Label1
  const char* users;   // Label3
};

// The user window's labels in a program that words them itself.
std::optional<UserLabels> OwnUserLabels(int taal) {
  switch (taal) {
    case kTaalDutch: return UserLabels{"Selectie", "GEBRUIKERS: NAAM VOORNAAM"};
    case kTaalGerman: return UserLabels{"Selektion", "NAHME DOKTER"};
    case kTaalEnglish: return UserLabels{"Select", "USERS: NAME FIRSTNAME"};
    case kTaalFrench: return UserLabels{"S\u00E9lectionnez", "UTILISATEURS: NOM PRENOM"};
    default: return std::nullopt;
  }
}

}  // namespace

WindowLocalisation UserFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  if (ProfileOf(build).dialogsWordedByProgram) {
    // For any other Taal no caption is set, and the labels keep the texts the form gave them.
    // Stored texts are not used in this branch.
    if (const auto labels = OwnUserLabels(taal)) {
      t.Caption("Label1", QString::fromUtf8(labels->select));
      t.Caption("Label3", QString::fromUtf8(labels->users));
    }
    return t.Take();
  }
  t.Caption("Label1", t.Stored(62));
  t.Caption("Label3", t.Stored(67));
  return t.Take();
}

}  // namespace vantrel
