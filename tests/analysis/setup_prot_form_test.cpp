// The conclusion-protocol editor as a window: what its activation shows, the
// round trips through the file (load, edit, save, reload: nothing else
// changed), add, delete, clear, switching files, Save as, the trial run, and
// the two places it opens from.

#include "analysis/setup_prot_form.h"

#include <functional>
#include <utility>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "analysis/protocol_form.h"
#include "analysis/setup_prot_texts.h"
#include "core/recording_loader.h"
#include "core/settings.h"
#include "platform/binary_file.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "tests/analysis/setup_prot_fixture.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

const QByteArray& kFile = testing::kPracticeProtocol;

const QString kLvh = QStringLiteral("Left ventricular hypertrophy");

class SetupProtFormTest : public ::testing::Test {
 protected:
  SetupProtFormTest() {
    SetScreenSizeForTests(1024, 768);
    state.settings.Taal = 3;
    prefix.WriteFile("c/windows/EcgPrtEn.ini", kFile);
    testing::LoadTrialRecord(state);
  }
  ~SetupProtFormTest() override { ResetScreenSize(); }

  std::unique_ptr<TSetupProtForm> Open() {
    auto form = CreateForm<TSetupProtForm>(state);
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }

  QByteArray Bytes(const QString& name = "EcgPrtEn.ini") const {
    return ReadWholeFile(prefix.WindowsDir() + "/" + name);
  }
  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  static void Select(TSetupProtForm& form, const QString& name) {
    const QList<QListWidgetItem*> found = form.ListBox1->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    form.ListBox1->setCurrentItem(found.first());
    form.ListSpeedButtonClick();
  }
  // Runs a menu item of the menu in use as a click would (an error ends in
  // the error box).
  static void Menu(TSetupProtForm& form, int taal, const char* item) {
    auto* action = form.findChild<QAction*>(QString::fromLatin1(item) + QString::number(taal));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }
  QString ProtocolSetting() const {
    return IniFile(kSettingsFileName).ReadString("SETUP", "Protocol", "(none)");
  }
  void Answer(int result) { dialogs->Answer(ScriptedAnswer::Button(result)); }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
};

