#pragma once
// Texts compared without regard to case, as QString::compare with
// Qt::CaseInsensitive compares them (the same order and the same ties), with
// ASCII characters compared directly: sorting the many thousands of lines of
// a recording list compares mostly ASCII.

#include <QStringList>
#include <QStringView>

namespace vantrel {

// Negative, zero or positive as a comes before, ties with or comes after b.
int CompareWithoutCase(QStringView a, QStringView b);

// Sorts [first, last) as std::stable_sort with CompareWithoutCase sorts it
// (ties keep their order), most comparisons deciding on a few bytes of each
// text folded once; beside the texts it holds 24 bytes a text.
void StableSortWithoutCase(QStringList::iterator first, QStringList::iterator last);

// An ASCII letter's case-folded form (its lower case); any other character
// as it is. ASCII text folds character by character, without a copy.
constexpr char16_t FoldAscii(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c; }
bool IsAsciiText(QStringView text);

}  // namespace vantrel
