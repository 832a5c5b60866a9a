#pragma once
// A throw-away file-system prefix for one test: a temporary folder that
// VANTREL_PREFIX points at while the object lives, with <prefix>/c/windows
// already made. The previous value of VANTREL_PREFIX comes back afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vantrel::testing {

class TempPrefix {
 public:
  TempPrefix();
  ~TempPrefix();
  TempPrefix(const TempPrefix&) = delete;
  TempPrefix& operator=(const TempPrefix&) = delete;

  // The prefix folder (host path, no trailing "/").
  QString Path() const { return dir_.path(); }
  // <prefix>/c/windows.
  QString WindowsDir() const { return Path() + "/c/windows"; }
  // <prefix>/<letter> (lower case), the folder of a drive.
  QString Drive(char letter) const;
  // Writes bytes to <prefix>/<relativePath>, making the folders above it.
  QString WriteFile(const QString& relativePath, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
  bool hadOld_ = false;
  QByteArray old_;
};

}  // namespace vantrel::testing
