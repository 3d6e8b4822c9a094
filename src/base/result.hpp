#pragma once

#include <expected>
#include <string>
#include <type_traits>
#include <utility>

#include "base/error.hpp"

namespace velmor {

/// A value or the failure that prevented it. Layers below the engine name an error type of their own.
template <typename T = void, typename Error = EngineError>
using Result = std::expected<T, Error>;

template <typename Error>
[[nodiscard]] std::unexpected<std::decay_t<Error>> fail(Error&& error) {
  return std::unexpected<std::decay_t<Error>>(std::forward<Error>(error));
}

[[nodiscard]] inline std::unexpected<EngineError> fail(ErrorCode code, std::string message) {
  return fail(EngineError{code, std::move(message)});
}

/// The same outcome, with its failure translated for the layer above.
template <typename T, typename Error, typename Translate>
[[nodiscard]] auto map_error(Result<T, Error> result, Translate&& translate)
    -> Result<T, std::invoke_result_t<Translate, Error>> {
  if (!result) return fail(std::forward<Translate>(translate)(std::move(result).error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return *std::move(result);
  }
}

}  // namespace velmor

// NOLINTBEGIN(bugprone-macro-parentheses)
#define VELMOR_JOIN_EXPANDED(left, right) left##right
#define VELMOR_JOIN(left, right) VELMOR_JOIN_EXPANDED(left, right)
#define VELMOR_TRY_NAMED(outcome, target, ...)                     \
  auto outcome = (__VA_ARGS__);                                    \
  if (!outcome) return ::velmor::fail(std::move(outcome).error()); \
  target = *std::move(outcome)

/// Declares or assigns `target` from a `Result`, or returns its failure. It is several statements: mind the braces.
#define VELMOR_TRY(target, ...) VELMOR_TRY_NAMED(VELMOR_JOIN(velmor_outcome_, __COUNTER__), target, __VA_ARGS__)

/// Returns the failure of a `Result`, and drops its value.
#define VELMOR_CHECK(...)                                                          \
  do {                                                                             \
    auto velmor_checked = (__VA_ARGS__);                                           \
    if (!velmor_checked) return ::velmor::fail(std::move(velmor_checked).error()); \
  } while (false)
// NOLINTEND(bugprone-macro-parentheses)
