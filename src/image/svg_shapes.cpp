/*
 * Parses a drawing and adds up what its root costs to draw, before anything is drawn. `ShapeCount`
 * first indexes the elements by id, then walks depth-first from the root, over children and cited
 * elements alike. A finished element keeps its cost, so a further reference adds that figure
 * without a second walk. A loop, an `href` that is not allowed or a total above the limit ends the
 * whole count with nothing.
 */
#include "image/svg_shapes.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "image/data_url.hpp"
#include "image/measure.hpp"

namespace velmor::image {
namespace {

// Since the tree leaves out the document type declaration, `drawn_shapes` looks for entities in
// the text itself before it parses.
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_doctype;

/// The local name: "xlink:href" and "href" are one.
std::string_view local_name(std::string_view name) {
  const auto colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// The ids that a value cites as "url(#id)", in any of its spellings.
void cited_in(std::string_view value, std::vector<std::string_view>& ids) {
  // From "url( '#a' )" the blank and the quote are skipped, the hash is dropped and "a" is kept.
  // Where a search finds nothing, `std::min` or `substr` clamps npos to the end of the value, so a
  // value that is cut short stays in range.
  for (auto at = value.find("url("); at != std::string_view::npos; at = value.find("url(", at + 4)) {
    auto rest = value.substr(at + 4);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t\n\r'\""), rest.size()));
    if (!rest.starts_with('#')) continue;
    rest.remove_prefix(1);
    ids.push_back(rest.substr(0, rest.find_first_of(" \t\n\r'\")")));
  }
}

/// The element after `node` in document order.
pugi::xml_node next_in_order(pugi::xml_node node) {
  if (const auto child = node.find_child([](pugi::xml_node each) { return each.type() == pugi::node_element; })) {
    return child;
  }
  // With no child to enter, climbs until an ancestor has a later sibling. Past the last element
  // this reaches the document node, which has neither sibling nor parent, and the loop ends.
  for (; node; node = node.parent()) {
    for (auto sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling()) {
      if (sibling.type() == pugi::node_element) return sibling;
    }
  }
  return {};
}

class ShapeCount {
 public:
  ShapeCount(const pugi::xml_document& document, std::size_t most, std::uint64_t most_pixels)
      : most_(most), most_pixels_(most_pixels) {
    root_ = document.document_element();
    for (auto node = root_; node; node = next_in_order(node)) {
      // `emplace` keeps the first element when several share an id.
      if (const auto id = node.attribute("id")) ids_.emplace(id.value(), node);
    }
  }

  std::optional<std::size_t> count() {
    if (!root_) return std::nullopt;
    return cost_of(root_);
  }

 private:
  // Open marks an element still on the stack, so meeting it again means that it needs itself. An
  // element not in `states_` has not been reached yet.
  enum class State { Open, Done };

  struct Visit {
    pugi::xml_node node;
    std::vector<pugi::xml_node> needs;
    std::size_t next = 0;
  };

  /// What an element draws besides its children; false when it cites what cannot be drawn here.
  bool references(pugi::xml_node node, std::vector<pugi::xml_node>& needs) {
    std::vector<std::string_view> cited;
    const std::string_view name = local_name(node.name());
    for (const auto& attribute : node.attributes()) {
      const std::string_view value = attribute.value();
      if (local_name(attribute.name()) == "href") {
        // An `href` may point inside the drawing or, on `image` and `feImage` alone, hold a
        // raster. Any other value refuses the whole drawing, even a plain link on an `a` element.
        if (value.starts_with('#')) {
          cited.push_back(value.substr(1));
        } else if (!is_held_raster(value) || (name != "image" && name != "feImage")) {
          return false;
        }
      } else {
        cited_in(value, cited);
      }
    }
    for (const auto id : cited) {
      // An id that no element carries adds nothing to the cost.
      if (const auto found = ids_.find(std::string{id}); found != ids_.end()) needs.push_back(found->second);
    }
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) needs.push_back(child);
    }
    return true;
  }

  // The bytes decide, not the type that the URL claims: what `measure` does not recognise, such as
  // another SVG, is refused.
  [[nodiscard]] bool is_held_raster(std::string_view value) const {
    const auto data = parse_data_url(value);
    if (!data) return false;
    const auto picture = measure(data->bytes);
    return picture && picture->pixels() <= most_pixels_;
  }

  std::optional<std::size_t> cost_of(pugi::xml_node root) {
    std::vector<Visit> stack;
    if (!open(root, stack)) return std::nullopt;
    while (!stack.empty()) {
      auto& top = stack.back();
      if (top.next < top.needs.size()) {
        const auto need = top.needs[top.next++];
        const auto known = states_.find(need.internal_object());
        if (known == states_.end()) {
          if (!open(need, stack)) return std::nullopt;
        } else if (known->second == State::Open) {
          return std::nullopt;  // A reference that goes round.
        }
        // `open` may have moved the stack's storage, so `top` has to be fetched anew before it is
        // used again.
        continue;
      }
      std::size_t total = 1;
      // A group of two rectangles costs 3 and a `use` of it 4, so a root with that group and two
      // such uses costs 1 + 3 + 4 + 4 = 12. The cap of one above the limit keeps the sum small and
      // still shows the excess.
      for (const auto need : top.needs) total = std::min(most_ + 1, total + costs_[need.internal_object()]);
      if (total > most_) return std::nullopt;
      costs_[top.node.internal_object()] = total;
      states_[top.node.internal_object()] = State::Done;
      stack.pop_back();
    }
    return costs_[root.internal_object()];
  }

  bool open(pugi::xml_node node, std::vector<Visit>& stack) {
    Visit visit{.node = node};
    if (!references(node, visit.needs)) return false;
    states_[node.internal_object()] = State::Open;
    stack.push_back(std::move(visit));
    return true;
  }

  std::size_t most_;
  std::uint64_t most_pixels_;
  pugi::xml_node root_;
  std::unordered_map<std::string, pugi::xml_node> ids_;
  // Both maps are keyed by the pointer behind a node, which stays the same for as long as the
  // document lives.
  std::unordered_map<const void*, State> states_;
  std::unordered_map<const void*, std::size_t> costs_;
};

}  // namespace

std::optional<std::size_t> drawn_shapes(std::string_view svg, std::size_t most, std::uint64_t most_pixels) {
  if (svg.contains("<!ENTITY")) return std::nullopt;
  pugi::xml_document document;
  if (!document.load_buffer(svg.data(), svg.size(), kParseOptions)) return std::nullopt;
  return ShapeCount{document, most, most_pixels}.count();
}

}  // namespace velmor::image
