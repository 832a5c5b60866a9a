/*
 * Tests of the dialog service. ScopedScriptedDialogs installs a scripted service that answers
 * calls from a queue and records each call. QtDialogService shows real Qt dialogs, which these
 * tests answer or close from WhenShown callbacks. Dialogs() returns whichever service is
 * installed, and the Qt one is back once the scoped object goes. The language tests switch with
 * UseToolkitLanguage and use a scope guard to set English again, so later tests see English
 * whatever happened in the loop.
 */
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QInputDialog>
#include <QScopeGuard>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/qt_dialogs.h"
#include "platform/toolkit_language.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

// Each queued answer goes to the next call that takes one, in order. ShowMessage takes none, so
// eight calls use the seven answers and the queue ends empty.
TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsEveryCall) {
  ScopedScriptedDialogs dialogs;
  dialogs->Answer(ScriptedAnswer::Button(mrYes))
      .Answer(ScriptedAnswer::Button(mrNo))
      .Answer(ScriptedAnswer::Text("7"))
      .Answer(ScriptedAnswer::Text("/tmp/x.ecg"))
      .Answer(ScriptedAnswer::Color(0x0000FF))
      .Answer(ScriptedAnswer::Index(1))
      .Answer(ScriptedAnswer::Cancel());

  // Inside this scope Dialogs() is the scripted service, so no real window opens.
  DialogService& d = Dialogs();
  EXPECT_EQ(d.MessageDlg("Delete Peeters ?", MsgKind::Information, mbYesNo), mrYes);
  d.ShowMessage("No ecg found");  // takes no answer
  EXPECT_EQ(d.MessageDlg("Delete Peeters ?", MsgKind::Information, mbYesNo), mrNo);
  EXPECT_EQ(d.InputBox("PEN", "1 - 10", "2"), QStringLiteral("7"));
  EXPECT_EQ(d.SaveFile({"Please select Path to export", "Ecg files (*.ecg)|*.ECG", "/w", "x.ecg", ""}),
            QStringLiteral("/tmp/x.ecg"));
  EXPECT_EQ(d.ChooseColor(32000), 0x0000FF);
  EXPECT_EQ(d.PrinterSetup({"PDF", "Laser"}, 0), 1);
  // A Cancel answer to a message box gives mrCancel.
  EXPECT_EQ(d.MessageDlg("Overwrite ?", MsgKind::Confirmation, mbYesNoCancel), mrCancel);
  EXPECT_EQ(dialogs->PendingAnswers(), 0);

  const auto& calls = dialogs->Calls();
  // The calls in order are MessageDlg, ShowMessage, MessageDlg, InputBox, SaveFile, ChooseColor,
  // PrinterSetup and MessageDlg, so index 4 is the save and index 7 the last box.
  ASSERT_EQ(calls.size(), 8u);
  // The caption is not passed by the caller; it is recorded as derived from the message kind
  // ("Information" here, "Confirm" for Confirmation at index 7).
  EXPECT_EQ(calls[0].caption, QStringLiteral("Information"));
  EXPECT_EQ(calls[0].buttons, mbYesNo);
  EXPECT_EQ(calls[1].call, DialogCallKind::ShowMessage);
  EXPECT_EQ(calls[3].caption, QStringLiteral("PEN"));
  EXPECT_EQ(calls[3].text, QStringLiteral("1 - 10"));
  EXPECT_EQ(calls[3].value, QStringLiteral("2"));
  // For a file choice, value holds the default file name and file.initialDir the folder.
  EXPECT_EQ(calls[4].file.initialDir, QStringLiteral("/w"));
  EXPECT_EQ(calls[4].value, QStringLiteral("x.ecg"));
  EXPECT_EQ(calls[5].number, 32000);
  EXPECT_EQ(calls[7].caption, QStringLiteral("Confirm"));
  // Messages() keeps only the message texts, ShowMessage's included, in call order.
  EXPECT_EQ(dialogs->Messages(),
            QStringList({"Delete Peeters ?", "No ecg found", "Delete Peeters ?", "Overwrite ?"}));
}

