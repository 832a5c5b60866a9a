/*
 * Checks the fixture writer against the byte layout of the recording file. Each record takes
 * 54,988 bytes, and written records decode back to their channels, reference points and texts.
 * Texts sit at fixed offsets within the record. The second test covers the short, truncated and
 * multilingual variants by their sizes, and a write into a missing folder.
 */
#include "tests/support/recording_writer.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "core/fixed_fields.h"

namespace vantrel::fixtures {
namespace {

TEST(RecordingWriter, WritesRecordsTextsAndPointsThroughTheRecordLayout) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordText text;
  text.name = QString::fromUtf8("Dubois-Lefèvre");
  text.firstName = QString(21, 'x');  // one too long for its 20 characters
  text.lines = {"remark", "conclusion"};
  text.dateText = "05/06/2021 14:15:16";
  const SyntheticEcg ecg = GenerateSyntheticEcg();
  // The first record gets seven explicit reference points; the second keeps MakeRecord's own,
  // which the end of the test expects to be all 1.
  EcgRecordData first = MakeRecord(ecg, text, {120, 150, 180, 210, 260, 330, 1});
  EcgRecordData second = MakeRecord(ecg, text);
  SetTailPair(second.Channels[kChannelAux], kTailWorkload, 300);

  const QString path = dir.filePath("exercise.ecg");
  WriteRecordingFile(path, {first, second});
  const QByteArray bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 2 * 54988);

  const EcgRecordData r0 = DecodeRecord(bytes);
  EXPECT_EQ(r0.Channels, ecg.channels);
  EXPECT_EQ(r0.RefPoints, first.RefPoints);
  // The name is stored as Latin-1 bytes at offset 54,028: 14 bytes for 14 characters.
  EXPECT_EQ(bytes.mid(54028, 14), "Dubois-Lef\xE8vre");
  EXPECT_EQ(FixedFieldToTrimmedString(r0.Text.PatientFirstName), "x");
  EXPECT_EQ(FixedFieldToTrimmedString(r0.Text.HeaderLines[1]), "conclusion");
  EXPECT_EQ(FixedFieldToTrimmedString(r0.Text.HeaderLines[2]), "");
  EXPECT_EQ(bytes.mid(54108 + 9 * 80, 19), "05/06/2021 14:15:16");
  EXPECT_EQ(FixedFieldToString(r0.Text.HeaderLines[10]).left(6), "USER1 ");

  // The second record starts right after the first, at byte 54,988.
  const EcgRecordData r1 = DecodeRecord(QByteArrayView(bytes).sliced(54988));
  EXPECT_EQ(TailPair(r1.Channels[kChannelAux], kTailWorkload), 300);
  for (int32_t p : r1.RefPoints) EXPECT_EQ(p, 1);
}

TEST(RecordingWriter, ShortTruncatedAndMultilingualFilesHaveTheirSizes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const EcgRecordData r = MakeRecord(GenerateSyntheticEcg());

  WriteShortRecordingFile(dir.filePath("short.ecg"), r);
  // A short file is 400 bytes less than a full record: 54,588.
  EXPECT_EQ(QFileInfo(dir.filePath("short.ecg")).size(), 54588);

  // Sizes cover an empty file, two cuts inside the first record, one inside the second, and one 5
  // bytes past three record lengths. Each file is compared with the whole two-record encoding cut
  // to its size, and left(whole.size()) limits the comparison to the encoded part.
  for (qint64 size : {0LL, 49999LL, 50000LL, 54988LL + 10000LL, 3LL * 54988LL + 5LL}) {
    const QString path = dir.filePath(QString("cut%1.ecg").arg(size));
    WriteTruncatedRecordingFile(path, {r, r}, size);
    const QByteArray bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), size);
    const QByteArray whole = EncodeRecording({r, r});
    EXPECT_EQ(bytes.left(whole.size()), whole.left(size));
  }

  std::array<EcgTextBlock, 4> texts;
  for (int i = 0; i < 4; ++i) {
    RecordText text;
    text.name = QString("Taal %1").arg(i + 1);
    texts[i] = MakeTextBlock(text);
  }
  WriteMultilingualRecordingFile(dir.filePath("multi.ecg"), r, texts);
  const QByteArray multi = ReadBytes(dir.filePath("multi.ecg"));
  ASSERT_EQ(multi.size(), 62668);
  EXPECT_EQ(multi.mid(55948, 6), "Taal 3");
  // Writing into a missing folder throws InOutError instead of failing silently.
  EXPECT_THROW(WriteBytes(dir.filePath("no/such/dir/x.ecg"), "x"), InOutError);
}

}  // namespace
}  // namespace vantrel::fixtures
