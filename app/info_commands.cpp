/*
 * Builds what the program's information commands show or open: per-language web addresses of the
 * manual, site and library pages, a support mail whose body depends on Taal and on the user's
 * recorder, port and PC settings, and the about text. It also finds lead II's largest step between
 * neighbouring samples for a diagnostic message, and installs and opens the help document. Every
 * address goes through MakerUrl, and every mail body ends with Closing.
 */
#include "app/info_commands.h"

#include <cstdlib>

#include "core/help_document.h"
#include "core/maker_info.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/shell_service.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every address is https on kMakerWebHost, with only the path varying.
QUrl MakerUrl(const QString& path) {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QString::fromLatin1(kMakerWebHost));
  url.setPath(path);
  return url;
}

// n CR-LF pairs: Breaks(3) ends the current line and leaves two empty lines.
QString Breaks(int n) { return kCrLf.repeated(n); }

QString RecorderText(int ecgType) {
  // EcgType 0, 1 and 2 each name a recorder period; any other value gives an empty string, so the
  // body shows nothing after its label.
  switch (ecgType) {
    case 0: return QStringLiteral("< 1/1/2000");
    case 1: return QStringLiteral("> 1/1/2000  < 1/7/2004");
    case 2: return QStringLiteral("> 1/7/2004");
  }
  return {};
}

// PcType 1 gives the slower text; 0 and every other value give the faster one.
QString PcText(int pcType) { return pcType == 1 ? QStringLiteral("< 600 MHZ") : QStringLiteral("> 600 MHZ"); }

QString Closing() { return QLatin1String(kMailSignature) + kCrLf + QLatin1String(kMakerWebAddress); }

QString DutchBody(const Settings& s, const QString& rec, const QString& port, const QString& pc) {
  return "Bij problemen kunt u ons een EMAIL sturen" + kCrLf +
         "Vermeld uw basisgegevens, ook eventueel naam en adres :" + kCrLf + s.CurrentUser + "..." + Breaks(2) +
         "Operating system Windows 95,98,NT,Milennium,2000 of XP ?" + kCrLf +
         "Ecg toestel voor of na 1/1/2000 aangeschaft ?" + kCrLf + "Uw instelling is: " + rec + " " + kCrLf +
         "Uw comport instelling is : " + port + " " + kCrLf + "Uw instelling PC type is: " + pc + kCrLf +
         "Eventuele omschrijving probleem :" + Breaks(3) + "Recent installatie van andere hardware of software ?" +
         kCrLf + "Zo ja wat ?" + Breaks(4) + "U kunt ook andere opmerkingen geven ivm " + kCrLf +
         "verdere verbeteringen van hardware en software." + kCrLf + "Wat vindt u goed, wat kan volgens u beter ?" +
         Breaks(4) + "Dank U" + kCrLf + "We zulllen met uw suggesties zoveel mogelijk rekening houden !" + Breaks(2) +
         Closing();
}

// The German body has no PC type line, so PcText is not passed.
QString GermanBody(const Settings& s, const QString& rec, const QString& port) {
  return "Haben sie ein Problem ?" + kCrLf + "Bit Nahme, Vornahme und Adresse :" + kCrLf + s.CurrentUser + "..." +
         Breaks(2) + "Operating system Windows 95,98,NT,Milennium,2000,XP oder Vista ?" + kCrLf +
         "Kaufjahr EKG H47 ? : " + kCrLf + "  " + rec + " " + kCrLf + "Comport : " + port + " " + kCrLf +
         "Problem :" + Breaks(7) + "Vielen Dank" + Breaks(2) + Closing();
}

