#pragma once

#include <vector>

#include "engine/folders/mail_folder.hpp"
#include "engine/imap/message_summary.hpp"
#include "engine/rule_jobs/plan.hpp"
#include "engine/rules/inbox_mark.hpp"
#include "engine/rules/prepared_rule.hpp"
#include "engine/rules/rule_actions.hpp"

namespace velmor {

/// What is known of an account when its scan starts.
struct PlanningFacts {
  FolderList folders;
  /// Whether the inbox can keep the important mark.
  bool keywords = false;
  InboxMark mark;
};

/// Works out, without touching it, what the matching rules would do to one message. Each rule sees the flags as the
/// rules before it would leave them. It refers to its arguments, which must outlive it.
class MessagePlanner {
 public:
  MessagePlanner(const PlanningFacts& facts, const MessageSummary& summary);

  /// Plans a rule that matches. False when no later rule would be tried on the message.
  bool add_match(const PreparedRule& rule);

  /// Counts the message in the plan, and lists it when there is something to show.
  void add_to(RulePlan& plan) &&;

 private:
  [[nodiscard]] bool was_handled(const PreparedRule& rule) const;
  void plan_flag(const RuleAction& action, FlagChange change, PlannedRule& planned);
  /// False when the destination does not exist.
  bool plan_move(const RuleAction& action, PlannedRule& planned) const;

  const PlanningFacts& facts_;
  const MessageSummary& summary_;
  MessageFlags flags_;
  bool matched_any_ = false;
  bool handled_any_ = false;
  std::vector<PlannedRule> rules_;
};

}  // namespace velmor
