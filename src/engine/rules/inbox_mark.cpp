/*
 * Keeps the bookkeeping of what the rules have done in an inbox: bounded lists of Message-IDs, one
 * for each rule and some for the whole inbox. A rule's list is found by a key made of its id and
 * its actions, which lookup, recording and clean-up share.
 */
#include "engine/rules/inbox_mark.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

namespace velmor {

void MessageIdList::push_bounded_id(const std::string& message_id) {
  // An id that is there already keeps its place and its age.
  if (!contains(message_id)) index_.insert(ids_.emplace_back(message_id));
  // Erases a single copy through an iterator. A list read from a file may hold an id twice, and
  // erasing by value would lose both while one is still in `ids_`.
  for (; ids_.size() > kCapacity; ids_.pop_front()) index_.erase(index_.find(ids_.front()));
}

json::Status read_json(json::Value value, MessageIdList& list) {
  VELMOR_TRY(auto ids, json::read<std::vector<std::string>>(value));
  // The index copies the strings first, since the next line moves them out.
  list.index_ = {ids.begin(), ids.end()};
  list.ids_.assign(std::make_move_iterator(ids.begin()), std::make_move_iterator(ids.end()));
  return {};
}

void write_json(json::Writer& out, const MessageIdList& list) {
  out.begin_array();
  for (const std::string& id : list.ids_) out.string(id);
  out.end_array();
}

std::string rule_handled_key(const Rule& rule) { return rule.id + '|' + json::write(rule.actions); }

void migrate_inbox_mark(InboxMark& mark) {
  // A second call must not overwrite `legacy_handled` with ids recorded since the first.
  if (mark.migrated) return;
  mark.legacy_handled = mark.handled;
  mark.migrated = true;
}

bool is_rule_handled(const InboxMark& mark, const std::string& key, const std::string& message_id) {
  const auto list = mark.rule_handled.find(key);
  return list != mark.rule_handled.end() && list->second.contains(message_id);
}

void record_rule_handled(InboxMark& mark, const std::string& key, const std::string& message_id, Placement placement) {
  mark.rule_handled[key].push_bounded_id(message_id);
  if (placement == Placement::Moved) mark.moved.push_bounded_id(message_id);
}

void forget_removed_rules(RunState& state, std::span<const Rule> remaining) {
  const auto is_orphan = [&](const auto& entry) {
    // The separator belongs to the comparison: without it, rule "r1" would keep alive the records
    // of "r10".
    return std::ranges::none_of(remaining, [&](const Rule& rule) { return entry.first.starts_with(rule.id + '|'); });
  };
  for (auto& [account_id, mark] : state.accounts) std::erase_if(mark.rule_handled, is_orphan);
}

}  // namespace velmor
