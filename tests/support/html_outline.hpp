#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmor::test {

/// Our tree of `input`, parsed in a "div", drawn as html/parse5_outline.js draws parse5's.
std::string html_outline(std::string_view input);

/// Expects our tree of each input to be the one that parse5 builds.
void expect_the_trees_of_parse5(const std::vector<std::string>& inputs);

}  // namespace velmor::test
