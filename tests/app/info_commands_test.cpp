// The Info menu and the hidden maintenance buttons: the addresses handed to
// the desktop (percent-encoded), the support mail, the about text, the help
// file, the largest step of lead II and the start of the sibling program.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "platform/shell_service.h"
#include "core/language.h"
#include "core/maker_info.h"
#include "app/info_commands.h"
#include "app/main_commands.h"
#include "app/program_definition.h"
#include "tests/app/fake_main_window_host.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "core/settings.h"
#include "core/window_registry.h"


namespace vantrel {
namespace {

using C = MainCommand;

// Each case pairs a Taal with the path expected after the maker's host. The manual falls back to
// the English path for Taal 0, 2, 3 and 5. Taal 0 and 2 share the Dutch library page. Taal 5
// expects an empty library URL.
TEST(InfoUrls, ManualAndLibraryByLanguage) {
  const QString host = QStringLiteral("https://") + kMakerWebHost;
  struct Case {
    int taal;
    QString manual;
    QString library;
  };
  const Case cases[] = {
      {1, "/manuel/nederlandsecg/handleiding.pdf", "/ecgbibnl.htm"},
      {2, "/manuel/englishecg/manual", "/ecgbibnl.htm"},
      {3, "/manuel/englishecg/manual", "/ecgbiben.htm"},
      {4, "/manuel/francaisecg/manuel.pdf", "/ecgbibfr.htm"},
      {5, "/manuel/englishecg/manual", ""},  // no library above 4
      {0, "/manuel/englishecg/manual", "/ecgbibnl.htm"},
  };
  // SCOPED_TRACE labels every failure with the Taal, so a mismatch names its case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taal);
    EXPECT_EQ(ManualUrl(c.taal).toString(), host + c.manual);
    // An empty library path in the table means LibraryUrl must yield an empty URL whose string is
    // empty, not the bare host.
    EXPECT_EQ(LibraryUrl(c.taal).toString(), c.library.isEmpty() ? QString() : host + c.library);
  }
  // The website address does not depend on the language and ends in a single slash after the host.
  EXPECT_EQ(WebsiteUrl().toString(), host + "/");
}

// The mail's subject and body as the mail program reads them back.
QUrlQuery MailQuery(const QString& uri) { return QUrlQuery(DocumentUrl(uri).query(QUrl::FullyEncoded)); }

// These settings are the ones the mail body reports. Each case lists fragments the decoded body
// must contain and fragments it must lack; for example, the German body (Taal 2) must not mention
// the CPU speed text "MHZ".
TEST(SupportMail, OneEncodedUriWhoseBodyCarriesTheSettings) {
  Settings s;
  s.CurrentUser = QStringLiteral("Dr Peeters");
  s.Comport = 7;
  s.EcgType = 1;
  s.PcType = 1;
  struct Case {
    int taal;
    QString subject;
    QStringList contains;
    QStringList lacks;
  };
  // Only Taal 2 has its own subject, taken from kGermanMailSubject; every other language sends
  // "Ecg H47".
  const Case cases[] = {
      {3, "Ecg H47",
       {"EMAIL us for questions\r\nEnter your name and adress :\r\nDr Peeters\r\n\r\n",
        "Your selection: > 1/1/2000  < 1/7/2004\r\nSelected serial port: 7\r\nCPU speed: < 600 MHZ\r\n",
        "     ->\r\n     ->\r\n     ->\r\n\r\nAny help is wellcome. Thanks !"},
       {}},
      {1,
       "Ecg H47",
       {"Dr Peeters...\r\n", "Uw comport instelling is : 7 \r\n", "Uw instelling PC type is: < 600 MHZ"},
       {}},
      {2, kGermanMailSubject, {"Comport : 7 \r\n", "Problem :\r\n\r\n\r\n\r\n\r\n\r\n\r\nVielen Dank"}, {"MHZ"}},
      {4, "Ecg H47", {QStringLiteral("Votre port série :7\r\n"), "  etc.\r\n\r\n\r\nMerci"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taal);
    s.Taal = c.taal;
    // SupportMailUri builds the whole mailto URI. The checks below examine it twice: first the
    // encoded text, then the fields decoded from it.
    const QString uri = SupportMailUri(s);
    EXPECT_TRUE(uri.startsWith(QStringLiteral("mailto:") + kMakerSupportMail + "?Subject=")) << uri.toStdString();
    // Line breaks are "%0D%0A"; nothing but the unreserved characters is bare.
    EXPECT_TRUE(uri.contains("%0D%0A"));
    // The user name "Dr Peeters" holds a space, so a bare space anywhere would show that some of
    // the body was left unencoded.
    EXPECT_FALSE(uri.contains(' '));
    // MailQuery reparses the fully encoded query, so a decoded Body equal to SupportMailBody
    // proves the encoding loses no character.
    const QUrlQuery query = MailQuery(uri);
    EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), c.subject);
    const QString body = query.queryItemValue("Body", QUrl::FullyDecoded);
    EXPECT_EQ(body, SupportMailBody(s));
    // In every language the body ends with CR LF followed by the maker's web address.
    EXPECT_TRUE(body.endsWith(QStringLiteral("\r\n") + kMakerWebAddress));
    for (const QString& part : c.contains) EXPECT_TRUE(body.contains(part)) << part.toStdString();
    for (const QString& part : c.lacks) EXPECT_FALSE(body.contains(part)) << part.toStdString();
  }
}

