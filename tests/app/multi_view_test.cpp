// The multi-window view with its real windows: where the three windows
// stand, that they work on the recording the view was opened on whatever the
// main window or the report writers do meanwhile, how the view closes
// (confirmation, cancel, a click on the main window, a command that loads
// another recording, opening it again), and the comparator's result tab
// drawing its library recording in the view's viewer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>

#include "analysis/protocol_form.h"
#include "analysis/reference_points.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/fixed_fields.h"
#include "core/multi_view.h"
#include "display/extract_commands.h"
#include "display/rythme_form.h"
#include "display/view_form.h"
#include "output/long_pdf_form.h"
#include "platform/atomic_write.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/pdf_writer.h"
#include "platform/screen.h"
#include "platform/shell_service.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/recording_pdf_writer.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel {
namespace {

// A work directory of two recordings (Aarts, Bakker), a library folder
// C:\Lib for the comparator, a 1024 x 768 screen and scripted dialogs.
class MultiViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    ASSERT_TRUE(QDir().mkpath(workDir));
    prefix.WriteFile("c/windows/Vantrel32.ini",
                     "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\nDir1=C:\\Lib\r\nCompDirNR=1\r\n");
    Recording(workDir + "/1.ecg", "Aarts", 2);
    Recording(workDir + "/2.ecg", "Bakker", 1);
  }
  void TearDown() override {
    window.reset();
    ResetScreenSize();
  }
  static void Recording(const QString& path, const QString& name, int records) {
    fixtures::RecordText t;
    t.name = name;
    t.lines = {"Sinus rhythm of " + name};
    static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    QDir().mkpath(QFileInfo(path).absolutePath());
    fixtures::WriteRecordingFile(
        path, std::vector<EcgRecordData>(size_t(records), fixtures::MakeRecord(ecg, t, {40, 50, 60, 75, 100, 130, 190})));
  }
  // A recording whose records say which they are ("Record 3 of Aarts").
  static void NumberedRecords(const QString& path, const QString& name, int records) {
    static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    std::vector<EcgRecordData> all;
    for (int r = 1; r <= records; ++r) {
      fixtures::RecordText t;
      t.name = name;
      t.lines = {QStringLiteral("Record %1 of %2").arg(r).arg(name)};
      all.push_back(fixtures::MakeRecord(ecg, t, {40, 50, 60, 75, 100, 130, 190}));
    }
    fixtures::WriteRecordingFile(path, all);
  }
  void Start(const QStringList& args = {}) {
    state.Arguments = args;
    window = StartMainWindow(state);
  }
  void OpenView() { window->ManySpeedButtonClick(); }
  TProtocolForm* Protocol() const { return state.multiView ? FormOf<TProtocolForm>(state.multiView->protocol) : nullptr; }
  TViewForm* Viewer() const { return state.multiView ? FormOf<TViewForm>(state.multiView->viewer) : nullptr; }
  TRythmeForm* Rhythm() const { return state.multiView ? FormOf<TRythmeForm>(state.multiView->rhythm) : nullptr; }
  QString LoadedPatient() const { return FixedFieldToTrimmedString(state.EcgHeader.PatientName); }
  void ClickMainWindow() {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 300), QPointF(5, 300), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
  }

  // Protocol.txt of the work directory; empty when none was written.
  QByteArray ReportText() const {
    QFile file(workDir + "/Protocol.txt");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A key as the user types it, to the control that has the focus.
  static void PressKey(TForm& form, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(form.focusWidget() ? form.focusWidget() : &form, &event);
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha", "PDF file"}};
  QString workDir = prefix.Path() + "/c/Work";
  AppState state;
  std::unique_ptr<TTERMINAL> window;
};

TEST_F(MultiViewTest, ThreeWindowsStandSideBySideNonModalOnTheSelectedRecording) {
  struct Case {
    int w, h;
    int listHeight;
    bool doctor;
  };
  for (const Case& c : {Case{1024, 768, 768 / 5 + 16, true}, Case{900, 600, 100, false}}) {
    SCOPED_TRACE(c.w);
    SetScreenSizeForTests(c.w, c.h);
    Start();
    state.EcgArgument = 1;
    OpenView();
    TProtocolForm* protocol = Protocol();
    TViewForm* viewer = Viewer();
    TRythmeForm* rhythm = Rhythm();
    ASSERT_TRUE(protocol && viewer && rhythm);
    auto bounds = [](const TForm* f) { return std::array{f->Left(), f->Top(), f->Width(), f->Height()}; };
    EXPECT_EQ(bounds(protocol), (std::array{c.w * 2 / 3, 0, c.w / 3, c.h * 3 / 4}));
    EXPECT_EQ(bounds(viewer), (std::array{0, 0, c.w * 2 / 3, c.h * 6 / 8}));
    EXPECT_EQ(bounds(rhythm), (std::array{0, c.h * 3 / 4, c.w, c.h / 4}));
    for (const TForm* f : {static_cast<const TForm*>(protocol), static_cast<const TForm*>(viewer),
                           static_cast<const TForm*>(rhythm)}) {
      EXPECT_TRUE(f->Visible());
      EXPECT_FALSE(f->InModalLoop());
    }
    EXPECT_EQ(protocol->ListBox1->height(), c.listHeight);
    EXPECT_EQ(protocol->Memo1->width(), c.w / 3);
    EXPECT_EQ(protocol->Label14->isVisibleTo(protocol), c.doctor);
    EXPECT_EQ(protocol->Edit13->isVisibleTo(protocol), c.doctor);
    EXPECT_TRUE(protocol->Comp->isVisibleTo(protocol));
    EXPECT_TRUE(protocol->OKBitBtn->isVisibleTo(protocol));
    EXPECT_LE(protocol->OKBitBtn->geometry().right(), c.w / 3);
    EXPECT_FALSE(viewer->Button1()->isVisibleTo(viewer));
    EXPECT_FALSE(viewer->SpeedButton14()->isVisibleTo(viewer));
    EXPECT_EQ(protocol->Edit11->text(), "Aarts");  // measured on the selected recording
    EXPECT_EQ(state.ViewMode, 20);
    EXPECT_EQ(state.MultiViewDone, 0);
    EXPECT_EQ(state.EcgArgument, 0);
    EXPECT_EQ(TForm::ActiveForm(), protocol);  // brought to the front last
    window.reset();                             // the program ends: the view goes with it
    EXPECT_EQ(state.multiView, nullptr);
  }
}

TEST_F(MultiViewTest, OpeningAgainReplacesTheOpenViewAndALoadingCommandClosesIt) {
  Start();
  OpenView();
  const QPointer<TProtocolForm> first = Protocol();
  const QPointer<TViewForm> firstViewer = Viewer();
  OpenView();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(firstViewer.isNull());
  ASSERT_NE(Protocol(), nullptr);
  EXPECT_TRUE(Protocol()->Visible());

  // Another recording selected and its protocol command run: the view's
  // protocol window is gone before the command loads, so it can never write
  // its texts into Bakker's recording.
  const QPointer<TProtocolForm> second = Protocol();
  const QByteArray bakker = fixtures::ReadBytes(workDir + "/2.ecg");
  // The user comes back to the main window and picks another row.
  window->Show();
  window->EcgList->SetRow(2);
  SetCommandWindowObserver([](CommandWindow) { return false; });
  window->ProtocolClick();
  SetCommandWindowObserver(nullptr);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(state.multiView, nullptr);
  EXPECT_EQ(LoadedPatient(), "Bakker");
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/2.ecg"), bakker);

  // A command that loads nothing leaves the view alone.
  OpenView();
  const QPointer<TProtocolForm> third = Protocol();
  SetCommandWindowObserver([](CommandWindow) { return false; });
  window->RunCommand(MainCommand::Taal1Click);
  SetCommandWindowObserver(nullptr);
  EXPECT_FALSE(third.isNull());
}

TEST_F(MultiViewTest, ConfirmingWritesTheViewsRecordingClosesTheNeighboursAndAClickClosesTheRest) {
  // The recording comes from the command line, outside the work directory.
  const QString elsewhere = prefix.Path() + "/elsewhere/3.ecg";
  Recording(elsewhere, "Claes", 2);
  const QByteArray workFiles = fixtures::ReadBytes(workDir + "/1.ecg");
  Start({elsewhere});
  TProtocolForm* protocol = Protocol();
  ASSERT_NE(protocol, nullptr);  // the argument opened the view at the first activation
  EXPECT_EQ(protocol->Edit11->text(), "Claes");

  // The viewer's print refresh writes Protocol.txt into the work directory
  // and makes it current; the user moves the grid; the viewer pages on.
  protocol->InvisibleButtonClick();
  EXPECT_TRUE(FileExists(workDir + "/Protocol.txt"));
  window->EcgList->SetRow(2);
  Viewer()->ScrollBar1()->setValue(5);  // record 1, second page
  EXPECT_EQ(state.RecordIndex, 1);
  EXPECT_EQ(LoadedPatient(), "Claes");
  Rhythm()->FormPaint();
  EXPECT_EQ(LoadedPatient(), "Claes");

  const QPointer<TViewForm> viewer = Viewer();
  const QPointer<TRythmeForm> rhythm = Rhythm();
  protocol->Memo1->setPlainText("Confirmed in the view");
  dialogs->Clear();
  protocol->OKBitBtnClick();
  EXPECT_EQ(dialogs->Messages(), QStringList());
  // Record 1 of the argument's file took the texts; the work directory's
  // recordings are untouched.
  const QByteArray stored = fixtures::ReadBytes(elsewhere).mid(kEcgRecordSize);
  EXPECT_TRUE(stored.contains("Confirmed in the view"));
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/1.ecg"), workFiles);
  EXPECT_EQ(state.MultiViewDone, 1);
  EXPECT_TRUE(viewer.isNull());
  EXPECT_TRUE(rhythm.isNull());
  EXPECT_FALSE(protocol->Visible());

  ClickMainWindow();
  EXPECT_EQ(state.multiView, nullptr);
  EXPECT_EQ(state.MultiViewDone, 0);
  EXPECT_EQ(window->Edit1->text(), "Claes");
  // The main window shows its own list again: nothing reopened the view.
  EXPECT_FALSE(MultiViewOpen(state));
}

TEST_F(MultiViewTest, TheViewersPrintPdfAndRefActOnTheViewsRecordingWhateverRowTheMainWindowSelects) {
  Start();
  OpenView();  // on Aarts, row 1
  Viewer()->ScrollBar1()->setValue(5);  // its record 2
  // The user clicks Bakker's row in the main window; the view stays open.
  window->EcgList->SetRow(2);
  ASSERT_TRUE(MultiViewOpen(state));
  struct Seen {
    CommandWindow window;
    QString patient;
    QString file;
    int record;
  };
  std::vector<Seen> seen;
  SetCommandWindowObserver([&](CommandWindow w) {
    seen.push_back({w, LoadedPatient(), state.currentDir.Resolve(state.CurrentEcgFile), state.RecordIndex});
    return false;
  });
  using W = CommandWindow;
  for (const W output : {W::PdfPage5, W::PdfPage25, W::PrintPage5, W::PrintPage27, W::PrintPage10,
                         W::PrintAverageEcg, W::PrintAverage, W::PrintCondens, W::PdfAverage, W::PdfCondens}) {
    Viewer()->OutputClick(output);
  }
  Viewer()->MenuItem("Ref2")->trigger();
  SetCommandWindowObserver(nullptr);
  ASSERT_EQ(seen.size(), 11u);
  for (const Seen& s : seen) {
    SCOPED_TRACE(CommandWindowName(s.window));
    EXPECT_EQ(s.patient, "Aarts");
    EXPECT_EQ(s.file, state.multiView->recordingPath);
    EXPECT_EQ(s.record, 1);
  }
  // The report the pages print beside the leads is the view's too.
  EXPECT_TRUE(ReportText().contains("Aarts"));
  EXPECT_EQ(LoadedPatient(), "Aarts");
}

// Another program stores a recording anew under the name of the one the view
// shows (its extract over it: a new file renamed over the old one). The
// view's own writes before that never stop its next command; after it, every
// command of the view that prints, stores or writes says so and does
// nothing: no page puts the view's report beside the new file's leads, no
// point, conclusion or extract is stored from it.
TEST_F(MultiViewTest, NothingIsPrintedOrStoredOnceARecordingIsStoredAnewUnderTheViewsName) {
  using W = CommandWindow;
  Start();
  OpenView();  // on Aarts, 1.ecg
  std::vector<W> opened;
  SetCommandWindowObserver([&](W w) {
    opened.push_back(w);
    if (w == W::ReferenceEditor) {
      state.EcgHeader.RefPoints = {40, 52, 62, 77, 101, 131, 190};
      WriteRecordRefPoints(state);
    }
    if (w == W::Extract) {
      const ExtractEntries entries{"x1.ecg", "Aarts", "Jan", "01/02/1950", "1"};
      ExtractRecording(state, entries, QDateTime::currentDateTime());
    }
    return false;
  });
  const auto observed = qScopeGuard([] { SetCommandWindowObserver(nullptr); });
  Viewer()->MenuItem("Ref2")->trigger();
  Viewer()->OutputClick(W::PdfPage5);
  EXPECT_EQ(opened, (std::vector<W>{W::ReferenceEditor, W::PdfPage5}));
  EXPECT_FALSE(dialogs->Messages().join('|').contains("1.ecg")) << dialogs->Messages().join('|').toStdString();

  fixtures::RecordText zeemanText;
  zeemanText.name = "Zeeman";
  AtomicWriteFile(workDir + "/1.ecg",
                  fixtures::EncodeRecording({fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(), zeemanText)}));
  const QByteArray zeeman = fixtures::ReadBytes(workDir + "/1.ecg");
  const QByteArray report = ReportText();
  opened.clear();
  dialogs->Clear();
  const W outputs[] = {W::PdfPage5,     W::PdfPage25,       W::PrintPage5,   W::PrintPage27, W::PrintPage10,
                       W::PrintAverageEcg, W::PrintAverage, W::PrintCondens, W::PdfAverage,  W::PdfCondens};
  for (const W output : outputs) RunGuarded([&] { Viewer()->OutputClick(output); });
  Viewer()->MenuItem("Ref2")->trigger();
  Viewer()->MenuItem("Extract1")->trigger();
  RunGuarded([&] { Protocol()->OKBitBtnClick(); });
  EXPECT_EQ(opened, std::vector<W>{W::Extract});  // its OK writes nothing
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/1.ecg"), zeeman);
  EXPECT_EQ(ReportText(), report);
  EXPECT_FALSE(FileExists(workDir + "/x1.ecg"));
  const QStringList messages = dialogs->Messages();
  EXPECT_EQ(messages.size(), std::size(outputs) + 3) << messages.join(" | ").toStdString();
  for (const QString& m : messages) EXPECT_TRUE(m.startsWith("\"C:\\Work\\1.ecg\" was stored anew")) << m.toStdString();
}

