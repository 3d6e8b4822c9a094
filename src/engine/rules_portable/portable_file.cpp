/*
 * Reads and writes the JSON file that carries rules. Reading goes from the outside in: size, JSON
 * syntax, format and version, top-level members, number of rules, and only then each rule. A
 * failure before the rules refuses the whole file, while a failure inside a rule is kept in that
 * rule's entry and the next one is read. Objects are decoded through `Members`, where each member
 * is taken out as it is read, so the test for unknown keys has to follow the last `take`. Writing
 * uses the same format name and version that reading demands.
 */
#include "engine/rules_portable/portable_file.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/folders/folder_names.hpp"
#include "engine/rules/validation.hpp"

namespace velmor {
namespace {

constexpr std::string_view kFormat = "velmor-rules";
constexpr std::uint64_t kVersion = 1;
// Some editors put this mark at the start of a text file. It is removed before parsing, since it
// is not part of JSON.
constexpr std::string_view kByteOrderMark = "\uFEFF";
constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
constexpr std::size_t kMaxRules = 500;
// Counted in characters, not bytes, so accented text is not held to a shorter limit.
constexpr std::size_t kMaxValueCharacters = 1000;

/// The members of an object, taken one by one so that what is left over shows. This format, unlike our own files,
/// refuses unknown keys and lets the last of a repeated key stand. Anything but an object has no member.
class Members {
 public:
  // Later entries replace earlier ones: {"name": "a", "name": "b"} leaves "b".
  explicit Members(json::Value object) {
    for (const auto [key, value] : object.members()) left_.insert_or_assign(key, value);
  }

  /// False when the member is of the wrong kind, or absent though required.
  template <typename T>
  bool take(std::string_view key, T& target, json::Presence presence = json::Presence::Required) {
    // The member leaves the map even when its value cannot be read, so it is then reported as
    // wrong, not as unexpected. An absent optional member leaves `target` at the value it had.
    const auto member = left_.extract(key);
    return member ? read_json(member.mapped(), target).has_value() : presence != json::Presence::Required;
  }

  /// The first in byte order.
  [[nodiscard]] std::optional<std::string_view> first_unexpected_key() const {
    return left_.empty() ? std::nullopt : std::optional(left_.begin()->first);
  }

