#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

/// Rules as the interface sends them, and messages for them to match.
namespace velmor::test {

using Json = nlohmann::json;

inline Json when(std::string_view field, std::string_view op, std::string_view value = "") {
  return {{"field", field}, {"operator", op}, {"value", value}};
}

inline Json subject_has(std::string_view text) { return when("subject", "contains", text); }

inline Json action(std::string_view type) { return {{"type", type}}; }

inline Json move_to(const Json& folder) { return {{"type", "moveTo"}, {"folder", folder}}; }

/// Enabled, for every account, and named after its id. `more` replaces or adds members.
inline Json rule(std::string_view id, const Json& condition, const std::vector<Json>& actions,
                 const Json& more = Json::object()) {
  Json made{{"id", id},
            {"name", id},
            {"enabled", true},
            {"matchMode", "all"},
            {"conditions", Json::array({condition})},
            {"actions", actions}};
  made.update(more);
  return made;
}

/// Its Message-ID is made of its subject.
inline std::string mail(std::string_view subject, std::string_view body = "Bonjour") {
  return fmt::format(
      "From: Jean <jean@exemple.fr>\r\nSubject: {0}\r\nMessage-ID: <{0}@exemple.fr>\r\n"
      "Date: Mon, 4 Mar 2024 10:00:00 +0100\r\n\r\n{1}\r\n",
      subject, body);
}

/// Subjects "stem-1", "stem-2" and so on.
inline std::vector<std::string> mails(std::string_view stem, int count) {
  std::vector<std::string> messages;
  for (int number = 1; number <= count; ++number) messages.push_back(mail(fmt::format("{}-{}", stem, number)));
  return messages;
}

/// One member of each object of a list.
inline Json column(const Json& rows, const std::string& key) {
  Json values = Json::array();
  for (const Json& row : rows) values.push_back(row.at(key));
  return values;
}

/// These members of an object, in this order.
inline Json pick(const Json& object, const std::vector<std::string>& keys) {
  Json values = Json::array();
  for (const std::string& key : keys) values.push_back(object.at(key));
  return values;
}

}  // namespace velmor::test
