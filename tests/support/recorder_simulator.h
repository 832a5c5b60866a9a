#pragma once
// A recorder of any generation on a pseudo-terminal: it streams frames made
// from a sample source, answers "A" and "B", and can be told to misbehave
// (junk, lost sync, a damaged frame start, silence, unplugging). The byte
// stream it sends is also available without a terminal (RecorderStream), for
// decoder tests and benchmarks.
//
// What the simulator assumes of the recorder: it streams without pause from
// the moment it is switched on; "A" (sent by the host once per block) and "B"
// (sent by the host after a failed read while waiting for a generation-2
// frame start) are recorded, and either can end a silence fault.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "acquisition/frame_decoders.h"

namespace vantrel {

// Where the samples come from: frame n (0, 1, 2, ...) as the decoders should
// store it (RecorderFrame values in D1, D2, V1..V6, T order) plus the battery
// word.
class RecorderSampleSource {
 public:
  virtual ~RecorderSampleSource() = default;
  virtual RecorderFrame Frame(int64_t n) const = 0;
};

// A synthetic twelve-bit signal around 2048: one beat every 250 frames (72
// per minute at 300 frames a second) with a different amplitude per channel,
// so channel mix-ups show; T a slow triangle; a fixed battery word.
class SyntheticRecorderSource : public RecorderSampleSource {
 public:
  explicit SyntheticRecorderSource(int batteryWord = 1700) : batteryWord_(batteryWord) {}
  RecorderFrame Frame(int64_t n) const override;

 private:
  int batteryWord_;
};

// The nine stored channels of a recording file (records of 54988 bytes), frame
// n taken from sample n of the whole file, cycling.
class RecordingRecorderSource : public RecorderSampleSource {
 public:
  // Throws InOutError when the file cannot be read or holds no whole record.
  explicit RecordingRecorderSource(const QString& path, int batteryWord = 1700);
  RecorderFrame Frame(int64_t n) const override;
  int64_t FrameCount() const { return static_cast<int64_t>(samples_[0].size()); }

 private:
  std::array<std::vector<uint16_t>, 9> samples_;
  int batteryWord_;
};

struct RecorderFault {
  enum Kind {
    Junk,           // `bytes` junk bytes before frame `frame` (the frame is kept)
    CutFrame,       // frame `frame` loses its first `bytes` bytes (half when 0): sync is lost
    BadFrameStart,  // frame `frame` starts with a damaged sync word or start byte
    Silence,        // nothing is sent from frame `frame` on until `resumeOn` arrives
  };
  Kind kind;
  int64_t frame;
  int bytes = 0;
  char resumeOn = 0;  // Silence: 'A' or 'B', 0 for never
};

struct RecorderSimulatorOptions {
  int generation = 1;         // EcgType: 0, 1, 2
  int framesPerSecond = 0;    // 0: as fast as the terminal takes them
  std::vector<RecorderFault> faults;
  int firstSyncWord = 0;      // generations 0 and 1
  int secondSyncWord = 0;     // generation 0
  // Keep every data byte from looking like a frame start (values nudged by a
  // few counts where needed), so that a decoder that lost sync finds the next
  // true frame. The nudged values are what IntactFrames reports.
  bool syncSafe = true;
  uint32_t junkSeed = 12345;
  // Start streaming when the host opens the port (the open discards the
  // terminal's pending input, which the simulator sees), so the host's
  // stream begins with byte 0. False: from Start on, as a recorder switched
  // on before any program opened the port; what it sends meanwhile waits in
  // the terminal until an open discards it.
  bool startOnPortOpen = true;
};

// A frame that left the simulator whole, in sending order.
struct SentFrame {
  int64_t sequence;    // frame number in the source
  int64_t byteOffset;  // offset of its first byte in the stream
  RecorderFrame frame; // the values a decoder must store
};

int FrameBytes(int generation);

// Encodes one frame exactly (no nudging): what a recorder of the generation
// sends for these stored values.
std::vector<uint8_t> EncodeRecorderFrame(int generation, const RecorderFrame& frame,
                                         int firstSyncWord = 0, int secondSyncWord = 0);

// The byte stream of a recorder with its faults, frame by frame.
class RecorderStream {
 public:
  RecorderStream(std::shared_ptr<const RecorderSampleSource> source, RecorderSimulatorOptions options);