// This user name holds &, =, #, CR LF and a percent escape. Left bare, these would split the query
// into extra items or cut the body at the fragment mark. So exactly two items must come back,
// Subject then Body, and the Body must hold the name verbatim, literal %41 included.
TEST(SupportMail, AUserNameCannotAddFieldsOrCutTheBody) {
  Settings s;
  s.Taal = 3;
  s.CurrentUser = QStringLiteral("A&Bcc=x@evil.example&Body=#\r\nSubject: y%41");
  const QUrlQuery query = MailQuery(SupportMailUri(s));
  const auto items = query.queryItems(QUrl::FullyDecoded);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].first, "Subject");
  EXPECT_EQ(items[1].first, "Body");
  EXPECT_TRUE(items[1].second.contains(s.CurrentUser));
}

// EcgType picks the text after "Your selection:". Types 0 and 2 give their date ranges, and an
// unknown type such as 9 leaves nothing after the colon. Taal 3 fixes the English wording.
TEST(SupportMail, RecorderTextByEcgType) {
  Settings s;
  s.Taal = 3;
  const std::pair<int, const char*> cases[] = {
      {0, "Your selection: < 1/1/2000\r\n"}, {2, "Your selection: > 1/7/2004\r\n"}, {9, "Your selection: \r\n"}};
  for (const auto& [type, text] : cases) {
    s.EcgType = type;
    EXPECT_TRUE(SupportMailBody(s).contains(QLatin1String(text))) << type;
  }
}

// For every Taal tried, including 7, the about text splits on CR LF into 13 lines. The lines after
// the first blank line hold the maker's name, and the lines after the second hold INFO, fax, mail
// and web.
TEST(AboutText, LanguageLinesThenTheMakersAddress) {
  for (int taal : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(taal);
    const QStringList lines = AboutText(taal, Build::Vantrel32N).split("\r\n");
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Vantrel32N");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], kMakerName);
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "INFO");
    EXPECT_TRUE(lines[10].startsWith("FAX "));
    // Only Taal 2 labels the support address EMAIL; the other languages use MAILTO, each padded to
    // line up with WEB below.
    EXPECT_EQ(lines[11], (taal == 2 ? QStringLiteral("EMAIL  ") : QStringLiteral("MAILTO  ")) + kMakerSupportMail);
    EXPECT_EQ(lines[12], QStringLiteral("WEB    ") + kMakerWebAddress);
  }
  // In the Vantrel32 build, the language changes the about text: French (4) and English (3)
  // differ.
  EXPECT_NE(AboutText(4, Build::Vantrel32), AboutText(3, Build::Vantrel32));
  EXPECT_EQ(AboutText(7, Build::Vantrel32), AboutText(4, Build::Vantrel32));  // French otherwise
}