TEST_F(SetupProtFormTest, ActivationListsTheFileSortedAndLoadsTheFirstPathology) {
  auto form = Open();
  EXPECT_EQ(form->Label13->text(), "EcgPrtEn.ini");
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Prolonged QT", "Tachycardia"}));
  EXPECT_EQ(form->ListBox1->currentRow(), 0);
  EXPECT_EQ(form->Edit19->text(), kLvh);
  EXPECT_EQ(form->Memo1->toPlainText(), "(R10>270) // LVH\nOR(S7+R11>350)");
  for (QLineEdit* edit : form->BoundEdits) EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_TRUE(form->MainMenus[2]->isVisible());

  // A click loads another pathology, dropping what the editor held.
  form->Memo2->setPlainText("old steps");
  Select(*form, "Prolonged QT");
  EXPECT_EQ(form->Edit19->text(), "Prolonged QT");
  EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(form->Memo2->toPlainText().isEmpty());
  EXPECT_EQ(form->BoundEdits[8]->text(), "450");
  EXPECT_EQ(form->BoundEdits[16]->text(), "600");
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

TEST_F(SetupProtFormTest, TheFileNamedByTheSettingIsReadAtActivation) {
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nProtocol=C:\\Prot\\Mine.ini\r\n");
  prefix.WriteFile("c/Prot/Mine.ini", "[Mine]\r\nL0=(R1>1)\r\n");
  auto form = Open();
  EXPECT_EQ(state.settings.ProtocolFileName, "C:\\Prot\\Mine.ini");
  EXPECT_EQ(form->Label13->text(), "C:\\Prot\\Mine.ini");
  EXPECT_EQ(Items(form->ListBox1), QStringList{"Mine"});
}

TEST_F(SetupProtFormTest, WithoutPathologiesTheLanguagesMessageShowsAndTheWindowCloses) {
  const char* const messages[] = {"...\\Windows\\EcgPrtNl.ini niet gevonden",
                                  "...\\Windows\\EcgPrtDu.ini niet gevonden",
                                  "...\\Windows\\EcgPrtEn.ini not found",
                                  "...\\Windows\\EcgPrtFr.ini pas trouv\xc3\xa9"};
  prefix.WriteFile("c/windows/EcgPrtEn.ini", "; no section\r\n");
  for (int taal = 1; taal <= 4; ++taal) {
    SCOPED_TRACE(taal);
    dialogs->Clear();
    state.settings.Taal = taal;
    auto form = Open();
    EXPECT_EQ(dialogs->Messages(), QStringList{QString::fromUtf8(messages[taal - 1])});
    EXPECT_FALSE(form->Visible());
  }
}

TEST_F(SetupProtFormTest, SaveChangesThatPathologyAloneAndKeepsRemarks) {
  auto form = Open();
  form->Memo1->appendPlainText("OR(R5>110) // aVL");
  form->BoundEdits[15]->setText("120");
  Menu(*form, 3, "Save");
  QByteArray expected = kFile;
  expected.replace("Author=JB\r\n", "Author=JB\r\nL2=OR(R5>110) // aVL\r\nE16=120\r\n");
  EXPECT_EQ(Bytes(), expected);

  // Emptying the upper QT bound removes its key, and nothing else moves.
  Select(*form, "Prolonged QT");
  form->BoundEdits[16]->clear();
  Menu(*form, 3, "Save");
  expected.replace("E17=600\r\n", "");
  EXPECT_EQ(Bytes(), expected);
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Prolonged QT", "Tachycardia"}));
  EXPECT_EQ(form->ListBox1->currentRow(), 1);

  // Reloaded, the editor shows what was saved.
  Select(*form, kLvh);
  EXPECT_EQ(form->Memo1->toPlainText(), "(R10>270) // LVH\nOR(S7+R11>350)\nOR(R5>110) // aVL");
  EXPECT_EQ(form->BoundEdits[15]->text(), "120");
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

TEST_F(SetupProtFormTest, ARenameMovesThePathologyAndTheListFollows) {
  auto form = Open();
  Select(*form, "Tachycardia");
  form->Edit19->setText("Sinus tachycardia");
  Menu(*form, 3, "Save");
  EXPECT_EQ(Bytes(), kFile.mid(0, kFile.indexOf("[Tachycardia]")) + kFile.mid(kFile.indexOf("[Left")) +
                         "[Sinus tachycardia]\r\nE1=100\r\n");
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Prolonged QT", "Sinus tachycardia"}));
  EXPECT_EQ(form->ListBox1->currentItem()->text(), "Sinus tachycardia");
}

TEST_F(SetupProtFormTest, WhatCannotBeStoredIsRefusedWithAMessageAndNothingIsWritten) {
  struct Case {
    const char* label;
    std::function<void(TSetupProtForm&)> edit;
    const char* mentions;
    bool boundCase;  // Save as refuses it before the file is chosen
  };
  const Case cases[] = {
      {"lower QRS bound not an integer", [](TSetupProtForm& f) { f.BoundEdits[6]->setText("1OO"); }, "1OO", true},
      {"upper heart rate bound a decimal", [](TSetupProtForm& f) { f.BoundEdits[9]->setText("99.5"); }, "99.5", true},
      {"a name that would end the section header", [](TSetupProtForm& f) { f.Edit19->setText("LVH [1]"); }, "]",
       false},
      {"no name", [](TSetupProtForm& f) { f.Edit19->clear(); }, "name", false},
  };
  for (const QString command : {"Save", "Saveas"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(command.toStdString() + ": " + c.label);
      dialogs->Clear();
      const bool choosesFile = command == "Saveas" && !c.boundCase;
      if (choosesFile) dialogs->Answer(ScriptedAnswer::Text(prefix.WindowsDir() + "/Copy.ini"));
      auto form = Open();
      c.edit(*form);
      Menu(*form, 3, command.toLatin1().constData());
      EXPECT_EQ(dialogs->CallsOf(DialogCallKind::SaveFile).size(), choosesFile ? 1u : 0u);
      ASSERT_EQ(dialogs->Messages().size(), 1);
      EXPECT_TRUE(dialogs->Messages()[0].contains(c.mentions)) << dialogs->Messages()[0].toStdString();
      EXPECT_EQ(Bytes(), kFile);
      EXPECT_FALSE(FileExists(prefix.WindowsDir() + "/Copy.ini"));
      EXPECT_EQ(ProtocolSetting(), "(none)");
    }
  }
}

TEST_F(SetupProtFormTest, ExecuteShowsEveryStepAndLeavesTheFormulaAsTyped) {
  auto form = Open();
  form->Memo1->setPlainText("  (R2>100) // tall R in II");
  form->ExecuteButtonClick();
  EXPECT_EQ(form->Memo2->toPlainText().split('\n'), (QStringList{"(R2>100) ", "(R2>100)", "(TRUE)", "TRUE", "TRUE"}));
  EXPECT_EQ(state.FormulaText, "TRUE");
  EXPECT_EQ(state.HeartRate, 75);
  // The remark is still there, and a save keeps it.
  EXPECT_EQ(form->Memo1->toPlainText(), "  (R2>100) // tall R in II");
  form->SaveSpeedButtonClick();
  EXPECT_EQ(ReadConclusionProtocol("EcgPrtEn.ini").Find(kLvh)->formulaLines, QStringList{"(R2>100) // tall R in II"});

  // Nothing to test: TRUE alone.
  form->Memo1->clear();
  form->ExecuteButtonClick();
  EXPECT_EQ(form->Memo2->toPlainText(), "TRUE");

  // A bound that is no integer stops the test with the formula's steps shown.
  form->Memo1->setPlainText("(R2>100)");
  form->BoundEdits[7]->setText("x");
  form->ExecuteButton->click();
  EXPECT_EQ(form->Memo2->toPlainText().split('\n'), (QStringList{"(R2>100)", "(R2>100)", "(TRUE)", "TRUE"}));
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("'x'")) << dialogs->Messages()[0].toStdString();
}

TEST_F(SetupProtFormTest, AnAddedNameKeepsTheFormulaWhenTheClearIsDeclinedAndSaveWritesItAsNew) {
  auto form = Open();
  form->Edit19->setText("Tall R");
  Answer(mrYes);  // add
  Answer(mrNo);   // clear
  Menu(*form, 3, "Add");
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::Message)[0].text, "Add Tall R to EcgPrtEn.ini");
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::Message)[1].text, "Clear formula?");
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Prolonged QT", "Tachycardia", "Tall R"}));
  EXPECT_EQ(form->ListBox1->currentRow(), 3);
  EXPECT_EQ(form->Memo1->toPlainText(), "(R10>270) // LVH\nOR(S7+R11>350)");
  EXPECT_EQ(Bytes(), kFile);  // nothing written until Save

  Menu(*form, 3, "Save");
  EXPECT_EQ(Bytes(), kFile + "[Tall R]\r\nL0=(R10>270) // LVH\r\nL1=OR(S7+R11>350)\r\n");

  // Declined: list and editor stay as they were.
  form->Edit19->setText("Other");
  Answer(mrNo);
  Menu(*form, 3, "Add");
  EXPECT_EQ(form->ListBox1->count(), 4);
  EXPECT_EQ(form->Memo1->toPlainText(), "(R10>270) // LVH\nOR(S7+R11>350)");
}