TEST_F(MultiViewTest, AveragedAndStLayoutsConfirmTheRecordShownOnceAndOkGoesToThatRecord) {
  for (const char* item : {"AVERAGE1", "ST601", "ST801"}) {
    SCOPED_TRACE(item);
    NumberedRecords(workDir + "/1.ecg", "Aarts", 6);
    QFile::remove(workDir + "/Protocol.txt");
    Start();
    OpenView();
    Viewer()->ScrollBar1()->setFocus();
    for (int i = 0; i < 5; ++i) PressKey(*Viewer(), Qt::Key_PageDown);
    ASSERT_EQ(state.RecordIndex, 5);
    const QByteArray before = fixtures::ReadBytes(workDir + "/1.ecg");

    std::vector<CommandWindow> opened;
    SetCommandWindowObserver([&](CommandWindow w) {
      opened.push_back(w);
      return true;  // the protocol window runs and confirms itself
    });
    Viewer()->MenuItem(item)->trigger();
    SetCommandWindowObserver(nullptr);
    EXPECT_EQ(opened, std::vector<CommandWindow>{CommandWindow::AutomaticProtocol});
    // It measured and confirmed record 6 and wrote its report.
    EXPECT_TRUE(ReportText().contains("Record 6 of Aarts"));
    EXPECT_EQ(state.RecordIndex, 5);
    EXPECT_EQ(LoadedPatient(), "Aarts");

    // OK in the view's protocol window: record 6 takes the conclusion, the
    // records before it stay as they were.
    Protocol()->Memo1->setPlainText("Confirmed on record 6");
    Protocol()->OKBitBtnClick();
    const QByteArray after = fixtures::ReadBytes(workDir + "/1.ecg");
    EXPECT_EQ(after.left(5 * kEcgRecordSize), before.left(5 * kEcgRecordSize));
    EXPECT_TRUE(after.mid(5 * kEcgRecordSize).contains("Confirmed on record 6"));
  }
}

