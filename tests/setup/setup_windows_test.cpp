// The setup window and the small settings dialogs as the user meets them:
// what they show from the settings, what their buttons change and store, and
// the main window's commands and start-up steps that open them.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "app/main_commands.h"
#include "app/main_window_logic.h"
#include "app/main_window.h"
#include "platform/apply_localisation.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/screen.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/settings.h"
#include "core/window_texts.h"
#include "setup/advanced_form.h"
#include "setup/comport_form.h"
#include "setup/dir_form.h"
#include "setup/find_form.h"
#include "setup/new_printer_setup_form.h"
#include "setup/setup_form.h"
#include "setup/setup_pr_form.h"
#include "setup/setup_texts.h"
#include "setup/taal_form.h"
#include "setup/user_form.h"
#include "tests/platform/ui_test_support.h"
#include "tests/setup/setup_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel {
namespace {

// Each test gets a temporary prefix holding the settings file, scripted dialogs, three test
// printers, a scripted serial probe and a fresh AppState. Members are destroyed in reverse order
// of declaration, so the state goes first and the prefix last.
class SetupWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pins the screen to 1024x768, the same size handed to RunningTexts below, so window sizes and
    // texts do not depend on the machine running the tests.
    SetScreenSizeForTests(1024, 768);
    // By default only port 1 answers the probe. Tests that need more ports set presentPorts
    // themselves, as the port search test does with {1, 3}.
    probe.presentPorts = {1};
  }
  // Puts the screen size back so the fixed size does not carry over into later tests.
  void TearDown() override { ResetScreenSize(); }
  // Replaces the settings file in the prefix's Windows directory and reloads the fixture's state
  // from it, so the file and the state agree before a window opens.
  void Ini(const QByteArray& text) {
    prefix.WriteFile("c/windows/Vantrel32.ini", text);
    LoadSettings(state, -1);
  }
  // Builds the setup window over the fixture's own state, gives it the texts for the 1024x768
  // screen and activates it. Activation is where the window refreshes from the settings, as the
  // printer label test shows.
  std::unique_ptr<TSetupForm> SetupForm() {
    auto form = CreateForm<TSetupForm>(state);
    ApplyLocalisation(*form, RunningTexts(state, &SetupFormTexts, 1024, 768));
    form->Activate();
    return form;
  }
  // A program's setup window over this settings file (empty: the file as it is).
  std::unique_ptr<TSetupForm> OpenSetup(AppState& program, const QByteArray& ini) {
    // An empty text keeps whatever the prefix holds. A test can then reopen the window over what
    // an earlier OK stored, or over no file at all on a first run.
    if (!ini.isEmpty()) prefix.WriteFile("c/windows/Vantrel32.ini", ini);
    // Loads into the given program rather than the fixture's state, so each build's settings stay
    // apart from the others.
    LoadSettings(program, -1);
    auto form = CreateForm<TSetupForm>(program);
    ApplyLocalisation(*form, RunningTexts(program, &SetupFormTexts, 1024, 768));
    form->Activate();
    return form;
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  // Index 0 "Alpha" is what the tests expect as the default printer, index 1 "Beta" a stored
  // choice, and "PDF file" the last item.
  testing::ScopedTestPrinters printers{{"Alpha", "Beta", "PDF file"}};
  ScopedSerialProbe probe;
  AppState state;
};

TEST_F(SetupWindowsTest, TheSetupWindowShowsTheSettingsAndRelabelsItselfOnALanguageClick) {
  // Every value here has an item in the full window. The German captions checked below come from
  // Taal=2.
  Ini("[SETUP]\r\nTaal=2\r\nComport=22\r\nFilter=0\r\nEcgType=2\r\nDirNR=1\r\nCompDirNR=3\r\nDir2=D:\\X\r\n");
  auto form = SetupForm();
  // Port items count from zero, so Comport 22 selects index 21. Index 22 reads "LPT3", so the
  // printer ports follow the serial ones in the same list.
  EXPECT_EQ(form->PortGroup->ItemIndex(), 21);
  EXPECT_EQ(form->PortGroup->Items().value(0), "COM1   ");
  EXPECT_EQ(form->PortGroup->Items().value(22), "LPT3");
  // Filter=0 selects the first item, the German "AUS".
  EXPECT_EQ(form->FILTERGROUP->Items(), (QStringList{"AUS", "50 HZ", "60 HZ"}));
  EXPECT_EQ(form->FILTERGROUP->ItemIndex(), 0);
  EXPECT_EQ(form->ECGTYPEGROUP->ItemIndex(), 2);
  // The image type group follows the same EcgType value as ECGTYPEGROUP: both show 2.
  EXPECT_EQ(form->IMAGETYPEGROUP->ItemIndex(), 2);
  EXPECT_EQ(form->DirGroup->ItemIndex(), 1);
  EXPECT_EQ(form->CompDirGroup->ItemIndex(), 3);
  // Dir2 lands in the third box: each DirEdits index matches the number of its Dir key.
  EXPECT_EQ(form->DirEdits[2]->text(), "D:\\X");
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);  // PrintRythme 2: lead II
  EXPECT_EQ(form->Caption(), " Optionen");
  EXPECT_EQ(form->PortGroup->title(), "Schnittstelle");
  EXPECT_EQ(form->Button1->text(), "Rhythmus");

  // Item 2 sets Taal to 3 at once (item index is Taal minus one). The full window relabels itself
  // right away, without OK, unlike the compact window below.
  form->TAALGROUP->SetItemIndex(2);  // ENGLISH
  EXPECT_EQ(state.settings.Taal, 3);
  EXPECT_EQ(form->Caption(), " Setup");
  EXPECT_EQ(form->PortGroup->title(), "COMPORT");
  EXPECT_EQ(form->Label6->text(), "Printer");
  EXPECT_EQ(form->Button1->text(), "Rhythm");
  EXPECT_EQ(form->OKBitBtn->text(), "&Ok");

  // A snapshot of the file, so the test can show that Cancel writes nothing.
  const QByteArray before = ReadIni(prefix);
  // Cancel sets DialogCancelled, which the main window reads (see the flow tests) to leave its
  // menu as it was.
  form->BitBtn2Click();
  EXPECT_EQ(state.DialogCancelled, 1);
  EXPECT_EQ(form->ModalResult(), mrCancel);
  EXPECT_EQ(ReadIni(prefix), before);
}

