/*
 * Turns the recorder's byte stream into samples of the lead buffers. All six reader kinds map
 * through kSpecs onto one BlockReader. The readers differ in frame search and word layout per
 * generation, in whether they read one frame past the block, and in whether they plot pixels
 * themselves. Each block call checks the range and reuses the frame the previous call of the same
 * kind read ahead. It then searches, decodes, stores, spike-checks and reports each frame through
 * the optional FrameSink. DecoderState carries the sample index, battery level, row height and
 * read-ahead frame from one call to the next.
 */
#include "acquisition/frame_decoders.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/errors.h"

namespace vantrel {

namespace {
// DecoderLimits reads this in its default member initializer, so a change affects only limits
// constructed afterwards.
int byteTimeoutMs = 1000;
}  // namespace

int RecorderByteTimeoutMs() { return byteTimeoutMs; }

void SetRecorderByteTimeoutForTests(int ms) { byteTimeoutMs = ms; }

namespace {

// Positions in kRecorderChannels.
enum Channel : int { kD1 = 0, kD2, kV1, kV2, kV3, kV4, kV5, kV6, kT };
// Negative, so these markers cannot collide with Channel positions 0 .. 8.
constexpr int kUnused = -1;
constexpr int kBattery = -2;

// An inverted slot stores 4096 - w instead of the word w.
struct Slot {
  int channel;  // Channel, kUnused or kBattery
  bool inverted;
};

// Words 3 to 16 of a generation-0 frame (words 1 and 2 are the sync words).
constexpr std::array<Slot, 14> kGen0Body = {{
    {kD1, true}, {kD2, true}, {kUnused, false}, {kV2, false}, {kV4, false}, {kV1, false},
    {kV5, false}, {kV3, false}, {kUnused, false}, {kUnused, false}, {kV6, false},
    {kUnused, false}, {kBattery, false}, {kT, false},
}};

// Words 2 to 12 of a generation-1 frame (word 1 is the sync word).
constexpr std::array<Slot, 11> kGen1Body = {{
    {kD1, true}, {kD2, true}, {kV5, false}, {kBattery, false}, {kV3, false}, {kV4, false},
    {kV2, false}, {kV6, false}, {kV1, false}, {kT, false}, {kUnused, false},
}};

// The four pairs of a generation-2 frame, first and second value of each.
constexpr std::array<Slot, 8> kGen2Body = {{
    {kD1, false}, {kD2, false}, {kV4, true}, {kV6, true},
    {kV5, true}, {kV3, true}, {kV2, true}, {kV1, true},
}};

// A pixel reader plots channel ch at y = value / 5 + row[ch] * LiveRowHeight. Value 2000 on row 2
// at height 54 (768 / 14) gives 400 + 108 = 508.
struct PixelLayout {
  std::array<int, 9> row;  // k: row offset in LiveRowHeight units
  std::array<uint32_t, 9> colour;
  std::array<bool, 9> afterCheck;  // plotted after the spike check, from the buffer
};

constexpr PixelLayout kPixOudeLayout = {
    {-2, -1, 0, 1, 2, 3, 2, 5, 6},
    {kColourRed, kColourRed, kColourRed, kColourYellow, kColourGreen, kColourRed, kColourYellow,
     kColourGreen, kColourRed},
    {false, false, false, false, false, false, false, false, false}};

constexpr PixelLayout kPixNieuweLayout = {
    {-2, -1, 0, 1, 2, 3, 4, 5, 6},
    {kColourRed, kColourRed, kColourRed, kColourOlive, kColourGreen, kColourRed, kColourOlive,
     kColourGreen, kColourBlack},
    {false, false, false, false, false, false, false, false, false}};

// V2, V1 and T (the test wave) are plotted after the spike check.
constexpr PixelLayout kPicxNieuweLayout = {
    {-3, -2, -2, -1, 0, 1, 2, 3, 11},
    {kColourRed, kColourRed, kColourRed, kColourYellow, kColourGreen, kColourRed, kColourYellow,
     kColourGreen, kColourBlack},
    {false, false, true, true, false, false, false, false, true}};

struct ReaderSpec {
  FrameReaderKind kind;
  int generation;
  int firstSyncLimit;     // generations 0 and 1
  bool guardedStart;      // generation 2: "B" after a failed read while waiting for "o"
  bool fillsPastBlock;    // count + 1 frames
  int batteryIndex;       // -1: no battery label
  int batteryLowerLimit;
  const PixelLayout* pixels;  // nullptr for the normal readers
  int rowDivisor;             // screen height div this = LiveRowHeight
  int eraseExtra;             // erased strip ends at (start + count + this) div 3
};

// The entries must stay in FrameReaderKind order, because SpecOf indexes this array by the enum
// value.
constexpr ReaderSpec kSpecs[] = {
    {FrameReaderKind::OudeData, 0, 128, false, true, 200, 8192, nullptr, 0, 0},
    {FrameReaderKind::PixOudeData, 0, 32, false, true, 101, 8196, &kPixOudeLayout, 12, 75},
    {FrameReaderKind::NieuweData, 1, 64, false, true, 100, 10240, nullptr, 0, 0},
    {FrameReaderKind::PixNieuweData, 1, 64, false, true, 100, 10240, &kPixNieuweLayout, 14, 0},
    {FrameReaderKind::PicData, 2, 0, true, false, -1, 0, nullptr, 0, 0},
    {FrameReaderKind::PicxNieuweData, 2, 0, false, true, -1, 0, &kPicxNieuweLayout, 14, 0},
};

const ReaderSpec& SpecOf(FrameReaderKind kind) { return kSpecs[static_cast<int>(kind)]; }

// The second sync word of generation 0 has its own limit in every reader.
constexpr int kSecondSyncLimit = 128;

// Lives for a single ReadFrames call. Its own members hold only the frame being assembled and the
// last error; everything that must outlive the call goes into ctx_.state.
class BlockReader {
 public:
  BlockReader(const ReaderSpec& spec, FrameReaderContext& ctx) : spec_(spec), ctx_(ctx) {}

