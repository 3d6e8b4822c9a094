#include "engine/rules/rule_destinations.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/matchers.hpp"

namespace velmor::test {
namespace {

FolderList listed(const std::vector<std::string>& names) {
  std::vector<ListedMailbox> mailboxes;
  for (const std::string& name : names) mailboxes.push_back({.attributes = {}, .delimiter = ".", .name = name});
  return build_folder_list(mailboxes);
}

Rule filing(const std::string& id, const std::string& folder, std::vector<std::string> accounts = {}) {
  return {.id = id,
          .name = id,
          .enabled = true,
          .accounts = std::move(accounts),
          .actions = {{.type = ActionType::MoveTo, .argument = folder}}};
}

// On "gathers", Clients is only the level above Clients.Dupont; on "holds", a folder of its own.
TEST(RuleDestinations, RefuseANewFolderThatNoAccountOfTheRuleHoldsMailIn) {
  const FolderList gathers = listed({"INBOX", "Clients.Dupont"});
  const FolderList holds = listed({"INBOX", "Clients", "Clients.Dupont"});
  const std::vector<AccountFolders> listings{{"gathers", gathers}, {"holds", holds}};
  const auto refused =
      FailsWith("invalid_configuration",
                "« Clients » regroupe des dossiers sans en être un sur le serveur : une règle ne peut pas y classer "
                "de messages.");
  const auto check = [&](const Rule& rule, const std::vector<Rule>& stored = {}) {
    return check_rule_destinations(std::vector{rule}, stored, listings);
  };

  EXPECT_THAT(check(filing("r", "Clients", {"gathers"})), refused);
  EXPECT_THAT(check(filing("r", "Clients", {"gathers", "unknown"})), refused) << "an account never listed";
  // Elsewhere the run notes the failure, as for a folder that one account lacks.
  EXPECT_TRUE(check(filing("r", "Clients")));
  EXPECT_TRUE(check(filing("r", "Clients", {"gathers", "holds"})));
  EXPECT_TRUE(check(filing("r", "Clients.Dupont", {"gathers"})));
  EXPECT_TRUE(check(filing("r", "Disparu", {"gathers"}))) << "a folder that no list has: the run says it is missing";
  EXPECT_TRUE(check(filing("r", "Clients", {"unknown"})));
  // Held already: the rule keeps it through any other change, and its runs say why they file nothing.
  Rule renamed = filing("r", "Clients", {"gathers"});
  renamed.name = "renommée";
  EXPECT_TRUE(check(renamed, {filing("r", "Clients", {"gathers"})}));
  EXPECT_THAT(check(filing("copie", "Clients", {"gathers"}), {filing("r", "Clients", {"gathers"})}), refused);
  EXPECT_THAT(check(filing("r", "Clients", {"gathers"}), {filing("r", "Clients.Dupont", {"gathers"})}), refused);
}

}  // namespace
}  // namespace velmor::test
