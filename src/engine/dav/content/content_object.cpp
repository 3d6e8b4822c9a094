#include "engine/dav/content/content_object.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

bool is_marker(const ContentLine& line, std::string_view marker, std::string_view kind) {
  return equals_ignoring_case(line.head, marker) && equals_ignoring_case(line.value, kind);
}

Component read_component(Properties inside, std::size_t end_index) {
  Component component{.properties = {}, .insertion_index = end_index};
  component.properties.reserve(inside.size());
  std::size_t depth = 0;
  for (const ContentLine& line : inside) {
    if (line.is("BEGIN")) {
      component.insertion_index = std::min(component.insertion_index, line.index);
      ++depth;
    } else if (depth == 0) {
      component.properties.push_back(line);
    } else if (line.is("END")) {
      --depth;
    }
  }
  return component;
}

}  // namespace

const ContentLine* find_property(Properties properties, std::string_view name) {
  const auto found = std::ranges::find_if(properties, [&](const ContentLine& line) { return line.is(name); });
  return found == properties.end() ? nullptr : &*found;
}

std::optional<std::string> text_property(Properties properties, std::string_view name) {
  const ContentLine* line = find_property(properties, name);
  if (line == nullptr) return std::nullopt;
  return unescape_text(line->value);
}

ContentObject::ContentObject(std::string_view text)
    : unfolded_(unfold_content_lines(text)), lines_(split_content_lines(unfolded_)) {}

std::vector<Component> ContentObject::components(std::string_view kind) const {
  std::vector<Component> found;
  std::size_t first_inside = 0;  // Zero while no component is open.
  for (const ContentLine& line : lines_) {
    if (is_marker(line, "BEGIN", kind)) {
      first_inside = line.index + 1;
    } else if (first_inside != 0 && is_marker(line, "END", kind)) {
      found.push_back(read_component(lines().subspan(first_inside, line.index - first_inside), line.index));
      first_inside = 0;
    }
  }
  return found;
}

void ContentObject::replace_line(const ContentLine& line, std::string replacement) {
  replaced_[line.index] = {std::move(replacement)};
}

void ContentObject::replace_component(const Component& component, const PropertyReplacements& replacements) {
  for (const auto& [name, new_lines] : replacements) {
    for (const ContentLine& line : component.properties) {
      if (line.is(name)) replaced_[line.index].clear();
    }
    const ContentLine* first = find_property(component.properties, name);
    auto& place = first != nullptr ? replaced_[first->index] : inserted_[component.insertion_index];
    place.insert(place.end(), new_lines.begin(), new_lines.end());
  }
}

std::string ContentObject::folded() const {
  std::vector<std::string> edited;
  const auto append_from = [&](const LinesByIndex& edits, std::size_t index) {
    const auto edit = edits.find(index);
    if (edit != edits.end()) edited.insert(edited.end(), edit->second.begin(), edit->second.end());
    return edit != edits.end();
  };
  for (const ContentLine& line : lines_) {
    append_from(inserted_, line.index);
    if (!append_from(replaced_, line.index)) edited.emplace_back(line.text);
  }
  return fold_content_lines(edited);
}

}  // namespace velmor::dav
