#pragma once

#include <cstddef>
#include <span>

#include "base/result.hpp"
#include "engine/rules/rule.hpp"

/// Pure checks of rules. The first that fails gives its `invalid_configuration` message.
namespace velmor {

constexpr std::size_t kMaxRuleNameCharacters = 120;

Result<> validate_rule(const Rule& rule);

/// Every rule, and that no two share an id.
Result<> validate_rules(std::span<const Rule> rules);

}  // namespace velmor
