/*
 * Parses a server's answer with pugixml and copies it into a tree of plain structs that owns its
 * strings, so nothing depends on the pugixml document afterwards. parse_dav_xml loads the text,
 * copy_element walks it with a depth limit, and append_text resolves the references that pugixml
 * was told to leave alone. The lookups all rest on collect_descendants or on direct children, and
 * return pointers or views, so the tree must outlive them and stay unchanged.
 */
#include "engine/dav/protocol/xml.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <pugixml.hpp>

#include "base/text.hpp"
#include "engine/dav/errors.hpp"

namespace velmor::dav {
namespace {

constexpr int kMaxDepth = 64;  // Real answers stay under 10.

// References are resolved here, since pugixml lets unknown ones through.
constexpr unsigned kParseOptions = pugi::parse_fragment | pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_eol;

// The five entities that XML defines without a DTD; another name, such as nbsp, makes the answer
// fail.
constexpr std::array<std::pair<std::string_view, char32_t>, 5> kPredefinedEntities{
    {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}}};

EngineError invalid_xml() { return dav_protocol("La réponse XML du serveur DAV est invalide."); }

// Takes what stands between the ampersand and the semicolon: amp gives an ampersand, #65 and #x41
// both give A.
std::optional<char32_t> referenced_character(std::string_view name) {
  for (const auto& [entity, character] : kPredefinedEntities) {
    if (name == entity) return character;
  }
  if (!name.starts_with('#')) return std::nullopt;
  const bool hexadecimal = name.starts_with("#x");
  // A number that cannot be parsed becomes 0, which the test below refuses along with a literal
  // #0.
  const auto code = parse_integer<std::uint32_t>(name.substr(hexadecimal ? 2 : 1), hexadecimal ? 16 : 10).value_or(0);
  // The characters that XML 1.0 allows in a document.
  const bool is_character = code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0xD7FF) ||
                            (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
  if (!is_character) return std::nullopt;
  return code;
}

// Copies the text up to each reference, then the character it stands for, then drops both from the
// input. In a&amp;b, start is 1 and end is 5, so the name is amp and b remains. The decoded
// character goes to the output and is not scanned again, so &amp;lt; gives the four characters
// &lt; and not a bracket.
Result<> append_text(std::string& text, std::string_view written) {
  for (std::size_t start = written.find('&'); start != std::string_view::npos; start = written.find('&')) {
    const std::size_t end = written.find_first_of(";&", start + 1);
    // An ampersand with no semicolon, or with another ampersand before it, is malformed.
    if (end == std::string_view::npos || written[end] != ';') return fail(invalid_xml());
    const auto character = referenced_character(written.substr(start + 1, end - start - 1));
    if (!character) return fail(dav_protocol("La réponse XML du serveur DAV contient une entité inconnue."));
    text += written.substr(0, start);
    append_utf8(text, *character);
    written.remove_prefix(end + 1);
  }
  text += written;
  return {};
}

// d:href gives href. Without a colon, find returns npos, and adding 1 wraps it to 0, so the whole
// name is kept.
std::string_view local_name(std::string_view name) { return name.substr(name.find(':') + 1); }

std::optional<std::string> name_attribute(pugi::xml_node node) {
  for (const pugi::xml_attribute attribute : node.attributes()) {
    if (local_name(attribute.name()) == "name") return attribute.value();
  }
  return std::nullopt;
}

// NOLINTNEXTLINE(misc-no-recursion): the depth is bounded.
Result<DavXmlElement> copy_element(pugi::xml_node node, int depth) {
  // The document node is depth 0, so 64 nested elements pass and the 65th fails. This also bounds
  // the recursion of collect_descendants.
  if (depth > kMaxDepth) return fail(invalid_xml());
  DavXmlElement element{.name = std::string(local_name(node.name())), .name_attribute = name_attribute(node)};
  for (const pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) {
      VELMOR_TRY(auto copy, copy_element(child, depth + 1));
      element.children.push_back(std::move(copy));
    } else if (child.type() == pugi::node_cdata) {
      // References have no meaning inside CDATA, so its content is taken literally; append_text
      // would alter or refuse an ampersand there.
      element.text += child.value();
    } else {
      VELMOR_CHECK(append_text(element.text, child.value()));
    }
  }
  return element;
}

