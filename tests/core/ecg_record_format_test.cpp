/*
 * Tests the binary ECG record codec: whole records and each part (channels, reference points, text
 * block) encoded at fixed little-endian offsets and decoded back, partial text-block reads, read
 * errors on truncated data, the multilingual layout with four text blocks and a raw tail, the
 * mapping of channels to lead buffers, and the two-byte pairs kept near the end of a channel.
 * Helpers build a record whose every sample differs and compare fixed text fields byte for byte.
 * The last test decodes a real three-record recording from the test data.
 */
#include "core/ecg_record_format.h"
#include "tests/support/test_data.h"

#include <QFile>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "core/fixed_fields.h"
#include "tests/support/recording_writer.h"

namespace vantrel {
namespace {

// Reads two bytes low first; the uint8_t casts stop a char above 0x7F from sign-extending into the
// result.
int U16At(const QByteArray& b, qsizetype offset) {
  return uint8_t(b[offset]) | (uint8_t(b[offset + 1]) << 8);
}

// Builds the word unsigned and casts at the end, so negative reference points such as -2 come back
// with their sign.
int32_t I32At(const QByteArray& b, qsizetype offset) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(b[offset + i])) << (8 * i);
  return int32_t(u);
}

// Every channel sample distinct: channel c, sample k holds c × 3000 + k, with
// one value above 255 in each byte so the byte order shows.
EcgRecordData DistinctRecord() {
  EcgRecordData r;
  for (int c = 0; c < kRecordChannelCount; ++c) {
    for (int k = 0; k < kRecordSamples; ++k) r.Channels[c][k] = uint16_t(c * 3000 + k);
  }
  // 0xABCD has different high and low bytes, so a swapped byte order would show at offsets 24014
  // and 24015.
  r.Channels[kChannelV3][7] = 0xABCD;
  // The negative last point checks that reference points are stored as signed 32-bit values.
  r.RefPoints = {120, 150, 180, 210, 260, 330, -2};
  StrToFixedField("Peeters", r.Text.PatientName);
  StrToFixedField("An", r.Text.PatientFirstName);
  StrToFixedField("02/03/1941", r.Text.PatientBirthDate);
  StrToFixedField("A-77", r.Text.PatientNumber);
  for (int n = 1; n <= kHeaderLineCount; ++n) {
    StrToFixedField(QString("line %1").arg(n), r.Text.HeaderLines[n - 1]);
  }
  return r;
}

// Copies the whole fixed array, padding included, so a comparison also covers the trailing spaces.
template <std::size_t N>
QByteArray Bytes(const std::array<char, N>& f) {
  return QByteArray(f.data(), int(N));
}

void ExpectSameText(const EcgTextBlock& a, const EcgTextBlock& b) {
  EXPECT_EQ(Bytes(a.PatientName), Bytes(b.PatientName));
  EXPECT_EQ(Bytes(a.PatientFirstName), Bytes(b.PatientFirstName));
  EXPECT_EQ(Bytes(a.PatientBirthDate), Bytes(b.PatientBirthDate));
  EXPECT_EQ(Bytes(a.PatientNumber), Bytes(b.PatientNumber));
  for (int n = 0; n < kHeaderLineCount; ++n) EXPECT_EQ(Bytes(a.HeaderLines[n]), Bytes(b.HeaderLines[n])) << n + 1;
}

