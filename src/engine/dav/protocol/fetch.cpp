#include "engine/dav/protocol/fetch.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kBatchSize = 40;

using EntriesByPath = std::unordered_map<std::string_view, const ListingEntry*>;

std::string escape_xml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '\'': escaped += "&apos;"; break;
      case '"': escaped += "&quot;"; break;
      case '\r': escaped += "&#13;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string multiget_body(std::span<const ListingEntry> batch, const Dialect& dialect) {
  std::string hrefs;
  for (const ListingEntry& entry : batch) hrefs += fmt::format("<d:href>{}</d:href>", escape_xml(entry.href));
  return fmt::format(
      R"({0}<{1}:{2} xmlns:d="DAV:" xmlns:{1}="{3}"><d:prop><d:getetag/><{1}:{4}/></d:prop>{5}</{1}:{2}>)",
      kXmlDeclaration, dialect.xml_prefix, dialect.multiget, dialect.xml_namespace, dialect.data_element, hrefs);
}

bool holds_object(std::string_view text, const Dialect& dialect) {
  return !std::ranges::search(text, dialect.begin_line, [](char a, char b) { return ascii_upper(a) == b; }).empty();
}

const ListingEntry* requested_entry(const DavClient& client, const DavXmlElement& response,
                                    const EntriesByPath& requested) {
  const auto href = child_href(response);
  if (!href) return nullptr;
  const auto url = dav_resolve_href(client, *href);
  const auto entry = url ? requested.find(decoded_path(*url)) : requested.end();
  return entry == requested.end() ? nullptr : entry->second;
}

std::optional<FetchedResource> read_resource(const DavXmlElement& response, const Dialect& dialect) {
  for (const DavXmlElement* data : xml_descendants(response, dialect.data_element)) {
    if (!holds_object(data->text, dialect)) continue;
    return FetchedResource{std::string(descendant_text(response, "getetag").value_or("")), data->text};
  }
  return std::nullopt;
}

}  // namespace

Result<FetchedResources> dav_multiget(DavClient& client, const net::Url& collection,
                                      std::span<const ListingEntry> entries, DavKind kind) {
  const Dialect& dialect = dialect_of(kind);
  EntriesByPath requested;
  for (const ListingEntry& entry : entries) requested[entry.path] = &entry;

  FetchedResources fetched;
  while (!entries.empty()) {
    const auto batch = entries.first(std::min(entries.size(), kBatchSize));
    entries = entries.subspan(batch.size());
    VELMOR_TRY(const auto answer,
               dav_request(client, "REPORT", collection, Depth::Members, multiget_body(batch, dialect)));
    for (const DavXmlElement* response : xml_descendants(answer, "response")) {
      const ListingEntry* entry = requested_entry(client, *response, requested);
      if (entry == nullptr) continue;
      if (auto resource = read_resource(*response, dialect)) fetched[entry->url] = *std::move(resource);
    }
  }
  return fetched;
}

std::optional<FetchedResource> fetch_single_card(DavClient& client, const ListingEntry& entry) {
  const auto url = dav_resolve_href(client, entry.url);
  if (!url) return std::nullopt;
  const auto response = dav_send(client, {"GET", *url, {{"Accept", "text/vcard, text/x-vcard, text/directory"}}});
  if (!response || !is_success(response->status) || !holds_object(response->body, kCardDav)) return std::nullopt;
  return FetchedResource{answer_etag(*response), repair_utf8(response->body)};
}

}  // namespace velmor::dav