// Vantrel16's compact setup window: the same class with its own layout.
class CompactSetupWindowTest : public SetupWindowsTest {
 protected:
  // Switches the global string table to Vantrel16's after the base setup, and TearDown switches it
  // back before the base teardown, so the choice cannot leak into other tests.
  void SetUp() override {
    SetupWindowsTest::SetUp();
    SelectStringTable(Build::Vantrel16);
  }
  void TearDown() override {
    SelectStringTable(Build::Vantrel32);
    SetupWindowsTest::TearDown();
  }
  // Opens over v16, a state built for Vantrel16, not over the fixture's default state.
  std::unique_ptr<TSetupForm> Open(const QByteArray& ini) { return OpenSetup(v16, ini); }
  AppState v16{Build::Vantrel16};
};

TEST_F(CompactSetupWindowTest, ShowsItsOwnLayoutAndKeepsItsTextsUntilOk) {
  auto form = Open("[SETUP]\r\nTaal=2\r\nComport=22\r\nEcgType=2\r\nPrinter=1\r\n");
  // Controls this layout hides; each failure names the object that is wrongly shown.
  for (QWidget* absent : std::initializer_list<QWidget*>{form->Autolabel, form->AdvancedLabel, form->IMAGETYPEGROUP,
                                                         form->CompDirGroup, form->Label2}) {
    EXPECT_TRUE(absent->isHidden()) << absent->objectName().toStdString();
  }
  EXPECT_FALSE(form->Label1->isHidden());
  // Printer=1 shows the second test printer's name.
  EXPECT_EQ(form->Label1->text(), "Beta");
  EXPECT_EQ(form->PortGroup->ItemIndex(), 21);
  EXPECT_EQ(form->PortGroup->title(), "PORT");
  EXPECT_EQ(form->ECGTYPEGROUP->title(), "ECGTYPE");
  // The compact caption has its own leading spaces, unlike the full window's " Optionen".
  EXPECT_EQ(form->Caption(), "     Optionen");
  // The label and the button both read the same table string, so changing that string moves both.
  EXPECT_EQ(form->Label6->text(), StringText(2030));
  EXPECT_EQ(form->Printen->text(), StringText(2030));

  // Another language takes effect only through OK, after the window.
  form->TAALGROUP->SetItemIndex(2);
  // Activating again after the click does not relabel. Taal in the settings stays 2 until OK.
  form->Activate();
  EXPECT_EQ(v16.settings.Taal, 2);
  EXPECT_EQ(form->Caption(), "     Optionen");
  // OK commits Taal 3, yet the caption stays German: the new texts apply only after the window
  // closes.
  form->OKBitBtnClick();
  EXPECT_EQ(v16.settings.Taal, 3);
  EXPECT_EQ(form->Caption(), "     Optionen");
  // LPT2 is stored without a message; the compact window has no line settings.
  ExpectSetupKeys({{"Taal", "3"}, {"Comport", "22"}, {"Baudrate", ""}, {"Parity", ""}});
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

TEST_F(CompactSetupWindowTest, ThePrinterLabelOnAFirstRunAndAfterAChoice) {
  // No settings file: Printer -1, the default printer's name, no message.
  auto form = Open({});
  // PrinterIndex -1 means no stored choice, and the label falls back to the printer at index 0.
  EXPECT_EQ(v16.settings.PrinterIndex, -1);
  EXPECT_EQ(form->Label1->text(), "Alpha");
  EXPECT_TRUE(dialogs->Calls().empty());
  // The scripted answer picks index 1 in the printer chooser that PrintenClick opens.
  dialogs->Answer(ScriptedAnswer::Index(1));
  form->PrintenClick();
  EXPECT_EQ(form->Label1->text(), "Beta");
  form->OKBitBtnClick();
  // The choice reaches the file as its index, and only through OK.
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "Printer", ""), "1");
  // A printer removed since: the default printer again.
  printers.Printer().SetPrinterNames({"Alpha"});
  EXPECT_EQ(Open({})->Label1->text(), "Alpha");
}

TEST_F(CompactSetupWindowTest, ValuesTheGroupsCannotShowSurviveOk) {
  // Taal 6, Comport 30 and EcgType 7 each lie outside their group's items.
  auto form = Open("[SETUP]\r\nTaal=6\r\nComport=30\r\nEcgType=7\r\nDirNR=2\r\nDir2=c:\\ecgbib\r\n");
  // A value with no item selects nothing (-1). It is not clamped to the nearest item.
  EXPECT_EQ(form->TAALGROUP->ItemIndex(), -1);
  EXPECT_EQ(form->PortGroup->ItemIndex(), -1);
  EXPECT_EQ(form->ECGTYPEGROUP->ItemIndex(), -1);
  // Another row is selected first, so the jump to 2 below can only come from BIBClick.
  form->DirGroup->SetItemIndex(0);
  form->BIBClick();  // the third box names the teaching library, any case
  // BIBClick picks the box whose text names the library, here Dir2 "c:\ecgbib", and then closes
  // the window with OK.
  EXPECT_EQ(form->DirGroup->ItemIndex(), 2);
  EXPECT_EQ(form->ModalResult(), mrOk);
  // OK writes back the values that no item could show exactly as loaded, because groups without a
  // selection change nothing.
  ExpectSetupKeys({{"Taal", "6"}, {"Comport", "30"}, {"EcgType", "7"}, {"DirNR", "2"}});
}

