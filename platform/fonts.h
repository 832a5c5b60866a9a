#pragma once
// Font faces. Settings and windows name the faces of the original desktop
// ("Arial", "System", "Courier New", ...); this table maps them to the metric
// clones installed here (fonts-liberation2), with DejaVu as the fallback.

#include <QFont>
#include <QString>

#include "platform/font_style.h"

namespace vantrel {


// The installed family for an original face name (compared without case).
// A name not in the table is passed on as it is, so a face that really is
// installed (say one the font dialog offered) is used; Qt then substitutes.
QString MapFontFamily(const QString& faceName);

// Fallback family for a mapped family ("DejaVu Sans" for "Liberation Sans").
QString FallbackFontFamily(const QString& family);

// A font for a face name, size and style bits. sizePt > 0 is a size in points
// (the class library's Size); sizePt < 0 is a character height of -sizePt
// pixels (its Height). Size 0 gives the default size 8.
QFont MakeFont(const QString& faceName, int sizePt, int styleBits = kFontRegular);

}  // namespace vantrel