TEST_F(SetupProtFormTest, TheQuestionsOfEachLanguage) {
  const char* const add[] = {"LVH aan P.ini toevoegen ?", "Zum P.ini", "Add LVH to P.ini",
                             "Ajouter LVH vers le fichier P.ini ?"};
  for (int taal = 1; taal <= 4; ++taal) EXPECT_EQ(SetupProtAddQuestion(taal, "LVH", "P.ini"), add[taal - 1]);
  EXPECT_EQ(SetupProtAddQuestion(7, "LVH", "P.ini"), "Add LVH to P.ini");
  EXPECT_EQ(SetupProtDeleteQuestion(3, "LVH", "P.ini"), "Delete LVH - P.ini ?");
  // Clearing the formula is asked in each language; a Taal outside the table
  // asks in English, never with an empty box.
  const char* const clear[] = {"Formule wissen ?", "Formel löschen ?", "Clear formula?", "Effacer la formule ?"};
  for (int taal = 1; taal <= 4; ++taal) EXPECT_EQ(SetupProtClearQuestion(taal), QString::fromUtf8(clear[taal - 1]));
  EXPECT_EQ(SetupProtClearQuestion(7), "Clear formula?");
  EXPECT_EQ(SetupProtDeleteQuestion(7, "LVH", "P.ini"), "Delete LVH - P.ini ?");
}

