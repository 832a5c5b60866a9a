/*
 * Resolves names under the build's VANTREL_TEST_DATA_DIR and loads one record from such a file
 * into an AppState. A missing file is reported as a gtest failure of the calling test, not as an
 * exception.
 */
#include "tests/support/test_data.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include "core/recording_loader.h"

namespace vantrel::testing {

QString TestDataFile(const QString& name) {
  const QString path = QStringLiteral(VANTREL_TEST_DATA_DIR "/") + name;
  if (!QFileInfo(path).isFile()) {
    ADD_FAILURE() << "test data file missing: " << path.toStdString();
    return {};
  }
  return path;
}

bool LoadTestRecording(AppState& state, const QString& name, int recordIndex) {
  const QString path = TestDataFile(name);
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  // A folder the state refuses ends the load with false.
  if (!state.currentDir.Set(info.absolutePath())) return false;
  state.CurrentEcgFile = info.fileName();
  state.RecordIndex = recordIndex;
  return LoadEcgRecord(state);
}

}  // namespace vantrel::testing
