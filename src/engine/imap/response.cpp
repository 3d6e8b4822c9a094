/*
 * Turns the bytes of one complete server response into a typed value. The entry point wraps the
 * bytes in `Tokens`, and the first words choose the reader: a plus sign, a tag with its status, or
 * an asterisk followed by a number or a keyword. Malformed tokens do not stop the readers; they
 * are noted in `Tokens`, and the entry point then discards the result. Two further functions work
 * on plain text: one extracts the words meant for people, the other tells the caller whether a
 * line's ending can announce a literal.
 */
#include "engine/imap/response.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.hpp"
#include "engine/imap/tokens.hpp"

namespace velmor::imap {
namespace {

constexpr auto kStatusNames = std::to_array<std::pair<std::string_view, Status>>(
    {{"OK", Status::Ok}, {"NO", Status::No}, {"BAD", Status::Bad}, {"PREAUTH", Status::Preauth}, {"BYE", Status::Bye}});

std::optional<Status> status_named(std::string_view word) {
  for (const auto& [name, status] : kStatusNames) {
    if (equals_ignoring_case(word, name)) return status;
  }
  return std::nullopt;
}

/// Removes the first word from free text, where parentheses separate as spaces do. Empty when there is none.
std::string_view take_word(std::string_view& text) {
  constexpr std::string_view kSeparators = " ()";
  // When only separators are left, the search gives npos; `min` turns that into the full length,
  // so that both the text and the word come out empty.
  text.remove_prefix(std::min(text.find_first_not_of(kSeparators), text.size()));
  const auto word = text.substr(0, text.find_first_of(kSeparators));
  text.remove_prefix(word.size());
  return word;
}

StatusResponse read_status(std::string_view tag, Status status, Tokens& tokens) {
  StatusResponse response;
  response.tag = tag;
  response.status = status;
  response.text = tokens.rest();
  if (!response.text.starts_with('[')) return response;

  // In "[UIDVALIDITY 7] ok" the closing bracket is at 14, so 13 characters are taken: "UIDVALIDITY
  // 7". Without a closing bracket the count is huge, and `substr` stops at the end of the text.
  auto code = response.text.substr(1, response.text.find(']') - 1);
  response.code = take_word(code);
  for (auto word = take_word(code); !word.empty(); word = take_word(code)) response.code_arguments.push_back(word);
  return response;
}

// Appends rather than replaces, which is what makes the flags of a repeated FLAGS item add up.
void read_atom_list(Tokens& tokens, Words& atoms) {
  tokens.expect('(');
  while (tokens.in_list()) atoms.push_back(tokens.atom());
}

CapabilityResponse read_capability(Tokens& tokens) {
  CapabilityResponse response;
  while (!tokens.at_end()) response.names.push_back(tokens.atom());
  return response;
}

SearchResponse read_search(Tokens& tokens) {
  SearchResponse response;
  // A list, such as (MODSEQ 7), may follow the numbers.
  while (!tokens.at_end() && !tokens.accept('(')) response.numbers.push_back(tokens.number());
  return response;
}

ListResponse read_list(Tokens& tokens) {
  ListResponse response;
  read_atom_list(tokens, response.attributes);
  response.delimiter = tokens.nstring();
  response.name = tokens.astring();
  return response;
}

/// NIL, or a list of (prefix delimiter extension...), each extension being a name and a list of values.
std::vector<NamespaceEntry> read_namespaces(Tokens& tokens) {
  std::vector<NamespaceEntry> entries;
  if (tokens.accept_nil()) return entries;
  tokens.expect('(');
  while (tokens.in_list()) {
    tokens.expect('(');
    // The reference holds only until the next `emplace_back`, so each entry is finished within its
    // own round.
    NamespaceEntry& entry = entries.emplace_back();
    entry.prefix = tokens.astring();
    entry.delimiter = tokens.nstring();
    while (tokens.in_list()) tokens.skip_value();
  }
  return entries;
}

NamespaceResponse read_namespace(Tokens& tokens) {
  NamespaceResponse response;
  response.personal = read_namespaces(tokens);
  response.other_users = read_namespaces(tokens);
  response.shared = read_namespaces(tokens);
  return response;
}

MailboxStatusResponse read_mailbox_status(Tokens& tokens) {
  MailboxStatusResponse response;
  response.name = tokens.astring();
  tokens.expect('(');
  while (tokens.in_list()) {
    const auto name = tokens.atom();
    if (equals_ignoring_case(name, "MESSAGES")) {
      response.counts.messages = tokens.number();
    } else if (equals_ignoring_case(name, "UIDNEXT")) {
      response.counts.uid_next = tokens.number();
    } else if (equals_ignoring_case(name, "UNSEEN")) {
      response.counts.unseen = tokens.number();
    } else {
      // The value of an unknown item must be consumed, or it would be read as the next name.
      tokens.skip_value();
    }
  }
  return response;
}

void read_fetch_item(Tokens& tokens, FetchResponse& response) {
  const auto name = tokens.item_name();
  const auto is = [&](std::string_view item) { return equals_ignoring_case(name, item); };
  // The value is read before this is called, so a repeated item still moves the tokens on although
  // its value is dropped.
  const auto keep_first = [](auto& item, auto value) {
    if (!item) item = value;
  };
  if (is("UID")) {
    keep_first(response.uid, tokens.number());
  } else if (is("FLAGS")) {
    read_atom_list(tokens, response.flags);
  } else if (is("INTERNALDATE")) {
    keep_first(response.internal_date, tokens.nstring());
  } else if (is("RFC822.SIZE")) {
    keep_first(response.size, tokens.number());
  } else if (is("BODY[HEADER]") || is("RFC822.HEADER")) {
    keep_first(response.header, tokens.nstring());
  } else if (is("BODY[]") || is("BODY[]<0>") || is("RFC822")) {
    keep_first(response.body, tokens.nstring());
  } else {
    tokens.skip_value();
  }
}

FetchResponse read_fetch(Tokens& tokens) {
  FetchResponse response;
  tokens.expect('(');
  while (tokens.in_list()) read_fetch_item(tokens, response);
  return response;
}

Response read_untagged(Tokens& tokens) {
  const auto word = tokens.atom();
  // After a leading number the kind comes second: "* 12 EXISTS" gives a count of 12. For a FETCH
  // the number is not kept; the UID, if the server sends it, is among the items.
  if (const auto number = parse_integer<std::uint32_t>(word)) {
    const auto kind = tokens.atom();
    if (equals_ignoring_case(kind, "FETCH")) return read_fetch(tokens);
    if (equals_ignoring_case(kind, "EXISTS")) return ExistsResponse{*number};
    return OtherResponse{};
  }
  if (const auto status = status_named(word)) return read_status({}, *status, tokens);
  if (equals_ignoring_case(word, "CAPABILITY")) return read_capability(tokens);
  if (equals_ignoring_case(word, "FLAGS")) {
    FlagsResponse response;
    read_atom_list(tokens, response.flags);
    return response;
  }
  if (equals_ignoring_case(word, "SEARCH")) return read_search(tokens);
  if (equals_ignoring_case(word, "LIST")) return read_list(tokens);
  if (equals_ignoring_case(word, "STATUS")) return read_mailbox_status(tokens);
  if (equals_ignoring_case(word, "NAMESPACE")) return read_namespace(tokens);
  return OtherResponse{};
}

std::optional<Response> read_response(Tokens& tokens) {
  if (tokens.accept('+')) return ContinuationRequest{};
  const auto tag = tokens.atom();
  if (tag == "*") return read_untagged(tokens);
  const auto status = status_named(tokens.atom());
  // Only a status may follow a tag; another word makes the whole response invalid.
  if (!status) return std::nullopt;
  return read_status(tag, *status, tokens);
}

/// Dovecot and Cyrus end an answer with the time that the command took, "(0.001 + 0.000 secs)." or "(0.001 secs 30
/// calls)", which tells the user nothing.
std::string_view without_timing(std::string_view text) {
  // Works on a copy, so that a text without a timing is returned whole, with its final period.
  std::string_view rest = text;
  if (rest.ends_with('.')) rest.remove_suffix(1);
  const auto open = rest.ends_with(')') ? rest.rfind('(') : std::string_view::npos;
  if (open == std::string_view::npos) return text;
  // Leaves out both parentheses: in "Done (0.1 secs)" the size is 15 and `open` is 5, so the 8
  // characters from 6 on give "0.1 secs".
  const auto inside = rest.substr(open + 1, rest.size() - open - 2);
  // Both begin with seconds written with a decimal point, and name them.
  const auto seconds = inside.substr(0, inside.find(' '));
  const auto is_decimal = [](char c) { return is_ascii_digit(c) || c == '.'; };
  const auto is_timing_character = [](char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || c == '.' || c == '+' || c == ' ';
  };
  // Every test must hold, so that other remarks in parentheses survive: "(2 messages)" is kept
  // because "2" has no decimal point. The test for empty comes first because `front` needs a
  // character.
  if (seconds.empty() || !is_ascii_digit(seconds.front()) || !seconds.contains('.') ||
      !std::ranges::all_of(seconds, is_decimal) || !inside.contains(" sec") ||
      !std::ranges::all_of(inside, is_timing_character)) {
    return text;
  }
  return trim(rest.substr(0, open));
}

}  // namespace

std::string_view human_text(std::string_view text) {
  // An opening bracket that is never closed leaves the text as it is.
  const auto end = text.starts_with('[') ? text.find(']') : std::string_view::npos;
  return without_timing(trim(end == std::string_view::npos ? text : text.substr(end + 1)));
}

bool FetchResponse::has_flag(std::string_view flag) const { return std::ranges::find(flags, flag) != flags.end(); }

std::optional<Response> parse_response(std::span<char> bytes) {
  Tokens tokens(bytes);
  auto response = read_response(tokens);
  if (tokens.malformed()) response.reset();
  return response;
}

// Words are taken off a local view, so the caller's stays whole. "A1 OK done" and "* OK done" give
// true, while "* 1 FETCH (" gives false because "1" names no status.
bool ends_in_free_text(std::string_view first_line) {
  return take_word(first_line) != "*" || status_named(take_word(first_line)).has_value();
}

}  // namespace velmor::imap