TEST(EcgRecordFormat, EncodesEveryPartAtItsOffsetLittleEndian) {
  const EcgRecordData r = DistinctRecord();
  const QByteArray b = EncodeRecord(r);
  // 54988 is 9 channels × 3000 samples × 2 bytes (54000), plus 7 reference points × 4 bytes (28),
  // plus a 960-byte text block.
  ASSERT_EQ(b.size(), 54988);

  for (int k : {0, 1, 1499, 2999}) {
    EXPECT_EQ(U16At(b, 2 * k), k) << "I sample " << k;
    // Each channel takes 6000 bytes, so V3, channel 4, starts at 24000 and aux, channel 8, at
    // 48000.
    EXPECT_EQ(U16At(b, 24000 + 2 * k), 4 * 3000 + k) << "V3 sample " << k;
    EXPECT_EQ(U16At(b, 48000 + 2 * k), 8 * 3000 + k) << "aux sample " << k;
  }
  EXPECT_EQ(uint8_t(b[24014]), 0xCD);  // V3 sample 7, low byte first
  EXPECT_EQ(uint8_t(b[24015]), 0xAB);

  for (int i = 0; i < 7; ++i) EXPECT_EQ(I32At(b, 54000 + 4 * i), r.RefPoints[i]);
  // Bytes 54024 to 54027 hold the seventh point; -2 is 0xFFFFFFFE, so its low byte is 0xFE and its
  // high byte 0xFF.
  EXPECT_EQ(uint8_t(b[54024]), 0xFE);  // -2 in two's complement
  EXPECT_EQ(uint8_t(b[54027]), 0xFF);

  // Text fields are padded with spaces to their width: name 30, first name 20, birth date 10
  // (filled exactly), number 20, then eleven 80-byte header lines from 54108.
  EXPECT_EQ(b.mid(54028, 30), "Peeters" + QByteArray(23, ' '));
  EXPECT_EQ(b.mid(54058, 20), "An" + QByteArray(18, ' '));
  EXPECT_EQ(b.mid(54078, 10), "02/03/1941");
  EXPECT_EQ(b.mid(54088, 20), "A-77" + QByteArray(16, ' '));
  for (int n = 1; n <= 11; ++n) {
    const QByteArray text = QString("line %1").arg(n).toLatin1();
    EXPECT_EQ(b.mid(54108 + (n - 1) * 80, 80), text + QByteArray(80 - text.size(), ' ')) << n;
  }
}

TEST(EcgRecordFormat, DecodesWhatItEncodes) {
  const EcgRecordData r = DistinctRecord();
  const QByteArray b = EncodeRecord(r);
  const EcgRecordData back = DecodeRecord(b);
  EXPECT_EQ(back.Channels, r.Channels);
  EXPECT_EQ(back.RefPoints, r.RefPoints);
  ExpectSameText(back.Text, r.Text);

  // The part codecs agree with the whole-record layout.
  EXPECT_EQ(EncodeChannels(r.Channels), b.left(54000));
  EXPECT_EQ(EncodeRefPoints(r.RefPoints), b.mid(54000, 28));
  EXPECT_EQ(EncodeTextBlock(r.Text), b.mid(54028, 960));
  // Record 1 of a file decodes from its own offset.
  const QByteArray two = fixtures::EncodeRecording({EcgRecordData{}, r});
  EXPECT_EQ(DecodeRecord(QByteArrayView(two).sliced(RecordOffset(1))).Channels, r.Channels);
}

TEST(EcgRecordFormat, TextBlockReadsLinesSevenToElevenOnlyWhileDataRemains) {
  const EcgRecordData r = DistinctRecord();
  const QByteArray block = EncodeTextBlock(r.Text);
  struct Case {
    qsizetype available;
    int linesRead;
  };
  for (const Case c : {Case{560, 6}, Case{640, 7}, Case{800, 9}, Case{960, 11}, Case{5000, 11}}) {
    EcgTextBlock text = BlankTextBlock();
    StrToFixedField("previous", text.HeaderLines[10]);
    StrToFixedField("previous 7", text.HeaderLines[6]);
    // The 'x' padding only gives the 5000-byte case enough data; first() then cuts the view to the
    // available size.
    const QByteArray bytes = block + QByteArray(qMax<qsizetype>(0, c.available - 960), 'x');
    EXPECT_EQ(DecodeTextBlock(QByteArrayView(bytes).first(c.available), text), c.linesRead) << c.available;
    EXPECT_EQ(Bytes(text.PatientNumber), Bytes(r.Text.PatientNumber));
    EXPECT_EQ(Bytes(text.HeaderLines[5]), Bytes(r.Text.HeaderLines[5]));
    // Lines not in the data keep what they held.
    EXPECT_EQ(FixedFieldToTrimmedString(text.HeaderLines[6]), c.linesRead >= 7 ? "line 7" : "previous 7");
    EXPECT_EQ(FixedFieldToTrimmedString(text.HeaderLines[10]), c.linesRead == 11 ? "line 11" : "previous");
  }
}