TEST_F(SetupProtFormTest, DeleteErasesTheSectionAfterAYesAndThenAsksToClear) {
  auto form = Open();
  Select(*form, "Prolonged QT");
  Answer(mrNo);
  Menu(*form, 3, "Delete");
  EXPECT_EQ(Bytes(), kFile);
  EXPECT_EQ(form->ListBox1->count(), 3);

  Answer(mrYes);  // delete
  Answer(mrYes);  // clear
  Menu(*form, 3, "Delete");
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::Message)[1].text, "Delete Prolonged QT - EcgPrtEn.ini ?");
  EXPECT_EQ(Bytes(), kFile.left(kFile.indexOf("[Prolonged QT]")));
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Tachycardia"}));
  EXPECT_EQ(form->ListBox1->currentRow(), -1);
  EXPECT_TRUE(form->BoundEdits[8]->text().isEmpty());
  EXPECT_TRUE(form->Edit19->text().isEmpty());  // the editor holds no pathology now

  // Nothing selected: nothing to delete, nothing asked.
  dialogs->Clear();
  Menu(*form, 3, "Delete");
  EXPECT_TRUE(dialogs->Calls().empty());
}

// After a delete nothing is selected, though the list's current row comes
// back to its first entry whenever the list gets the focus: Save then stores
// nothing, never erases that entry, never brings the deleted one back; a
// name typed anew is saved alone.
TEST_F(SetupProtFormTest, AfterADeleteSaveStoresNothingOrOnlyANameTypedAnew) {
  auto form = Open();
  Select(*form, "Prolonged QT");
  Answer(mrYes);  // delete
  Answer(mrYes);  // clear
  Menu(*form, 3, "Delete");
  const QByteArray afterDelete = kFile.left(kFile.indexOf("[Prolonged QT]"));
  ASSERT_EQ(Bytes(), afterDelete);
  // What the list does when it gets the focus back from the question.
  form->ListBox1->selectionModel()->setCurrentIndex(form->ListBox1->model()->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
  dialogs->Clear();
  Menu(*form, 3, "Save");
  EXPECT_EQ(Bytes(), afterDelete);
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Tachycardia"}));
  Menu(*form, 3, "Delete");  // nothing selected: nothing asked
  EXPECT_TRUE(dialogs->Calls().empty());

  form->Edit19->setText("Long QT");
  form->BoundEdits[8]->setText("460");
  Menu(*form, 3, "Save");
  EXPECT_EQ(Bytes(), afterDelete + "[Long QT]\r\nE9=460\r\n");
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Long QT", "Tachycardia"}));
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

// Whatever highlights a pathology loads it, so Delete, Clear and Save act on
// the one the user sees: the keyboard here (the issue was a click loading,
// arrow keys not). Deleted after Down, Home, End or a typed letter, the file
// loses that section alone; the pathology held before is neither emptied nor
// saved with an L0 that holds for every ECG.
TEST_F(SetupProtFormTest, KeyboardSelectionLoadsThePathologySoDeleteClearAndSaveActOnIt) {
  struct Case {
    const char* keys;
    std::vector<std::pair<int, const char*>> presses;  // key, its text
    QString highlighted;
  };
  const Case cases[] = {
      {"Down", {{Qt::Key_Down, ""}}, "Prolonged QT"},
      {"Down Down", {{Qt::Key_Down, ""}, {Qt::Key_Down, ""}}, "Tachycardia"},
      {"End", {{Qt::Key_End, ""}}, "Tachycardia"},
      {"End Home", {{Qt::Key_End, ""}, {Qt::Key_Home, ""}}, kLvh},
      {"PageDown", {{Qt::Key_PageDown, ""}}, "Tachycardia"},
      {"a letter", {{Qt::Key_P, "p"}}, "Prolonged QT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    prefix.WriteFile("c/windows/EcgPrtEn.ini", kFile);
    dialogs->Clear();
    auto form = Open();  // the first pathology loaded
    form->ListBox1->setFocus();
    for (const auto& [key, text] : c.presses) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
      QCoreApplication::sendEvent(form->ListBox1, &press);
    }
    ASSERT_EQ(form->ListBox1->currentItem()->text(), c.highlighted);
    EXPECT_EQ(form->Edit19->text(), c.highlighted);
    EXPECT_EQ(form->EditedPathology().formulaLines,
              ReadConclusionProtocol("EcgPrtEn.ini").Find(c.highlighted)->formulaLines);

    Answer(mrYes);  // delete
    Answer(mrYes);  // clear
    Menu(*form, 3, "Delete");
    Menu(*form, 3, "Save");
    // The section the user saw is gone, nothing else changed.
    prefix.WriteFile("c/windows/Expected.ini", kFile);
    IniFile("Expected.ini").EraseSection(c.highlighted);
    EXPECT_EQ(Bytes(), Bytes("Expected.ini"));
    EXPECT_FALSE(Bytes().contains("L0=\r\n"));
    // The two questions, and nothing else.
    EXPECT_EQ(dialogs->Messages(), (QStringList{"Delete " + c.highlighted + " - EcgPrtEn.ini ?", "Clear formula?"}));
  }
}

// Save writes into the pathology the keys highlighted, with the edits made
// there; the one loaded before stays as it was.
TEST_F(SetupProtFormTest, SaveAfterTheKeysMovedTheSelectionWritesTheHighlightedPathology) {
  auto form = Open();  // holds the first pathology
  form->BoundEdits[6]->setText("90");  // dropped: another entry is chosen
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QCoreApplication::sendEvent(form->ListBox1, &end);
  EXPECT_EQ(form->Edit19->text(), "Tachycardia");
  EXPECT_TRUE(form->BoundEdits[6]->text().isEmpty());
  form->BoundEdits[15]->setText("120");
  Menu(*form, 3, "Save");
  QByteArray expected = kFile;
  expected.replace("[Tachycardia]\r\nE1=100\r\n", "[Tachycardia]\r\nE1=100\r\nE16=120\r\n");
  EXPECT_EQ(Bytes(), expected);
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Prolonged QT", "Tachycardia"}));
  EXPECT_EQ(form->ListBox1->currentRow(), 2);
}

// A file that is no conclusion protocol is named damaged, by its drive and
// its first bad line, in the editor as in the protocol window.
TEST_F(SetupProtFormTest, ADamagedFileIsNamedAndNothingIsTakenFromIt) {
  const QByteArray damaged = "[Sinus rate]\r\nE1=60\r\n[Bradycardia\r\nE10=50\r\n";
  const QString message =
      "The conclusion protocol \"C:\\windows\\EcgPrtEn.ini\" is damaged; nothing is taken from it.\n"
      "Line 3 (\"[Bradycardia\"): the section name has no closing \"]\".";
  prefix.WriteFile("c/windows/EcgPrtEn.ini", damaged);
  {
    auto form = Open();
    EXPECT_EQ(dialogs->Messages(), QStringList{message});
    EXPECT_FALSE(form->Visible());
  }
  // Loaded from a sound file: said, and listed empty; a save writes nothing.
  prefix.WriteFile("c/windows/EcgPrtOwn.ini", kFile);
  state.settings.ProtocolFileName = "EcgPrtOwn.ini";
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nProtocol=EcgPrtOwn.ini\r\n");
  dialogs->Clear();
  auto form = Open();
  ASSERT_TRUE(dialogs->Messages().isEmpty());
  dialogs->Answer(ScriptedAnswer::Text(prefix.WindowsDir() + "/EcgPrtEn.ini"));
  Menu(*form, 3, "Load");
  EXPECT_EQ(dialogs->Messages(), QStringList{message});
  EXPECT_EQ(form->ListBox1->count(), 0);
  Menu(*form, 3, "Save");
  EXPECT_EQ(Bytes(), damaged);
  EXPECT_EQ(dialogs->Messages().size(), 2);
}

// A protocol that Notepad saved as "Unicode" (UTF-16 with its byte-order
// mark, a name outside Windows-1252) opens in the editor, and a save keeps
// it UTF-16 with every character.
TEST_F(SetupProtFormTest, AFileNotepadSavedAsUnicodeOpensAndStaysSo) {
  const auto utf16 = [](const QString& text) {
    QByteArray out("\xFF\xFE", 2);
    for (const QChar c : text) {
      out.append(char(c.unicode() & 0xFF));
      out.append(char(c.unicode() >> 8));
    }
    return out;
  };
  const QString text = QString::fromLatin1(kFile).replace("Tachycardia", QString::fromUtf8("Ταχυκαρδία"));
  prefix.WriteFile("c/windows/EcgPrtEn.ini", utf16(text));
  auto form = Open();
  EXPECT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("; ").toStdString();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(Items(form->ListBox1), (QStringList{kLvh, "Prolonged QT", QString::fromUtf8("Ταχυκαρδία")}));
  Select(*form, "Prolonged QT");
  form->BoundEdits[8]->setText("460");
  Menu(*form, 3, "Save");
  EXPECT_EQ(Bytes(), utf16(QString(text).replace("E9=450", "E9=460")));
  EXPECT_TRUE(dialogs->Messages().isEmpty()) << dialogs->Messages().join("; ").toStdString();
}

// Texts no window could show at once are refused with the protocol window's
// words: loading such a pathology, testing or saving it (how quickly:
// benchmarks/bench_setup_prot.cpp).
TEST_F(SetupProtFormTest, TextsOverTheLimitsAreRefusedWithAMessageAndNothingFreezes) {
  const QByteArray longRemark = "(R1>1) // " + QByteArray(1 << 20, 'r');
  QByteArray file = kFile;
  file.replace("L0=(R10>270) // LVH", "L0=" + longRemark);
  prefix.WriteFile("c/windows/EcgPrtEn.ini", file);
  auto form = Open();  // its first pathology holds the long remark
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_EQ(dialogs->Messages()[0],
            "Pathology \"Left ventricular hypertrophy\": line 1 of the formula has 1048586 characters; it may "
            "hold at most 2047.");
  EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(form->Edit19->text().isEmpty());
  Menu(*form, 3, "Save");  // holds nothing: writes nothing
  EXPECT_EQ(Bytes(), file);

  // The others still load.
  Select(*form, "Prolonged QT");
  EXPECT_EQ(form->BoundEdits[8]->text(), "450");

  // A megabyte typed into the formula: refused at once, nothing shown.
  dialogs->Clear();
  form->Memo1->setPlainText(QString(1 << 20, 'R'));
  form->ExecuteButton->click();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].startsWith("Pathology \"Prolonged QT\": line 1 of the formula has 1048576"))
      << dialogs->Messages()[0].toStdString();
  EXPECT_TRUE(form->Memo2->toPlainText().isEmpty());

  // A name longer than the edit holds is refused, not cut.
  dialogs->Clear();
  form->Memo1->clear();
  form->Edit19->setText(QString(40000, 'n'));
  Menu(*form, 3, "Save");
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("the name has")) << dialogs->Messages()[0].toStdString();
  EXPECT_EQ(Bytes(), file);
}

