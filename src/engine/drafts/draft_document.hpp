#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"

/// A draft as it is stored, and as the compose window exchanges it. Most members mean something to that window alone.
namespace velmor {

/// The message that a draft answers or forwards.
struct DraftOriginal {
  std::string folder;
  std::uint32_t uid = 0;
  /// None when it is the draft's own account.
  std::optional<std::string> account_id;

  static void fields(auto& self, auto&& field) {
    field("folder", self.folder);
    field("uid", self.uid);
    field("accountId", self.account_id, json::Presence::OmittedWhenEmpty);
  }
};

struct DraftGroupMember {
  std::string email;
  std::string name;

  static void fields(auto& self, auto&& field) {
    field("email", self.email);
    field("name", self.name, json::Presence::Defaulted);
  }
};

/// A group of contacts on one of the recipient lines.
struct DraftGroup {
  /// "to", "cc" or "bcc".
  std::string line;
  std::string group_id;
  std::optional<std::string> account_id;
  std::string name;
  std::vector<DraftGroupMember> members;
  std::vector<std::string> excluded;

  static void fields(auto& self, auto&& field) {
    field("field", self.line);
    field("groupId", self.group_id);
    field("accountId", self.account_id);
    field("name", self.name);
    field("members", self.members, json::Presence::Defaulted);
    field("excluded", self.excluded, json::Presence::Defaulted);
  }
};

/// Names a file of the draft's folder.
struct DraftAttachmentRef {
  std::string id;
  std::string name;
  std::string mime_type;
  std::uint64_t size = 0;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("name", self.name);
    field("mimeType", self.mime_type);
    field("size", self.size);
  }
};

struct DraftDocument {
  std::string id;
  std::string account_id;
  /// Any text is read; only the four known modes are saved.
  std::string mode;
  std::optional<DraftOriginal> original;
  std::optional<std::string> in_reply_to;
  std::vector<std::string> references;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  std::vector<DraftGroup> groups;
  std::string subject;
  std::string body;
  std::string quoted;
  std::string signature_text;
  bool include_signature = false;
  bool signature_edited = false;
  bool include_original_files = false;
  std::vector<DraftAttachmentRef> attachments;
  std::optional<std::string> updated_at;

  static void fields(auto& self, auto&& field) {
    using enum json::Presence;
    field("id", self.id);
    field("accountId", self.account_id);
    field("mode", self.mode);
    field("original", self.original);
    field("inReplyTo", self.in_reply_to);
    field("references", self.references, Defaulted);
    field("to", self.to, Defaulted);
    field("cc", self.cc, Defaulted);
    field("bcc", self.bcc, Defaulted);
    field("groups", self.groups, Defaulted);
    field("subject", self.subject, Defaulted);
    field("body", self.body, Defaulted);
    field("quoted", self.quoted, Defaulted);
    field("signatureText", self.signature_text, Defaulted);
    field("includeSignature", self.include_signature, Defaulted);
    field("signatureEdited", self.signature_edited, Defaulted);
    field("includeOriginalFiles", self.include_original_files, Defaulted);
    field("attachments", self.attachments, Defaulted);
    field("updatedAt", self.updated_at);
  }
};

/// Whether the user asked for a save, or the window made it by itself.
enum class DraftKind { Manual, Auto };

constexpr auto json_names(DraftKind) { return json::names("manual", "auto"); }

}  // namespace velmor
