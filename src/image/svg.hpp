#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// A drawing in SVG is a document of its own, with references that multiply its work: the web view is never handed
/// one. It is drawn here instead, into a picture of bounded size, in bounded time.
namespace velmor::image {

struct SvgLimits {
  /// The longest side of the picture drawn; a larger drawing is scaled down to it.
  int longest_side = 1600;
  /// Shapes drawn, every reference to another counted as often as it is drawn.
  std::size_t shapes = 20'000;
  std::chrono::milliseconds time{1500};
};

/// The drawing as PNG, at its own size in CSS pixels (300 by 150 when it names none) within the limits. Nothing when
/// it is no drawing, loads anything, needs more than the limits, or holds a picture larger than it. Drawing cannot be
/// stopped once begun: one that outlasts its time goes on alone, and another is refused while it does.
std::optional<std::string> draw_svg(std::string_view svg, const SvgLimits& limits = {});

}  // namespace velmor::image
