/*
 * Builds a folder row from one FETCH response, taking flags, UID, size and arrival from the
 * response's items and the rest from its header block, after turning away responses that cannot
 * make a row.
 */
#include "engine/imap/message_summary.hpp"

#include <utility>

#include "engine/imap/imap_date.hpp"
#include "mime/address.hpp"
#include "mime/headers.hpp"

namespace velmor {

std::optional<MessageSummary> summary_from_fetch(const imap::FetchResponse& response) {
  if (!response.uid || response.has_flag(kDeletedFlag)) return std::nullopt;
  if (!response.header && !response.internal_date && !response.size) return std::nullopt;

  MessageSummary summary;
  // Assigns only the `MessageFlags` part of the summary; the other fields are filled one by one
  // below.
  static_cast<MessageFlags&>(summary) = MessageFlags::of(response);
  summary.uid = *response.uid;
  summary.size = response.size.value_or(0);
  summary.answered = response.has_flag("\\Answered");
  summary.internal_date = internal_date_to_rfc3339(response.internal_date.value_or(""));

  const mime::Headers headers(response.header.value_or(""));
  auto sender = mime::first_address(headers.from());
  auto date = headers.date();
  summary.has_attachments = headers.is_multipart_mixed();
  summary.subject = headers.subject();
  summary.from_name = std::move(sender.name);
  summary.from_address = std::move(sender.address);
  summary.to = mime::address_list(headers.to());
  summary.cc = mime::address_list(headers.cc());
  // The arrival must have been converted by now, since it stands in when the Date header gives
  // nothing.
  summary.date = date ? *std::move(date) : summary.internal_date.value_or("");
  summary.message_id = headers.message_id();
  return summary;
}

}  // namespace velmor
