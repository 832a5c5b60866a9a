#pragma once
// The byte layout of a recording file (*.ecg) and its codecs. A file is a
// sequence of 54988-byte records, one per 10 seconds, all numbers
// little-endian; the codecs here build and take apart those bytes explicitly,
// never by copying host structures. Reading and writing the files themselves
// is left to the loaders and writers, which all use this layout.

#include <array>
#include <cstdint>

#include <QByteArray>
#include <QByteArrayView>

#include "core/app_state.h"
#include "core/fixed_fields.h"

namespace vantrel {

// --- record layout ----------------------------------------------------------
constexpr int kEcgRecordSize = 54988;
constexpr int kRecordChannelCount = 9;                       // I, II, V1..V6, aux
constexpr int kChannelBlockSize = kRecordSamples * 2;        // 6000
constexpr int kChannelBlocksSize = kRecordChannelCount * kChannelBlockSize;  // 54000
constexpr int kRefPointCount = 7;
constexpr int kRefPointsOffset = 54000;
constexpr int kRefPointsSize = kRefPointCount * 4;           // 28
constexpr int kTextBlockOffset = 54028;
constexpr int kTextBlockSize = 960;

// Offsets within a text block.
constexpr int kPatientNameOffset = 0;
constexpr int kPatientFirstNameOffset = 30;
constexpr int kPatientBirthDateOffset = 50;
constexpr int kPatientNumberOffset = 60;
constexpr int kHeaderLinesOffset = 80;
// The part of a text block every reader needs: patient fields and lines 1..6.
constexpr int kRequiredHeaderLines = 6;
constexpr int kTextBlockRequiredSize = kHeaderLinesOffset + kRequiredHeaderLines * kHeaderLineWidth;  // 560

// A one-record file may end after header line 6.
constexpr int kShortRecordSize = kTextBlockOffset + kTextBlockRequiredSize;  // 54588
// Files below this size are refused by the loaders.
constexpr int kMinimumRecordingFileSize = 50000;

// --- the single-record file with one text block per language ----------------
constexpr int kMultilingualFileSize = 62668;
constexpr int kMultilingualTextBlockCount = 4;               // Dutch, German slot, English, French
constexpr int kMultilingualUntouchedOffset = 57868;
constexpr int kMultilingualUntouchedSize = 4800;

// --- tail values of the auxiliary channel ------------------------------------
constexpr int kTailSecondBloodPressure = 2992;  // pair 2992, 2993
constexpr int kTailFirstBloodPressure = 2994;   // pair 2994, 2995
constexpr int kTailWorkload = 2996;             // pair 2996, 2997
constexpr int kTailHeartRate = 2998;            // pair 2998, 2999
constexpr int kHeartRateSample = 2999;          // the readers' HeartRate

// Channels in file order, and where each one goes in LeadBuffers.
enum RecordChannel : int {
  kChannelI = 0, kChannelII, kChannelV1, kChannelV2, kChannelV3, kChannelV4, kChannelV5,
  kChannelV6, kChannelAux
};
constexpr std::array<int, kRecordChannelCount> kChannelLeads = {
    kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6, kLeadAux};

using ChannelSamples = std::array<uint16_t, kRecordSamples>;
using RecordChannels = std::array<ChannelSamples, kRecordChannelCount>;
using RefPointArray = std::array<int32_t, kRefPointCount>;

constexpr qint64 RecordOffset(qint64 recordIndex) { return recordIndex * kEcgRecordSize; }
// Absolute offset of text block 1..4 of a multilingual file.
constexpr qint64 MultilingualTextBlockOffset(int blockNumber) {
  return kTextBlockOffset + qint64(blockNumber - 1) * kTextBlockSize;
}
constexpr int ChannelOffset(int channel) { return channel * kChannelBlockSize; }
constexpr int HeaderLineOffset(int lineNumber) {  // 1..11, within the text block
  return kHeaderLinesOffset + (lineNumber - 1) * kHeaderLineWidth;
}

// One record as data.
struct EcgRecordData {
  RecordChannels Channels{};
  RefPointArray RefPoints{1, 1, 1, 1, 1, 1, 1};
  EcgTextBlock Text = BlankTextBlock();
};

// --- encoders ---------------------------------------------------------------
QByteArray EncodeChannels(const RecordChannels& channels);   // 54000 bytes
QByteArray EncodeRefPoints(const RefPointArray& refPoints);  // 28 bytes
QByteArray EncodeTextBlock(const EcgTextBlock& text);        // 960 bytes
// What follows the channels of a record: the reference points, then its text
// block, or in a four-language file the four language blocks (the German slot
// carries the Dutch texts, as every writer of these files does).
QByteArray EncodeRefPointsAndTexts(const RefPointArray& refPoints, const EcgTextBlock& text,
                                   const EcgTextBlock& dutch, const EcgTextBlock& english,
                                   const EcgTextBlock& french, bool multilingual);
QByteArray EncodeRecord(const EcgRecordData& record);        // 54988 bytes

// A 62668-byte file: channels, points, four text blocks (Dutch, German slot,
// English, French) and the 4800 bytes the system never reads or writes. An
// empty `untouched` gives zeros; any other size than 4800 is a caller error
// (std::invalid_argument).
QByteArray EncodeMultilingualRecord(const RecordChannels& channels, const RefPointArray& refPoints,
                                    const std::array<EcgTextBlock, kMultilingualTextBlockCount>& texts,
                                    QByteArrayView untouched = {});

// --- decoders ---------------------------------------------------------------
// Each takes the bytes from the start of its part to wherever the data ends;
// too few bytes is the platform's read error (InOutError), as a block read past
// the end of a file would be.
RecordChannels DecodeChannels(QByteArrayView bytes);
RefPointArray DecodeRefPoints(QByteArrayView bytes);

// Reads the patient fields and header lines 1 to 6 (560 bytes required), then
// lines 7 to 11 each only while data remains; lines not present keep what
// `text` held. A line cut short is a read error. Returns the number of header
// lines read (6 to 11).
int DecodeTextBlock(QByteArrayView bytes, EcgTextBlock& text);

// A whole record from its first byte on (at least 54588 bytes); missing lines
// 7 to 11 stay blank.
EcgRecordData DecodeRecord(QByteArrayView bytes);

// --- between records and LeadBuffers ------------------------------------------
// Samples 0..2999 of the nine channels into I, II, V1..V6 and the auxiliary
// lead; sample 3000 and the derived leads are left as they are.
void ChannelsToLeadBuffers(const RecordChannels& channels, LeadBufferSet& buffers);
RecordChannels LeadBuffersToChannels(const LeadBufferSet& buffers);

// --- tail values of the auxiliary channel -------------------------------------
// Writes value as (high, low) into samples sampleIndex and sampleIndex + 1:
// high = (value and 0xFFFF) shr 8, low = value and 255. An index whose pair
// leaves the channel is a range error.
template <std::size_t N>
void SetTailPair(std::array<uint16_t, N>& aux, int sampleIndex, int value);
// Joins the pair as high × 256 + low.
template <std::size_t N>
int TailPair(const std::array<uint16_t, N>& aux, int sampleIndex);

namespace detail {
[[noreturn]] void ThrowTailRangeError();
}

template <std::size_t N>
void SetTailPair(std::array<uint16_t, N>& aux, int sampleIndex, int value) {
  if (sampleIndex < 0 || sampleIndex + 1 >= int(N)) detail::ThrowTailRangeError();
  aux[sampleIndex] = static_cast<uint16_t>((static_cast<uint32_t>(value) & 0xFFFFu) >> 8);
  aux[sampleIndex + 1] = static_cast<uint16_t>(static_cast<uint32_t>(value) & 255u);
}

template <std::size_t N>
int TailPair(const std::array<uint16_t, N>& aux, int sampleIndex) {
  if (sampleIndex < 0 || sampleIndex + 1 >= int(N)) detail::ThrowTailRangeError();
  return int(aux[sampleIndex]) * 256 + int(aux[sampleIndex + 1]);
}

}  // namespace vantrel