// Text lines 1 to 9 (the conclusion) of each record, byte for byte (as
// Latin-1, one character a byte).
QStringList ConclusionBytes(const QByteArray& file) {
  QStringList records;
  for (qint64 r = 0; RecordOffset(r + 1) <= file.size(); ++r) {
    records << QString::fromLatin1(
        file.mid(RecordOffset(r) + kTextBlockOffset + HeaderLineOffset(1), 9 * kHeaderLineWidth));
  }
  return records;
}

// Paged with PgDown to record 6 and confirmed: record 6 keeps its own
// conclusion (the box showed it), every other record stays as it was; the
// box never carries record 1's lines into record 6.
TEST_F(MultiViewTest, ConfirmingARecordPagedToKeepsItsOwnConclusionAndTouchesNoOther) {
  NumberedRecords(workDir + "/1.ecg", "Aarts", 6);
  Start();
  OpenView();
  EXPECT_EQ(Protocol()->Memo1->toPlainText(), "Record 1 of Aarts");
  const QByteArray before = fixtures::ReadBytes(workDir + "/1.ecg");
  Viewer()->ScrollBar1()->setFocus();
  for (int i = 0; i < 5; ++i) PressKey(*Viewer(), Qt::Key_PageDown);
  ASSERT_EQ(state.RecordIndex, 5);
  EXPECT_EQ(Protocol()->Memo1->toPlainText(), "Record 6 of Aarts");
  Protocol()->OKBitBtnClick();
  const QByteArray after = fixtures::ReadBytes(workDir + "/1.ecg");
  EXPECT_EQ(after.left(RecordOffset(5)), before.left(RecordOffset(5)));
  EXPECT_EQ(ConclusionBytes(after), ConclusionBytes(before));
  EXPECT_TRUE(ReportText().contains("Record 6 of Aarts"));
  EXPECT_FALSE(ReportText().contains("Record 1 of Aarts"));
}

