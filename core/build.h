#pragma once
// Which of the three programs is running. Apart from the profiles, so that
// the state that names the running program needs no profile to be compiled.

namespace vantrel {

enum class Build { Vantrel32, Vantrel32N, Vantrel16 };

}  // namespace vantrel
