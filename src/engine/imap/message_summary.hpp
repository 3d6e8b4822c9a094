#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "engine/imap/message_flags.hpp"
#include "engine/imap/response.hpp"
#include "engine/imap/uid_set.hpp"

namespace velmor {

/// One row of a folder: what the cache stores, the interface lists and the rules read.
struct MessageSummary : MessageFlags {
  Uid uid = 0;
  std::uint32_t size = 0;
  bool answered = false;
  /// A guess from the header alone: the message is multipart/mixed.
  bool has_attachments = false;
  std::string subject;
  std::string from_name;
  std::string from_address;
  /// Each "Name <address>", or the address alone.
  std::vector<std::string> to;
  std::vector<std::string> cc;
  /// RFC 3339, from the Date header or else the arrival; empty when neither can be read.
  std::string date;
  std::optional<std::string> message_id;
  /// The arrival on the server, in RFC 3339.
  std::optional<std::string> internal_date;

  bool operator==(const MessageSummary&) const = default;

  static void fields(auto& self, auto&& field) {
    field("uid", self.uid);
    field("subject", self.subject);
    field("fromName", self.from_name);
    field("fromAddress", self.from_address);
    field("to", self.to);
    field("cc", self.cc);
    field("date", self.date);
    field("seen", self.seen);
    field("flagged", self.flagged);
    field("answered", self.answered);
    field("size", self.size);
    field("hasAttachments", self.has_attachments);
    field("important", self.important, json::Presence::Defaulted);
    field("keywords", self.keywords, json::Presence::Defaulted);
    field("messageId", self.message_id);
    field("internalDate", self.internal_date, json::Presence::NeverWritten);
  }
};

using SummaryList = std::vector<MessageSummary>;

/// None for a response without UID, a deleted message, or a mere notice that flags changed.
std::optional<MessageSummary> summary_from_fetch(const imap::FetchResponse& response);

}  // namespace velmor