// What the user types stays with the record it was typed for: paging away
// shows the next record's own lines, paging back shows the typing again, and
// OK writes it into that record alone.
TEST_F(MultiViewTest, WhatTheUserTypedStaysWithItsRecord) {
  NumberedRecords(workDir + "/1.ecg", "Aarts", 3);
  Start();
  OpenView();
  TProtocolForm* protocol = Protocol();
  protocol->Memo1->setPlainText("Typed for record 1");
  protocol->Activate();  // a click into the window: the record is the same
  EXPECT_EQ(protocol->Memo1->toPlainText(), "Typed for record 1");
  Viewer()->ScrollBar1()->setValue(4);
  EXPECT_EQ(protocol->Memo1->toPlainText(), "Record 2 of Aarts");
  Viewer()->ScrollBar1()->setValue(8);
  EXPECT_EQ(protocol->Memo1->toPlainText(), "Record 3 of Aarts");
  Viewer()->ScrollBar1()->setValue(1);  // record 1, second page
  EXPECT_EQ(protocol->Memo1->toPlainText(), "Typed for record 1");
  const QByteArray before = fixtures::ReadBytes(workDir + "/1.ecg");
  protocol->OKBitBtnClick();
  const QStringList after = ConclusionBytes(fixtures::ReadBytes(workDir + "/1.ecg"));
  EXPECT_TRUE(after[0].contains("Typed for record 1"));
  EXPECT_EQ(after.mid(1), ConclusionBytes(before).mid(1));
}