  ReadResult Run(int start, int count) {
    // Readers that fill past the block also store index start + count, so the range check includes
    // that slot. With count 0 such a reader still reads one frame.
    const int last = spec_.fillsPastBlock ? start + count : start + count - 1;
    if (start < 0 || count < 0 || last >= kLeadSamples)
      throw RangeError(QStringLiteral("Sample block %1 .. %2 outside the lead buffers")
                           .arg(start)
                           .arg(last));
    DecoderState& state = ctx_.state;
    // The frame is moved out of the state before any reading, so it is used at most once. A frame
    // left by a different reader kind is discarded.
    std::optional<DecoderState::Ahead> ahead = std::move(state.ahead);
    state.ahead.reset();
    if (ahead && ahead->reader != spec_.kind) ahead.reset();

    if (spec_.pixels) {
      // The row height and the erase come before the first frame, so this block's pixels land on a
      // cleared strip. Start 300, count 300 and extra 0 erase x = 100 .. 200.
      state.LiveRowHeight = ctx_.screenHeight / spec_.rowDivisor;
      if (ctx_.sink)
        ctx_.sink->EraseStrip(start / 3, (start + count + spec_.eraseExtra) / 3, ctx_.screenHeight);
    }

    ReadResult result;
    int index = start;
    if (ahead && index <= last) {
      state.SampleIndex = index;
      frame_ = ahead->frame;
      // The matching case is the normal one: the previous block's extra index equals this start.
      // Storing again would repeat the spike check and the battery update.
      if (ahead->index == index) {
        // Already stored, checked and drawn by the previous block; only the
        // strip just erased needs its pixels again.
        if (spec_.pixels)
          for (int ch = 0; ch < 9; ++ch) PlotFromBuffer(ch, index);
      } else {
        // T is left untouched when the saved frame carried no auxiliary word.
        for (int ch = 0; ch < 9; ++ch)
          if (ch != kT || ahead->frame.hasAux) Store(ch, ahead->frame.values[ch], index);
        if (ahead->frame.batteryWord >= 0)
          state.BatteryLevel = BatteryLevelFromWord(ahead->frame.batteryWord);
        FinishFrame(index);
      }
      result.lastIndex = index;
      ++index;
    }
    for (; index <= last; ++index) {
      state.SampleIndex = index;
      frame_ = RecorderFrame();
      if (!ReadFrame(index)) {
        result.ok = false;
        result.error = error_;
        return result;
      }
      FinishFrame(index);
      result.lastIndex = index;
    }
    // Only a block that reached its extra index keeps that frame. A failed block returns earlier
    // with ahead empty, so the next call starts with a fresh search.
    if (spec_.fillsPastBlock && result.lastIndex == last && last >= start)
      state.ahead = DecoderState::Ahead{spec_.kind, last, frame_};
    return result;
  }