QString FrenchBody(const Settings& s, const QString& rec, const QString& port, const QString& pc) {
  return QStringLiteral("En cas de problèmes contactez nous") + kCrLf + "Mentionnez ici votre nom et adresse:" + kCrLf +
         s.CurrentUser + "..." + Breaks(2) + "Système : Windows 95,98,NT,Milennium,2000 ou XP ???" + Breaks(2) +
         QStringLiteral("Appareil Ecg acheté après ou avant le 1/1/2000 ?") + kCrLf + "Votre choix est: " + rec + kCrLf +
         QStringLiteral("Votre port série :") + port + kCrLf + "Votre PC est: " + pc + kCrLf +
         QStringLiteral("Problème :") + kCrLf + " " + kCrLf +
         QStringLiteral("Installation récente autre appareil ou logiciel ?") + kCrLf + "Quel appareil ou logiciel ?" +
         Breaks(3) + QStringLiteral("Vos suggestions pour améliorer le logiciel sont") + kCrLf + "bienvenues :" +
         Breaks(3) + "Merci beaucoup !" + kCrLf + " " + kCrLf + "Si vous trouvez des erreurs dans les traductions" +
         kCrLf + "du logiciel, manuel ou sur le site, veuillez les" + kCrLf + "communiquer ici SVP comme :" + kCrLf +
         "erreur -> correction" + kCrLf + "  X    ->  Y " + kCrLf + ("       ->" + kCrLf).repeated(2) + "  etc." +
         Breaks(3) + "Merci beaucoup! On va le corriger le plus vite possible" + kCrLf + Closing();
}

QString EnglishBody(const Settings& s, const QString& rec, const QString& port, const QString& pc) {
  // Unlike the other bodies, the user name is not followed by "...".
  return "EMAIL us for questions" + kCrLf + "Enter your name and adress :" + kCrLf + s.CurrentUser + Breaks(2) +
         "Operating system Windows 95,98,NT,Milennium,2000 or XP ?" + Breaks(2) +
         "Ecg apparatus buyed before or after 1/1/2000 ?" + kCrLf + "Your selection: " + rec + kCrLf +
         "Selected serial port: " + port + kCrLf + "CPU speed: " + pc + kCrLf + "Description of your problem :" +
         Breaks(3) + "Recent installation of other hardware or software ?" + kCrLf +
         "If yes, what other hardware or software ?" + Breaks(3) +
         "Any suggestions to ameliorate the software or hardware ?" + Breaks(3) + "Thanks !" + Breaks(2) +
         "Errors in the translation ?" + kCrLf + "Please correct them here:" + kCrLf + "Wrong word -> Correction" +
         kCrLf + ("     ->" + kCrLf).repeated(3) + kCrLf + "Any help is wellcome. Thanks !" + Breaks(2) + Closing();
}

}  // namespace

QUrl ManualUrl(int taal) {
  // Taal 1 gets the Dutch manual and 4 the French one; 2, 3 and any other value get the English
  // manual.
  switch (taal) {
    case 1: return MakerUrl(QStringLiteral("/manuel/nederlandsecg/handleiding.pdf"));
    case 4: return MakerUrl(QStringLiteral("/manuel/francaisecg/manuel.pdf"));
  }
  return MakerUrl(QStringLiteral("/manuel/englishecg/manual"));
}

QUrl WebsiteUrl() { return MakerUrl(QStringLiteral("/")); }

QUrl LibraryUrl(int taal) {
  // Taal 2 (German), 0 and negative values share the Dutch page; values above 4 give an empty
  // QUrl.
  if (taal < 3) return MakerUrl(QStringLiteral("/ecgbibnl.htm"));
  if (taal == 3) return MakerUrl(QStringLiteral("/ecgbiben.htm"));
  if (taal == 4) return MakerUrl(QStringLiteral("/ecgbibfr.htm"));
  return {};
}

QString SupportMailBody(const Settings& s) {
  const QString rec = RecorderText(s.EcgType);
  // The com port is written as a bare number, for example 3.
  const QString port = QString::number(s.Comport);
  const QString pc = PcText(s.PcType);
  // Taal 1, 2 and 4 have their own bodies; 3 and any other value get the English one.
  switch (s.Taal) {
    case 1: return DutchBody(s, rec, port, pc);
    case 2: return GermanBody(s, rec, port);
    case 4: return FrenchBody(s, rec, port, pc);
  }
  return EnglishBody(s, rec, port, pc);
}