// "PDF Average" (one record a minute) and "PDF Condens" (every record) leave
// the view on the last record they read, here the 13th: the protocol window
// then shows that record's own conclusion, and OK writes nothing of record 1
// into it.
TEST_F(MultiViewTest, AfterThePdfAverageOrCondensTheBoxShowsTheRecordTheViewIsOn) {
  testing::RecordingPdfWriter writer;
  RecordingShellService shell;
  SetPdfWriter(&writer);
  SetShellService(&shell);
  const auto restore = qScopeGuard([] {
    SetPdfWriter(nullptr);
    SetShellService(nullptr);
  });
  for (const char* item : {"Average3", "Condens2"}) {
    SCOPED_TRACE(item);
    NumberedRecords(workDir + "/1.ecg", "Aarts", 13);
    state.RecordIndex = 0;
    Start();
    OpenView();
    ASSERT_EQ(Protocol()->Memo1->toPlainText(), "Record 1 of Aarts");
    const QByteArray before = fixtures::ReadBytes(workDir + "/1.ecg");
    SetCommandWindowObserver([](CommandWindow) {
      WhenShown<TLongPdfForm>([](TLongPdfForm& form) { form.PrintSpeedButtonClick(); });
      return true;
    });
    Viewer()->MenuItem(item)->trigger();
    SetCommandWindowObserver(nullptr);
    ASSERT_EQ(writer.Options().fileName, workDir + "/1.pdf");  // the PDF was written
    writer.Clear();
    ASSERT_EQ(state.RecordIndex, 12);
    EXPECT_EQ(Protocol()->Memo1->toPlainText(), "Record 13 of Aarts");
    Protocol()->OKBitBtnClick();
    const QByteArray after = fixtures::ReadBytes(workDir + "/1.ecg");
    EXPECT_EQ(after.left(RecordOffset(12)), before.left(RecordOffset(12)));
    EXPECT_EQ(ConclusionBytes(after), ConclusionBytes(before));
  }
}