TEST_F(SetupProtFormTest, ClearEmptiesFormulaAndBoundsOnlyAfterAYes) {
  auto form = Open();
  Select(*form, "Prolonged QT");
  form->Memo1->setPlainText("(R1>1)");
  Answer(mrNo);
  form->ClearButton->click();
  EXPECT_EQ(form->Memo1->toPlainText(), "(R1>1)");
  EXPECT_EQ(form->BoundEdits[8]->text(), "450");
  Answer(mrYes);
  form->ClearButton->click();
  EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
  for (QLineEdit* edit : form->BoundEdits) EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_EQ(form->Edit19->text(), "Prolonged QT");
  EXPECT_EQ(form->ListBox1->count(), 3);
  EXPECT_EQ(Bytes(), kFile);
}

TEST_F(SetupProtFormTest, LoadSwitchesTheFileAndASaveThenNeverReplacesItsFirstPathology) {
  const QByteArray other = "[Alpha]\r\nL0=(R1>1)\r\n[Beta]\r\nE1=50\r\n";
  prefix.WriteFile("c/windows/EcgPrtOwn.ini", other);
  auto form = Open();
  dialogs->Answer(ScriptedAnswer::Text(prefix.WindowsDir() + "/EcgPrtOwn.ini"));
  Menu(*form, 3, "Load");
  const DialogCall open = dialogs->CallsOf(DialogCallKind::OpenFile).at(0);
  EXPECT_EQ(open.file.filter, "EcgPrt*.*|EcgPrt*.*");
  EXPECT_EQ(open.file.defaultExt, "ini");
  EXPECT_EQ(open.file.initialDir, prefix.WindowsDir());
  // Shown and kept by its drive, as the user knows the file.
  EXPECT_EQ(state.settings.ProtocolFileName, "C:\\windows\\EcgPrtOwn.ini");
  EXPECT_EQ(form->Label13->text(), state.settings.ProtocolFileName);
  EXPECT_EQ(ProtocolSetting(), state.settings.ProtocolFileName);
  EXPECT_EQ(Items(form->ListBox1), (QStringList{"Alpha", "Beta"}));
  EXPECT_EQ(form->ListBox1->currentRow(), -1);
  EXPECT_EQ(form->Edit19->text(), kLvh);  // the editor keeps its content

  Menu(*form, 3, "Save");
  EXPECT_EQ(ReadWholeFile(prefix.WindowsDir() + "/EcgPrtOwn.ini"),
            other + "[Left ventricular hypertrophy]\r\nL0=(R10>270) // LVH\r\nL1=OR(S7+R11>350)\r\n");
  EXPECT_EQ(Items(form->ListBox1), (QStringList{"Alpha", "Beta", kLvh}));
  EXPECT_EQ(Bytes(), kFile);

  // Cancelled: the same file, listed afresh without a selection.
  Menu(*form, 3, "Load");
  EXPECT_EQ(state.settings.ProtocolFileName, "C:\\windows\\EcgPrtOwn.ini");
  EXPECT_EQ(form->ListBox1->currentRow(), -1);
  EXPECT_EQ(form->ListBox1->count(), 3);
}

