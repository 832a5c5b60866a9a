/*
 * Maps the recorder settings onto a host serial device and termios line settings, and provides two
 * SerialPort implementations. TermiosSerialPort::Open configures the device, then starts a reader
 * thread that polls the device and an eventfd and copies bytes into a mutex-guarded ring buffer.
 * ReadByte waits on dataReady_ and takes bytes from the buffer, while the reader waits on
 * spaceReady_ whenever the buffer is full. Close signals the eventfd and joins the thread before
 * closing the descriptors. ByteSource replays bytes and scripted failures from memory.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <QFileInfo>
#include <QRegularExpression>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text_trim.h"

namespace vantrel {

namespace {

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

}  // namespace

// Any other setting, such as 0 or 9600, yields 115200.
int SerialBaudRate(int baudrateSetting) { return baudrateSetting == 57600 ? 57600 : 115200; }

SerialParity SerialParityFromSetting(int paritySetting) {
  if (paritySetting == 1) return SerialParity::Space;
  if (paritySetting == 2) return SerialParity::Keep;
  return SerialParity::None;
}

QString ComLinkPath(int n) { return Prefix() + QStringLiteral("/dosdevices/com") + QString::number(n); }

QString ComDevicePath(int n) {
  const QString link = ComLinkPath(n);
  const QFileInfo info(link);
  // isSymLink also accepts a dangling link, for which exists() is false; the link is still
  // returned, and opening it then fails with the system's reason.
  if (info.exists() || info.isSymLink()) return link;
  // COMn maps to ttyS<n-1>, so COM3 without a link gives /dev/ttyS2.
  return QStringLiteral("/dev/ttyS") + QString::number(n - 1);
}

QString SerialDevicePath(const QString& portName) {
  if (portName.startsWith(QLatin1Char('/'))) return portName;
  static const QRegularExpression comName(QStringLiteral(R"(^(?:\\\\\.\\)?COM(\d{1,3})\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = comName.match(portName);
  if (!m.hasMatch()) return QString();
  const int n = m.captured(1).toInt();
  if (n < 1) return QString();
  return ComDevicePath(n);
}

QString ResolveSerialDevice(const QString& comportDriver, int comport) {
  if (TrimText(comportDriver).isEmpty()) {
    // With a blank driver setting, a port number of 0 or less fails here rather than giving a
    // device path.
    if (comport < 1) throw InOutError(QStringLiteral("No serial port COM%1").arg(comport));
    return ComDevicePath(comport);
  }
  const QString path = SerialDevicePath(comportDriver);
  if (path.isEmpty())
    throw InOutError(QStringLiteral("\"%1\" does not name a serial port").arg(comportDriver));
  return path;
}

bool ComPortExists(int n) {
  if (n < 1) return false;
  struct stat st {};
  const QByteArray path = ComDevicePath(n).toLocal8Bit();
  // stat follows a link, so a link to a character device counts; a missing or dangling link gives
  // false.
  return ::stat(path.constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

void ApplyLineSettings(termios& tio, int baudRate, SerialParity parity) {
  // Saved before cfmakeraw, which clears PARENB, and before the next line clears all three bits;
  // Keep ORs them back.
  const tcflag_t deviceParity = tio.c_cflag & (PARENB | PARODD | CMSPAR);
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | CSTOPB | CRTSCTS | PARENB | PARODD | CMSPAR);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  switch (parity) {
    case SerialParity::None: break;
    case SerialParity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
    case SerialParity::Keep: tio.c_cflag |= deviceParity; break;
  }
  // Bytes with a parity error are passed on as they came; the frame search
  // is what copes with damaged bytes.
  tio.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  // Any rate other than 57600 gets B115200, as in SerialBaudRate.
  const speed_t speed = baudRate == 57600 ? B57600 : B115200;
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
}

// ---------------------------------------------------------------------------
// TermiosSerialPort

TermiosSerialPort::TermiosSerialPort() = default;

TermiosSerialPort::~TermiosSerialPort() { Close(); }

void TermiosSerialPort::Open(const SerialSettings& settings) {
  // Opening an open port first stops its reader and closes it.
  Close();
  const QString dev = settings.device;
  const auto fail = [&dev](const QString& what, int err) {
    throw InOutError(QStringLiteral("Serial port %1: %2: %3").arg(dev, what, ErrnoText(err)));
  };
  if (dev.isEmpty()) throw InOutError(QStringLiteral("Serial port: no device name"));

  const QByteArray path = dev.toLocal8Bit();
  // O_NOCTTY keeps the device from becoming the controlling terminal; O_NONBLOCK lets the reader's
  // read return EAGAIN instead of blocking.
  const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(QStringLiteral("cannot open"), errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    fail(QStringLiteral("cannot open"), err);
  }
  if (!S_ISCHR(st.st_mode)) {
    ::close(fd);
    throw InOutError(QStringLiteral("Serial port %1: not a character device").arg(dev));
  }

  termios tio {};
  // Fails on a character device that is not a terminal, such as /dev/null.
  if (::tcgetattr(fd, &tio) != 0) {
    const int err = errno;
    ::close(fd);
    fail(QStringLiteral("not a serial port"), err);
  }
  ApplyLineSettings(tio, settings.baudRate, settings.parity);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    const int err = errno;
    ::close(fd);
    fail(QStringLiteral("cannot set the line"), err);
  }
  // What the device received while no program had it open (a recorder
  // streams from the moment it is switched on) belongs to no recording.
  ::tcflush(fd, TCIFLUSH);

  // Polled beside the device so that Close can wake a reader blocked in poll.
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    const int err = errno;
    ::close(fd);
    fail(QStringLiteral("cannot start the reader"), err);
  }

  fd_ = fd;
  wakeFd_ = wake;
  device_ = dev;
  {
    std::lock_guard lock(mutex_);
    // The ring is reallocated and all state of an earlier open is cleared before the reader
    // exists.
    ring_.assign(kInputBufferBytes, 0);
    head_ = 0;
    count_ = 0;
    stopping_ = false;
    readerError_.clear();
    lastError_.clear();
  }
  SetDtr(true);
  SetRts(true);
  // Started last: ReaderLoop reads fd_, wakeFd_ and device_ without the mutex, so they must be set
  // first.
  reader_ = std::thread([this] { ReaderLoop(); });
}

void TermiosSerialPort::Close() {
  if (fd_ < 0) return;
  // Switched off while fd_ is still valid, since SetModemLine does nothing once fd_ is -1.
  SetRts(false);
  SetDtr(false);
  {
    std::lock_guard lock(mutex_);
    // stopping_ ends a reader waiting for space, the eventfd write ends one blocked in poll, and
    // the notifications let a waiting ReadByte return.
    stopping_ = true;
  }
  spaceReady_.notify_all();
  dataReady_.notify_all();
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  if (reader_.joinable()) reader_.join();
  ::close(fd_);
  ::close(wakeFd_);
  fd_ = -1;
  wakeFd_ = -1;
  // Unread bytes are dropped; readerError_ stays until the next Open clears it.
  std::lock_guard lock(mutex_);
  count_ = 0;
  head_ = 0;
}

void TermiosSerialPort::SetModemLine(int line, bool on) {
  if (fd_ < 0) return;
  // Pseudo-terminals and some adapters have no modem lines; the line is then
  // simply not there to switch.
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line);
}

void TermiosSerialPort::SetDtr(bool on) { SetModemLine(TIOCM_DTR, on); }
void TermiosSerialPort::SetRts(bool on) { SetModemLine(TIOCM_RTS, on); }

void TermiosSerialPort::DiscardInput() {
  std::lock_guard lock(mutex_);
  head_ = 0;
  count_ = 0;
  // Wakes a reader that was waiting for the full buffer to drain.
  spaceReady_.notify_all();
}

size_t TermiosSerialPort::Available() const {
  std::lock_guard lock(mutex_);
  return count_;
}

void TermiosSerialPort::ReaderLoop() {
  uint8_t chunk[4096];
  for (;;) {
    size_t room = 0;
    {
      std::unique_lock lock(mutex_);
      // A full buffer holds the rest of the stream back in the device
      // instead of overwriting what has not been read.
      spaceReady_.wait(lock, [this] { return stopping_ || count_ < ring_.size(); });
      if (stopping_) return;
      // Bounds the read so the copy never overwrites unread bytes: with 262144 slots and count_
      // 260000, room is 2144.
      room = std::min(sizeof chunk, ring_.size() - count_);
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    // No time-out: only device input, a poll error or the eventfd ends the wait.
    const int r = ::poll(fds, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      std::lock_guard lock(mutex_);
      readerError_ = QStringLiteral("%1: %2").arg(device_, ErrnoText(errno));
      dataReady_.notify_all();
      return;
    }
    // The wake event wins even when device data is pending; that data is left unread.
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    const ssize_t n = ::read(fd_, chunk, room);
    if (n > 0) {
      std::lock_guard lock(mutex_);
      // The first free slot: head_ 262100 and count_ 100 give tail 56 after wrapping.
      size_t tail = (head_ + count_) % ring_.size();
      for (ssize_t i = 0; i < n; ++i) {
        ring_[tail] = chunk[i];
        tail = (tail + 1) % ring_.size();
      }
      count_ += static_cast<size_t>(n);
      dataReady_.notify_all();
      continue;
    }
    // The descriptor is non-blocking, so a read after poll can still find nothing.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // End of file or a read error: the device is gone (unplugged, hung up).
    std::lock_guard lock(mutex_);
    readerError_ = n == 0 ? QStringLiteral("%1: the device was disconnected").arg(device_)
                          : QStringLiteral("%1: %2").arg(device_, ErrnoText(errno));
    dataReady_.notify_all();
    return;
  }
}

bool TermiosSerialPort::ReadByte(uint8_t& byte, int timeoutMs) {
  std::unique_lock lock(mutex_);
  if (fd_ < 0) {
    lastError_ = QStringLiteral("The serial port is not open");
    return false;
  }
  const auto ready = [this] { return count_ > 0 || !readerError_.isEmpty() || stopping_; };
  // A negative time-out is treated as zero; the wait fails only when the predicate is still false
  // at the deadline.
  if (!dataReady_.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), ready)) {
    lastError_ = QString::fromLatin1(kSerialTimeoutText);
    return false;
  }
  // Woken with nothing buffered means stopping or a reader failure; bytes buffered before a
  // failure are still delivered first.
  if (count_ == 0) {
    lastError_ = readerError_.isEmpty() ? QString::fromLatin1(kSerialTimeoutText) : readerError_;
    return false;
  }
  byte = ring_[head_];
  head_ = (head_ + 1) % ring_.size();
  --count_;
  // The reader waits only when count_ equals the ring size, so only the read that frees the first
  // slot needs to wake it.
  if (count_ + 1 == ring_.size()) spaceReady_.notify_all();
  return true;
}

bool TermiosSerialPort::WriteString(std::string_view text) {
  if (fd_ < 0) {
    std::lock_guard lock(mutex_);
    lastError_ = QStringLiteral("The serial port is not open");
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    // Partial writes are resumed from done; bytes already written stay sent if a later write
    // fails.
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int err = errno;
    std::lock_guard lock(mutex_);
    // On the non-blocking descriptor, EAGAIN means the output queue cannot take more now.
    lastError_ = n < 0 && err == EAGAIN
                     ? QStringLiteral("%1: the output buffer is full").arg(device_)
                     : QStringLiteral("%1: %2").arg(device_, ErrnoText(err));
    return false;
  }
  return true;
}

QString TermiosSerialPort::ErrorText() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

// ---------------------------------------------------------------------------
// ByteSource

ByteSource::ByteSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

void ByteSource::Push(const std::vector<uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteSource::PushByte(uint8_t byte) { bytes_.push_back(byte); }

void ByteSource::PushTimeout() { PushFailure(QString::fromLatin1(kSerialTimeoutText)); }

void ByteSource::PushFailure(const QString& text) { failures_.emplace_back(bytes_.size(), text); }

bool ByteSource::ReadByte(uint8_t& byte, int /*timeoutMs*/) {
  // A mark at the current position fires before the byte there, one mark per read, in the order
  // the marks were pushed.
  if (!failures_.empty() && failures_.front().first == pos_) {
    lastError_ = failures_.front().second;
    failures_.pop_front();
    return false;
  }
  // Once exhausted, every read fails with the time-out text.
  if (pos_ >= bytes_.size()) {
    lastError_ = QString::fromLatin1(kSerialTimeoutText);
    return false;
  }
  byte = bytes_[pos_++];
  return true;
}

bool ByteSource::WriteString(std::string_view text) {
  written_.append(text);
  return true;
}

}  // namespace vantrel
