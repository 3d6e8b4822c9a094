#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rules/rule.hpp"

/// The rules, enabled or not, that name a folder as their destination.
namespace velmor {

/// One folder of one account, with all that lies below it.
struct FolderBranch {
  std::string_view account_id;
  std::string_view path;
  std::string_view delimiter;
};

/// Their names.
std::vector<std::string> rules_moving_into_folder(std::span<const Rule> rules, const FolderBranch& branch);

/// Makes them follow the folder to its new path. Gives the number of rules changed.
std::size_t repoint_rules(std::span<Rule> rules, const FolderBranch& branch, std::string_view new_path);

}  // namespace velmor
