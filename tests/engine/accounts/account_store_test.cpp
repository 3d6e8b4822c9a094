/*
 * Checks what ends up in accounts.json, which error code and message a refusal carries, and what a
 * password read gives before and after a change. The store's tests put a file or a list in place,
 * commit through the store, then look at the answer and often at the bytes on the disk. A commit
 * gives the list it started from and then the new one, and is refused when the first is no longer
 * current. The validation test takes one valid account and patches it anew for each case.
 */
#include "engine/accounts/account_store.hpp"

#include "base/base64.hpp"
#include "base/text.hpp"
#include "engine/accounts/disk_calls.hpp"
#include "engine/accounts/validation.hpp"
#include "support/matchers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::string_view kSmallestFile =
    R"([{"id":"acc-1","displayName":"A","email":"a@b.fr","imap":{"host":"h","port":993,"security":"tls","username":"a"}}])";

// The key "id" stands once in the smallest file, so the members land at the head of the account:
// "unknown":1 gives [{"unknown":1,"id":"acc-1", and so on. The order read thus differs from the
// order expected on writing.
std::string file_with(std::string_view members) {
  return replace_all(kSmallestFile, R"("id")", std::string(members) + R"(,"id")");
}

TEST(AccountStore, LoadsDefaultsAndWritesEveryFieldInOrder) {
  const TempDir folder;
  write_file(folder / "accounts.json",
             file_with(R"("smtp":{"host":"s","port":587,"security":"starttls"},"unknown":1)"));
  AccountStore store(folder.path());
  const auto accounts = store.accounts_snapshot().value();
  ASSERT_THAT(store.commit_accounts(accounts, accounts), Succeeds());

  // An ordered_json keeps its members as typed here, where a plain json object would sort them, so
  // comparing the dumps also checks their order. The unknown member is gone, and the absent ones
  // have their defaults.
  const auto expected = nlohmann::ordered_json::parse(R"([{"id":"acc-1","displayName":"A","email":"a@b.fr",
    "imap":{"host":"h","port":993,"security":"tls","username":"a"},"readOnly":false,
    "smtp":{"host":"s","port":587,"security":"starttls","authenticate":true,"sameCredentials":true,"username":""},
    "signature":{"enabled":false,"text":"","insertOnNew":true,"insertOnReplies":true,"insertOnForwards":false,"graphic":null},
    "caldav":{"enabled":false,"baseUrl":""},"carddav":{"enabled":false,"baseUrl":""}}])");
  EXPECT_EQ(read_file(folder / "accounts.json"), expected.dump(2));
}