// LargestStepOfLeadII scans lead II for the biggest difference between neighbouring samples. It
// reports the location and size of the first one that reaches the maximum.
TEST(LargestStep, FirstLargestStepOfLeadIIBetween27And800) {
  AppState state;
  // A freshly constructed state must give location 0 and size 0.
  EXPECT_EQ(LargestStepOfLeadII(state), (LeadStep{0, 0}));
  auto& ii = state.LeadBuffers[kLeadII];
  std::fill(ii.begin(), ii.end(), uint16_t(2000));
  // Lead II is now 2000, then 2200 from 400, then 2400 from 600: two rises of 200.
  std::fill(ii.begin() + 400, ii.end(), uint16_t(2200));
  std::fill(ii.begin() + 600, ii.end(), uint16_t(2400));
  // Both steps measure 200, and the first one, at 400, wins the tie.
  EXPECT_EQ(LargestStepOfLeadII(state), (LeadStep{400, 200}));
  // Steps before 27 and after 800 do not count; a fall counts as its size.
  ii[10] = 0;
  // Likewise, the 2400-to-0 step at 900 lies past 800 and does not count.
  ii[900] = 0;
  // Sample 700 drops from 2400 to 2100 and sample 701 returns to 2400. Both steps measure 300, and
  // the fall at 700 comes first.
  ii[700] = 2100;
  EXPECT_EQ(LargestStepOfLeadII(state), (LeadStep{700, 300}));
  // The message shows the location, then the step size, after a fixed prefix.
  EXPECT_EQ(LargestStepMessage({400, 200}), "afl: 2 loc  400 : 200");
}

// --- the commands, through the dispatcher --------------------------------------------

class InfoCommandsTest : public ::testing::Test {
 protected:
  // The fixture uses the Vantrel32 strings and sends every open and every program start to the
  // recording shell service, so nothing real is launched.
  void SetUp() override {
    SelectStringTable(Build::Vantrel32);
    SetShellService(&shell);
    // The help page opens as it does in the program; every window is
    // stood in for.
    SetCommandWindowObserver([this](CommandWindow w) {
      // Each window a command asks for is appended by name, so tests can compare the exact
      // sequence; only HelpDocument reports true.
      windows << CommandWindowName(w);
      return w == CommandWindow::HelpDocument;
    });
    // The loader always reports success, so commands that load first carry on without a recording
    // on disk.
    host.load = [] { return true; };
  }
  void TearDown() override {
    // Both global hooks are cleared, so later tests do not call back into this fixture's destroyed
    // members.
    SetShellService(nullptr);
    SetCommandWindowObserver(nullptr);
  }

  testing::TempPrefix prefix;
  // One printer, named Alpha, is installed for as long as the fixture lives.
  testing::ScopedTestPrinters printers{{"Alpha"}};
  RecordingShellService shell;
  ScopedScriptedDialogs dialogs;
  AppState state;
  FakeMainWindowHost host{state};
  QStringList windows;
};

// With Taal 4, the four web commands must each hand one address to the desktop, in order. The URLs
// are fully encoded; SupportMailUri's result is already encoded.
TEST_F(InfoCommandsTest, WebCommandsOpenTheirEncodedAddresses) {
  state.settings.Taal = 4;
  for (C c : {C::Onlinehandleiding1Click, C::Website1Click, C::Onlinebibliotheek1Click, C::Emailons1Click}) {
    RunMainCommand(c, state, host);
  }
  EXPECT_EQ(shell.Opened(), (QStringList{ManualUrl(4).toString(QUrl::FullyEncoded),
                                         WebsiteUrl().toString(QUrl::FullyEncoded),
                                         LibraryUrl(4).toString(QUrl::FullyEncoded), SupportMailUri(state.settings)}));
  // Without a browser or mail program nothing is said; above 4 there is no
  // library to open.
  shell.SetOpenResult(false);
  // Opens now fail and Taal is 5. The total of five opened addresses shows that only the website
  // click reached the shell, since LibraryUrl(5) is empty.
  state.settings.Taal = 5;
  RunMainCommand(C::Onlinebibliotheek1Click, state, host);
  RunMainCommand(C::Website1Click, state, host);
  EXPECT_EQ(shell.Opened().size(), 5);
  EXPECT_TRUE(dialogs->Calls().empty());
}

