/*
 * Puts text into, and copies, the blank-padded Windows-1252 fields of records and text blocks,
 * which have no terminator. StrToFixedField blank-fills the field first and writes the text after,
 * so the bytes past the text, up to lastIndex, stay blank.
 */
#include "core/fixed_fields.h"

#include <cstring>

#include "platform/errors.h"
#include "platform/text_codec.h"

namespace vantrel {
namespace detail {

void StrToFixedField(const QString& src, char* dst, int lastIndex) {
  // Characters are counted after the conversion: one byte per character.
  const QByteArray bytes = ToWindows1252(src);
  if (lastIndex >= 0) std::memset(dst, ' ', static_cast<std::size_t>(lastIndex) + 1);
  // This byte is written before the length check, so a text that is too long keeps its first
  // character: with lastIndex 4, "Jansen" (6 bytes) leaves "J    ".
  dst[0] = bytes.isEmpty() ? ' ' : bytes[0];
  // A one-byte text is already in place from the line above.
  if (bytes.size() >= 2 && bytes.size() <= lastIndex + 1) {
    std::memcpy(dst, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
}

void ThrowFieldRangeError() { throw RangeError(QStringLiteral("Range check error")); }

}  // namespace detail

void CopyTextBlock(const EcgTextBlock& src, EcgTextBlock& dst) {
  CopyCharArray(src.PatientName, dst.PatientName);
  CopyCharArray(src.PatientFirstName, dst.PatientFirstName);
  CopyCharArray(src.PatientBirthDate, dst.PatientBirthDate);
  CopyCharArray(src.PatientNumber, dst.PatientNumber);
  for (int n = 0; n < kHeaderLineCount; ++n) CopyCharArray(src.HeaderLines[n], dst.HeaderLines[n]);
}

EcgTextBlock BlankTextBlock() {
  EcgTextBlock block;
  block.PatientName.fill(' ');
  block.PatientFirstName.fill(' ');
  block.PatientBirthDate.fill(' ');
  block.PatientNumber.fill(' ');
  for (auto& line : block.HeaderLines) line.fill(' ');
  return block;
}

}  // namespace vantrel
