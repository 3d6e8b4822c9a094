/*
 * Draws a parsed HTML fragment as one string, and checks it against the drawings that a Node
 * script makes of the same inputs. An element's bracket opens on the way in and closes on the way
 * out, so the string shows the nesting.
 */
#include "support/html_outline.hpp"

#include <array>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "html/parser.hpp"
#include "support/process.hpp"

namespace velmor::test {

std::string html_outline(std::string_view input) {
  using html::Node;
  using html::NodeKind;
  // Indexed by the number of the node's space, so the order must follow that enum.
  constexpr std::array kPrefixes{"", "svg:", "math:"};
  std::string text;
  const auto enter = [&](const Node& node) {
    if (node.kind == NodeKind::Text) text += node.text;
    if (node.kind == NodeKind::Comment) text += fmt::format("⟨{}⟩", node.text);
    if (node.kind != NodeKind::Element) return html::Visit::Skip;
    // An element p with id a around the text x gives ⟦p id=«a»|x⟧.
    text += fmt::format("⟦{}{}", kPrefixes.at(static_cast<std::size_t>(node.space)), node.text);
    for (const auto& [name, value] : node.attributes) text += fmt::format(" {}=«{}»", name, value);
    text += '|';
    return html::Visit::Children;
  };
  html::walk(html::parse_fragment(input).root(), enter, [&](const Node&) { text += "⟧"; });
  return text;
}

void expect_the_trees_of_parse5(const std::vector<std::string>& inputs) {
  // All inputs go to one Node process as a JSON array, and its answers are matched by position.
  const auto expected = nlohmann::json::parse(
      run_process({"node", VELMOR_SOURCE_DIR "/tests/html/parse5_outline.js"}, nlohmann::json(inputs).dump()));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(html_outline(inputs[i]), expected.at(i).get<std::string>()) << inputs[i];
  }
}

}  // namespace velmor::test