// OK with a work directory in a shape Windows reads as another name, in each
// program's window: a network path with forward slashes whose share is not
// there is refused, and nothing is stored or made (outside the prefix least
// of all); a name with trailing dots is the existing work folder, and no
// empty one is made beside it.
TEST_F(SetupWindowsTest, OkTakesAWorkDirectoryAsWindowsReadsItInEveryProgram) {
  // The server name is unique to this prefix, so a stray folder created at the root would show up
  // under it. The assert proves no such folder exists beforehand.
  const QString server = QStringLiteral("vantrel-test-") + QFileInfo(prefix.Path()).fileName();
  ASSERT_FALSE(QFileInfo::exists("/" + server));
  // A file inside C:\Vantrel32 makes it an existing work folder.
  prefix.WriteFile("c/Vantrel32/MIJNPAT", "x");
  // First=1 keeps this from being a first run. These exact bytes are compared after each refused
  // OK.
  const QByteArray ini = "[SETUP]\r\nFirst=1\r\nTaal=3\r\nComport=1\r\nDir0=C:\\Vantrel32\r\nDirNR=0\r\n";
  for (const Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    SCOPED_TRACE(static_cast<int>(build));
    SelectStringTable(build);
    // Two spellings of a network path: all forward slashes, and a mix that starts "/\" and then
    // uses backslashes.
    for (const QString& dir : {"//" + server + "/share/Ecg", "/\\" + server + "\\share\\Ecg"}) {
      dialogs->Clear();
      AppState program{build};
      auto form = OpenSetup(program, ini);
      form->DirEdits[0]->setText(dir);
      form->OKBitBtnClick();
      // A refused OK leaves the settings file byte for byte as it was.
      EXPECT_EQ(ReadIni(prefix), ini);
      EXPECT_EQ(dialogs->Messages(), QStringList{"IMPOSSIBLE TO CREATE DIR " + dir + " ,SETUP NOT SAVED"});
    }
    // Windows drops trailing dots and spaces, so both names, in either case, name the existing
    // Vantrel32 folder.
    for (const QString dir : {"C:\\Vantrel32.", "c:\\VANTREL32. ."}) {
      dialogs->Clear();
      AppState program{build};
      auto form = OpenSetup(program, ini);
      form->DirEdits[0]->setText(dir);
      form->OKBitBtnClick();
      EXPECT_EQ(dialogs->Messages(), QStringList());
      // The directory is stored as typed, not in the shape Windows resolves it to.
      ExpectSetupKeys({{"Dir0", dir.toLatin1().constData()}, {"DirNR", "0"}});
      // The stored name still resolves to the prefix's c/Vantrel32, the folder that already
      // existed.
      EXPECT_EQ(FolderHostPath(program.settings.WorkDir), prefix.Path() + "/c/Vantrel32");
    }
  }
  SelectStringTable(Build::Vantrel32);
  // After every build and spelling, nothing exists at the root, and c holds only its two original
  // folders: no empty dotted folder was made.
  EXPECT_FALSE(QFileInfo::exists("/" + server));
  EXPECT_EQ(QDir(prefix.Path() + "/c").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            (QStringList{"Vantrel32", "windows"}));
}

// A work directory that Windows reads as a device ("NUL", a folder
// "con.txt", a device name higher up) is refused in each program as the
// other device shapes are: by the setup window's OK, by the directory
// dialog's OK (Vantrel16 has none) and at the start; nothing is stored and
// no folder is made.
TEST_F(SetupWindowsTest, NoWorkDirectoryWindowsReadsAsADeviceIsTakenInAnyProgram) {
  prefix.WriteFile("c/Vantrel32/MIJNPAT", "x");
  const QByteArray ini = "[SETUP]\r\nFirst=1\r\nTaal=3\r\nComport=1\r\nDir0=C:\\Vantrel32\r\nDirNR=0\r\n";
  for (const Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    SCOPED_TRACE(static_cast<int>(build));
    SelectStringTable(build);
    // Three shapes: a device name as the last part, a device name with an extension, and a device
    // name with an extension higher up the path.
    for (const QString dir : {"C:\\vt6q\\NUL", "C:\\vt6q\\con.txt", "c:\\vt6q\\Com1.log\\Ecg"}) {
      SCOPED_TRACE(dir.toStdString());
      {
        dialogs->Clear();
        AppState program{build};
        auto form = OpenSetup(program, ini);
        form->DirEdits[0]->setText(dir);
        form->OKBitBtnClick();
        EXPECT_EQ(ReadIni(prefix), ini);
        EXPECT_EQ(dialogs->Messages(), QStringList{"IMPOSSIBLE TO CREATE DIR " + dir + " ,SETUP NOT SAVED"});
      }
      // Vantrel16 has no directory dialog, so this step runs only for the other builds.
      if (build != Build::Vantrel16) {
        dialogs->Clear();
        AppState program{build};
        prefix.WriteFile("c/windows/Vantrel32.ini", ini);
        LoadSettings(program, -1);
        auto dirs = CreateForm<TDirForm>(program);
        // Preset(false) sets the dialog up for the work directory; a later test checks its caption
        // reads "Setup workdir".
        dirs->Preset(false);
        dirs->Edits[1]->setText(dir);
        // Selects row 1 so that the box just typed into is the one OK takes.
        dirs->RadioGroup1->SetItemIndex(1);
        dirs->SpeedButton1Click();
        EXPECT_EQ(ReadIni(prefix), ini);
        // The directory dialog's message lacks the ",SETUP NOT SAVED" tail that the setup window
        // adds.
        EXPECT_EQ(dialogs->Messages(), QStringList{"IMPOSSIBLE TO CREATE DIR " + dir});
        // The refused directory does not replace the loaded work directory in the state.
        EXPECT_EQ(program.settings.WorkDir, "C:\\Vantrel32");
      }
      // Stored in the settings, it stops the start as a folder that cannot be made.
      const QByteArray stored = "[SETUP]\r\nFirst=1\r\nTaal=3\r\nDir0=" + dir.toLatin1() + "\r\nDirNR=0\r\n";
      prefix.WriteFile("c/windows/Vantrel32.ini", stored);
      AppState program{build};
      LoadSettings(program, -1);
      // EnsureWorkDir reports the refusal as a message string, with two spaces before "DOES NOT
      // EXIST", and leaves the file untouched.
      EXPECT_EQ(EnsureWorkDir(program), "IMPOSSIBLE DIR " + dir + "  DOES NOT EXIST");
      EXPECT_EQ(ReadIni(prefix), stored);
    }
  }
  SelectStringTable(Build::Vantrel32);
  // No folder is made for any of the device shapes in any build.
  EXPECT_EQ(QDir(prefix.Path() + "/c").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            (QStringList{"Vantrel32", "windows"}));
}

