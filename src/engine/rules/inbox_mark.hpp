#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "base/json.hpp"
#include "engine/rules/rule.hpp"

/// The records of rules-state.json: how far the rules have come in each inbox, and what they have handled there.
namespace velmor {

/// The most recent Message-IDs, oldest first, with a lookup in constant time.
class MessageIdList {
 public:
  static constexpr std::size_t kCapacity = 2000;

  [[nodiscard]] bool contains(const std::string& message_id) const { return index_.contains(message_id); }

  /// Appends the id unless it is there, then drops the oldest beyond the capacity.
  void push_bounded_id(const std::string& message_id);

  friend json::Status read_json(json::Value value, MessageIdList& list);
  friend void write_json(json::Writer& out, const MessageIdList& list);

 private:
  std::deque<std::string> ids_;
  std::unordered_multiset<std::string> index_;
};

struct InboxMark {
  std::optional<std::uint32_t> uid_validity;
  /// The threshold: every message up to this UID has been dealt with, or was there before the rules.
  std::uint32_t last_uid = 0;
  /// Automatic runs skip these messages when they come back under a new UID.
  MessageIdList handled;
  /// By `rule_handled_key`, the messages on which all of a rule's actions succeeded.
  std::map<std::string, MessageIdList, std::less<>> rule_handled;
  /// The messages that a rule took out of the inbox.
  MessageIdList moved;
  /// `handled` as it stood in a file that did not yet tell which rule had handled what.
  MessageIdList legacy_handled;
  bool migrated = false;
  /// The next run must move the threshold to the top of the inbox.
  bool reseed = false;

  static void fields(auto& self, auto&& field) {
    field("uidValidity", self.uid_validity);
    field("lastUid", self.last_uid);
    field("handled", self.handled, json::Presence::Defaulted);
    field("ruleHandled", self.rule_handled, json::Presence::Defaulted);
    field("moved", self.moved, json::Presence::Defaulted);
    field("legacyHandled", self.legacy_handled, json::Presence::Defaulted);
    field("migrated", self.migrated, json::Presence::Defaulted);
    field("reseed", self.reseed, json::Presence::Defaulted);
  }
};

struct RunState {
  std::map<std::string, InboxMark, std::less<>> accounts;

  static void fields(auto& self, auto&& field) { field("accounts", self.accounts, json::Presence::Defaulted); }
};

/// Whether a rule's work took the message out of the inbox.
enum class Placement { Stayed, Moved };

/// The rule's id and its actions: a rule whose actions change has handled nothing yet.
std::string rule_handled_key(const Rule& rule);

void migrate_inbox_mark(InboxMark& mark);

bool is_rule_handled(const InboxMark& mark, const std::string& key, const std::string& message_id);
void record_rule_handled(InboxMark& mark, const std::string& key, const std::string& message_id, Placement placement);

/// Drops, in every account, what was recorded for any rule but these.
void forget_removed_rules(RunState& state, std::span<const Rule> remaining);

}  // namespace velmor
