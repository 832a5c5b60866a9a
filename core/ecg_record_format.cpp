/*
 * Turns records into little-endian bytes and back by writing each value byte by byte at fixed
 * offsets, so the result never depends on the host's layout or byte order. The Encode...Into
 * helpers fill a zeroed buffer at a part's offset, and the public encoders size that buffer for
 * one part, a whole record or a four-language file. Decoders check the length first and throw the
 * platform's read error when the data is too short.
 */
#include "core/ecg_record_format.h"

#include <algorithm>
#include <stdexcept>

#include "platform/errors.h"

namespace vantrel {
namespace {

// The low byte comes first: 0x1234 is stored as 0x34, 0x12.
void PutU16(char* dst, uint16_t v) {
  dst[0] = static_cast<char>(v & 0xFF);
  dst[1] = static_cast<char>(v >> 8);
}

// The value goes through uint32_t so that a negative number keeps its two's-complement bytes: -1
// becomes FF FF FF FF.
void PutI32(char* dst, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

uint16_t GetU16(const char* src) {
  return static_cast<uint16_t>(static_cast<uint8_t>(src[0]) | (static_cast<uint8_t>(src[1]) << 8));
}

// The unsigned word is built first and then cast, so bytes FF FF FF FF read back as -1.
int32_t GetI32(const char* src) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(src[i])) << (8 * i);
  return static_cast<int32_t>(u);
}

[[noreturn]] void ThrowReadBeyondEnd() {
  throw InOutError(QStringLiteral("Read beyond end of file"));
}

// All N bytes of the field are copied, since fields have no terminator and their blank padding is
// part of the data.
template <std::size_t N>
void PutField(char* dst, const std::array<char, N>& field) {
  std::copy(field.begin(), field.end(), dst);
}

template <std::size_t N>
void GetField(const char* src, std::array<char, N>& field) {
  std::copy_n(src, N, field.begin());
}

// Channel c's 3000 samples start at c × 6000, in file order rather than lead order.
void EncodeChannelsInto(const RecordChannels& channels, char* dst) {
  for (int c = 0; c < kRecordChannelCount; ++c) {
    char* block = dst + ChannelOffset(c);
    for (int i = 0; i < kRecordSamples; ++i) PutU16(block + 2 * i, channels[c][i]);
  }
}

void EncodeRefPointsInto(const RefPointArray& refPoints, char* dst) {
  for (int i = 0; i < kRefPointCount; ++i) PutI32(dst + 4 * i, refPoints[i]);
}

void EncodeTextBlockInto(const EcgTextBlock& text, char* dst) {
  PutField(dst + kPatientNameOffset, text.PatientName);
  PutField(dst + kPatientFirstNameOffset, text.PatientFirstName);
  PutField(dst + kPatientBirthDateOffset, text.PatientBirthDate);
  PutField(dst + kPatientNumberOffset, text.PatientNumber);
  for (int n = 1; n <= kHeaderLineCount; ++n) PutField(dst + HeaderLineOffset(n), text.HeaderLines[n - 1]);
}

}  // namespace

namespace detail {
void ThrowTailRangeError() { throw RangeError(QStringLiteral("Range check error")); }
}  // namespace detail

QByteArray EncodeChannels(const RecordChannels& channels) {
  QByteArray out(kChannelBlocksSize, '\0');
  EncodeChannelsInto(channels, out.data());
  return out;
}

QByteArray EncodeRefPoints(const RefPointArray& refPoints) {
  QByteArray out(kRefPointsSize, '\0');
  EncodeRefPointsInto(refPoints, out.data());
  return out;
}

QByteArray EncodeTextBlock(const EcgTextBlock& text) {
  QByteArray out(kTextBlockSize, '\0');
  EncodeTextBlockInto(text, out.data());
  return out;
}

// The three parts go at offsets 0, 54000 and 54028 of one buffer, and the 960-byte text block ends
// exactly at byte 54988.
QByteArray EncodeRecord(const EcgRecordData& record) {
  QByteArray out(kEcgRecordSize, '\0');
  EncodeChannelsInto(record.Channels, out.data());
  EncodeRefPointsInto(record.RefPoints, out.data() + kRefPointsOffset);
  EncodeTextBlockInto(record.Text, out.data() + kTextBlockOffset);
  return out;
}

