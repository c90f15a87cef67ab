// SPDX-License-Identifier: MIT
#pragma once
// Runs a clean-up when the scope ends, returned from or left by an
// exception alike: the state a call sets for its duration (a flag, a depth,
// a saved pointer) is put back on every way out.
//
//   FControlState += csCreating;
//   const TScopeExit Done([&] { FControlState -= csCreating; });

#include <utility>

namespace quidlet {

template <typename F>
class TScopeExit {
public:
  explicit TScopeExit(F CleanUp) : FCleanUp(std::move(CleanUp)) {}
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;
  // The clean-up must not throw: it may run while an exception is unwinding.
  ~TScopeExit() { FCleanUp(); }

private:
  F FCleanUp;
};

} // namespace quidlet