// With an empty queue no call fails. A message box gives the first button of its set
// (mbAbortRetryIgnore gives mrAbort). InputQuery gives nothing, InputBox its default value "3",
// file and folder choices an empty string, and colour, font and printer nullopt.
TEST(ScriptedDialogsTest, DefaultAnswersWithAnEmptyQueue) {
  ScopedScriptedDialogs dialogs;
  DialogService& d = Dialogs();
  struct Case {
    MsgButtons buttons;
    int result;
  };
  const Case cases[] = {{mbOK, mrOk},       {mbOKCancel, mrOk},     {mbYesNo, mrYes},
                        {mbYesNoCancel, mrYes}, {mbAbortRetryIgnore, mrAbort}};
  for (const Case& c : cases) EXPECT_EQ(d.MessageDlg("?", MsgKind::Warning, c.buttons), c.result);
  EXPECT_EQ(d.InputQuery("PEN", "1 - 10", "3"), std::nullopt);
  EXPECT_EQ(d.InputBox("PEN", "1 - 10", "3"), QStringLiteral("3"));
  EXPECT_EQ(d.OpenFile({}), QString());
  EXPECT_EQ(d.SelectFolder("Dir", "/tmp"), QString());
  EXPECT_EQ(d.ChooseColor(5), std::nullopt);
  EXPECT_EQ(d.ChooseFont(FontChoice{"Arial", 10, 0, kFontBold}), std::nullopt);
  EXPECT_EQ(d.PrinterSetup({"PDF"}, 0), std::nullopt);
}

// EXPECT_NONFATAL_FAILURE passes only if the block adds a non-fatal gtest failure whose message
// contains the given text. A text answer given to a button box is such a misfit.
TEST(ScriptedDialogsTest, AnswerThatDoesNotFitFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedScriptedDialogs dialogs;
        dialogs->Answer(ScriptedAnswer::Text("abc"));
        Dialogs().MessageDlg("Delete ?", MsgKind::Information, mbYesNo);
      },
      "does not fit");
  // A button answer must be one of the buttons shown: mrCancel does not fit mbYesNo.
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedScriptedDialogs dialogs;
        dialogs->Answer(ScriptedAnswer::Button(mrCancel));
        Dialogs().MessageDlg("Delete ?", MsgKind::Information, mbYesNo);
      },
      "not a button");
}

TEST(DialogServiceTest, InstallingNullRestoresTheQtService) {
  {
    ScopedScriptedDialogs dialogs;
    // dynamic_cast gives nullptr because the installed service is not a QtDialogService.
    EXPECT_EQ(dynamic_cast<QtDialogService*>(&Dialogs()), nullptr);
  }
  // Once the scoped object is gone, the Qt service is the one installed again.
  EXPECT_NE(dynamic_cast<QtDialogService*>(&Dialogs()), nullptr);
}

// Parts alternate name|patterns, with ';' between patterns. The patterns replace the name's
// parenthesised part, each followed by its lower and upper case forms where these differ and are
// not listed yet: "*.txt;*.Log" gives "*.txt *.TXT *.Log *.log *.LOG". An empty filter gives no
// filters; "Odd|" gives "Odd ()".
TEST(DialogServiceTest, OriginalFiltersBecomeQtFilters) {
  struct Case {
    QString filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"Ecg files (*.ecg)|*.ECG", {"Ecg files (*.ECG *.ecg)"}},
      {"Text|*.txt;*.Log|All (*.*)|*.*", {"Text (*.txt *.TXT *.Log *.log *.LOG)", "All (*.*)"}},
      {"", {}},
      {"Odd|", {"Odd ()"}},
  };
  // The streamed filter names the failing case.
  for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

TEST(DialogServiceTest, CaptionsOfTheMessageKinds) {
  EXPECT_EQ(MessageCaption(MsgKind::Warning), QStringLiteral("Warning"));
  EXPECT_EQ(MessageCaption(MsgKind::Error), QStringLiteral("Error"));
  EXPECT_EQ(MessageCaption(MsgKind::Information), QStringLiteral("Information"));
  EXPECT_EQ(MessageCaption(MsgKind::Confirmation), QStringLiteral("Confirm"));
  // Custom has no caption of its own and takes the application's name.
  EXPECT_EQ(MessageCaption(MsgKind::Custom), QCoreApplication::applicationName());
}

// The toolkit's own words follow the interface's language: the standard
// buttons come from the toolkit's installed translations, the captions from
// our own table; English again when the user goes back to it.
TEST(DialogServiceTest, StandardButtonsAndCaptionsSpeakTheChosenLanguage) {
  struct Case {
    const char* language;
    QString yes, no, cancel, warning, confirm;
  };
  const Case cases[] = {
      {"nl", "&Ja", "&Nee", "Annuleren", "Waarschuwing", "Bevestigen"},
      {"de", "&Ja", "&Nein", "Abbrechen", "Warnung", QString::fromUtf8("Bestätigen")},
      {"fr", "&Oui", "&Non", "Annuler", "Avertissement", "Confirmation"},
      {"es", QString::fromUtf8("&Sí"), "&No", "Cancelar", "Advertencia", "Confirmar"},
      {"pt", "&Sim", QString::fromUtf8("&Não"), "Cancelar", "Aviso", "Confirmar"},
      {"en", "&Yes", "&No", "Cancel", "Warning", "Confirm"},
  };
  // The guard runs when the test body ends, failed expectations or not.
  const auto english = qScopeGuard([] { UseToolkitLanguage(QStringLiteral("en")); });
  for (const Case& c : cases) {
    UseToolkitLanguage(QString::fromLatin1(c.language));
    EXPECT_EQ(ToolkitLanguage(), QString::fromLatin1(c.language));
    // Qt's installed translations give the standard button texts; the window title is
    // MessageCaption's word for the language now in use.
    QMessageBox box(QMessageBox::Question, MessageCaption(MsgKind::Confirmation), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), c.yes) << c.language;
    EXPECT_EQ(box.button(QMessageBox::No)->text(), c.no) << c.language;
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), c.cancel) << c.language;
    EXPECT_EQ(box.windowTitle(), c.confirm) << c.language;
    EXPECT_EQ(MessageCaption(MsgKind::Warning), c.warning) << c.language;
  }
}

