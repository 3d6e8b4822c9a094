/*
 * Checks that the size, kind and frame count of a picture are read from the bytes of its header,
 * and that data URLs are split into type and content. The pictures are built by helpers for a
 * given size, and some are then patched or cut to show what the measure relies on.
 */
#include "image/measure.hpp"

#include <gmock/gmock.h>

#include "image/data_url.hpp"
#include "support/pictures.hpp"

namespace velmor::image {
namespace {

using test::gif;
using test::jpeg;
using test::png;
using test::webp_animated;
using test::webp_lossless;
using test::webp_lossy;

struct Sized {
  Kind kind;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t frames;
};

TEST(Measure, ReadsTheSizeAndFramesOfEachKindFromItsHeader) {
  // The sizes include large ones, such as 16,383 for a lossless WebP, which stores each side less
  // one in 14 bits.
  const std::pair<std::string, Sized> pictures[] = {
      {png(16'000, 16'000), {Kind::Png, 16'000, 16'000, 1}},
      {png(300, 200, 40), {Kind::Png, 300, 200, 40}},
      {jpeg(4'000, 3'000), {Kind::Jpeg, 4'000, 3'000, 1}},
      {gif(64, 48, 3), {Kind::Gif, 64, 48, 3}},
      {webp_lossy(1'000, 500), {Kind::Webp, 1'000, 500, 1}},
      {webp_lossless(16'383, 2), {Kind::Webp, 16'383, 2, 1}},
      {webp_animated(16'384, 100, 7), {Kind::Webp, 16'384, 100, 7}},
  };
  for (const auto& [bytes, sized] : pictures) {
    const auto measured = measure(bytes);
    // Stops the test here if nothing was measured, since the lines below look into the result.
    ASSERT_TRUE(measured) << bytes;
    EXPECT_EQ(measured->kind, sized.kind);
    EXPECT_EQ(measured->width, sized.width);
    EXPECT_EQ(measured->height, sized.height);
    EXPECT_EQ(measured->frames, sized.frames);
  }
}

TEST(Measure, CountsWhatADecoderAllocatesRatherThanWhatTheHeaderClaims) {
  // A frame larger than the screen gets a canvas of its size.
  auto wide_frame = gif(10, 10);
  // The byte 2C opens a GIF image descriptor. Two bytes each for left and top follow, so the width
  // begins 5 bytes on, low byte first: 0x40 + 0x9C * 256 = 40,000.
  wide_frame.replace(wide_frame.find('\x2C') + 5, 2, "\x40\x9C");  // 40,000 wide.
  EXPECT_EQ(measure(wide_frame)->width, 40'000);
  // Frames counted whether or not the animation control announces them.
  auto unannounced = png(100, 100);
  // A whole PNG chunk: the length 0x1A, which is 26, the type, 26 bytes of data and 4 of checksum.
  // The explicit 4 keeps the zero bytes of the length, which a plain literal would drop.
  const auto frame_control = std::string{"\0\0\0\x1A", 4} + "fcTL" + std::string(26 + 4, '\0');
  // The type "IDAT" comes after its own 4-byte length, so the new chunks go in 4 bytes before it.
  unannounced.insert(unannounced.find("IDAT") - 4, frame_control + frame_control + frame_control);
  EXPECT_EQ(measure(unannounced)->frames, 3);
  // The sides have seven F digits, below the PNG limit of 31 bits, and the frames eight. Their
  // product is near 2 to the power 88, so the count must stop at the largest 64-bit value instead
  // of wrapping round to a small one.
  EXPECT_EQ(measure(png(0xFFFF'FFF, 0xFFFF'FFF, 0xFFFF'FFFF))->pixels(), std::numeric_limits<std::uint64_t>::max());
}

TEST(Measure, ReadsNoOtherKindAndNoHeaderCutShort) {
  // The cuts fall inside the size fields. A PNG has its width in bytes 16 to 19 and its height
  // right after, so 20 bytes keep the width and lose the height.
  const auto cut = [](std::string bytes, std::size_t size) { return bytes.substr(0, size); };
  for (const std::string& refused : {
           std::string{"BM\x36\0\0\0", 6},                            // BMP
           std::string{"\0\0\1\0\1\0", 6},                            // ICO
           std::string{"<svg xmlns='http://www.w3.org/2000/svg'/>"},  // a drawing, not a picture
           cut(png(10, 10), 20),
           cut(jpeg(10, 10), 22),
           cut(gif(10, 10), 8),
           cut(webp_lossy(10, 10), 26),
           png(0, 10),
           jpeg(10, 0),
           png(0x8000'0000, 1),
       }) {
    EXPECT_EQ(measure(refused), std::nullopt) << refused;
  }
}

// The type is put in lower case and loses its parameters, and an absent one becomes text/plain.
// Spaces in the base64 are skipped, and missing padding is accepted.
TEST(DataUrl, ReadsWhatAWebEngineReads) {
  const std::pair<std::string_view, std::optional<DataUrl>> urls[] = {
      {"data:image/png;base64,iVBO Rw==", DataUrl{"image/png", "\x89PNG"}},
      {" DATA:Image/SVG+xml;charset=utf-8,%3Csvg%3E", DataUrl{"image/svg+xml", "<svg>"}},
      {"data:;base64,YQ", DataUrl{"text/plain", "a"}},
      {"data:image/png;base64,YR", std::nullopt},
      {"data:image/png;base64,Y", std::nullopt},
      {"data:image/png", std::nullopt},
      {"https://x.fr/a.png", std::nullopt},
  };
  for (const auto& [url, expected] : urls) {
    const auto read = parse_data_url(url);
    ASSERT_EQ(read.has_value(), expected.has_value()) << url;
    // Both are absent here, as the check above has made sure that they agree.
    if (!read) continue;
    EXPECT_EQ(read->mime_type, expected->mime_type);
    EXPECT_EQ(read->bytes, expected->bytes);
  }
}

}  // namespace
}  // namespace velmor::image
