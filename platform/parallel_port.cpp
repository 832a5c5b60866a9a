/*
 * Drives a parallel port through the Linux ppdev driver, or through an opener a caller installs,
 * writing the data lines and reading the status lines. OpenParallelPort turns a port address into
 * an LPT number and a device path. The port object opens and claims the device when it is built
 * and releases it when it is destroyed, so WriteData and ReadStatus always work on a claimed
 * device.
 */
#include "platform/parallel_port.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>

#include "platform/errors.h"
#include "platform/paths.h"

namespace vantrel {

namespace {

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Repeats the ioctl while a signal interrupts it (EINTR) and returns the first other result.
int IoctlRetrying(int fd, unsigned long request, void* arg) {
  int r;
  do {
    r = ::ioctl(fd, request, arg);
  } while (r < 0 && errno == EINTR);
  return r;
}

// A function-local static, so the opener exists on first use; it is empty until
// SetParallelPortOpener sets one.
ParallelPortOpener& Opener() {
  static ParallelPortOpener opener;
  return opener;
}

}  // namespace

// Port 22 gives LPT2's base, 23 gives LPT3's, and any other value gives LPT1's; for example,
// comport 5 gives kLpt1Base.
int ParallelPortBase(int comport) {
  if (comport == 22) return kLpt2Base;
  if (comport == 23) return kLpt3Base;
  return kLpt1Base;
}

// The reverse of the three base constants; 0 for any address that is none of them.
int LptNumberOfBase(int base) {
  switch (base) {
    case kLpt1Base: return 1;
    case kLpt2Base: return 2;
    case kLpt3Base: return 3;
    default: return 0;
  }
}

QString LptLinkPath(int n) { return Prefix() + QStringLiteral("/dosdevices/lpt") + QString::number(n); }

// Prefers the dosdevices link under Prefix() when it exists, even as a dangling link; otherwise
// LPT n is /dev/parport(n-1), so LPT1 is /dev/parport0.
QString LptDevicePath(int n) {
  const QString link = LptLinkPath(n);
  const QFileInfo info(link);
  if (info.exists() || info.isSymLink()) return link;
  return QStringLiteral("/dev/parport") + QString::number(n - 1);
}

PpdevParallelPort::PpdevParallelPort(const QString& portName, const QString& device)
    : name_(QStringLiteral("%1 (%2)").arg(portName, device)) {
  const QByteArray path = QFile::encodeName(device);
  fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    // Saved before any other call can overwrite errno.
    const int err = errno;
    if (err == ENOENT || err == ENXIO || err == ENODEV)
      throw InOutError(QStringLiteral("Cannot open the parallel port %1: the device does not exist (%2). "
                                      "Is the port present and the ppdev module loaded?")
                           .arg(name_, ErrnoText(err)));
    if (err == EACCES || err == EPERM)
      throw InOutError(QStringLiteral("Cannot open the parallel port %1: no permission (%2). "
                                      "The user must be a member of the group that owns the device "
                                      "(usually lp); do not run the program as root.")
                           .arg(name_, ErrnoText(err)));
    throw InOutError(QStringLiteral("Cannot open the parallel port %1: %2").arg(name_, ErrnoText(err)));
  }
  // The claim must succeed before any data or status access; on failure the descriptor is closed
  // before the throw.
  if (IoctlRetrying(fd_, PPCLAIM, nullptr) < 0) {
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    // ENOTTY or EINVAL means the device does not take ppdev requests.
    if (err == ENOTTY || err == EINVAL)
      throw InOutError(QStringLiteral("Cannot open the parallel port %1: it is not a parallel-port device (%2)")
                           .arg(name_, ErrnoText(err)));
    throw InOutError(QStringLiteral("Cannot claim the parallel port %1: %2. Another driver (such as lp) "
                                    "may hold it.")
                         .arg(name_, ErrnoText(err)));
  }
  // Compatibility mode, the mode the recorder is read in.
  int mode = IEEE1284_MODE_COMPAT;
  IoctlRetrying(fd_, PPSETMODE, &mode);
}

PpdevParallelPort::~PpdevParallelPort() {
  // A port that never opened holds nothing to release.
  if (fd_ < 0) return;
  IoctlRetrying(fd_, PPRELEASE, nullptr);
  ::close(fd_);
}

void PpdevParallelPort::WriteData(uint8_t value) {
  unsigned char byte = value;
  IoctlRetrying(fd_, PPWDATA, &byte);
}

uint8_t PpdevParallelPort::ReadStatus() {
  unsigned char byte = 0;
  IoctlRetrying(fd_, PPRSTATUS, &byte);
  return byte;
}

std::unique_ptr<ParallelPort> OpenParallelPort(int base) {
  // An installed opener replaces the ppdev path for every base.
  if (Opener()) return Opener()(base);
  const int n = LptNumberOfBase(base);
  // The address is shown in upper-case hexadecimal after $; for example, base 255 is shown as $FF.
  if (n == 0)
    throw InOutError(QStringLiteral("No parallel port at address $%1").arg(QString::number(base, 16).toUpper()));
  return std::make_unique<PpdevParallelPort>(QStringLiteral("LPT%1").arg(n), LptDevicePath(n));
}

// Returns the previous opener so that a caller can put it back; an empty opener restores the ppdev
// path.
ParallelPortOpener SetParallelPortOpener(ParallelPortOpener opener) {
  ParallelPortOpener old = std::move(Opener());
  Opener() = std::move(opener);
  return old;
}

}  // namespace vantrel
