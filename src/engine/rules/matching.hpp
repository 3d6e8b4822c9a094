#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/imap/message_summary.hpp"
#include "engine/rules/rule.hpp"

/// Whether a rule matches a message. Pure: when the headers do not decide, the caller is asked for the body.
/// Each text, of a rule or of a message, is folded once, however often it is compared.
namespace velmor {

enum class MatchOutcome { No, Yes, NeedsBody };

struct MessageBody {
  std::string text;
  bool has_attachments = false;
};

/// One message, for all the rules that are tried on it. It refers to the summary, which must outlive it.
class MatchContext {
 public:
  explicit MatchContext(const MessageSummary& summary) : summary_(summary) {}

  [[nodiscard]] const MessageSummary& summary() const { return summary_; }
  [[nodiscard]] const std::optional<MessageBody>& body() const { return body_; }
  void set_body(MessageBody body) { body_ = std::move(body); }

  /// The folded texts that a condition on a text field is compared with. `Body` needs the body to be set.
  std::span<const std::string> candidates(ConditionField field);

 private:
  static constexpr auto kTextFields = static_cast<std::size_t>(ConditionField::Body) + 1;

  const MessageSummary& summary_;
  std::optional<MessageBody> body_;
  std::array<std::optional<std::vector<std::string>>, kTextFields> candidates_;
};

/// One rule's conditions, made ready for the messages of one account.
class RuleMatcher {
 public:
  RuleMatcher(const Rule& rule, std::string_view account_id, std::string_view account_email);

  /// A condition that waits for the body never hides a later one that decides without it.
  [[nodiscard]] MatchOutcome match_conditions(MatchContext& message) const;

 private:
  struct Test {
    ConditionField field;
    ConditionOperator op;
    /// The condition's value in each of its readings; the field picks one.
    std::string text;
    std::optional<std::chrono::year_month_day> date;
    double kilobytes;
    bool names_account;
  };

  static MatchOutcome match(const Test& test, MatchContext& message);

  MatchMode mode_;
  std::vector<Test> tests_;
};

}  // namespace velmor
