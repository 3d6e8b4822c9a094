/*
 * Adds, updates and removes accounts against scripted IMAP servers, and checks both the replies
 * and what the password store holds afterwards. A script is a fixed sequence of steps, so it also
 * says how many logins are expected and when a LOGOUT is due. For the races, latches shared by the
 * test and a script hold one command in its login test while another completes. The password store
 * can refuse a write or signal the moment it happens.
 */
#include <future>
#include <latch>

#include "support/imap_script.hpp"
#include "support/matchers.hpp"
#include "support/servers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

/// Passwords in memory, with a say in each write.
struct HookedSecrets : MemorySecretStore {
  Result<void, Error> store(std::string_view name, std::string_view secret, std::stop_token stop) override {
    // Noted before the refusal, so that a test can look for the password of an account whose id no
    // reply gave.
    last_name = name;
    if (!accepts(name)) return fail(Error::Unavailable);
    return MemorySecretStore::store(name, secret, stop);
  }

  std::optional<std::string> password(const std::string& name) {
    const auto secret = load(name, {});
    return secret ? std::optional(*secret) : std::nullopt;
  }

  // Called within a write, before anything is stored, so a test can also use it to mark that
  // moment.
  std::function<bool(std::string_view name)> accepts = [](std::string_view) { return true; };
  std::string last_name;
};

Step tests_login(const std::string& password = "secret") {
  // After the LOGOUT nothing more may come: a login test must not leave its connection in use.
  return plays({logs_in(password), answers("LOGOUT"), hears_nothing_more()});
}

Step lists() { return plays({names_namespaces(), answers(R"(LIST "" *)")}); }

/// A step that tells the test where the script is, and one that waits for the test.
Step signals(std::latch& latch) {
  // The latch is held by reference and must outlive the server that plays this step, so the tests
  // declare their latches before their servers.
  return [&](Peer&) { latch.count_down(); };
}
Step waits_for(std::latch& latch) {
  return [&](Peer&) { latch.wait(); };
}

/// A login test that stays open from `begun` until `may_end`.
Step tests_login_slowly(std::latch& begun, std::latch& may_end, const std::string& password = "secret") {
  return plays({logs_in(password), signals(begun), waits_for(may_end), answers("LOGOUT"), hears_nothing_more()});
}

NewAccount with_smtp_login(NewAccount account) {
  // The spaces round the host are there to be trimmed. Separate credentials make an SMTP password
  // necessary.
  account.smtp = SmtpSettings{.host = " smtp.test ", .port = 465, .same_credentials = false, .username = "u"};
  return account;
}

class AccountChanges : public testing::Test {
 protected:
  // The scripts expect exact commands, so the watch goes to manual mode before the first account
  // exists.
  AccountChanges() { program.ok("mail_watch_configure", {{"mode", "manual"}}); }

  std::future<Reply> add(const NewAccount& account, const Json& smtp_password = {}) {
    return program.start("account_add",
                         {{"account", as_json(account)}, {"password", "secret"}, {"smtpPassword", smtp_password}});
  }

  // A null or empty password leaves the stored one in use, and a null SMTP password does the same
  // if one is stored.
  std::future<Reply> update(const std::string& id, const NewAccount& account, const Json& password = {},
                            const Json& smtp_password = {}) {
    return program.start(
        "account_update",
        {{"accountId", id}, {"account", as_json(account)}, {"password", password}, {"smtpPassword", smtp_password}});
  }

  std::future<Reply> list_folders(const std::string& id) { return program.start("mail_folders", {{"accountId", id}}); }

  HookedSecrets secrets;
  // Holds a pointer to the secrets, which are declared first and so are destroyed after the
  // program.
  TestProgram program{{.secrets = &secrets}};
};

