/*
 * Decides whether a message meets the conditions of a rule. A `RuleMatcher` reads the condition
 * values once, when it is built, and then tests one `MatchContext` after another, which keeps the
 * folded texts of its message for further rules. The answer has three values: `NeedsBody` says
 * that the headers do not settle the matter, so that the caller can supply the body and ask again.
 */
#include "engine/rules/matching.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/time.hpp"
#include "engine/rules/condition_values.hpp"

namespace velmor {
namespace {

using Texts = std::vector<std::string>;
using enum ConditionOperator;

constexpr double kBytesPerKilobyte = 1024;

MatchOutcome outcome_of(bool holds) { return holds ? MatchOutcome::Yes : MatchOutcome::No; }

Texts sender_candidates(std::string_view name, std::string_view address) {
  // No candidates at all, so that a sender without name and address counts as empty.
  if (name.empty() && address.empty()) return {};
  return {fold_text(name), fold_text(address), fold_text(fmt::format("{} <{}>", name, address))};
}

/// Each entry whole and, when it has the form "Name <address>", its two parts.
Texts address_list_candidates(std::span<const std::string> entries) {
  Texts texts;
  for (const std::string_view entry : entries) {
    texts.push_back(fold_text(entry));
    const auto bracket = entry.find('<');
    if (bracket == std::string_view::npos) continue;
    // Every closing bracket at the end goes: "Team <box>>" gives "team <box>>", "team" and "box".
    std::string_view address = entry.substr(bracket + 1);
    while (address.ends_with('>')) address.remove_suffix(1);
    texts.push_back(fold_text(entry.substr(0, bracket)));
    texts.push_back(fold_text(address));
  }
  return texts;
}

Texts unless_blank(std::string_view text) {
  Texts texts;
  // A text of blanks alone gives no candidate, and so counts as empty.
  if (std::string folded = fold_text(text); !folded.empty()) texts.push_back(std::move(folded));
  return texts;
}

Texts candidates_of(ConditionField field, const MatchContext& message) {
  const MessageSummary& summary = message.summary();
  switch (field) {
    case ConditionField::From: return sender_candidates(summary.from_name, summary.from_address);
    case ConditionField::To: return address_list_candidates(summary.to);
    case ConditionField::Cc: return address_list_candidates(summary.cc);
    case ConditionField::Subject: return unless_blank(summary.subject);
    // Meant for the body. `match` asks for it only when it is loaded; otherwise `value()` would
    // throw.
    default: return unless_blank(message.body().value().text);
  }
}

bool text_holds(ConditionOperator op, std::string_view value, std::span<const std::string> candidates) {
  const auto any = [&](auto test) { return std::ranges::any_of(candidates, test); };
  switch (op) {
    case Contains:
    // The negated form holds when no candidate contains the value, not when just one lacks it. For
    // a sender whose address contains it but whose name does not, `NotContains` is false. Without
    // candidates, `NotContains` and `IsNot` hold.
    case NotContains: return any([&](std::string_view text) { return text.contains(value); }) == (op == Contains);
    case Is:
    case IsNot: return any([&](std::string_view text) { return text == value; }) == (op == Is);
    case StartsWith: return any([&](std::string_view text) { return text.starts_with(value); });
    case EndsWith: return any([&](std::string_view text) { return text.ends_with(value); });
    case IsEmpty:
    case IsNotEmpty: return candidates.empty() == (op == IsEmpty);
    default: return false;
  }
}

/// The day is the sender's own, whatever the zone of this machine.
bool date_holds(ConditionOperator op, std::optional<std::chrono::year_month_day> value, std::string_view sent) {
  // The check of `sent` matters: an empty optional sorts before every day, so an unreadable date
  // would otherwise pass as `Before`.
  if (!value || !parse_rfc3339(sent)) return false;
  // Takes the date as written: "2024-03-15T23:30:00-05:00" is 15 March, though it is 16 March in
  // UTC already. The day itself is neither before nor after.
  const auto day = parse_condition_date(sent.substr(0, std::string_view("YYYY-MM-DD").size()));
  return (op == Before && day < value) || (op == After && day > value);
}

bool size_holds(ConditionOperator op, double value, double bytes) {
  const double kilobytes = bytes / kBytesPerKilobyte;
  // Both limits are strict: 2,048 bytes are 2 kilobytes, which is neither greater nor less than 2.
  // A value that is not a number meets neither.
  return (op == Greater && kilobytes > value) || (op == Less && kilobytes < value);
}

MatchOutcome match_attachments(ConditionOperator op, const MatchContext& message) {
  // The headers can rule attachments out, but only the body can prove one.
  if (!message.body() && message.summary().has_attachments) return MatchOutcome::NeedsBody;
  const bool has_some = message.body() && message.body()->has_attachments;
  // `IsEmpty` asks for none, and any other operator asks for some. Without a body, this point is
  // reached only when the headers show no attachment, which then counts as none.
  return outcome_of(has_some != (op == IsEmpty));
}

}  // namespace

std::span<const std::string> MatchContext::candidates(ConditionField field) {
  auto& texts = candidates_.at(static_cast<std::size_t>(field));
  // An empty list is kept too and not worked out again. The span returned points into this context
  // and must not outlive it.
  if (!texts) texts = candidates_of(field, *this);
  return *texts;
}

RuleMatcher::RuleMatcher(const Rule& rule, std::string_view account_id, std::string_view account_email)
    : mode_(rule.match_mode) {
  const std::string email = fold_text(account_email);
  // Each value is read in every form, whatever its field, so that matching has nothing left to
  // parse.
  for (const auto& [field, op, value] : rule.conditions) {
    const std::string text = fold_text(value);
    tests_.push_back({.field = field,
                      .op = op,
                      .text = text,
                      .date = parse_condition_date(value),
                      .kilobytes = parse_condition_size(value).value_or(std::numeric_limits<double>::max()),
                      .names_account = value == account_id || text == email});
  }
}

MatchOutcome RuleMatcher::match_conditions(MatchContext& message) const {
  // The outcome that settles the rule by itself: one Yes under `Any`, one No under `All`.
  const MatchOutcome decisive = outcome_of(mode_ == MatchMode::Any);
  bool undecided = false;
  for (const Test& test : tests_) {
    const MatchOutcome outcome = match(test, message);
    // Wins even over an earlier test that needs the body: under `Any`, a matching subject makes
    // fetching it unnecessary.
    if (outcome == decisive) return decisive;
    undecided = undecided || outcome == MatchOutcome::NeedsBody;
  }
  // No test was decisive. With nothing open, `All` gives Yes and `Any` gives No, which is also the
  // answer for a rule without conditions.
  return undecided ? MatchOutcome::NeedsBody : outcome_of(mode_ == MatchMode::All);
}

MatchOutcome RuleMatcher::match(const Test& test, MatchContext& message) {
  switch (test.field) {
    case ConditionField::Date: return outcome_of(date_holds(test.op, test.date, message.summary().date));
    case ConditionField::Size: return outcome_of(size_holds(test.op, test.kilobytes, message.summary().size));
    case ConditionField::HasAttachments: return match_attachments(test.op, message);
    // Any operator but `IsNot` reads as "is" here.
    case ConditionField::Account: return outcome_of(test.names_account != (test.op == IsNot));
    default:
      // Must come before `candidates`, which can read the body's text only once it is loaded.
      if (test.field == ConditionField::Body && !message.body()) return MatchOutcome::NeedsBody;
      return outcome_of(text_holds(test.op, test.text, message.candidates(test.field)));
  }
}

}  // namespace velmor