// Author1Click shows the about text as a message, and SpeedButton2Click opens the German help
// page. When the open fails, the second help click adds the German "no program found" message.
TEST_F(InfoCommandsTest, AboutAndHelp) {
  InstallProgramWindows(state, StandardProgram(Build::Vantrel32));
  state.settings.Taal = 2;
  RunMainCommand(C::Author1Click, state, host);
  RunMainCommand(C::SpeedButton2Click, state, host);
  // The page is written under the prefix's c/Vantrel32 folder, which the messages elsewhere
  // present to the user as C:\Vantrel32.
  EXPECT_EQ(shell.Opened(), QStringList{prefix.Path() + "/c/Vantrel32/ecgdu.html"});
  shell.SetOpenResult(false);
  RunMainCommand(C::SpeedButton2Click, state, host);
  const QStringList messages = dialogs->Messages();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0], AboutText(2, Build::Vantrel32));
  EXPECT_TRUE(messages[1].startsWith("Es wurde kein Programm gefunden, das Webseiten öffnet")) << messages[1].toStdString();
}

// Each program starts the other from its own installation folder with an
// argument list; the work directory (the data folder) never decides what
// runs, even when it holds a program of that name.
TEST_F(InfoCommandsTest, TheSiblingProgramStartsBesideThisOneWithAnArgumentList) {
  // Each case is a build and the control pressed. A nullptr program marks a build without that
  // control, which must start nothing.
  struct Case {
    Build build;
    MainWindowCall call;
    const char* program;  // nullptr: the program has no such control
  };
  const Case cases[] = {
      {Build::Vantrel32, MainWindowCall::SpeedButton3Click, "Vantrel16"},
      {Build::Vantrel32N, MainWindowCall::SpeedButton3Click, "Vantrel16"},
      {Build::Vantrel16, MainWindowCall::AdvancedSpeedButtonClick, "Vantrel32"},
      {Build::Vantrel16, MainWindowCall::SpeedButton3Click, nullptr},
      {Build::Vantrel32, MainWindowCall::AdvancedSpeedButtonClick, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BuildName(c.build).toStdString() + " " + MainWindowCallName(c.call));
    AppState programState(c.build);
    programState.settings.WorkDir = QStringLiteral("C:\\Work");
    // A script named like the sibling (or x) is placed in the work folder, so a start taken from
    // the data folder would fail the program path check below.
    prefix.WriteFile(QStringLiteral("c/Work/%1").arg(c.program ? c.program : "x"), "#!/bin/sh\n");
    FakeMainWindowHost programHost{programState};
    // Grid row 12 is selected, and the sibling must receive it as the arguments SetPos 12.
    programHost.row = 12;
    RecordingShellService calls;
    // A fresh recording service per case keeps Started() limited to that case's calls.
    SetShellService(&calls);
    dialogs->Clear();
    RunMainWindowCall(c.call, programState, programHost);
    if (c.program == nullptr) {
      EXPECT_TRUE(calls.Started().empty());
      continue;
    }
    ASSERT_EQ(calls.Started().size(), 1u);
    EXPECT_EQ(calls.Started()[0].program, QCoreApplication::applicationDirPath() + "/" + c.program);
    EXPECT_EQ(calls.Started()[0].args, (QStringList{"SetPos", "12"}));
    EXPECT_TRUE(dialogs->Messages().isEmpty());
    // When the start fails, the user is told that the sibling's name plus .exe was not found; no
    // other message appears.
    calls.SetStartResult(false);
    RunMainWindowCall(c.call, programState, programHost);
    EXPECT_EQ(dialogs->Messages(), QStringList{QString(c.program) + ".exe not found"});
  }
  // The fixture's own shell service is restored, matching SetUp before TearDown clears it.
  SetShellService(&shell);
}

