/*
 * Takes rules out of one program and into another, through real mail servers and a relay that
 * records or interrupts the commands. An export turns folder paths into lists of levels and leaves
 * out what belongs to one account. A preview then compares the file with the stored rules and the
 * server's folders, and a commit creates folders and stores the rules selected by index. Rules
 * that cannot be imported are explained one by one, without holding back the rest.
 */
#include "support/rules_fixture.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

Json portable(std::string_view name, const std::vector<Json>& conditions, const std::vector<Json>& actions) {
  return {{"name", name}, {"matchMode", "all"}, {"conditions", conditions}, {"actions", actions}};
}

Json filing(std::string_view name, const std::vector<std::string>& folder) {
  return portable(name, {subject_has(name)}, {move_to(folder)});
}

std::string file_of(const std::vector<Json>& rules) {
  return Json{{"format", "velmor-rules"}, {"version", 1}, {"rules", rules}}.dump();
}

// A selection names a rule by its index in the file, from 0, and here allows its folder to be
// created.
Json creating(int index) { return {{"index", index}, {"createFolder", true}}; }

Json destinations(const Json& rules) {
  Json folders;
  // An action without a folder, such as trash, gives an empty string, so positions still match the
  // rules.
  for (const Json& each : rules) folders.push_back(each["actions"][0].value("folder", ""));
  return folders;
}

class RuleTransfer : public RulesFixture {
 protected:
  Json preview(const std::string& content) {
    return program.ok("rules_import_preview", {{"accountId", account}, {"content", content}});
  }

  Json commit(const std::string& content, const std::vector<Json>& selections) {
    return program.ok("rules_import_commit",
                      {{"accountId", account}, {"content", content}, {"selections", selections}});
  }
};

TEST_F(RuleTransfer, CarriesRulesAndTheirFoldersFromADotServerToASlashServer) {
  const Servers dotted({"--only", "mail", "--mdbox", "--separator", "."});
  // The name is "Été 2024" in modified UTF-7, the encoding of IMAP folder names. The file carries
  // it decoded and without the INBOX level.
  ImapClient(dotted).command("CREATE \"INBOX.Clients.&AMk-t&AOk- 2024\"");
  ImapClient(dotted).command("CREATE Projets.Velmor");
  TestProgram sender;
  const std::string origin = sender.seed_account(dotted.account());
  sender.ok("rules_save", {{"rules",
                            {rule("Été", subject_has("ete"), {move_to("INBOX.Clients.&AMk-t&AOk- 2024")},
                                  {{"accounts", {origin}}, {"stopAfter", true}}),
                             rule("Projet", subject_has("projet"), {move_to("Projets.Velmor")})}}});
  const Json path = sender.ok("rules_export_save", {{"ruleIds", nullptr}, {"excludePersonal", false}});
  EXPECT_EQ(path, (sender.downloads() / "regles-velmor.json").string());
  const std::string content = read_file(path.get<std::string>());

  // Differs from the exported folder in case only, and the preview still finds it, with the
  // spelling of this server.
  other.command("CREATE PROJETS/velmor");
  EXPECT_EQ(column(preview(content)["items"], "folder"), Json::parse(R"([
      {"wanted": ["Clients", "Été 2024"], "label": "Clients / Été 2024", "matchedPath": null},
      {"wanted": ["Projets", "Velmor"], "label": "Projets / Velmor", "matchedPath": "PROJETS/velmor"}])"));
  // A preview looks for folders but creates none.
  EXPECT_THAT(relay.take_commands("CREATE"), IsEmpty());

  // One rule has its folder created, the other is sent to a folder that exists.
  const Json result = commit(content, {creating(0), {{"index", 1}, {"folder", "PROJETS/velmor"}}});
  EXPECT_EQ(result["foldersCreated"], Json::array({"Clients / Été 2024"}));
  EXPECT_EQ(result["rules"], program.ok("rules_list"));
  EXPECT_EQ(destinations(result["rules"]), Json::array({"Clients/&AMk-t&AOk- 2024", "PROJETS/velmor"}));
  // An imported rule arrives disabled and tied to the importing account, whatever it was for the
  // sender; stopAfter is kept.
  EXPECT_EQ(pick(result["rules"][0], {"name", "enabled", "accounts", "stopAfter"}),
            (Json{"Été", false, {account}, true}));
  // The search works because the folder was really created, and finds it empty.
  EXPECT_THAT(other.search("Clients/&AMk-t&AOk- 2024"), IsEmpty());
  // The imported rules count as identical to those of the file, although they are disabled and
  // tied to an account.
  EXPECT_EQ(column(preview(content)["items"], "duplicate"), Json::array({"identical", "identical"}));
}