QByteArray EncodeMultilingualRecord(const RecordChannels& channels, const RefPointArray& refPoints,
                                    const std::array<EcgTextBlock, kMultilingualTextBlockCount>& texts,
                                    QByteArrayView untouched) {
  // Only an empty tail or one of exactly 4800 bytes is accepted, because 57868 + 4800 fills the
  // file to 62668.
  if (!untouched.isEmpty() && untouched.size() != kMultilingualUntouchedSize) {
    throw std::invalid_argument("the untouched tail of a multilingual record is 4800 bytes");
  }
  QByteArray out(kMultilingualFileSize, '\0');
  EncodeChannelsInto(channels, out.data());
  EncodeRefPointsInto(refPoints, out.data() + kRefPointsOffset);
  // Block b lands at 54028 + (b − 1) × 960, so block 4 ends at 57868, where the tail begins.
  for (int b = 1; b <= kMultilingualTextBlockCount; ++b) {
    EncodeTextBlockInto(texts[b - 1], out.data() + MultilingualTextBlockOffset(b));
  }
  if (!untouched.isEmpty()) {
    std::copy(untouched.begin(), untouched.end(), out.data() + kMultilingualUntouchedOffset);
  }
  return out;
}

RecordChannels DecodeChannels(QByteArrayView bytes) {
  // Only the 54000 sample bytes are needed, and anything after them is ignored.
  if (bytes.size() < kChannelBlocksSize) ThrowReadBeyondEnd();
  RecordChannels channels;
  const char* src = bytes.data();
  for (int c = 0; c < kRecordChannelCount; ++c) {
    const char* block = src + ChannelOffset(c);
    for (int i = 0; i < kRecordSamples; ++i) channels[c][i] = GetU16(block + 2 * i);
  }
  return channels;
}

RefPointArray DecodeRefPoints(QByteArrayView bytes) {
  if (bytes.size() < kRefPointsSize) ThrowReadBeyondEnd();
  RefPointArray points;
  for (int i = 0; i < kRefPointCount; ++i) points[i] = GetI32(bytes.data() + 4 * i);
  return points;
}

int DecodeTextBlock(QByteArrayView bytes, EcgTextBlock& text) {
  if (bytes.size() < kTextBlockRequiredSize) ThrowReadBeyondEnd();
  const char* src = bytes.data();
  GetField(src + kPatientNameOffset, text.PatientName);
  GetField(src + kPatientFirstNameOffset, text.PatientFirstName);
  GetField(src + kPatientBirthDateOffset, text.PatientBirthDate);
  GetField(src + kPatientNumberOffset, text.PatientNumber);
  int lines = 0;
  for (int n = 1; n <= kHeaderLineCount; ++n) {
    const qsizetype offset = HeaderLineOffset(n);
    // Lines 7 to 11 are read only while the data goes on.
    if (n > kRequiredHeaderLines && offset >= bytes.size()) break;
    if (offset + kHeaderLineWidth > bytes.size()) ThrowReadBeyondEnd();
    GetField(src + offset, text.HeaderLines[n - 1]);
    ++lines;
  }
  return lines;
}

EcgRecordData DecodeRecord(QByteArrayView bytes) {
  if (bytes.size() < kShortRecordSize) ThrowReadBeyondEnd();
  EcgRecordData record;
  record.Channels = DecodeChannels(bytes);
  record.RefPoints = DecodeRefPoints(bytes.sliced(kRefPointsOffset));
  // The text slice is capped at 960 bytes, so bytes of a following record are never read as header
  // lines, and lines beyond a short tail keep the record's default text.
  DecodeTextBlock(bytes.sliced(kTextBlockOffset, std::min<qsizetype>(bytes.size() - kTextBlockOffset,
                                                                      kTextBlockSize)),
                  record.Text);
  return record;
}

void ChannelsToLeadBuffers(const RecordChannels& channels, LeadBufferSet& buffers) {
  for (int c = 0; c < kRecordChannelCount; ++c) {
    // Channel c goes to lead kChannelLeads[c], so file channel 2 (V1) lands in lead 6; III, aVR,
    // aVL, aVF and sample 3000 are left untouched.
    std::copy(channels[c].begin(), channels[c].end(), buffers[kChannelLeads[c]].begin());
  }
}

RecordChannels LeadBuffersToChannels(const LeadBufferSet& buffers) {
  RecordChannels channels;
  for (int c = 0; c < kRecordChannelCount; ++c) {
    const auto& lead = buffers[kChannelLeads[c]];
    std::copy(lead.begin(), lead.begin() + kRecordSamples, channels[c].begin());
  }
  return channels;
}

QByteArray EncodeRefPointsAndTexts(const RefPointArray& refPoints, const EcgTextBlock& text,
                                   const EcgTextBlock& dutch, const EcgTextBlock& english,
                                   const EcgTextBlock& french, bool multilingual) {
  QByteArray bytes = EncodeRefPoints(refPoints);
  if (multilingual) {
    // The Dutch block is written twice, the second copy filling the German slot, and text is not
    // used on this path.
    bytes += EncodeTextBlock(dutch) + EncodeTextBlock(dutch) + EncodeTextBlock(english) + EncodeTextBlock(french);
  } else {
    bytes += EncodeTextBlock(text);
  }
  return bytes;
}

}  // namespace vantrel