  // The Silence fault due before the next frame, if any (each fires once).
  const RecorderFault* SilenceDue();
  // Appends the next frame (with the junk, cut or damage due there) to out.
  void AppendNextFrame(std::vector<uint8_t>& out);
  // Convenience: the bytes of the next `frames` frames (silence faults ignored).
  std::vector<uint8_t> NextFrames(int64_t frames);

  int64_t NextSequence() const { return next_; }
  int64_t BytesProduced() const { return produced_; }
  const std::vector<SentFrame>& Intact() const { return intact_; }

 private:
  RecorderFrame SyncSafe(RecorderFrame frame) const;
  uint8_t JunkByte();

  std::shared_ptr<const RecorderSampleSource> source_;
  RecorderSimulatorOptions options_;
  std::vector<bool> silenceFired_;
  int64_t next_ = 0;
  int64_t produced_ = 0;
  uint32_t junkState_;
  std::vector<SentFrame> intact_;
};

class RecorderSimulator {
 public:
  RecorderSimulator(std::shared_ptr<const RecorderSampleSource> source,
                    RecorderSimulatorOptions options);
  ~RecorderSimulator();
  RecorderSimulator(const RecorderSimulator&) = delete;
  RecorderSimulator& operator=(const RecorderSimulator&) = delete;

  // Opens the pseudo-terminal and starts streaming. Throws std::runtime_error.
  void Start();
  // Stops streaming and closes the terminal: an open port then sees the
  // device go away, as when the recorder is unplugged.
  void Stop();

  // The device a port opens (/dev/pts/N).
  QString SlaveDevicePath() const { return slavePath_; }

  std::vector<SentFrame> IntactFrames() const;
  // Every byte the host sent, in order.
  std::string Commands() const;
  // A Silence fault has come: the recorder sends nothing after the frames
  // already made, until the host's command ends it.
  bool Silent() const { return silent_; }
  // Silent, and every byte made before it sent.
  bool Quiet() const { return quiet_; }
  // Streaming has begun (at Start, or at the host's port open).
  bool Streaming() const { return streaming_; }
  int64_t BytesSent() const { return bytesSent_; }

 private:
  void Run();

  RecorderStream stream_;
  int framesPerSecond_;
  bool startOnPortOpen_;
  int master_ = -1;
  int slave_ = -1;
  int wake_ = -1;
  QString slavePath_;
  std::thread thread_;
  std::atomic<bool> silent_{false};
  std::atomic<bool> quiet_{false};
  std::atomic<bool> streaming_{false};
  std::atomic<int64_t> bytesSent_{0};
  mutable std::mutex mutex_;
  std::string commands_;
  std::vector<SentFrame> intactSent_;
};

// The host's port to a simulated recorder (a TermiosSerialPort open on its
// device; every read and write of it goes through here): a read fails with
// the time-out text once the recorder has seen every command, is quiet and
// every byte it sent was read, and only then, whatever time it was given (a
// read that hung fails after kHungAfter, saying so). A loaded machine that
// holds the recorder up is never taken for a silent recorder, and a silent
// one is known at once.
class SimulatedRecorderPort : public SerialPort {
 public:
  SimulatedRecorderPort(SerialPort& port, const RecorderSimulator& sim) : port_(port), sim_(sim) {}

  bool ReadByte(uint8_t& byte, int timeoutMs) override;
  bool WriteString(std::string_view text) override;
  QString ErrorText() const override;

 private:
  SerialPort& port_;
  const RecorderSimulator& sim_;
  size_t written_ = 0;
  int64_t read_ = 0;
  QString error_;  // the last read's, when it is the recorder's silence or a hang
};

}  // namespace vantrel
