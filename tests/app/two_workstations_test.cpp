// Two workstations on one ward folder, each with its own program: what one
// stores into a recording is never overwritten by the other without a word,
// and a plain confirmation by one never makes the other refuse the
// recording. A command of the side-by-side view acts on the record its
// viewer shows, as read, or refuses it.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "analysis/protocol_form.h"
#include "analysis/reference_points.h"
#include "analysis/vergelijk_rules.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/multi_view.h"
#include "core/recording_loader.h"
#include "core/settings.h"
#include "core/window_registry.h"
#include "display/view_form.h"
#include "platform/binary_file.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/child_processes.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"

namespace vantrel {
namespace {

using A = ScriptedAnswer;
using C = MainCommand;
using W = CommandWindow;

const char kQuestion[] = "Another program stored into \"C:\\Work\\b.ecg\" since this window read it: ";
const char kReplaced[] = "\"C:\\Work\\b.ecg\" was stored anew";

// ALPHA, BRAVO and CHARLIE in C:\Work. BRAVO was never confirmed: its first
// name, birth date and doctor are blank. Program A (this test's main
// window) is on BRAVO's row; program B is another workstation's, with its
// own state, on the same folder.
class TwoWorkstationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSizeForTests(1024, 768);
    ASSERT_TRUE(QDir().mkpath(workDir));
    prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nTaal=3\r\nDir0=C:\\Work\r\n");
    prefix.WriteFile("c/windows/EcgPrtEn.ini", "[Tachycardia]\r\nE1=100\r\n");
    Write("a.ecg", "ALPHA", 1);
    Write("b.ecg", "BRAVO", 3);
    Write("c.ecg", "CHARLIE", 1);
    window = StartMainWindow(state);
    window->UpdateSpeedButtonClick();
    window->SelectGridRow(2);
    dialogs->Clear();
  }
  void TearDown() override {
    window.reset();
    ResetScreenSize();
  }
  void Write(const QString& file, const QString& name, int records) {
    static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    fixtures::RecordText t;
    t.name = name;
    if (name == "BRAVO") {
      t.firstName = "";
      t.birthDate = "";
      t.user = "";
    }
    std::vector<EcgRecordData> all;
    for (int r = 0; r < records; ++r) {
      t.lines = {QStringLiteral("Record %1 of %2").arg(r + 1).arg(name)};
      all.push_back(fixtures::MakeRecord(ecg, t, {40, 50, 60, 75, 100, 130, 190}));
    }
    fixtures::WriteRecordingFile(workDir + "/" + file, all);
  }
  QString Bravo() const { return workDir + "/b.ecg"; }
  EcgTextBlock BravoText(int record = 0) const {
    return DecodeRecord(fixtures::ReadBytes(Bravo()).mid(RecordOffset(record))).Text;
  }
  QString BravoDoctor() const { return FixedFieldToTrimmedString(BravoText().HeaderLines[10]); }

  // Program B, another workstation, with its protocol window on BRAVO as F9
  // opens it there, confirmed with `doctor` typed (none: as the window shows
  // it). B is a process of its own: its windows come and go without this
  // program's windows seeing them.
  void OtherWorkstationConfirms(const QString& doctor = {}) {
    const std::vector<int> result = testing::RunInChildProcesses(
        1,
        [&](int) {
          AppState b;
          b.settings = state.settings;
          if (!LoadRecordingFile(b, Bravo())) return 1;
          auto form = CreateForm<TProtocolForm>(b);
          form->Services().confirm = [](TProtocolForm& f) { f.Confirm(); };
          form->Services().detectReferencePoints = [](AppState& s) { DetectReferencePoints(s); };
          form->SetBounds(1, 1, 1023, 724);
          form->Show();
          if (!doctor.isEmpty()) form->Edit13->setText(doctor);
          const qsizetype messages = dialogs->Messages().size();
          form->OKBitBtn->click();
          return dialogs->Messages().size() == messages && !form->Visible() ? 0 : 2;
        });
    ASSERT_EQ(result, std::vector<int>{0});
  }

  TProtocolForm* ViewProtocol() const { return FormOf<TProtocolForm>(state.multiView->protocol); }
  TViewForm* ViewViewer() const { return FormOf<TViewForm>(state.multiView->viewer); }
  QString Messages() { return dialogs->Messages().join(" | "); }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha", "PDF file"}};
  QString workDir = prefix.Path() + "/c/Work";
  AppState state;
  std::unique_ptr<TTERMINAL> window;
};

