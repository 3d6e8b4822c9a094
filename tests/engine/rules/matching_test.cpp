/*
 * Runs single conditions, then pairs of them, against one sample message and checks the three
 * possible outcomes. A condition that the headers cannot settle gives NeedsBody. The caller then
 * puts the body into the same MatchContext and matches again, which is why the helper takes the
 * context by reference.
 */
#include "engine/rules/matching.hpp"

#include <gtest/gtest.h>

#include "support/rule_samples.hpp"

namespace velmor::test {
namespace {

using enum MatchOutcome;

// The values sit on edges: 1536 bytes is exactly 1.5 KiB, so neither "greater 1.5" nor "less 1.5"
// holds, while 1.499 KiB is about 1535 bytes and is exceeded. The subject has a no-break space to
// trim and a capital Σ to compare with a final ς or σ.
MessageSummary invoice() {
  MessageSummary summary;
  summary.from_name = "Support CLIENT";
  summary.from_address = "aide@exemple.fr";
  summary.to = {"Service Compta <Compta.Interne>", "seul@exemple.fr"};
  summary.subject = "\u00A0Facture d’ÉTÉ ΟΔΟΣ ";
  summary.date = "2024-03-10T23:30:00-05:00";
  summary.size = 1536;
  return summary;
}

// Goes through JSON text and the Rule parser, so a condition is read as a stored one would be. The
// matcher knows the account by its id and by its address.
MatchOutcome match(MatchContext& message, const std::vector<Json>& conditions, const char* mode = "all") {
  const Json sample = rule("r", {}, {}, {{"conditions", conditions}, {"matchMode", mode}});
  return RuleMatcher(json::parse<Rule>(sample.dump()).value(), "acc-1", "Moi@exemple.fr").match_conditions(message);
}

TEST(Matching, DecidesEachFieldFromTheHeaders) {
  const std::vector<std::pair<Json, MatchOutcome>> cases{
      {when("from", "is", " support client "), Yes},
      {when("from", "is", "Support Client <AIDE@exemple.fr>"), Yes},
      {when("from", "startsWith", "aide@"), Yes},
      {when("from", "isNot", "aide@exemple.fr"), No},
      {when("from", "notContains", "exemple"), No},
      {when("to", "is", "compta.interne"), Yes},
      {when("to", "is", "service compta"), Yes},
      {when("to", "is", "seul@exemple.fr"), Yes},
      {when("to", "endsWith", ">"), Yes},
      {when("to", "endsWith", "service"), No},
      {when("to", "isEmpty"), No},
      {when("cc", "isEmpty"), Yes},
      {when("cc", "isNot", "x"), Yes},
      {when("cc", "contains", " "), No},
      {when("subject", "is", "facture d’été οδος"), Yes},
      {when("subject", "contains", "ete"), No},
      {when("subject", "before", "2030-01-01"), No},
      // The 11th in UTC, but the 10th where it was written.
      {when("date", "after", "2024-03-10"), No},
      {when("date", "before", "2024-03-10"), No},
      {when("date", "before", " 2024-03-11"), Yes},
      {when("date", "after", "2024-03-09"), Yes},
      {when("date", "after", "2024-3-x"), No},
      {when("size", "greater", "1.5"), No},
      {when("size", "less", "1.5"), No},
      {when("size", "greater", "1.499"), Yes},
      {when("size", "less", "abc"), Yes},
      {when("hasAttachments", "isNotEmpty"), No},
      {when("hasAttachments", "isEmpty"), Yes},
      {when("account", "is", "acc-1"), Yes},
      {when("account", "is", "acc-1 "), No},
      {when("account", "isNot", " MOI@exemple.fr"), No},
      {when("body", "isEmpty"), NeedsBody},
  };
  const MessageSummary summary = invoice();
  MatchContext message(summary);
  for (const auto& [condition, expected] : cases) EXPECT_EQ(match(message, {condition}), expected) << condition;
}

// A false condition settles "all" and a true one settles "any", whatever the body says.
TEST(Matching, AsksForTheBodyOnlyWhenNothingElseDecides) {
  MessageSummary summary = invoice();
  summary.has_attachments = true;
  MatchContext message(summary);
  const Json body = when("body", "contains", "Urgent");
  const Json attached = when("hasAttachments", "isNotEmpty");
  EXPECT_EQ(match(message, {body, subject_has("devis")}, "all"), No);
  EXPECT_EQ(match(message, {body, subject_has("facture")}, "any"), Yes);
  EXPECT_EQ(match(message, {body, subject_has("facture")}, "all"), NeedsBody);
  // The summary's claim of an attachment is provisional: a true flag still waits for the body,
  // whereas a false one is decided at once in the test above.
  EXPECT_EQ(match(message, {attached, subject_has("devis")}, "any"), NeedsBody);

  // The body now overrides the summary: has_attachments goes from true to false, so the "any" pair
  // ends as No.
  message.set_body({.text = "C’est URGENT.", .has_attachments = false});
  EXPECT_EQ(match(message, {body, subject_has("facture")}, "all"), Yes);
  EXPECT_EQ(match(message, {attached, subject_has("devis")}, "any"), No);
}

}  // namespace
}  // namespace velmor::test