// Vantrel16 chooses its help file by language (a bare name beside the
// program's own help file); any other Taal keeps the file it had.
TEST(HelpFile, Vantrel16NamesOneHelpFilePerLanguage) {
  // LanguageHelpFile returns an optional name: Taal 2 gives a bare file name, and Taal 5 gives
  // none. HelpFilePath places a bare name in C:\Vantrel32 but returns a full path unchanged.
  EXPECT_EQ(*LanguageHelpFile(2), "ECGDU.HLP");
  EXPECT_EQ(HelpFilePath("ECGDU.HLP"), "C:\\Vantrel32\\ECGDU.HLP");
  EXPECT_EQ(HelpFilePath("D:\\Help\\x.hlp"), "D:\\Help\\x.hlp");
  EXPECT_FALSE(LanguageHelpFile(5).has_value());
}

// Every program's Help opens the page of the language in force, written
// beside the program's help file, whatever help file is in force;
// Vantrel16 also speaks Portuguese and Spanish.
TEST_F(InfoCommandsTest, HelpOpensThePageOfTheLanguageInForce) {
  // Each case sets a build, a Taal and a help file in force. It then expects a page name and the
  // lang attribute written inside that page.
  struct Case {
    Build build;
    int taal;
    QString helpFile;
    QString page;
    QString lang;
  };
  const Case cases[] = {
      {Build::Vantrel32, 1, kHelpFile, "ecgnl.html", "nl"},
      {Build::Vantrel32, 2, kHelpFile, "ecgdu.html", "de"},
      {Build::Vantrel32, 3, kHelpFile, "ecgen.html", "en"},
      {Build::Vantrel32, 4, kHelpFile, "ecgfr.html", "fr"},
      {Build::Vantrel32, 5, kHelpFile, "ecgen.html", "en"},  // no Portuguese in this program
      {Build::Vantrel32N, 2, kHelpFile, "ecgdu.html", "de"},
      {Build::Vantrel16, 4, "ECGFR.HLP", "ecgfr.html", "fr"},
      {Build::Vantrel16, 5, "ECGEN.HLP", "ecgpt.html", "pt"},
      {Build::Vantrel16, 6, "ECGEN.HLP", "ecges.html", "es"},
      {Build::Vantrel16, 0, "ECGNL.HLP", "ecgen.html", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BuildName(c.build).toStdString() + " " + std::to_string(c.taal));
    AppState program(c.build);
    // The build's standard windows are installed so that the help command runs as it does in that
    // program.
    InstallProgramWindows(program, StandardProgram(c.build));
    program.settings.Taal = c.taal;
    // The help file in force varies between cases, which shows that the page follows Taal and not
    // this file.
    program.HelpFile = c.helpFile;
    FakeMainWindowHost programHost{program};
    RunMainCommand(C::SpeedButton2Click, program, programHost);
    // Whatever the build, the page is expected under the prefix's c/Vantrel32 folder.
    const QString page = prefix.Path() + "/c/Vantrel32/" + c.page;
    ASSERT_FALSE(shell.Opened().isEmpty());
    EXPECT_EQ(shell.Opened().last(), page);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The page's html tag must declare the expected language, so a page with the right name but
    // the wrong content still fails.
    EXPECT_TRUE(file.readAll().contains(QStringLiteral("<html lang=\"%1\">").arg(c.lang).toUtf8()));
    EXPECT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("|").toStdString();
  }
}

