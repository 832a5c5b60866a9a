#pragma once
// A test waits for an event, never for a time: what it waits for comes
// sooner or later on any machine, however loaded. Only a test that will
// never go on waits kHungAfter; it then fails as hung instead of stopping the
// whole test binary (run outside ctest, nothing else would stop it).
// tests/support/hang_guard.h fails the test with what it waited for;
// tests/platform/ui_test_support.h waits while the event loop runs.

#include <chrono>
#include <thread>

namespace vantrel::testing {

// Far above any step of any test on a machine that many processes share: a
// wait this long means the test hung.
inline constexpr std::chrono::seconds kHungAfter{300};
// The same for the calls that take milliseconds.
inline constexpr int kHungAfterMs = 1000 * kHungAfter.count();

// Looks at done() again after each between() until it holds; false only
// when kHungAfter passed first.
template <typename F, typename Between>
bool WaitUntil(F done, Between between) {
  const auto end = std::chrono::steady_clock::now() + kHungAfter;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    between();
  }
  return true;
}

// The same, polling every `step`.
template <typename F>
bool WaitUntil(F done, std::chrono::milliseconds step = std::chrono::milliseconds(1)) {
  return WaitUntil(std::move(done), [step] { std::this_thread::sleep_for(step); });
}

}  // namespace vantrel::testing
