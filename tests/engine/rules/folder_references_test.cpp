/*
 * Checks that a folder's details name the rules of the account that file into it or below it, and
 * that renaming the folder rewrites those destinations in the stored rules.
 */
#include "support/rules_fixture.hpp"

namespace velmor::test {
namespace {

using FolderReferences = RulesFixture;

TEST_F(FolderReferences, AreListedAndFollowARename) {
  other.command("CREATE Projets");
  other.command("CREATE Projets/2024");
  const auto filing = [](const char* id, const char* folder, const Json& more = Json::object()) {
    return rule(id, subject_has("x"), {move_to(folder)}, more);
  };
  // Near misses: "beside" shares only the first letters of the path, and "elsewhere" belongs to
  // another account. The disabled "below" still counts.
  save({filing("same", "Projets"), filing("below", "Projets/2024", {{"enabled", false}}), filing("beside", "Projets2"),
        filing("elsewhere", "Projets", {{"accounts", {"other"}}})});
  const auto rename = [&](const char* path, const char* name) {
    return pick(program.ok("folder_rename", {{"accountId", account}, {"path", path}, {"name", name}}),
                {"rulesUpdated", "warning"});
  };

  EXPECT_EQ(program.ok("folder_details", {{"accountId", account}, {"path", "Projets"}})["rules"],
            Json::array({"same", "below"}));
  EXPECT_EQ(rename("Projets", "Clients"), (Json{2, nullptr}));
  Json folders;
  for (const Json& each : program.ok("rules_list")) folders.push_back(each["actions"][0]["folder"]);
  EXPECT_EQ(folders, (Json{"Clients", "Clients/2024", "Projets2", "Projets"}));

  // A lone brace is not valid JSON, so no rule can be rewritten. The rename itself still succeeds,
  // with a count of 0 and a warning.
  write_file(program.data() / "rules.json", "{");
  EXPECT_EQ(
      rename("Clients", "Suivi"),
      (Json{0,
            "Le dossier est renommé, mais les règles qui y classent des messages n’ont pas pu être mises à jour : "
            "vérifiez-les dans Réglages › Règles."}));
  EXPECT_THAT(program.call("folder_details", {{"accountId", account}, {"path", "Suivi"}}), FailsWith("rules_corrupt"));
}

}  // namespace
}  // namespace velmor::test
