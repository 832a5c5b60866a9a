#pragma once
// The serial port: what the recorder windows use of it (read one byte with a
// time-out, write a string without waiting) behind a small interface, the
// real port over termios, and an in-memory byte source for tests.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QString>

struct termios;

namespace vantrel {

// The two operations the frame decoders need.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Waits up to timeoutMs for one byte. False when none came in time or the
  // port failed; ErrorText() then says which ("Timeout" for the former).
  virtual bool ReadByte(uint8_t& byte, int timeoutMs) = 0;
  // Queues the text for sending and returns at once. False when the port
  // failed or could not take it.
  virtual bool WriteString(std::string_view text) = 0;
  // The text of the latest failure.
  virtual QString ErrorText() const = 0;
  // Line control; no effect where the device has no modem lines.
  virtual void SetDtr(bool on) { (void)on; }
  virtual void SetRts(bool on) { (void)on; }
};

// The text a read reports when no byte came within its time-out.
inline const char* const kSerialTimeoutText = "Timeout";

enum class SerialParity {
  None,   // no parity bit
  Space,  // a parity bit that is always 0 (CMSPAR)
  Keep,   // whatever the device is set to now
};

struct SerialSettings {
  QString device;  // host path of the device
  int baudRate = 115200;  // 57600 or 115200
  SerialParity parity = SerialParity::None;
};

// Maps the settings of the recording window onto line settings: 57600 only
// when asked for, 115200 otherwise; parity 1 space, 2 keep, else none.
int SerialBaudRate(int baudrateSetting);
SerialParity SerialParityFromSetting(int paritySetting);

// The line settings written into a terminal configuration: raw bytes, the
// baud rate, parity as asked (Keep leaves the configuration's own parity
// bits), 8 data bits, 1 stop bit, no flow control.
void ApplyLineSettings(termios& tio, int baudRate, SerialParity parity);

// Where a link names the device of COMn: <prefix>/dosdevices/comN.
QString ComLinkPath(int n);
// Host device of COMn: ComLinkPath(n) when that link exists, else
// /dev/ttyS<n-1>.
QString ComDevicePath(int n);

// Host device of a port name as the settings hold it: "COMn" or "\\.\COMn"
// (any case, trailing blanks ignored) goes through ComDevicePath; a name that
// starts with "/" is a host path used as it is. Empty for anything else.
QString SerialDevicePath(const QString& portName);

// The device the recording window opens: the ComportDriver setting when its
// trimmed text is not empty, else COM<comport>.
QString ResolveSerialDevice(const QString& comportDriver, int comport);

// Whether COMn names an existing character device.
bool ComPortExists(int n);

// The real port. Open starts a reader thread that moves everything the device
// delivers into a ring buffer, so the stream is kept while the user interface
// thread draws or writes files; ReadByte takes from that buffer.
class TermiosSerialPort : public SerialPort {
 public:
  // At least the input buffer the recorder windows have always asked for
  // (114096 bytes): about 20 s of the fastest recorder stream.
  static constexpr size_t kInputBufferBytes = 256 * 1024;

  TermiosSerialPort();
  ~TermiosSerialPort() override;
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  // Opens and configures the device: baud rate, parity, 8 data bits, 1 stop
  // bit, no flow control, raw; DTR and RTS on. Input the device held from
  // before the open is discarded: reads start with what comes after. Throws InOutError with the
  // device path and the system's reason when the device is missing, is not a
  // character device or not a terminal, or cannot be configured.
  void Open(const SerialSettings& settings);
  // Switches DTR and RTS off, stops the reader and closes. Safe to repeat.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const QString& Device() const { return device_; }

  // Line control; no effect where the device has no modem lines (a
  // pseudo-terminal, some adapters).
  void SetDtr(bool on) override;
  void SetRts(bool on) override;
  // Drops everything received so far.
  void DiscardInput();
  // Bytes received and not yet read.
  size_t Available() const;

  bool ReadByte(uint8_t& byte, int timeoutMs) override;
  bool WriteString(std::string_view text) override;
  QString ErrorText() const override;

 private:
  void ReaderLoop();
  void SetModemLine(int line, bool on);

  int fd_ = -1;
  int wakeFd_ = -1;  // eventfd that ends the reader's poll
  QString device_;
  std::thread reader_;

  mutable std::mutex mutex_;
  std::condition_variable dataReady_;
  std::condition_variable spaceReady_;
  std::vector<uint8_t> ring_;
  size_t head_ = 0;   // next byte to read
  size_t count_ = 0;  // bytes held
  bool stopping_ = false;
  QString readerError_;  // set once the device failed; reads fail after the buffer empties
  QString lastError_;
};

// A port fed from memory, for decoder tests: bytes come out in order; a
// failure mark makes one read fail (as a time-out, or with a given text);
// once everything is read, every read times out. Writes are recorded.
class ByteSource : public SerialPort {
 public:
  ByteSource() = default;
  explicit ByteSource(std::vector<uint8_t> bytes);

  void Push(const std::vector<uint8_t>& bytes);
  void PushByte(uint8_t byte);
  // The next read at this point fails with the time-out text.
  void PushTimeout();
  // The next read at this point fails with this text.
  void PushFailure(const QString& text);

  bool ReadByte(uint8_t& byte, int timeoutMs) override;
  bool WriteString(std::string_view text) override;
  QString ErrorText() const override { return lastError_; }

  // Everything written so far, concatenated.
  const std::string& Written() const { return written_; }
  // Reads still to come (bytes and failure marks).
  size_t Remaining() const { return bytes_.size() - pos_ + failures_.size(); }
  // Bytes handed out by ReadByte so far.
  size_t BytesRead() const { return pos_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  // Failure marks: the read at byte position `first` fails with `second`.
  std::deque<std::pair<size_t, QString>> failures_;
  std::string written_;
  QString lastError_;
};

}  // namespace vantrel
