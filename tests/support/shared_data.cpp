/*
 * Locates real recordings in a shared data folder and loads one into an AppState through the
 * program's own loader. The file name and record index are set on the state before loading.
 */
#include "tests/support/shared_data.h"

#include <QFileInfo>
#include <QStringList>

#include "core/recording_loader.h"

namespace vantrel::testing {

QString SharedDataFile(const QString& name) {
  QStringList dirs;
  const QByteArray env = qgetenv("VANTREL_DATA_DIR");
  if (!env.isEmpty()) dirs << QString::fromLocal8Bit(env);
  // The folder from the environment variable, when set and non-empty, is tried before the folder
  // beside the source tree. The first regular file found wins.
  dirs << QStringLiteral(VANTREL_TEST_SOURCE_DIR "/../shared/data");
  for (const QString& dir : dirs) {
    const QString path = dir + '/' + name;
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

bool LoadSharedRecording(AppState& state, const QString& name, int recordIndex) {
  const QString path = SharedDataFile(name);
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  // Stops before touching the file name or record index if currentDir rejects the folder.
  if (!state.currentDir.Set(info.absolutePath())) return false;
  state.CurrentEcgFile = info.fileName();
  state.RecordIndex = recordIndex;
  return LoadEcgRecord(state);
}

}  // namespace vantrel::testing
