/*
 * Checks the colour integer conversions and the font face mapping. A table of named and stored
 * colours is run through each conversion in both directions. A table of face names is checked
 * against the family that MapFontFamily returns and the one the font system resolves. MakeFont is
 * checked for size and style flags.
 */
#include <QFontInfo>

#include <gtest/gtest.h>

#include "platform/colors.h"
#include "platform/fonts.h"

namespace vantrel {
namespace {

// One row of the colour table: the integer and the RGB it must match.
struct NamedColor {
  const char* name;
  ColorValue value;
  int red, green, blue;
};

// The stored numbers hold red in the low byte: 255 is red, 0xFF0000 blue.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack, 0, 0, 0},         {"clWhite", clWhite, 255, 255, 255},
    {"clRed", clRed, 255, 0, 0},           {"clLime", clLime, 0, 255, 0},
    {"clBlue", clBlue, 0, 0, 255},         {"clYellow", clYellow, 255, 255, 0},
    {"clAqua", clAqua, 0, 255, 255},       {"clFuchsia", clFuchsia, 255, 0, 255},
    {"clGray", clGray, 128, 128, 128},     {"clSilver", clSilver, 192, 192, 192},
    {"clMaroon", clMaroon, 128, 0, 0},     {"clGreen", clGreen, 0, 128, 0},
    {"clNavy", clNavy, 0, 0, 128},         {"clOlive", clOlive, 128, 128, 0},
    {"clPurple", clPurple, 128, 0, 128},   {"clTeal", clTeal, 0, 128, 128},
    {"clBtnFace", clBtnFace, 240, 240, 240},
    // Setting defaults: grid 65408 (0xFF80) light green, printed trace 1 near-black.
    {"EcgGridColor default", 65408, 128, 255, 0},
    {"PrinterSignal default", 1, 1, 0, 0},
};

TEST(Colors, NamedAndStoredValuesConvertToTheirRgb) {
  for (const NamedColor& c : kNamedColors) {
    // Every entry must round-trip through QColor, QRgb and MakeColorValue to the same integer.
    const QColor q = ToQColor(c.value);
    EXPECT_EQ(q, QColor(c.red, c.green, c.blue)) << c.name;
    EXPECT_EQ(FromQColor(q), c.value) << c.name;
    EXPECT_EQ(FromQRgb(q.rgb()), c.value) << c.name;
    EXPECT_EQ(MakeColorValue(c.red, c.green, c.blue), c.value) << c.name;
  }
}

TEST(Colors, HighByteIsIgnoredAndAlphaDropped) {
  // The top byte 0x02 is ignored, leaving 0xFF in the red byte.
  EXPECT_EQ(ToQColor(0x020000FF), QColor(255, 0, 0));
  // The invalid marker converts to white.
  EXPECT_EQ(ToQColor(kColorInvalid), QColor(255, 255, 255));
  EXPECT_EQ(FromQColor(QColor(10, 20, 30, 5)), MakeColorValue(10, 20, 30));
  // A colour built from HSV still converts by its RGB, here pure red.
  EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), clRed);
}

struct FaceCase {
  const char* face;
  const char* family;
};

// Case, surrounding spaces and an empty name all map like Arial, while an installed family passes
// through unchanged.
constexpr FaceCase kFaces[] = {
    {"Arial", "Liberation Sans"},          {"arial", "Liberation Sans"},
    {"System", "Liberation Sans"},         {"MS SystemEx", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},  {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"}, {"  Arial ", "Liberation Sans"},
    {"", "Liberation Sans"},               {"DejaVu Sans", "DejaVu Sans"},
};

TEST(Fonts, OriginalFacesMapToInstalledFamilies) {
  for (const FaceCase& c : kFaces) {
    EXPECT_EQ(MapFontFamily(QString::fromLatin1(c.face)), QString::fromLatin1(c.family)) << c.face;
    // The family is really there: the font system does not substitute it.
    const QFontInfo info(MakeFont(QString::fromLatin1(c.face), 10));
    EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.face;
  }
  EXPECT_EQ(FallbackFontFamily(QStringLiteral("Liberation Mono")), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(FallbackFontFamily(QStringLiteral("Liberation Serif")), QStringLiteral("DejaVu Serif"));
}

TEST(Fonts, MakeFontSizeAndStyle) {
  const QFont f = MakeFont(QStringLiteral("Arial"), 12, kFontBold | kFontUnderline);
  EXPECT_EQ(f.pointSize(), 12);
  EXPECT_TRUE(f.bold());
  EXPECT_FALSE(f.italic());
  EXPECT_TRUE(f.underline());
  EXPECT_FALSE(f.strikeOut());

  // A negative size is taken as a pixel size, -19 giving 19 pixels.
  const QFont pixels = MakeFont(QStringLiteral("Times New Roman"), -19, kFontItalic);
  EXPECT_EQ(pixels.pixelSize(), 19);
  EXPECT_TRUE(pixels.italic());
  EXPECT_FALSE(pixels.bold());

  // A size of 0 gives an 8-point font.
  EXPECT_EQ(MakeFont(QStringLiteral("System"), 0).pointSize(), 8);
}

}  // namespace
}  // namespace vantrel
