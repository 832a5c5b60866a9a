/*
 * Drives the patient window TNaamForm and the interface window TInterfaceForm, both through their
 * handlers directly and through ShowPatientWindow and ShowInterfaceWindow. The patient window's OK
 * handler, BitBtn1Click, stores the four edits in the header fields and writes them as Name.txt in
 * the current directory. VorigeClick reads that file back, and SpeedButton1Click clears the edits.
 * The interface window loads Interfacing, PathTxt and Indexeren from settings and writes them to
 * Vantrel32.ini on Quit. WhenShown runs a callback once a modal window appears, which is how keys
 * and clicks reach a running dialog; the scripted dialogs record every message box.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/shell_service.h"
#include "platform/text_files.h"
#include "patient/interface_form.h"
#include "core/language.h"
#include "patient/naam_form.h"
#include "core/patient_interface.h"
#include "core/settings.h"
#include "tests/patient/patient_test_support.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

// The fixture's current directory is C:\Work, so Name.txt is expected there. Edits reads the four
// edits in field order.
class NaamFormTest : public ::testing::Test {
 protected:
  QString NameFile() const { return f.CurrentDirPath() + "/Name.txt"; }
  QStringList Edits(const TNaamForm& form) const {
    return {form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text()};
  }

  PatientFixture f;
  ScopedScriptedDialogs dialogs;
};

TEST_F(NaamFormTest, OkWithEmptyEditsStoresUnderscores) {
  f.state.settings.Taal = kTaalEnglish;
  // Set to 1 first, so the test proves that OK clears it.
  f.state.DialogCancelled = 1;
  auto form = CreateForm<TNaamForm>(f.state);
  form->Activate();
  form->Edit1->setText("  Peeters ");
  form->Edit2->clear();
  form->Edit3->setText("   ");  // blanks only: not empty, ends as a blank field
  form->Edit4->clear();
  form->BitBtn1Click();

  const auto& h = f.state.EcgHeader;
  EXPECT_EQ(f.state.DialogCancelled, 0);
  // The name is trimmed for the field and for Name.txt, but the edit keeps its blanks. An empty
  // edit becomes _ in the edit, the field and the file. A blanks-only edit is left as it is and
  // ends as a blank field.
  EXPECT_EQ(Bytes(h.PatientName), Padded("Peeters", 30));
  EXPECT_EQ(Bytes(h.PatientFirstName), "_" + QByteArray(19, ' '));
  EXPECT_EQ(Bytes(h.PatientBirthDate), QByteArray(10, ' '));
  EXPECT_EQ(Bytes(h.PatientNumber), Padded("_", 20));
  EXPECT_EQ(Edits(*form), QStringList({"  Peeters ", "_", "   ", "_"}));
  // Four CRLF lines. The blanks-only birth date is written as an empty line.
  EXPECT_EQ(ReadWholeFile(NameFile()), QByteArray("Peeters\r\n_\r\n\r\n_\r\n"));
  EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(NaamFormTest, OkStoresNonAsciiNamesInWindows1252AndEditsHoldNoMoreThanTheField) {
  auto form = CreateForm<TNaamForm>(f.state);
  form->Activate();
  // Five characters more than the field holds. The edit's own limit keeps the first 30.
  form->Edit1->setText(QString(35, 'x'));
  form->Edit2->setText(QString::fromUtf8("Zoë"));
  form->Edit3->setText(QString::fromUtf8("ßΩ"));
  form->Edit4->setText("12345678901234567890");
  form->BitBtn1Click();
  const auto& h = f.state.EcgHeader;
  // The edit took the first 30 characters, so the name is not cut to "x".
  EXPECT_EQ(Bytes(h.PatientName), QByteArray(30, 'x'));
  EXPECT_EQ(Bytes(h.PatientFirstName), Padded(QString::fromUtf8("Zoë"), 20));
  // ß has a Windows-1252 byte. The second character has none and becomes ?, and the rest of the
  // ten-byte field is blank.
  EXPECT_EQ(Bytes(h.PatientBirthDate), "\xDF?        ");
  // Name.txt holds the same text as the fields, including the ? replacement.
  EXPECT_EQ(ReadTextLines(NameFile()),
            QStringList({QString(30, 'x'), QString::fromUtf8("Zoë"), QString::fromUtf8("ß?"),
                         "12345678901234567890"}));
}

TEST(NaamFormButtons, EachProgramCaptionsPreviousAndClearItsOwnWay) {
  struct Row {
    Build build;
    int taal;
    const char* previous;
    const char* clear;
  };
  // Each row pairs a build and a Taal value with the two captions that Activate sets.
  const Row rows[] = {
      {Build::Vantrel32, 2, "&Vorige", "&Erledigen"},
      {Build::Vantrel16, 1, "&Vorige patient", "&Wissen"},
      {Build::Vantrel16, 2, "&Vorige patient", "&Erasieren"},
      {Build::Vantrel16, 3, "&Previous patient", "&Clear"},
      {Build::Vantrel16, 4, "&Patient pr\u00E9c\u00E9dent", "&Effacer"},
      {Build::Vantrel16, 5, "&Vorige patient", "&Clear"},  // the layout's
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << BuildName(row.build).toStdString() << " Taal " << row.taal);
    PatientFixture f(row.build);
    f.state.settings.Taal = row.taal;
    auto form = CreateForm<TNaamForm>(f.state);
    // Checked before Activate: from creation, Label5 is hidden for Vantrel16 only.
    EXPECT_EQ(form->Label5->isHidden(), row.build == Build::Vantrel16);
    form->Activate();
    EXPECT_EQ(form->Vorige->text(), QString::fromUtf8(row.previous));
    EXPECT_EQ(form->SpeedButton1->text(), QString::fromUtf8(row.clear));
  }
}

TEST_F(NaamFormTest, ActivationSetsCaptionsAndShowsArgumentsOrFields) {
  f.state.settings.Taal = kTaalGerman;
  auto& h = f.state.EcgHeader;
  // A leading blank in the stored name, which the edit shows trimmed.
  StrToFixedField(QStringLiteral(" Janssens"), h.PatientName);
  StrToFixedField(QStringLiteral("Piet"), h.PatientFirstName);
  StrToFixedField(QStringLiteral("01/01/2000"), h.PatientBirthDate);
  StrToFixedField(QStringLiteral("7"), h.PatientNumber);
  auto form = CreateForm<TNaamForm>(f.state);

  form->Activate();
  EXPECT_EQ(form->Caption(), "PERSONALIA");
  EXPECT_EQ(form->Vorige->text(), "&Vorige");
  EXPECT_EQ(form->SpeedButton1->text(), "&Erledigen");
  EXPECT_EQ(form->Label1->text(), "NAME");
  EXPECT_EQ(form->Label2->text(), "VORNAME");
  EXPECT_EQ(form->Label3->text(), "");  // German has no text 113
  EXPECT_EQ(form->Label4->text(), "");
  EXPECT_EQ(form->Label5->text(), "Apparat schalten bitte !");
  EXPECT_EQ(Edits(*form), QStringList({"Janssens", "Piet", "01/01/2000", "7"}));

  struct ArgsCase {
    const char* label;
    QStringList args;
    QStringList edits;
  };
  // A single argument does not count here and the stored fields are shown, although
  // LoadInterfacePatient does take a single argument. Two or more arguments are trimmed and fill
  // the edits in order: missing ones stay empty and any past the fourth are ignored.
  const ArgsCase cases[] = {
      {"one argument: the fields", {"Alpha"}, {"Janssens", "Piet", "01/01/2000", "7"}},
      {"two arguments, trimmed", {" Alpha ", "Beta"}, {"Alpha", "Beta", "", ""}},
      {"four arguments", {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D"}},
      {"SetPos is no patient", {"SetPos", "5"}, {"Janssens", "Piet", "01/01/2000", "7"}},
      {"a recording argument is no patient", {"C:\\1.ecg", "x"},
       {"Janssens", "Piet", "01/01/2000", "7"}},
  };
  for (const auto& c : cases) {
    f.state.Arguments = c.args;
    // Each Activate refills all four edits, so the same form can be reused across cases.
    form->Activate();
    EXPECT_EQ(Edits(*form), c.edits) << c.label;
  }
}

TEST_F(NaamFormTest, PreviousFillsTheEditsFromNameTxtAsTheyStand) {
  auto form = CreateForm<TNaamForm>(f.state);
  form->Activate();

  // No Name.txt: the edits are emptied.
  form->Edit1->setText("x");
  form->VorigeClick();
  EXPECT_EQ(Edits(*form), QStringList({"", "", "", ""}));

  // Name.txt of another case, with blanks and a fifth line.
  f.prefix.WriteFile("c/Work/NAME.TXT", "  De Smet\r\nJan \r\n\r\n99\r\nextra\r\n");
  // The file is found as NAME.TXT, so the name is matched without case. Lines are taken as they
  // stand, with blanks kept and the fifth line ignored.
  form->VorigeClick();
  EXPECT_EQ(Edits(*form), QStringList({"  De Smet", "Jan ", "", "99"}));

  // Fewer lines: the rest stay empty.
  QFile::remove(f.CurrentDirPath() + "/NAME.TXT");
  f.prefix.WriteFile("c/Work/Name.txt", "Solo\r\n");
  // Set so the test shows that a missing line empties Edit4 rather than leaving old text.
  form->Edit4->setText("old");
  form->VorigeClick();
  EXPECT_EQ(Edits(*form), QStringList({"Solo", "", "", ""}));

  // Clear empties them again.
  form->SpeedButton1Click();
  EXPECT_EQ(Edits(*form), QStringList({"", "", "", ""}));
}

TEST_F(NaamFormTest, OkThenPreviousGivesTheSamePatientBack) {
  auto form = CreateForm<TNaamForm>(f.state);
  form->Activate();
  form->Edit1->setText(QString::fromUtf8("Müller"));
  form->Edit2->setText("Eva");
  form->Edit3->setText("02/03/1944");
  form->Edit4->setText("X-1");
  form->BitBtn1Click();

  // A new form reads the Name.txt the first one wrote, and all four values come back unchanged,
  // the non-ASCII name included.
  auto next = CreateForm<TNaamForm>(f.state);
  next->Activate();
  next->VorigeClick();
  EXPECT_EQ(Edits(*next), QStringList({QString::fromUtf8("Müller"), "Eva", "02/03/1944", "X-1"}));
}

TEST_F(NaamFormTest, ShowPatientWindowEndsWithEnterOrEscape) {
  f.state.settings.Taal = kTaalFrench;
  f.state.Arguments = {"Alpha", "Beta"};
  QString cancelCaption;
  // Arms WhenShown for the next ShowPatientWindow. The callback records the Cancel button's
  // caption, then sends the key to the form as a real key press.
  auto pressWhenShown = [&cancelCaption](int key) {
    WhenShown<TNaamForm>([&cancelCaption, key](TNaamForm& form) {
      cancelCaption = form.BitBtn2->text();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QCoreApplication::sendEvent(&form, &press);
    });
  };

  // Escape: cancelled, fields and Name.txt untouched; the Cancel caption is text 155.
  pressWhenShown(Qt::Key_Escape);
  // Escape cancels, so ShowPatientWindow returns false.
  EXPECT_FALSE(ShowPatientWindow(f.state));
  EXPECT_EQ(cancelCaption, "&Annuler");
  EXPECT_EQ(f.state.DialogCancelled, 1);
  EXPECT_EQ(Bytes(f.state.EcgHeader.PatientName), Padded("?", 30));
  EXPECT_FALSE(FileExists(NameFile()));

  // Enter: OK with the arguments shown.
  f.state.DialogCancelled = 0;
  pressWhenShown(Qt::Key_Return);
  EXPECT_TRUE(ShowPatientWindow(f.state));
  EXPECT_EQ(f.state.DialogCancelled, 0);
  EXPECT_EQ(Bytes(f.state.EcgHeader.PatientFirstName), Padded("Beta", 20));
  // The two arguments fill the first two edits. The empty birth date and number become _ in the
  // fields and in Name.txt.
  EXPECT_EQ(Bytes(f.state.EcgHeader.PatientBirthDate), Padded("_", 10));
  EXPECT_EQ(ReadTextLines(NameFile()), QStringList({"Alpha", "Beta", "_", "_"}));
}

TEST_F(NaamFormTest, ClosingTheWindowAnyOtherWayIsCancel) {
  f.state.DialogCancelled = 0;  // what the New-recording command sets first
  // close() is neither OK nor Cancel, yet ShowPatientWindow still reports a cancel and sets
  // DialogCancelled.
  WhenShown<TNaamForm>([](TNaamForm& form) { form.close(); });
  EXPECT_FALSE(ShowPatientWindow(f.state));
  EXPECT_EQ(f.state.DialogCancelled, 1);
}

TEST_F(NaamFormTest, NameTxtThatCannotBeWrittenIsReportedAndTheFieldsStaySet) {
  // A folder in the way of Name.txt: the rewrite fails (also for root).
  QDir().mkpath(NameFile());
  f.state.Arguments = {"Alpha", "Beta"};
  WhenShown<TNaamForm>([](TNaamForm& form) { form.BitBtn1->click(); });
  // The call returns true and the fields hold the arguments even though Name.txt could not be
  // written. One message box reports the failure.
  EXPECT_TRUE(ShowPatientWindow(f.state));
  EXPECT_EQ(dialogs->Calls().size(), 1u);
  EXPECT_EQ(Bytes(f.state.EcgHeader.PatientName), Padded("Alpha", 30));
  // The folder is not replaced by a file.
  EXPECT_TRUE(DirectoryExists(NameFile()));
}

// --- the interface window ----------------------------------------------------

class InterfaceFormTest : public ::testing::Test {
 protected:
  // Vantrel32.ini lives in the prefix's Windows directory.
  QString IniPath() const { return f.prefix.WindowsDir() + "/Vantrel32.ini"; }

  PatientFixture f;
  ScopedScriptedDialogs dialogs;
};

TEST_F(InterfaceFormTest, ShowsTheSettingsAndTheFileEditOnlyForTextfile) {
  f.state.settings.Taal = kTaalEnglish;
  f.state.settings.Interfacing = kInterfaceTextFile;
  f.state.settings.Indexeren = 1;
  f.state.settings.PathTxt = "D:\\In\\p.txt";
  auto form = CreateForm<TInterfaceForm>(f.state);
  // LoadFromSettings copies Interfacing into the radio index, PathTxt into Edit1 and Indexeren
  // into the check box.
  form->LoadFromSettings();
  EXPECT_EQ(form->Caption(), "Interface");
  EXPECT_EQ(form->Radiogroup1->Items(), QStringList({"None", "Arguments", "XML", "Textfile"}));
  EXPECT_EQ(form->Radiogroup1->ItemIndex(), 3);
  EXPECT_EQ(form->Edit1->text(), "D:\\In\\p.txt");
  EXPECT_FALSE(form->Edit1->isHidden());
  EXPECT_EQ(form->CheckBox1->text(), "Always index on startup");
  EXPECT_TRUE(form->CheckBox1->Checked());

  // Edit1 follows the radio index at once and is shown only for Textfile.
  form->Radiogroup1->SetItemIndex(kInterfaceXml);
  EXPECT_TRUE(form->Edit1->isHidden());
  form->Radiogroup1->SetItemIndex(kInterfaceTextFile);
  EXPECT_FALSE(form->Edit1->isHidden());

  // A second form over changed settings covers the other branch: index 0, the edit hidden and the
  // box clear.
  f.state.settings.Interfacing = kInterfaceNone;
  f.state.settings.Indexeren = 0;
  auto other = CreateForm<TInterfaceForm>(f.state);
  other->LoadFromSettings();
  EXPECT_EQ(other->Radiogroup1->ItemIndex(), 0);
  EXPECT_TRUE(other->Edit1->isHidden());
  EXPECT_FALSE(other->CheckBox1->Checked());
}

TEST_F(InterfaceFormTest, QuitWritesTheThreeKeysAndKeepsTheRestOfTheFile) {
  // The file spells the key interfacing. Afterwards the section lists it once, in its old place,
  // with PathTxt added at the end, so the key is matched without case and updated in place.
  f.prefix.WriteFile("c/windows/Vantrel32.ini",
                     "[SETUP]\r\nTaal=4\r\ninterfacing=0\r\nIndexeren=1\r\n[OTHER]\r\nX=1\r\n");
  f.state.settings.Interfacing = 0;
  auto form = CreateForm<TInterfaceForm>(f.state);
  form->LoadFromSettings();
  form->Radiogroup1->SetItemIndex(kInterfaceTextFile);
  form->Edit1->setText("C:\\Patient\\Other.txt");
  form->CheckBox1->SetChecked(false);
  form->SpeedButton1Click();

  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.ReadString("SETUP", "PathTxt", "-"), "C:\\Patient\\Other.txt");
  EXPECT_EQ(ini.ReadInteger("SETUP", "Interfacing", -1), 3);
  EXPECT_EQ(ini.ReadInteger("SETUP", "Indexeren", -1), 0);
  // Taal and the OTHER section come through untouched.
  EXPECT_EQ(ini.ReadInteger("SETUP", "Taal", -1), 4);
  EXPECT_EQ(ini.ReadInteger("OTHER", "X", -1), 1);
  EXPECT_EQ(ini.ReadSection("SETUP"), QStringList({"Taal", "interfacing", "Indexeren", "PathTxt"}));
  // Vantrel32 puts the choice into force at the next settings load only.
  EXPECT_EQ(f.state.settings.Interfacing, 0);
}

// A run started on a recording has the interface off in memory only; the
// window shows the stored choice, and Quit untouched keeps it in the file.
TEST_F(InterfaceFormTest, ARunOnARecordingShowsAndKeepsTheStoredChoice) {
  const QByteArray file = "[SETUP]\r\nInterfacing=2\r\nIndexeren=1\r\nPathTxt=C:\\Patient\\Data.txt\r\n";
  f.prefix.WriteFile("c/windows/Vantrel32.ini", file);
  f.state.settings.InterfacingOffForRun = true;
  // LoadSettings keeps Interfacing at none in memory, while the file holds 2.
  LoadSettings(f.state, -1);
  ASSERT_EQ(f.state.settings.Interfacing, kInterfaceNone);
  auto form = CreateForm<TInterfaceForm>(f.state);
  form->LoadFromSettings();
  // The form shows the file's choice, not the one in memory.
  EXPECT_EQ(form->Radiogroup1->ItemIndex(), kInterfaceXml);
  form->SpeedButton1Click();
  // Quit without changes writes the file back byte for byte, so the run-only setting never reaches
  // the file.
  EXPECT_EQ(fixtures::ReadBytes(IniPath()), file);
  EXPECT_EQ(f.state.settings.Interfacing, kInterfaceNone);  // still off for this run

  LoadSettings(f.state, -1);  // a reload keeps it off, and the window the file's choice
  auto again = CreateForm<TInterfaceForm>(f.state);
  again->LoadFromSettings();
  EXPECT_EQ(again->Radiogroup1->ItemIndex(), kInterfaceXml);
  EXPECT_EQ(f.state.settings.Interfacing, kInterfaceNone);
}

TEST_F(InterfaceFormTest, QuitWithASettingsFileThatCannotBeWrittenReportsItAndCloses) {
  ASSERT_TRUE(QDir().mkpath(IniPath()));  // exists, cannot be read: never overwritten
  auto form = CreateForm<TInterfaceForm>(f.state);
  form->LoadFromSettings();
  form->Show();
  form->SpeedButton1->click();
  // The form closes even though the write failed, after one error message.
  EXPECT_FALSE(form->Visible());
  ASSERT_EQ(dialogs->CallsOf(DialogCallKind::Message).size(), 1u);
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::Message)[0].kind, MsgKind::Error);
  EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(InterfaceFormTest, Vantrel32NPutsTheChoiceIntoForceAtOnce) {
  // A second fixture built for Vantrel32N.
  PatientFixture n(Build::Vantrel32N);
  auto form = CreateForm<TInterfaceForm>(n.state);
  form->LoadFromSettings();
  form->Radiogroup1->SetItemIndex(kInterfaceXml);
  form->CheckBox1->SetChecked(true);
  form->SpeedButton1Click();
  // For this build Quit changes Interfacing in memory at once, unlike the Vantrel32 test above.
  EXPECT_EQ(n.state.settings.Interfacing, kInterfaceXml);
  IniFile ini("Vantrel32.ini");
  EXPECT_EQ(ini.ReadInteger("SETUP", "Interfacing", -1), 2);
  EXPECT_EQ(ini.ReadInteger("SETUP", "Indexeren", -1), 1);
  // Edit1 was not changed, so the PathTxt held by the fresh state is written.
  EXPECT_EQ(ini.ReadString("SETUP", "PathTxt", "-"), "C:\\Patient\\Data.txt");
}

TEST_F(InterfaceFormTest, LeavingWithoutQuitWritesNothing) {
  WhenShown<TInterfaceForm>([](TInterfaceForm& form) {
    form.Radiogroup1->SetItemIndex(kInterfaceXml);
    form.close();
  });
  // ShowInterfaceWindow fills the form from settings itself. Closing without Quit creates no ini
  // file.
  ShowInterfaceWindow(f.state);
  EXPECT_FALSE(FileExists(IniPath()));

  WhenShown<TInterfaceForm>([](TInterfaceForm& form) { form.SpeedButton1->click(); });
  ShowInterfaceWindow(f.state);
  // The radio kept the settings' value 0, so Quit writes 0.
  EXPECT_EQ(IniFile("Vantrel32.ini").ReadInteger("SETUP", "Interfacing", -1), 0);
}

TEST_F(InterfaceFormTest, HelpOpensTheManualOfTheLanguage) {
  // The work directory as a Windows path, as a Linux path, and relative (from
  // the program's start, whatever the current directory is).
  const struct {
    QString workDir;
    QString manual;
  } cases[] = {
      {"C:\\Vantrel32\\Data", f.WorkDirPath() + "/Interface3.pdf"},
      {f.WorkDirPath(), f.WorkDirPath() + "/Interface3.pdf"},
      {"vantrel32\\data", f.WorkDirPath() + "/Interface3.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.workDir.toStdString());
    // Each case records the open request instead of starting a viewer.
    RecordingShellService shell;
    SetShellService(&shell);
    shell.SetOpenResult(false);  // a missing manual is named as the user knows it
    f.state.settings.WorkDir = c.workDir;
    f.state.settings.Taal = kTaalEnglish;
    auto form = CreateForm<TInterfaceForm>(f.state);
    form->HelpButton->click();
    // Restored right after the click, before the next case installs its own service.
    SetShellService(nullptr);
    // The file opened is the resolved prefix path, whatever form WorkDir takes. The message names
    // it in Windows form under C:\Vantrel32\Data.
    EXPECT_EQ(shell.Opened(), QStringList({c.manual}));
    EXPECT_EQ(dialogs->Messages(),
              QStringList{"The help file \"C:\\Vantrel32\\Data\\Interface3.pdf\" cannot be opened."});
    // Cleared so that each case's message check sees only its own message.
    dialogs->Clear();
  }
}

}  // namespace
}  // namespace vantrel
