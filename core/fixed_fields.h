#pragma once
// Fixed-width text fields of a record: 8-bit Windows-1252 characters, padded
// with blanks, no terminator. Every writer of patient fields and header lines
// goes through StrToFixedField, so its rule for a text that does not fit (only
// the first character is kept) holds for every file the system writes; files
// already out there, and the programs on Windows that share them, depend on it.

#include <algorithm>
#include <array>
#include <cstddef>

#include <QByteArray>
#include <QString>

#include "platform/text_codec.h"
#include "platform/text_trim.h"
#include "core/app_state.h"

namespace vantrel {

namespace detail {
// lastIndex is at most size - 1 (checked by the callers below).
void StrToFixedField(const QString& src, char* dst, int lastIndex);
[[noreturn]] void ThrowFieldRangeError();
}  // namespace detail

// Blank-fills dst[0..lastIndex], then puts src (converted to Windows-1252, a
// character the code page lacks becoming '?') into it: a text of 2 to
// lastIndex + 1 characters is copied whole, any other non-empty text leaves
// only its first character. lastIndex defaults to the field's last index; one
// beyond it is a range error.
template <std::size_t N>
void StrToFixedField(const QString& src, std::array<char, N>& dst, int lastIndex = int(N) - 1) {
  static_assert(N >= 1);
  if (lastIndex > int(N) - 1) detail::ThrowFieldRangeError();
  detail::StrToFixedField(src, dst.data(), lastIndex);
}

// Copies characters 0 to n of src into dst when 1 < n and n is within both
// fields; otherwise copies nothing.
template <std::size_t S, std::size_t D>
void CopyCharArray(const std::array<char, S>& src, std::array<char, D>& dst, int n) {
  if (1 < n && n <= int(D) - 1 && n <= int(S) - 1) {
    // copy_n rather than an index loop: GCC 12 at -O2 turned that loop, inlined
    // for the eleven header lines of a text block, into an endless one.
    std::copy_n(src.begin(), n + 1, dst.begin());
  }
}

// The usual call: the whole field (n = width - 1) into one of the same width.
template <std::size_t N>
void CopyCharArray(const std::array<char, N>& src, std::array<char, N>& dst) {
  CopyCharArray(src, dst, int(N) - 1);
}

// Copies every field of a text block whole, each with CopyCharArray.
void CopyTextBlock(const EcgTextBlock& src, EcgTextBlock& dst);

// A text block with every field blank.
EcgTextBlock BlankTextBlock();

// The field as stored (Windows-1252 decoded, blanks kept).
template <std::size_t N>
QString FixedFieldToString(const std::array<char, N>& field) {
  return FromWindows1252(field.data(), int(N));
}

// The field without leading and trailing blanks and control characters
// (bytes 0 to 32), as the index and the report files show it.
template <std::size_t N>
QString FixedFieldToTrimmedString(const std::array<char, N>& field) {
  return TrimText(FixedFieldToString(field));
}

}  // namespace vantrel
