/*
 * Feeds rule files to the import and checks two levels of refusal. A fault in the envelope, such
 * as its size, syntax, format name or version, refuses the whole file in both the preview and the
 * commit, with nothing saved. A fault inside one rule is kept in that rule's entry, and the other
 * rules remain usable.
 */
#include "engine/rules_portable/portable_file.hpp"

#include "support/matchers.hpp"
#include "support/rule_samples.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::HasSubstr;

// Left open after the version key: the helpers add the version, the remaining fields and the
// closing brace.
constexpr std::string_view kStart = R"({"format":"velmor-rules","version":)";
constexpr std::size_t kMebibyte = 1 << 20;

// A rule that passes the checks unless more replaces or adds a field. The spaces in the name show
// that labels are trimmed.
Json portable(const Json& more = Json::object()) {
  Json made{{"name", " Tri "},
            {"matchMode", "all"},
            {"conditions", Json::array({subject_has("x")})},
            {"actions", Json::array({action("archive")})}};
  made.update(more);
  return made;
}

std::string file_of(const Json& rules) { return fmt::format(R"({}1,"rules":{}}})", kStart, rules.dump()); }

// Trailing spaces are valid JSON whitespace, so only the size changes. The size asked for must not
// be below the length of the text, or the unsigned subtraction wraps round.
std::string padded(std::string text, std::size_t size) { return text.append(size - text.size(), ' '); }

TEST(PortableFile, IsRefusedWholeWhenHostileOrOversizedAndChangesNothing) {
  const std::string one = file_of(Json::array({portable()}));
  // What follows the version is free text, so a case can write a number that Json would not
  // produce, or repeat a key such as "format".
  const auto version = [](std::string_view rest) { return fmt::format("{}{}}}", kStart, rest); };
  // Each case isolates one check. The nested brackets make 1,000,000 bytes, under the limit of
  // 1,048,576, so their depth refuses them and not their size. 18446744073709551616 is 2^64, one
  // more than an unsigned 64-bit integer holds. Version 2 with an extra field is reported for its
  // version, which is thus checked before unknown fields.
  const std::vector<std::array<std::string, 3>> cases{
      {padded("\uFEFF" + one, kMebibyte + 1), "rules_import_invalid", "trop volumineux"},
      {" \uFEFF" + one, "rules_import_invalid", "pas un fichier JSON valide"},
      {one + "x", "rules_import_invalid", "pas un fichier JSON valide"},
      {std::string(500'000, '[') + std::string(500'000, ']'), "rules_import_invalid", "pas un fichier JSON valide"},
      {R"(["velmor-rules",1,[]])", "rules_import_invalid", "pas un fichier de règles Velmor"},
      {version(R"(1,"format":"other")"), "rules_import_invalid", "pas un fichier de règles Velmor"},
      {version("1.0"), "rules_import_invalid", "absente ou illisible"},
      {version("18446744073709551616"), "rules_import_invalid", "absente ou illisible"},
      {version(R"(1,"\"-99999999999999999999":-99999999999999999999)"), "rules_import_invalid",
       "\"-99999999999999999999 »"},
      {version("-1"), "rules_import_invalid", "absente ou illisible"},
      {version(R"(2,"extra":0)"), "rules_import_version", "la version 2 du format, plus récente"},
      {version("0"), "rules_import_version", "La version 0 de ce format"},
      {version(R"(1,"comment":0,"author":0)"), "rules_import_invalid", "inattendue (« author »)"},
      {version(R"(1,"rules":{})"), "rules_import_invalid", "aucune liste de règles"},
      {file_of(Json(501, portable())), "rules_import_invalid", "trop de règles (500 au plus)"},
  };
  TestProgram program;
  for (const auto& [content, code, message] : cases) {
    // Selects the first rule, so that a commit that let the file through would have something to
    // import.
    const Json arguments{{"accountId", "a"}, {"content", content}, {"selections", Json::array({{{"index", 0}}})}};
    for (const char* command : {"rules_import_preview", "rules_import_commit"}) {
      EXPECT_THAT(program.call(command, arguments), FailsWith(code, HasSubstr(message))) << content.substr(0, 80);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(program.data() / "rules.json"));

  // The limits themselves are accepted: exactly one mebibyte here, and 500 rules below.
  EXPECT_EQ(check_portable_file(padded("\uFEFF\uFEFF" + one, kMebibyte)).value().size(), 1U);
  EXPECT_EQ(check_portable_file(file_of(Json(500, portable()))).value().size(), 500U);
}

TEST(PortableFile, RefusesARuleWithoutStoppingTheOthers) {
  const auto doing = [](const Json& only) { return portable({{"actions", Json::array({only})}}); };
  // One character over the limit. Paired with a condition on an account, it also shows that the
  // account is reported first.
  const Json too_long = subject_has(std::string(1001, 'x'));
  const std::string unknown = "Contenu non reconnu : champ inconnu, absent ou de mauvais type.";
  const std::string bad_folder = "Le dossier de destination est invalide.";
  const std::string bad_name = "Donnez à la règle un nom de 120 caractères au plus.";
  // Each case gives the element, its label and its error, empty when the rule is accepted. A rule
  // without a usable name is labelled by its position from 1, and a name of 130 characters is cut
  // to 120. A folder is a list of levels: text alone is not recognised, and ten levels pass where
  // eleven do not.
  const std::vector<std::tuple<Json, std::string, std::string>> cases{
      {7, "Règle n° 1", unknown},
      {portable({{"name", "  "}}), "Règle n° 2", bad_name},
      {portable({{"name", std::string(130, 'n')}}), std::string(120, 'n'), bad_name},
      {portable({{"enabled", true}}), "Tri", unknown},
      {portable({{"stopAfter", nullptr}}), "Tri", unknown},
      {doing({{"type", "autoForward"}, {"to", "thief@exemple.fr"}}), "Tri", unknown},
      {doing({{"type", "moveTo"}, {"folder", {"A"}}, {"colour", 1}}), "Tri", unknown},
      {doing(move_to("A")), "Tri", unknown},
      {portable({{"conditions", {too_long, when("account", "is", "a")}}}), "Tri",
       "Une condition porte sur un compte précis, ce qu’un fichier de règles ne peut pas contenir."},
      {portable({{"conditions", Json::array({too_long})}}), "Tri", "Une condition dépasse 1000 caractères."},
      {doing(move_to(Json::array())), "Tri", bad_folder},
      {doing(move_to(Json(11, "A"))), "Tri", bad_folder},
      {doing(move_to(Json::array({"A\"\r\nx DELETE INBOX"}))), "Tri", bad_folder},
      {doing(move_to(Json(10, "A"))), "Tri", ""},
      {doing({{"type", "archive"}, {"colour", 1}}), "Tri", ""},
  };
  Json rules;
  for (const auto& each : cases) rules.push_back(std::get<0>(each));
  const auto entries = check_portable_file(file_of(rules)).value();
  // Entries come back in file order, refused ones included, so an index points to the same rule on
  // both sides.
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const auto& [element, label, error] = cases[index];
    EXPECT_EQ(entries.at(index).label, label);
    EXPECT_EQ(entries.at(index).rule ? "" : entries.at(index).rule.error(), error) << element;
  }
}

}  // namespace
}  // namespace velmor::test
