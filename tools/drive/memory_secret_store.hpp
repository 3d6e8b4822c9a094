/*
 * Implements the secret store interface over a map in memory, so a new object starts empty and
 * loading or removing an absent name reports Missing.
 */
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/secret_store.hpp"

namespace velmor {

/// Keeps passwords for as long as the process lives.
class MemorySecretStore : public platform::SecretStore {
 public:
  using Error = platform::SecretError;

  Result<void, Error> store(std::string_view name, std::string_view secret, std::stop_token stop) override;
  Result<std::string, Error> load(std::string_view name, std::stop_token stop) override;
  Result<void, Error> remove(std::string_view name, std::stop_token stop) override;

 private:
  std::mutex lock_;
  // Touched only while lock_ is held.
  std::map<std::string, std::string> secrets_;
};

}  // namespace velmor