TEST(EcgRecordFormat, DataEndingInsideARequiredPartIsAReadError) {
  const QByteArray b = EncodeRecord(DistinctRecord());
  EcgTextBlock text{};
  EXPECT_THROW(DecodeTextBlock(QByteArrayView(b).sliced(54028, 559), text), InOutError);
  EXPECT_THROW(DecodeTextBlock(QByteArrayView(b).sliced(54028, 600), text), InOutError);  // line 7 cut
  EXPECT_THROW(DecodeChannels(QByteArrayView(b).first(53999)), InOutError);
  EXPECT_THROW(DecodeRefPoints(QByteArrayView(b).sliced(54000, 27)), InOutError);
  EXPECT_THROW(DecodeRecord(QByteArrayView(b).first(54587)), InOutError);
  // The short record (ends after header line 6) decodes; lines 7 to 11 stay blank.
  const EcgRecordData shortRecord = DecodeRecord(QByteArrayView(b).first(kShortRecordSize));
  EXPECT_EQ(FixedFieldToTrimmedString(shortRecord.Text.HeaderLines[5]), "line 6");
  EXPECT_EQ(Bytes(shortRecord.Text.HeaderLines[6]), QByteArray(80, ' '));
}

TEST(EcgRecordFormat, LayoutConstants) {
  EXPECT_EQ(kShortRecordSize, 54588);
  EXPECT_EQ(kEcgRecordSize, kTextBlockOffset + kTextBlockSize);
  EXPECT_EQ(kMultilingualFileSize, kMultilingualUntouchedOffset + kMultilingualUntouchedSize);
  EXPECT_EQ(MultilingualTextBlockOffset(4) + kTextBlockSize, kMultilingualUntouchedOffset);
  // The header line offset inside the block plus the block offset gives 54028 + 800 = 54828.
  EXPECT_EQ(HeaderLineOffset(10) + kTextBlockOffset, 54828);
}

TEST(EcgRecordFormat, MultilingualRecordPlacesFourTextBlocksAndKeepsTheTail) {
  const EcgRecordData r = DistinctRecord();
  std::array<EcgTextBlock, 4> texts;
  const char* names[] = {"Nederlands", "Deutsch", "English", "Francais"};
  for (int i = 0; i < 4; ++i) {
    texts[i] = r.Text;
    StrToFixedField(names[i], texts[i].PatientName);
  }
  QByteArray tail(4800, '\0');
  for (int i = 0; i < tail.size(); ++i) tail[i] = char(i * 7);

  const QByteArray b = EncodeMultilingualRecord(r.Channels, r.RefPoints, texts, tail);
  // 62668 is 54028, plus four text blocks of 960 (ending at 57868), plus the 4800-byte tail.
  ASSERT_EQ(b.size(), 62668);
  EXPECT_EQ(b.left(54028), EncodeRecord(r).left(54028));
  // Blocks sit 960 bytes apart from 54028, and MultilingualTextBlockOffset counts them from 1.
  const int offsets[] = {54028, 54988, 55948, 56908};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.mid(offsets[i], 960), EncodeTextBlock(texts[i])) << names[i];
    EXPECT_EQ(MultilingualTextBlockOffset(i + 1), offsets[i]);
  }
  EXPECT_EQ(b.mid(57868), tail);

  // Without a tail argument, 4800 zero bytes are written; a tail of any other size throws
  // std::invalid_argument.
  const QByteArray zeroTail = EncodeMultilingualRecord(r.Channels, r.RefPoints, texts);
  EXPECT_EQ(zeroTail.mid(57868), QByteArray(4800, '\0'));
  EXPECT_THROW(EncodeMultilingualRecord(r.Channels, r.RefPoints, texts, QByteArray(100, 'x')),
               std::invalid_argument);
}

TEST(EcgRecordFormat, ChannelsGoToTheirLeadsAndSample3000StaysAsItWas) {
  const EcgRecordData r = DistinctRecord();
  // Every buffer is prefilled with 7 so that untouched cells are visible.
  LeadBufferSet buffers{};
  for (auto& lead : buffers) lead.fill(7);
  ChannelsToLeadBuffers(r.Channels, buffers);
  // Channel order is I, II, V1 to V6, then aux; III, aVR, aVL and aVF take no channel and keep the
  // 7, as does lead index 3000.
  EXPECT_EQ(buffers[kLeadI][10], 10);
  EXPECT_EQ(buffers[kLeadII][10], 3010);
  EXPECT_EQ(buffers[kLeadV1][10], 6010);
  EXPECT_EQ(buffers[kLeadV6][10], 7 * 3000 + 10);
  EXPECT_EQ(buffers[kLeadAux][2999], 8 * 3000 + 2999);
  for (int lead : {kLeadI, kLeadV3, kLeadAux}) EXPECT_EQ(buffers[lead][3000], 7);
  for (int lead : {kLeadIII, kLeadAVR, kLeadAVL, kLeadAVF}) EXPECT_EQ(buffers[lead][10], 7);
  EXPECT_EQ(LeadBuffersToChannels(buffers), r.Channels);
}