// A page the desktop has nothing to open with, or that cannot be written, is
// said in the user's language, naming the page as the user knows its place
// (and, to open it by hand, as this computer's path).
TEST_F(InfoCommandsTest, AHelpPageThatCannotBeShownIsSaidInTheUsersLanguage) {
  struct Case {
    Build build;
    int taal;
    QString page;
    QString says;
  };
  const Case cases[] = {
      {Build::Vantrel32, 1, "ecgnl.html", "Er is geen programma gevonden dat webpagina's opent (op Debian: het pakket "
                                          "xdg-utils en een webbrowser, bijvoorbeeld firefox-esr). De helppagina "
                                          "staat in \"C:\\Vantrel32\\ecgnl.html\" (op deze computer: %1)."},
      {Build::Vantrel32, 3, "ecgen.html", "No program to open web pages was found (on Debian: the package xdg-utils "
                                          "and a web browser, for example firefox-esr). The help page is "
                                          "\"C:\\Vantrel32\\ecgen.html\" (on this computer: %1)."},
      {Build::Vantrel16, 6, "ecges.html", "No se encontró ningún programa que abra páginas web (en Debian: el "
                                          "paquete xdg-utils y un navegador web, por ejemplo firefox-esr). La página "
                                          "de ayuda está en \"C:\\Vantrel32\\ecges.html\" (en este ordenador: %1)."},
  };
  // Every open fails here, so each help click must still write its page and then explain the
  // failure.
  shell.SetOpenResult(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taal);
    AppState program(c.build);
    InstallProgramWindows(program, StandardProgram(c.build));
    program.settings.Taal = c.taal;
    FakeMainWindowHost programHost{program};
    dialogs->Clear();
    // Messages come from the selected string table, so the case's build is selected around the
    // command and Vantrel32 is restored afterwards.
    SelectStringTable(c.build);
    RunMainCommand(C::SpeedButton2Click, program, programHost);
    SelectStringTable(Build::Vantrel32);
    const QString page = prefix.Path() + "/c/Vantrel32/" + c.page;
    EXPECT_TRUE(QFile::exists(page));
    // The expected message quotes the Windows-style place and then the real path, substituted for
    // %1.
    EXPECT_EQ(dialogs->Messages(), QStringList{c.says.arg(page)});
  }

  InstallProgramWindows(state, StandardProgram(Build::Vantrel32));

  dialogs->Clear();
  shell.SetOpenResult(true);
  state.settings.Taal = 4;
  // Writing a file inside ecgfr.html turns that name into a folder, so the page cannot be written.
  // Even though opens succeed, one French message must name the help file.
  prefix.WriteFile("c/Vantrel32/ecgfr.html/x", "a folder where the page belongs");
  RunMainCommand(C::SpeedButton2Click, state, host);
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].startsWith("Le fichier d'aide \"C:\\Vantrel32\\ecgfr.html\" ne peut pas"))
      << dialogs->Messages()[0].toStdString();
}

// The help page is the program's own file: a link in its place, wherever
// it leads, is replaced by the page, and the file it led to stays as it was
// (a recording, the settings file, a file outside the prefix, even one that
// holds the page already). Nothing is said: the page opens.
TEST_F(InfoCommandsTest, HelpReplacesALinkWhereItsPageGoesAndWritesNothingThroughIt) {
  // The first help click writes the genuine English page; its bytes become the reference for every
  // case below.
  InstallProgramWindows(state, StandardProgram(Build::Vantrel32));
  state.settings.Taal = 3;
  const QString page = prefix.Path() + "/c/Vantrel32/ecgen.html";
  RunMainCommand(C::SpeedButton2Click, state, host);
  QFile written(page);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray html = written.readAll();
  written.close();
  ASSERT_TRUE(html.contains("<html"));

  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  // A byte-identical copy of the page lets one case link to a target that already holds the page.
  const QString copy = prefix.WriteFile("c/Vantrel32/copy.html", html);
  struct Case {
    const char* what;
    QString target;
    QByteArray holds;  // empty: the target does not exist
  };
  // Each case names a target for the link that replaces the page. An empty holds marks the target
  // that must stay missing.
  const Case cases[] = {
      {"a recording", prefix.WriteFile("c/Vantrel32/ptb.ecg", "a recording"), "a recording"},
      {"the settings file", prefix.WriteFile("c/windows/Vantrel32.ini", "[Vantrel]\r\nTaal=3\r\n"),
       "[Vantrel]\r\nTaal=3\r\n"},
      {"a file outside the prefix", outside.path() + "/notes.txt", "the user's notes"},
      {"a copy of the page", copy, html},
      {"nothing", prefix.Path() + "/c/Vantrel32/gone.html", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the file outside the prefix is written here; the files inside the prefix were written
    // while building the table.
    if (c.target.startsWith(outside.path())) {
      QFile out(c.target);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.holds);
    }
    QFile::remove(page);
    // The page is replaced by a symbolic link to the case's target before each help click.
    ASSERT_TRUE(QFile::link(c.target, page));
    dialogs->Clear();
    RunMainCommand(C::SpeedButton2Click, state, host);
    EXPECT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("|").toStdString();
    EXPECT_EQ(shell.Opened().last(), page);
    // After the click, the page must be a regular file holding the reference html. The target must
    // keep its bytes or stay absent.
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    QFile now(page);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), html);
    if (c.holds.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(c.target));
    } else {
      QFile target(c.target);
      ASSERT_TRUE(target.open(QIODevice::ReadOnly));
      EXPECT_EQ(target.readAll(), c.holds);
    }
  }
  // Exactly three entries may remain: no hidden or temporary file left behind, and gone.html never
  // created through the link.
  EXPECT_EQ(QDir(prefix.Path() + "/c/Vantrel32").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"copy.html", "ecgen.html", "ptb.ecg"}));
}

