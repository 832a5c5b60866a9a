/*
 * Checks the recorder frame readers. A Harness feeds a scripted ByteSource into ReadFrames, then
 * the test inspects the lead buffers, the decoder state and the bytes written back. Frames are
 * encoded from TestFrame values, so each stored sample can be matched with the frame number it
 * should hold. RunTable runs one generation's scenarios, and FrameLayout checks hand-written
 * bytes. Further tests cover blocks in a row, the buffer range, the spike check, the battery level
 * and label, and the FrameSink calls for live drawing and pixel plotting.
 */
#include "acquisition/frame_decoders.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/support/recorder_simulator.h"

namespace vantrel {
namespace {

// Frame k of a test stream: every channel distinct, neighbouring frames one
// count apart (the spike check leaves them alone).
RecorderFrame TestFrame(int k, int batteryWord = 1700) {
  RecorderFrame f;
  f.hasAux = true;
  f.batteryWord = batteryWord;
  // Channel ch of frame k holds 1000 + 150 × ch + k. Frame 3 gives 1003, 1153, … up to 2053 for
  // channels 0 to 7, and 403 for channel 8. Channels lie 150 apart, so a word stored in the wrong
  // lead shows.
  for (int ch = 0; ch < 8; ++ch) f.values[ch] = static_cast<uint16_t>(1000 + 150 * ch + k);
  f.values[8] = static_cast<uint16_t>(400 + k);
  return f;
}

std::vector<uint8_t> Frame(int gen, int k, int sync1 = 0, int sync2 = 0) {
  return EncodeRecorderFrame(gen, TestFrame(k), sync1, sync2);
}

// Two bytes of a word as the recorder sends it.
std::vector<uint8_t> Word(int w) { return {uint8_t(w >> 4), uint8_t(((w & 15) << 4) | 0x0F)}; }

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Frames from up to from + count - 1 are placed back to back, so stream position k holds
// TestFrame(from + k).
std::vector<uint8_t> Frames(int gen, int from, int count) {
  std::vector<uint8_t> out;
  for (int k = from; k < from + count; ++k) {
    const auto f = Frame(gen, k);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

// The nine stored channels at one index, as a frame (T only where the
// generation carries it).
std::array<uint16_t, 9> StoredAt(const LeadBufferSet& leads, int index) {
  std::array<uint16_t, 9> v{};
  // kRecorderChannels gives the lead of each frame channel. The result therefore lines up with
  // TestFrame(k).values.
  for (int ch = 0; ch < 9; ++ch) v[ch] = leads[kRecorderChannels[ch]][index];
  return v;
}

// For generation 2 and above, channel 8 is expected to hold whatever the buffer holds. Only the
// eight carried channels can then differ.
std::array<uint16_t, 9> Expected(int gen, int k, const LeadBufferSet& leads, int index) {
  std::array<uint16_t, 9> v = TestFrame(k).values;
  if (gen >= 2) v[8] = leads[kLeadAux][index];  // not carried: left as it was
  return v;
}

struct Harness {
  // ctx is given the harness's port, buffers and state, so a test can inspect them directly after
  // a read. leads is allocated before ctx is made from it.
  explicit Harness(FrameReaderKind k) : kind(k) {
    leads = std::make_unique<LeadBufferSet>();
    ctx = std::make_unique<FrameReaderContext>(port, *leads, state);
    ctx->limits.byteTimeoutMs = 5;
  }
  ReadResult Read(int start, int count) { return ReadFrames(kind, *ctx, start, count); }

  FrameReaderKind kind;
  ByteSource port;
  DecoderState state;
  std::unique_ptr<LeadBufferSet> leads;
  std::unique_ptr<FrameReaderContext> ctx;
};

// One scenario of a generation's table: what the recorder sends, which
// reader reads how many frames, and what must come of it.
struct StreamCase {
  const char* name;
  FrameReaderKind reader;
  std::function<void(ByteSource&)> feed;
  int count;                    // block size handed to the reader
  bool ok;
  const char* error;            // expected text when !ok
  std::vector<int> frames;      // test frame numbers expected at indices 0, 1, ...
  std::string written;          // what the reader sent to the recorder
};

// Each case gets a fresh Harness, and every read starts at index 0.
void RunTable(int gen, const std::vector<StreamCase>& cases) {
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.reader);
    c.feed(h.port);
    const ReadResult r = h.Read(0, c.count);
    EXPECT_EQ(r.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(r.error, QString::fromLatin1(c.error));
    }
    // lastIndex is the last index filled, so a case that expects no frame expects -1.
    EXPECT_EQ(r.lastIndex, static_cast<int>(c.frames.size()) - 1);
    for (size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(StoredAt(*h.leads, int(i)), Expected(gen, c.frames[i], *h.leads, int(i))) << "index " << i;
    // The written bytes are compared whole. A reader that sends an extra B, or none where one is
    // expected, fails the case.
    EXPECT_EQ(h.port.Written(), c.written);
  }
}

// --- exact byte layout, written out by hand ------------------------------

TEST(FrameLayout, EachGenerationStoresItsWordsInTheRightLeads) {
  struct Case {
    const char* what;
    FrameReaderKind kind;
    std::vector<uint8_t> bytes;
    int index;                                  // read from index to index
    std::optional<int> auxBefore;               // the auxiliary lead's sample there before the read
    std::vector<std::pair<int, int>> expected;  // lead, stored sample
    int battery;
  };
  // The words of generations 0 and 1 put 0x111 .. 0x666 in V1 .. V6 and
  // 0x777 in T, whatever order they come in.
  const auto PlusChestLeadsAndT = [](std::vector<std::pair<int, int>> leads) {
    leads.insert(leads.end(), {{kLeadV1, 0x111},
                               {kLeadV2, 0x222},
                               {kLeadV3, 0x333},
                               {kLeadV4, 0x444},
                               {kLeadV5, 0x555},
                               {kLeadV6, 0x666},
                               {kLeadAux, 0x777}});
    return leads;
  };
  // Each byte string holds exactly one frame. In generation 0, words 999, 998, 997 and 996 land in
  // no lead, and the derived leads must stay 0. The battery level is (2048 - word) × 55, for
  // example (2048 - 1800) × 55 = 13640.
  const Case cases[] = {
      {"generation 0: sync words 5 and 100, then words 3..16",
       FrameReaderKind::OudeData,
       Cat({Word(5), Word(100), Word(0x123), Word(0), Word(999), Word(0x222), Word(0x444), Word(0x111), Word(0x555),
            Word(0x333), Word(998), Word(997), Word(0x666), Word(996), Word(1800), Word(0x777)}),
       0,
       std::nullopt,
       PlusChestLeadsAndT({{kLeadI, 4096 - 0x123},
                           {kLeadII, 4096},  // w = 0 stores 4096
                           {kLeadIII, 0},
                           {kLeadAVR, 0},
                           {kLeadAVL, 0},
                           {kLeadAVF, 0}}),
       (2048 - 1800) * 55},
      // The low nibble of the sync word's second byte is ignored.
      {"generation 1: sync word 64, then words 2..12",
       FrameReaderKind::NieuweData,
       Cat({{0x04, 0x0A}, Word(0x123), Word(0x456), Word(0x555), Word(1900), Word(0x333), Word(0x444), Word(0x222),
            Word(0x666), Word(0x111), Word(0x777), Word(5)}),
       0,
       std::nullopt,
       PlusChestLeadsAndT({{kLeadI, 4096 - 0x123}, {kLeadII, 4096 - 0x456}}),
       (2048 - 1900) * 55},
      {"generation 2: \"o\" and four pairs; D1, D2 as sent, the V leads inverted, T untouched",
       FrameReaderKind::PicData,
       {0x6F, 0x12, 0x34, 0x56, 0x44, 0x46, 0x66, 0x55, 0x53, 0x33, 0x22, 0x21, 0x11},
       1,
       77,
       {{kLeadI, 0x123},
        {kLeadII, 0x456},
        {kLeadV4, 4096 - 0x444},
        {kLeadV6, 4096 - 0x666},
        {kLeadV5, 4096 - 0x555},
        {kLeadV3, 4096 - 0x333},
        {kLeadV2, 4096 - 0x222},
        {kLeadV1, 4096 - 0x111},
        {kLeadAux, 77}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(c.kind);
    // Only the generation 2 case presets T. Finding 77 afterwards shows that the read left T
    // alone.
    if (c.auxBefore) (*h.leads)[kLeadAux][c.index] = *c.auxBefore;
    h.port.Push(c.bytes);
    // The count equals the index. Readers that fill start..start+count get 0 and read index 0
    // only; PicData, which fills start..start+count-1, gets 1 and reads index 1 only.
    const ReadResult r = h.Read(c.index, c.index);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    for (const auto& [lead, sample] : c.expected) EXPECT_EQ((*h.leads)[lead][c.index], sample) << "lead " << lead;
    // The generation 2 case expects 0, since it carries no battery word.
    EXPECT_EQ(h.state.BatteryLevel, c.battery);
  }
}

// --- one table per generation ------------------------------------------

TEST(FrameReaders, Generation0) {
  const int g = 0;
  // OudeData with count 3 fills indices 0 to 3, four frames, because it fills one index past the
  // block.
  RunTable(g, {
      {"clean frames fill start..start+count", FrameReaderKind::OudeData,
       [](ByteSource& s) { s.Push(Frames(0, 0, 4)); }, 3, true, "", {0, 1, 2, 3}, ""},
      {"junk before the frame is skipped", FrameReaderKind::OudeData,
       [](ByteSource& s) { s.Push(Cat({{0x90, 0xFF, 0x23, 0x41, 0x99}, Frames(0, 0, 2)})); }, 1,
       true, "", {0, 1}, ""},
      {"second sync word too large: search resumes at its last byte", FrameReaderKind::OudeData,
       [](ByteSource& s) {
         // 0x01 0x00 is a first word of 16; 0x50 and the true frame's first
         // byte 0x00 form a second word of 1280, so the search goes on from
         // that 0x00 and finds the frame.
         s.Push(Cat({{0x01, 0x00, 0x50}, Frames(0, 0, 2)}));
       },
       1, true, "", {0, 1}, ""},
      {"pixel mode needs a first sync word of 32 or less", FrameReaderKind::PixOudeData,
       [](ByteSource& s) {
         // A frame whose first sync word is 100 is skipped; its data bytes
         // are all large, so the next frame (sync 32) is the one found.
         s.Push(Cat({Frame(0, 5, 100), Frame(0, 0, 32), Frame(0, 1)}));
       },
       1, true, "", {0, 1}, ""},
      {"normal mode takes a first sync word of 128", FrameReaderKind::OudeData,
       [](ByteSource& s) { s.Push(Cat({Frame(0, 0, 128, 128), Frame(0, 1, 100)})); }, 1, true, "",
       {0, 1}, ""},
      {"failure inside a frame body keeps the frames before", FrameReaderKind::OudeData,
       [](ByteSource& s) {
         // Two whole frames arrive, then ten bytes of frame 2 and a timeout. Indices 0 and 1 are
         // kept, and the block of five fails with Timeout.
         s.Push(Frames(0, 0, 2));
         auto f = Frame(0, 2);
         s.Push(std::vector<uint8_t>(f.begin(), f.begin() + 10));
         s.PushTimeout();
       },
       5, false, "Timeout", {0, 1}, ""},
      {"a port error ends the block with the port's text", FrameReaderKind::OudeData,
       [](ByteSource& s) {
         // The port's error text is passed through unchanged as the read's error.
         s.Push(Frames(0, 0, 1));
         s.PushFailure("/dev/ttyS0: Input/output error");
       },
       5, false, "/dev/ttyS0: Input/output error", {0}, ""},
      {"endless junk ends the block", FrameReaderKind::OudeData,
       [](ByteSource& s) { s.Push(std::vector<uint8_t>(20000, 0xA5)); }, 5, false,
       "No frame from the recorder in 4096 bytes", {}, ""},
  });
}

TEST(FrameReaders, Generation1) {
  const int g = 1;
  RunTable(g, {
      {"clean frames fill start..start+count", FrameReaderKind::NieuweData,
       [](ByteSource& s) { s.Push(Frames(1, 0, 3)); }, 2, true, "", {0, 1, 2}, ""},
      {"junk before the frame is skipped", FrameReaderKind::NieuweData,
       [](ByteSource& s) { s.Push(Cat({{0x77, 0x66, 0x55, 0x44, 0x33}, Frames(1, 0, 2)})); }, 1,
       true, "", {0, 1}, ""},
      {"a cut frame is lost and the next one found", FrameReaderKind::NieuweData,
       [](ByteSource& s) {
         // Frame 9 comes without its first six bytes, that is its sync word and two data words.
         // The rest of it is lost, and frames 0 and 1 land at 0 and 1.
         auto f = Frame(1, 9);
         s.Push(Cat({std::vector<uint8_t>(f.begin() + 6, f.end()), Frames(1, 0, 2)}));
       },
       1, true, "", {0, 1}, ""},
      {"failure inside a frame body keeps the frames before", FrameReaderKind::PixNieuweData,
       [](ByteSource& s) {
         // Frames 0 to 2 arrive whole, then five bytes of frame 3 and a timeout, so lastIndex
         // stays 2.
         s.Push(Frames(1, 0, 3));
         auto f = Frame(1, 3);
         s.Push(std::vector<uint8_t>(f.begin(), f.begin() + 5));
         s.PushTimeout();
       },
       4, false, "Timeout", {0, 1, 2}, ""},
      {"silence before any frame", FrameReaderKind::NieuweData, [](ByteSource&) {}, 3, false,
       "Timeout", {}, ""},
      {"endless junk ends the block", FrameReaderKind::PixNieuweData,
       [](ByteSource& s) { s.Push(std::vector<uint8_t>(20000, 0x5A)); }, 5, false,
       "No frame from the recorder in 4096 bytes", {}, ""},
  });
}

TEST(FrameReaders, Generation1TakesAnyWordOf64OrLessAsTheFrameStart) {
  // Out of step by one word: the decoder takes the data word 50 for the sync
  // word and stores the following words shifted; nothing else checks.
  Harness h(FrameReaderKind::NieuweData);
  auto f = Frame(1, 0);
  // Word(50) is the bytes 0x03 and 0x2F. The first is 50 >> 4 = 3; the second has the low four
  // bits, 2, in its high nibble and 0x0F below.
  h.port.Push(Cat({Word(50), std::vector<uint8_t>(f.begin() + 2, f.end())}));
  const ReadResult r = h.Read(0, 0);
  ASSERT_TRUE(r.ok);
  // With the sync word swapped for 50, every data word stays in its own place, so D1 reads as
  // usual.
  EXPECT_EQ((*h.leads)[kLeadI][0], TestFrame(0).values[0]);
  Harness shifted(FrameReaderKind::NieuweData);
  // Word 60 is taken as D1, and every word after it moves one lead on.
  shifted.port.Push(Cat({Word(50), Word(60), std::vector<uint8_t>(f.begin() + 2, f.end())}));
  ASSERT_TRUE(shifted.Read(0, 0).ok);
  EXPECT_EQ((*shifted.leads)[kLeadII][0], TestFrame(0).values[0]) << "D1's word stored as D2";
}

TEST(FrameReaders, Generation2) {
  const int g = 2;
  // With count 3, PicData yields three frames and PicxNieuweData four.
  RunTable(g, {
      {"PicData fills start..start+count-1", FrameReaderKind::PicData,
       [](ByteSource& s) { s.Push(Frames(2, 0, 4)); }, 3, true, "", {0, 1, 2}, ""},
      {"PicxNieuweData fills start..start+count", FrameReaderKind::PicxNieuweData,
       [](ByteSource& s) { s.Push(Frames(2, 0, 4)); }, 3, true, "", {0, 1, 2, 3}, ""},
      {"junk before the frame start is skipped", FrameReaderKind::PicData,
       [](ByteSource& s) { s.Push(Cat({{0x6E, 0x00, 0xFF, 0x70}, Frames(2, 0, 2)})); }, 2, true, "",
       {0, 1}, ""},
      {"a damaged frame start loses that frame", FrameReaderKind::PicData,
       [](ByteSource& s) {
         auto bad = Frame(2, 9);
         // Replacing the "o" start byte with 0x6E makes frame 9 unrecognisable, so it is skipped.
         bad[0] = 0x6E;
         s.Push(Cat({bad, Frames(2, 0, 2)}));
       },
       2, true, "", {0, 1}, ""},
      {"PicData sends B after each failed read while waiting and goes on", FrameReaderKind::PicData,
       [](ByteSource& s) {
         // After frame 0, each of the two timeouts makes PicData send one B. The third read finds
         // frame 1, so exactly BB is written.
         s.Push(Frames(2, 0, 1));
         s.PushTimeout();
         s.PushTimeout();
         s.Push(Frames(2, 1, 1));
       },
       2, true, "", {0, 1}, "BB"},
      {"PicData gives up after three B without answer", FrameReaderKind::PicData,
       [](ByteSource& s) { s.Push(Frames(2, 0, 1)); }, 2, false, "Timeout", {0}, "BBB"},
      {"PicxNieuweData has no B: a failed wait ends the block", FrameReaderKind::PicxNieuweData,
       [](ByteSource& s) {
         // PicxNieuweData fails the block at the first timeout. Frames 1 and 2, pushed after it,
         // are never stored.
         s.Push(Frames(2, 0, 1));
         s.PushTimeout();
         s.Push(Frames(2, 1, 2));
       },
       2, false, "Timeout", {0}, ""},
      {"failure inside the 12 body bytes is an error, no B", FrameReaderKind::PicData,
       [](ByteSource& s) {
         // Seven bytes of frame 1 and a timeout fail the block without a B. Frames 2 and 3 stay
         // unread, and lastIndex is 0.
         s.Push(Frames(2, 0, 1));
         auto f = Frame(2, 1);
         s.Push(std::vector<uint8_t>(f.begin(), f.begin() + 7));
         s.PushTimeout();
         s.Push(Frames(2, 2, 2));
       },
       3, false, "Timeout", {0}, ""},
      {"endless junk ends the block", FrameReaderKind::PicData,
       [](ByteSource& s) { s.Push(std::vector<uint8_t>(20000, 0x6E)); }, 2, false,
       "No frame from the recorder in 4096 bytes", {}, ""},
  });
}

TEST(FrameReaders, AFailedReadInsideAFrameKeepsTheWordsAlreadyStored) {
  // Generation 0 stores each word as it arrives: D1, D2 (and V2, V4) of the
  // broken frame are in the buffers, V1 onwards is not.
  Harness h(FrameReaderKind::OudeData);
  h.port.Push(Frames(0, 0, 1));
  auto f = Frame(0, 1);
  h.port.Push(std::vector<uint8_t>(f.begin(), f.begin() + 14));  // sync, D1, D2, unused, V2, V4
  h.port.PushTimeout();
  const ReadResult r = h.Read(0, 5);
  EXPECT_FALSE(r.ok);
  // lastIndex counts whole frames only, so it stays 0 although index 1 holds part of frame 1.
  EXPECT_EQ(r.lastIndex, 0);
  EXPECT_EQ((*h.leads)[kLeadI][1], TestFrame(1).values[0]);
  EXPECT_EQ((*h.leads)[kLeadV4][1], TestFrame(1).values[5]);
  // V1 comes after the bytes received, so it keeps the buffer's initial 0.
  EXPECT_EQ((*h.leads)[kLeadV1][1], 0);
  // A failed frame leaves nothing read ahead, so the next block starts from the stream.
  EXPECT_FALSE(h.state.ahead.has_value());
}

// --- blocks in a row ------------------------------------------------------

TEST(FrameReaders, ConsecutiveBlocksDropNoFrameOfTheStream) {
  // The readers that fill one index past the block read the first frame of
  // the next block early; the next block keeps it there instead of reading a
  // newer frame over it, so 0..600 hold frames 0..600 in order.
  for (FrameReaderKind kind : {FrameReaderKind::OudeData, FrameReaderKind::PixOudeData,
                               FrameReaderKind::NieuweData, FrameReaderKind::PixNieuweData,
                               FrameReaderKind::PicxNieuweData, FrameReaderKind::PicData}) {
    const int gen = ReaderGeneration(kind);
    SCOPED_TRACE(gen);
    Harness h(kind);
    h.port.Push(Frames(gen, 0, 700));
    ASSERT_TRUE(h.Read(0, 300).ok);
    ASSERT_TRUE(h.Read(300, 300).ok);
    // For a reader that fills past the block, the second call at 300 keeps the frame already
    // stored at 300. Indices 0 to 600 then hold frames 0 to 600; the other readers fill 0 to 599.
    const int last = ReaderFillsPastBlock(kind) ? 600 : 599;
    for (int i = 0; i <= last; ++i)
      ASSERT_EQ(StoredAt(*h.leads, i), Expected(gen, i, *h.leads, i)) << "index " << i;
    // Only the frames stored were taken from the stream. For a fill-past reader that is 601 frames
    // of the 700 pushed.
    EXPECT_EQ(h.port.BytesRead(), size_t(FrameBytes(gen) * (last + 1)));
  }
}

TEST(FrameReaders, ABlockThatStartsElsewhereTakesTheFrameReadAheadFirst) {
  // The preview reads every block at 0: frame 300 of the first call becomes
  // sample 0 of the second.
  Harness h(FrameReaderKind::NieuweData);
  h.port.Push(Frames(1, 0, 700));
  ASSERT_TRUE(h.Read(0, 300).ok);
  ASSERT_TRUE(h.Read(0, 300).ok);
  // Index i holds frame 300 + i for i from 0 to 300, so the frame read ahead became sample 0.
  for (int i = 0; i <= 300; ++i) ASSERT_EQ(StoredAt(*h.leads, i), Expected(1, 300 + i, *h.leads, i));
}

TEST(FrameReaders, AFailedBlockIsReadAgainFromTheStream) {
  Harness h(FrameReaderKind::NieuweData);
  h.port.Push(Frames(1, 0, 5));
  h.port.PushTimeout();
  h.port.Push(Frames(1, 5, 10));
  EXPECT_FALSE(h.Read(0, 9).ok);
  const ReadResult again = h.Read(0, 9);
  ASSERT_TRUE(again.ok);
  // The retry starts again at index 0 and stores frames 5 to 14. Frames 0 to 4 of the failed block
  // are not reused.
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(StoredAt(*h.leads, i), Expected(1, 5 + i, *h.leads, i));
}

TEST(FrameReaders, BlocksOutsideTheLeadBuffersAreRefused) {
  Harness h(FrameReaderKind::NieuweData);
  // NieuweData would fill 2701 to 3001 and is refused. A negative start is refused as well.
  EXPECT_THROW(h.Read(2701, 300), RangeError);
  EXPECT_THROW(h.Read(-1, 3), RangeError);
  Harness pic(FrameReaderKind::PicData);
  pic.port.Push(Frames(2, 0, 300));
  // PicData stops at 3000 and is accepted, so 3000 is the last index the buffers take.
  EXPECT_TRUE(pic.Read(2701, 300).ok);  // fills 2701..3000
}

TEST(FrameReaders, ChoiceBySettings) {
  // The first argument picks the generation and the second pixel mode. Generation 5 with pixel
  // mode still gives PicxNieuweData.
  EXPECT_EQ(ChooseFrameReader(0, false), FrameReaderKind::OudeData);
  EXPECT_EQ(ChooseFrameReader(0, true), FrameReaderKind::PixOudeData);
  EXPECT_EQ(ChooseFrameReader(1, false), FrameReaderKind::NieuweData);
  EXPECT_EQ(ChooseFrameReader(1, true), FrameReaderKind::PixNieuweData);
  EXPECT_EQ(ChooseFrameReader(2, false), FrameReaderKind::PicData);
  EXPECT_EQ(ChooseFrameReader(5, true), FrameReaderKind::PicxNieuweData);
  // A block is 225 samples for generation 0 and 300 for generations 1 and 2.
  EXPECT_EQ(BlockSamples(0), 225);
  EXPECT_EQ(BlockSamples(1), 300);
  EXPECT_EQ(BlockSamples(2), 300);
}

// --- spike check ------------------------------------------------------------

TEST(SpikeCheck, ReplacesAJumpOverTheLimitFromTwoSamplesBackWithThePreviousSample) {
  struct Case {
    const char* name;
    int lead;
    int index;
    int before2, before1, value;
    int expected;
  };
  // The limits are 800 for the V leads and D2, 700 for D1 and 600 for T. Take V1 at 1000, 1100,
  // 1801: 1801 - 1000 = 801 is over 800, so 1100 is kept. In the two-back case, 1850 - 1000 = 850
  // is over 800, so 1900 is kept.
  const Case cases[] = {
      {"V1 up by exactly 800 stays", kLeadV1, 10, 1000, 1100, 1800, 1800},
      {"V1 up by 801 takes the previous sample", kLeadV1, 10, 1000, 1100, 1801, 1100},
      {"V6 down by 801", kLeadV6, 10, 2000, 1900, 1199, 1900},
      {"D1 limit is 700", kLeadI, 10, 2000, 2000, 2701, 2000},
      {"D1 700 stays", kLeadI, 10, 2000, 2000, 2700, 2700},
      {"D2 limit is 800", kLeadII, 10, 2000, 2000, 2800, 2800},
      {"T limit is 600", kLeadAux, 10, 400, 410, 1001, 410},
      {"T 600 stays", kLeadAux, 10, 400, 410, 1000, 1000},
      {"compared with two back, not one back", kLeadV3, 10, 1000, 1900, 1850, 1900},
      {"index 3 is left alone", kLeadV1, 3, 0, 0, 4000, 4000},
      {"index 4 is checked", kLeadV1, 4, 0, 0, 4000, 0},
      {"the derived leads are not checked", kLeadIII, 10, 0, 0, 4000, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto leads = std::make_unique<LeadBufferSet>();
    (*leads)[c.lead][c.index - 2] = uint16_t(c.before2);
    (*leads)[c.lead][c.index - 1] = uint16_t(c.before1);
    (*leads)[c.lead][c.index] = uint16_t(c.value);
    // Only the sample at c.index is checked and possibly replaced.
    CheckForSpikes(*leads, c.index);
    EXPECT_EQ((*leads)[c.lead][c.index], c.expected);
  }
}

TEST(SpikeCheck, RunsAfterEveryFrameOfEveryReader) {
  for (FrameReaderKind kind : {FrameReaderKind::OudeData, FrameReaderKind::PixOudeData,
                               FrameReaderKind::NieuweData, FrameReaderKind::PixNieuweData,
                               FrameReaderKind::PicData, FrameReaderKind::PicxNieuweData}) {
    const int gen = ReaderGeneration(kind);
    Harness h(kind);
    std::vector<uint8_t> bytes;
    for (int k = 0; k < 8; ++k) {
      RecorderFrame f = TestFrame(k);
      if (k == 6) f.values[2] = 3000;  // V1 jumps by ~2000 at index 6
      const auto b = EncodeRecorderFrame(gen, f);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    h.port.Push(bytes);
    // Eight frames are pushed and the count is 7. PicData fills 0 to 6 and the fill-past readers
    // fill 0 to 7.
    ASSERT_TRUE(h.Read(0, 7).ok);
    // Frame 4's V1 is 1000 + 300 + 4 = 1304, and 3000 - 1304 = 1696 is over 800. Index 6 therefore
    // takes frame 5's V1, the previous sample.
    EXPECT_EQ((*h.leads)[kLeadV1][6], TestFrame(5).values[2]) << static_cast<int>(kind);
  }
}

// --- battery ---------------------------------------------------------------

TEST(Battery, LevelLabelAndColour) {
  struct Case {
    int word;
    int lowerLimit;
    QString separator;
    int32_t level;
    const char* text;
    uint32_t colour;
  };
  // The level is (2048 - word) × 55: 2049 gives -55, and 1899 gives 149 × 55 = 8195. The label is
  // "? VOLT" when the level is below the lower limit, so 8195 passes 8192 but not 8196 or 10240.
  // The separator is used as the decimal mark. Word 1787 (14355) is black and 1788 (14300) red.
  const Case cases[] = {
      {2048, 8192, ".", 0, "? VOLT", kColourRed},
      {2049, 8192, ".", -55, "? VOLT", kColourRed},
      {1787, 8192, ".", 14355, "7.0 VOLT", kColourBlack},  // 7.01 V
      {1788, 8192, ".", 14300, "7.0 VOLT", kColourRed},    // 6.98 V
      {1900, 8192, ".", 8140, "? VOLT", kColourRed},
      {1900, 8196, ".", 8140, "? VOLT", kColourRed},
      {1900, 10240, ".", 8140, "? VOLT", kColourRed},
      {1899, 8192, ".", 8195, "4.0 VOLT", kColourRed},  // OudeData
      {1899, 8196, ".", 8195, "? VOLT", kColourRed},    // PixOudeData
      {1899, 10240, ".", 8195, "? VOLT", kColourRed},   // NieuweData
      {1768, 8192, ".", 15400, "7.5 VOLT", kColourBlack},  // 7.52 V
      {1661, 8192, ",", 21285, "10,0 VOLT", kColourBlack}, // 10.39 V: two significant digits
      {1603, 8192, ".", 24475, "12.0 VOLT", kColourBlack},  // 11.95 V
      {1601, 8192, ".", 24585, "? VOLT", kColourBlack},     // 24576 and above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const int32_t level = BatteryLevelFromWord(c.word);
    EXPECT_EQ(level, c.level);
    const BatteryLabel label = MakeBatteryLabel(level, c.lowerLimit, c.separator);
    EXPECT_EQ(label.text, QString::fromLatin1(c.text));
    EXPECT_EQ(label.colour, c.colour);
  }
}

// Records every FrameSink call, so the tests can compare what a reader reported and in which
// order.
struct RecordingSink : FrameSink {
  struct Pixel {
    int x, y;
    uint32_t colour;
    bool operator==(const Pixel&) const = default;
  };
  void FrameDecoded(int index) override { decoded.push_back(index); }
  void EraseStrip(int xFrom, int xTo, int yTo) override { erased.push_back({xFrom, xTo, yTo}); }
  void PlotPixel(int x, int y, uint32_t colour) override { pixels.push_back({x, y, colour}); }
  void ShowBattery(const BatteryLabel& label) override {
    batteryTexts.push_back(label.text);
    batteryIndexCount++;
  }
  std::vector<int> decoded;
  std::vector<std::array<int, 3>> erased;
  std::vector<Pixel> pixels;
  QStringList batteryTexts;
  int batteryIndexCount = 0;
};

TEST(Battery, EachReaderShowsTheLabelOnceAtItsOwnIndexWithItsOwnLimit) {
  struct Case {
    FrameReaderKind kind;
    int count;
    int labelIndex;
    const char* text;  // for battery word 1899 (8195)
  };
  // The label index differs by reader: 200, 101 and 100. With word 1899, whose level is 8195, only
  // OudeData's lower limit lets the level show as 4.0 VOLT.
  const Case cases[] = {
      {FrameReaderKind::OudeData, 225, 200, "4.0 VOLT"},
      {FrameReaderKind::PixOudeData, 225, 101, "? VOLT"},
      {FrameReaderKind::NieuweData, 300, 100, "? VOLT"},
      {FrameReaderKind::PixNieuweData, 300, 100, "? VOLT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const int gen = ReaderGeneration(c.kind);
    Harness h(c.kind);
    RecordingSink sink;
    h.ctx->sink = &sink;
    std::vector<uint8_t> bytes;
    // Frames 0 to count are pushed, one per index the read fills.
    for (int k = 0; k <= c.count; ++k) {
      // The word changes after the label index: the label shows the frame at it.
      const auto b = EncodeRecorderFrame(gen, TestFrame(k, k <= c.labelIndex ? 1899 : 1700));
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    h.port.Push(bytes);
    ASSERT_TRUE(h.Read(0, c.count).ok);
    EXPECT_EQ(sink.batteryTexts, QStringList{QString::fromLatin1(c.text)});
    // BatteryLevel follows the last frame read, with word 1700, not the frame the label showed.
    EXPECT_EQ(h.state.BatteryLevel, BatteryLevelFromWord(1700));
  }
  // Generation 2 carries no battery.
  Harness pic(FrameReaderKind::PicData);
  RecordingSink sink;
  pic.ctx->sink = &sink;
  pic.port.Push(Frames(2, 0, 300));
  ASSERT_TRUE(pic.Read(0, 300).ok);
  EXPECT_TRUE(sink.batteryTexts.isEmpty());
}

// --- drawing hooks ------------------------------------------------------------

TEST(FrameReaders, NormalReadersHandEveryIndexToTheLiveDrawingAfterTheSpikeCheck) {
  Harness h(FrameReaderKind::PicData);
  RecordingSink sink;
  h.ctx->sink = &sink;
  h.port.Push(Frames(2, 0, 10));
  // Start 3 with count 5 fills 3 to 7. FrameDecoded reports each index once, in order, and no
  // pixel is plotted.
  ASSERT_TRUE(h.Read(3, 5).ok);
  EXPECT_EQ(sink.decoded, (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_TRUE(sink.pixels.empty());
}

TEST(FrameReaders, PixelReadersPlotEveryLeadInItsRowAndColour) {
  // One frame at index 3 (x = 1, before the spike check's reach), screen
  // height 840.
  struct Case {
    FrameReaderKind kind;
    int rowHeight;
    std::array<int, 9> row;
    std::array<uint32_t, 9> colour;
    int eraseTo;
  };
  const uint32_t R = kColourRed, Y = kColourYellow, G = kColourGreen, O = kColourOlive,
                 K = kColourBlack;
  // Each row value is in row heights: a pixel's y is the stored value / 5 plus row × rowHeight.
  // PixOudeData's channel 0, at row -2 with row height 70, therefore plots 140 above value / 5.
  const Case cases[] = {
      {FrameReaderKind::PixOudeData, 70, {-2, -1, 0, 1, 2, 3, 2, 5, 6}, {R, R, R, Y, G, R, Y, G, R},
       (3 + 0 + 75) / 3},
      {FrameReaderKind::PixNieuweData, 60, {-2, -1, 0, 1, 2, 3, 4, 5, 6}, {R, R, R, O, G, R, O, G, K},
       1},
      {FrameReaderKind::PicxNieuweData, 60, {-3, -2, -2, -1, 0, 1, 2, 3, 11},
       {R, R, R, Y, G, R, Y, G, K}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const int gen = ReaderGeneration(c.kind);
    Harness h(c.kind);
    RecordingSink sink;
    h.ctx->sink = &sink;
    h.ctx->screenHeight = 840;
    (*h.leads)[kLeadAux][3] = 123;  // the test wave of generation 2
    h.port.Push(Frames(gen, 0, 1));
    // Start 3 with count 0 reads the single frame pushed into index 3.
    ASSERT_TRUE(h.Read(3, 0).ok);
    EXPECT_EQ(h.state.LiveRowHeight, c.rowHeight);
    ASSERT_EQ(sink.erased.size(), 1u);
    // One strip is erased, from column 1 to eraseTo and down to the screen height.
    EXPECT_EQ(sink.erased[0], (std::array<int, 3>{1, c.eraseTo, 840}));
    std::vector<RecordingSink::Pixel> expected;
    for (int ch = 0; ch < 9; ++ch) {
      const int value = (*h.leads)[kRecorderChannels[ch]][3];
      expected.push_back({1, value / 5 + c.row[ch] * c.rowHeight, c.colour[ch]});
    }
    ASSERT_EQ(sink.pixels.size(), 9u);
    for (const auto& p : expected)
      EXPECT_NE(std::find(sink.pixels.begin(), sink.pixels.end(), p), sink.pixels.end())
          << p.x << "," << p.y;
    // Pixel readers plot instead of reporting FrameDecoded.
    EXPECT_TRUE(sink.decoded.empty());
  }
}

TEST(FrameReaders, PicxNieuweDataPlotsV2V1AndTAfterTheSpikeCheck) {
  Harness h(FrameReaderKind::PicxNieuweData);
  RecordingSink sink;
  h.ctx->sink = &sink;
  h.ctx->screenHeight = 700;  // row height 50
  std::vector<uint8_t> bytes;
  for (int k = 0; k < 7; ++k) {
    RecorderFrame f = TestFrame(k);
    if (k == 6) {
      f.values[3] = 3500;  // V2 spike: plotted as the replaced value
      f.values[4] = 3500;  // V3 spike: plotted as received
    }
    const auto b = EncodeRecorderFrame(2, f);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  h.port.Push(bytes);
  ASSERT_TRUE(h.Read(0, 6).ok);
  // Seven frames with count 6 fill 0 to 6, so the last nine pixels are those of index 6, the frame
  // with the spikes.
  const std::vector<RecordingSink::Pixel> last(sink.pixels.end() - 9, sink.pixels.end());
  // V2 is channel 3: frame 5 holds 1000 + 450 + 5 = 1455, so its pixel lies at 1455 / 5 - 50 =
  // 241.
  const int v2 = TestFrame(5).values[3];
  EXPECT_EQ(last[6], (RecordingSink::Pixel{2, v2 / 5 - 50, kColourYellow}));  // V2 after the check
  EXPECT_EQ(last[5], (RecordingSink::Pixel{2, 3500 / 5, kColourGreen}));      // V3 before it
  // The V3 buffer holds the replaced value while its pixel showed 3500 / 5 = 700, so V3 is plotted
  // before the check.
  EXPECT_EQ((*h.leads)[kLeadV3][6], TestFrame(5).values[4]);
}

}  // namespace
}  // namespace vantrel
