/*
 * Downloads resource bodies through multiget REPORTs, and single cards by GET. dav_multiget cuts
 * the entries into batches; BatchFetch sends them, matches responses to entries by decoded path
 * and collects the bodies, splitting a batch whose answer was too large or too slow. The time-out
 * count and the results are shared by all batches of one call. Any other error ends the multiget
 * and discards what was already fetched.
 */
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
/// A server that is slow to every request is not asked again for ever smaller halves: past this, the multiget fails.
constexpr std::size_t kMaxTimeOuts = 8;

using EntriesByPath = std::unordered_map<std::string_view, const ListingEntry*>;

// The XML parser has already resolved the references in an href, so they must be written again:
// a&b.ics goes out as a&amp;b.ics.
std::string escape_xml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '\'': escaped += "&apos;"; break;
      case '"': escaped += "&quot;"; break;
      // An XML parser turns a literal carriage return into a line feed; a character reference
      // survives.
      case '\r': escaped += "&#13;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string multiget_body(std::span<const ListingEntry> batch, const Dialect& dialect) {
  std::string hrefs;
  for (const ListingEntry& entry : batch) hrefs += fmt::format("<d:href>{}</d:href>", escape_xml(entry.href));
  // The placeholders are numbered because the prefix and the report name recur. For calendars,
  // c:calendar-multiget encloses the properties d:getetag and c:calendar-data, then the hrefs.
  return fmt::format(
      R"({0}<{1}:{2} xmlns:d="DAV:" xmlns:{1}="{3}"><d:prop><d:getetag/><{1}:{4}/></d:prop>{5}</{1}:{2}>)",
      kXmlDeclaration, dialect.xml_prefix, dialect.multiget, dialect.xml_namespace, dialect.data_element, hrefs);
}

bool holds_object(std::string_view text, const Dialect& dialect) {
  // The begin line may stand anywhere and in any letter case; an empty text does not pass.
  return !std::ranges::search(text, dialect.begin_line, [](char a, char b) { return ascii_upper(a) == b; }).empty();
}

const ListingEntry* requested_entry(const DavClient& client, const DavXmlElement& response,
                                    const EntriesByPath& requested) {
  const auto href = child_href(response);
  if (!href) return nullptr;
  const auto url = dav_resolve_href(client, *href);
  // The path matches even when the server escapes the href differently than in its listing. An
  // href that is invalid or off the origin is merely skipped here, whereas parse_listing_entries
  // fails on one.
  const auto entry = url ? requested.find(decoded_path(*url)) : requested.end();
  return entry == requested.end() ? nullptr : entry->second;
}

std::optional<FetchedResource> read_resource(const DavXmlElement& response, const Dialect& dialect) {
  // The first data element that holds an object wins; an empty one before it is passed over.
  for (const DavXmlElement* data : xml_descendants(response, dialect.data_element)) {
    if (!holds_object(data->text, dialect)) continue;
    return FetchedResource{std::string(descendant_text(response, "getetag").value_or("")), data->text};
  }
  return std::nullopt;
}

/// The batches of one multiget, each asked for in one request, and halved when its answer is too much.
class BatchFetch {
 public:
  BatchFetch(DavClient& client, const net::Url& collection, std::span<const ListingEntry> entries, DavKind kind)
      : client_(client), collection_(collection), dialect_(dialect_of(kind)) {
    // Keys and values point into the caller's entries, which must stay in place while this object
    // is used. If two entries share a path, the later one takes it.
    for (const ListingEntry& entry : entries) requested_[entry.path] = &entry;
  }

  /// Asks for a batch, and for the halves of any part whose answer is too much, in order.
  Result<> fetch(std::span<const ListingEntry> batch) {
    std::vector<std::span<const ListingEntry>> waiting{batch};
    while (!waiting.empty()) {
      const auto part = waiting.back();
      waiting.pop_back();
      auto answer = dav_request(client_, "REPORT", collection_, Depth::Members, multiget_body(part, dialect_));
      if (answer) {
        take(*answer);
      } else if (!may_be_smaller(answer.error())) {
        // A refused access or malformed XML would not improve with fewer entries.
        return fail(answer.error());
      } else if (part.size() == 1) {
        // Nothing is left to split, so the entry is recorded with its error and the other parts go
        // on.
        found_.set_aside.push_back({part.front(), answer.error()});
      } else {
        // The second half is pushed first so that the first half is popped next. Five entries
        // become 2 and 3; with at least two entries here, neither half is empty.
        waiting.push_back(part.subspan(part.size() / 2));
        waiting.push_back(part.first(part.size() / 2));
      }
    }
    return {};
  }

  Multiget found() && { return std::move(found_); }

 private:
  void take(const DavXmlElement& answer) {
    for (const DavXmlElement* response : xml_descendants(answer, "response")) {
      const ListingEntry* entry = requested_entry(client_, *response, requested_);
      if (entry == nullptr) continue;
      // Keyed by the listed URL rather than this response's href, so callers can look results up
      // by entry. A second body for the same entry replaces the first.
      if (auto resource = read_resource(*response, dialect_)) found_.fetched[entry->url] = *std::move(resource);
    }
  }

  // Call it once per failure, since it counts time-outs. The first eight let the multiget go on,
  // by halving or setting aside; the ninth fails it, even if they were spread over several
  // batches. Answers that are too large are not counted.
  bool may_be_smaller(const EngineError& error) {
    if (error.code == "too_large") return true;
    return error.code == "timeout" && ++time_outs_ <= kMaxTimeOuts;
  }

  DavClient& client_;
  const net::Url& collection_;
  const Dialect& dialect_;
  EntriesByPath requested_;
  std::size_t time_outs_ = 0;
  Multiget found_;
};

}  // namespace

Result<Multiget> dav_multiget(DavClient& client, const net::Url& collection, std::span<const ListingEntry> entries,
                              DavKind kind) {
  BatchFetch batches(client, collection, entries, kind);
  // 95 entries make batches of 40, 40 and 15; no entries make no request.
  while (!entries.empty()) {
    const auto batch = entries.first(std::min(entries.size(), kBatchSize));
    entries = entries.subspan(batch.size());
    VELMOR_CHECK(batches.fetch(batch));
  }
  return std::move(batches).found();
}

std::optional<FetchedResource> fetch_single_card(DavClient& client, const ListingEntry& entry) {
  const auto url = dav_resolve_href(client, entry.url);
  if (!url) return std::nullopt;
  const auto response = dav_send(client, {"GET", *url, {{"Accept", "text/vcard, text/x-vcard, text/directory"}}});
  if (!response || !is_success(response->status) || !holds_object(response->body, kCardDav)) return std::nullopt;
  // A GET body has not gone through the UTF-8 check of dav_request, so it is repaired rather than
  // refused.
  return FetchedResource{answer_etag(*response), repair_utf8(response->body)};
}

}  // namespace velmor::dav