TEST_F(RuleTransfer, ExportsOnlyWhatCanBeSharedAndFlagsOwnAddresses) {
  const Json mine = when("account", "is", account);
  // A condition on an account can be dropped from "one", where all must hold and another remains.
  // In "any" it is one of the alternatives, and in "only" nothing would be left, so both rules are
  // excluded.
  save({rule("one", {}, {move_to("Inconnu.Sous")},
             {{"name", " Tri : ÉTÉ 2024 ! "}, {"conditions", {mine, subject_has("x")}}}),
        rule("any", {}, {action("trash")}, {{"matchMode", "any"}, {"conditions", {mine, subject_has("x")}}}),
        rule("only", mine, {action("trash")}),
        rule("me", when("to", "is", "ALICE@test.invalid"), {action("addFlag")})});
  EXPECT_EQ(program.ok("rules_export_prepare"), Json::parse(R"({"count": 2,
      "excluded": [{"name": "any", "reason": "Une condition porte sur un compte précis et ne peut pas être partagée."},
                   {"name": "only", "reason": "Sa seule condition porte sur un compte précis."}],
      "personal": [{"name": "me", "addresses": ["alice@test.invalid"]}]})"));
  // The only rule asked for holds one of the user's own addresses, so leaving out personal rules
  // empties the export.
  EXPECT_THAT(program.call("rules_export_save", {{"ruleIds", {"me"}}, {"excludePersonal", true}}),
              FailsWith("invalid_configuration", "Aucune règle à exporter."));

  // The export must manage without the server: it still splits "Inconnu.Sous" into two levels.
  go_down_at("", 1);
  // An id that no rule has is passed over without an error.
  const Json one{{"ruleIds", Json::array({"one", "unknown"})}, {"excludePersonal", true}};
  // A single rule gives the file its name: lower case, with each run of spaces and punctuation
  // turned into one hyphen and none at the ends.
  const auto file = program.downloads() / "regle-tri-été-2024.json";
  // A file of the user's that bears the name of a temporary file is left alone.
  const auto theirs = std::filesystem::path(file) += ".tmp";
  write_file(theirs, "à moi");
  program.ok("rules_export_save", one);
  EXPECT_EQ(read_file(theirs), "à moi");
  // The export and the user's file: no temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.downloads()), {}), 2);
  EXPECT_EQ(read_file(file), R"({
  "format": "velmor-rules",
  "version": 1,
  "rules": [
    {
      "name": "Tri : ÉTÉ 2024 !",
      "matchMode": "all",
      "conditions": [
        {
          "field": "subject",
          "operator": "contains",
          "value": "x"
        }
      ],
      "actions": [
        {
          "type": "moveTo",
          "folder": [
            "Inconnu",
            "Sous"
          ]
        }
      ],
      "stopAfter": false
    }
  ]
})");

  std::filesystem::remove(file);
  // A directory under the file's name makes the write fail.
  std::filesystem::create_directory(file);
  EXPECT_THAT(program.call("rules_export_save", one), FailsWith("rules_export_failed"));
}

