/*
 * Asks a collection for its members and reduces the multistatus answer to the events or cards
 * worth fetching. parse_listing_entries resolves each href, leaves out the collection itself and
 * nested collections, and sorts the rest into entries and a count of ignored members. The decoded
 * path identifies a member, both here and later when fetched bodies are matched to entries.
 */
#include "engine/dav/protocol/listing.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

/// A response without any status passes.
bool is_found(const DavXmlElement& response) {
  const auto statuses = xml_descendants(response, "status");
  // One 200 is enough: a response may report 200 for the ETag and 404 for a property that the
  // server lacks. The leading space ties the match to the code in a line such as HTTP/1.1 200 OK.
  return statuses.empty() ||
         std::ranges::any_of(statuses, [](const auto* each) { return each->text.contains(" 200"); });
}

bool is_card(const DavXmlElement& response, std::string_view path) {
  const std::string type = ascii_lower(descendant_text(response, "getcontenttype").value_or(""));
  // Without a content type, the file ending decides.
  if (type.empty()) return ascii_lower(path).ends_with(kCardDav.extension);
  return type.contains("vcard") || type.contains("text/directory");
}

}  // namespace

Result<DavXmlElement> dav_list_members(DavClient& client, const net::Url& collection, DavKind kind) {
  return dav_propfind(
      client, collection, Depth::Members,
      fmt::format(R"({}<d:propfind xmlns:d="DAV:"><d:prop><d:resourcetype/><d:getetag/>{}</d:prop></d:propfind>)",
                  kXmlDeclaration, kind == DavKind::AddressBooks ? "<d:getcontenttype/>" : ""));
}

Result<Listing> parse_listing_entries(const DavClient& client, const DavXmlElement& answer, const net::Url& listed,
                                      DavKind kind) {
  const std::string own_path = decoded_path(listed);
  std::unordered_set<std::string> seen;
  Listing listing;
  for (const DavXmlElement* response : xml_descendants(answer, "response")) {
    const auto href = child_href(*response);
    if (!href) continue;
    VELMOR_TRY(const auto url, dav_resolve_href(client, *href));
    std::string path = decoded_path(url);
    // A listing with Depth 1 also describes the collection that was asked, which is not its own
    // member.
    if (path == own_path) continue;

    // Two hrefs that differ only in escaping give the same path, so the second is not new and ends
    // up among the ignored members. The set keeps its own copy, as path is moved away below.
    const bool is_new = seen.insert(path).second;
    const auto types = names_under(*response, "resourcetype");
    const auto has_type = [&](std::string_view type) { return std::ranges::count(types, type) != 0; };
    // Left out of both the entries and the ignored count.
    if (has_type("collection") || has_type("addressbook")) continue;

    const bool is_resource = is_new && !has_type("calendar") && !href->ends_with('/') && is_found(*response);
    // In a calendar listing the content type is not requested, so any remaining resource is
    // accepted there.
    if (is_resource && (kind == DavKind::Calendars || is_card(*response, path))) {
      const std::string_view etag = descendant_text(*response, "getetag").value_or("");
      listing.entries.push_back({url.text(), std::string(*href), std::string(etag), std::move(path)});
    } else {
      ++listing.ignored_members;
    }
  }
  return listing;
}

}  // namespace velmor::dav
