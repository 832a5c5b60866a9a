// The conclusion-protocol editor's logic: its sorted list, the trial run of a
// pathology on a synthetic record whose intervals are known, and Save as,
// which must carry every other pathology of the file along.

#include "analysis/setup_prot_rules.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "analysis/conclusion_selection.h"
#include "analysis/formula_evaluator.h"
#include "analysis/measurements.h"
#include "core/recording_loader.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "tests/analysis/setup_prot_fixture.h"
#include "tests/support/child_processes.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

ConclusionPathology Pathology(const QString& name, const QStringList& lines,
                              const std::map<int, QString>& bounds = {}) {
  ConclusionPathology p;
  p.name = name;
  p.formulaLines = lines;
  for (const auto& [key, text] : bounds) p.bounds[key - 1] = text;
  return p;
}

// ---------------------------------------------------------------- the list

TEST(SetupProtListTest, NamesAreSortedWithoutRegardToCase) {
  ConclusionProtocol protocol;
  for (const char* name : {"tachycardia", "Bradycardia", "LVH", "axis"}) {
    protocol.pathologies.push_back(Pathology(name, {}));
  }
  QStringList names = SortedPathologyNames(protocol);
  EXPECT_EQ(names, (QStringList{"axis", "Bradycardia", "LVH", "tachycardia"}));
  EXPECT_EQ(InsertPathologyName(names, "Block"), 1);
  EXPECT_EQ(InsertPathologyName(names, "zzz"), 5);
  EXPECT_EQ(InsertPathologyName(names, "axis"), 1);  // after the equal name
  EXPECT_EQ(names, (QStringList{"axis", "axis", "Block", "Bradycardia", "LVH", "tachycardia", "zzz"}));
}

