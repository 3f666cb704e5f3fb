#pragma once

#include <utility>

// Runs OnExit when the scope that holds the guard ends, on every way out:
// for undoing a state that no object of its own owns.
template <class F>
class TScopeGuard {
public:
  explicit TScopeGuard(F OnExit) : FOnExit(std::move(OnExit)) {}
  ~TScopeGuard() { FOnExit(); }
  TScopeGuard(const TScopeGuard&) = delete;
  TScopeGuard& operator=(const TScopeGuard&) = delete;

private:
  F FOnExit;
};
