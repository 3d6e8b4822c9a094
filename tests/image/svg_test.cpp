/*
 * Checks how the shapes of an SVG are counted before it is drawn, and how it is then drawn to a
 * PNG. The count follows references, so a short text that would draw millions of shapes is
 * recognised, and whatever cannot be counted is refused. The drawing tests cover the size of the
 * result and the time limit.
 */
#include "image/svg.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/base64.hpp"
#include "image/measure.hpp"
#include "image/svg_shapes.hpp"
#include "support/pictures.hpp"
#include "support/repeat.hpp"

namespace velmor::image {
namespace {

using test::repeat;

// The tag is left open on purpose: each test adds its own attributes and then closes it.
constexpr std::string_view kOpen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")";

/// Ten circles, then ten of those, and so on, `levels` deep: ten to the power `levels` drawn.
std::string nested_uses(int levels) {
  std::string svg = fmt::format(R"({} width="100" height="100"><defs><circle id="l0" r="1"/>)", kOpen);
  // Each level refers ten times to the one before, so the text grows by a fixed amount per level
  // while the drawing grows tenfold.
  for (int level = 1; level <= levels; ++level) {
    svg +=
        fmt::format(R"(<g id="l{}">{}</g>)", level, repeat(fmt::format(R"(<use xlink:href="#l{}"/>)", level - 1), 10));
  }
  return svg + fmt::format(R"(</defs><use href="#l{}"/></svg>)", levels);
}

TEST(SvgShapes, CountsEachReferenceAsOftenAsItIsDrawn) {
  // The root and its definitions; a circle; ten uses of it; ten uses of those; one use of the last.
  const auto first = 1 + 10 * (1 + 1);
  // In numbers, first is 1 + 10 * 2 = 21 and second is 1 + 10 * 22 = 221.
  const auto second = 1 + 10 * (1 + first);
  // 1 + 244 + 222 = 467, well within the limit of 1,000. The definitions are counted once where
  // they stand and again through the use.
  EXPECT_EQ(drawn_shapes(nested_uses(2), 1'000, 0), 1 + (1 + 1 + first + second) + (1 + second));
  // By the same sum the fifth level alone comes to 222,221, so the count is given up at 20,000.
  EXPECT_EQ(drawn_shapes(nested_uses(5), 20'000, 0), std::nullopt);
  // A fill is a reference like any other, even in a style attribute with spaces and quotes around
  // the name.
  const auto filled = fmt::format(R"({}><pattern id="p">{}</pattern>{}</svg>)", kOpen, repeat("<rect/>", 100),
                                  repeat(R"x(<rect style="fill: url( '#p' )"/>)x", 100));
  EXPECT_EQ(drawn_shapes(filled, 10'000, 0), std::nullopt);
  // Each of the 100 filled shapes counts itself and the pattern with its 100 rects: 1 + 101 + 100
  // * 102 = 10,302, which is over the first limit and under the second.
  EXPECT_EQ(drawn_shapes(filled, 20'000, 0), 1 + 101 + 100 * (1 + 101));
}

TEST(SvgShapes, RefusesWhatItCannotCount) {
  const auto picture = [](const std::string& bytes) {
    return fmt::format(R"({}><image href="data:image/png;base64,{}"/></svg>)", kOpen, encode_base64(bytes));
  };
  // The last argument bounds the pixels of embedded pictures: 100 by 100 just fits in 10,000,
  // while one more row makes 10,100 and is refused below.
  EXPECT_TRUE(drawn_shapes(picture(test::png(100, 100)), 100, 10'000));
  // Refused as well are links to a file or to another SVG, a group that uses itself, an entity
  // that hides a reference, markup that is not well formed, and bytes that are no SVG at all.
  for (const auto& refused : {
           picture(test::png(100, 101)),
           fmt::format(R"({}><image href="photo.png"/></svg>)", kOpen),
           fmt::format(R"({}><use href="data:image/svg+xml,x"/></svg>)", kOpen),
           fmt::format(R"({}><g id="a"><use href="#a"/></g></svg>)", kOpen),
           std::string{R"(<!DOCTYPE svg [<!ENTITY a "<use href='#b'/>">]><svg>&a;</svg>)"},
           std::string{"<svg><g></svg>"},
           std::string{"GIF89a"},
       }) {
    EXPECT_EQ(drawn_shapes(refused, 100, 10'000), std::nullopt) << refused;
  }
}

TEST(DrawSvg, DrawsAPictureOfItsOwnSizeWithinTheLongestSide) {
  // Measures the PNG that was drawn, and gives zero by zero when there is none, so a failed
  // drawing shows up as a wrong size.
  const auto size_of = [](const std::string& svg) {
    const auto png = draw_svg(svg);
    const auto measured = png ? measure(*png) : std::nullopt;
    return measured ? std::pair{measured->width, measured->height} : std::pair<std::uint32_t, std::uint32_t>{};
  };
  EXPECT_EQ(size_of(fmt::format(R"({} width="64" height="32"><circle r="9"/></svg>)", kOpen)), std::pair(64U, 32U));
  // The longest side is held to 1,600, so both sides are divided by ten.
  EXPECT_EQ(size_of(fmt::format(R"({} width="16000" height="8000"/>)", kOpen)), std::pair(1600U, 800U));
  // Without a width the picture is 300 wide, and the view box gives the height: 300 * 20 / 10 =
  // 600. Without a view box either, the usual default of 300 by 150 applies.
  EXPECT_EQ(size_of(fmt::format(R"({} viewBox="0 0 10 20"/>)", kOpen)), std::pair(300U, 600U));
  EXPECT_EQ(size_of(fmt::format("{}/>", kOpen)), std::pair(300U, 150U));
  EXPECT_EQ(size_of(nested_uses(3)), std::pair(100U, 100U));
  EXPECT_EQ(draw_svg("<html>"), std::nullopt);
}

TEST(DrawSvg, GivesUpOnADrawingThatOutlastsItsTime) {
  // Each blur of the whole picture takes some milliseconds; two hundred take seconds.
  const auto slow = fmt::format(
      R"({} width="1600" height="1600"><filter id="f"><feGaussianBlur stdDeviation="50"/></filter>{}</svg>)", kOpen,
      repeat(R"x(<rect width="1600" height="1600" filter="url(#f)"/>)x", 200));
  const auto started = std::chrono::steady_clock::now();
  // The caller gets its answer when the time is up, not when the drawing is done. The margin
  // between 200 ms and the second checked below leaves room for a slow machine.
  EXPECT_EQ(draw_svg(slow, {.time = std::chrono::milliseconds{200}}), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds{1'000});
  // It goes on alone, and leaves room for another.
  EXPECT_TRUE(draw_svg(fmt::format("{}/>", kOpen)));
}

}  // namespace
}  // namespace velmor::image