/// pugixml reports an element that is never closed as a mismatch at the end of the input.
bool ends_inside_element(const pugi::xml_parse_result& outcome, std::string_view answer) {
  return outcome.status == pugi::status_end_element_mismatch && outcome.offset + 1 >= std::ssize(answer);
}

// NOLINTNEXTLINE(misc-no-recursion): the depth of a parsed tree is bounded.
void collect_descendants(const DavXmlElement& element, std::string_view name,
                         std::vector<const DavXmlElement*>& found) {
  for (const DavXmlElement& child : element.children) {
    // Adding the child before descending gives document order. The search goes on inside a match,
    // so nested elements of the same name are found too.
    if (child.name == name) found.push_back(&child);
    collect_descendants(child, name, found);
  }
}

}  // namespace

Result<DavXmlElement> parse_dav_xml(std::string_view answer) {
  // pugixml would take a null character for the end.
  if (answer.contains('\0')) return fail(invalid_xml());
  pugi::xml_document document;
  // The fragment option accepts input with no top-level element or with several; the empty case is
  // caught below. Whitespace is kept, line ends become line feeds, and references stay as written.
  const auto outcome = document.load_buffer(answer.data(), answer.size(), kParseOptions, pugi::encoding_utf8);
  if (!outcome && !ends_inside_element(outcome, answer)) return fail(invalid_xml());

  VELMOR_TRY(auto root, copy_element(document, 0));
  // The last top-level element is the one cut off, so it is dropped and those before it are kept.
  // A truncated answer with a single top-level element therefore fails as empty instead of passing
  // for a shorter list.
  if (!outcome && !root.children.empty()) root.children.pop_back();
  if (root.children.empty()) return fail(dav_protocol("Le serveur DAV a renvoyé une réponse XML vide."));
  return root;
}

std::vector<const DavXmlElement*> xml_descendants(const DavXmlElement& element, std::string_view name) {
  std::vector<const DavXmlElement*> found;
  collect_descendants(element, name, found);
  return found;
}

std::vector<std::string_view> names_under(const DavXmlElement& element, std::string_view name) {
  // The views point at names stored in the tree, not at copies.
  std::vector<std::string_view> names;
  for (const DavXmlElement* parent : xml_descendants(element, name)) {
    for (const DavXmlElement& child : parent->children) names.emplace_back(child.name);
  }
  return names;
}

std::optional<std::string_view> child_href(const DavXmlElement& element) {
  // Looks at direct children only, so an href nested inside a property is not mistaken for the
  // address of the response.
  const auto href = std::ranges::find(element.children, "href", &DavXmlElement::name);
  if (href == element.children.end() || trim(href->text).empty()) return std::nullopt;
  return trim(href->text);
}

std::optional<std::string_view> descendant_text(const DavXmlElement& element, std::string_view name) {
  for (const DavXmlElement* descendant : xml_descendants(element, name)) {
    if (const std::string_view text = trim(descendant->text); !text.empty()) return text;
  }
  return std::nullopt;
}

std::vector<std::string_view> hrefs_under(const DavXmlElement& element, std::string_view name) {
  std::vector<std::string_view> hrefs;
  for (const DavXmlElement* descendant : xml_descendants(element, name)) {
    // An element whose hrefs are missing or blank adds nothing, so positions in the result do not
    // correspond to those of the elements.
    if (const auto href = descendant_text(*descendant, "href")) hrefs.push_back(*href);
  }
  return hrefs;
}

}  // namespace velmor::dav
