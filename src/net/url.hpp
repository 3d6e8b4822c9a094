#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor::net {

/// An absolute URL, read and written as the WHATWG URL Standard says, so that it names the host a browser would reach.
/// The standard's allowances for Windows drive letters in file URLs are left out.
class Url {
 public:
  /// Parses UTF-8 `text`; nothing when it is relative or malformed.
  static std::optional<Url> parse(std::string_view text);
  /// Resolves `reference`, absolute or relative, against `base`.
  static std::optional<Url> parse(std::string_view reference, const Url& base);

  /// In lower case, without its colon.
  [[nodiscard]] const std::string& scheme() const { return scheme_; }
  [[nodiscard]] const std::string& username() const { return username_; }
  [[nodiscard]] const std::string& password() const { return password_; }
  [[nodiscard]] bool has_credentials() const { return !username_.empty() || !password_.empty(); }
  /// A domain in lower-case ASCII, an IPv4 address in dotted decimal or an IPv6 address in brackets.
  /// An http or https URL always has one.
  [[nodiscard]] const std::optional<std::string>& host() const { return host_; }
  /// Nothing when the URL names no port, or its scheme's default one.
  [[nodiscard]] std::optional<std::uint16_t> port() const { return port_; }
  /// The named port, else the scheme's default one.
  [[nodiscard]] std::optional<std::uint16_t> effective_port() const;
  /// Percent-encoded, with its dot segments resolved.
  [[nodiscard]] const std::string& path() const { return path_; }
  /// Without its "?"; present and empty when the URL ends with one.
  [[nodiscard]] const std::optional<std::string>& query() const { return query_; }
  /// Without its "#".
  [[nodiscard]] const std::optional<std::string>& fragment() const { return fragment_; }

  /// The serialisation: printable ASCII, and the same for every spelling of one URL.
  [[nodiscard]] std::string text() const;

  bool operator==(const Url&) const = default;

 private:
  class Parser;

  Url() = default;

  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;
  std::optional<std::uint16_t> port_;
  std::string path_;
  bool has_opaque_path_ = false;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

}  // namespace velmor::net