TEST(AccountStore, ReportsADamagedFileAndLeavesItByteForByte) {
  const std::string unreadable = "Les réglages des comptes sont illisibles";
  // The third content stops at 40 characters, just after the key "email". A null signature is
  // refused although an absent one gets defaults, and an http address is refused although caldav
  // is off by default.
  const std::map<std::string, std::string> cases{
      {"", unreadable},
      {"{}", unreadable},
      {std::string(kSmallestFile.substr(0, 40)), unreadable},
      {file_with(R"("signature":null)"), unreadable},
      {file_with(R"("caldav":{"baseUrl":"http://dav.fr/"})"), "Les réglages DAV des comptes sont invalides"},
  };
  for (const auto& [content, message] : cases) {
    TestProgram program;
    write_file(program.data() / "accounts.json", content);
    EXPECT_THAT(program.engine().accounts.commit_accounts({}, {}), FailsWith("accounts_corrupt", StartsWith(message)));
    program.restart();
    EXPECT_THAT(program.call("engine_status"), FailsWith("accounts_corrupt", StartsWith(message)));
    EXPECT_THAT(program.engine().accounts.commit_accounts({}, {}), FailsWith("accounts_corrupt"));
    EXPECT_EQ(read_file(program.data() / "accounts.json"), content);
  }
}

// A power cut after an unflushed rename can leave an empty file, which would then be refused at every start.
TEST(AccountStore, PutsTheNewListOnTheDiskBeforeItTakesThePlaceOfTheOld) {
  const TempDir folder;
  AccountStore store(folder.path());
  // Made after the store, so that nothing its constructor does is in the list.
  const DiskCalls calls;
  ASSERT_THAT(store.commit_accounts({}, {{{.read_only = true}, "acc-1"}}), Succeeds());

  // The recorder notes paths with their links resolved; a temporary folder reached through a link
  // would not compare equal without this.
  const auto root = std::filesystem::canonical(folder.path());
  const auto file = (root / "accounts.json").string();
  EXPECT_THAT(calls.taken(),
              ElementsAre("flush " + file + ".tmp", "rename " + file + ".tmp " + file, "flush " + root.string()));
}

TEST(AccountStore, RefusesAChangeMadeFromAnOlderList) {
  const TempDir folder;
  AccountStore store(folder.path());
  const AccountList one{{{.read_only = true}, "acc-1"}};
  ASSERT_THAT(store.commit_accounts({}, one), Succeeds());
  // The store now holds one account, so a change that starts from the empty list is out of date.
  EXPECT_THAT(store.commit_accounts({}, {}), FailsWith("accounts_changed"));
  // Written behind the store's back: the next commit starts from the list the store itself saved,
  // and is still refused because the file differs.
  write_file(folder / "accounts.json", kSmallestFile);
  EXPECT_THAT(store.commit_accounts(one, {}), FailsWith("accounts_changed"));

  // The file now has acc-1 without "readOnly", which loads as false. The refusal therefore comes
  // from the list the store last committed, which a refused commit leaves in place.
  EXPECT_THAT(store.ensure_writable_account("acc-1"), FailsWith("read_only"));
  EXPECT_THAT(store.find_account("ACC-1"), FailsWith("not_found", "Compte introuvable."));
}

TEST(CredentialStore, CachesOnlyWhatItCouldReadAndBoundsAPasswordInUtf16Units) {
  MemorySecretStore secrets;
  CredentialStore credentials(secrets, {});
  // This failure must not be remembered, or the read after the password is stored would fail too.
  EXPECT_THAT(credentials.cached_password("acc-1"), FailsWith("credential_missing"));
  // The bound is 1280 units: 1279 letters and an emoji, which takes two, make 1281. With "é", one
  // unit but two bytes, the password below has exactly 1280 and passes, its blanks kept.
  EXPECT_THAT(credentials.store_password("acc-1", std::string(1279, 'a') + "😀"), FailsWith("keychain"));
  const std::string longest = std::string(1279, ' ') + "é";
  ASSERT_THAT(credentials.store_password("acc-1", longest), Succeeds());
  EXPECT_THAT(credentials.cached_password("acc-1"), SucceedsWith(longest));
  // The second deletion finds nothing and still succeeds. Neither drops the copy that the read
  // above left in the cache.
  for (int time = 0; time < 2; ++time) EXPECT_THAT(credentials.delete_password("acc-1"), Succeeds());
  EXPECT_THAT(credentials.cached_password("acc-1"), SucceedsWith(longest));
}

TEST(AccountValidation, GivesTheMessageOfTheFirstCheckThatFails) {
  // Sits on several limits at once, such as the height of 12'000 that a patch takes to 12001, and
  // has blanks around its addresses, which are accepted. The image is just the eight bytes that
  // begin a PNG file.
  const NewAccount valid{
      .email = " a@b.fr ",
      .imap = {" imap.b.fr ", 993, SecurityMode::Tls, std::string(320, 'a')},
      .smtp = SmtpSettings{.host = "smtp.b.fr", .port = 465},
      .signature = {.graphic =
                        GraphicSignature{"s.png", "image/png", encode_base64("\x89PNG\r\n\x1A\n"), 2400, 1, 1, 12'000}},
      .caldav = {true, " https://dav.b.fr:443/x "},
  };
  EXPECT_THAT(validate_account(valid), Succeeds());

  // Patches with two faults fix the order of the checks: IMAP host, SMTP port, IMAP port, then
  // user name. The data "iVBORw0KGgo" is the valid image's without its final "=".
  const std::map<std::string, std::string> patches{
      {R"({"imap":{"host":"a b"},"smtp":{"port":0}})", "Adresse du serveur IMAP invalide."},
      {R"({"imap":{"port":0},"smtp":{"port":0}})", "Port SMTP invalide."},
      {R"({"smtp":{"sameCredentials":false}})", "Identifiant SMTP manquant."},
      {R"({"imap":{"port":0,"username":" "}})", "Port IMAP invalide."},
      {R"({"imap":{"username":" "}})", "Identifiant manquant."},
      {R"({"email":"a@b"})", "Adresse électronique invalide."},
      {R"({"email":"a>@b.fr"})", "Adresse électronique invalide."},
      {R"({"signature":{"graphic":{"pixelHeight":12001}}})", "La signature graphique est invalide."},
      {R"({"signature":{"graphic":{"data":""}}})", "au maximum 600 Ko."},
      {R"({"signature":{"graphic":{"data":"iVBORw0KGgo"}}})", "sont illisibles."},
      {R"({"signature":{"graphic":{"mimeType":"image/jpeg"}}})", "PNG ou JPEG valide."},
      {R"({"carddav":{"enabled":true}})", "Adresse CardDAV manquante."},
      {R"({"caldav":{"baseUrl":"dav.b.fr"}})", "Adresse CalDAV invalide."},
      {R"({"caldav":{"baseUrl":"https://dav.b.fr/?"}})", "HTTPS est obligatoire"},
      {R"({"caldav":{"baseUrl":"https://a@dav.b.fr/"}})", "HTTPS est obligatoire"},
      {R"({"caldav":{"baseUrl":"https://dav.b.fr:0/"}})", "HTTPS est obligatoire"},
  };
  for (const auto& [patch, message] : patches) {
    Json changed = as_json(valid);
    // A merge patch replaces the members it names and keeps the others, at each depth, so a case
    // has no faults but its own.
    changed.merge_patch(Json::parse(patch));
    EXPECT_THAT(validate_account(json::parse<NewAccount>(changed.dump()).value()),
                FailsWith("invalid_configuration", HasSubstr(message)))
        << patch;
  }
}

}  // namespace
}  // namespace velmor::test