TEST_F(SetupProtFormTest, SaveAsCopiesEveryPathologyWithTheEditedOneAndSwitchesToTheCopy) {
  auto form = Open();
  form->BoundEdits[6]->setText("90");
  const QString copy = prefix.WindowsDir() + "/EcgPrtCopy.ini";
  dialogs->Answer(ScriptedAnswer::Text(copy));
  Menu(*form, 3, "Saveas");
  QByteArray expected = kFile;
  expected.replace("Author=JB\r\n", "Author=JB\r\nE7=90\r\n");
  EXPECT_EQ(ReadWholeFile(copy), expected);
  EXPECT_EQ(Bytes(), kFile);
  EXPECT_EQ(state.settings.ProtocolFileName, "C:\\windows\\EcgPrtCopy.ini");
  EXPECT_EQ(ProtocolSetting(), "C:\\windows\\EcgPrtCopy.ini");
  EXPECT_EQ(form->Label13->text(), "C:\\windows\\EcgPrtCopy.ini");

  // Onto another file that exists: asked first; No writes nothing.
  const QByteArray other = "[Alpha]\r\n";
  prefix.WriteFile("c/windows/EcgPrtOwn.ini", other);
  dialogs->Clear();
  dialogs->Answer(ScriptedAnswer::Text(prefix.WindowsDir() + "/EcgPrtOwn.ini"));
  Answer(mrNo);
  Menu(*form, 3, "Saveas");
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::Message).at(0).text,
            "C:\\windows\\EcgPrtOwn.ini already exists. Replace it ?");
  EXPECT_EQ(ReadWholeFile(prefix.WindowsDir() + "/EcgPrtOwn.ini"), other);
  EXPECT_EQ(state.settings.ProtocolFileName, "C:\\windows\\EcgPrtCopy.ini");

  // Onto the file in use: a plain save.
  form->BoundEdits[6]->setText("95");
  dialogs->Answer(ScriptedAnswer::Text(copy));
  Menu(*form, 3, "Saveas");
  expected.replace("E7=90", "E7=95");
  EXPECT_EQ(ReadWholeFile(copy), expected);
}

