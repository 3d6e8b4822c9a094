#include "engine/mail_changed.hpp"

#include "engine/engine.hpp"

namespace velmor {
namespace {

/// The server tells of every change of the inbox, the program's own marks included: those the interface shows already,
/// and reading its whole inbox again for each would cost far more than this look at the flags. A failure tells nothing,
/// and counts as a change.
bool inbox_changed(Engine& engine, const std::string& account_id) {
  return engine.folder_sync.refresh_changed({account_id, "INBOX"}).value_or(true);
}

void mail_changed_task(Engine& engine, const std::string& account_id, MailNews news) {
  // The run journals its own failure, and the interface must hear of the mail all the same.
  const auto outcome = engine.automatic_rules.run_rules_for_account(account_id);
  const bool applied = outcome && outcome->applied > 0;
  if (applied) engine.events.emit(Event::RulesApplied, account_id);
  // After an outage the windows reload the folders too, which may have been made or removed meanwhile: no look at the
  // inbox can tell them that.
  if (applied || news == MailNews::Missed || inbox_changed(engine, account_id)) {
    engine.events.emit(Event::MailChanged, account_id);
  }
}

}  // namespace

void mail_changed_callback(Engine& engine, const std::string& account_id, MailNews news) {
  engine.tasks.spawn([&engine, account_id, news] { mail_changed_task(engine, account_id, news); });
}

}  // namespace velmor