 private:
  // The keys are views, so the text they point to must outlive this object.
  std::map<std::string_view, json::Value> left_;
};

bool decode(json::Value value, Condition& condition) {
  Members members(value);
  return members.take("field", condition.field) && members.take("operator", condition.op) &&
         members.take("value", condition.value, json::Presence::Defaulted) && !members.first_unexpected_key();
}

// The type is read first because it decides whether a folder is required.
bool decode(json::Value value, PortableAction& action) {
  Members members(value);
  if (!members.take("type", action.type) || is_unavailable(action.type)) return false;
  return action.type != ActionType::MoveTo ||
         (members.take("folder", action.folder) && !members.first_unexpected_key());
}

// Stops at the first item that cannot be decoded, which leaves `items` partly filled. The caller
// must drop the rule when this is false. An empty list passes here.
template <typename Item>
bool take_list(Members& members, std::string_view key, std::vector<Item>& items) {
  std::vector<json::Value> values;
  return members.take(key, values) &&
         std::ranges::all_of(values, [&](json::Value value) { return decode(value, items.emplace_back()); });
}

bool decode(json::Value value, PortableRule& rule) {
  Members members(value);
  return members.take("name", rule.name) && members.take("matchMode", rule.match_mode) &&
         take_list(members, "conditions", rule.conditions) && take_list(members, "actions", rule.actions) &&
         members.take("stopAfter", rule.stop_after, json::Presence::Defaulted) && !members.first_unexpected_key();
}

bool has_invalid_folder(const PortableAction& action) {
  return action.type == ActionType::MoveTo && !are_valid_folder_segments(action.folder);
}

// The checks run from shape to meaning: the members, then the limits that belong to this format,
// then `validate_rule`, which the application's own rules share. The first failure gives the
// message.
Result<PortableRule, std::string> read_rule(json::Value element) {
  const auto is_on_account = [](const Condition& condition) { return condition.field == ConditionField::Account; };
  const auto is_too_long = [](const Condition& condition) {
    return count_characters(condition.value) > kMaxValueCharacters;
  };

  PortableRule rule;
  if (!decode(element, rule)) return fail("Contenu non reconnu : champ inconnu, absent ou de mauvais type.");
  if (std::ranges::any_of(rule.conditions, is_on_account)) {
    return fail("Une condition porte sur un compte précis, ce qu’un fichier de règles ne peut pas contenir.");
  }
  if (std::ranges::any_of(rule.conditions, is_too_long)) {
    return fail(fmt::format("Une condition dépasse {} caractères.", kMaxValueCharacters));
  }
  if (std::ranges::any_of(rule.actions, has_invalid_folder)) return fail("Le dossier de destination est invalide.");

  // No account is known yet, so there is no real path: the label of the folder serves for the
  // validation. The converted rule is then dropped, and the one returned keeps its folder
  // segments.
  const std::string folder = rule.destination() != nullptr ? segments_label(*rule.destination()) : "";
  const auto valid = validate_rule(portable_to_rule(rule, "validation", folder));
  if (!valid) return fail(valid.error().message);
  return rule;
}

// Reads the name apart from `read_rule`, so that a rule refused for another reason can still be
// named. A missing, blank or non-text name gives the position instead.
std::string label_of(json::Value element, std::size_t position) {
  std::string_view name;
  if (!Members(element).take("name", name) || trim(name).empty()) return fmt::format("Règle n° {}", position);
  return std::string(first_characters(trim(name), kMaxRuleNameCharacters));
}

std::vector<PortableRuleEntry> portable_to_rules(std::span<const json::Value> elements) {
  std::vector<PortableRuleEntry> entries;
  for (const json::Value element : elements) {
    // Positions count from 1 for the reader: the entry at index 0 is "Règle n° 1". Each element
    // gives exactly one entry, so an index in the result is also a place in the file.
    entries.push_back({label_of(element, entries.size() + 1), read_rule(element)});
  }
  return entries;
}

// The return type is left to `fail`, so the same helper serves functions with different `Result`
// types.
auto invalid_file(std::string message) { return fail("rules_import_invalid", std::move(message)); }

Result<> take_format_and_version(Members& members) {
  std::string_view format;
  // Tested before the version, so that some other JSON file is told that it holds no rules, not
  // that its version is missing.
  if (!members.take("format", format) || format != kFormat) {
    return invalid_file("Ce fichier n’est pas un fichier de règles Velmor.");
  }
  std::uint64_t version = 0;
  if (!members.take("version", version)) {
    return invalid_file("La version du format de ce fichier est absente ou illisible.");
  }
  if (version > kVersion) {
    return fail("rules_import_version",
                fmt::format("Ce fichier utilise la version {} du format, plus récente que celle que connaît ce Velmor "
                            "(version {}). Mettez Velmor à jour pour l’importer.",
                            version, kVersion));
  }
  // With `kVersion` at 1, only version 0 comes here.
  if (version < kVersion) {
    return fail("rules_import_version", fmt::format("La version {} de ce format n’est pas prise en charge.", version));
  }
  return {};
}

Result<std::vector<json::Value>> rule_elements(json::Value root) {
  Members members(root);
  // The version must be settled before unknown keys are looked for. A file of version 2 with a new
  // member is then met with advice to update, not with a complaint about that member.
  VELMOR_CHECK(take_format_and_version(members));
  std::vector<json::Value> elements;
  // Taken now but judged later: `rules` must be out of the map before the test for unexpected
  // keys, and such a key is reported ahead of a missing list.
  const bool has_list = members.take("rules", elements);
  if (const auto key = members.first_unexpected_key()) {
    return invalid_file(
        fmt::format("Ce fichier contient une donnée inattendue (« {} ») : il n’a pas été importé.", *key));
  }
  if (!has_list) return invalid_file("Ce fichier ne contient aucune liste de règles.");
  // A file of 500 rules passes and one of 501 is refused whole, before any rule is decoded.
  if (elements.size() > kMaxRules) {
    return invalid_file(fmt::format("Ce fichier contient trop de règles ({} au plus).", kMaxRules));
  }
  return elements;
}

}  // namespace

Result<std::vector<PortableRuleEntry>> check_portable_file(std::string_view content) {
  // Tested before parsing, so that an oversized file costs no more than this comparison.
  if (content.size() > kMaxFileBytes) {
    return invalid_file("Ce fichier est trop volumineux pour être un fichier de règles (1 Mo au plus).");
  }
  while (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
  const auto document = json::Document::parse(content);
  if (!document) return invalid_file("Ce fichier n’est pas un fichier JSON valide.");
  VELMOR_TRY(const auto elements, rule_elements(document->root()));
  return portable_to_rules(elements);
}

std::string write_portable_file(std::span<const PortableRule> rules) {
  json::Writer out(json::Layout::Indented);
  out.begin_object();
  out.member("format", kFormat);
  out.member("version", kVersion);
  out.member("rules", rules);
  out.end_object();
  return std::move(out).take();
}

}  // namespace velmor
