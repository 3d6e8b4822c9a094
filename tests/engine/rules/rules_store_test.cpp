/*
 * Exercises the files that keep rules, inbox marks, history and manual run reports, through both
 * the program's commands and the store itself. Each test starts from a fixture with its own
 * program and a clock that the test can move. The tests then compare the files left on disk with
 * what was sent. Rules that cannot be parsed block a save, whereas an unparsable history or state
 * file gives way to new content.
 */
#include "engine/rules/rules_store.hpp"

#include "support/matchers.hpp"
#include "support/rule_samples.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::HasSubstr;

constexpr const char* kUnreadable = "Le fichier des règles n’a pas pu être lu.";

class RulesFiles : public testing::Test {
 protected:
  Reply save(const std::vector<Json>& rules) { return program.call("rules_save", {{"rules", rules}}); }
  RulesStore& store() { return program.engine().rules; }
  [[nodiscard]] std::filesystem::path file(const char* name) const { return program.data() / name; }

  /// A link to itself: nobody can read it, not even root, but a rename would replace it.
  void make_unreadable(const char* name) const {
    // The data directory may not exist yet when a test begins with this call.
    std::filesystem::create_directories(program.data());
    // The target is a bare name, resolved from the link's own directory, hence the loop.
    std::filesystem::create_symlink(name, file(name));
  }

  // Must stay declared before program, whose clock reads it through this: members are initialised
  // in declaration order, so it already has a value if the clock is read during construction.
  Instant now = std::chrono::system_clock::now();
  TestProgram program{{.clocks = {.wall = [this] { return now; }}}};
};

// A valid rule with one condition and one action. Entries in more replace the defaults, so a test
// states only what it changes.
Json simple(std::string_view id, const Json& more = Json::object()) {
  return rule(id, subject_has("x"), {action("markRead")}, more);
}

TEST_F(RulesFiles, KeepRulesInTheirIndentedFormWithDefaultsFilledIn) {
  // Has folder before type and an extra key. The file below has type first and no colour.
  const Json folder_first = Json::parse(R"({"folder":"Reçus","colour":1,"type":"moveTo"})");
  // The condition comes without a value, which is written as an empty one. The activeSince sent is
  // dropped too: a disabled rule has null there.
  const Json sent = rule("r", Json{{"field", "to"}, {"operator", "isEmpty"}}, {folder_first},
                         {{"name", "Été \"1\"\n"}, {"enabled", false}, {"activeSince", "x"}, {"unknown", 1}});
  ASSERT_THAT(save({sent}), Succeeds());
  EXPECT_EQ(read_file(file("rules.json")), R"([
  {
    "id": "r",
    "name": "Été \"1\"\n",
    "enabled": false,
    "accounts": [],
    "matchMode": "all",
    "conditions": [
      {
        "field": "to",
        "operator": "isEmpty",
        "value": ""
      }
    ],
    "actions": [
      {
        "type": "moveTo",
        "folder": "Reçus"
      }
    ],
    "stopAfter": false,
    "activeSince": null
  }
])");
  EXPECT_EQ(program.ok("rules_list"), Json::parse(read_file(file("rules.json"))));
}

// The store sets activeSince itself: a rule keeps its date while it stays enabled, loses it when
// disabled, and gets a new one when enabled again.
TEST_F(RulesFiles, DateARuleFromWhenItWasLastEnabled) {
  const auto saved_since = [&](const std::vector<Json>& rules) { return column(save(rules).value(), "activeSince"); };
  const std::string first = now_rfc3339(now);
  // The date of 2001 sent by the caller is ignored in favour of the clock.
  EXPECT_EQ(saved_since({simple("a", {{"activeSince", "2001-01-01T00:00:00Z"}}), simple("b")}), (Json{first, first}));
  // Without this step a date kept and a date renewed would look the same.
  now += std::chrono::hours(1);
  EXPECT_EQ(saved_since({simple("a", {{"name", "autre"}}), simple("b", {{"enabled", false}})}), (Json{first, nullptr}));
  // Rule "a", renamed in between but never disabled, still has the first date; "b" has the new
  // one.
  EXPECT_EQ(saved_since({simple("a"), simple("b")}), (Json{first, now_rfc3339(now)}));
}

