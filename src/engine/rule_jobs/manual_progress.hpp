#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"

namespace velmor {

enum class ManualPhase { Scan, Apply };

constexpr auto json_names(ManualPhase) { return json::names("scan", "apply"); }

struct ManualProgress {
  std::string account_id;
  ManualPhase phase = ManualPhase::Scan;
  std::uint64_t done = 0;
  std::uint64_t total = 0;

  static void fields(auto& self, auto&& field) {
    field("accountId", self.account_id);
    field("phase", self.phase);
    field("done", self.done);
    field("total", self.total);
  }
};

using ProgressCallback = std::function<void(const ManualProgress&)>;

/// The accounts on which a manual scan or apply is at work, and how far each has come. Its lock is taken last.
class ManualProgressMap {
 public:
  /// Holds one account, until it is destroyed or reset.
  using Claim = std::unique_ptr<const std::string, std::function<void(const std::string*)>>;

  /// Fails with `rules_busy` when the account is held already.
  Result<Claim> claim_manual_progress(const std::string& account_id, ManualPhase phase);
  /// Does nothing for an account that is not held.
  void update_manual_progress(const ManualProgress& progress);
  [[nodiscard]] std::optional<ManualProgress> find(std::string_view account_id) const;

 private:
  void release_manual_progress(const std::string& account_id);

  mutable std::mutex lock_;
  std::map<std::string, ManualProgress, std::less<>> entries_;
};

}  // namespace velmor