// A's F9 on BRAVO, the doctor DR A typed; meanwhile B stores DR B (or
// nothing). A's OK asks only when B stored something A's entries would
// overwrite: Yes stores A's, No keeps B's and A's window with A's entries.
TEST_F(TwoWorkstationsTest, AnEditStoredByTheOtherWorkstationIsNeverOverwrittenWithoutAWord) {
  const struct Case {
    const char* what;
    QString otherDoctor;  // empty: B does not confirm
    std::vector<A> answers;
    QString stored;
    bool asked;
  } cases[] = {
      {"nothing stored by B", {}, {}, "DR A", false},
      {"B's doctor, Yes", "DR B", {A::Button(mrYes)}, "DR A", true},
      {"B's doctor, No", "DR B", {A::Button(mrNo)}, "DR B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    OtherWorkstationConfirms();  // confirmed once before
    window->InitialiseData();     // the list as a refill shows it
    window->SelectGridRow(2);
    for (const A& a : c.answers) dialogs->Answer(a);
    bool stillOpen = false;
    QString entries;
    WhenShown<TProtocolForm>([&](TProtocolForm& f) {
      f.Edit13->setText("DR A");
      if (!c.otherDoctor.isEmpty()) OtherWorkstationConfirms(c.otherDoctor);
      f.OKBitBtn->click();
      stillOpen = f.ModalResult() == mrNone;
      entries = f.Edit13->text();
      if (stillOpen) f.CancelBitBtn->click();
    });
    RunGuarded([&] { window->RunCommand(C::ProtocolClick); });
    EXPECT_EQ(BravoDoctor(), c.stored);
    EXPECT_EQ(stillOpen, c.stored != "DR A");
    EXPECT_EQ(entries, "DR A");
    if (c.asked) {
      ASSERT_EQ(dialogs->Messages().size(), 1) << Messages().toStdString();
      EXPECT_TRUE(dialogs->Messages()[0].startsWith(QString(kQuestion) + "the doctor \"DR B\"."))
          << Messages().toStdString();
    } else {
      EXPECT_EQ(Messages(), "");
    }
    TearDown();
  }
}

// The same through the side-by-side view's protocol window, its viewer
// repainted meanwhile (which reads the record again for showing). What this
// program itself stores meanwhile (the viewer's "Ref", the comparator's
// closing step adopting a library line) is no other program's: it raises no
// question, the window's typed conclusion goes in as the confirmation
// writes it, and B's doctor stored before still asks.
TEST_F(TwoWorkstationsTest, TheSideBySideViewAsksOnlyAboutWhatAnotherProgramStored) {
  const RefPointArray placed{41, 51, 61, 76, 101, 131, 190};
  const struct Case {
    const char* what;
    bool otherStores;
    bool ownWrites;
    int answer;  // mrNone: no question
  } cases[] = {
      {"B's doctor, Yes", true, false, mrYes},
      {"B's doctor, No", true, false, mrNo},
      {"this program's own points and comparator edits", false, true, mrNone},
      {"B's doctor, then this program's own writes, Yes", true, true, mrYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    window->ManySpeedButtonClick();
    ASSERT_TRUE(state.multiView);
    ViewProtocol()->Edit13->setText("DR A");
    ViewProtocol()->Memo1->setPlainText("Typed by A");
    if (c.otherStores) OtherWorkstationConfirms("DR B");
    ViewViewer()->FormPaint();
    if (c.ownWrites) {
      SetCommandWindowObserver([&](W w) {
        if (w != W::ReferenceEditor) return true;
        state.EcgHeader.RefPoints = placed;
        WriteRecordRefPoints(state);
        return false;
      });
      ViewViewer()->MenuItem("Ref2")->trigger();
      SetCommandWindowObserver(nullptr);
      const EcgTextBlock& shown = state.EcgHeader;
      StoreComparatorEdits(state, Bravo(),
                           {FixedFieldToTrimmedString(shown.PatientName), FixedFieldToTrimmedString(shown.PatientFirstName),
                            FixedFieldToTrimmedString(shown.PatientBirthDate),
                            FixedFieldToTrimmedString(shown.PatientNumber), {"Adopted from the library"}});
    }
    if (c.answer != mrNone) dialogs->Answer(A::Button(c.answer));
    ViewProtocol()->OKBitBtn->click();
    if (c.answer == mrNone) {
      EXPECT_EQ(Messages(), "");
    } else {
      EXPECT_EQ(Messages().section("\n", 0, 0), QString(kQuestion) + "the doctor \"DR B\".");
    }
    EXPECT_EQ(BravoDoctor(), c.answer == mrNo ? "DR B" : "DR A");
    if (c.answer != mrNo) EXPECT_EQ(FixedFieldToTrimmedString(BravoText().HeaderLines[0]), "Typed by A");
    EXPECT_EQ(ViewProtocol()->Visible(), c.answer == mrNo);
    EXPECT_EQ(ViewProtocol()->Edit13->text(), "DR A");
    if (c.ownWrites) EXPECT_EQ(DecodeRecord(fixtures::ReadBytes(Bravo())).RefPoints, placed);
    TearDown();
  }
}

// B only confirms BRAVO (its blank first name and birth date become "-")
// while A has it open: A's protocol OK, the viewer's Ref OK and the
// side-by-side view's OK store without a refusal and without a question.
TEST_F(TwoWorkstationsTest, AnotherWorkstationsPlainConfirmationRaisesNoAlarm) {
  // A's protocol window, opened before B's confirmation.
  WhenShown<TProtocolForm>([&](TProtocolForm& f) {
    OtherWorkstationConfirms();
    f.OKBitBtn->click();
    EXPECT_EQ(f.ModalResult(), mrOk);
  });
  RunGuarded([&] { window->RunCommand(C::ProtocolClick); });
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(FixedFieldToTrimmedString(BravoText().PatientFirstName), "-");

  // A's viewer: B confirms again (blank doctor, the same conclusion), then
  // A places points in the editor opened by the viewer's Ref.
  SetUp();
  SetCommandWindowObserver([&](W w) {
    if (w != W::ReferenceEditor) return true;
    state.EcgHeader.RefPoints = {41, 51, 61, 76, 101, 131, 190};
    WriteRecordRefPoints(state);
    return false;
  });
  WhenShown<TViewForm>([&](TViewForm& viewer) {
    OtherWorkstationConfirms();
    viewer.MenuItem("Ref2")->trigger();
    viewer.Close();
  });
  RunGuarded([&] { window->RunCommand(C::ViewClick); });
  SetCommandWindowObserver(nullptr);
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(DecodeRecord(fixtures::ReadBytes(Bravo())).RefPoints, (RefPointArray{41, 51, 61, 76, 101, 131, 190}));

  // The side-by-side view's OK.
  SetUp();
  window->ManySpeedButtonClick();
  OtherWorkstationConfirms();
  ViewViewer()->FormPaint();
  ViewProtocol()->OKBitBtn->click();
  EXPECT_EQ(Messages(), "");
  EXPECT_FALSE(ViewProtocol()->Visible());
}

// The view's viewer on BRAVO's third record (End); another tool rewrites
// that record's samples (the same patient, moment and size), in place or as
// a new file renamed over it: the view's PDF, Ref and OK refuse, and nothing
// is printed or stored. Rewriting another record leaves the record on screen
// as read: its PDF goes on.
TEST_F(TwoWorkstationsTest, TheViewActsOnTheRecordItsViewerShowsAsReadOrRefuses) {
  const auto rewrite = [this](int record, bool inPlace) {
    QByteArray bytes = fixtures::ReadBytes(Bravo());
    const qint64 sample = RecordOffset(record) + ChannelOffset(kChannelV3) + 2 * 1500;
    bytes[sample] = char(bytes[sample] + 9);
    if (inPlace) {
      BinaryFile file(Bravo(), BinaryFile::Mode::ReadWrite);
      file.WriteAt(sample, bytes.constData() + sample, 1);
    } else {
      fixtures::WriteBytes(Bravo() + ".new", bytes);
      ASSERT_TRUE(QFile::remove(Bravo()));
      ASSERT_TRUE(QFile::rename(Bravo() + ".new", Bravo()));
    }
  };
  const struct Case {
    const char* what;
    int record;
    bool inPlace;
    bool refused;
  } cases[] = {
      {"the shown record in place", 2, true, true},
      {"the shown record by a new file", 2, false, true},
      {"the first record in place", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    window->ManySpeedButtonClick();
    ViewViewer()->ScrollBar1()->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_EQ(state.RecordIndex, 2);
    std::vector<W> opened;
    SetCommandWindowObserver([&](W w) {
      opened.push_back(w);
      return false;
    });
    const QByteArray before = fixtures::ReadBytes(Bravo());
    rewrite(c.record, c.inPlace);
    const QByteArray rewritten = fixtures::ReadBytes(Bravo());
    ASSERT_NE(rewritten, before);
    RunGuarded([&] { ViewViewer()->OutputClick(W::PdfPage5); });
    RunGuarded([&] { ViewViewer()->MenuItem("Ref2")->trigger(); });
    SetCommandWindowObserver(nullptr);
    if (c.refused) {
      RunGuarded([&] { ViewProtocol()->OKBitBtn->click(); });
      EXPECT_EQ(opened, std::vector<W>{});
      EXPECT_EQ(fixtures::ReadBytes(Bravo()), rewritten);
      ASSERT_EQ(dialogs->Messages().size(), 3) << Messages().toStdString();
      for (const QString& m : dialogs->Messages()) EXPECT_TRUE(m.startsWith(kReplaced)) << m.toStdString();
    } else {
      EXPECT_EQ(opened, (std::vector<W>{W::PdfPage5, W::ReferenceEditor}));
      EXPECT_EQ(Messages(), "");
    }
    TearDown();
  }
}

}  // namespace
}  // namespace vantrel