// Presses a button of the next Qt message box.
void PressWhenShown(QMessageBox::StandardButton button, bool& pressed) {
  // The callback is set up before the call that shows the box; pressed tells the caller that it
  // ran.
  WhenShown<QMessageBox>([button, &pressed](QMessageBox& box) {
    // A failed ASSERT only returns from the lambda, so the click is skipped and pressed stays
    // false.
    ASSERT_NE(box.button(button), nullptr);
    box.button(button)->click();
    pressed = true;
  });
}

TEST(DialogServiceTest, QtMessageBoxReturnsTheResultOfThePressedButton) {
  struct Case {
    MsgButtons buttons;
    QMessageBox::StandardButton press;
    int result;
  };
  const Case cases[] = {
      {mbYesNo, QMessageBox::No, mrNo},         {mbYesNo, QMessageBox::Yes, mrYes},
      {mbOKCancel, QMessageBox::Cancel, mrCancel}, {mbOK, QMessageBox::Ok, mrOk},
      {mbAbortRetryIgnore, QMessageBox::Retry, mrRetry},
      {mbAbortRetryIgnore, QMessageBox::Ignore, mrIgnore},
  };
  QtDialogService qt;
  for (const Case& c : cases) {
    bool pressed = false;
    PressWhenShown(c.press, pressed);
    // MessageDlg turns the pressed Qt button back into its result; Retry in an mbAbortRetryIgnore
    // box gives mrRetry.
    EXPECT_EQ(qt.MessageDlg("Question", MsgKind::Confirmation, c.buttons), c.result);
    EXPECT_TRUE(pressed);
  }
}

TEST(DialogServiceTest, QtInputQueryGivesTheTextOrNothing) {
  QtDialogService qt;
  for (bool accept : {true, false}) {
    bool done = false;
    WhenShown<QInputDialog>([accept, &done](QInputDialog& input) {
      input.setTextValue("12");
      // The text is set in both cases, so a rejected dialog must give nullopt and not "12".
      accept ? input.accept() : input.reject();
      done = true;
    });
    const auto answer = qt.InputQuery("PEN", "1 - 10", "3");
    EXPECT_TRUE(done);
    EXPECT_EQ(answer, accept ? std::optional<QString>("12") : std::nullopt);
  }
}

// Closes the next dialog that shows and keeps its caption and the texts of
// its labels and buttons.
struct DialogSeen {
  // The window title first, then every label's text, then every push button's.
  QStringList texts;
  int width = 0;
  // The title's width in pixels in the dialog's font, compared with the dialog's width.
  int captionWidth = 0;
};
DialogSeen TextsOfTheNextDialog(const std::function<void()>& open) {
  DialogSeen seen;
  // WhenShown gives back its polling timer. The QPointer turns null once that timer is destroyed,
  // and deleting null does nothing, so the delete below only stops a timer still waiting.
  const QPointer<QTimer> poll = WhenShown<QDialog>([&seen](QDialog& dialog) {
    QStringList& texts = seen.texts;
    texts << dialog.windowTitle();
    seen.width = dialog.width();
    seen.captionWidth = dialog.fontMetrics().horizontalAdvance(dialog.windowTitle());
    for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) texts << button->text();
    // Rejecting closes the dialog so that open() returns.
    dialog.reject();
  });
  open();
  delete poll.data();  // a dialog that never showed: the next one is another's
  return seen;
}