TEST_F(MultiViewTest, ClosingTheArgumentsViewByItsCloseBoxesFreesNoWindowInsideItsClose) {
  const QString elsewhere = prefix.Path() + "/elsewhere/3.ecg";
  Recording(elsewhere, "Claes", 1);
  Start({elsewhere});
  ASSERT_NE(Protocol(), nullptr);  // the argument opened the view
  const QPointer<TForm> forms[] = {Protocol(), Viewer(), Rhythm()};
  // The last close activates the main window, which opens the argument's
  // view once more and so drops the old one's windows.
  const TForm* closing = nullptr;
  QStringList freedWhileClosing;
  for (const QPointer<TForm>& form : forms) {
    const TForm* f = form.data();
    const QString name = f->objectName();
    QObject::connect(f, &QObject::destroyed, [&closing, &freedWhileClosing, f, name] {
      if (closing == f) freedWhileClosing << name;
    });
  }
  for (const QPointer<TForm>& form : forms) {
    ASSERT_FALSE(form.isNull());
    closing = form.data();
    form->close();  // its close box
    closing = nullptr;
  }
  EXPECT_EQ(freedWhileClosing, QStringList());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const QPointer<TForm>& form : forms) EXPECT_TRUE(form.isNull());
  ASSERT_NE(Protocol(), nullptr);
  EXPECT_TRUE(Protocol()->Visible());
}

TEST_F(MultiViewTest, CancellingClosesTheNeighboursAndWritesNothing) {
  Start();
  OpenView();
  const QByteArray before = fixtures::ReadBytes(workDir + "/1.ecg");
  const QPointer<TViewForm> viewer = Viewer();
  const QPointer<TRythmeForm> rhythm = Rhythm();
  Protocol()->CancelBitBtnClick();
  EXPECT_TRUE(viewer.isNull());
  EXPECT_TRUE(rhythm.isNull());
  EXPECT_FALSE(Protocol()->Visible());
  EXPECT_FALSE(MultiViewOpen(state));
  EXPECT_EQ(state.MultiViewDone, 0);
  // Not confirmed: a click on the main window leaves everything as it is.
  ClickMainWindow();
  EXPECT_NE(state.multiView, nullptr);
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/1.ecg"), before);
  EXPECT_FALSE(FileExists(workDir + "/Protocol.txt"));
}

TEST_F(MultiViewTest, AComparatorResultTabDrawsItsLibraryRecordingInTheViewer) {
  Recording(prefix.Path() + "/c/Lib/lib.ecg", "Library", 1);
  Start();
  OpenView();
  TProtocolForm* protocol = Protocol();
  struct Case {
    const char* line0;
    bool shown;
  };
  for (const Case& c : {Case{"..\\Work\\1.ecg", false}, Case{"missing.ecg", false}, Case{"lib.ecg", true}}) {
    SCOPED_TRACE(c.line0);
    Viewer()->VorigeCheckBox()->SetChecked(false);
    state.CompareLeadBuffers[kLeadI].fill(7);
    prefix.WriteFile("c/Work/2.CMP", QByteArray(c.line0) + "\r\nLibrary  1\r\n");
    protocol->TabSet1->SetTabs({"CONC", "HINT", "PERS", "1"});
    protocol->TabSet1->SetTabIndex(0);
    protocol->TabSet1->SetTabIndex(3);
    EXPECT_EQ(protocol->ListBox1->count(), 2);
    EXPECT_EQ(Viewer()->VorigeCheckBox()->Checked(), c.shown);
    EXPECT_EQ(state.CompareLeadBuffers[kLeadI][0] != 7, c.shown);
  }
}

}  // namespace
}  // namespace vantrel
