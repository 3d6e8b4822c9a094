/*
 * Pins down the JSON layer from both sides: a record described once by its fields is parsed,
 * defaulted, refused and written back, then the raw-text helpers and the writer meet awkward
 * input. The record tests go mainly through one helper that returns either the text written again
 * or the reason of the refusal. Results are compared exactly, so key order and wording count.
 */
#include "base/json.hpp"

#include "base/json_raw_text.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

enum class Side { Left, Right };

// The parameter only selects the overload by its type. The names stand in the order of the
// enumerators.
constexpr auto json_names(Side) { return json::names("left", "right"); }

struct Sample {
  std::uint16_t port = 0;
  Side side = Side::Right;
  std::optional<std::string> note;
  std::vector<int> list;
  std::string legacy;

  // One template serves reading and writing, since self may be const or not. The order of these
  // calls is the order of the keys written, whatever order was read.
  static void fields(auto& self, auto&& field) {
    field("port", self.port);
    field("side", self.side, json::Presence::Defaulted);
    field("note", self.note);
    field("list", self.list, json::Presence::OmittedWhenEmpty);
    // Accepted on reading, then dropped: "legacy":"x" does not come back out.
    field("legacy", self.legacy, json::Presence::NeverWritten);
  }
};

std::string rewritten(std::string_view text) {
  const auto sample = json::parse<Sample>(text);
  return sample ? json::write(*sample) : sample.error().text;
}

TEST(JsonRecord, FillsDefaultsAndSkipsWhatItDoesNotKnow) {
  // The port inside the unknown "other" must not be taken for the record's own. 65535 is the
  // largest u16. The absent side keeps its initializer, the absent note is written as null and the
  // empty list is left out.
  EXPECT_EQ(rewritten(R"({"other":{"port":[]},"legacy":"x","port":65535})"),
            R"({"port":65535,"side":"right","note":null})");
  EXPECT_EQ(rewritten(R"({"list":[-2],"note":"é","side":"left","port":1})"),
            R"({"port":1,"side":"left","note":"é","list":[-2]})");
  EXPECT_EQ(rewritten(R"({"port":1,"x":0,"side":"left","legacy":"x","note":"n","port2":2})"),
            R"({"port":1,"side":"left","note":"n"})");
}

TEST(JsonRecord, SaysWhyItRefuses) {
  // Only known keys may not repeat: the case with two "x" fails on its second port. A string of
  // the wrong type is reported without its text, so a password put in the wrong place stays out of
  // the message.
  const std::map<std::string, std::string> cases{
      {"{}", "missing field `port`"},
      {R"({"port":1,"port":1})", "duplicate field `port`"},
      {R"({"port":1,"side":"left","side":"left"})", "duplicate field `side`"},
      {R"({"side":"left","port":1,"side":"left"})", "duplicate field `side`"},
      {R"({"x":1,"port":1,"note":null,"x":2,"port":2})", "duplicate field `port`"},
      {R"({"port":65536})", "invalid value: integer `65536`, expected u16"},
      {R"({"port":-1})", "invalid value: integer `-1`, expected u16"},
      {R"({"port":993.0})", "invalid type: floating point `993.0`, expected u16"},
      {R"({"port":"hunter2"})", "invalid type: string, expected u16"},
      {R"({"port":1,"side":"LEFT"})", "unknown variant `LEFT`, expected `left` or `right`"},
      {R"({"port":1,"list":null})", "invalid type: null, expected a sequence"},
      {R"({"port":1,"side":{"left":null}})", "invalid type: map, expected a variant name"},
      {"[1]", "invalid type: sequence, expected an object"},
  };
  for (const auto& [text, reason] : cases) EXPECT_EQ(rewritten(text), reason);
  // 1e2 is refused although it equals 100, as are trailing text, a byte order mark, a bare null
  // and a blank document.
  for (const char* text : {R"({"port":1e2})", R"({"port":1} x)", "\xEF\xBB\xBF{\"port\":1}", "null", " "}) {
    EXPECT_FALSE(json::parse<Sample>(text)) << text;
  }
}

