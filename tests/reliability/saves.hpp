#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/driver.hpp"
#include "support/imap_client.hpp"
#include "support/servers.hpp"

namespace velmor::test {

/// One kind of file that the program keeps, saved again and again with a growing version number in it.
struct Save {
  std::string name;
  /// What a write answers on a full disk. Empty when it succeeds all the same.
  std::string full_disk_error;
  std::function<Reply(Driver&, int version)> write;
  /// The version that the program finds. Throws when it cannot be read.
  std::function<int(Driver&)> read;
  /// What must hold once the program has the password again, if anything.
  std::function<void(Driver&)> check_with_server = [](Driver&) {};
};

/// A profile with a draft, an account, a rule, a mail cache with marks and moves, and a DAV cache, and the servers
/// behind them.
class SavesFixture : public testing::Test {
 protected:
  SavesFixture();

  /// Adds the account, and writes version 0 of everything.
  void fill_profile(Driver& program);
  /// Gives a later launch the password again.
  void log_in(Driver& program);

  Servers servers{std::vector<std::string>{"--mdbox"}};
  ImapClient other{servers};
  /// For the folder that the user sorts, whose writer runs beside that of the inbox.
  ImapClient sorter{servers};
  NewAccount account = servers.account();
  std::string account_id;
  const TempDir profile;
  const std::vector<Save> saves{account_save(),    rules_save(),           draft_save(),
                                mail_cache_save(), marks_and_moves_save(), dav_cache_save()};

 private:
  Save account_save();
  static Save rules_save();
  static Save draft_save();
  Save mail_cache_save();
  Save marks_and_moves_save();
  Save dav_cache_save();

  void send_to_address_book(const std::string& method, const std::string& resource, std::string body) const;
};

}  // namespace velmor::test