TEST_F(AccountChanges, AnAccountLivesAndGoesWithoutItsPasswordsReachingAFile) {
  const Servers servers;
  NewAccount entered = with_smtp_login(servers.account(SecurityMode::Starttls));
  entered.display_name = " ";
  entered.email = " alice@test.invalid ";
  // The SMTP password is missing too, but the refused IMAP login is what gets reported.
  EXPECT_THAT(program.call("account_add", {{"account", as_json(entered)}, {"password", "secret?"}}),
              FailsWith("auth_failed"));
  EXPECT_THAT(add(entered, "").get(), FailsWith("invalid_configuration", "Mot de passe SMTP manquant."));

  const Json added = add(entered, "secret too").get().value();
  const std::string id = added["id"];
  // The blank name gives way to the address, which has lost its own spaces.
  EXPECT_EQ(added["displayName"], "alice@test.invalid");
  EXPECT_EQ(added["smtp"]["host"], "smtp.test");
  EXPECT_EQ(secrets.password(id + ":smtp"), "secret too");
  EXPECT_EQ(program.ok("mail_watch_status")[0]["accountId"], id);

  program.restart();
  EXPECT_EQ(program.ok("accounts_list"), Json::array({added}));
  // With an account id, an empty password stands for the stored one. Without an id there is
  // nothing to fall back on, and the next call is refused.
  program.ok("account_test_imap", {{"accountId", id}, {"imap", added["imap"]}, {"password", ""}});
  EXPECT_THAT(program.call("account_test_imap", {{"imap", added["imap"]}}), FailsWith("invalid_configuration"));
  program.ok("mail_messages", {{"accountId", id}, {"folder", "INBOX"}, {"limit", 1}});
  // Both stored passwords contain "secret", so one search finds either of them, after a restart
  // and a reading of messages have had their chance to write files.
  for (const auto& file : std::filesystem::recursive_directory_iterator(program.data().parent_path())) {
    EXPECT_FALSE(file.is_regular_file() && read_file(file).contains("secret")) << file;
  }

  EXPECT_EQ(program.ok("account_remove", {{"accountId", id}}), true);
  EXPECT_EQ(program.ok("accounts_list"), Json::array());
  EXPECT_FALSE(secrets.password(id) || secrets.password(id + ":smtp"));
  EXPECT_TRUE(std::filesystem::is_empty(program.data() / "mail-cache"));
  EXPECT_THAT(program.call("account_remove", {{"accountId", id}}), FailsWith("not_found"));
}

TEST_F(AccountChanges, AFailedAdditionLeavesNoPasswordBehind) {
  ScriptedServer server{tests_login()};
  // Only the SMTP password is refused, so the addition must take back the account's own if it has
  // stored it. The id looked up below is what precedes the colon in the last name seen.
  secrets.accepts = [](std::string_view name) { return !name.ends_with(":smtp"); };
  EXPECT_THAT(add(with_smtp_login(scripted_account(server)), "other").get(), FailsWith("keychain"));
  EXPECT_FALSE(secrets.password(secrets.last_name.substr(0, secrets.last_name.find(':'))));
  EXPECT_EQ(program.ok("accounts_list"), Json::array());
}

TEST_F(AccountChanges, TheSlowerOfTwoAdditionsIsUndone) {
  std::latch begun(1), may_end(1);
  ScriptedServer slow{tests_login_slowly(begun, may_end)};
  ScriptedServer quick{tests_login()};
  auto slower = add(scripted_account(slow));
  // From here the slower addition is known to be in its login test, so the quick one is sure to
  // complete first.
  begun.wait();
  const Json added = add(scripted_account(quick)).get().value();
  may_end.count_down();
  EXPECT_THAT(slower.get(), FailsWith("accounts_changed"));
  // The last name is the slower account's id only if its password was written after the quick
  // one's. The password must then have been removed again.
  EXPECT_FALSE(secrets.password(secrets.last_name));
  EXPECT_EQ(program.ok("accounts_list"), Json::array({added}));
}

TEST_F(AccountChanges, AnUpdateTestsTheLoginOnlyWhenItChanges) {
  // One login serves all the steps on this server: updates that only touch SMTP must not open
  // another. The LOGOUT is due when the account moves to the second server.
  ScriptedServer first{logs_in(), lists(), answers("LOGOUT"), hears_nothing_more()};
  ScriptedServer second{tests_login()};
  const auto id = program.seed_account(scripted_account(first));
  list_folders(id).get().value();

  const auto separate = with_smtp_login(scripted_account(first));
  EXPECT_THAT(update(id, separate).get(), FailsWith("invalid_configuration", "Mot de passe SMTP manquant."));
  EXPECT_THAT(update(id, separate, "", "other").get(), Succeeds());
  // No SMTP password is given this time, so the stored "other" must stay.
  EXPECT_THAT(update(id, separate).get(), Succeeds());
  EXPECT_EQ(secrets.password(id + ":smtp"), "other");

  EXPECT_THAT(update(id, scripted_account(second)).get(), Succeeds());
  // An account without a separate SMTP login has no use for that password, so it goes. The
  // account's own was not given again: the stored "secret" served on the second server and is
  // kept.
  EXPECT_FALSE(secrets.password(id + ":smtp"));
  EXPECT_EQ(secrets.password(id), "secret");
}

