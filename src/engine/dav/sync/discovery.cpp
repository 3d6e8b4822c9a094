/*
 * Finds the calendars or address books of an account, starting from the base URL of its client.
 * The homes are settled first, from the base URL or from the principal that it names; a walk then
 * lists each home and gathers the collections to synchronise, along with notes on those ignored.
 * Address books are listed in their turn, as they may hold others, while calendars are not. An
 * error on a home ends the discovery, but one on a book's own members usually costs only a note.
 */
#include "engine/dav/sync/discovery.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <span>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "base/percent_encoding.hpp"
#include "base/text.hpp"
#include "engine/errors.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kMaxExploredDepth = 5;
// Once this many books are recorded, further ones are still recorded but no longer listed, which
// bounds the number of requests.
constexpr std::size_t kMaxExploredBooks = 300;
constexpr std::array<std::string_view, 4> kWritePrivileges{"all", "bind", "write", "write-content"};

using Hrefs = std::vector<std::string>;

// `more_namespaces` lands right after an attribute, so it must begin with a space when it is not
// empty. Properties may use the prefixes d, c and a, and others only if they are declared there.
std::string propfind_body(std::string_view more_namespaces, std::string_view properties) {
  return fmt::format(R"({}<d:propfind xmlns:d="DAV:" xmlns:c="{}" xmlns:a="{}"{}><d:prop>{}</d:prop></d:propfind>)",
                     kXmlDeclaration, kCalDav.xml_namespace, kCardDav.xml_namespace, more_namespaces, properties);
}

// Asks for the principal and the home set together, so that a server which names its homes at the
// base URL needs no second request. The dialect's prefix has to be one that propfind_body
// declares.
Result<DavXmlElement> ask_for_homes(DavClient& client, const net::Url& url, const Dialect& dialect) {
  const std::string properties =
      fmt::format("<d:current-user-principal/><d:principal-URL/><{}:{}/>", dialect.xml_prefix, dialect.home_set);
  return dav_propfind(client, url, Depth::Self, propfind_body("", properties));
}

Result<DavXmlElement> ask_for_members(DavClient& client, const net::Url& url) {
  return dav_propfind(client, url, Depth::Members,
                      propfind_body(R"( xmlns:x="http://calendarserver.org/ns/")",
                                    "<d:displayname/><d:resourcetype/><d:current-user-privilege-set/>"
                                    "<c:supported-calendar-component-set/><x:getctag/>"));
}

// Copied into strings of their own, because the homes outlive the parsed answer.
Hrefs collect_home_hrefs(const DavXmlElement& element, const Dialect& dialect) {
  const auto hrefs = hrefs_under(element, dialect.home_set);
  return {hrefs.begin(), hrefs.end()};
}

// The current user's principal is preferred; principal-URL serves only when the first has no href.
std::optional<std::string_view> principal_href(const DavXmlElement& response) {
  for (const std::string_view name : {"current-user-principal", "principal-URL"}) {
    if (const auto hrefs = hrefs_under(response, name); !hrefs.empty()) return hrefs.front();
  }
  return std::nullopt;
}

/// The response's own status, outside any propstat, says that nothing is there, as Xandikos answers for a path that
/// it does not know (RFC 4918, section 14.16); other servers answer 404 to the request itself.
bool names_nothing(const DavXmlElement& response) {
  return std::ranges::any_of(response.children, [](const DavXmlElement& child) {
    return child.name == "status" && (child.text.contains(" 404") || child.text.contains(" 410"));
  });
}

EngineError nothing_found(const DavClient& client, DavKind kind) {
  return invalid_configuration(
      fmt::format("Le serveur DAV n’a rien trouvé à l’adresse {} : {}.", client.base_url.text(),
                  kind == DavKind::Calendars ? "aucun agenda, ni dossier d’agendas"
                                             : "aucun carnet d’adresses, ni dossier de carnets"));
}

struct Homes {
  Hrefs hrefs;
  /// The server named them; otherwise the base URL stands in for them.
  bool named = false;
};

