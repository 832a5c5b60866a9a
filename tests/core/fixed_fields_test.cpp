/*
 * Checks how QString text becomes a fixed-width Windows-1252 byte field and back. StrToFixedField
 * pads a fitting text with blanks. A text too long for its field leaves only its first converted
 * character, followed by blanks. CopyCharArray copies bytes between fields and CopyTextBlock
 * copies each field of a text block. FixedFieldToString reads bytes back unchanged, and
 * FixedFieldToTrimmedString also drops blanks and controls at both ends. Fields are first filled
 * with '#' or '.', so any byte a call leaves unwritten shows up in the comparison.
 */
#include "core/fixed_fields.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace vantrel {
namespace {

template <std::size_t N>
QByteArray Bytes(const std::array<char, N>& field) {
  // The explicit size takes all N bytes, embedded zeros and fill bytes included, so a comparison
  // sees the whole field and not just the part before a terminator.
  return QByteArray(field.data(), int(N));
}

struct FieldCase {
  const char* label;
  QString text;
  // Each expected value is exactly ten bytes, so any '#' left over from the fill makes the case
  // fail.
  QByteArray expected;  // the 10 bytes of the field
};

TEST(StrToFixedField, FillsTenCharacterFieldByTheFieldRule) {
  const QByteArray blanks(10, ' ');
  const FieldCase cases[] = {
      {"shorter", "ABC", "ABC       "},
      {"one character", "X", "X         "},
      {"empty", "", blanks},
      {"exact width", "ABCDEFGHIJ", "ABCDEFGHIJ"},
      {"one too long keeps the first character", "ABCDEFGHIJK", "A         "},
      {"much too long", "Vandenbroucke-Janssens", "V         "},
      {"latin-1 letter", QString::fromUtf8("é"), "\xE9         "},
      {"euro sign (0x80)", QString::fromUtf8("€"), "\x80         "},
      {"not in the code page", QString::fromUtf8("Ω"), "?         "},
      {"accented, exact width", QString::fromUtf8("Zoë Müller"), "Zo\xEB M\xFCller"},
      {"too long, first character converted", QString::fromUtf8("€€€€€€€€€€€"), "\x80         "},
      // Counted after conversion: a character outside the BMP is two UTF-16
      // units but one '?', so these ten characters fit.
      {"astral character counts once", QString::fromUtf8("ABCDEFGHI😀"), "ABCDEFGHI?"},
      {"astral character alone", QString::fromUtf8("😀"), "?         "},
  };
  for (const auto& c : cases) {
    CharField<10> field;
    // The '#' fill shows whether the conversion writes every byte, because a trailing blank it
    // skipped would stay '#'.
    field.fill('#');
    StrToFixedField(c.text, field);
    EXPECT_EQ(Bytes(field), c.expected) << c.label;
  }
}

// Widths are checked on the record type itself: PatientName is 30 bytes, so 31 characters leave
// "N" plus 29 blanks. HeaderLines[9] is 80 bytes: 19 characters plus 61 blanks.
TEST(StrToFixedField, PatientFieldWidthsOfARecord) {
  EcgTextBlock block{};
  StrToFixedField(QString(30, 'N'), block.PatientName);
  EXPECT_EQ(Bytes(block.PatientName), QByteArray(30, 'N'));
  StrToFixedField(QString(31, 'N'), block.PatientName);
  EXPECT_EQ(Bytes(block.PatientName), "N" + QByteArray(29, ' '));
  StrToFixedField("01/10/1990 10:00:00", block.HeaderLines[9]);
  EXPECT_EQ(Bytes(block.HeaderLines[9]), "01/10/1990 10:00:00" + QByteArray(61, ' '));
}

TEST(StrToFixedField, ShorterLastIndexLeavesTheRestAndBeyondTheFieldIsARangeError) {
  CharField<10> field;
  field.fill('#');
  // The third argument is the last index written. With 3, bytes 0..3 are filled, so "AB" gives "AB
  // " and bytes 4..9 keep '#'. Index 10 lies past the field's last index 9 and throws RangeError.
  StrToFixedField("AB", field, 3);
  EXPECT_EQ(Bytes(field), "AB  ######");
  StrToFixedField("ABCDE", field, 3);  // five characters into four: first only
  EXPECT_EQ(Bytes(field), "A   ######");
  EXPECT_THROW(StrToFixedField("AB", field, 10), RangeError);
}

// The third argument is the last index copied. 2 copies bytes 0..2 ("ABC"), and 1 copies nothing.
// 19 copies all 20 source bytes into the 30-byte field. 29 lies beyond the 20-byte source, so
// nothing is copied.
TEST(CopyCharArray, CopiesOnlyWhenTheLastIndexIsAboveOneAndInsideBothFields) {
  CharField<20> src;
  std::memcpy(src.data(), "ABCDEFGHIJKLMNOPQRST", 20);
  CharField<30> wide;
  CharField<20> same;

  same.fill('.');
  CopyCharArray(src, same);  // whole field, the usual call
  EXPECT_EQ(Bytes(same), Bytes(src));

  same.fill('.');
  CopyCharArray(src, same, 1);  // N = 1 copies nothing
  EXPECT_EQ(Bytes(same), QByteArray(20, '.'));

  same.fill('.');
  CopyCharArray(src, same, 2);
  EXPECT_EQ(Bytes(same), "ABC" + QByteArray(17, '.'));

  wide.fill('.');
  CopyCharArray(src, wide, 19);  // inside both
  EXPECT_EQ(Bytes(wide), Bytes(src) + QByteArray(10, '.'));

  wide.fill('.');
  CopyCharArray(src, wide, 29);  // beyond the source: nothing
  EXPECT_EQ(Bytes(wide), QByteArray(30, '.'));
}

TEST(CopyTextBlock, CopiesEveryFieldWhole) {
  // The source starts from BlankTextBlock so that every field holds defined bytes, and the
  // comparisons cover whole fields.
  EcgTextBlock src = BlankTextBlock();
  StrToFixedField("Peeters", src.PatientName);
  StrToFixedField("An", src.PatientFirstName);
  StrToFixedField("02/03/1941", src.PatientBirthDate);
  StrToFixedField("987", src.PatientNumber);
  for (int n = 0; n < kHeaderLineCount; ++n) StrToFixedField(QString("line %1").arg(n + 1), src.HeaderLines[n]);
  EcgTextBlock dst{};
  CopyTextBlock(src, dst);
  EXPECT_EQ(Bytes(dst.PatientName), Bytes(src.PatientName));
  EXPECT_EQ(Bytes(dst.PatientFirstName), Bytes(src.PatientFirstName));
  EXPECT_EQ(Bytes(dst.PatientBirthDate), Bytes(src.PatientBirthDate));
  EXPECT_EQ(Bytes(dst.PatientNumber), Bytes(src.PatientNumber));
  for (int n = 0; n < kHeaderLineCount; ++n) EXPECT_EQ(Bytes(dst.HeaderLines[n]), Bytes(src.HeaderLines[n]));
}

TEST(FixedFieldToString, DecodesWindows1252AndTrimsBlanksAndControls) {
  CharField<10> field;
  // The ten bytes are a blank, 0xE9, 't', 0x80, two blanks, two zero bytes, a tab and a blank.
  // Zeros inside the field are kept by the untrimmed read and removed by the trimmed one.
  std::memcpy(field.data(), " \xE9t\x80  \0\0\t ", 10);
  EXPECT_EQ(FixedFieldToString(field), QString::fromUtf8(" ét€  ") + QChar(0) + QChar(0) + "\t ");
  EXPECT_EQ(FixedFieldToTrimmedString(field), QString::fromUtf8("ét€"));
  field.fill(' ');
  // A field of only blanks trims to an empty QString.
  EXPECT_EQ(FixedFieldToTrimmedString(field), QString());
  // What goes in comes back: the round trip of a fitting text.
  StrToFixedField(QString::fromUtf8("Müller"), field);
  // The text fits in ten bytes and every letter is in Windows-1252, so the trimmed read gives back
  // exactly what was stored.
  EXPECT_EQ(FixedFieldToTrimmedString(field), QString::fromUtf8("Müller"));
}

}  // namespace
}  // namespace vantrel
