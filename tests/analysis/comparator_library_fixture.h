#pragma once
// A small comparator library for the comparator window's tests: C:\ECGLIB
// with three recordings lib0..lib2 (lead amplitudes 1, 1.25 and 1.5,
// conclusions "Library conclusion N") and the current recording
// C:\Vantrel32\cur.ecg ("Current conclusion"), loaded into the state as the
// main window would (its folder current, its points, heart rate 72).
// Dir0..Dir3 are C:\Vantrel32, C:\ECGLIB (CompDirNR 1), C:\Other and none;
// DirectStartComparator is 0.

#include <algorithm>

#include <QString>

#include "analysis/comparator.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel::testing {

struct ComparatorLibrary {
  ComparatorLibrary(AppState& state, const QString& prefixPath)
      : library(prefixPath + "/c/ECGLIB"), work(prefixPath + "/c/Vantrel32"), recording(work + "/cur.ecg") {
    MakeFolders(library);
    MakeFolders(work);
    state.settings.Dirs = {"C:\\Vantrel32", "C:\\ECGLIB", "C:\\Other", ""};
    state.settings.CompDirNR = 1;
    state.settings.WorkDir = "C:\\Vantrel32";
    state.settings.DirectStartComparator = 0;
    for (int i = 0; i < 3; ++i) {
      fixtures::SyntheticEcgParams p;
      p.leadFactors.fill(1.0 + 0.25 * i);
      fixtures::RecordText text;
      text.lines = {QString("Library conclusion %1").arg(i)};
      fixtures::WriteRecordingFile(library + QString("/lib%1.ecg").arg(i),
                                   {fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(p), text, Points())});
    }
    fixtures::RecordText text;
    text.lines = {"Current conclusion"};
    const auto record = fixtures::MakeRecord(ecg, text, Points());
    fixtures::WriteRecordingFile(recording, {record});
    CompareHeaderData header;
    LoadLibraryRecording(recording, 3, state.LeadBuffers, header);
    state.EcgHeader.RefPoints = Points();
    std::copy_n(Points().begin(), 6, state.CurrentRefPoints.begin());
    static_cast<EcgTextBlock&>(state.EcgHeader) = record.Text;
    state.currentDir.Set("C:\\Vantrel32");
    state.CurrentEcgFile = "cur.ecg";
    state.HeartRate = 72;
  }

  // The points of the synthetic ECG's second beat, stored in every recording.
  RefPointArray Points() const {
    const auto& b = ecg.beats.at(1);
    return {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd, 0};
  }

  fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
  QString library;
  QString work;
  QString recording;
};

}  // namespace vantrel::testing