 private:
  bool Next(uint8_t& b) {
    if (ctx_.port.ReadByte(b, ctx_.limits.byteTimeoutMs)) return true;
    // The port's text is kept so that Run can report why the block ended.
    error_ = ctx_.port.ErrorText();
    return false;
  }

  bool NextWord(int& w) {
    uint8_t b0 = 0, b1 = 0;
    if (!Next(b0) || !Next(b1)) return false;
    // A word has 12 bits: all of the first byte and the high nibble of the second; the low nibble
    // is dropped. Bytes 0x05 and 0x3A give 5 * 16 + 3 = 83.
    w = b0 * 16 + b1 / 16;
    return true;
  }

  bool SearchBudgetLeft(int& searched) {
    // Every byte read during one search counts, the first included. Once the budget is exceeded
    // the block ends with this text.
    if (++searched <= ctx_.limits.maxSearchBytes) return true;
    error_ = QStringLiteral("No frame from the recorder in %1 bytes").arg(ctx_.limits.maxSearchBytes);
    return false;
  }

  // Generation 0: two small sync words in a row. A second word that is too
  // large restarts the search at its last byte.
  bool FindFrameGen0() {
    int searched = 0;
    uint8_t b0 = 0, b1 = 0;
    if (!Next(b0) || !SearchBudgetLeft(searched)) return false;
    for (;;) {
      if (!Next(b1) || !SearchBudgetLeft(searched)) return false;
      // Slides one byte at a time while the candidate is too large. With limit 128, bytes 0x08
      // 0x10 give 129 and slide on, while 0x08 0x00 gives 128 and pass.
      while (b0 * 16 + b1 / 16 > spec_.firstSyncLimit) {
        b0 = b1;
        if (!Next(b1) || !SearchBudgetLeft(searched)) return false;
      }
      uint8_t c0 = 0, c1 = 0;
      if (!Next(c0) || !SearchBudgetLeft(searched)) return false;
      if (!Next(c1) || !SearchBudgetLeft(searched)) return false;
      if (c0 * 16 + c1 / 16 <= kSecondSyncLimit) return true;
      // The rejected second word's last byte starts the next candidate, and the next b1 read
      // completes it.
      b0 = c1;
    }
  }

  // Generation 1: the first small word is taken as the sync word.
  bool FindFrameGen1() {
    int searched = 0;
    uint8_t b0 = 0, b1 = 0;
    if (!Next(b0) || !SearchBudgetLeft(searched)) return false;
    for (;;) {
      if (!Next(b1) || !SearchBudgetLeft(searched)) return false;
      if (b0 * 16 + b1 / 16 <= spec_.firstSyncLimit) return true;
      b0 = b1;
    }
  }

  // Generation 2: the byte "o". While waiting, PicData asks the recorder to
  // send again ("B") after each failed read, a bounded number of times.
  bool FindFrameGen2() {
    int searched = 0;
    int failures = 0;
    for (;;) {
      uint8_t b = 0;
      // Only successful reads count against the search budget, and only failed reads count against
      // maxResends. A reader without guardedStart gives up at its first timeout.
      if (ctx_.port.ReadByte(b, ctx_.limits.byteTimeoutMs)) {
        if (b == kFrameStartGen2) return true;
        if (!SearchBudgetLeft(searched)) return false;
        continue;
      }
      error_ = ctx_.port.ErrorText();
      if (!spec_.guardedStart || ++failures > ctx_.limits.maxResends) return false;
      ctx_.port.WriteString("B");
    }
  }