// Save as onto a recording or an index (named so in any case, or a name that
// is a link to one) is refused with a message before anything is asked: the
// file, the protocol in use and the "Protocol" setting stay as they were,
// and no file of a new recording's name is made.
TEST_F(SetupProtFormTest, SaveAsRefusesARecordingOrAnIndexBeforeAskingAnything) {
  QByteArray recording(60000, '\0');
  recording.replace(0, 7, "Jansen ");
  const QByteArray index = "Jansen*Piet*01/01/1950*1*C:\\Vantrel32*other.ecg*01/02/2009 10:00:00\r\n";
  const QString folder = prefix.Path() + "/c/Vantrel32";
  prefix.WriteFile("c/Vantrel32/other.ecg", recording);
  prefix.WriteFile("c/Vantrel32/X.ECG", recording);
  prefix.WriteFile("c/Vantrel32/MIJNPAT", index);
  ASSERT_TRUE(QFile::link(folder + "/other.ecg", folder + "/Mine.ini"));
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nProtocol=EcgPrtEn.ini\r\n");
  const QByteArray settings = ReadWholeFile(prefix.WindowsDir() + "/Vantrel32.ini");
  // Each entry with its size and a digest of its bytes.
  const auto folderBytes = [&] {
    QStringList all;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
      const QByteArray bytes = ReadWholeFile(folder + "/" + name);
      all << QStringLiteral("%1: %2 bytes, %3")
                 .arg(name)
                 .arg(bytes.size())
                 .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
    return all;
  };
  const QStringList before = folderBytes();

  auto form = Open();
  form->BoundEdits[6]->setText("90");
  for (const QString name : {"other.ecg", "X.ECG", "MIJNPAT", "mijnpat", "Mine.ini", "new.ecg"}) {
    SCOPED_TRACE(name.toStdString());
    dialogs->Clear();
    dialogs->Answer(ScriptedAnswer::Text(folder + "/" + name));
    Answer(mrYes);
    Menu(*form, 3, "Saveas");
    EXPECT_EQ(dialogs->Messages(), QStringList{SetupProtNameRefusedText(3, "C:\\Vantrel32\\" + name)});
    EXPECT_EQ(folderBytes(), before);
    EXPECT_EQ(ReadWholeFile(prefix.WindowsDir() + "/Vantrel32.ini"), settings);
    EXPECT_EQ(state.settings.ProtocolFileName, "EcgPrtEn.ini");
    EXPECT_EQ(form->Label13->text(), "EcgPrtEn.ini");
    EXPECT_EQ(Bytes(), kFile);
  }
  EXPECT_TRUE(QFileInfo(folder + "/Mine.ini").isSymLink());
  EXPECT_EQ(SetupProtNameRefusedText(3, "C:\\x.ecg"),
            "\"C:\\x.ecg\" is a recording or the index of the recordings. Please choose another name for the "
            "protocol file.");
  for (int taal = 1; taal <= 4; ++taal) {
    EXPECT_TRUE(SetupProtNameRefusedText(taal, "C:\\x.ecg").startsWith("\"C:\\x.ecg\" ")) << taal;
  }
}

