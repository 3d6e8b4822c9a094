// Sanitises its standard input three times, and prints the median time in milliseconds.

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <sstream>

#include "engine/message/sanitizer.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  std::ostringstream input;
  input << std::cin.rdbuf();

  std::array<std::chrono::duration<double, std::milli>, 3> times{};
  for (auto& time : times) {
    const auto start = std::chrono::steady_clock::now();
    velmor::sanitize_html(input.view(), {}, velmor::RemoteImages::Allowed);
    time = std::chrono::steady_clock::now() - start;
  }
  std::ranges::sort(times);
  std::cout << times[1].count() << '\n';
}
