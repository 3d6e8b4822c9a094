#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "engine/rules_portable/portable_rule.hpp"

/// The file that carries rules from one installation to another.
namespace velmor {

struct PortableRuleEntry {
  /// Names the rule in messages, also when it is refused.
  std::string label;
  /// The rule as the file has it, or why it is refused.
  Result<PortableRule, std::string> rule;
};

/// Reads a file from anywhere: at most 1 MiB and 500 rules, and no member that the format does not have. A refused
/// rule does not stop the others; the whole fails with `rules_import_invalid` or `rules_import_version`.
Result<std::vector<PortableRuleEntry>> check_portable_file(std::string_view content);

std::string write_portable_file(std::span<const PortableRule> rules);

}  // namespace velmor
