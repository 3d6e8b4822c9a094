/*
 * Provides googlemock matchers for results that hold either a value or an error, and prints errors
 * as code and message.
 */
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "base/result.hpp"

namespace velmor {

// Has to stay in the namespace of EngineError, where googletest finds it by argument-dependent
// lookup.
inline void PrintTo(const EngineError& error, std::ostream* out) { *out << error.code.text() << ": " << error.message; }

}  // namespace velmor

/// Matchers of a `Result`. The answer of `TestProgram::call` is one too.
namespace velmor::test {

MATCHER(Succeeds, "succeeds") {
  if (!arg) *result_listener << "which fails with " << testing::PrintToString(arg.error());
  return arg.has_value();
}

MATCHER_P(SucceedsWith, value, "") {
  // A failed result has no value, so this must return before *arg is read.
  if (!testing::ExplainMatchResult(Succeeds(), arg, result_listener)) return false;
  *result_listener << "which holds " << testing::PrintToString(*arg);
  return testing::Value(*arg, value);
}

MATCHER_P2(FailsWith, code, message, "") {
  *result_listener << (arg ? "which succeeds" : "which fails with " + testing::PrintToString(arg.error()));
  // The code must be equal, while the message may be given as a text or a matcher.
  return !arg && arg.error().code.text() == code && testing::Value(arg.error().message, message);
}

inline auto FailsWith(std::string_view code) { return FailsWith(code, testing::_); }

}  // namespace velmor::test