TEST_F(AccountChanges, AnUpdateDoesNotBringBackARemovedAccount) {
  std::latch begun(1), may_end(1);
  ScriptedServer server{tests_login_slowly(begun, may_end, "new")};
  const auto id = program.seed_account(scripted_account(server));
  auto updated = update(id, scripted_account(server), "new");
  begun.wait();
  // The removal completes while the update still tests its login. When the test ends well, the
  // update must find the account gone and leave no password behind.
  program.ok("account_remove", {{"accountId", id}});
  may_end.count_down();
  EXPECT_THAT(updated.get(), FailsWith("not_found", "Compte introuvable."));
  EXPECT_FALSE(secrets.password(id));
}

TEST_F(AccountChanges, AnUpdateWithoutPasswordFailsWhenAnotherHasMovedTheAccount) {
  std::latch begun(1), may_end(1);
  ScriptedServer slow{tests_login_slowly(begun, may_end)};
  ScriptedServer quick{tests_login("new")};
  // The temporary server is gone at the end of this statement: the account only needs a first
  // address, and the updates below log in elsewhere.
  const auto id = program.seed_account(scripted_account(ScriptedServer{}));
  auto slower = update(id, scripted_account(slow));
  begun.wait();
  // The slower update gave no password and is being tested with the stored "secret". Once this one
  // has stored "new", saving the slower settings would pair them with a password that was not
  // tried on their server.
  update(id, scripted_account(quick), "new").get().value();
  may_end.count_down();
  EXPECT_THAT(slower.get(), FailsWith("accounts_changed"));
}

TEST_F(AccountChanges, AnUpdateLeavesTheOldServerEvenIfThePasswordCannotBeStored) {
  // The LOGOUT is expected although the update ends in an error: the old connection must not
  // outlive the change of server.
  ScriptedServer old_server{logs_in(), lists(), answers("LOGOUT"), hears_nothing_more()};
  ScriptedServer new_server{tests_login("new"), logs_in("new"), lists()};
  const auto id = program.seed_account(scripted_account(old_server));
  list_folders(id).get().value();
  secrets.accepts = [](std::string_view) { return false; };
  EXPECT_THAT(update(id, scripted_account(new_server), "new").get(), FailsWith("keychain"));
  EXPECT_EQ(program.ok("mail_watch_status").size(), 1) << "the watch was restarted";
  // The new server expects a second login with "new", which the store refused to keep. The account
  // has moved all the same, and the program must still know the password it was given.
  EXPECT_THAT(list_folders(id).get(), Succeeds());
}

TEST_F(AccountChanges, AnOperationUnderWayReconnectsWithTheNewSettingsAndTheirPassword) {
  std::latch asked(1), committed(1);
  // The second listing reuses the open connection and is held at its NOOP. The server hangs up
  // only once the new password is being written, which forces that listing to reconnect in the
  // midst of the update.
  ScriptedServer old_server{logs_in(), lists(), hears_command("NOOP"), signals(asked), waits_for(committed),
                            hangs_up()};
  ScriptedServer new_server{tests_login("new"), logs_in("new"), lists(), answers("LOGOUT")};
  const auto id = program.seed_account(scripted_account(old_server));
  list_folders(id).get().value();
  auto folders = list_folders(id);
  asked.wait();
  secrets.accepts = [&](std::string_view) {
    // At this moment the store does not hold "new" yet, but a listing that reconnects now must
    // already log in with it. The latch starts at 1, so the update may write only one password.
    committed.count_down();
    return true;
  };
  EXPECT_THAT(update(id, scripted_account(new_server), "new").get(), Succeeds());
  EXPECT_THAT(folders.get(), Succeeds());
}

}  // namespace
}  // namespace velmor::test
