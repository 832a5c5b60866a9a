#include "tests/support/shared_data.h"

#include <QFileInfo>
#include <QStringList>

namespace vantrel::testing {

QString SharedDataFile(const QString& name) {
  QStringList dirs;
  const QByteArray env = qgetenv("VANTREL_DATA_DIR");
  if (!env.isEmpty()) dirs << QString::fromLocal8Bit(env);
  dirs << QStringLiteral(VANTREL_TEST_SOURCE_DIR "/../shared/data") << QStringLiteral("/work/shared/data");
  for (const QString& dir : dirs) {
    const QString path = dir + '/' + name;
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

}  // namespace vantrel::testing
