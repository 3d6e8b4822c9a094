#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/imap/uid_set.hpp"

/// What a server says (RFC 3501, section 7), as far as the program listens. Every text is a view into the bytes that
/// were parsed, in no particular encoding.
namespace velmor::imap {

using Words = std::vector<std::string_view>;

enum class Status { Ok, No, Bad, Preauth, Bye };

struct StatusResponse {
  /// Empty when the response is untagged.
  std::string_view tag;
  Status status = Status::Ok;
  /// All that follows the status, the bracketed code included.
  std::string_view text;
  /// The name of the code, and the words after it without their parentheses.
  std::string_view code;
  Words code_arguments;
};

/// The words of a status response that are meant for people: its text without the bracketed code, such as "[ALERT]".
std::string_view human_text(std::string_view text);

struct ContinuationRequest {};

struct CapabilityResponse {
  Words names;
};

struct ExistsResponse {
  std::uint32_t count = 0;
};

/// The flags and keywords that the folder knows of, which the server tells when it opens the folder.
struct FlagsResponse {
  Words flags;
};

struct SearchResponse {
  UidList numbers;
};

struct ListResponse {
  Words attributes;
  std::optional<std::string_view> delimiter;
  std::string_view name;
};

struct MailboxCounts {
  std::uint32_t messages = 0;
  std::optional<Uid> uid_next;
  std::optional<std::uint32_t> unseen;

  bool operator==(const MailboxCounts&) const = default;
};

struct MailboxStatusResponse {
  std::string_view name;
  MailboxCounts counts;
};

/// One namespace of a NAMESPACE response (RFC 2342): where its folders begin, and how their levels are separated.
struct NamespaceEntry {
  std::string_view prefix;
  std::optional<std::string_view> delimiter;
};

/// The user's own namespaces, other users', and the shared ones, each in the server's order.
struct NamespaceResponse {
  std::vector<NamespaceEntry> personal;
  std::vector<NamespaceEntry> other_users;
  std::vector<NamespaceEntry> shared;
};

/// Of a repeated item the first counts, but flags add up.
struct FetchResponse {
  std::optional<Uid> uid;
  Words flags;
  std::optional<std::string_view> internal_date;
  std::optional<std::uint32_t> size;
  /// BODY[HEADER] or RFC822.HEADER.
  std::optional<std::string_view> header;
  /// BODY[] or RFC822.
  std::optional<std::string_view> body;

  /// By its exact spelling.
  [[nodiscard]] bool has_flag(std::string_view flag) const;
};

/// Untagged data that no command here asks for: EXPUNGE, an extension.
struct OtherResponse {};

using Response =
    std::variant<OtherResponse, StatusResponse, ContinuationRequest, CapabilityResponse, ExistsResponse, FlagsResponse,
                 SearchResponse, ListResponse, MailboxStatusResponse, FetchResponse, NamespaceResponse>;

/// Makes a handler of all responses from a handler of one kind.
template <typename Kind, typename Handler>
auto on(Handler handler) {
  return [handler = std::move(handler)](const Response& response) {
    if (const auto* wanted = std::get_if<Kind>(&response)) handler(*wanted);
  };
}

/// Reads one whole response without its final line break, in linear time. None when it is malformed. Quoted strings
/// are unescaped in place.
std::optional<Response> parse_response(std::span<char> bytes);

/// Whether a response that starts with this line ends in free text, where a final "{5}" announces no literal.
bool ends_in_free_text(std::string_view first_line);

}  // namespace velmor::imap