TEST(EcgRecordFormat, TailPairsSplitIntoHighAndLowByte) {
  struct Case {
    int value, high, low, joined;
  };
  // The pair stores value / 256 at the index and value % 256 at the next one, e.g. 300 = 1 × 256 +
  // 44; only the low 16 bits survive, so -1 reads back as 65535.
  const Case cases[] = {
      {300, 1, 44, 300},       // a workload of 300 watts
      {72, 0, 72, 72},         // a heart rate below 256: sample 2999 alone is the rate
      {255, 0, 255, 255},
      {256, 1, 0, 256},
      {65535, 255, 255, 65535},
      {65536 + 300, 1, 44, 300},  // only the low 16 bits are kept
      {-1, 255, 255, 65535},
  };
  for (const Case& c : cases) {
    ChannelSamples aux{};
    aux.fill(2048);
    SetTailPair(aux, kTailWorkload, c.value);
    EXPECT_EQ(aux[2996], c.high) << c.value;
    EXPECT_EQ(aux[2997], c.low) << c.value;
    EXPECT_EQ(aux[2995], 2048);
    EXPECT_EQ(aux[2998], 2048);
    EXPECT_EQ(TailPair(aux, kTailWorkload), c.joined) << c.value;
  }
  ChannelSamples aux{};
  SetTailPair(aux, kTailHeartRate, 72);
  EXPECT_EQ(aux[kHeartRateSample], 72);
  // A channel has 3000 samples, so a pair starting at 2999 would need index 3000 and throws, as
  // does a negative index.
  EXPECT_THROW(SetTailPair(aux, 2999, 1), RangeError);
  EXPECT_THROW(TailPair(aux, -1), RangeError);
  // Lead buffers hold 3001 samples, so the same pair fits there.
  LeadSamples lead{};  // 3001 samples: the pair at 2999 still fits
  SetTailPair(lead, 2999, 300);
  EXPECT_EQ(TailPair(lead, 2999), 300);
}

// A real recording in the format: three records of a 12-lead resting ECG.
TEST(EcgRecordFormat, DecodesTheSampleRecording) {
  const QString path = testing::TestDataFile("ptb-s0010.ecg");
  ASSERT_FALSE(path.isEmpty());

  const QByteArray file = fixtures::ReadBytes(path);
  // 164964 is exactly 3 × 54988, three full records.
  ASSERT_EQ(file.size(), 164964);
  ASSERT_EQ(file.size() % kEcgRecordSize, 0);
  for (int k = 0; k < 3; ++k) {
    const EcgRecordData r = DecodeRecord(QByteArrayView(file).sliced(RecordOffset(k), kEcgRecordSize));
    EXPECT_EQ(FixedFieldToTrimmedString(r.Text.PatientName), "PTB S0010") << k;
    EXPECT_EQ(FixedFieldToTrimmedString(r.Text.PatientNumber), "s0010_re") << k;
    EXPECT_EQ(FixedFieldToTrimmedString(r.Text.HeaderLines[9]), "01/10/1990 10:00:00") << k;
    // Every reference point in this recording is 1, the unset value.
    for (int32_t p : r.RefPoints) EXPECT_EQ(p, 1) << k;
    EXPECT_EQ(r.Channels[kChannelAux][0], 400);
    EXPECT_EQ(r.Channels[kChannelAux][kHeartRateSample], 0);
    // Measured leads: 12-bit samples around the 2048 baseline, and moving.
    for (int c = kChannelI; c <= kChannelV6; ++c) {
      long long sum = 0;
      int lo = 65535, hi = 0;
      for (uint16_t s : r.Channels[c]) {
        sum += s;
        lo = std::min<int>(lo, s);
        hi = std::max<int>(hi, s);
      }
      EXPECT_LT(hi, 4096) << "record " << k << " channel " << c;
      EXPECT_NEAR(double(sum) / kRecordSamples, 2048.0, 300.0) << "record " << k << " channel " << c;
      EXPECT_GT(hi - lo, 50) << "record " << k << " channel " << c;
    }
  }
}

}  // namespace
}  // namespace vantrel
