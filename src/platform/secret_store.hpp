#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace velmor::platform {

enum class SecretError {
  /// The store is open and has no such entry.
  Missing,
  /// The store is absent or locked, or it refused.
  Unavailable,
};

/// The desktop's store of passwords, by credential name. A call may wait on a prompt until the stop is requested:
/// it may come from any thread but the windows' own.
class SecretStore {
 public:
  virtual ~SecretStore() = default;

  virtual Result<void, SecretError> store(std::string_view name, std::string_view secret, std::stop_token stop) = 0;
  virtual Result<std::string, SecretError> load(std::string_view name, std::stop_token stop) = 0;
  virtual Result<void, SecretError> remove(std::string_view name, std::stop_token stop) = 0;
};

}  // namespace velmor::platform