// Vantrel32N's setup window: serial ports only, no recorder generation or
// baud-rate dialog, the printer's name, captions from the texts, and an OK
// that switches the comparator's direct start off.
class SecondBuildSetupWindowTest : public SetupWindowsTest {
 protected:
  std::unique_ptr<TSetupForm> Open(const QByteArray& ini) { return OpenSetup(v32n, ini); }
  // A state built for Vantrel32N, which gives this fixture its own layout without switching the
  // string table.
  AppState v32n{Build::Vantrel32N};
};

TEST_F(SecondBuildSetupWindowTest, ShowsItsLayoutAndItsOkKeepsAPrinterPortAndSwitchesOffTheDirectStart) {
  // No EcgType key: the newest generation; LPT1 stored by Vantrel16.
  auto form = Open("[SETUP]\r\nTaal=4\r\nComport=21\r\nPrinter=1\r\nDirectStartComparator=1\r\n");
  // Twenty items, all serial ports, so the stored Comport 21 has no item.
  EXPECT_EQ(form->PortGroup->Items().size(), 20);
  EXPECT_EQ(form->PortGroup->ItemIndex(), -1);  // no item for LPT1: OK keeps it
  for (QWidget* absent : std::initializer_list<QWidget*>{form->ECGTYPEGROUP, form->IMAGETYPEGROUP,
                                                         form->AdvancedLabel, form->Label6, form->Label1}) {
    EXPECT_TRUE(absent->isHidden()) << absent->objectName().toStdString();
  }
  EXPECT_FALSE(form->Autolabel->isHidden());
  // The auto-detect label is fixed at this size in this layout.
  EXPECT_EQ(form->Autolabel->size(), QSize(170, 57));
  EXPECT_FALSE(form->Printerlabel->isHidden());
  EXPECT_EQ(form->Printerlabel->text(), "  Printer:  Beta");
  EXPECT_EQ(form->Button1->text(), "TESTE");

  QString previewCaption;
  // The handler runs when a print preview is shown. It records the caption and closes the preview
  // with BitBtn1Click, so the click that opened it can return.
  WhenShown<TSetupPrForm>([&](TSetupPrForm& preview) {
    previewCaption = preview.Caption();
    preview.BitBtn1Click();
  });
  // The colour answer is queued before SignalkleurClick opens the colour dialog, and the preview
  // follows it.
  dialogs->Answer(ScriptedAnswer::Color(0x0000FF));
  form->SignalkleurClick();
  EXPECT_EQ(previewCaption, "Imprimer vue globale");

  dialogs->Answer(ScriptedAnswer::Index(0));
  form->PrintenClick();
  // Right after a choice the label shows a fixed word; the name returns only when the window is
  // activated again.
  EXPECT_EQ(form->Printerlabel->text(), "IMPRIMANTE");  // the name comes back at the next activation
  form->Activate();
  EXPECT_EQ(form->Printerlabel->text(), "  Printer:  Alpha");

  form->OKBitBtnClick();
  // OK keeps port 21, writes EcgType 2 for the absent key, stores printer 0 and switches
  // DirectStartComparator off in both the file and the state.
  ExpectSetupKeys({{"Comport", "21"}, {"EcgType", "2"}, {"DirectStartComparator", "0"}, {"Printer", "0"}});
  EXPECT_EQ(v32n.settings.DirectStartComparator, 0);

  // A port the user picks is stored.
  form = Open(ReadIni(prefix));
  // Item 2 stores Comport 3, one more than the index.
  form->PortGroup->SetItemIndex(2);
  form->OKBitBtnClick();
  ExpectSetupKeys({{"Comport", "3"}, {"EcgType", "2"}});
}

TEST_F(SecondBuildSetupWindowTest, ThePortSearchIsCaptionedFromTheTexts) {
  auto form = Open("[SETUP]\r\nTaal=3\r\n");
  QString caption;
  QString captionWhenDone;
  // Captures the search caption while the search runs and the window caption afterwards, then
  // closes the search window so AutolabelClick returns.
  WhenShown<TFind>([&](TFind& find) {
    caption = find.SearchCaption();
    captionWhenDone = find.Caption();
    find.Close();
  });
  form->AutolabelClick();
  EXPECT_EQ(caption, "Some patiency please");
  EXPECT_EQ(captionWhenDone, "Autodetect");  // the search is through: no more "wait"
}

