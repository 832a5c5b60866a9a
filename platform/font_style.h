#pragma once
// Font style bits as settings and dialogs store them.

namespace vantrel {

// Style bits, combined with |.
enum FontStyle : int {
  kFontRegular = 0,
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeOut = 8,
};

}  // namespace vantrel