TEST(AboutText, Vantrel16IsFrenchForTaal4AndEnglishOtherwise) {
  for (int taal : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(taal);
    const QStringList lines = AboutText(taal, Build::Vantrel16).split("\r\n");
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "VERSION 10.9  Vantrel16");
    EXPECT_EQ(lines[1], taal == 4 ? "POUR APPAREIL ECG H47" : "FOR ECG APPARATUS H47");
    EXPECT_EQ(lines[2], taal == 4 ? "DATE DU LOGICIEL 10/6/2006" : "RELEASE 10/6/2006");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], kMakerName);
  }
}

TEST_F(InfoCommandsTest, TheLargestStepLoadsAndShowsItsMessage) {
  // Lead II takes the value 77 from index 500 on; the expected message places the step at 500 with
  // size 77.
  auto& ii = state.LeadBuffers[kLeadII];
  std::fill(ii.begin() + 500, ii.end(), uint16_t(77));
  // The loader fails, yet the command still measures and shows its message, and only LoadClick is
  // logged on the host.
  host.load = [] { return false; };  // the result is not used
  RunMainWindowCall(MainWindowCall::Button3Click, state, host);
  EXPECT_EQ(host.calls, QStringList{"LoadClick"});
  EXPECT_EQ(dialogs->Messages(), QStringList{"afl: 2 loc  500 : 77"});
}

// When the load fails, only LoadClick happens. An onset below 10 gives one message and no window.
// From 10 on, the comparison window opens, a heart rate of 20 becomes 30 and 301 becomes 72.
TEST_F(InfoCommandsTest, TheCalibrationNeedsTheQrsOnsetAndClampsTheHeartRate) {
  struct Case {
    bool loads;
    int qrsOnset;
    int heartRate;
    QStringList windows;
    int heartRateAfter;
    QStringList calls;
  };
  const Case cases[] = {
      {false, 50, 20, {}, 20, {"LoadClick"}},
      {true, 9, 20, {}, 20, {"LoadClick", "EnableAnalysisCommands"}},
      {true, 10, 20, {"TNewVergelijkForm"}, 30, {"LoadClick", "EnableAnalysisCommands"}},
      {true, 10, 301, {"TNewVergelijkForm"}, 72, {"LoadClick", "EnableAnalysisCommands"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qrsOnset);
    // The lambda captures c by reference, which stays valid because each call happens within its
    // own iteration.
    host.load = [&] { return c.loads; };
    host.calls.clear();
    windows.clear();
    dialogs->Clear();
    // RefPoints[2] holds the onset this test varies; the command reads it after loading.
    state.EcgHeader.RefPoints[2] = c.qrsOnset;
    state.HeartRate = c.heartRate;
    RunMainWindowCall(MainWindowCall::Button1Click, state, host);
    EXPECT_EQ(windows, c.windows);
    EXPECT_EQ(state.HeartRate, c.heartRateAfter);
    EXPECT_EQ(host.calls, c.calls);
    // A message is expected only when the load succeeded and the onset was under 10.
    EXPECT_EQ(dialogs->Messages().size(), c.loads && c.qrsOnset < 10 ? 1 : 0);
  }
}

}  // namespace
}  // namespace vantrel
