#pragma once
// How a parameterised test names its cases. GoogleTest numbers them, and the
// test list shows each value beside its number, for a struct as its raw
// bytes (pointers included), which change from build to build; so every
// INSTANTIATE_TEST_SUITE_P gives a name generator, and ctest lists each case
// under a name that can be pasted into `ctest -R` or `--gtest_filter`.
// Every test source has this header included first by the build
// (tests/CMakeLists.txt), beside qt_printers.h.

#include <string>
#include <string_view>

namespace vantrel::test_names {

// A case's text as a name GoogleTest accepts: each run of ASCII letters and
// digits kept as it is, the runs joined by '_', everything else dropped
// ("four languages, Taal 1: block 2" is four_languages_Taal_1_block_2).
// Empty for a text without a letter or digit; two cases of one suite whose
// texts give the same name stop the test binary at its start.
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    // Not std::isalnum: the toolkit sets the locale, which may count
    // accented letters of a one-byte character set in.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

}  // namespace vantrel::test_names
