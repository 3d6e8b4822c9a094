/*
 * Tracks sends by key under one lock, so that of two simultaneous requests with the same key only
 * one is admitted.
 */
#include "engine/send/send_registry.hpp"

#include <utility>

namespace velmor {

Result<std::optional<SendOutcome>> SendRegistry::admit(const std::string& key) {
  const std::scoped_lock guard(lock_);
  // Leaves an existing entry untouched; a new one starts without an outcome, which marks the send
  // as under way.
  const auto [send, admitted] = sends_.try_emplace(key);
  if (!admitted && !send->second) return fail("send_in_progress", "Ce message est déjà en cours d’envoi.");
  return send->second;
}

void SendRegistry::release(const std::string& key) {
  const std::scoped_lock guard(lock_);
  sends_.erase(key);
}

void SendRegistry::store_send_result(const std::string& key, SendOutcome outcome) {
  const std::scoped_lock guard(lock_);
  sends_[key] = std::move(outcome);
}

}  // namespace velmor
