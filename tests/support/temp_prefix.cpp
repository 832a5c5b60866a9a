#include "tests/support/temp_prefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel::testing {

TempPrefix::TempPrefix() {
  hadOld_ = qEnvironmentVariableIsSet("VANTREL_PREFIX");
  old_ = qgetenv("VANTREL_PREFIX");
  qputenv("VANTREL_PREFIX", QFile::encodeName(dir_.path()));
  QDir().mkpath(WindowsDir());
}

TempPrefix::~TempPrefix() {
  if (hadOld_) {
    qputenv("VANTREL_PREFIX", old_);
  } else {
    qunsetenv("VANTREL_PREFIX");
  }
}

QString TempPrefix::Drive(char letter) const {
  return Path() + '/' + QChar::fromLatin1(letter).toLower();
}

QString TempPrefix::WriteFile(const QString& relativePath, const QByteArray& bytes) const {
  const QString path = Path() + '/' + relativePath;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  return path;
}

}  // namespace vantrel::testing
