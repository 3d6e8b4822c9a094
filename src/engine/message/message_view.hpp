#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "engine/imap/message_fetch.hpp"
#include "engine/remote_images/image_download.hpp"

namespace velmor {

struct AttachmentInfo {
  /// Its position among all the message's attachments, those that are not listed included.
  std::size_t index = 0;
  std::string name;
  std::string mime_type;
  std::size_t size = 0;

  static void fields(auto& self, auto&& field) {
    field("index", self.index);
    field("name", self.name);
    field("mimeType", self.mime_type);
    field("size", self.size);
  }
};

/// One message as the reading pane shows it.
struct MessageView {
  Uid uid = 0;
  std::string subject;
  std::string from_name;
  std::string from_address;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string date;
  bool seen = false;
  bool flagged = false;
  /// A whole document, which can load nothing and run nothing.
  std::optional<std::string> html;
  std::optional<std::string> text;
  /// All but the unnamed images that the document shows.
  std::vector<AttachmentInfo> attachments;
  std::uint64_t blocked_remote_images = 0;
  std::uint64_t remote_images_loaded = 0;
  std::string preview;
  /// These two are in angle brackets.
  std::optional<std::string> message_id;
  std::vector<std::string> references;
  std::vector<std::string> reply_to;
  /// Whether `html` holds only the start of the message, which the reader says outside the document, where the
  /// message cannot hide or imitate it.
  bool truncated = false;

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
    field("html", self.html);
    field("text", self.text);
    field("attachments", self.attachments);
    field("blockedRemoteImages", self.blocked_remote_images);
    field("remoteImagesLoaded", self.remote_images_loaded);
    field("preview", self.preview);
    field("messageId", self.message_id);
    field("references", self.references);
    field("replyTo", self.reply_to);
    field("truncated", self.truncated);
  }
};

/// Remote images are downloaded through `network`; without one, nothing is contacted. Any bytes make a view: a fault
/// of the message is its sender's, and is never reported as one of the server. Takes no lock.
Result<MessageView> build_message_view(Uid uid, const FetchedMessage& fetched,
                                       const std::optional<ImageNetwork>& network);

}  // namespace velmor
