/*
 * Feeds IMAP server text to ResponseParser in pieces and compares the result with short
 * descriptions. The parse helper first takes out each response the parser can already give, then
 * writes more bytes into the parser's own free space and reports how many arrived. Describe turns
 * each response into one line of text, and refused input collapses to the single word malformed.
 * Other tests check human_text, which strips a status text down to its words, and how the parser
 * copes with big input in memory and time.
 */
#include "engine/imap/response_parser.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace velmor::imap {
namespace {

using testing::ElementsAre;

// Visitor with one overload for each kind of response. An absent optional text reads as - and an
// empty one as nothing, which keeps the two apart: "fetch 4;;0;-;" has no header but an empty
// body. An absent number reads as 0 and can't be told from a real zero.
struct Describe {
  static std::string_view shown(std::optional<std::string_view> text) { return text.value_or("-"); }

  std::string operator()(const OtherResponse&) const { return "other"; }
  std::string operator()(const ContinuationRequest&) const { return "continue"; }
  std::string operator()(const ExistsResponse& r) const { return fmt::format("exists {}", r.count); }
  std::string operator()(const FlagsResponse& r) const { return fmt::format("flags {}", fmt::join(r.flags, "|")); }
  std::string operator()(const CapabilityResponse& r) const { return fmt::format("can {}", fmt::join(r.names, "|")); }
  std::string operator()(const SearchResponse& r) const { return fmt::format("found {}", fmt::join(r.numbers, "|")); }
  std::string operator()(const StatusResponse& r) const {
    return fmt::format("status {};{};{};{}", r.tag, r.code, fmt::join(r.code_arguments, "|"), r.text);
  }
  std::string operator()(const ListResponse& r) const {
    return fmt::format("list {};{};{}", fmt::join(r.attributes, "|"), shown(r.delimiter), r.name);
  }
  std::string operator()(const MailboxStatusResponse& r) const {
    return fmt::format("counts {};{};{}", r.name, r.counts.messages, r.counts.unseen.value_or(0));
  }
  static std::string namespaces(const std::vector<NamespaceEntry>& entries) {
    std::vector<std::string> shown_entries;
    for (const auto& entry : entries)
      shown_entries.push_back(fmt::format("{}{}", entry.prefix, shown(entry.delimiter)));
    return fmt::format("{}", fmt::join(shown_entries, "|"));
  }
  std::string operator()(const NamespaceResponse& r) const {
    return fmt::format("namespaces {};{};{}", namespaces(r.personal), namespaces(r.other_users), namespaces(r.shared));
  }
  std::string operator()(const FetchResponse& r) const {
    return fmt::format("fetch {};{};{};{};{}", r.uid.value_or(0), fmt::join(r.flags, "|"), r.size.value_or(0),
                       shown(r.header), shown(r.body));
  }
};

/// What the parser makes of the input when it arrives `piece` bytes at a time.
std::vector<std::string> parse(std::string_view input, std::size_t piece) {
  ResponseParser parser;
  std::vector<std::string> responses;
  while (true) {
    // Drains what is already buffered before more bytes go in. A failed result means malformed
    // input and drops the responses read so far; an empty optional inside a good result means that
    // the parser needs more bytes.
    const auto response = parser.next();
    if (!response) return {"malformed"};
    if (*response) {
      responses.push_back(std::visit(Describe{}, **response));
      continue;
    }
    if (input.empty()) return responses;
    const auto space = parser.free_space();
    // The parser may offer less room than the piece, so the smaller of the two is copied, and
    // received must get the count really written.
    const auto count = input.copy(space.data(), std::min(piece, space.size()));
    input.remove_prefix(count);
    parser.received(count);
  }
}

TEST(ResponseParser, ReadsResponsesHoweverTheyAreCut) {
  // The responses run together in one stream, so one that takes a byte too many or too few spoils
  // the next. In the first FETCH, {9} covers "a: ", "{1}", a line end and ")", 3+3+2+1 bytes, so
  // the inner {1} is data and opens no literal. NIL as a bare word is an absent delimiter, while a
  // literal of 3 bytes spelling NIL is a folder name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"* FLAGS (\\Seen $Important Rouge)", "flags \\Seen|$Important|Rouge"},
      {"* OK [PERMANENTFLAGS (\\Seen \\*)] Fine",
       "status ;PERMANENTFLAGS;\\Seen|\\*;[PERMANENTFLAGS (\\Seen \\*)] Fine"},
      {"A1 no", "status A1;;;"},
      {"* OK this is no literal {5}", "status ;;;this is no literal {5}"},
      {"+", "continue"},
      {"* 12 exists", "exists 12"},
      {"* CAPABILITY IMAP4rev1  AUTH=PLAIN ", "can IMAP4rev1|AUTH=PLAIN"},
      {"* SEARCH", "found "},
      {"* SEARCH 3 1 (MODSEQ 9)", "found 3|1"},
      {R"(* LIST (\Noselect) "\\" "a\"b\\c")", R"(list \Noselect;\;a"b\c)"},
      {"* LIST () NIL [Tous]/NIL (CHILDINFO (x))", "list ;-;[Tous]/NIL"},
      {"* LIST () \"/\" {3}\r\nNIL", "list ;/;NIL"},
      {"* STATUS \"INBOX\" (UNSEEN 2 MAILBOXID (F1) MESSAGES 5)", "counts INBOX;5;2"},
      {"* 1 FETCH (BODY[HEADER] {9}\r\na: {1}\r\n) FLAGS (\\Seen) rfc822.size 9 UID 4 FLAGS (x))",
       "fetch 4;\\Seen|x;9;a: {1}\r\n);-"},
      {"* 1 FETCH (X-A ((\")\" {1}\r\n() NIL) BODY[HEADER.FIELDS (To)]<0> ~{1}\r\n) RFC822 {0}\r\n UID 4)",
       "fetch 4;;0;-;"},
      {"* 1 FETCH (UID 4 BODY[] NIL)", "fetch 4;;0;-;-"},
      {"* XNEWS ((( {9}\r\nA1 OK\r\n\r\n", "other"},
      {R"(* NAMESPACE (("INBOX." ".")) (("user." ".")) (("" ".")))", "namespaces INBOX..;user..;."},
      {R"(* NAMESPACE (("" "/")) NIL nil)", "namespaces /;;"},
      {R"(* NAMESPACE (("" "/" "X-PARAM" ("A" "B"))("#mh/" NIL)) NIL (("#shared/" "/")))",
       "namespaces /|#mh/-;;#shared//"},
  };
  std::string input;
  std::vector<std::string> expected;
  for (const auto& [response, description] : cases) {
    input += response + "\r\n";
    expected.push_back(description);
  }
  // A piece of 1 cuts inside each token and line end, while 10000 exceeds the whole input and
  // leaves the size of a step to the parser's free space.
  for (const std::size_t piece : {1U, 2U, 7U, 10000U}) EXPECT_EQ(parse(input, piece), expected) << piece;
}

