#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace velmor {

/// One of the closed set of codes that the interface and the core test. It is made from a literal, and a literal
/// outside the set does not compile: `error.code == "netwrok"` is caught by the build.
class ErrorCode {
 public:
  consteval ErrorCode(const char* text) : text_(text) {  // NOLINT(google-explicit-constructor)
    if (std::find(kAll.begin(), kAll.end(), text_) == kAll.end()) unknown_error_code();
  }

  [[nodiscard]] constexpr std::string_view text() const { return text_; }
  friend constexpr bool operator==(ErrorCode, ErrorCode) = default;

 private:
  static void unknown_error_code();  // Not constexpr: reaching it stops the compilation.

  // clang-format off
  static constexpr auto kAll = std::to_array<std::string_view>({
      "accounts_changed", "accounts_corrupt", "accounts_unavailable", "attachment_encoding", "attachment_invalid",
      "attachment_read", "auth_failed", "authentication_unsupported", "cancelled", "credential_missing",
      "dav_cache_corrupt", "dav_conflict", "dav_forbidden", "dav_http", "dav_incomplete", "dav_protocol", "dav_read_only",
      "dav_redirect_refused", "draft_attachment_missing", "draft_attachment_too_large", "draft_corrupt", "draft_open",
      "draft_storage", "folder_changed", "folder_exists", "folder_has_children", "folder_missing", "folder_protected",
      "folder_read_only", "invalid_address", "invalid_configuration", "keychain", "keywords_unsupported",
      "message_rejected", "message_too_large", "network", "not_found", "plan_expired", "protocol", "read_only",
      "recipient_rejected", "rules_busy", "rules_corrupt", "rules_export_failed", "rules_import_invalid",
      "rules_import_version", "rules_none", "rules_not_applicable", "rules_storage", "send_in_progress",
      "send_uncertain", "sender_rejected", "server_refused", "smtp_not_configured", "starttls_unavailable", "storage",
      "timeout", "tls", "tls_certificate", "too_large"});
  // clang-format on

  std::string_view text_;
};

/// Every failure of the core. The message is French, final, and shown to the user as it stands.
struct EngineError {
  ErrorCode code;
  std::string message;

  bool operator==(const EngineError&) const = default;
};

}  // namespace velmor
