/*
 * Replays recorded server listings to the whole program and checks the folder tree it shows and
 * the commands it sends. answers_in reads a recording into a map from command to responses, and
 * replays turns that map into a server step which also notes each command it hears. list_from runs
 * one listing and renders the tree as lines, and list_as adds the commands. The later tests use
 * the same recordings to check that levels the server never listed are refused as targets. What
 * was heard is read only after the server has finished.
 */
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "support/corpora.hpp"
#include "support/imap_script.hpp"
#include "support/matchers.hpp"
#include "support/rule_samples.hpp"
#include "support/temp_dir.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Answers = std::map<std::string, std::vector<std::string>, std::less<>>;

/// The untagged responses to each command, from a file of "C: a COMMAND" lines, each followed by "S: " lines.
Answers answers_in(const std::filesystem::path& file) {
  Answers answers;
  // Points into the map, which is sound because inserting into a std::map does not move its
  // elements. It is null until the first command, so a greeting before it is dropped.
  std::vector<std::string>* current = nullptr;
  // The split lines may be views into this string, so it is named and outlives the loop.
  const std::string content = read_file(file);
  for (const std::string_view line : split(content, "\n")) {
    if (line.starts_with("C: a ")) current = &answers[std::string(line.substr(5))];
    // Only untagged responses are kept, from the "*" on. The recorded tagged line is left out
    // because replays writes its own, with the tag of the live command.
    if (line.starts_with("S: * ") && current != nullptr) current->emplace_back(line.substr(3));
  }
  return answers;
}

/// Answers each command as the server of the file did, and any other with OK alone, until the client closes.
Step replays(Answers answers, std::vector<std::string>& heard) {
  // heard is held by reference and has to outlive the server, while the answers move into the
  // step.
  return [answers = std::move(answers), &heard](Peer& peer) {
    while (!peer.closes()) {
      const std::string line = peer.read_line();
      const std::string tag = line.substr(0, line.find(' '));
      const std::string command = line.substr(tag.size() + 1);
      heard.push_back(command);
      // The recordings have the pattern in quotes and the program sends it bare. Without this
      // mapping the main listing would find no answer and look empty. heard keeps the form that
      // was sent.
      const auto found = answers.find(command == R"(LIST "" *)" ? R"(LIST "" "*")" : command);
      std::string answer;
      if (found != answers.end()) {
        for (const std::string& response : found->second) answer += response + "\r\n";
      }
      // An unknown command gets a plain OK, so a key that differs by one character from the
      // command goes unnoticed here and shows up only as missing data.
      peer.write(fmt::format("{}{} OK done\r\n", answer, tag));
    }
  };
}

struct Listing {
  /// Each folder as its depth in ">", its label, its role in brackets, and "(x)" when it cannot hold messages.
  std::vector<std::string> tree;
  // Filled by list_as alone. list_from leaves it empty.
  std::vector<std::string> commands;
};

Listing list_from(const std::vector<Step>& script) {
  Listing listing;
  ScriptedServer server(script);
  Json folders;
  {
    // The program has to end before finish is called: that closes the connection, and the
    // replaying step runs until the client closes.
    TestProgram program;
    folders = program.ok("mail_folders", {{"accountId", program.seed_account(scripted_account(server))}});
  }
  server.finish();
  for (const Json& folder : folders) {
    listing.tree.push_back(fmt::format(
        "{}{}{}{}", std::string(folder["depth"].get<std::size_t>(), '>'), folder["label"].get<std::string>(),
        folder["role"].is_null() ? "" : fmt::format(" [{}]", folder["role"].get<std::string>()),
        folder["selectable"].get<bool>() ? "" : " (x)"));
  }
  return listing;
}

Listing list_as(Answers answers) {
  std::vector<std::string> commands;
  auto listing = list_from({logs_in(), replays(std::move(answers), commands)});
  // The server is gone by now, so nothing writes to the commands while they are moved.
  listing.commands = std::move(commands);
  return listing;
}

// One personal namespace, none for other users, and two shared ones whose prefixes differ only by
// the "#".
const std::string kSharedNamespaces = R"(* NAMESPACE (("INBOX." ".")) NIL (("#shared." ".")("shared." ".")))";