TEST_F(CompactSetupWindowTest, TheUserWindowWordsItsLabelsByLanguage) {
  struct Row {
    int taal;
    const char* label1;
    const char* label3;
  };
  // Taals 5 and 6 share the same fallback words.
  const Row rows[] = {
      {1, "Selectie", "GEBRUIKERS: NAAM VOORNAAM"}, {2, "Selektion", "NAHME DOKTER"},
      {3, "Select", "USERS: NAME FIRSTNAME"},       {4, "S\u00E9lectionnez", "UTILISATEURS: NOM PRENOM"},
      {5, "USER", "NAAM VOORNAAM USER "},           {6, "USER", "NAAM VOORNAAM USER "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.taal);
    // Each row rewrites the file with only its Taal key, then reloads the compact state.
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nTaal=" + QByteArray::number(row.taal) + "\r\n");
    LoadSettings(v16, -1);
    auto form = CreateForm<TUserForm>(v16);
    EXPECT_EQ(form->Label1->text(), QString::fromUtf8(row.label1));
    EXPECT_EQ(form->Label3->text(), QString::fromUtf8(row.label3));
  }
}

TEST_F(CompactSetupWindowTest, AUserNameIsCutSoTheRecordsHeaderLineKeepsItWhole) {
  LoadSettings(v16, -1);
  auto form = CreateForm<TUserForm>(v16);
  // A 100-character name, longer than the 79 characters OK keeps.
  const QString longName = QString(60, 'a') + QString(40, 'b');
  form->Edits[0]->setText(longName);
  form->UserGroup->SetItemIndex(0);
  form->OKBitBtnClick();
  // OK cuts the box itself to 79 characters and stores the same text as User1.
  EXPECT_EQ(form->Edits[0]->text(), longName.left(79));
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "User1", ""), longName.left(79));
  // The recording window writes the user and a blank into header line 11.
  EcgHeaderData header;
  // After the appended blank, the trimmed field still gives back all 79 characters, so the cut
  // leaves the whole name inside the header line.
  StrToFixedField(v16.settings.CurrentUser + ' ', header.HeaderLines[10]);
  EXPECT_EQ(FixedFieldToTrimmedString(header.HeaderLines[10]), longName.left(79));
}

TEST_F(SetupWindowsTest, TheSetupWindowsControlsChangeTheSettingsAtOnceAndOkStoresThem) {
  // A stored 57600 makes the reset to 115200 below visible.
  Ini("[SETUP]\r\nBaudrate=57600\r\n");
  auto form = SetupForm();
  // The settings change at once: index 4 gives Comport 5, with no OK needed.
  form->PortGroup->SetItemIndex(4);
  EXPECT_EQ(state.settings.Comport, 5);
  // Choosing an image type also moves ECGTYPEGROUP and resets the baud rate.
  form->IMAGETYPEGROUP->SetItemIndex(0);
  EXPECT_EQ(form->ECGTYPEGROUP->ItemIndex(), 0);
  EXPECT_EQ(state.settings.Baudrate, 115200);  // a new recorder type starts at 115200
  // The rhythm choice stays hidden until Button1 shows it.
  EXPECT_TRUE(form->RadioGroup1->isHidden());
  form->Button1Click();
  EXPECT_FALSE(form->RadioGroup1->isHidden());
  form->RadioGroup1->SetItemIndex(6);  // V1
  // Item 6 gives PrintRythme 7, and the choice hides the group again.
  EXPECT_EQ(state.settings.PrintRythme, 7);
  EXPECT_TRUE(form->RadioGroup1->isHidden());

  // Two boxes name the library. BIBClick takes the last one, index 3, and OK follows.
  form->DirEdits[1]->setText("C:\\EcgBib");
  form->DirEdits[3]->setText("C:\\EcgBib");
  form->BIBClick();  // the last box naming the library, then OK
  EXPECT_EQ(form->ModalResult(), mrOk);
  const IniFile ini(kSettingsFileName);
  EXPECT_EQ(ini.ReadString("SETUP", "DirNR", ""), "3");
  // OK also writes First=1, which marks the first run as done.
  EXPECT_EQ(ini.ReadString("SETUP", "First", ""), "1");
  EXPECT_EQ(ini.ReadString("SETUP", "Comport", ""), "5");
  EXPECT_EQ(ini.ReadString("SETUP", "EcgType", ""), "0");
  EXPECT_EQ(ini.ReadString("SETUP", "PRINTRYTHME", ""), "7");
  // Port 5 is not among the probe's ports, so OK warns but still stores it.
  EXPECT_EQ(dialogs->Messages(), QStringList{"COMPORT COM5 IN SETUP IS NOT OK !"});
  // OK creates the library folder under the prefix.
  EXPECT_TRUE(DirectoryExists(prefix.Path() + "/c/EcgBib"));
}

TEST_F(SetupWindowsTest, PrinterColoursPensAndFontShowThePreview) {
  // The stored size 14 differs from the 9 the font answer sets, so the preview's label size proves
  // it followed the change.
  Ini("[SETUP]\r\nPrinterFontSize=14\r\n");
  auto form = SetupForm();
  QStringList captions;
  int labelSize = 0;
  // Registered again before each click, because each of the three clicks opens its own preview.
  auto closePreview = [&] {
    WhenShown<TSetupPrForm>([&](TSetupPrForm& preview) {
      captions << preview.Caption();
      labelSize = preview.Label1->font().pointSize();
      preview.BitBtn1Click();
    });
  };
  dialogs->Answer(ScriptedAnswer::Color(0x0000FF));
  closePreview();
  form->SignalkleurClick();
  EXPECT_EQ(state.settings.PrinterSignal, 0x0000FF);
  // The pen width is answered as text and reaches the settings as the number 5.
  dialogs->Answer(ScriptedAnswer::Text("5"));
  closePreview();
  form->GridPenClick();
  EXPECT_EQ(state.settings.PrinterGridPen, 5);
  dialogs->Answer(ScriptedAnswer::Font({"Courier New", 9, 0x00FF00, 0}));
  closePreview();
  form->FontClick();
  EXPECT_EQ(state.settings.PrinterFontName, "Courier New");
  EXPECT_EQ(state.settings.PrinterFontSize, 9);
  EXPECT_EQ(state.settings.PrinterFontColor, 0x00FF00);
  EXPECT_EQ(captions, (QStringList{"Print preview", "Print preview", "Print preview"}));
  EXPECT_EQ(labelSize, 9);
  // None of the three changes is written: either there is no file, or it has no PrinterSignal key.
  EXPECT_FALSE(QFile::exists(prefix.WindowsDir() + "/Vantrel32.ini") &&
               IniFile(kSettingsFileName).ValueExists("SETUP", "PrinterSignal"));
}

