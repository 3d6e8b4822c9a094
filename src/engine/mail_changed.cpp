#include "engine/mail_changed.hpp"

#include "engine/engine.hpp"

namespace velmor {
namespace {

void mail_changed_task(Engine& engine, const std::string& account_id) {
  // The run journals its own failure, and the interface must hear of the mail all the same.
  const auto outcome = engine.automatic_rules.run_rules_for_account(account_id);
  if (outcome && outcome->applied > 0) engine.events.emit(Event::RulesApplied, account_id);
  engine.events.emit(Event::MailChanged, account_id);
}

}  // namespace

void mail_changed_callback(Engine& engine, const std::string& account_id) {
  engine.tasks.spawn([&engine, account_id] { mail_changed_task(engine, account_id); });
}

}  // namespace velmor
