#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "base/task_pool.hpp"
#include "engine/rules/rule_services.hpp"
#include "engine/rules_portable/portable_rule.hpp"
#include "platform/desktop.hpp"

/// Writing stored rules into a portable file.
namespace velmor {

struct ExcludedRule {
  std::string name;
  std::string reason;

  static void fields(auto& self, auto&& field) {
    field("name", self.name);
    field("reason", self.reason);
  }
};

/// A rule that would tell the file's readers one of the user's own addresses.
struct PersonalRule {
  std::string name;
  std::vector<std::string> addresses;

  static void fields(auto& self, auto&& field) {
    field("name", self.name);
    field("addresses", self.addresses);
  }
};

enum class PersonalRules { Keep, LeaveOut };

/// The interface is told only how many `rules` there are.
struct ExportDocument {
  std::vector<PortableRule> rules;
  std::vector<ExcludedRule> excluded;
  std::vector<PersonalRule> personal;
  std::string file_name;

  static void fields(auto& self, auto&& field) {
    field("count", self.rules.size());
    field("excluded", self.excluded);
    field("personal", self.personal);
  }
};

/// None stands for every stored rule.
using RuleChoice = std::optional<std::vector<std::string>>;

/// Writes nothing. When a chosen rule names a folder, each account's server gets 5 seconds to tell its delimiter.
Result<ExportDocument> prepare_export(const RuleServices& services, TaskPool& tasks, const RuleChoice& rule_ids,
                                      PersonalRules personal);

/// Asks the user where, writes the file, and gives its path: none when the user cancels.
Result<std::optional<std::string>> save_export(const ExportDocument& document, platform::Desktop& desktop,
                                               std::string_view window, std::stop_token stop);

}  // namespace velmor
