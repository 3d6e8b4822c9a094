/*
 * Checks the recipients of a message and derives the SMTP envelope from them. The three lists are
 * parsed first, each stopping at its first invalid address, and then merged without duplicates;
 * the limits apply to that merged list.
 */
#include "engine/send/recipients.hpp"

#include <cstddef>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/accounts/validation.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxRecipients = 100;

Result<std::vector<std::string>> parse_address_list(const std::vector<std::string>& entries) {
  std::vector<std::string> addresses;
  for (const std::string& entry : entries) {
    const std::string_view address = trim(entry);
    // Blank entries are skipped, not refused. If nothing else was entered, the empty envelope is
    // what fails.
    if (address.empty()) continue;
    if (!is_valid_email_address(address)) return fail("invalid_address", fmt::format("Adresse invalide : {}", address));
    addresses.emplace_back(address);
  }
  return addresses;
}

std::vector<std::string> distinct_addresses(const Recipients& recipients) {
  std::vector<std::string> distinct;
  std::set<std::string> taken;
  for (const auto* line : {&recipients.to, &recipients.cc, &recipients.bcc}) {
    for (const std::string& address : *line) {
      if (taken.insert(ascii_lower(address)).second) distinct.push_back(address);
    }
  }
  return distinct;
}

}  // namespace

Result<Recipients> check_recipients(const OutgoingMessage& message) {
  Recipients recipients;
  VELMOR_TRY(recipients.to, parse_address_list(message.to));
  VELMOR_TRY(recipients.cc, parse_address_list(message.cc));
  VELMOR_TRY(recipients.bcc, parse_address_list(message.bcc));
  recipients.envelope = distinct_addresses(recipients);
  if (recipients.envelope.empty()) return fail("invalid_address", "Aucun destinataire.");
  // Repeats don't count: the same 60 addresses in To and Cc make 60, not 120.
  if (recipients.envelope.size() > kMaxRecipients) return fail("invalid_address", "100 destinataires au maximum.");
  return recipients;
}

}  // namespace velmor
