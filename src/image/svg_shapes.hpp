#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmor::image {

/// How many elements drawing `svg` would draw, each reference to another (by `href` or "url(#…)") counted as often as
/// it is drawn, as far as `most`. Nothing when it counts more, when it is no XML, when its references go round, when it
/// declares entities (which a count cannot see into), or when it cites a picture that is not a raster of at most
/// `most_pixels` held in itself. Linear in the size of `svg`; recurses nowhere.
std::optional<std::size_t> drawn_shapes(std::string_view svg, std::size_t most, std::uint64_t most_pixels);

}  // namespace velmor::image