TEST(SetupProtListTest, ASavedEntryIsListedOnceUnderItsName) {
  const QStringList start{"Alpha", "Beta", "Gamma"};
  struct Case {
    const char* label;
    int selected;
    const char* saved;
    QStringList expected;
    int index;
  };
  const Case cases[] = {
      {"saved under its own name", 1, "Beta", {"Alpha", "Beta", "Gamma"}, 1},
      {"renamed: moves to its sorted place", 0, "Zeta", {"Beta", "Gamma", "Zeta"}, 2},
      {"renamed onto another entry: listed once", 0, "gamma", {"Beta", "Gamma"}, 1},
      {"nothing selected: a new name is added", -1, "Delta", {"Alpha", "Beta", "Delta", "Gamma"}, 2},
      {"nothing selected: an existing name is selected", -1, "BETA", {"Alpha", "Beta", "Gamma"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QStringList names = start;
    EXPECT_EQ(ListSavedPathology(names, c.selected, c.saved), c.index);
    EXPECT_EQ(names, c.expected);
  }
}

// ---------------------------------------------------------------- the trial run

class SetupProtTrialTest : public ::testing::Test {
 protected:
  SetupProtTrialTest() { testing::LoadTrialRecord(state); }

  QString Run(const ConclusionPathology& p) {
    steps.clear();
    return RunPathologyTrial(state, p, [this](const QString& s) { steps << s; });
  }

  AppState state;
  QStringList steps;
};

TEST_F(SetupProtTrialTest, TheRecordsQuantitiesAsTheTrialComparesThem) {
  const BoundValues v = TrialBoundValues(state, 75);
  EXPECT_EQ(v[kBoundHeartRate], 75);
  EXPECT_EQ(v[kBoundPDuration], 90);
  EXPECT_EQ(v[kBoundPQ], 150);
  EXPECT_EQ(v[kBoundQrs], 100);
  EXPECT_EQ(v[kBoundQT], 400);
  EXPECT_EQ(v[kBoundQTc], 447);  // 400 / sqrt(0.8) = 447.2, to the closest whole number
  const RefPointSet& ref = state.CurrentRefPoints;
  EXPECT_DOUBLE_EQ(v[kBoundQrsAxis], FrontalAxis(state, ref[kQrsOnset], ref[kQrsEnd]));
  // PQ is the plain difference, even when the onsets coincide.
  state.CurrentRefPoints[kPOnset] = state.CurrentRefPoints[kQrsOnset];
  EXPECT_EQ(TrialBoundValues(state, 75)[kBoundPQ], 0);
  // Without a heart rate the QTc has no finite value: 0, never NaN.
  EXPECT_EQ(TrialBoundValues(state, 0)[kBoundQTc], 0);
  // Damaged points count as the lead's nearest end, as in the protocol
  // window: P onset 0, QRS onset 100, T end 3000.
  state.CurrentRefPoints[kPOnset] = -2'000'000'000;
  state.CurrentRefPoints[kQrsOnset] = 100;
  state.CurrentRefPoints[kTEnd] = 2'000'000'000;
  const BoundValues damaged = TrialBoundValues(state, 75);
  EXPECT_EQ(damaged[kBoundPQ], 333);
  EXPECT_EQ(damaged[kBoundQT], 9666);
}

TEST_F(SetupProtTrialTest, EmptyFormulaWithoutBoundsShowsTrueAlone) {
  EXPECT_EQ(Run(Pathology("X", {})), "TRUE");
  EXPECT_EQ(steps, QStringList{"TRUE"});
  EXPECT_EQ(state.FormulaText, "TRUE");
  EXPECT_EQ(state.HeartRate, 75);
}

TEST_F(SetupProtTrialTest, EveryStepIsShownAndARemarkIsLeftOutOfTheTest) {
  state.LeadMeasurements = {};  // as left by nobody: the record itself is measured
  EXPECT_EQ(Run(Pathology("X", {"  (R2 > 100) // tall R in II", "and (S2 > 500)"})), "FALSE");
  EXPECT_EQ(steps, (QStringList{"(R2 > 100) and (S2 > 500)", "(R2>100)AND(S2>500)", "(TRUE)AND(S2>500)",
                                "(TRUE)AND(FALSE)", "FALSE", "FALSE"}));
  EXPECT_EQ(state.FormulaText, "FALSE");
}

TEST_F(SetupProtTrialTest, BoundsAreInclusiveExceptTheQrsDuration) {
  // The record: heart rate 75, P axis, ..., P 90, PQ 150, QRS 100, QT 400, QTc 447.
  struct Case {
    const char* label;
    std::map<int, QString> bounds;
    const char* result;
  };
  const Case cases[] = {
      {"heart rate equal to both bounds", {{1, "75"}, {10, "75"}}, "TRUE"},
      {"QT equal to its lower bound", {{8, "400"}}, "TRUE"},
      {"QT equal to its upper bound", {{17, "400"}}, "TRUE"},
      {"QRS equal to its lower bound", {{7, "100"}}, "FALSE"},
      {"QRS equal to its upper bound", {{16, "100"}}, "FALSE"},
      {"QRS inside", {{7, "99"}, {16, "101"}}, "TRUE"},
      {"QTc equal to its rounded value", {{9, "447"}, {18, "447"}}, "TRUE"},
      {"PQ above the upper bound", {{15, "149"}}, "FALSE"},
      {"P duration and PQ inside, blanks around", {{5, " 90 "}, {6, "150"}}, "TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Run(Pathology("X", {"(R2>100)"}, c.bounds)), c.result);
    EXPECT_EQ(steps.last(), c.result);
  }
}

TEST_F(SetupProtTrialTest, ABoundThatIsNoIntegerStopsTheTrialAfterTheFormulaSteps) {
  try {
    Run(Pathology("LVH", {"(R2>100)"}, {{1, "60"}, {7, "1OO"}}));
    FAIL() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_TRUE(e.Message().contains("1OO")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("E7")) << e.Message().toStdString();
  }
  EXPECT_EQ(steps, (QStringList{"(R2>100)", "(R2>100)", "(TRUE)", "TRUE"}));
  EXPECT_EQ(state.HeartRate, 75);
}

TEST_F(SetupProtTrialTest, AFormulaOfMoreThan26TermsIsRefused) {
  QStringList lines{"(R1>1)"};
  for (int i = 0; i < 26; ++i) lines << "AND(R1>1)";
  EXPECT_THROW(Run(Pathology("X", lines)), FormulaError);
}

// The limits the protocol window keeps, with its words, and before any step
// is shown: a megabyte of formula never reaches the steps' memo.
TEST_F(SetupProtTrialTest, WhatTheProtocolWindowRefusesIsRefusedWithItsMessage) {
  const QString megabyte = "(R1>1)" + QString(1 << 20, ' ');
  const struct {
    const char* label;
    ConclusionPathology pathology;
    const char* message;
    int stepsShown;
  } cases[] = {
      {"a formula line of a megabyte", Pathology("Huge", {megabyte}),
       "Pathology \"Huge\": line 1 of the formula has 1048582 characters; it may hold at most 2047.", 0},
      {"a number of 30 digits", Pathology("Huge", {"(R1>123456789012345678901234567890)"}),
       "The number 12345678901234567890... (30 digits) is too large; a number in a formula is at most 2147483647.",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QString trial;
    try {
      Run(c.pathology);
    } catch (const FormulaError& e) {
      trial = e.Message();
    }
    EXPECT_TRUE(trial.endsWith(QString::fromUtf8(c.message))) << trial.toStdString();
    EXPECT_EQ(steps.size(), c.stepsShown);
    ConclusionProtocol protocol;
    protocol.pathologies = {c.pathology};
    std::vector<ConclusionProposal> proposals;
    QString window;
    try {
      ProposeConclusions(protocol, ConclusionRecord{}, "Normal ECG ", proposals);
    } catch (const FormulaError& e) {
      window = e.Message();
    }
    EXPECT_EQ(window, trial.startsWith("Pathology") ? trial : "Pathology \"Huge\": " + trial);
  }
}

// ---------------------------------------------------------------- save as

const QByteArray& kFile = testing::kPracticeProtocol;

class SetupProtSaveAsTest : public ::testing::Test {
 protected:
  QByteArray Bytes(const QString& name) const { return ReadWholeFile(prefix.WindowsDir() + "/" + name); }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
};

TEST_F(SetupProtSaveAsTest, TheNewFileHoldsEveryPathologyWithTheEditedOneSavedInPlace) {
  prefix.WriteFile("c/windows/EcgPrtEn.ini", kFile);
  const ConclusionPathology edited =
      Pathology("Left ventricular hypertrophy", {"(R10>270) // LVH", "OR(S7+R11>350)"}, {{7, "90"}});
  SaveConclusionPathologyAs("EcgPrtEn.ini", "C:\\Protocols\\Mine.ini", edited, "Left ventricular hypertrophy");

  QByteArray expected = kFile;
  expected.replace("Author=JB\r\n", "Author=JB\r\nE7=90\r\n");
  EXPECT_EQ(ReadWholeFile(prefix.Path() + "/c/Protocols/Mine.ini"), expected);
  EXPECT_EQ(Bytes("EcgPrtEn.ini"), kFile);

  // Onto an existing file: replaced whole, its own sections gone.
  prefix.WriteFile("c/windows/Other.ini", "[Other]\r\nL0=(R1>1)\r\n");
  SaveConclusionPathologyAs("EcgPrtEn.ini", "Other.ini", Pathology("New", {"(Q1>1)"}), "");
  EXPECT_EQ(Bytes("Other.ini"), kFile + "[New]\r\nL0=(Q1>1)\r\n");
}

TEST_F(SetupProtSaveAsTest, WhatASaveRefusesLeavesTheTargetUntouched) {
  prefix.WriteFile("c/windows/EcgPrtEn.ini", kFile);
  prefix.WriteFile("c/windows/Other.ini", "[Other]\r\n");
  EXPECT_THROW(SaveConclusionPathologyAs("EcgPrtEn.ini", "Other.ini", Pathology("X", {}, {{3, "9O"}}), ""),
               ConvertError);
  EXPECT_THROW(SaveConclusionPathologyAs("EcgPrtEn.ini", "New.ini", Pathology("X [1]", {}), ""), PlatformError);
  EXPECT_EQ(Bytes("Other.ini"), "[Other]\r\n");
  EXPECT_FALSE(QFile::exists(prefix.WindowsDir() + "/New.ini"));

  // A source we cannot read is never copied as an empty protocol.
  const QString fifo = prefix.WindowsDir() + "/Pipe.ini";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_THROW(SaveConclusionPathologyAs("Pipe.ini", "Other.ini", Pathology("X", {}), ""), InOutError);
  EXPECT_EQ(Bytes("Other.ini"), "[Other]\r\n");

  // Nor is a damaged one copied: the message names it, not a scratch file.
  prefix.WriteFile("c/windows/Damaged.ini", "[A]\r\n[B\r\n");
  try {
    SaveConclusionPathologyAs("Damaged.ini", "Other.ini", Pathology("X", {}), "");
    ADD_FAILURE() << "a damaged file was copied";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().startsWith("The conclusion protocol \"C:\\windows\\Damaged.ini\" is damaged"))
        << e.Message().toStdString();
  }
  EXPECT_EQ(Bytes("Other.ini"), "[Other]\r\n");

  // A missing source gives the pathology alone.
  SaveConclusionPathologyAs("Missing.ini", "New.ini", Pathology("X", {"(R1>1)"}), "");
  EXPECT_EQ(Bytes("New.ini"), "[X]\r\nL0=(R1>1)\r\n");
}

TEST_F(SetupProtSaveAsTest, NamesOfOneFileAreRecognised) {
  prefix.WriteFile("c/windows/EcgPrtEn.ini", kFile);
  EXPECT_TRUE(SameProtocolFile("EcgPrtEn.ini", prefix.WindowsDir() + "/EcgPrtEn.ini"));
  EXPECT_TRUE(SameProtocolFile("ecgprten.ini", "C:\\WINDOWS\\EcgPrtEn.ini"));
  EXPECT_FALSE(SameProtocolFile("EcgPrtEn.ini", "EcgPrtFr.ini"));
  EXPECT_FALSE(SameProtocolFile("EcgPrtEn.ini", "C:\\EcgPrtEn.ini"));
}

// Neither protocol writer ever writes a recording or an index: not File /
// Save into a "Protocol" setting that names one (an index is text, so no
// damage stops it; a recording not there yet would be made), not Save as
// onto one, also where the name is a link to one. Refused, naming the file,
// and nothing changes.
TEST_F(SetupProtSaveAsTest, NoProtocolWriterWritesARecordingOrAnIndex) {
  prefix.WriteFile("c/windows/EcgPrtEn.ini", kFile);
  const QByteArray index = "Jansen*Piet*01/01/1950*1*C:\\Work*1.ecg*01/02/2009 10:00:00\r\n";
  const QString work = prefix.Path() + "/c/Work";
  prefix.WriteFile("c/Work/MIJNPAT", index);
  ASSERT_TRUE(QFile::link(work + "/MIJNPAT", work + "/Mine.ini"));
  const ConclusionPathology p = Pathology("Tall R", {"(R1>20)"});
  const struct {
    const char* file;
    const char* refusal;
  } cases[] = {
      {"C:\\Work\\MIJNPAT", "Cannot write file \"C:\\Work\\MIJNPAT\": it is a recording or an index"},
      {"C:\\Work\\New.ECG", "Cannot write file \"C:\\Work\\New.ECG\": it is a recording or an index"},
      {"C:\\Work\\Mine.ini",
       "Cannot write file \"C:\\Work\\Mine.ini\": it is a link to \"C:\\Work\\MIJNPAT\", a recording or an index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::function<void()> writers[] = {
        [&] { WriteConclusionPathology(c.file, p); },
        [&] { SaveConclusionPathologyAs("EcgPrtEn.ini", c.file, p, ""); },
    };
    for (const auto& write : writers) {
      QString refusal;
      try {
        write();
      } catch (const InOutError& e) {
        refusal = e.Message();
      }
      EXPECT_EQ(refusal, c.refusal);
      EXPECT_EQ(ReadWholeFile(work + "/MIJNPAT"), index);
      EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                (QStringList{"MIJNPAT", "Mine.ini"}));
      EXPECT_EQ(Bytes("EcgPrtEn.ini"), kFile);
    }
  }
}

// A program killed in the middle of a save (here by the file-size limit, as
// a full disk or a crash stops it) leaves nothing in the temporary folder:
// the save needs no scratch file there, its one temporary file lies beside
// the file it replaces, and the next save into that folder removes it. The
// protocol stays as it was.
TEST_F(SetupProtSaveAsTest, AKilledSaveLeavesNothingInTheTemporaryFolderAndTheNextSaveCleansUp) {
  QByteArray big = kFile;
  for (int i = 0; i < 400; ++i) big += QStringLiteral("[Pathology %1]\r\nE1=%1\r\n").arg(i).toLatin1();
  const QString temporaryFolder = prefix.Path() + "/tmp";
  const ConclusionPathology edited = Pathology("Left ventricular hypertrophy", {"(R10>270)"}, {{7, "90"}});
  const struct Case {
    const char* command;
    QString folder;  // where the file saved into lies
    QString file;
    std::function<void(const ConclusionPathology&)> save;
  } cases[] = {
      {"Save", prefix.WindowsDir(), "EcgPrtEn.ini",
       [](const ConclusionPathology& p) { WriteConclusionPathology("EcgPrtEn.ini", p, p.name); }},
      {"Save as", prefix.Path() + "/c/Protocols", "Mine.ini",
       [](const ConclusionPathology& p) {
         SaveConclusionPathologyAs("EcgPrtEn.ini", "C:\\Protocols\\Mine.ini", p, p.name);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    prefix.WriteFile("c/windows/EcgPrtEn.ini", big);
    QDir(temporaryFolder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(temporaryFolder));
    ASSERT_TRUE(QDir().mkpath(c.folder));
    const auto entries = [](const QString& folder) {
      QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      names.sort();
      return names;
    };
    const QStringList before = entries(c.folder);

    const std::vector<int> exits = testing::RunInChildProcesses(
        1,
        [&](int) {
          ::setenv("TMPDIR", QFile::encodeName(temporaryFolder).constData(), 1);
          const struct rlimit noCore {0, 0};
          const struct rlimit fileSize {2048, 2048};
          ::setrlimit(RLIMIT_CORE, &noCore);
          ::signal(SIGXFSZ, SIG_DFL);
          ::setrlimit(RLIMIT_FSIZE, &fileSize);
          c.save(edited);
          return 0;
        });
    ASSERT_EQ(exits, std::vector<int>{-1}) << "the save was not killed";

    EXPECT_EQ(entries(temporaryFolder), QStringList());
    EXPECT_EQ(ReadWholeFile(prefix.WindowsDir() + "/EcgPrtEn.ini"), big);
    EXPECT_EQ(QFile::exists(c.folder + "/" + c.file), before.contains(c.file));
    for (const QString& entry : entries(c.folder)) {
      if (before.contains(entry)) continue;
      EXPECT_TRUE(entry.startsWith("." + c.file + ".vantrel-tmp")) << entry.toStdString();
    }

    // The next save into the folder takes the killed one's place.
    c.save(edited);
    QStringList after = before;
    if (!after.contains(c.file)) after << c.file;
    after.sort();
    EXPECT_EQ(entries(c.folder), after);
    EXPECT_TRUE(ReadConclusionProtocol(c.folder + "/" + c.file).Find("Pathology 399") != nullptr);
  }
}

}  // namespace
}  // namespace vantrel
