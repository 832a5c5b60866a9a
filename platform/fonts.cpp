/*
 * Turns the face names that settings and dialogs store into fonts of the families installed here.
 * MakeFont trims and maps the face through the kFaces table, pairs the result with that row's
 * fallback family, then applies the point or pixel size and the style bits.
 */
#include "platform/fonts.h"

#include <array>
#include <QStringList>

#include "platform/text_trim.h"

namespace vantrel {
namespace {

// One table row: the face name that is looked up, the installed family it maps to, and the family
// Qt falls back to.
struct FaceMapping {
  const char* face;
  const char* family;
  const char* fallback;
};

// Sans faces go to the Arial clone: "System" and "MS Sans Serif" were bitmap
// sans faces with about the same widths.
constexpr std::array<FaceMapping, 9> kFaces{{
    {"Arial", "Liberation Sans", "DejaVu Sans"},
    {"Helvetica", "Liberation Sans", "DejaVu Sans"},
    {"System", "Liberation Sans", "DejaVu Sans"},
    {"MS SystemEx", "Liberation Sans", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"},
    {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
    {"Courier", "Liberation Mono", "DejaVu Sans Mono"},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
    {"Times", "Liberation Serif", "DejaVu Serif"},
}};

constexpr int kDefaultPointSize = 8;

}  // namespace

QString MapFontFamily(const QString& faceName) {
  const QString name = TrimText(faceName);
  for (const FaceMapping& m : kFaces) {
    if (name.compare(QLatin1String(m.face), Qt::CaseInsensitive) == 0) return QString::fromLatin1(m.family);
  }
  // A blank or whitespace-only face name gets the sans clone.
  if (name.isEmpty()) return QStringLiteral("Liberation Sans");
  return name;
}

QString FallbackFontFamily(const QString& family) {
  for (const FaceMapping& m : kFaces) {
    if (family.compare(QLatin1String(m.family), Qt::CaseInsensitive) == 0) return QString::fromLatin1(m.fallback);
  }
  // A family not in the table (a face passed through unmapped) still falls back to the sans
  // DejaVu.
  return QStringLiteral("DejaVu Sans");
}

QFont MakeFont(const QString& faceName, int sizePt, int styleBits) {
  const QString family = MapFontFamily(faceName);
  QFont font;
  font.setFamilies({family, FallbackFontFamily(family)});
  if (sizePt > 0) {
    font.setPointSize(sizePt);
  } else if (sizePt < 0) {
    font.setPixelSize(-sizePt);
  } else {
    font.setPointSize(kDefaultPointSize);
  }
  font.setBold((styleBits & kFontBold) != 0);
  font.setItalic((styleBits & kFontItalic) != 0);
  font.setUnderline((styleBits & kFontUnderline) != 0);
  font.setStrikeOut((styleBits & kFontStrikeOut) != 0);
  return font;
}

}  // namespace vantrel