// An index chosen by File / Load lists nothing (it is no protocol); a Save
// then never writes the editor's pathology into it: refused with a message,
// the index as it was.
TEST_F(SetupProtFormTest, SaveIntoAnIndexLoadedAsTheProtocolIsRefused) {
  const QByteArray index = "Jansen*Piet*01/01/1950*1*C:\\Vantrel32*other.ecg*01/02/2009 10:00:00\r\n";
  const QString path = prefix.WriteFile("c/Vantrel32/MIJNPAT", index);
  auto form = Open();
  dialogs->Answer(ScriptedAnswer::Text(path));
  Menu(*form, 3, "Load");
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_EQ(form->Edit19->text(), kLvh);
  dialogs->Clear();
  Menu(*form, 3, "Save");
  EXPECT_EQ(dialogs->Messages(),
            QStringList{"Cannot write file \"C:\\Vantrel32\\MIJNPAT\": it is a recording or an index"});
  EXPECT_EQ(ReadWholeFile(path), index);
  EXPECT_EQ(form->ListBox1->count(), 0);
}

TEST_F(SetupProtFormTest, EachLanguageHasItsMenuAndQuitCloses) {
  const char* const files[] = {"&Bestand", "&Datei", "&File", "&Fichier"};
  const char* const adds[] = {"Toevoegen", "Zufugen", "Add", "Ajouter"};
  for (int taal = 1; taal <= 4; ++taal) {
    SCOPED_TRACE(taal);
    state.settings.Taal = taal;
    prefix.WriteFile("c/windows/" + DefaultProtocolFile(taal), kFile);
    auto form = Open();
    QMenuBar* bar = form->MainMenus[taal - 1];
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->actions().at(0)->text(), files[taal - 1]);
    EXPECT_EQ(form->findChild<QAction*>("Add" + QString::number(taal))->text(), adds[taal - 1]);
    auto* quit = form->findChild<QAction*>("Quit" + QString::number(taal));
    EXPECT_EQ(quit->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4), taal != 2);
    quit->trigger();
    EXPECT_FALSE(form->Visible());
  }
}

TEST_F(SetupProtFormTest, TheProtocolWindowOpensTheEditorFullScreenAndMeasuresAgainAfterwards) {
  auto protocol = CreateForm<TProtocolForm>(state);
  protocol->Show();
  QCoreApplication::processEvents();
  state.HeartRate = 0;
  QStringList seen;
  WhenShown<TSetupProtForm>([&](TSetupProtForm& editor) {
    seen << QString("%1 %2 %3 %4").arg(editor.Left()).arg(editor.Top()).arg(editor.Width()).arg(editor.Height())
         << editor.Caption() << editor.Label12->text() << editor.ExecuteButton->text();
    editor.OkBitBtnClick();
  });
  protocol->Setup1Click();
  EXPECT_EQ(seen, (QStringList{"0 0 1024 768", "Setup protocol Ecg", "FORMULA", "Execute"}));
  EXPECT_EQ(state.HeartRate, 75);  // measured again
}

}  // namespace
}  // namespace vantrel