  void Store(int ch, int value, int index) {
    // Words are at most 4095, so an inverted value lies between 1 and 4096 and always fits in 16
    // bits.
    const auto stored = static_cast<uint16_t>(value);
    frame_.values[ch] = stored;
    if (ch == kT) frame_.hasAux = true;
    ctx_.leads[kRecorderChannels[ch]][index] = stored;
    // Channels marked afterCheck are plotted later by FinishFrame from the buffer, so they show
    // the spike-checked value.
    if (spec_.pixels && !spec_.pixels->afterCheck[ch]) Plot(ch, stored, index);
  }

  void StoreSlot(const Slot& slot, int w, int index) {
    if (slot.channel == kUnused) return;
    if (slot.channel == kBattery) {
      frame_.batteryWord = w;
      // The battery level changes as soon as its word arrives, even if the rest of the frame then
      // fails.
      ctx_.state.BatteryLevel = BatteryLevelFromWord(w);
      return;
    }
    Store(slot.channel, slot.inverted ? static_cast<uint16_t>(4096 - w) : w, index);
  }

  void Plot(int ch, uint16_t value, int index) {
    if (!ctx_.sink) return;
    const int y = value / 5 + spec_.pixels->row[ch] * ctx_.state.LiveRowHeight;
    // x is index / 3, so three consecutive samples share one pixel column.
    ctx_.sink->PlotPixel(index / 3, y, spec_.pixels->colour[ch]);
  }

  void PlotFromBuffer(int ch, int index) { Plot(ch, ctx_.leads[kRecorderChannels[ch]][index], index); }

  // A frame body of two-byte words, one a slot.
  bool ReadWords(std::span<const Slot> body, int index) {
    for (const Slot& slot : body) {
      int w = 0;
      if (!NextWord(w)) return false;
      StoreSlot(slot, w, index);
    }
    return true;
  }

  bool ReadFrame(int index) {
    switch (spec_.generation) {
      case 0:
        return FindFrameGen0() && ReadWords(kGen0Body, index);
      case 1:
        return FindFrameGen1() && ReadWords(kGen1Body, index);
      default:
        if (!FindFrameGen2()) return false;
        // Each pair is three bytes split into two 12-bit values. Bytes 0x12 0x34 0x56 give 0x123 =
        // 291 and 0x456 = 1110. With the "o", the frame comes to 13 bytes.
        for (size_t pair = 0; pair < 4; ++pair) {
          uint8_t b0 = 0, b1 = 0, b2 = 0;
          if (!Next(b0) || !Next(b1) || !Next(b2)) return false;
          StoreSlot(kGen2Body[2 * pair], b0 * 16 + b1 / 16, index);
          StoreSlot(kGen2Body[2 * pair + 1], (b1 & 0x0F) * 256 + b2, index);
        }
        return true;
    }
  }

  void FinishFrame(int index) {
    // The label is updated once per block, at the spec's battery index. Readers with -1 never
    // reach that index, because indices start at 0.
    if (index == spec_.batteryIndex && ctx_.sink)
      ctx_.sink->ShowBattery(MakeBatteryLabel(ctx_.state.BatteryLevel, spec_.batteryLowerLimit,
                                              ctx_.decimalSeparator));
    CheckForSpikes(ctx_.leads, index, ctx_.spikeLimits);
    if (spec_.pixels) {
      static constexpr int kLateOrder[9] = {kV2, kV1, kT, kD1, kD2, kV3, kV4, kV5, kV6};
      for (int ch : kLateOrder)
        if (spec_.pixels->afterCheck[ch]) PlotFromBuffer(ch, index);
    } else if (ctx_.sink) {
      ctx_.sink->FrameDecoded(index);
    }
  }

