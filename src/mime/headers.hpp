#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mime/address.hpp"
#include "mime/entity.hpp"

namespace velmor::mime {

/// The header of a message. Each field is decoded when asked for, to valid UTF-8, so that a list row pays only for
/// what it shows. Of a repeated field the last counts; a missing or unreadable one gives the empty value.
class Headers {
 public:
  /// `bytes` is a header, or a whole message, and must outlive this object.
  explicit Headers(std::string_view bytes) : entity_(bytes) {}

  /// Trimmed.
  [[nodiscard]] std::string subject() const;
  [[nodiscard]] std::vector<Address> from() const { return addresses("From"); }
  [[nodiscard]] std::vector<Address> to() const { return addresses("To"); }
  [[nodiscard]] std::vector<Address> cc() const { return addresses("Cc"); }
  [[nodiscard]] std::vector<Address> reply_to() const { return addresses("Reply-To"); }
  /// RFC 3339 text in the header's own offset, which is written "Z" when it is zero.
  [[nodiscard]] std::optional<std::string> date() const;
  /// Without angle brackets.
  [[nodiscard]] std::optional<std::string> message_id() const;
  /// Without angle brackets.
  [[nodiscard]] std::vector<std::string> references() const;
  [[nodiscard]] bool is_multipart_mixed() const;

 private:
  [[nodiscard]] std::vector<Address> addresses(std::string_view name) const;

  Entity entity_;
};

}  // namespace velmor::mime
