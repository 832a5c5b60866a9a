#pragma once
// The recorder's frame stream: frame search, decoding into the lead buffers,
// battery level and the spike check, for the three recorder generations
// (EcgType 0: 32-byte frames, 1: 24-byte frames, 2 and above: 13-byte frames
// starting with "o"). Pure computation over a SerialPort; what the recording
// window draws goes through FrameSink.

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "platform/serial_port.h"
#include "core/app_state.h"
#include "core/program_profile.h"

namespace vantrel {

enum class FrameReaderKind {
  OudeData,        // generation 0
  PixOudeData,     // generation 0, pixel mode
  NieuweData,      // generation 1
  PixNieuweData,   // generation 1, pixel mode
  PicData,         // generation 2 and above
  PicxNieuweData,  // generation 2 and above, pixel mode
};

FrameReaderKind ChooseFrameReader(int ecgType, bool pixelMode);
// Samples per block of the recording window: 225 for generation 0, else 300.
int BlockSamples(int ecgType);
// Generation 0, 1 or 2 of a reader.
int ReaderGeneration(FrameReaderKind kind);
// Whether the reader fills start .. start + count (one frame past the block);
// PicData fills start .. start + count - 1.
bool ReaderFillsPastBlock(FrameReaderKind kind);

// The nine channels the recorder delivers, in LeadBuffers order:
// D1, D2, V1..V6, T.
inline constexpr std::array<int, 9> kRecorderChannels = {
    kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6, kLeadAux};

// Frame sizes in bytes.
inline constexpr int kFrameBytesGen0 = 32;
inline constexpr int kFrameBytesGen1 = 24;
inline constexpr int kFrameBytesGen2 = 13;
inline constexpr uint8_t kFrameStartGen2 = 0x6F;  // "o"

// Colours of the battery label and the pixel plots (0x00BBGGRR).
inline constexpr uint32_t kColourRed = 0x0000FF;
inline constexpr uint32_t kColourYellow = 0x00FFFF;
inline constexpr uint32_t kColourGreen = 0x008000;
inline constexpr uint32_t kColourOlive = 0x008080;
inline constexpr uint32_t kColourBlack = 0x000000;

// How long a read waits for one byte before the recorder counts as silent:
// 1 s. A test whose recorder is a simulation that a loaded machine may hold
// up sets it far longer.
int RecorderByteTimeoutMs();
void SetRecorderByteTimeoutForTests(int ms);

// Bounds that keep a silent, unplugged or babbling recorder from holding the
// window: a working recorder streams without pause and is in step again
// within one frame, so it never reaches any of them.
struct DecoderLimits {
  int byteTimeoutMs = RecorderByteTimeoutMs();  // wait for one byte
  int maxSearchBytes = 4096;                    // bytes one frame search may skip
  int maxResends = 3;                           // "B" requests while waiting for a frame start ("o")
};

// One frame as it came off the line, in kRecorderChannels order, values as
// stored (after inversion).
struct RecorderFrame {
  std::array<uint16_t, 9> values{};
  bool hasAux = false;       // generation 2 carries no auxiliary channel
  int batteryWord = -1;      // -1: no battery word (generation 2)
};

// What the readers keep between calls.
struct DecoderState {
  int32_t SampleIndex = 0;    // index of the frame being decoded
  int32_t BatteryLevel = 0;   // (2048 - battery word) * 55
  int32_t LiveRowHeight = 0;  // pixel readers: row height of their plots

  // The readers that fill one index past their block read the first frame of
  // the next block ahead. That frame is kept here, so that the next call uses
  // it rather than dropping it for a newer one: every frame the recorder
  // sends is stored once.
  struct Ahead {
    FrameReaderKind reader;
    int index;  // where it was stored
    RecorderFrame frame;
  };
  std::optional<Ahead> ahead;
};

// The battery label the readers update once per block.
struct BatteryLabel {
  QString text;     // "7.5 VOLT" or "? VOLT"
  uint32_t colour;  // red below 7 V, else black
};

int32_t BatteryLevelFromWord(int word);
// Text and colour for a battery level; lowerLimit is the reader's ("? VOLT" at
// or below it, and at or above 24576). The voltage is rounded to two
// significant digits and shown with one decimal.
BatteryLabel MakeBatteryLabel(int32_t batteryLevel, int32_t lowerLimit,
                              const QString& decimalSeparator);
// "7.5 VOLT": numerator / denominator volts (positive) rounded to two
// significant digits, halves away from zero, shown with one decimal.
QString BatteryVoltText(int64_t numerator, int64_t denominator, const QString& decimalSeparator);

// What the recording window draws while a block is read. Every call has a
// do-nothing default.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Normal readers: after each frame's spike check (the live traces).
  virtual void FrameDecoded(int index) { (void)index; }
  // Pixel readers, before the first frame: fill x from xFrom to xTo, y from 0
  // to yTo with the canvas background.
  virtual void EraseStrip(int xFrom, int xTo, int yTo) { (void)xFrom, (void)xTo, (void)yTo; }
  // Pixel readers: one sample as one pixel.
  virtual void PlotPixel(int x, int y, uint32_t colour) { (void)x, (void)y, (void)colour; }
  // Generations 0 and 1, once a block at a fixed index.
  virtual void ShowBattery(const BatteryLabel& label) { (void)label; }
};

// Spike limits per recorder channel (kRecorderChannels order) and the first
// sample index the check looks at.
struct SpikeLimits {
  std::array<int, 9> limit;
  int firstIndex;
};
inline constexpr SpikeLimits kSpikeLimits = {{700, 800, 800, 800, 800, 800, 800, 800, 600}, 4};
// The running program's limits.
SpikeLimits SpikeLimitsOf(const RecordingWindowProfile& profile);

struct FrameReaderContext {
  FrameReaderContext(SerialPort& p, LeadBufferSet& l, DecoderState& s) : port(p), leads(l), state(s) {}
  SerialPort& port;
  LeadBufferSet& leads;
  DecoderState& state;
  FrameSink* sink = nullptr;
  int screenHeight = 768;             // pixel readers: row height and erased strip
  QString decimalSeparator = QStringLiteral(".");  // battery label
  DecoderLimits limits;
  SpikeLimits spikeLimits = kSpikeLimits;
};

struct ReadResult {
  bool ok = true;
  int lastIndex = -1;  // last sample index stored whole (-1: none)
  QString error;       // why the block ended early
};

// Reads one block: consecutive frames into consecutive sample indices from
// start on. A failed read ends the block with ok false and the port's text
// (the samples stored so far stay). Throws RangeError when the block does not
// fit the lead buffers.
ReadResult ReadFrames(FrameReaderKind kind, FrameReaderContext& ctx, int start, int count);

ReadResult OudeData(FrameReaderContext& ctx, int start, int count);
ReadResult PixOudeData(FrameReaderContext& ctx, int start, int count);
ReadResult NieuweData(FrameReaderContext& ctx, int start, int count);
ReadResult PixNieuweData(FrameReaderContext& ctx, int start, int count);
ReadResult PicData(FrameReaderContext& ctx, int start, int count);
ReadResult PicxNieuweData(FrameReaderContext& ctx, int start, int count);

// For each recorder channel: when sample i differs from sample i - 2 by more
// than the channel's limit, it takes the value of sample i - 1. Indices below
// the limits' first index are left alone.
void CheckForSpikes(LeadBufferSet& leads, int index, const SpikeLimits& limits = kSpikeLimits);

}  // namespace vantrel