  const ReaderSpec& spec_;
  FrameReaderContext& ctx_;
  RecorderFrame frame_;
  QString error_;
};

}  // namespace

FrameReaderKind ChooseFrameReader(int ecgType, bool pixelMode) {
  // Any other ecgType, negative included, selects a generation-2 reader.
  if (ecgType == 0) return pixelMode ? FrameReaderKind::PixOudeData : FrameReaderKind::OudeData;
  if (ecgType == 1) return pixelMode ? FrameReaderKind::PixNieuweData : FrameReaderKind::NieuweData;
  return pixelMode ? FrameReaderKind::PicxNieuweData : FrameReaderKind::PicData;
}

int BlockSamples(int ecgType) { return ecgType == 0 ? 225 : 300; }

int ReaderGeneration(FrameReaderKind kind) { return SpecOf(kind).generation; }

bool ReaderFillsPastBlock(FrameReaderKind kind) { return SpecOf(kind).fillsPastBlock; }

// Word 2048 gives 0, and smaller words give positive levels. Word 1700 gives 348 * 55 = 19140,
// which is about 9.3 V at 2048 per volt.
int32_t BatteryLevelFromWord(int word) { return (2048 - word) * 55; }

BatteryLabel MakeBatteryLabel(int32_t batteryLevel, int32_t lowerLimit,
                              const QString& decimalSeparator) {
  BatteryLabel label;
  // Integer division: 14335 gives 6 and is red, while 14336 gives 7 and is black.
  label.colour = batteryLevel / 2048 < 7 ? kColourRed : kColourBlack;
  if (batteryLevel <= lowerLimit || batteryLevel >= 24576) {
    label.text = QStringLiteral("? VOLT");
    return label;
  }
  // The level lies between 4 V and 12 V here, so it is positive.
  label.text = BatteryVoltText(batteryLevel, 2048, decimalSeparator);
  return label;
}

QString BatteryVoltText(int64_t numerator, int64_t denominator, const QString& decimalSeparator) {
  // In tenths of a volt; from 10 V on two significant digits leave whole volts.
  int64_t tenths = (numerator * 10 + denominator / 2) / denominator;
  // From 10 V on, whole volts are rounded instead. 21400 / 2048 (10.45) first gives 104 tenths and
  // is then recomputed as 10 * 10, shown as "10.0 VOLT".
  if (tenths >= 100) tenths = (numerator + denominator / 2) / denominator * 10;
  return QString::number(tenths / 10) + decimalSeparator + QString::number(tenths % 10) +
         QStringLiteral(" VOLT");
}

SpikeLimits SpikeLimitsOf(const RecordingWindowProfile& p) {
  const int o = p.spikeLimitOthers;
  // V1 .. V5 share one limit. firstIndex is raised to at least 2 so that index - 2 always exists.
  return {{p.spikeLimitI, o, o, o, o, o, o, p.spikeLimitV6, p.spikeLimitAux}, std::max(p.spikeCheckFrom, 2)};
}

void CheckForSpikes(LeadBufferSet& leads, int index, const SpikeLimits& limits) {
  // Repeating the floor here also protects callers that build SpikeLimits by hand.
  if (index < std::max(limits.firstIndex, 2)) return;
  for (size_t ch = 0; ch < kRecorderChannels.size(); ++ch) {
    LeadSamples& x = leads[kRecorderChannels[ch]];
    // The replacement is the previous sample, which the previous frame's call has already checked
    // when frames arrive in order.
    if (std::abs(int(x[index]) - int(x[index - 2])) > limits.limit[ch]) x[index] = x[index - 1];
  }
}

ReadResult ReadFrames(FrameReaderKind kind, FrameReaderContext& ctx, int start, int count) {
  BlockReader reader(SpecOf(kind), ctx);
  return reader.Run(start, count);
}

ReadResult OudeData(FrameReaderContext& ctx, int start, int count) {
  return ReadFrames(FrameReaderKind::OudeData, ctx, start, count);
}
ReadResult PixOudeData(FrameReaderContext& ctx, int start, int count) {
  return ReadFrames(FrameReaderKind::PixOudeData, ctx, start, count);
}
ReadResult NieuweData(FrameReaderContext& ctx, int start, int count) {
  return ReadFrames(FrameReaderKind::NieuweData, ctx, start, count);
}
ReadResult PixNieuweData(FrameReaderContext& ctx, int start, int count) {
  return ReadFrames(FrameReaderKind::PixNieuweData, ctx, start, count);
}
ReadResult PicData(FrameReaderContext& ctx, int start, int count) {
  return ReadFrames(FrameReaderKind::PicData, ctx, start, count);
}
ReadResult PicxNieuweData(FrameReaderContext& ctx, int start, int count) {
  return ReadFrames(FrameReaderKind::PicxNieuweData, ctx, start, count);
}

}  // namespace vantrel
