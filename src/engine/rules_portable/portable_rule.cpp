/*
 * Converts a stored rule to a form that can be shared, and back. On the way out, account
 * conditions are dropped or refuse the rule, and each folder path becomes decoded segments, split
 * at a delimiter looked up in the map that `note_delimiters` fills. On the way in, a caller can
 * match the destination's segments to a real folder with `find_folder_by_segments` and hand its
 * path to `portable_to_rule`.
 */
#include "engine/rules_portable/portable_rule.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "engine/folders/utf7.hpp"

namespace velmor {
namespace {

// A known folder's entry is returned even when it holds no delimiter, so its path is then not
// guessed at. An unknown "Clients/Acme" gives "/", an unknown "Clients.Acme" gives ".".
std::optional<std::string> delimiter_of(std::string_view path, const FolderDelimiters& delimiters) {
  if (const auto known = delimiters.find(path); known != delimiters.end()) return known->second;
  return path.contains('/') ? "/" : ".";
}

Result<std::vector<Condition>, std::string> portable_conditions(const Rule& rule) {
  std::vector<Condition> conditions;
  for (const Condition& condition : rule.conditions) {
    if (condition.field != ConditionField::Account) {
      conditions.push_back(condition);
    } else if (rule.match_mode != MatchMode::All || condition.op != ConditionOperator::Is) {
      // Only "and the account is this one" can go without changing the meaning: an import binds to one account too.
      return fail("Une condition porte sur un compte précis et ne peut pas être partagée.");
    }
  }
  // Dropping the account conditions may leave nothing, and a rule without conditions would no
  // longer say which mail it is for.
  if (conditions.empty()) return fail("Sa seule condition porte sur un compte précis.");
  return conditions;
}

}  // namespace

// Points into `actions`, so it is valid only while that vector is unchanged. With several moves,
// the first counts.
const FolderSegments* PortableRule::destination() const {
  const auto move = std::ranges::find(actions, ActionType::MoveTo, &PortableAction::type);
  return move == actions.end() ? nullptr : &move->folder;
}

FolderSegments folder_path_segments(std::string_view path, const std::optional<std::string>& delimiter) {
  auto pieces = split_folder_path(path, delimiter);
  // "INBOX.Clients.Acme" split at "." gives "Clients", "Acme". The size test keeps a path that is
  // the inbox alone from ending up with no segments.
  if (pieces.size() > 1 && is_inbox(pieces.front())) pieces.erase(pieces.begin());
  FolderSegments segments;
  for (const std::string_view piece : pieces) {
    // Decoding comes after the split, so that a delimiter character appearing only in a decoded
    // name can't cut it in two.
    if (!piece.empty()) segments.push_back(decode_modified_utf7(piece));
  }
  return segments;
}

std::string segments_label(const FolderSegments& segments) { return join(segments, " / "); }

FolderSegments fold_segments(FolderSegments segments) {
  for (std::string& segment : segments) segment = to_lower(segment);
  return segments;
}

const MailFolder* find_folder_by_segments(const FolderList& folders, const FolderSegments& wanted) {
  FolderSegments folded = fold_segments(wanted);
  // As the segments of a folder are read, a leading inbox is left out.
  if (folded.size() > 1 && is_inbox(folded.front())) folded.erase(folded.begin());
  // A shared folder of the same name is no match: the rule would file the user's mail where others read it.
  const auto found = std::ranges::find_if(folders, [&](const MailFolder& folder) {
    return folder.selectable && is_personal(folders.namespaces, folder.path) &&
           fold_segments(folder_path_segments(folder.path, folder.delimiter)) == folded;
  });
  return found == folders.end() ? nullptr : &*found;
}

void note_delimiters(FolderDelimiters& delimiters, const FolderList& folders) {
  // A path noted before takes the delimiter of the latest list.
  for (const MailFolder& folder : folders) delimiters.insert_or_assign(folder.path, folder.delimiter);
}

Result<PortableRule, std::string> rule_to_portable(const Rule& rule, const FolderDelimiters& delimiters) {
  VELMOR_TRY(auto conditions, portable_conditions(rule));
  std::vector<PortableAction> actions;
  for (const auto& [type, path] : rule.actions) {
    // One such action refuses the whole rule; leaving it out would share a rule that does
    // something else.
    if (is_unavailable(type)) return fail("Cette action ne peut pas être partagée.");
    actions.push_back({type, folder_path_segments(path, delimiter_of(path, delimiters))});
  }
  return PortableRule{.name = std::string(trim(rule.name)),
                      .match_mode = rule.match_mode,
                      .conditions = std::move(conditions),
                      .actions = std::move(actions),
                      .stop_after = rule.stop_after};
}

Rule portable_to_rule(const PortableRule& rule, std::string id, const std::string& folder_path) {
  std::vector<RuleAction> actions;
  actions.reserve(rule.actions.size());
  for (const PortableAction& action : rule.actions) {
    // Every move gets the same `folder_path`; the segments in the portable action are not read
    // here.
    actions.push_back({action.type, action.type == ActionType::MoveTo ? folder_path : ""});
  }
  return {.id = std::move(id),
          .name = std::string(trim(rule.name)),
          .enabled = false,
          .accounts = {},
          .match_mode = rule.match_mode,
          .conditions = rule.conditions,
          .actions = std::move(actions),
          .stop_after = rule.stop_after,
          .active_since = std::nullopt};
}

}  // namespace velmor