TEST(FolderTree, ListsTheNamespaceThatTheFirstListingLeftOut) {
  // The listing shows something under "shared." and nothing under "#shared.", so exactly one
  // further LIST is due, for the second prefix. bob and #shared come from the path alone and are
  // marked "(x)".
  const std::vector<std::string> listed{R"(* LIST (\HasChildren) "." INBOX)", R"(* LIST () "." shared.Annonces)"};
  const Answers server{{"NAMESPACE", {kSharedNamespaces}},
                       {R"(LIST "" "*")", listed},
                       {R"(LIST "" "#shared.*")", {R"(* LIST () "." "#shared.bob.Partage")"}}};
  const auto listing = list_as(server);
  EXPECT_THAT(listing.tree,
              ElementsAre("Réception [inbox]", "#shared (x)", ">bob (x)", ">>Partage", "shared (x)", ">Annonces"));
  EXPECT_THAT(listing.commands, ElementsAre("NAMESPACE", R"(LIST "" *)", R"(LIST "" "#shared.*")"));

  // A server that will not list it by its prefix still gives the rest.
  EXPECT_THAT(list_from({logs_in(), answers("NAMESPACE", {kSharedNamespaces}), answers(R"(LIST "" *)", listed),
                         refuses(R"(LIST "" "#shared.*")", "[CANNOT] No such pattern")})
                  .tree,
              ElementsAre("Réception [inbox]", "shared (x)", ">Annonces"));
}

// These pieces have the form of Listing::tree. They are kept apart because the servers put other
// lines between them: one shows a subfolder right after the inbox, another a level named INBOX
// after Courrier.
const std::vector<std::string> kUsersOwnTree{"Réception [inbox]", "Brouillons [drafts]",
                                             "Envoyés [sent]",    "Indésirables [junk]",
                                             "Corbeille [trash]", "alpha",
                                             "Annonces",          "Clients",
                                             ">Dupont",           ">>Archives",
                                             "Courrier"};
const std::vector<std::string> kUsersOtherFolders{"Notes", "Projets", "Rapports", "Vieux", ">2019", "Zeta"};
// Two levels deep, as they hang under ">bob". Sent and Trash carry no role here since they are
// another user's.
const std::vector<std::string> kBobsShares{">>Archive", ">>Partage", ">>Sent", ">>Trash"};
const std::vector<std::string> kCyrusPublicFolders{">Archive",         ">Sent",  ">shared", ">>Annonces",
                                                   ">>Nouveau public", ">>Spam", ">Spam",   ">Trash"};

std::vector<std::string> joined(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// Public folders and other users' must never read as the user's own: each comes under the namespace's prefix.
TEST_F(Corpora, ShowsWhatServersListEachUnderItsParent) {
  // The tree shows labels and not paths, so the recordings with "." and with "/" as delimiter
  // share one expectation.
  const std::vector<std::string> cyrus_alt_alice = joined({{kUsersOwnTree.front(), ">Sous-dossier"},
                                                           {kUsersOwnTree.begin() + 1, kUsersOwnTree.end()},
                                                           kUsersOtherFolders,
                                                           {"Other Users (x)", ">bob (x)"},
                                                           kBobsShares,
                                                           {"Shared Folders (x)"},
                                                           kCyrusPublicFolders});
  const std::vector<std::string> cyrus_alt_jules =
      joined({{"Réception [inbox]", "Shared Folders (x)"}, kCyrusPublicFolders});
  const std::vector<std::string> courier_public{"shared (x)", ">Public (x)", ">>Annonces",
                                                ">>Archive",  ">>Spam",      ">>Trash"};
  // For each recording, the tree and the further LIST that its server needs for a namespace
  // missing from the first listing. jules sees nothing of other users, so their prefix is asked
  // for, whereas alice's first listing already holds bob's folders.
  const std::map<std::string, std::pair<std::vector<std::string>, std::string>> expected{
      {"cyrus-yes-alice", {cyrus_alt_alice, ""}},
      {"cyrus-slash-alice", {cyrus_alt_alice, ""}},
      {"cyrus-yes-jules", {cyrus_alt_jules, R"(LIST "" "Other Users.*")"}},
      {"cyrus-slash-jules", {cyrus_alt_jules, R"(LIST "" "Other Users/*")"}},
      // The folder that the server lists as INBOX.INBOX.Sous-dossier lies under a level named INBOX, not the inbox.
      {"cyrus-no-alice",
       {joined({kUsersOwnTree,
                {"INBOX (x)", ">Sous-dossier"},
                kUsersOtherFolders,
                {"user (x)", ">bob (x)"},
                kBobsShares,
                {"Dossiers partagés (x)"},
                kCyrusPublicFolders}),
        ""}},
      {"cyrus-no-jules",
       {joined({{"Réception [inbox]", "Dossiers partagés (x)"}, kCyrusPublicFolders}), R"(LIST "" "user.*")"}},
      {"courier-alice",
       {joined({{"Réception [inbox]", "Brouillons [drafts]", "Envoyés [sent]", "Archives [archive]",
                 "Indésirables [junk]", "Corbeille [trash]", "alpha", "Annonces", "Clients", ">Dupont", ">>Archives",
                 ">>Spam", "Projets", "Vieux", ">2019", "Zeta", "#shared (x)", ">bob (x)"},
                kBobsShares,
                courier_public}),
        R"(LIST "" "#shared.*")"}},
      {"courier-carol",
       {joined({{"Réception [inbox]", "Envoyés [sent]", "Archives [archive]", "Corbeille [trash]"}, courier_public}),
        R"(LIST "" "#shared.*")"}},
  };
  for (const auto& entry : std::filesystem::directory_iterator(imap_lists())) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    // at throws on a recording without an entry, so a file added to the folder needs its
    // expectation here.
    const auto& [tree, further_listing] = expected.at(name);
    const auto listing = list_as(answers_in(entry.path()));
    EXPECT_THAT(listing.tree, ElementsAreArray(tree));
    std::vector<std::string> commands{"NAMESPACE", R"(LIST "" *)"};
    // Commands are compared as a whole list, so a needless extra listing fails as much as a
    // missing one.
    if (!further_listing.empty()) commands.push_back(further_listing);
    EXPECT_EQ(listing.commands, commands);
  }
}

/// A level that each recorded server never listed: the file, the level's path and its label.
const std::vector<std::tuple<std::string, std::string, std::string>> kUnlistedLevels{
    {"cyrus-no-alice", "user", "user"},
    {"cyrus-no-alice", "user.bob", "bob"},
    {"cyrus-yes-alice", "Other Users.bob", "bob"},
    {"cyrus-slash-jules", "Shared Folders", "Shared Folders"},
    {"courier-alice", "#shared", "#shared"}};

// A level that the server never listed is no mailbox: no CREATE under it, no MOVE into it, no rule files mail there,
// and the user is told why.
TEST_F(Corpora, TakesNoLevelThatTheServerDidNotListForAFolder) {
  for (const auto& [name, path, label] : kUnlistedLevels) {
    SCOPED_TRACE(path);
    std::vector<std::string> heard;
    ScriptedServer server{logs_in(), replays(answers_in(imap_lists() / (name + ".txt")), heard)};
    {
      TestProgram program;
      const auto account_id = program.seed_account(scripted_account(server));
      // The message quotes the label, not the path: for user.bob the user reads « bob ».
      const auto refusal = [&](std::string_view what) {
        return FailsWith("invalid_configuration",
                         fmt::format("« {} » regroupe des dossiers sans en être un sur le serveur : {}", label, what));
      };
      EXPECT_THAT(program.call("folder_create", {{"accountId", account_id}, {"parent", path}, {"name", "alice"}}),
                  refusal("on ne peut pas y créer de dossier."));
      EXPECT_THAT(
          program.call("mail_move",
                       {{"accountId", account_id}, {"folder", "INBOX"}, {"uids", {1}}, {"target", {{"path", path}}}}),
          refusal("aucun message ne peut y être déplacé."));
      // The reply is not used. What counts is that the account's folders have been listed by this
      // program before rules_save checks its target.
      program.ok("mail_folders", {{"accountId", account_id}});
      EXPECT_THAT(program.call("rules_save", {{"rules", {rule("r", subject_has("m"), {move_to(path)})}}}),
                  refusal("une règle ne peut pas y classer de messages."));
      // The refused rule was not kept.
      EXPECT_THAT(program.ok("rules_list"), IsEmpty());
    }
    server.finish();
    // A message can be moved only from a selected mailbox, so the absence of SELECT shows that the
    // move was refused before it began.
    EXPECT_THAT(heard, testing::Each(
                           testing::Not(testing::AnyOf(testing::StartsWith("CREATE"), testing::StartsWith("SELECT")))));
  }
}

// One message waits in the inbox, above the mark of the last run: the rule matches it and cannot file it.
TEST_F(Corpora, SaysWhyARuleThatHoldsALevelTheServerDidNotListFilesNothing) {
  // With its line ends and closing blank line the header has 42 bytes. The FETCH response
  // announces that size in braces, and a wrong number would make the client read past the header
  // or stop short of it.
  const std::string header = "Subject: m\r\nMessage-ID: <m@exemple.fr>\r\n\r\n";
  for (const auto& [name, path, label] : kUnlistedLevels) {
    SCOPED_TRACE(path);
    auto answers = answers_in(imap_lists() / (name + ".txt"));
    // The recordings cover listings only, so the inbox is added by hand. UIDVALIDITY 7 has to
    // equal the value in the state file below, because a UID means nothing under another one.
    answers[R"(EXAMINE "INBOX")"] = {"* 1 EXISTS", "* OK [UIDVALIDITY 7]", "* OK [UIDNEXT 2]"};
    // The state's lastUid is 0, so the run searches from UID 1 on. Another mark would change the
    // command, and this key would no longer match it.
    answers["UID SEARCH UID 1:*"] = {"* SEARCH 1"};
    answers["UID FETCH 1 (UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[HEADER])"] = {
        fmt::format(R"(* 1 FETCH (UID 1 FLAGS () INTERNALDATE "30-Dec-2026 10:00:00 +0000" RFC822.SIZE 80 )"
                    "BODY[HEADER] {{{}}}\r\n{})",
                    header.size(), header)};
    std::vector<std::string> heard;
    ScriptedServer server{logs_in(), replays(std::move(answers), heard)};
    {
      TestProgram program;
      const auto account_id = program.seed_account(scripted_account(server));
      // Saved by an earlier version, and already past the mail before it.
      write_file(program.data() / "rules.json",
                 Json::array({rule("r", subject_has("m"), {move_to(path)}, {{"activeSince", "2020-01-01T00:00:00Z"}})})
                     .dump());
      // Both files are written directly because rules_save refuses such a target. The state is
      // keyed by the account's id, which exists only once the account is seeded.
      write_file(program.data() / "rules-state.json",
                 Json{{"accounts", {{account_id, {{"uidValidity", 7}, {"lastUid", 0}}}}}}.dump());
      const std::string refusal = fmt::format(
          "« {} » regroupe des dossiers sans en être un sur le serveur : une règle ne peut pas y classer "
          "de messages.",
          label);
      const Json outcome = program.ok("rules_run", {{"accountId", account_id}});
      // One message was read and its rule failed, so it counts under failed and not under applied,
      // with the reason in errors.
      EXPECT_EQ(pick(outcome, {"scanned", "applied", "failed", "errors"}), (Json{1, 0, 1, Json::array({refusal})}));
      // The history holds the same sentence, so the user can still read the reason after the run.
      EXPECT_EQ(pick(program.ok("rules_history").at(0), {"ruleId", "status", "detail"}), (Json{"r", "error", refusal}));
    }
    server.finish();
    // The rule failed before any attempt to file the message: neither way of moving it reached the
    // server.
    EXPECT_THAT(
        heard,
        testing::Each(testing::Not(testing::AnyOf(testing::StartsWith("UID MOVE"), testing::StartsWith("UID COPY")))));
  }
}

}  // namespace
}  // namespace velmor::test
