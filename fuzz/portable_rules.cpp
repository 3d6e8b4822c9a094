// A file of rules from another installation. The rules that it yields must survive an export and an import.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/json.hpp"
#include "engine/rules_portable/portable_file.hpp"

namespace {

[[noreturn]] void refuse(std::string_view what, std::string_view file) {
  fmt::print(stderr, "{}:\n{}\n", what, file);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries = velmor::check_portable_file({reinterpret_cast<const char*>(data), size});
  if (!entries) return 0;
  std::vector<velmor::PortableRule> rules;
  for (const auto& entry : *entries) {
    // An entry may carry an error in place of its rule. Of three entries with one refused, two
    // rules are exported, and two must come back.
    if (entry.rule) rules.push_back(*entry.rule);
  }

  const auto file = velmor::write_portable_file(rules);
  const auto again = velmor::check_portable_file(file);
  if (!again) refuse(fmt::format("An export does not read again ({})", again.error().message), file);
  // The count is compared before the loop, which reads the second list at the positions of the
  // first.
  if (again->size() != rules.size()) refuse("An export does not give back its rules", file);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const auto& rule = (*again)[i].rule;
    if (!rule) refuse(fmt::format("An exported rule is refused ({})", rule.error()), file);
    // Rules are compared by their JSON text, position by position, so an export that changed their
    // order would also stop here.
    if (velmor::json::write(*rule) != velmor::json::write(rules[i])) refuse("An exported rule reads as another", file);
  }
  return 0;
}