TEST(JsonRawText, EndsAStringAtTheFirstQuoteThatNoBackslashEscapes) {
  // The result is the index of the closing quote, or the length of the text if there is none. In
  // "a\\"b" the two backslashes pair up, so the quote at 4 closes; in "a\"b" the quote at 3 is
  // escaped and the string ends at 5.
  const std::vector<std::pair<std::string_view, std::size_t>> cases{
      {R"("")", 1},       {R"("abc")", 4},  {R"("a\"b")", 5},    {R"("a\\"b")", 4},
      {R"("a\\\"b")", 7}, {R"("\\\\")", 5}, {R"("\u0022"")", 7}, {R"("a\"b\\"c")", 7},
      {R"("abc)", 4},     {R"("abc\")", 6}, {R"("abc\)", 5},
  };
  for (const auto& [text, end] : cases) EXPECT_EQ(json::end_of_string(text, 0), end) << text;
  EXPECT_EQ(json::end_of_string(R"(x"\\"y")", 1), 4);
}

TEST(JsonRawText, WidensOnlyHugeIntegersOutsideStrings) {
  // 18446744073709551616 is 2^64, one more than a u64 holds, and gains ".0" so that it reads as a
  // floating point. The same digits inside a string stay as they are, even after an escaped quote.
  EXPECT_EQ(json::widen_huge_integers(R"(["\"18446744073709551616\\",18446744073709551616,-1,"\\"])"),
            R"(["\"18446744073709551616\\",18446744073709551616.0,-1,"\\"])");
  EXPECT_EQ(json::widen_huge_integers(R"(["\\"18446744073709551616)"), R"(["\\"18446744073709551616.0)");
}

TEST(JsonWriter, EscapesControlsAndRepairsInvalidText) {
  EXPECT_EQ(json::write("\"\\\b\t\n\f\r\x1F\x7F/é\xC3(\xED\xA0\x80"), "\"\\\"\\\\\\b\\t\\n\\f\\r\\u001f\x7F/é�(���\"");
}

TEST(JsonWriter, QuotesAlikeWhereverInALongTextACharacterFalls) {
  // A bad byte is replaced without swallowing what follows: \xC3( keeps its bracket. The cut
  // sequence \xE2\x82 gives one replacement character, while the encoded surrogate \xED\xA0\x80
  // gives three, one for each byte.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"\x01", "\\u0001"},
      {"\x1F", "\\u001f"},
      {"\x7F ~", "\x7F ~"},
      {"é", "é"},
      {"€", "€"},
      {"😀", "😀"},
      {"\xC3(", "�("},
      {"\xFF", "�"},
      {"\xC0\xAF", "��"},
      {"\xED\xA0\x80", "���"},
      {"\xF4\x90\x80\x80", "����"},
      {"\xE2\x82", "�"},
      {"é\n\xC3\"", "é\\n�\\\""},
  };
  for (const auto& [text, quoted] : cases) {
    // The padding adds up to 17 bytes on every turn, so the text keeps its length while the
    // character moves through offsets 0 to 17.
    for (std::size_t before = 0; before <= 17; ++before) {
      const std::string plain_before(before, 'a');
      const std::string plain_after(17 - before, 'b');
      EXPECT_EQ(json::write(plain_before + text + plain_after), '"' + plain_before + quoted + plain_after + '"')
          << before << " bytes before " << quoted;
    }
  }
}

TEST(JsonWriter, IndentsByTwoSpacesAndKeepsEmptyContainersOnOneLine) {
  // 18446744073709551615 is the largest u64. It must keep all its digits, which a double could not
  // hold.
  const auto document = json::Document::parse(R"([{"a":[],"b":{"c":18446744073709551615}},{}])").value();
  EXPECT_EQ(json::write(document.root(), json::Layout::Indented), R"([
  {
    "a": [],
    "b": {
      "c": 18446744073709551615
    }
  },
  {}
])");
}

}  // namespace
}  // namespace velmor::test
