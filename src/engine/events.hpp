#pragma once

#include <string_view>

#include "base/json.hpp"
#include "platform/desktop.hpp"

namespace velmor {

enum class Event { MailChanged, RulesApplied, DraftsChanged, RuleJobChanged, RulesRunFinished };

constexpr auto json_names(Event) {
  return json::names("mail-changed", "rules-applied", "drafts-changed", "rule-job-changed", "rules-run-finished");
}

/// Tells every window what happened in the core. Callable from any thread.
class Events {
 public:
  explicit Events(platform::Desktop& desktop) : desktop_(desktop) {}

  template <typename Payload>
  void emit(Event event, const Payload& payload) const {
    desktop_.emit(json::name_of(event), json::write(payload));
  }

 private:
  platform::Desktop& desktop_;
};

}  // namespace velmor
