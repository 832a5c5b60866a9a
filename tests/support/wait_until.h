#pragma once
// Waits with a bound for what another thread or process brings about: a test
// whose condition never comes fails at its own assertion instead of hanging
// (run outside ctest, nothing else would stop it).

#include <chrono>
#include <thread>

namespace vantrel::testing {

// Polls done() every `step` until it holds or `limit` has passed; returns done().
template <typename F>
bool WaitUntil(F done, std::chrono::milliseconds limit, std::chrono::milliseconds step = std::chrono::milliseconds(1)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace vantrel::testing
