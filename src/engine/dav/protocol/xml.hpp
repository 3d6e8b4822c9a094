#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

/// A server's XML answer as a small tree. Everything goes by local name: namespaces are neither resolved nor kept.
/// The lookups give views into the tree.
namespace velmor::dav {

struct DavXmlElement {
  std::string name{};
  /// The character data directly inside, untrimmed, with line feeds for line ends.
  std::string text{};
  std::vector<DavXmlElement> children{};
  /// As written: it names the component of a "comp" element.
  std::optional<std::string> name_attribute{};
};

/// A nameless root that holds the complete top-level elements. No entity is ever expanded from a DTD, and the nesting
/// is bounded. Every failure is `dav_protocol`.
Result<DavXmlElement> parse_dav_xml(std::string_view answer);

/// In document order, without `element` itself.
std::vector<const DavXmlElement*> xml_descendants(const DavXmlElement& element, std::string_view name);

/// The names of the children of those descendants, such as the types under "resourcetype".
std::vector<std::string_view> names_under(const DavXmlElement& element, std::string_view name);

/// The trimmed text of the first "href" child; none when it is blank.
std::optional<std::string_view> child_href(const DavXmlElement& element);

/// The trimmed text of the first of those descendants that is not blank.
std::optional<std::string_view> descendant_text(const DavXmlElement& element, std::string_view name);

/// The first href below each of those descendants that has one.
std::vector<std::string_view> hrefs_under(const DavXmlElement& element, std::string_view name);

}  // namespace velmor::dav
