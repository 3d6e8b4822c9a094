/*
 * Reads an address field in one pass, character by character, and turns its entries into names and
 * addresses. `AddressReader` gathers words, quotes, comments and brackets in one `Entry`, until a
 * comma, a semicolon, a closing bracket or the end of the value hands it to `end_entry`. Only
 * there is it decided which text is the name and which the address. The functions at the end
 * format the entries for display.
 */
#include "mime/address.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "mime/charset.hpp"
#include "mime/encoded_words.hpp"

namespace velmor::mime {
namespace {

// Trims after decoding, because an encoded word can itself begin or end with blanks.
std::string display_name(std::string_view phrase) { return std::string{trim(decode_header_text(phrase))}; }

class AddressReader {
 public:
  explicit AddressReader(std::string_view value) : rest_(value) {}

  std::vector<Address> read() && {
    while (!rest_.empty()) read_item();
    // No comma follows the last entry, so it is closed here.
    end_entry();
    return std::move(addresses_);
  }

 private:
  /// What has been read since the last comma.
  struct Entry {
    std::string phrase;    ///< The words, without their quotes.
    std::string spelling;  ///< The word being read, as written.
    std::string bare;      ///< The first word with an "@": the address, unless one follows in angle brackets.
    std::string comment;   ///< The old way to give a name: "jean@example.org (Jean)".
    std::optional<std::string> bracketed;
    bool has_at_sign = false;
    bool has_quotes = false;
  };

  // `rest_` must not be empty.
  char take() {
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }

  // Takes at least one character each time, which is what ends the loop in `read`.
  void read_item() {
    if (read_encoded_word()) return;
    switch (const char c = take()) {
      case ',':
      case ';': return end_entry();
      case ':': return start_group();
      case '<': return read_bracketed();
      case '"': return read_quoted();
      case '(': return read_comment();
      case ' ':
      case '\t': return end_word();
      // A bracketed literal is taken whole, so that a colon inside it does not start a group.
      case '[': return add_text("[" + std::string{take_until(']')} + "]");
      default: entry_.has_at_sign |= c == '@'; return add_text({&c, 1});
    }
  }

  /// Senders leave commas, colons and parentheses unescaped in encoded words, so each is taken whole.
  bool read_encoded_word() {
    const auto word = leading_encoded_word(rest_);
    if (!word) return false;
    add_text(word->whole);
    rest_.remove_prefix(word->whole.size());
    return true;
  }

  // Takes the closing character too but leaves it out of the result. When it is missing, the whole
  // rest is taken.
  std::string_view take_until(char closing) {
    const auto taken = rest_.substr(0, rest_.find(closing));
    rest_.remove_prefix(std::min(taken.size() + 1, rest_.size()));
    return taken;
  }

  void add_text(std::string_view text) {
    entry_.phrase += text;
    entry_.spelling += text;
  }

  // The phrase gets the text unescaped, the spelling gets it as written: "a\"b" adds a"b to the
  // one and all six characters to the other. An "@" within quotes does not set `has_at_sign`,
  // since it may belong to a name.
  void read_quoted() {
    const auto quoted = rest_;
    while (!rest_.empty()) {
      const char c = take();
      if (c == '"') break;
      entry_.phrase += c == '\\' && !rest_.empty() ? take() : c;
    }
    entry_.spelling += '"';
    entry_.spelling += quoted.substr(0, quoted.size() - rest_.size());
    entry_.has_quotes = true;
  }

  // Inner parentheses are kept: "(a (b) c)" gives "a (b) c". An escaped one is taken together with
  // its backslash and does not change the depth. Only the first comment that is not empty counts.
  void read_comment() {
    std::string comment;
    for (int depth = 1; !rest_.empty();) {
      const char c = take();
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) break;
      comment += c == '\\' && !rest_.empty() ? take() : c;
    }
    if (entry_.comment.empty()) entry_.comment = std::move(comment);
  }

  // Of several opening brackets the last one counts. Where `rfind` or `find` has no match, npos +
  // 1 wraps to 0 and nothing is removed.
  void read_bracketed() {
    auto address = take_until('>');
    address.remove_prefix(address.rfind('<') + 1);
    if (address.starts_with('@')) address.remove_prefix(address.find(':') + 1);  // An obsolete source route.
    // In "Jean <Direction> <jean@example.org>" the first brackets belong to the name.
    if (!address.contains('@') && trim_start(rest_).starts_with('<')) return add_text("<" + std::string{address} + ">");
    entry_.bracketed = trim(address);
    // The bracket ends the entry by itself. The comma that usually follows then closes an empty
    // entry, which `add` drops.
    end_entry();
  }

  // Without an "@" so far, the words before the colon are the name of a group and are forgotten:
  // "Team: root, anna;" gives root and anna.
  void start_group() {
    if (entry_.has_at_sign) return add_text(":");
    entry_ = {};
  }

  // Runs of blanks become one space in the phrase, on which the test for a lone word in
  // `end_entry` relies.
  void end_word() {
    if (entry_.has_at_sign && entry_.bare.empty()) entry_.bare = entry_.spelling;
    entry_.spelling.clear();
    if (!entry_.phrase.empty() && !entry_.phrase.ends_with(' ')) entry_.phrase += ' ';
  }

  void end_entry() {
    // Must come first, or an address that ends the entry would never reach `bare`.
    end_word();
    const auto entry = std::exchange(entry_, {});
    const auto phrase = trim(entry.phrase);
    // A lone word is a local address such as "root"; several are a name that lacks its address.
    const bool is_local = !phrase.empty() && !phrase.contains(' ') && !entry.has_quotes && !phrase.contains("=?");
    // Brackets win and take the phrase as the name. Without them the name can only come from a
    // comment, and an entry with neither an address nor a lone word keeps just its phrase.
    if (entry.bracketed) {
      add(phrase, *entry.bracketed);
    } else if (entry.has_at_sign || is_local) {
      add(entry.comment, entry.has_at_sign ? entry.bare : phrase);
    } else {
      add(phrase, "");
    }
  }

  void add(std::string_view name, std::string_view address) {
    if (name.empty() && address.empty()) return;
    // Encoded words are decoded in the name only; the address merely becomes valid UTF-8.
    addresses_.push_back({.name = display_name(name), .address = decode_charset(address)});
  }

  std::string_view rest_;
  Entry entry_;
  std::vector<Address> addresses_;
};

}  // namespace

std::vector<Address> parse_addresses(std::string_view value) { return AddressReader{value}.read(); }

// Only the first entry is looked at, so the address is empty when that entry is just a name, even
// if a later one has an address.
Address first_address(const std::vector<Address>& addresses) {
  if (addresses.empty()) return {};
  const auto& [name, address] = addresses.front();
  return {.name = name.empty() ? address : name, .address = address};
}

std::optional<std::string> format_address(const Address& address) {
  if (address.address.empty()) return std::nullopt;
  return address.name.empty() ? address.address : address.name + " <" + address.address + ">";
}

std::vector<std::string> address_list(const std::vector<Address>& addresses) {
  std::vector<std::string> texts;
  texts.reserve(addresses.size());
  for (const auto& address : addresses) {
    // Entries without an address are left out, so positions in the result need not match those in
    // `addresses`.
    if (auto text = format_address(address)) texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace velmor::mime
