#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

/// A moment of the wall clock. Nanoseconds reach only from 1678 to 2262: dates from outside use `Seconds`.
using Instant = std::chrono::system_clock::time_point;
using Seconds = std::chrono::sys_seconds;
using SteadyInstant = std::chrono::steady_clock::time_point;

/// The clocks, handed to whatever decides by them so that a test can move them.
struct Clocks {
  std::function<Instant()> wall = [] { return std::chrono::system_clock::now(); };
  std::function<SteadyInstant()> steady = [] { return std::chrono::steady_clock::now(); };
};

/// RFC 3339 in the machine's zone: a fraction of 0, 3, 6 or 9 digits, and an offset in digits, never "Z".
std::string now_rfc3339(Instant moment = std::chrono::system_clock::now());

/// What an RFC 3339 text of any year from 0000 to 9999 says.
struct Timestamp {
  Seconds seconds;
  std::chrono::nanoseconds fraction{};

  static Timestamp of(Instant moment);
  auto operator<=>(const Timestamp&) const = default;
};

/// Strict: a real date, an offset, and nothing around them.
std::optional<Timestamp> parse_rfc3339(std::string_view text);

}  // namespace velmor
