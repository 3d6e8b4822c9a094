/*
 * Checks rules before they are saved and returns the first failure, with a message for the user. A
 * list is checked rule by rule: identity and name first, then each condition, then the actions as
 * a group, and last that the id is new to the list. Nothing is altered, so surrounding spaces that
 * the checks disregard stay in the rule.
 */
#include "engine/rules/validation.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/text.hpp"
#include "engine/errors.hpp"
#include "engine/rules/condition_values.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxIdBytes = 80;
constexpr std::size_t kMaxConditions = 20;
constexpr std::size_t kMaxActions = 10;

Result<> require(bool holds, const char* message) {
  if (!holds) return fail(invalid_configuration(message));
  return {};
}

// Sorts operators by the kind of value a field holds: `Date` with `Before` passes, `Subject` with
// `Before` does not.
bool admits(ConditionField field, ConditionOperator op) {
  using enum ConditionOperator;
  switch (field) {
    case ConditionField::Date: return op == Before || op == After;
    case ConditionField::Size: return op == Greater || op == Less;
    case ConditionField::HasAttachments: return op == IsEmpty || op == IsNotEmpty;
    case ConditionField::Account: return op == Is || op == IsNot;
    // The text fields, which take every operator except the four that compare dates or sizes.
    default: return op != Before && op != After && op != Greater && op != Less;
  }
}

Result<> validate_condition(const Condition& condition) {
  VELMOR_CHECK(require(admits(condition.field, condition.op), "Opérateur incompatible avec ce champ."));
  // These operators need no value, so whatever is left in it is ignored. `HasAttachments` admits
  // only these two and always ends here.
  if (condition.op == ConditionOperator::IsEmpty || condition.op == ConditionOperator::IsNotEmpty) return {};
  VELMOR_CHECK(require(!trim(condition.value).empty(), "Une condition n’a pas de valeur."));
  if (condition.field == ConditionField::Date) {
    return require(parse_condition_date(condition.value).has_value(), "Date invalide dans une condition.");
  }
  if (condition.field == ConditionField::Size) {
    const auto size = parse_condition_size(condition.value);
    // Zero is accepted; text that does not parse, a negative size and NaN are refused.
    return require(size && !std::isnan(*size) && *size >= 0, "Taille invalide dans une condition.");
  }
  return {};
}

Result<> validate_actions(std::span<const RuleAction> actions) {
  const auto lacks_folder = [](const RuleAction& action) {
    return action.type == ActionType::MoveTo && trim(action.argument).empty();
  };
  VELMOR_CHECK(require(!actions.empty() && actions.size() <= kMaxActions, "Une règle doit avoir au moins une action."));
  VELMOR_CHECK(require(std::ranges::none_of(actions, is_unavailable, &RuleAction::type),
                       "La réponse et le transfert automatiques ne sont pas encore disponibles."));
  // Archive, trash and a move to a folder count together, so Archive with Trash makes two and is
  // refused. After one move the message is no longer there for another.
  VELMOR_CHECK(require(std::ranges::count_if(actions, is_move, &RuleAction::type) <= 1,
                       "Une règle ne peut déplacer un message que vers un seul dossier."));
  return require(std::ranges::none_of(actions, lacks_folder), "Choisissez le dossier de destination.");
}

}  // namespace

Result<> validate_rule(const Rule& rule) {
  // An id of spaces alone is refused, but the length counts the untrimmed bytes. The name below is
  // limited in characters instead.
  VELMOR_CHECK(require(!trim(rule.id).empty() && rule.id.size() <= kMaxIdBytes, "Identifiant de règle invalide."));
  VELMOR_CHECK(require(!trim(rule.name).empty() && count_characters(rule.name) <= kMaxRuleNameCharacters,
                       "Donnez à la règle un nom de 120 caractères au plus."));
  VELMOR_CHECK(require(!rule.conditions.empty(), "Une règle doit avoir au moins une condition."));
  VELMOR_CHECK(require(rule.conditions.size() <= kMaxConditions, "Trop de conditions (20 au plus)."));
  for (const Condition& condition : rule.conditions) VELMOR_CHECK(validate_condition(condition));
  return validate_actions(rule.actions);
}

Result<> validate_rules(std::span<const Rule> rules) {
  // Holds views into the rules' own ids, without copies, which is sound because the rules do not
  // change during the loop.
  std::unordered_set<std::string_view> ids;
  for (const Rule& rule : rules) {
    VELMOR_CHECK(validate_rule(rule));
    // `insert` reports false for an id already present. Ids are compared exactly, so two that
    // differ only by a space are distinct.
    VELMOR_CHECK(require(ids.insert(rule.id).second, "Deux règles portent le même identifiant."));
  }
  return {};
}

}  // namespace velmor
