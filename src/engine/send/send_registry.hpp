#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "engine/send/send_outcome.hpp"

namespace velmor {

/// Makes a repeated send request harmless: it knows which are under way, and remembers those that succeeded for as
/// long as the program runs. Its lock is held for one look-up or update.
class SendRegistry {
 public:
  /// The outcome of the send that had this key, or `send_in_progress`. Otherwise none: the key is then the caller's,
  /// who must end with `release` or `store_send_result`.
  Result<std::optional<SendOutcome>> admit(const std::string& key);
  /// After a failure, so that the key can be tried again.
  void release(const std::string& key);
  void store_send_result(const std::string& key, SendOutcome outcome);

 private:
  std::mutex lock_;
  /// None while the send is under way.
  std::map<std::string, std::optional<SendOutcome>> sends_;
};

}  // namespace velmor
