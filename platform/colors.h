#pragma once
// Colours as the settings, the record files and the drawing code hold them:
// one integer 0x00BBGGRR (red in the low byte). Settings store these numbers
// as decimal integers ("EcgPenColor=255" is red), so they stay integers all the
// way to the canvas and become a QColor only there.

#include <QColor>

namespace vantrel {

using ColorValue = int;

// The named colours of the class library the stored values come from.
inline constexpr ColorValue clBlack = 0x000000;
inline constexpr ColorValue clMaroon = 0x000080;
inline constexpr ColorValue clGreen = 0x008000;
inline constexpr ColorValue clOlive = 0x008080;
inline constexpr ColorValue clNavy = 0x800000;
inline constexpr ColorValue clPurple = 0x800080;
inline constexpr ColorValue clTeal = 0x808000;
inline constexpr ColorValue clGray = 0x808080;
inline constexpr ColorValue clSilver = 0xC0C0C0;
inline constexpr ColorValue clRed = 0x0000FF;
inline constexpr ColorValue clLime = 0x00FF00;
inline constexpr ColorValue clYellow = 0x00FFFF;
inline constexpr ColorValue clBlue = 0xFF0000;
inline constexpr ColorValue clFuchsia = 0xFF00FF;
inline constexpr ColorValue clAqua = 0xFFFF00;
inline constexpr ColorValue clWhite = 0xFFFFFF;
inline constexpr ColorValue clLtGray = 0xC0C0C0;
inline constexpr ColorValue clDkGray = 0x808080;
inline constexpr ColorValue clMoneyGreen = 0xC0DCC0;
inline constexpr ColorValue clSkyBlue = 0xF0CAA6;
inline constexpr ColorValue clCream = 0xF0FBFF;
inline constexpr ColorValue clMedGray = 0xA4A0A0;

// The window colours are system colours in the original; here they are fixed
// values of the usual light desktop theme.
inline constexpr ColorValue clBtnFace = 0xF0F0F0;
inline constexpr ColorValue clWindow = 0xFFFFFF;
inline constexpr ColorValue clWindowText = 0x000000;
inline constexpr ColorValue clBackground = 0x808000;

// What reading a pixel returns when it cannot be read (outside the surface, or
// a surface that cannot be read back, such as a printer).
inline constexpr ColorValue kColorInvalid = -1;

constexpr int RedOf(ColorValue c) { return c & 0xFF; }
constexpr int GreenOf(ColorValue c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorValue c) { return (c >> 16) & 0xFF; }
constexpr ColorValue MakeColorValue(int red, int green, int blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The high byte (palette and system-colour flags of the original) is ignored:
// only the three colour bytes are drawn.
inline QColor ToQColor(ColorValue c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
// Alpha is dropped.
inline ColorValue FromQColor(const QColor& c) {
  const QColor rgb = c.toRgb();
  return MakeColorValue(rgb.red(), rgb.green(), rgb.blue());
}
// From a QRgb (0xAARRGGBB, as QImage::pixel gives it).
inline ColorValue FromQRgb(QRgb rgb) { return MakeColorValue(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

}  // namespace vantrel