TEST_F(RuleTransfer, PreviewsDuplicatesAndAsksTheServerOnlyWhenItMust) {
  const Json flag = action("addFlag");
  const Json read = action("markRead");
  // The second rule repeats the first with conditions and actions in another order, and with a
  // space and a capital in one value; it still counts as a duplicate within the file.
  const std::string content = file_of({
      portable("Première", {subject_has("a"), subject_has("b")}, {flag, read}),
      portable("Autre ordre", {subject_has(" B"), subject_has("a")}, {read, flag}),
      portable("Déjà là", {subject_has("C")}, {flag}),
      portable("AILLEURS", {subject_has("d")}, {flag}),
      portable("Vide", {}, {flag}),
  });
  EXPECT_EQ(preview(content)["folders"], Json::array());
  // No rule files into a folder and none is stored yet, so nothing is asked of the server.
  EXPECT_THAT(relay.take_commands(), IsEmpty());

  // With a single condition "any" and "all" mean the same, so "Stockée" is identical to "Déjà là".
  // The other rule matches in content too, but serves another account, so only its name is
  // reported.
  save({rule("Stockée", subject_has("c"), {flag}, {{"matchMode", "any"}}),
        rule(" ailleurs ", subject_has("d"), {flag}, {{"accounts", {"other"}}})});
  go_down_at("", 1);
  // The server's failure goes into foldersError, and the duplicates are still worked out.
  const Json analysis = preview(content);
  EXPECT_THAT(analysis["foldersError"].get<std::string>(), StartsWith("Le serveur ne répond pas."));
  EXPECT_EQ(column(analysis["items"], "duplicate"), (Json{nullptr, "file", "identical", "sameName", nullptr}));
  EXPECT_EQ(column(analysis["items"], "duplicateOf"), (Json{nullptr, "Première", "Stockée", " ailleurs ", nullptr}));
  EXPECT_EQ(pick(analysis["items"][4], {"index", "rule", "error"}),
            (Json{4, nullptr, "Une règle doit avoir au moins une condition."}));
}

TEST_F(RuleTransfer, ImportsWhatItCanAndExplainsTheRest) {
  // Takes the name "Tri" despite its case and trailing space, so the imports must be numbered.
  save({rule("tri ", subject_has("x"), {action("trash")})});
  const std::string content = file_of({filing("Tri", {"A", "B"}), filing("Tri", {"a", "b"}), filing("Barre", {"A/B"}),
                                       filing("Sans", {"X", "Y"}), filing("Perdu", {"X"}), 7});
  // Index 0 is selected twice but imported once. Index 1 wants "a/b" and uses the "A/B" just
  // created. Index 6 lies past the six elements of the file.
  const Json result = commit(content, {creating(0),
                                       creating(0),
                                       creating(1),
                                       creating(2),
                                       {{"index", 3}},
                                       {{"index", 4}, {"folder", "Disparu"}},
                                       creating(5),
                                       creating(6)});
  EXPECT_EQ(result["imported"], Json::array({"Tri (importée)", "Tri (importée 2)"}));
  EXPECT_EQ(result["foldersCreated"], Json::array({"A / B"}));
  EXPECT_EQ(destinations(result["rules"]), (Json{"", "A/B", "A/B"}));
  EXPECT_THAT(
      result["errors"],
      ElementsAre("Barre : dossier « A/B » non créé. Un nom de dossier ne peut pas contenir « / » sur ce serveur.",
                  "Sans : aucun dossier choisi pour « X / Y ».",
                  "Perdu : le dossier choisi n’existe plus sur ce compte.",
                  "Règle n° 6 : Contenu non reconnu : champ inconnu, absent ou de mauvais type.",
                  "Une règle choisie ne figure pas dans le fichier."));
}

TEST_F(RuleTransfer, KeepsTheEditsMadeWhileTheServerWasAsked) {
  save({rule("Supprimée", subject_has("x"), {action("trash")})});
  // Runs while the import is creating its folder, and replaces the whole list of rules.
  at_command("CREATE", 1, [&] { save({rule("Tri", subject_has("y"), {action("addFlag")})}); });
  commit(file_of({filing("Tri", {"A"})}), {creating(0)});
  // The commit must work from the rules as they stand after the server has answered. An earlier
  // copy would bring "Supprimée" back, lose the new "Tri" and miss the name clash.
  EXPECT_EQ(column(program.ok("rules_list"), "name"), Json::array({"Tri", "Tri (importée)"}));
}

}  // namespace
}  // namespace velmor::test
