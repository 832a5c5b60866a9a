#pragma once
// What the PDF tests of this folder share: a prefix with the recording folder
// C:\Work made current, a report file in it, a known record in the buffers,
// and the recording PDF writer and shell in place of the real ones.

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/pdf_writer.h"
#include "platform/shell_service.h"
#include "core/app_state.h"
#include "tests/support/recording_pdf_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel::testing {

class PdfFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(WorkDir()));
    ASSERT_TRUE(state.currentDir.Set(WorkDir()));
    SetShellService(&shell);
    SetPdfWriter(&writer);
  }
  void TearDown() override {
    SetShellService(nullptr);
    SetPdfWriter(nullptr);
  }

  QString WorkDir() const { return prefix.Path() + QStringLiteral("/c/Work"); }

  // Protocol.txt of the recording folder, in Windows-1252 with CR LF.
  void Report(const QStringList& lines) { WriteTextLines(WorkDir() + QStringLiteral("/Protocol.txt"), lines); }

  // The synthetic ECG's channels in the buffers, with derived leads as the
  // loader makes them, and the given reference points.
  void KnownRecord(const std::array<int32_t, 6>& refPoints = {1, 1, 1, 1, 1, 1});

  // Every sample of every lead at one value.
  void FlatRecord(uint16_t value = 2048) {
    for (LeadSamples& lead : state.LeadBuffers) lead.fill(value);
  }

  TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  RecordingShellService shell;
  RecordingPdfWriter writer;
  AppState state;
};

}  // namespace vantrel::testing