TEST_F(SetupWindowsTest, ThePortSearchListsThePortsAndLeavesItsBarFull) {
  // Ports 1 and 3 answer; port 2 does not.
  probe.presentPorts = {1, 3};
  auto form = CreateForm<TFind>(state);
  // The caption set before activation is replaced once the progress bar is full.
  form->SetSearchCaption("Please wait..");
  EXPECT_EQ(form->Caption(), "Please wait..");
  // Activation runs the search: one line for each of 16 ports, and the bar stops at its maximum of
  // 16.
  form->Activate();
  EXPECT_EQ(form->Caption(), "Autodetect");  // at 100% the window no longer asks to wait
  const QStringList lines = form->Lines().split('\n');
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[0], "COM1 ok");
  EXPECT_EQ(lines[1], "COM2 NOT ok !!");
  EXPECT_EQ(lines[2], "COM3 ok");
  EXPECT_EQ(form->ProgressBar1->value(), 16);
  // A second activation neither repeats nor extends the search: still 16 lines.
  form->Activate();
  EXPECT_EQ(form->Lines().split('\n').size(), 16);
  EXPECT_EQ(form->ProgressBar1->value(), 16);
}

TEST_F(SetupWindowsTest, TheSerialPortDialogsSearchKeepsItsChoice) {
  // Comport 2 selects item 1. English Taal gives the English search caption.
  state.settings.Comport = 2;
  state.settings.Taal = 3;
  QString caption;
  WhenShown<TComportForm>([&](TComportForm& form) {
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1);
    // A nested handler: the search window opens from inside the port dialog's Button1Click, and
    // its close button ends it.
    WhenShown<TFind>([&](TFind& find) {
      caption = find.SearchCaption();
      find.CloseButton->click();
    });
    form.Button1Click();
    // Running the search does not move the dialog's choice.
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1);
    form.RadioGroup1->SetItemIndex(0);
    // Item 0 stores Comport 1 when SpeedButton1 confirms.
    form.SpeedButton1Click();
  });
  ShowComportWindow(state);
  EXPECT_EQ(caption, "Some patiency please");
  // With no file beforehand, only the Comport key is written.
  EXPECT_EQ(ReadIni(prefix), "[SETUP]\r\nComport=1\r\n");
}

// Opens a dialog of the main window and confirms it untouched; the item it
// showed.
template <class Form>
int ConfirmUntouched(AppState& state, void (*show)(AppState&)) {
  // -2 marks a handler that never ran, distinct from -1 for no selection.
  int shown = -2;
  WhenShown<Form>([&](Form& form) {
    shown = form.RadioGroup1->ItemIndex();
    form.SpeedButton1Click();
  });
  // The show function returns after the handler has confirmed the dialog.
  show(state);
  return shown;
}

// A value the dialog has no item for (a printer port of Vantrel16, a
// language of Vantrel16) selects none, and OK untouched keeps it.
TEST_F(SetupWindowsTest, TheSerialPortAndLanguageDialogsKeepAValueTheyHaveNoItemFor) {
  struct Case {
    const char* key;
    const char* stored;
    int (*confirm)(AppState&, void (*)(AppState&));
    void (*show)(AppState&);
  };
  for (const Case& c : {Case{"Comport", "22", &ConfirmUntouched<TComportForm>, &ShowComportWindow},
                        Case{"Taal", "5", &ConfirmUntouched<TTaalForm>, &ShowLanguageWindow}}) {
    SCOPED_TRACE(c.key);
    dialogs->Clear();
    // A Protocol key is included to show that an untouched OK does not rewrite it.
    Ini(QByteArray("[SETUP]\r\n") + c.key + "=" + c.stored + "\r\nProtocol=EcgPrtPt.ini\r\n");
    // Neither dialog has an item for its stored value, so each selects nothing.
    EXPECT_EQ(c.confirm(state, c.show), -1);
    ExpectSetupKeys({{c.key, c.stored}, {"Protocol", "EcgPrtPt.ini"}});
    // The untouched OK raises no message naming COM20.
    for (const QString& message : dialogs->Messages()) EXPECT_FALSE(message.contains("COM20")) << message.toStdString();
  }
}

TEST_F(SetupWindowsTest, TheLineDialogOpensOverTheSetupWindowAndStopSetsTheGlobals) {
  state.settings.Baudrate = 115200;
  state.settings.Parity = 2;
  WhenShown<TAdvancedForm>([&](TAdvancedForm& form) {
    // The dialog sits centred over the 1024x768 screen at half its size: 1024/4 = 256, 768/4 =
    // 192, 1024/2 = 512, 768/2 = 384.
    EXPECT_EQ((std::array{form.Left(), form.Top(), form.Width(), form.Height()}), (std::array{256, 192, 512, 384}));
    // Baud rate 115200 is item 1; parity 2 has no item.
    EXPECT_EQ(form.BaudGroup->ItemIndex(), 1);
    EXPECT_EQ(form.ParityGroup->ItemIndex(), -1);
    form.BaudGroup->SetItemIndex(0);
    form.SpeedButton1Click();
  });
  ShowLineSettings(state);
  // Item 0 stores 57600, and the parity the dialog could not show stays 2.
  EXPECT_EQ(state.settings.Baudrate, 57600);
  EXPECT_EQ(state.settings.Parity, 2);
}

