/*
 * Splits a URL into components, encodes each of them and writes them back as text. `Parser` cuts
 * pieces off `rest_` while it fills `url_`: first the fragment and the query, then the scheme,
 * then the authority and path, read either as absolute or on top of the base. `special_` decides
 * how slashes, hosts and queries are read, so it is set once the scheme is known and before any
 * slash is looked for. A malformed host or port ends the parse with nothing.
 */
#include "net/url.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/percent_encoding.hpp"
#include "base/text.hpp"
#include "net/url_host.hpp"

namespace velmor::net {
namespace {

constexpr auto kNotFound = std::string_view::npos;

constexpr EscapeSet kOpaquePathSet{""};
constexpr EscapeSet kFragmentSet{" \"<>`"};
constexpr EscapeSet kQuerySet{" \"#<>"};
constexpr EscapeSet kSpecialQuerySet{" \"#<>'"};
constexpr EscapeSet kPathSet{" \"#<>?`{}"};
// Covers ':', '@' and '/', so that an encoded name or password cannot shift where the written URL
// splits again.
constexpr EscapeSet kUserInfoSet{" \"#<>?`{}/:;=@[\\]^|"};

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 5> kDefaultPorts{
    {{"https", 443}, {"http", 80}, {"wss", 443}, {"ws", 80}, {"ftp", 21}}};

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  for (const auto& [name, port] : kDefaultPorts) {
    if (name == scheme) return port;
  }
  return std::nullopt;
}

/// Browsers ignore controls and spaces around a URL, and tabs and line breaks anywhere in it.
std::string without_ignored_characters(std::string_view text) {
  // Without the cast, the bytes of non-ASCII UTF-8 would be negative where `char` is signed, and
  // count as blank.
  const auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  std::string kept{text};
  std::erase_if(kept, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return kept;
}

/// Cuts `text` at its first `mark` and returns what followed the mark.
std::optional<std::string_view> cut_after(std::string_view& text, char mark) {
  const auto position = text.find(mark);
  if (position == kNotFound) return std::nullopt;
  const auto tail = text.substr(position + 1);
  text = text.substr(0, position);
  return tail;
}

/// 1 for ".", 2 for "..", however the dots are escaped; 0 for any other path segment.
int dot_count(std::string_view segment) {
  if (segment.size() > std::string_view{"%2e%2e"}.size()) return 0;
  const auto decoded = percent_decode(segment);
  return decoded == "." || decoded == ".." ? static_cast<int>(decoded.size()) : 0;
}

}  // namespace

/// The standard's state machine, taken one component at a time.
class Url::Parser {
 public:
  Parser(std::string_view text, const Url* base) : text_(without_ignored_characters(text)), rest_(text_), base_(base) {}

  std::optional<Url> parse() && {
    // The fragment goes first, since a '?' after the '#' belongs to it: "a#b?c" has the fragment
    // "b?c" and no query.
    const auto fragment = cut_after(rest_, '#');
    const auto query = cut_after(rest_, '?');
    const bool has_scheme = read_scheme();
    if (!has_scheme) {
      // A base such as "mailto:x" has no segments to resolve against, so only a bare "#part" may
      // refer to it.
      const bool only_fragment = rest_.empty() && !query && fragment;
      if (base_ == nullptr || (base_->has_opaque_path_ && !only_fragment)) return std::nullopt;
      url_.scheme_ = base_->scheme_;
    }
    special_ = is_file() || default_port(url_.scheme_);

    const bool relative = !has_scheme || (special_ && base_ != nullptr && base_->scheme_ == url_.scheme_);
    if (!(relative ? read_relative() : read_absolute())) return std::nullopt;
    if (query) url_.query_ = percent_encode(*query, special_ ? kSpecialQuerySet : kQuerySet);
    if (fragment) url_.fragment_ = percent_encode(*fragment, kFragmentSet);
    return std::move(url_);
  }

 private:
  [[nodiscard]] bool is_file() const { return url_.scheme_ == "file"; }
  [[nodiscard]] bool is_slash(char c) const { return c == '/' || (special_ && c == '\\'); }
  [[nodiscard]] bool slash_at(std::size_t i) const { return i < rest_.size() && is_slash(rest_[i]); }
  [[nodiscard]] bool at_two_slashes() const { return slash_at(0) && slash_at(1); }

  std::string_view take_until_slash() {
    std::size_t size = 0;
    while (size < rest_.size() && !is_slash(rest_[size])) ++size;
    const auto taken = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return taken;
  }

