#pragma once

#include <algorithm>
#include <cstddef>

namespace velmor::html {

/// What building one tree may cost, in steps of about one look at an open element.
///
/// The standard's algorithm is quadratic in time and in nodes on hostile markup. Everything that is not linear in the
/// input is paid for here, so that one test in the main loop bounds it all. A real message uses a few hundredths.
class WorkBudget {
 public:
  static constexpr std::size_t kNodeCost = 48;
  static constexpr std::size_t kAttributeCost = 16;
  /// A cloned element shares its attributes, but whoever reads the tree handles them again.
  static constexpr std::size_t kClonedByteCost = 8;

  explicit WorkBudget(std::size_t input_size) : left_(std::min(kBase + kPerInputByte * input_size, kMost)) {}

  void spend(std::size_t steps) { left_ -= std::min(steps, left_); }
  [[nodiscard]] bool exhausted() const { return left_ == 0; }

 private:
  static constexpr std::size_t kBase = 4'000'000;
  static constexpr std::size_t kPerInputByte = 8;
  static constexpr std::size_t kMost = 64'000'000;  // 1.3 million nodes, about 100 MB.

  std::size_t left_;
};

}  // namespace velmor::html
