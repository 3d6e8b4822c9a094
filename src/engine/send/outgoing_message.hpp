#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

/// A message as the interface hands it over, nothing checked yet. Each `data` is base64, and is a view into the call's
/// arguments.
namespace velmor {

struct OutgoingAttachment {
  std::string name;
  std::string mime_type;
  std::string_view data;

  static void fields(auto& self, auto&& field) {
    field("name", self.name);
    field("mimeType", self.mime_type);
    field("data", self.data);
  }
};

struct OutgoingSignatureImage {
  std::string mime_type;
  std::string_view data;
  /// The size at which it is shown, in pixels.
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  static void fields(auto& self, auto&& field) {
    field("mimeType", self.mime_type);
    field("data", self.data);
    field("width", self.width);
    field("height", self.height);
  }
};

/// The message whose attachments a forward takes along.
struct ForwardSource {
  std::string folder;
  std::uint32_t uid = 0;
  /// None when it is the sending account.
  std::optional<std::string> account_id;

  static void fields(auto& self, auto&& field) {
    field("folder", self.folder);
    field("uid", self.uid);
    field("accountId", self.account_id, json::Presence::OmittedWhenEmpty);
  }
};

struct OutgoingMessage {
  /// Names the request, so that repeating it sends nothing more.
  std::string send_id;
  /// None for the account's display name; empty for no name.
  std::optional<std::string> from_name;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  std::string subject;
  /// Plain text, the quoted original included.
  std::string text;
  std::optional<OutgoingSignatureImage> signature_image;
  /// This and `references` are message ids, with or without their angle brackets.
  std::optional<std::string> in_reply_to;
  std::vector<std::string> references;
  std::vector<OutgoingAttachment> attachments;
  std::optional<ForwardSource> forward;

  static void fields(auto& self, auto&& field) {
    using enum json::Presence;
    field("sendId", self.send_id);
    field("fromName", self.from_name);
    field("to", self.to, Defaulted);
    field("cc", self.cc, Defaulted);
    field("bcc", self.bcc, Defaulted);
    field("subject", self.subject, Defaulted);
    field("text", self.text, Defaulted);
    field("signatureImage", self.signature_image);
    field("inReplyTo", self.in_reply_to);
    field("references", self.references, Defaulted);
    field("attachments", self.attachments, Defaulted);
    field("forward", self.forward);
  }
};

}  // namespace velmor
