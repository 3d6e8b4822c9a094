#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "engine/imap/response.hpp"

namespace velmor {

/// The three marks that the user can change.
enum class MailFlag { Seen, Flagged, Important };

constexpr auto json_names(MailFlag) { return json::names("seen", "flagged", "important"); }
inline json::Status read_json(json::Value value, MailFlag& flag) { return json::read_name_or_key(value, flag); }

/// The flag or keyword that carries the mark on the server.
std::string_view server_name(MailFlag flag);

constexpr std::string_view kDeletedFlag = "\\Deleted";

struct FlagChange {
  MailFlag flag = MailFlag::Seen;
  /// True sets the flag, false clears it.
  bool value = true;

  bool operator==(const FlagChange&) const = default;
};

struct KeywordChange {
  std::string keyword;
  /// True adds the keyword, false removes it.
  bool value = true;
};

/// What a refresh learns of a message, and what the user can change.
struct MessageFlags {
  bool seen = false;
  bool flagged = false;
  bool important = false;
  /// The custom ones, in the server's order.
  std::vector<std::string> keywords;

  static MessageFlags of(const imap::FetchResponse& response);

  void apply(FlagChange change);
  /// An added keyword ends up last, and once.
  void apply(const KeywordChange& change);

  bool operator==(const MessageFlags&) const = default;
};

/// Whether the text may be a label of the user's: an atom of at most 64 characters that mail programs do not reserve.
bool is_custom_keyword(std::string_view text);

}  // namespace velmor