// Checks run in a fixed order and stop at the first fault: the first case has both a blank id and
// an empty name, and only the id is reported.
TEST_F(RulesFiles, RefuseAnInvalidRuleWithItsFirstFault) {
  const auto with = [](const Json& condition) { return Json{{"conditions", Json::array({condition})}}; };
  const auto doing = [](const std::vector<Json>& actions) { return Json{{"actions", actions}}; };
  std::string accents;
  // Each "é" takes two bytes in UTF-8, so this name is 240 bytes but 120 characters long. The
  // limit counts characters: this one passes below, and one more "é" is refused.
  for (int count = 0; count < 120; ++count) accents += "é";
  const std::vector<std::pair<Json, std::string>> refused{
      {{{"id", "   "}, {"name", ""}}, "Identifiant de règle invalide."},
      {{{"id", std::string(81, 'i')}}, "Identifiant de règle invalide."},
      {{{"name", accents + "é"}}, "Donnez à la règle un nom de 120 caractères au plus."},
      {{{"conditions", Json::array()}}, "Une règle doit avoir au moins une condition."},
      {{{"conditions", Json(21, subject_has("x"))}}, "Trop de conditions (20 au plus)."},
      {with(when("hasAttachments", "is", "x")), "Opérateur incompatible avec ce champ."},
      {with(when("subject", "greater", "1")), "Opérateur incompatible avec ce champ."},
      {with(when("size", "less", " ")), "Une condition n’a pas de valeur."},
      {with(when("date", "after", "2024-02-30")), "Date invalide dans une condition."},
      {with(when("date", "after", "15/03/2024")), "Date invalide dans une condition."},
      {with(when("size", "less", "-1")), "Taille invalide dans une condition."},
      {with(when("size", "less", "1,5")), "Taille invalide dans une condition."},
      {with(when("size", "less", "nan")), "Taille invalide dans une condition."},
      {doing(std::vector(11, action("addFlag"))), "Une règle doit avoir au moins une action."},
      {doing({action("autoReply")}), "La réponse et le transfert automatiques ne sont pas encore disponibles."},
      {doing({action("archive"), action("trash")}), "Une règle ne peut déplacer un message que vers un seul dossier."},
      {doing({move_to(" ")}), "Choisissez le dossier de destination."},
      {{{"id", "first"}}, "Deux règles portent le même identifiant."},
  };
  // The valid rule in front shows that one fault refuses the whole list, and it provides the id
  // that the last case repeats.
  for (const auto& [fault, message] : refused) {
    EXPECT_THAT(save({simple("first"), simple("r", fault)}), FailsWith("invalid_configuration", message)) << fault;
  }
  EXPECT_FALSE(std::filesystem::exists(file("rules.json")));

  // Values right at the limits, all accepted: 80 characters of id, 20 conditions, and 29 February
  // of a leap year with spaces around it. Sizes may have a sign, no leading digit or an exponent,
  // even one too large for a double such as 1e999.
  for (const Json& limit :
       {Json{{"id", std::string(80, 'i')}, {"name", accents}}, Json{{"conditions", Json(20, subject_has("x"))}},
        with(when("date", "before", " 2024-02-29 ")), with(when("size", "less", "+.5")),
        with(when("size", "less", "2e3")), with(when("size", "less", "1e999")), with(when("size", "greater", "0"))}) {
    EXPECT_THAT(save({simple("r", limit)}), Succeeds()) << limit;
  }
}

TEST_F(RulesFiles, NeverReplaceRulesThatDoNotParse) {
  // A missing enabled is not filled in when reading the file, so the rule does not parse.
  Json without_enabled = simple("r");
  without_enabled.erase("enabled");
  // In turn: an empty file, a byte order mark, text after the list, a missing field, a mode in the
  // wrong case and a moveTo without its folder.
  for (const std::string& content :
       {std::string(), std::string("\uFEFF[]"), std::string("[]x"), Json::array({without_enabled}).dump(),
        Json::array({simple("r", {{"matchMode", "All"}})}).dump(),
        Json::array({rule("r", subject_has("x"), {action("moveTo")})}).dump()}) {
    write_file(file("rules.json"), content);
    EXPECT_THAT(program.call("rules_list"), FailsWith("rules_corrupt")) << content;
    EXPECT_THAT(program.call("rules_status"), FailsWith("rules_corrupt"));
    // Saving an empty list would wipe the user's rules if the unreadable content were taken for no
    // rules at all.
    EXPECT_THAT(save({}), FailsWith("rules_corrupt"));
    EXPECT_EQ(read_file(file("rules.json")), content);
  }
}

TEST_F(RulesFiles, NeverReplaceAFileThatCannotBeRead) {
  const auto names = {"rules.json", "rules-state.json", "rules-history.json", "rules-runs.json"};
  for (const char* name : names) make_unreadable(name);

  EXPECT_THAT(save({}), FailsWith("rules_storage", kUnreadable));
  EXPECT_THAT(store().store_inbox_mark("a", {}), FailsWith("rules_storage", kUnreadable));
  // These three calls are not checked for a result here; the links below show that they replaced
  // nothing, and the journal notes the lost report.
  store().reset_rules_threshold("a");
  store().append_history({HistoryEntry{}});
  store().save_manual_report({});

  // Replacing a file by renaming a new one over it would leave a regular file here instead of the
  // link.
  for (const char* name : names) EXPECT_TRUE(std::filesystem::is_symlink(file(name))) << name;
  EXPECT_THAT(read_file(program.journal_file()),
              HasSubstr("error [rules] le bilan de l’exécution manuelle n’a pas pu être enregistré"));
}

