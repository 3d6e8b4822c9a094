#include "engine/dav/content/content_object.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "mime/charset.hpp"

namespace velmor::dav {
namespace {

bool is_marker(const ContentLine& line, std::string_view marker, std::string_view kind) {
  return equals_ignoring_case(line.head(), marker) && equals_ignoring_case(line.value(), kind);
}

Component read_component(std::span<const ContentLine> inside, std::size_t end_index) {
  Component component{.properties = inside, .insertion_index = end_index};
  const auto nested = std::ranges::find_if(inside, [](const ContentLine& line) { return line.is("BEGIN"); });
  if (nested == inside.end()) return component;
  component.insertion_index = nested->index();
  // The runs of its own lines between those of the nested components.
  std::vector<Properties::Run> runs;
  std::size_t depth = 0;
  std::size_t run_start = 0;
  for (std::size_t at = 0; at < inside.size(); ++at) {
    const ContentLine& line = inside[at];
    if (line.is("BEGIN")) {
      if (depth++ == 0) runs.push_back(inside.subspan(run_start, at - run_start));
    } else if (depth > 0 && line.is("END") && --depth == 0) {
      run_start = at + 1;
    }
  }
  if (depth == 0) runs.push_back(inside.subspan(run_start));
  component.properties = Properties(std::move(runs));
  return component;
}

/// The CHARSET parameter of vCard 2.1, in any letter case.
std::optional<std::string_view> charset_of(const ContentLine& line) {
  for (const std::string_view parameter : line.parameters()) {
    if (starts_with_ignoring_case(trim(parameter), "CHARSET=")) return trim(trim(parameter).substr(8));
  }
  return std::nullopt;
}

}  // namespace

const ContentLine* find_property(const Properties& properties, std::string_view name) {
  const auto found = std::ranges::find_if(properties, [&](const ContentLine& line) { return line.is(name); });
  return found == properties.end() ? nullptr : &*found;
}

std::optional<std::string> text_property(const Properties& properties, std::string_view name) {
  const ContentLine* line = find_property(properties, name);
  if (line == nullptr) return std::nullopt;
  return unescape_text(line->value());
}

ContentObject::ContentObject(std::string_view text)
    : text_(text), unfolded_(unfold_with_sources(text)), lines_(read_lines()) {}

std::vector<ContentLine> ContentObject::read_lines() {
  std::vector<ContentLine> lines = split_content_lines(unfolded_.text);
  for (ContentLine& line : lines) {
    const auto charset = charset_of(line);
    const bool quoted_printable = line.is_quoted_printable();
    // Without a charset, bytes that are not UTF-8 are read as a message's are; every value read is UTF-8.
    const bool in_utf8 = (!charset || equals_ignoring_case(*charset, "UTF-8")) && is_valid_utf8(line.value());
    if (!quoted_printable && in_utf8) continue;
    const std::string bytes = quoted_printable ? decode_quoted_printable(line.value()) : std::string(line.value());
    // Its line breaks are line feeds, whichever it came with, as a text that the form writes back.
    const std::string text = replace_all(mime::decode_charset(bytes, charset.value_or("")), "\r\n", "\n");
    line.set_decoded_value(decoded_values_.emplace_back(replace_all(text, "\r", "\n")));
  }
  return lines;
}

std::vector<Component> ContentObject::components(std::string_view kind) const {
  std::vector<Component> found;
  std::size_t first_inside = 0;  // Zero while no component is open.
  for (const ContentLine& line : lines_) {
    if (is_marker(line, "BEGIN", kind)) {
      first_inside = line.index() + 1;
    } else if (first_inside != 0 && is_marker(line, "END", kind)) {
      found.push_back(read_component(lines().subspan(first_inside, line.index() - first_inside), line.index()));
      first_inside = 0;
    }
  }
  return found;
}

void ContentObject::replace_line(const ContentLine& line, std::string replacement) {
  replaced_[line.index()] = {std::move(replacement)};
}

void ContentObject::replace_component(const Component& component, const PropertyReplacements& replacements) {
  for (const auto& [name, new_lines] : replacements) {
    for (const ContentLine& line : component.properties) {
      if (line.is(name)) replaced_[line.index()].clear();
    }
    const ContentLine* first = find_property(component.properties, name);
    auto& place = first != nullptr ? replaced_[first->index()] : inserted_[component.insertion_index];
    for (const std::string& new_line : new_lines) {
      const auto same = std::ranges::find_if(
          component.properties, [&](const ContentLine& line) { return line.is(name) && line.text() == new_line; });
      place.push_back(same != component.properties.end() ? Written(same->index()) : Written(new_line));
    }
  }
}

std::string ContentObject::folded() const {
  std::string folded;
  // The last line written as it came ends with a soft line break of quoted-printable that only the end of a component
  // kept from going on: any other line written after it would read as part of its value. An empty line between ends
  // the value as that end did, and the line stays where it was.
  bool open_value = false;
  const auto place = [&](std::string_view written, bool closes) {
    if (open_value && !closes) folded.append("\r\n");
    folded.append(written);
    open_value = false;
  };
  const auto append_as_it_came = [&](const ContentLine& line) {
    std::string written;
    // Its line breaks become CR LF, as every other line's.
    for (std::string_view source = unfolded_.source(text_, line.index()); !source.empty();) {
      written.append(take_physical_line(source)).append("\r\n");
    }
    const std::string_view text = line.text();
    place(written, starts_with_ignoring_case(text, "END:") || starts_with_ignoring_case(text, "BEGIN:"));
    open_value = text.ends_with('=') && line.is_quoted_printable();
  };
  const auto append_from = [&](const LinesByIndex& edits, std::size_t index) {
    const auto edit = edits.find(index);
    if (edit == edits.end()) return false;
    for (const Written& written : edit->second) {
      if (const auto* kept = std::get_if<std::size_t>(&written)) {
        append_as_it_came(lines_[*kept]);
      } else {
        place(fold_content_lines(std::span(&std::get<std::string>(written), 1)), false);
      }
    }
    return true;
  };
  for (const ContentLine& line : lines_) {
    append_from(inserted_, line.index());
    if (!append_from(replaced_, line.index())) append_as_it_came(line);
  }
  return folded;
}

}  // namespace velmor::dav
