#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/smtp/reply.hpp"

namespace velmor {

/// What an EHLO reply announces, in upper case.
struct SmtpCapabilities {
  std::set<std::string, std::less<>> keywords;
  std::set<std::string, std::less<>> auth_mechanisms;
  /// In bytes, and never zero.
  std::optional<std::uint64_t> size_limit;
};

SmtpCapabilities read_capabilities(const SmtpReply& ehlo);

}  // namespace velmor