TEST_F(SetupWindowsTest, TheUserWindowReadsTheFileAndOnlyOkStores) {
  Ini("[SETUP]\r\nUser2=Dr. Jansen\r\nUserindex=1\r\n");
  // Written after the load, so only a window that reads the file itself can show it.
  IniFile(kSettingsFileName).WriteString("SETUP", "User3", "Dr. Maes");  // after the last load
  auto form = CreateForm<TUserForm>(state);
  EXPECT_EQ(form->Label1->text(), "Select");
  EXPECT_EQ(form->Label3->text(), "Users: Name Firstname");
  // Userindex=1 selects the second row.
  EXPECT_EQ(form->UserGroup->ItemIndex(), 1);
  EXPECT_EQ(form->Edits[2]->text(), "Dr. Maes");
  const QByteArray before = ReadIni(prefix);
  form->BitBtn2Click();
  EXPECT_EQ(ReadIni(prefix), before);
  // OK trims the spaces from the box before storing the name.
  form->Edits[2]->setText("  Dr. Maes  ");
  form->UserGroup->SetItemIndex(2);
  form->OKBitBtnClick();
  EXPECT_EQ(form->Edits[2]->text(), "Dr. Maes");
  EXPECT_EQ(state.settings.CurrentUser, "Dr. Maes");
  // "User" holds the chosen name and "Userindex" its row.
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "User", ""), "Dr. Maes");
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "Userindex", ""), "2");
}

TEST_F(SetupWindowsTest, TheDirectoryAndLanguageDialogsStartFromTheSettings) {
  Ini("[SETUP]\r\nDir2=C:\\Lib\r\nDirNR=0\r\nCompDirNR=2\r\nTaal=4\r\n");
  auto dirs = CreateForm<TDirForm>(state);
  // Preset(true) sets the dialog up for the comparator's library: CompDirNR=2 selects row 2.
  dirs->Preset(true);
  EXPECT_EQ(dirs->Caption(), "Setup dir ecg comparator engine");
  EXPECT_EQ(dirs->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(dirs->Edits[2]->text(), "C:\\Lib");
  // Preset(false) reuses the same dialog and takes its row from DirNR instead.
  dirs->Preset(false);
  EXPECT_EQ(dirs->Caption(), "Setup workdir");
  EXPECT_EQ(dirs->RadioGroup1->ItemIndex(), 0);

  WhenShown<TTaalForm>([&](TTaalForm& form) {
    // Taal 4 selects item 3.
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 3);
    form.RadioGroup1->SetItemIndex(0);
    form.SpeedButton1Click();
  });
  ShowLanguageWindow(state);
  // Item 0 stores Taal 1 and also writes the protocol file name that goes with that language.
  EXPECT_EQ(state.settings.Taal, 1);
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "Protocol", ""), "EcgPrtNl.ini");
}

// The vertical middle of a control, in its window's coordinates.
int MiddleInWindow(const QWidget& w) { return w.mapTo(w.window(), QPoint(0, w.height() / 2)).y(); }

// Each item of a choice of rows sits level with the box it chooses (the work
// directory, the comparator's library, the current user), as the windows are
// laid out on each screen: a group's own spacing drifted from the boxes' and
// left an item between two rows.
TEST_F(SetupWindowsTest, EveryRowChoiceSitsLevelWithItsBox) {
  Ini("[SETUP]\r\nTaal=3\r\n");
  struct Choice {
    const char* name;
    const RadioGroup* group;
    std::vector<const QWidget*> rows;
  };
  // Two screen sizes larger than the fixture's, since the layout depends on the screen.
  for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{1920, 1080}}) {
    SetScreenSizeForTests(width, height);
    auto setup = CreateForm<TSetupForm>(state);
    ApplyLocalisation(*setup, RunningTexts(state, &SetupFormTexts, width, height));
    setup->Activate();
    // The setup window fills the screen less 34 pixels of height.
    setup->SetBounds(1, 1, width, height - 34);
    auto users = CreateForm<TUserForm>(state);
    auto dirs = CreateForm<TDirForm>(state);
    const std::vector<Choice> choices = {
        {"DirGroup", setup->DirGroup, {setup->DirEdits.begin(), setup->DirEdits.end()}},
        {"CompDirGroup", setup->CompDirGroup, {setup->DirEdits.begin(), setup->DirEdits.end()}},
        {"UserGroup", users->UserGroup, {users->Edits.begin(), users->Edits.end()}},
        {"TDirForm", dirs->RadioGroup1, {dirs->Edits.begin(), dirs->Edits.end()}},
    };
    for (TForm* form : std::initializer_list<TForm*>{setup.get(), users.get(), dirs.get()}) {
      // Laid out and shown without drawing, and events are processed once so every geometry is
      // final before it is measured.
      form->setAttribute(Qt::WA_DontShowOnScreen);
      form->show();
    }
    QCoreApplication::processEvents();
    for (const Choice& choice : choices) {
      const QList<QRadioButton*> items = choice.group->findChildren<QRadioButton*>();
      // One radio item for each box row, compared in the order findChildren returns them.
      ASSERT_EQ(items.size(), qsizetype(choice.rows.size())) << choice.name;
      // Clear of the group's title.
      EXPECT_GE(items[0]->geometry().top(), choice.group->contentsRect().top()) << choice.name;
      for (qsizetype i = 0; i < items.size(); ++i) {
        // Each item's middle must lie within 2 pixels of its box's middle.
        EXPECT_NEAR(MiddleInWindow(*items[i]), MiddleInWindow(*choice.rows[size_t(i)]), 2)
            << choice.name << " item " << i << " at " << width << "x" << height;
      }
    }
  }
}

