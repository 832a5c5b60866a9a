/*
 * Simulates an ECG recorder's serial output for tests. A sample source gives the values of frame
 * n. RecorderStream nudges them so no data byte looks like a frame start, round-trips them through
 * the wire form and encodes them for generation 0, 1 or 2. It also injects junk, cut or damaged
 * frames and logs each intact frame with its byte offset. RecorderSimulator sends that stream from
 * a worker thread on a pseudo-terminal, paced, and starts on the host's port open. It pauses at
 * silence faults until a command byte arrives. SimulatedRecorderPort reports a time-out only once
 * the simulator is quiet and fully read.
 */
#include "tests/support/recorder_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <QFile>

#include "platform/errors.h"
#include "tests/support/wait_until.h"

namespace vantrel {

namespace {

// Indexes into RecorderFrame::values; kT is index 8.
enum Channel : int { kD1 = 0, kD2, kV1, kV2, kV3, kV4, kV5, kV6, kT };
// Negative slot markers: WireValue sends kFillerWord for kUnusedWord and the frame's battery word
// for kBatteryWord.
constexpr int kUnusedWord = -1;
constexpr int kBatteryWord = -2;
constexpr int kFillerWord = 2048;  // what the recorder sends in the words nobody reads

// One wire position: the channel it carries and whether it is sent as 4096 minus the stored value.
struct WordSlot {
  int channel;
  bool inverted;
};

// Words after the sync word(s), as the recorder lays them out.
constexpr WordSlot kGen0Words[14] = {
    {kD1, true}, {kD2, true}, {kUnusedWord, false}, {kV2, false}, {kV4, false},
    {kV1, false}, {kV5, false}, {kV3, false}, {kUnusedWord, false}, {kUnusedWord, false},
    {kV6, false}, {kUnusedWord, false}, {kBatteryWord, false}, {kT, false}};
constexpr WordSlot kGen1Words[11] = {
    {kD1, true}, {kD2, true}, {kV5, false}, {kBatteryWord, false}, {kV3, false},
    {kV4, false}, {kV2, false}, {kV6, false}, {kV1, false}, {kT, false}, {kUnusedWord, false}};
// Pairs: first, second.
constexpr WordSlot kGen2Values[8] = {{kD1, false}, {kD2, false}, {kV4, true}, {kV6, true},
                                     {kV5, true},  {kV3, true},  {kV2, true}, {kV1, true}};

int Clamp12(int v) { return std::clamp(v, 0, 4095); }

// Example: an inverted slot storing 1000 sends 3096. Storing 0 it would send 4096, which is
// clamped to 4095, and StoredValue reads that back as 1; this is why SyncSafe does a round trip.
int WireValue(const RecorderFrame& f, const WordSlot& slot) {
  if (slot.channel == kUnusedWord) return kFillerWord;
  if (slot.channel == kBatteryWord) return Clamp12(f.batteryWord);
  const int s = f.values[slot.channel];
  return Clamp12(slot.inverted ? 4096 - s : s);
}

uint16_t StoredValue(int wire, const WordSlot& slot) {
  return static_cast<uint16_t>(slot.inverted ? 4096 - wire : wire);
}

// A word: bits 11..4 in the first byte, bits 3..0 in the high nibble of the
// second. The low nibble is not read by the host; the recorder sets it, which
// also keeps the second byte of a word from looking like a sync byte.
void PutWord(std::vector<uint8_t>& out, int w) {
  // Example: 2048 (0x800) gives 0x80, 0x0F, and 0x123 gives 0x12, 0x3F.
  out.push_back(static_cast<uint8_t>(w >> 4));
  out.push_back(static_cast<uint8_t>(((w & 15) << 4) | 0x0F));
}

}  // namespace

// ---------------------------------------------------------------------------
// Sources

RecorderFrame SyntheticRecorderSource::Frame(int64_t n) const {
  RecorderFrame f;
  f.hasAux = true;
  f.batteryWord = batteryWord_;
  // Phase within a 250-frame beat: a six-frame rise from 100, a six-frame fall to 112, then a
  // broad bump over 150..199. Even channels swing up, odd ones down.
  const int p = static_cast<int>(n % 250);
  for (int ch = 0; ch < 8; ++ch) {
    const int amplitude = (ch % 2 == 0 ? 1 : -1) * (150 + 40 * ch);
    int v = 2048 + 37 * ch;
    // Example: channel 0 (amplitude 150) at p = 103 gives 2048 + 150*3/6 = 2123, before the -5..5
    // noise added below.
    if (p >= 100 && p < 106) v += amplitude * (p - 100) / 6;
    else if (p >= 106 && p < 112) v += amplitude * (112 - p) / 6;
    else if (p >= 150 && p < 200) v += amplitude / 5 * (25 - std::abs(p - 175)) / 25;
    v += static_cast<int>((n * 7 + ch * 13) % 11) - 5;
    f.values[ch] = static_cast<uint16_t>(v);
  }
  const int t = static_cast<int>(n % 300);
  f.values[kT] = static_cast<uint16_t>(300 + (t < 150 ? t : 300 - t));
  return f;
}

RecordingRecorderSource::RecordingRecorderSource(const QString& path, int batteryWord)
    : batteryWord_(batteryWord) {
  // A record holds the nine channels as 3000 little-endian 16-bit samples each, with channel ch
  // starting at byte 6000*ch. The rest of the record is not read.
  constexpr qint64 kRecordBytes = 54988;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw InOutError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  const QByteArray data = file.readAll();
  // A partial trailing record is ignored. Samples run record after record, so FrameCount is
  // records times 3000.
  const qint64 records = data.size() / kRecordBytes;
  if (records < 1) throw InOutError(QStringLiteral("%1 holds no whole record").arg(path));
  for (qint64 r = 0; r < records; ++r)
    for (int ch = 0; ch < 9; ++ch)
      for (int i = 0; i < 3000; ++i) {
        const qint64 at = r * kRecordBytes + ch * 6000 + 2 * i;
        const auto lo = static_cast<uint8_t>(data[at]);
        const auto hi = static_cast<uint8_t>(data[at + 1]);
        samples_[ch].push_back(static_cast<uint16_t>(hi * 256 + lo));
      }
}

RecorderFrame RecordingRecorderSource::Frame(int64_t n) const {
  RecorderFrame f;
  f.hasAux = true;
  f.batteryWord = batteryWord_;
  const size_t i = static_cast<size_t>(n % FrameCount());
  for (int ch = 0; ch < 9; ++ch) f.values[ch] = samples_[ch][i];
  return f;
}

// ---------------------------------------------------------------------------
// Encoding

int FrameBytes(int generation) {
  return generation == 0 ? kFrameBytesGen0 : generation == 1 ? kFrameBytesGen1 : kFrameBytesGen2;
}

std::vector<uint8_t> EncodeRecorderFrame(int generation, const RecorderFrame& frame,
                                         int firstSyncWord, int secondSyncWord) {
  std::vector<uint8_t> out;
  out.reserve(FrameBytes(generation));
  if (generation == 0) {
    // Generation 0 writes two sync words and 14 data words (32 bytes); generation 1 writes one
    // sync word and 11 data words (24 bytes).
    PutWord(out, Clamp12(firstSyncWord));
    PutWord(out, Clamp12(secondSyncWord));
    for (const WordSlot& s : kGen0Words) PutWord(out, WireValue(frame, s));
  } else if (generation == 1) {
    PutWord(out, Clamp12(firstSyncWord));
    for (const WordSlot& s : kGen1Words) PutWord(out, WireValue(frame, s));
  } else {
    // Generation 2 writes a start byte, then four 3-byte groups of two 12-bit values each; for
    // example, 0x123 and 0x456 become 0x12, 0x34, 0x56.
    out.push_back(kFrameStartGen2);
    for (int pair = 0; pair < 4; ++pair) {
      const int first = WireValue(frame, kGen2Values[2 * pair]);
      const int second = WireValue(frame, kGen2Values[2 * pair + 1]);
      out.push_back(static_cast<uint8_t>(first >> 4));
      out.push_back(static_cast<uint8_t>(((first & 15) << 4) | (second >> 8)));
      out.push_back(static_cast<uint8_t>(second & 0xFF));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// RecorderStream

RecorderStream::RecorderStream(std::shared_ptr<const RecorderSampleSource> source,
                               RecorderSimulatorOptions options)
    : source_(std::move(source)),
      options_(std::move(options)),
      silenceFired_(options_.faults.size(), false),
      junkState_(options_.junkSeed) {}

// Gives the values a decoder can store for this frame under the options. AppendNextFrame encodes
// this result, so what Intact logs matches the bytes sent.
RecorderFrame RecorderStream::SyncSafe(RecorderFrame f) const {
  const int gen = options_.generation;
  if (gen >= 2) {
    f.hasAux = false;
    f.batteryWord = -1;
  }
  // Round trip through the wire so the reported values are what a decoder can
  // store (twelve bits, inversion).
  const auto roundTrip = [&f](const WordSlot& s, int wire) {
    if (s.channel >= 0) f.values[s.channel] = StoredValue(wire, s);
    else if (s.channel == kBatteryWord) f.batteryWord = wire;
  };
  if (gen < 2) {
    const WordSlot* words = gen == 0 ? kGen0Words : kGen1Words;
    const int n = gen == 0 ? 14 : 11;
    for (int k = 0; k < n; ++k) {
      int w = WireValue(f, words[k]);
      // A first byte above 8 never starts a word of 128 or less.
      if (options_.syncSafe) w = std::max(w, 144);
      roundTrip(words[k], w);
    }
    return f;
  }
  for (int pair = 0; pair < 4; ++pair) {
    int first = WireValue(f, kGen2Values[2 * pair]);
    int second = WireValue(f, kGen2Values[2 * pair + 1]);
    if (options_.syncSafe) {
      // No byte of the pair may be the frame start "o" (0x6F).
      if ((first >> 4) == kFrameStartGen2) first = (kFrameStartGen2 + 1) << 4;
      // With the second value's top nibble at most 0xE, the middle byte never ends in F, so it
      // cannot be 0x6F whatever the first value's low nibble is.
      second = std::min(second, 0xEFF);
      if ((second & 0xFF) == kFrameStartGen2) ++second;
    }
    roundTrip(kGen2Values[2 * pair], first);
    roundTrip(kGen2Values[2 * pair + 1], second);
  }
  return f;
}

uint8_t RecorderStream::JunkByte() {
  for (;;) {
    // A linear congruential step from junkSeed, so a given seed always gives the same junk;
    // rejected bytes are simply redrawn.
    junkState_ = junkState_ * 1103515245u + 12345u;
    const auto b = static_cast<uint8_t>(junkState_ >> 16);
    // Junk that cannot start a frame of any generation.
    if (b >= 0x10 && b != kFrameStartGen2) return b;
  }
}

// Compared with next_, the frame about to be made, so it must be asked before AppendNextFrame. Run
// asks again for the same frame after a resume, and silenceFired_ prevents a second firing.
const RecorderFault* RecorderStream::SilenceDue() {
  for (size_t i = 0; i < options_.faults.size(); ++i) {
    const RecorderFault& f = options_.faults[i];
    if (f.kind == RecorderFault::Silence && f.frame == next_ && !silenceFired_[i]) {
      silenceFired_[i] = true;
      return &f;
    }
  }
  return nullptr;
}

void RecorderStream::AppendNextFrame(std::vector<uint8_t>& out) {
  const int gen = options_.generation;
  const int64_t n = next_++;
  bool intact = true;
  int cut = 0;
  bool badStart = false;
  // Every fault at this frame applies: junk from several faults adds up, and the last CutFrame's
  // length wins.
  for (const RecorderFault& f : options_.faults) {
    if (f.frame != n) continue;
    if (f.kind == RecorderFault::Junk)
      for (int i = 0; i < f.bytes; ++i) {
        out.push_back(JunkByte());
        ++produced_;
      }
    if (f.kind == RecorderFault::CutFrame) cut = f.bytes > 0 ? f.bytes : FrameBytes(gen) / 2;
    if (f.kind == RecorderFault::BadFrameStart) badStart = true;
  }
  RecorderFrame frame = source_->Frame(n);
  frame = SyncSafe(frame);
  std::vector<uint8_t> bytes =
      EncodeRecorderFrame(gen, frame, options_.firstSyncWord, options_.secondSyncWord);
  if (badStart) {
    intact = false;
    if (gen >= 2) {
      // One below the start byte, so no generation-2 frame start is seen here.
      bytes[0] = kFrameStartGen2 - 1;
    } else {
      bytes[0] = 0x80;  // a sync word of 2048
      bytes[1] = 0x0F;
    }
  }
  if (cut > 0) {
    intact = false;
    // Dropping the front loses the sync word or start byte; a cut as long as the frame leaves
    // nothing of it.
    bytes.erase(bytes.begin(), bytes.begin() + std::min<size_t>(cut, bytes.size()));
  }
  // produced_ does not yet count this frame, so it is the offset of the frame's first byte.
  // Damaged frames are not logged.
  if (intact) intact_.push_back({n, produced_, frame});
  out.insert(out.end(), bytes.begin(), bytes.end());
  produced_ += static_cast<int64_t>(bytes.size());
}

std::vector<uint8_t> RecorderStream::NextFrames(int64_t frames) {
  std::vector<uint8_t> out;
  for (int64_t i = 0; i < frames; ++i) {
    // The result is dropped, so silence faults due here are used up without pausing the bytes.
    SilenceDue();
    AppendNextFrame(out);
  }
  return out;
}

// ---------------------------------------------------------------------------
// RecorderSimulator

RecorderSimulator::RecorderSimulator(std::shared_ptr<const RecorderSampleSource> source,
                                     RecorderSimulatorOptions options)
    : stream_(std::move(source), options),
      framesPerSecond_(options.framesPerSecond),
      startOnPortOpen_(options.startOnPortOpen) {}

RecorderSimulator::~RecorderSimulator() { Stop(); }

void RecorderSimulator::Start() {
  if (master_ >= 0) return;
  char name[256] = {};
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  // Raw from the start, so nothing the recorder sends is echoed or held back
  // for a line end before the port configures the line.
  termios tio {};
  ::tcgetattr(slave, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave, TCSANOW, &tio);
  // Packet mode: every read of the master starts with a status byte, which
  // reports the host's discard of its pending input when it opens the port.
  const int packet = 1;
  ::ioctl(master, TIOCPKT, &packet);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  master_ = master;
  // Held open so the terminal stays up between the port's open and close.
  slave_ = slave;
  slavePath_ = QString::fromLocal8Bit(name);
  // With startOnPortOpen, Run starts streaming on the flush status packet that the host's open
  // causes.
  streaming_ = !startOnPortOpen_;
  thread_ = std::thread([this] { Run(); });
}

void RecorderSimulator::Stop() {
  if (master_ < 0) return;
  const uint64_t one = 1;
  // Wakes the thread, which returns once the eventfd is readable. Descriptors are closed only
  // after the join, so the thread never polls a closed one. The reset to -1 makes a second Stop do
  // nothing.
  [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
  ::close(master_);
  ::close(slave_);
  ::close(wake_);
  master_ = slave_ = wake_ = -1;
}

std::vector<SentFrame> RecorderSimulator::IntactFrames() const {
  // Run appends to stream_ under this mutex, so the copy is taken while holding it.
  std::lock_guard lock(mutex_);
  return stream_.Intact();
}

std::string RecorderSimulator::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

bool SimulatedRecorderPort::ReadByte(uint8_t& byte, int) {
  error_.clear();
  // The caller's time-out is ignored. The inner port is tried in 1 ms reads until a byte arrives,
  // the recorder's silence is established or kHungAfter passes.
  const auto hung = std::chrono::steady_clock::now() + testing::kHungAfter;
  for (;;) {
    if (port_.ReadByte(byte, 1)) {
      ++read_;
      return true;
    }
    // Other errors pass through: error_ is empty, so ErrorText gives the inner port's text.
    if (port_.ErrorText() != QLatin1String(kSerialTimeoutText)) return false;
    // In this order: a command the recorder has seen has already ended its
    // quiet, if it does; once it is quiet, its count of bytes stands still.
    if (sim_.Commands().size() >= written_ && sim_.Quiet() && read_ >= sim_.BytesSent()) {
      error_ = QString::fromLatin1(kSerialTimeoutText);
      return false;
    }
    if (std::chrono::steady_clock::now() >= hung) {
      error_ = QStringLiteral("hung: neither a byte nor a silence after %1 s").arg(testing::kHungAfter.count());
      return false;
    }
  }
}

bool SimulatedRecorderPort::WriteString(std::string_view text) {
  // Counted before writing, so ReadByte waits until the simulator has recorded at least these
  // bytes.
  written_ += text.size();
  return port_.WriteString(text);
}

QString SimulatedRecorderPort::ErrorText() const { return error_.isEmpty() ? port_.ErrorText() : error_; }

void RecorderSimulator::Run() {
  using Clock = std::chrono::steady_clock;
  // The batch being written and how much of it has gone. A new batch is made only once the
  // previous one is fully written.
  std::vector<uint8_t> pending;
  size_t sent = 0;
  char resumeOn = 0;
  Clock::time_point paceStart = Clock::now();
  int64_t paced = 0;
  for (;;) {
    int timeoutMs = 50;
    if (streaming_ && !silent_ && sent == pending.size()) {
      pending.clear();
      sent = 0;
      std::lock_guard lock(mutex_);
      // Every frame due by now (all of them at once when unpaced, a batch of
      // 64 so commands are still answered promptly).
      const int64_t due =
          framesPerSecond_ <= 0
              ? paced + 64
              : std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - paceStart)
                        .count() * framesPerSecond_ / 1000000 + 1;
      // Example at 300 frames/s, 0.1 s after paceStart: 100000*300/1000000 + 1 = 31 frames are
      // due. The +1 makes the first frame due at once.
      while (paced < due) {
        // A due silence ends the batch before the next frame; frames already made still go out.
        if (const RecorderFault* f = stream_.SilenceDue()) {
          silent_ = true;
          resumeOn = f->resumeOn;
          break;
        }
        stream_.AppendNextFrame(pending);
        ++paced;
      }
      // Paced with nothing due yet: a 1 ms poll lets the next frame leave close to its time.
      if (framesPerSecond_ > 0 && pending.empty()) timeoutMs = 1;
    }
    // POLLOUT is asked for only while bytes wait; otherwise poll would return at once on the
    // writable master and spin.
    pollfd fds[2] = {{master_, short(POLLIN | (sent < pending.size() ? POLLOUT : 0)), 0},
                     {wake_, POLLIN, 0}};
    const int r = ::poll(fds, 2, timeoutMs);
    if (r < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
    if (fds[0].revents & (POLLIN | POLLPRI)) {
      char packet[257];
      const ssize_t got = ::read(master_, packet, sizeof packet);
      // A status packet: the host discarded its input (it opened the port).
      if (got > 0 && packet[0] != TIOCPKT_DATA && (packet[0] & TIOCPKT_FLUSHREAD) && !streaming_) {
        streaming_ = true;
        paceStart = Clock::now();
        paced = 0;
      }
      const char* buf = packet + 1;
      const ssize_t n = got > 0 && packet[0] == TIOCPKT_DATA ? got - 1 : 0;
      if (n > 0) {
        std::lock_guard lock(mutex_);
        commands_.append(buf, static_cast<size_t>(n));
        // A resumeOn of 0 never resumes. Pacing restarts so the frames missed during the silence
        // are not all due at once.
        if (silent_ && resumeOn != 0 && std::memchr(buf, resumeOn, static_cast<size_t>(n))) {
          quiet_ = false;
          silent_ = false;
          paceStart = Clock::now();
          paced = 0;
        }
      }
    }
    if ((fds[0].revents & POLLOUT) && sent < pending.size()) {
      const ssize_t n = ::write(master_, pending.data() + sent, pending.size() - sent);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        bytesSent_ += n;
      }
    }
    // Quiet only after the whole batch made before the silence has left, which
    // SimulatedRecorderPort's silence test depends on.
    if (silent_ && sent == pending.size()) quiet_ = true;
  }
}

}  // namespace vantrel