/// Those that the base URL names, else those of the principal, else the base URL itself.
Result<Homes> find_homes(DavClient& client, DavKind kind) {
  const Dialect& dialect = dialect_of(kind);
  const auto answer = ask_for_homes(client, client.base_url, dialect);
  // Only these two statuses mean a wrong address. Other failures, such as a refused login, go back
  // unchanged, so that the user is not told to correct an address that may be right.
  if (!answer && (answer.error() == dav_http_error(404) || answer.error() == dav_http_error(410))) {
    return fail(nothing_found(client, kind));
  }
  if (!answer) return fail(answer.error());
  const DavXmlElement& response = *xml_descendants(*answer, "response").front();
  if (names_nothing(response)) return fail(nothing_found(client, kind));
  Hrefs homes = collect_home_hrefs(response, dialect);
  // The principal is asked only when the base URL gave no home. If that second request fails, the
  // discovery fails with it; the base URL stands in only when the principal answers without naming
  // a home, or when there is no principal.
  if (const auto principal = principal_href(response); principal && homes.empty()) {
    VELMOR_TRY(const auto url, dav_resolve_href(client, *principal));
    VELMOR_TRY(const auto principal_answer, ask_for_homes(client, url, dialect));
    homes = collect_home_hrefs(principal_answer, dialect);
  }
  if (!homes.empty()) return Homes{std::move(homes), true};
  return Homes{{client.base_url.text()}, false};
}

bool has_type(const DavXmlElement& response, std::string_view type) {
  return std::ranges::count(names_under(response, "resourcetype"), type) != 0;
}

bool has_component(const DavXmlElement& response, std::string_view component) {
  // A component without a name attribute compares as an empty name and so matches nothing.
  return std::ranges::any_of(xml_descendants(response, "comp"), [&](const DavXmlElement* each) {
    return equals_ignoring_case(each->name_attribute.value_or(""), component);
  });
}

bool has_write_right(const DavXmlElement& response) {
  // One of the listed privileges is enough. When the server reports none, the collection counts as
  // read-only.
  const auto privileges = names_under(response, "privilege");
  return std::ranges::find_first_of(privileges, kWritePrivileges) != privileges.end();
}

std::string collection_name(const DavXmlElement& response, const net::Url& url) {
  if (const auto name = descendant_text(response, "displayname")) return std::string(*name);
  std::string_view path = url.path();
  while (path.ends_with('/')) path.remove_suffix(1);
  // The last segment of the path stands in for a missing name: "/dav/home%20office/" loses its
  // final slash and gives "home office". Decoded bytes need not be valid UTF-8, hence the repair.
  return repair_utf8(percent_decode(path.substr(path.rfind('/') + 1)));
}

/// A collection whose members are still to be listed.
struct WalkItem {
  net::Url url;
  /// None for a home set.
  std::optional<DiscoveredCollection> book{};
  // Zero for a home, 1 for a book found in a home, and so on down.
  std::size_t depth = 0;
};

std::optional<std::string> change_tag(const DavXmlElement& response) {
  const auto tag = descendant_text(response, "getctag");
  return tag ? std::optional<std::string>(*tag) : std::nullopt;
}

// A member of a home has no parent and its full name is its own name. A book "Clients" found under
// "Team" becomes "Team › Clients" and keeps the URL of "Team", from which the address book pass
// derives the parent's id.
DiscoveredCollection describe(const DavXmlElement& response, const net::Url& url, const WalkItem& parent) {
  const std::string name = collection_name(response, url);
  return {.name = name,
          .full_name = parent.book ? fmt::format("{} › {}", parent.book->full_name, name) : name,
          .url = url,
          .parent_url = parent.book ? std::optional(parent.url) : std::nullopt,
          .no_write_right = !has_write_right(response),
          .change_tag = change_tag(response)};
}

/// Lists the homes, then the address books found, breadth first. No path is visited twice.
class Walk {
 public:
  Walk(DavClient& client, DavKind kind) : client_(client), kind_(kind) {}

  // Usable once, on a temporary, since it moves the findings out. Homes that resolve to the same
  // path are listed once, and the queue grows while it is being emptied, as books are found.
  Result<Discovery> from(std::span<const std::string> homes) && {
    for (const std::string& home : homes) {
      VELMOR_TRY(auto url, dav_resolve_href(client_, home));
      if (is_new(url)) waiting_.push_back({std::move(url)});
    }
    for (; !waiting_.empty(); waiting_.pop_front()) VELMOR_CHECK(list(waiting_.front()));
    return std::move(found_);
  }

 private:
  // Marks the path as seen as well as testing it. Decoding first makes "/a%40b/" and "/a@b/" the
  // same path.
  bool is_new(const net::Url& url) { return seen_.insert(decoded_path(url)).second; }

  void ignore(const DiscoveredCollection& collection, std::string_view reason) {
    found_.ignored.push_back(fmt::format("« {} » : {}", collection.full_name, reason));
  }