QString SupportMailUri(const Settings& s) {
  // Only German (Taal 2) has its own subject; every other language uses the same English one.
  const QString subject = s.Taal == 2 ? QString::fromLatin1(kGermanMailSubject) : QStringLiteral("Ecg H47");
  // Everything but the unreserved characters is encoded, so "&", "=", "#"
  // or a line break typed into a user name stay inside the body.
  return QStringLiteral("mailto:") + QLatin1String(kMakerSupportMail) + QStringLiteral("?Subject=") +
         QString::fromLatin1(QUrl::toPercentEncoding(subject)) + QStringLiteral("&Body=") +
         QString::fromLatin1(QUrl::toPercentEncoding(SupportMailBody(s)));
}

QString SiblingMissingMessage(const QString& program) { return program + QStringLiteral(" not found"); }

QString AboutText(int taal, Build build) {
  const QString program = BuildName(build);
  QStringList lines;
  // The build's profile chooses the short version header, which is French only for Taal 4.
  // Otherwise Taal 1 to 3 get their own lines and any other value the French ones.
  if (ProfileOf(build).mainWindow.aboutTextEnglishOrFrench) {
    const bool french = taal == 4;
    lines = {QStringLiteral("VERSION 10.9  ") + program,
             french ? QStringLiteral("POUR APPAREIL ECG H47") : QStringLiteral("FOR ECG APPARATUS H47"),
             french ? QStringLiteral("DATE DU LOGICIEL 10/6/2006") : QStringLiteral("RELEASE 10/6/2006")};
  } else {
    switch (taal) {
      case 1: lines = {program, "12-kanaals elektrocardiograaf", "Software voor opname en analyse"}; break;
      case 2: lines = {program, "12-Kanal-Elektrokardiograph", "Software zur Aufnahme und Analyse"}; break;
      case 3: lines = {program, "12-lead electrocardiograph", "Recording and analysis software"}; break;
      default:
        lines = {program, QStringLiteral("Électrocardiographe 12 dérivations"),
                 QStringLiteral("Logiciel d'enregistrement et d'analyse")};
        break;
    }
  }
  lines << QString() << QLatin1String(kMakerName) << QLatin1String(kMakerStreet) << QLatin1String(kMakerTown)
        << QLatin1String(kMakerCountry) << QString() << QStringLiteral("INFO")
        << QStringLiteral("FAX ") + QLatin1String(kMakerFax)
        << (taal == 2 ? QStringLiteral("EMAIL  ") : QStringLiteral("MAILTO  ")) + QLatin1String(kMakerSupportMail)
        << QStringLiteral("WEB    ") + QLatin1String(kMakerWebAddress);
  // Lines are joined with CR-LF, so the text has no trailing line break.
  return lines.join(kCrLf);
}

LeadStep LargestStepOfLeadII(const AppState& state) {
  const auto& lead = state.LeadBuffers[kLeadII];
  LeadStep best;
  // Samples 1..26 are never scanned, and index 800 is read, so the lead must hold at least 801
  // samples. The int casts keep the difference signed: lead[40] = 100 after lead[39] = 160 gives
  // 60.
  for (int i = 27; i <= 800; ++i) {
    const int d = std::abs(int(lead[i]) - int(lead[i - 1]));
    // The comparison is strict, so among equal steps the first position wins. When no step exceeds
    // LeadStep's initial step, best is returned as it started.
    if (d > best.step) best = {i, d};
  }
  return best;
}

QString LargestStepMessage(const LeadStep& step) {
  // A step of 60 at 412 gives "afl: 2 loc  412 : 60".
  return QStringLiteral("afl: ") + "2" + " loc  " + QString::number(step.position) + " : " + QString::number(step.step);
}

void ShowHelpDocument(AppState& state) {
  // The Windows path is taken before the install, so both failure messages can name it.
  const QString shown = HelpDocumentWindowsPath(state);
  QString page;
  try {
    page = InstallHelpDocument(state);
  } catch (const PlatformError& e) {
    Dialogs().ShowMessage(HelpNotOpenedMessage(state.settings.Taal, shown) + QStringLiteral("\n") +
                          QString::fromUtf8(e.what()));
    return;
  }
  // The page is there: the desktop found nothing to open a web page with.
  if (!Shell().OpenDocument(page)) Dialogs().ShowMessage(NoWebPageOpenerMessage(state.settings.Taal, shown, page));
}

}  // namespace vantrel