// The font and printer dialogs we put together ourselves speak the interface's
// language too, not English alone, and the printer choice is wide enough for
// its caption.
TEST(DialogServiceTest, FontAndPrinterDialogsSpeakTheChosenLanguage) {
  struct Case {
    const char* language;
    QString fontCaption, colourButton, printCaption, printerLabel;
  };
  const Case cases[] = {
      {"nl", "Lettertype selecteren", "Kleur selecteren...", "Printerinstellingen", "Printer:"},
      {"de", QString::fromUtf8("Schriftart auswählen"), "Farbauswahl...", "Druckereinrichtung", "Drucker:"},
      {"fr", "Choisir une police", QString::fromUtf8("Sélectionner une couleur..."),
       "Configuration de l'impression", "Imprimante :"},
      {"en", "Select Font", "Select Color...", "Print Setup", "Printer:"},
  };
  const auto english = qScopeGuard([] { UseToolkitLanguage(QStringLiteral("en")); });
  QtDialogService qt;
  for (const Case& c : cases) {
    UseToolkitLanguage(QString::fromLatin1(c.language));
    // ChooseFont's outer dialog carries the colour button beside the font picker, so both texts
    // are checked in one dialog.
    const QStringList font = TextsOfTheNextDialog([&] { qt.ChooseFont(FontChoice{"Sans", 10, 0, 0}); }).texts;
    ASSERT_FALSE(font.isEmpty()) << c.language;
    EXPECT_EQ(font.first().toStdString(), c.fontCaption.toStdString()) << c.language;
    EXPECT_TRUE(font.contains(c.colourButton)) << c.language << ": " << font.join('|').toStdString();
    // One printer is enough to build the dialog; only its texts and widths are checked.
    const DialogSeen printer = TextsOfTheNextDialog([&] { qt.PrinterSetup({"PDF file"}, 0); });
    const QStringList& print = printer.texts;
    // The title bar shows the whole caption next to its icon and buttons.
    EXPECT_GE(printer.width, printer.captionWidth + 120) << c.language;
    ASSERT_FALSE(print.isEmpty()) << c.language;
    EXPECT_EQ(print.first().toStdString(), c.printCaption.toStdString()) << c.language;
    EXPECT_TRUE(print.contains(c.printerLabel)) << c.language << ": " << print.join('|').toStdString();
  }
}

// A box with a short message is still wide enough for the window manager to
// show its whole caption beside the title bar's icon and buttons (a recorder
// that does not answer says only "Timeout"; its "Error" caption showed as
// "..."), in every language the captions come in.
TEST(DialogServiceTest, MessageBoxesAreWideEnoughForTheirCaptions) {
  const auto english = qScopeGuard([] { UseToolkitLanguage(QStringLiteral("en")); });
  QtDialogService qt;
  for (const char* language : {"nl", "de", "en", "fr", "pt", "es"}) {
    UseToolkitLanguage(QString::fromLatin1(language));
    // Each kind has its own caption, and each one must fit beside a one-word message.
    for (const MsgKind kind : {MsgKind::Error, MsgKind::Warning, MsgKind::Information, MsgKind::Confirmation}) {
      const DialogSeen box = TextsOfTheNextDialog([&] { qt.MessageDlg(QStringLiteral("Timeout"), kind, mbOK); });
      ASSERT_FALSE(box.texts.isEmpty()) << language;
      EXPECT_GE(box.width, box.captionWidth + 120) << language << ": " << box.texts.first().toStdString();
    }
    // ShowMessage has no kind, so its caption is checked on its own.
    const DialogSeen box = TextsOfTheNextDialog([&] { qt.ShowMessage(QStringLiteral("OK")); });
    ASSERT_FALSE(box.texts.isEmpty()) << language;
    EXPECT_GE(box.width, box.captionWidth + 120) << language << ": " << box.texts.first().toStdString();
  }
}

// Escape or Enter in the font picker answers the whole font dialog; the
// dialog never stays up emptied of its picker.
TEST(DialogServiceTest, KeysInTheFontPickerCloseTheFontDialog) {
  QtDialogService qt;
  for (bool accept : {false, true}) {
    bool stayedOpen = false;
    WhenShown<QDialog>([accept, &stayedOpen](QDialog& dialog) {
      // The font dialog holds a QFontDialog as a child picker; accepting or rejecting the picker
      // stands in for Enter or Escape.
      auto* picker = dialog.findChild<QFontDialog*>();
      ASSERT_NE(picker, nullptr);
      // What the picker does with Escape and Enter; the dialog answers at once.
      accept ? picker->accept() : picker->reject();
      // Read right after the picker answers. If the outer dialog is still shown it is rejected
      // here, so ChooseFont returns and the test cannot hang.
      stayedOpen = dialog.isVisible();
      if (stayedOpen) dialog.reject();
    });
    const auto chosen = qt.ChooseFont(FontChoice{"Sans", 12, 0, 0});
    EXPECT_FALSE(stayedOpen) << (accept ? "Enter" : "Escape");
    // Enter gives a font and Escape gives nothing; an accepted font keeps the size 12 passed in.
    EXPECT_EQ(chosen.has_value(), accept);
    if (chosen) {
      EXPECT_EQ(chosen->size, 12);
    }
  }
}

}  // namespace
}  // namespace vantrel
