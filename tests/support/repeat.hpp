/*
 * Joins copies of a text, reserving the full length first; zero times gives an empty string.
 */
#pragma once

#include <string>
#include <string_view>

namespace velmor::test {

inline std::string repeat(std::string_view text, std::size_t times) {
  std::string repeated;
  repeated.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

}  // namespace velmor::test