TEST_F(RulesFiles, MigrateAMarkAndLeaveTheOtherAccountsAlone) {
  write_file(file("rules-state.json"), R"({"accounts":{"a":{"lastUid":7,"handled":["x"]},"b":{"lastUid":1,"new":0}}})");
  // Storing the loaded mark unchanged is enough to migrate it: "handled" is copied to
  // "legacyHandled" and "migrated" becomes true. The outer value is the result of reading, the
  // inner one the mark, which may be absent.
  ASSERT_THAT(store().store_inbox_mark("a", store().load_inbox_mark("a").value().value()), Succeeds());
  store().reset_rules_threshold("b");
  // An account without a mark gets none from a reset: the file below has no entry for it.
  store().reset_rules_threshold("unknown");
  EXPECT_EQ(read_file(file("rules-state.json")),
            R"({"accounts":{"a":{"uidValidity":null,"lastUid":7,"handled":["x"],"ruleHandled":{},"moved":[],)"
            R"("legacyHandled":["x"],"migrated":true,"reseed":false},)"
            R"("b":{"uidValidity":null,"lastUid":1,"handled":[],"ruleHandled":{},"moved":[],)"
            R"("legacyHandled":[],"migrated":false,"reseed":true}}})");

  // The entry of "b" has no lastUid, which is enough to make the mark of "a" come back as absent.
  // Unlike rules.json, such a file can be written over.
  write_file(file("rules-state.json"), R"({"accounts":{"a":{"lastUid":7},"b":{}}})");
  EXPECT_FALSE(store().load_inbox_mark("a").value());
  EXPECT_THAT(store().store_inbox_mark("c", {}), Succeeds());
}

// The ids are chosen so that one is the start of the other: clean-up by a bare prefix "r1" would
// keep the entry of "r10" as well.
TEST_F(RulesFiles, ForgetWhatARemovedRuleHandled) {
  ASSERT_THAT(save({simple("r1"), simple("r10")}), Succeeds());
  InboxMark mark;
  const RuleList rules = store().load_rules().value();
  for (const Rule& each : rules) {
    record_rule_handled(mark, rule_handled_key(each), "m", Placement::Stayed);
  }
  ASSERT_THAT(store().store_inbox_mark("a", mark), Succeeds());
  ASSERT_THAT(save({simple("r1")}), Succeeds());
  // The text ends with the closing brace, so it matches only if the key of "r1" is the sole one
  // left.
  EXPECT_THAT(read_file(file("rules-state.json")),
              HasSubstr(R"("ruleHandled":{"r1|[{\"type\":\"markRead\"}]":["m"]})"));
}

TEST(MessageIdList, KeepsTheLatestOnce) {
  MessageIdList list;
  // Pushing "0" again neither adds it twice nor moves it to the end.
  for (const int id : {0, 1, 0}) list.push_bounded_id(std::to_string(id));
  EXPECT_EQ(json::write(list), R"(["0","1"])");
  // With these, 2001 distinct ids have been pushed and the oldest falls out, so the list holds
  // 2000.
  for (int id = 2; id <= 2000; ++id) list.push_bounded_id(std::to_string(id));
  EXPECT_FALSE(list.contains("0"));
  EXPECT_TRUE(list.contains("1") && list.contains("2000"));
}

HistoryEntry entry(std::uint32_t uid, std::optional<std::string> failure = std::nullopt) {
  HistoryEntry made;
  made.uid = uid;
  // The status has to be taken before failure is moved from on the next line.
  made.status = history_status(failure);
  made.detail = std::move(failure);
  return made;
}

TEST_F(RulesFiles, ListTheHistoryNewestFirstWithoutARecentFailureTwice) {
  // The unfinished content is simply given up, and the history starts again from the entries
  // appended.
  write_file(file("rules-history.json"), "[{");
  // Only the second "non" of uid 2 is dropped: repeated successes are kept, and so is a failure
  // with another reason. Six entries give five.
  store().append_history({entry(1), entry(1), entry(2, "non"), entry(2, "non"), entry(2, "autre"), entry(3, "non")});
  EXPECT_EQ(column(program.ok("rules_history"), "uid"), (Json{3, 2, 2, 1, 1}));

  // Brings the history to 54 entries and pushes the failure of uid 3 to 50th place and "autre" of
  // uid 2 to 51st. Only the latest 50 are searched for a repeat, so the first is dropped and the
  // second recorded again, which makes 55.
  store().append_history(History(49, entry(4)));
  store().append_history({entry(3, "non"), entry(2, "autre")});
  EXPECT_EQ(store().history().size(), 55U);
  EXPECT_EQ(store().history().front().uid, 2U);
}

TEST_F(RulesFiles, CapTheHistoryAndTheReportsAndClearBoth) {
  store().append_history(History(2000, entry(1)));
  store().append_history({entry(2)});
  // The file starts full, so a single report must push out an old one.
  write_file(file("rules-runs.json"), json::write(std::vector<RuleManualReport>(100)));
  store().save_manual_report({.run_id = "last"});
  const Json history = program.ok("rules_history");
  const Json reports = program.ok("rules_runs");
  EXPECT_EQ((Json{history.size(), history[0]["uid"], reports.size(), reports[0]["runId"]}),
            (Json{2000, 2, 100, "last"}));

  program.ok("rules_history_clear");
  // Clearing leaves both files in place, each with an empty list.
  EXPECT_EQ(read_file(file("rules-history.json")) + read_file(file("rules-runs.json")), "[][]");
}

}  // namespace
}  // namespace velmor::test
