/*
 * Judges elements, attributes and URLs against fixed lists, where whatever has no entry is
 * refused. The lists are compile-time constants, so the answers depend on the arguments alone.
 */
#include "engine/message/html_policy.hpp"

#include <algorithm>
#include <array>

#include "base/text.hpp"
#include "net/url.hpp"

namespace velmor {
namespace {

using html::TagSet;

constexpr TagSet kAllowedElements{
    "a abbr acronym area article aside b bdi bdo big blockquote br caption center cite code col colgroup data dd del "
    "details dfn div dl dt em figcaption figure font footer h1 h2 h3 h4 h5 h6 header hgroup hr i img ins kbd li map "
    "mark nav ol p pre q rp rt rtc ruby s samp small span strike strong style sub summary sup table tbody td th thead "
    "time tr tt u ul var wbr"};

struct AllowedAttribute {
  std::string_view name;
  // A row that names only an attribute applies to every allowed element, so the element list has
  // to be defined before this type.
  TagSet elements = kAllowedElements;
};

constexpr auto kAllowedAttributes = std::to_array<AllowedAttribute>({
    {"align"},
    {"bgcolor"},
    {"border"},
    {"cellpadding"},
    {"cellspacing"},
    {"color"},
    {"dir"},
    {"face"},
    {"height"},
    {"lang"},
    {"size"},
    {"style"},
    {"title"},
    {"valign"},
    {"width"},
    {"alt", TagSet{"img"}},
    {"char", TagSet{"col colgroup table tbody td th thead tr"}},
    {"charoff", TagSet{"col colgroup table tbody td th thead tr"}},
    {"cite", TagSet{"blockquote del ins q"}},
    {"colspan", TagSet{"td th"}},
    {"datetime", TagSet{"del ins"}},
    {"headers", TagSet{"td th"}},
    {"href", TagSet{"a"}},
    {"hreflang", TagSet{"a"}},
    {"rowspan", TagSet{"td th"}},
    {"scope", TagSet{"th"}},
    {"span", TagSet{"col colgroup"}},
    {"src", TagSet{"img"}},
    {"start", TagSet{"ol"}},
    {"summary", TagSet{"table"}},
});

constexpr auto kAllowedSchemes = std::to_array<std::string_view>({"http", "https", "mailto", "data", "cid"});
}  // namespace

bool is_allowed_element(html::Tag element) { return kAllowedElements.contains(element); }

bool is_allowed_attribute(html::Tag element, std::string_view name) {
  // Only the first row of a name is looked at, so an attribute needs all its elements in one row.
  // `src` passes on `img` and fails on `a`, while a name without a row fails everywhere. The
  // comparison is exact, letter case included.
  const auto* const row = std::ranges::find(kAllowedAttributes, name, &AllowedAttribute::name);
  return row != kAllowedAttributes.end() && row->elements.contains(element);
}

bool is_allowed_url(std::string_view value) {
  // A value that does not parse as a URL is refused before any scheme is compared.
  const auto url = net::Url::parse(value);
  return url && std::ranges::count(kAllowedSchemes, url->scheme()) > 0;
}

}  // namespace velmor
