#pragma once

#include <cstdint>
#include <string>

/// The headers of pictures, written by hand byte by byte: what a reader of sizes reads, and nothing that it does not.
namespace velmor::test {

/// With an animation control chunk when `frames` is above 1.
std::string png(std::uint32_t width, std::uint32_t height, std::uint32_t frames = 1);
std::string jpeg(std::uint16_t width, std::uint16_t height);
/// Each frame as large as the screen.
std::string gif(std::uint16_t width, std::uint16_t height, std::uint32_t frames = 1);
std::string webp_lossy(std::uint16_t width, std::uint16_t height);
std::string webp_lossless(std::uint16_t width, std::uint16_t height);
/// An extended WebP, with one animation frame chunk for each frame.
std::string webp_animated(std::uint32_t width, std::uint32_t height, std::uint32_t frames);

}  // namespace velmor::test