TEST(ResponseParser, GivesTheWordsOfAStatusWithoutItsCodeOrTheServersTiming) {
  // The timing goes only when it closes the text and has its numbers before secs, with a count of
  // calls allowed after it. So (0.001 secs 30 calls) goes, while (2 secs left) and a group in
  // mid-sentence stay.
  for (const auto& [text, words] : std::vector<std::pair<std::string_view, std::string_view>>{
           {"[ALERT] You exceeded your mail quota.", "You exceeded your mail quota."},
           {"[TOOBIG] Message size exceeds fixed limit", "Message size exceeds fixed limit"},
           {"[BADCHARSET (UTF-8)] No", "No"},
           {"[TRYCREATE]", ""},
           {" Mailbox [full] ", "Mailbox [full]"},
           {"[unclosed code", "[unclosed code"},
           {"[NOPERM] Permission denied (0.001 + 0.000 secs).", "Permission denied"},
           {"Mailbox is full (0.002 + 0.000 + 0.001 secs).", "Mailbox is full"},
           {"Over quota (0.001 secs 30 calls)", "Over quota"},
           {"(0.001 secs)", ""},
           {"Wait (2 seconds, then retry)", "Wait (2 seconds, then retry)"},
           {"Folder (2024 secs archive) is busy", "Folder (2024 secs archive) is busy"},
           {"Not now (see 2 secs)", "Not now (see 2 secs)"},
           {"Try again (2 secs left)", "Try again (2 secs left)"}}) {
    EXPECT_EQ(human_text(text), words);
  }
}

TEST(ResponseParser, RefusesWhatIsMalformed) {
  // One parenthesis of the FETCH and 100000 inner ones are closed by 100001, so the depth is what
  // gets this refused, not a missing end.
  const std::string deep = "* 1 FETCH (X " + std::string(100000, '(') + std::string(100001, ')');
  // 4294967296 is 2^32, one more than 32 bits can hold. The literal of 4000000000 bytes would
  // still fit 32 bits and is refused for its size.
  for (const std::string response :
       {"hello there", "* 1 FETCH (UID 4", "* 1 FETCH (UID 4294967296)", "* SEARCH x", "* LIST () \"/\" \"open",
        "* 1 FETCH (BODY[ x)", "* 1 FETCH (BODY[] {4000000000}", "* 1 FETCH (BODY[] {99999999999999999999999}",
        "* NAMESPACE NONE NIL NIL", "* NAMESPACE ((\"\" \"/\") NIL NIL", deep.c_str()}) {
    // The line end makes each case a finished line. Input that merely waited for more would give
    // an empty list, not malformed.
    EXPECT_THAT(parse(response + "\r\n", 1000), ElementsAre("malformed")) << response.substr(0, 50);
  }
}

TEST(ResponseParser, TakesMemoryOnlyForWhatHasArrived) {
  ResponseParser parser;
  parser.received(std::string_view("* 1 FETCH (BODY[] {100000000}\r\nx").copy(parser.free_space().data(), 100));
  // 100 million bytes are an acceptable size, so the parser waits for the rest instead of failing,
  // but the single byte that came must not make it reserve room for them all.
  EXPECT_FALSE(parser.next().value());
  EXPECT_LT(parser.free_space().size(), 100000);
}

// A parser that looked at the line again for each byte would not end.
TEST(ResponseParser, ReadsAHugeSearchLineAByteAtATime) {
  // Six digits and a separator take 7 bytes a number, so the line is about 1050000 bytes long and
  // next runs about as often.
  std::vector<int> uids(150000, 123456);
  const auto responses = parse(fmt::format("* SEARCH {}\r\n", fmt::join(uids, " ")), 1);
  // A plain comparison keeps a megabyte of text out of a failure message.
  EXPECT_TRUE(responses == std::vector{fmt::format("found {}", fmt::join(uids, "|"))});
}

}  // namespace
}  // namespace velmor::imap