  Result<> list(const WalkItem& item) {
    const auto answer = ask_for_members(client_, item.url);
    if (!answer) {
      // Without a home there is nothing to show, so its failure ends the walk. A book was recorded
      // before it was queued and stays in the result; only its sub-books are missed. Refused
      // credentials end the walk in both cases.
      if (!item.book || answer.error().code == "auth_failed") return fail(answer.error());
      ignore(*item.book, fmt::format("sous-carnets non listés ({})", answer.error().message));
      return {};
    }
    for (const DavXmlElement* response : xml_descendants(*answer, "response")) VELMOR_CHECK(visit(*response, item));
    return {};
  }

  Result<> visit(const DavXmlElement& response, const WalkItem& parent) {
    const auto href = child_href(response);
    if (!href) return {};
    VELMOR_TRY(const auto url, dav_resolve_href(client_, *href));
    // A listing also names the collection that was asked about, whose path is already seen;
    // without this test it would become its own child. Cards and events, being neither folders by
    // their path nor collections by type, stop here too.
    if (!is_new(url) || !(url.path().ends_with('/') || has_type(response, "collection"))) return {};
    if (kind_ == DavKind::Calendars) {
      consider_calendar(response, describe(response, url, parent));
    } else if (has_type(response, "addressbook")) {
      record_book(describe(response, url, parent), parent.depth);
    }
    return {};
  }

  void consider_calendar(const DavXmlElement& response, DiscoveredCollection collection) {
    if (has_type(response, "calendar")) {
      // A calendar that announces no components at all is kept: only one that names VTODO without
      // VEVENT is taken for a task list.
      if (has_component(response, "VTODO") && !has_component(response, "VEVENT")) {
        return ignore(collection, "liste de tâches (hors périmètre)");
      }
    } else if (has_type(response, "mountpoint")) {
      // Zimbra mounts shares of every kind this way; only those that CalDAV can read have a ctag.
      if (!descendant_text(response, "getctag")) return ignore(collection, "partage Zimbra non lisible en CalDAV");
      // Set whatever privileges the server reported, so a mounted share is always read-only here.
      // Being marked as shared also sorts it after the account's own calendars.
      collection.no_write_right = true;
      collection.shared = true;
    } else {
      // Plain folders and other kinds of collection are dropped without a note.
      return;
    }
    found_.collections.push_back(std::move(collection));
  }

  void record_book(DiscoveredCollection book, std::size_t parent_depth) {
    // The depth tested is the parent's: a book found while listing an item of depth 5 is still
    // queued, at depth 6, and one found under that is recorded but not listed.
    if (parent_depth > kMaxExploredDepth || found_.collections.size() >= kMaxExploredBooks) {
      ignore(book, "sous-carnets non explorés (limite atteinte)");
    } else {
      waiting_.push_back({book.url, book, parent_depth + 1});
    }
    // Recorded even when its sub-books are not explored, so the note about it concerns only what
    // lies below.
    found_.collections.push_back(std::move(book));
  }

  DavClient& client_;
  DavKind kind_;
  // Decoded paths of the homes and of every member met, including those that were then turned
  // down.
  std::unordered_set<std::string> seen_;
  /// A deque, whose front stays in place while items are added.
  std::deque<WalkItem> waiting_;
  Discovery found_;
};

}  // namespace

// Homes that the server named may well be empty, so an empty result is then a valid answer. It is
// an error only when the base URL stood in for them and nothing was even ignored.
Result<Discovery> discover_collections(DavClient& client, DavKind kind) {
  VELMOR_TRY(const auto homes, find_homes(client, kind));
  VELMOR_TRY(auto discovery, Walk(client, kind).from(homes.hrefs));
  // A wrong address would otherwise show as an empty agenda, with nothing to say why.
  if (!homes.named && discovery.collections.empty() && discovery.ignored.empty()) {
    return fail(nothing_found(client, kind));
  }
  if (kind == DavKind::Calendars) {
    // Own calendars come before shared ones, each group by name without regard to case. The
    // calendar pass gives out its five colours in this order, so the sixth calendar has the colour
    // of the first. Address books keep the order of the walk, in which a parent precedes its
    // sub-books.
    std::ranges::stable_sort(discovery.collections, {}, [](const DiscoveredCollection& calendar) {
      return std::pair(calendar.shared, to_lower(calendar.name));
    });
  }
  return discovery;
}

}  // namespace velmor::dav