  bool read_scheme() {
    const auto colon = rest_.find(':');
    if (colon == kNotFound || !is_ascii_alpha(rest_.front())) return false;
    const auto scheme = rest_.substr(0, colon);
    const auto allowed = [](char c) { return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.'; };
    if (!std::ranges::all_of(scheme, allowed)) return false;
    url_.scheme_ = ascii_lower(scheme);
    rest_.remove_prefix(colon + 1);
    return true;
  }

  bool read_absolute() {
    // "https:h" still names a host, "file:/a" gets an empty one, and "mailto:x" keeps its rest as
    // an opaque path.
    if (at_two_slashes() || (special_ && !is_file())) return read_authority_and_path();
    if (is_file()) url_.host_ = "";
    if (is_file() || slash_at(0)) {
      read_path();
    } else {
      url_.path_ = percent_encode(rest_, kOpaquePathSet);
      url_.has_opaque_path_ = true;
    }
    return true;
  }

  bool read_relative() {
    if (at_two_slashes()) return read_authority_and_path();
    url_ = *base_;
    url_.fragment_.reset();
    // With no path of its own, the reference keeps the base's path, and its query too unless
    // `parse` then sets a new one.
    if (rest_.empty()) return true;
    url_.query_.reset();
    if (slash_at(0)) url_.path_.clear();
    drop_last_segment();
    read_path();
    return true;
  }

  bool read_authority_and_path() {
    if (at_two_slashes()) rest_.remove_prefix(2);
    while (special_ && !is_file() && slash_at(0)) rest_.remove_prefix(1);
    const auto authority = take_until_slash();
    if (!(is_file() ? read_file_host(authority) : read_authority(authority))) return false;
    if (special_ || !rest_.empty()) read_path();
    return true;
  }

  bool read_file_host(std::string_view host) {
    url_.host_ = host.empty() ? "" : parse_web_host(host);
    if (url_.host_ == "localhost") url_.host_ = "";
    return url_.host_.has_value();
  }

  bool read_authority(std::string_view authority) {
    auto host = authority;
    // The last '@' ends the credentials: "a@b@h" has the user "a%40b" and the host "h".
    // `cut_after` shortens `username` to the part before the ':', so the password has to be taken
    // first.
    if (const auto at = host.rfind('@'); at != kNotFound) {
      auto username = host.substr(0, at);
      url_.password_ = percent_encode(cut_after(username, ':').value_or(""), kUserInfoSet);
      url_.username_ = percent_encode(username, kUserInfoSet);
      host.remove_prefix(at + 1);
    }
    // Colons inside brackets belong to the address, so in "[::1]:8080" the search starts at the
    // ']'.
    if (const auto colon = host.find(':', host.starts_with('[') ? host.find(']') : 0); colon != kNotFound) {
      if (!read_port(host.substr(colon + 1))) return false;
      host = host.substr(0, colon);
    }
    // "user@" and ":80" are refused here; a wholly empty authority goes on to the host parser,
    // which decides.
    if (host.empty() && !authority.empty()) return false;
    url_.host_ = special_ ? parse_web_host(host) : parse_opaque_host(host);
    return url_.host_.has_value();
  }

  bool read_port(std::string_view digits) {
    if (digits.empty()) return true;
    const auto port = parse_integer<std::uint16_t>(digits);
    if (port != default_port(url_.scheme_)) url_.port_ = port;
    return port.has_value();
  }

  // "/a/b/../c" becomes "/a/c". A dot segment at the very end still leaves a slash, so "/a/b/.."
  // gives "/a/". At the root, ".." has nothing to drop.
  void read_path() {
    do {
      if (slash_at(0)) rest_.remove_prefix(1);
      const auto segment = take_until_slash();
      const int dots = dot_count(segment);
      if (dots == 2) drop_last_segment();
      if (dots == 0 || rest_.empty()) url_.path_ += '/';
      if (dots == 0) url_.path_ += percent_encode(segment, kPathSet);
    } while (!rest_.empty());
  }

  void drop_last_segment() {
    if (const auto slash = url_.path_.rfind('/'); slash != kNotFound) url_.path_.resize(slash);
  }

  // `rest_` points into `text_`, which must be declared first so that it is initialised first.
  const std::string text_;
  std::string_view rest_;
  const Url* base_;
  bool special_ = false;
  Url url_;
};

std::optional<Url> Url::parse(std::string_view text) { return Parser{text, nullptr}.parse(); }

std::optional<Url> Url::parse(std::string_view reference, const Url& base) { return Parser{reference, &base}.parse(); }

std::optional<std::uint16_t> Url::effective_port() const { return port_ ? port_ : default_port(scheme_); }

std::string Url::text() const {
  auto text = scheme_ + ':';
  if (host_) {
    text += "//" + username_;
    if (!password_.empty()) text += ':' + password_;
    if (has_credentials()) text += '@';
    text += *host_;
    if (port_) text += ':' + std::to_string(*port_);
  } else if (path_.starts_with("//")) {
    text += "/.";  // Or the first segment would read as a host.
  }
  text += path_;
  if (query_) text += '?' + *query_;
  if (fragment_) text += '#' + *fragment_;
  return text;
}

}  // namespace velmor::net
