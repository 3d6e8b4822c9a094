/*
 * Translates between the program's marks and the flag words of an IMAP server. One table ties each
 * mark to its server name and its member, so naming a flag and applying a change go by the same
 * row. When a response is read, the words that pass the custom keyword test are kept as the user's
 * labels.
 */
#include "engine/imap/message_flags.hpp"

#include <algorithm>
#include <array>

#include "base/text.hpp"

namespace velmor {
namespace {

struct FlagForms {
  std::string_view server_name;
  bool MessageFlags::* field;
};

/// In the order of `MailFlag`.
constexpr auto kFlagForms = std::to_array<FlagForms>({
    {"\\Seen", &MessageFlags::seen},
    {"\\Flagged", &MessageFlags::flagged},
    {"$Important", &MessageFlags::important},
});

constexpr auto kReservedKeywords =
    std::to_array<std::string_view>({"$Important", "$Forwarded", "$MDNSent", "$Junk", "$NotJunk", "Junk", "NonJunk",
                                     "NotJunk", "$Phishing", "$SubmitPending", "$Submitted", "$HasAttachment",
                                     "$HasNoAttachment", "$IsTrusted", "$Answered", "$Seen", "$Recent"});

constexpr std::size_t kMaxKeywordSize = 64;

// The enumerator's value is the table index, so a new mark needs its row at the same position;
// `at` throws for a value past the end.
const FlagForms& forms_of(MailFlag flag) { return kFlagForms.at(static_cast<std::size_t>(flag)); }

// Bytes from 0x80 up fail whether `char` is signed or not, being either negative or above '~'. The
// backslash is refused too, which keeps system flags such as \Seen out of the keywords.
bool is_atom_character(char c) { return c > ' ' && c <= '~' && !std::string_view(R"(){%*"\]()").contains(c); }

}  // namespace

std::string_view server_name(MailFlag flag) { return forms_of(flag).server_name; }

MessageFlags MessageFlags::of(const imap::FetchResponse& response) {
  MessageFlags flags;
  flags.seen = response.has_flag(server_name(MailFlag::Seen));
  flags.flagged = response.has_flag(server_name(MailFlag::Flagged));
  for (const std::string_view flag : response.flags) {
    // Servers keep a keyword in the case of its first use.
    if (equals_ignoring_case(flag, server_name(MailFlag::Important))) flags.important = true;
    if (is_custom_keyword(flag)) flags.keywords.emplace_back(flag);
  }
  return flags;
}

void MessageFlags::apply(FlagChange change) { this->*forms_of(change.flag).field = change.value; }

void MessageFlags::apply(const KeywordChange& change) {
  // Removal goes by exact spelling and comes first, so adding a keyword twice leaves one copy.
  std::erase(keywords, change.keyword);
  if (change.value) keywords.push_back(change.keyword);
}

bool is_custom_keyword(std::string_view text) {
  const auto is_text = [&](std::string_view reserved) { return equals_ignoring_case(text, reserved); };
  return !text.empty() && text.size() <= kMaxKeywordSize && std::ranges::all_of(text, is_atom_character) &&
         std::ranges::none_of(kReservedKeywords, is_text);
}

}  // namespace velmor