TEST_F(SetupWindowsTest, ThePrinterDialogListsThePrintersAndKeepsOneTheListLacks) {
  // Printer 3 lies past the three test printers. PrintRythme 12 selects item 11.
  Ini("[SETUP]\r\nPrinter=3\r\nPrintRythme=12\r\n");
  WhenShown<TNewPrinterSetupForm>([&](TNewPrinterSetupForm& form) {
    EXPECT_EQ(form.ListBox1->count(), 3);
    EXPECT_EQ(form.ListBox1->item(2)->text(), "PDF file");
    EXPECT_TRUE(form.ListBox1->selectedItems().isEmpty());  // index 3 is past the list
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 11);
    form.SpeedButton1Click();
  });
  ShowPrinterWindow(state);
  // Confirming untouched stores the printer index 3 back although the list has no such item.
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "Printer", ""), "3");
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "PRINTRYTHME", ""), "12");
}

// --- the main window's commands and start ------------------------------------

class SetupFlowTest : public SetupWindowsTest {
 protected:
  void Start() { window = StartMainWindow(state); }
  void TearDown() override {
    // The observer is cleared before the window is destroyed, so no callback reaches a test's
    // lambda after it has gone.
    SetCommandWindowObserver(nullptr);
    window.reset();
    SetupWindowsTest::TearDown();
  }
  std::unique_ptr<TTERMINAL> window;
};

TEST_F(SetupFlowTest, AFirstRunOpensTheSetupWindowUntilItIsConfirmed) {
  // No First key in the file, which makes this a first run.
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nDir0=C:\\Work\r\n");
  int shown = 0;
  WhenShown<TSetupForm>([&](TSetupForm& form) {
    ++shown;
    // Every setting a recording needs is here.
    EXPECT_TRUE(form.PortGroup->isVisibleTo(&form));
    EXPECT_TRUE(form.ECGTYPEGROUP->isVisibleTo(&form));
    EXPECT_TRUE(form.AdvancedLabel->isVisibleTo(&form));
    EXPECT_TRUE(form.DirEdits[0]->isVisibleTo(&form));
    form.PortGroup->SetItemIndex(0);
    // Picks port item 0 and confirms, which ends the first-run loop.
    form.OKBitBtnClick();
  });
  // Start opens the setup window exactly once, since that first opening is confirmed.
  Start();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "First", ""), "1");
  EXPECT_EQ(state.settings.First, 1);
  // The next return to the main window opens nothing.
  std::vector<CommandWindow> opened;
  SetCommandWindowObserver([&](CommandWindow w) {
    opened.push_back(w);
    return false;
  });
  // Showing and hiding another form returns to the main window; with First now 1, no window is
  // opened.
  TForm other;
  other.Show();
  other.Hide();
  EXPECT_TRUE(opened.empty());
}

TEST_F(SetupFlowTest, TheUserWindowAtStartAndTheSetupMenuItemsOpenTheirWindows) {
  // First=1, so only the start-up user window opens, not setup.
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\nUser2=Dr. Jansen\r\n");
  std::vector<CommandWindow> opened;
  SetCommandWindowObserver([&](CommandWindow w) {
    opened.push_back(w);
    return false;
  });
  Start();
  EXPECT_EQ(opened, std::vector<CommandWindow>{CommandWindow::UserDialog});
  opened.clear();
  using C = MainCommand;
  // Each setup menu command opens its own window, in the order run.
  for (MainCommand c : {C::SetupClick, C::Comport1Click, C::Taal1Click, C::Directory1Click, C::SetupPrinter1Click,
                        C::Gebruikers1Click}) {
    window->RunCommand(c);
  }
  EXPECT_EQ(opened, (std::vector<CommandWindow>{CommandWindow::SetupWindow, CommandWindow::ComportDialog,
                                                CommandWindow::LanguageDialog, CommandWindow::DirectoryDialog,
                                                CommandWindow::PrinterDialog, CommandWindow::UserDialog}));
}

TEST_F(SetupFlowTest, AConfirmedSetupOrLanguageSwitchesTheMainWindowAndACancelledOneDoesNot) {
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\n");
  Start();
  // The menu's name shows which language version is active.
  ASSERT_EQ(window->MainMenu->objectName(), "MainMenu3");
  // The window stands in: the file says German, and the window was cancelled.
  SetCommandWindowObserver([&](CommandWindow) {
    IniFile(kSettingsFileName).WriteString("SETUP", "Taal", "2");
    state.DialogCancelled = 1;
    return false;
  });
  window->RunCommand(MainCommand::SetupClick);
  // A cancelled setup leaves the menu as it was, even though the file now says German.
  EXPECT_EQ(window->MainMenu->objectName(), "MainMenu3");
  SetCommandWindowObserver([&](CommandWindow) { return false; });
  // Without a cancel, the menu follows the file's Taal 2, so the cancel mark from the previous run
  // does not carry over.
  window->RunCommand(MainCommand::SetupClick);
  EXPECT_EQ(window->MainMenu->objectName(), "MainMenu2");
  EXPECT_EQ(window->Caption(), "         EKG");
  // The language dialog is stood in for by changing the state directly, and the menu follows Taal
  // 4 from the state.
  SetCommandWindowObserver([&](CommandWindow) {
    state.settings.Taal = 4;
    return false;
  });
  window->RunCommand(MainCommand::Taal1Click);
  EXPECT_EQ(window->MainMenu->objectName(), "MainMenu4");
}

}  // namespace
}  // namespace vantrel
