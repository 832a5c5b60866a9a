#pragma once
// Texts of the string table that a message or question box shows.

#include <QString>

namespace vantrel {

// Text n of language `taal`, or the English text of n where that language has
// none (a number the language lacks, or a Taal outside the table that an
// edited settings file holds): a message or a Yes/No question never comes up
// as an empty box.
QString MessageText(int n, int taal);

}  // namespace vantrel
