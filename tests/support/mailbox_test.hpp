#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/imap_client.hpp"
#include "support/servers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {

/// Messages whose subjects count from 1.
inline std::vector<std::string> numbered_messages(int count) {
  std::vector<std::string> messages;
  for (int number = 1; number <= count; ++number)
    messages.push_back(fmt::format("Subject: {}\r\n\r\nText\r\n", number));
  return messages;
}

/// The program with one account on Dovecot, and another mail program on the same account.
class MailboxTest : public testing::Test {
 protected:
  /// Calls a command on that account, and on its inbox unless the arguments name a folder.
  Reply call(const std::string& command, Json arguments = Json::object(), CallOptions options = {}) {
    arguments["accountId"] = account_id;
    arguments.emplace("folder", "INBOX");
    return program.call(command, arguments, std::move(options));
  }

  /// The rows of the inbox after a refresh.
  Json refresh() { return call("mail_messages", {{"limit", 1000}}).value()["messages"]; }

  /// One member of each row that the cache holds of the inbox, by ascending UID.
  Json cached(const std::string& member) {
    Json rows = call("mail_cached").value()["messages"];
    std::sort(rows.begin(), rows.end(), [](const Json& left, const Json& right) { return left["uid"] < right["uid"]; });
    for (Json& row : rows) row = Json(row[member]);
    return rows;
  }

  Servers servers{{"--only", "mail", "--mdbox"}};
  ImapClient other{servers};
  TestProgram program;
  std::string account_id = program.seed_account(servers.account());
};

}  // namespace velmor::test
