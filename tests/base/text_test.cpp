/*
 * Checks the small text, Base64, time and UUID helpers against exact results, with refused inputs
 * beside accepted ones.
 */
#include "base/text.hpp"

#include "base/base64.hpp"
#include "base/time.hpp"
#include "base/uuid.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;

TEST(Text, TrimsUnicodeWhiteSpaceAndNothingElse) {
  EXPECT_EQ(trim("\u00A0\u2003 à b\u3000\n"), "à b");
  // U+200B is not white space in Unicode, and the lone byte \xA0 below is not the character
  // U+00A0.
  EXPECT_EQ(trim("\u200B"), "\u200B");
  EXPECT_EQ(trim(" \xA0"), "\xA0");
}

TEST(Text, CutsBetweenCharacters) {
  EXPECT_EQ(first_characters("é😀a", 2), "é😀");
  // é takes 2 bytes and 😀 takes 4, so a limit of 5 would cut the second character and only é
  // stays.
  EXPECT_EQ(first_bytes("é😀a", 5), "é");
  EXPECT_EQ(sanitize_server_text("a\r\n\u0085é\x7F😀b", 3), "aé😀");
}

TEST(Text, MapsCaseInFull) {
  EXPECT_EQ(to_upper("straße été"), "STRASSE ÉTÉ");
  // A sigma at the end of a word becomes ς, not σ.
  EXPECT_EQ(to_lower("ΟΔΟΣ É"), "οδος é");
}

TEST(Base64, ReadsOnlyWhatItWrites) {
  const std::map<std::string, std::string> pairs{
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xFB\xFF\xBF!", "+/+/IQ=="}};
  for (const auto& [bytes, text] : pairs) {
    EXPECT_EQ(encode_base64(bytes), text);
    EXPECT_EQ(decode_base64(text), bytes);
  }
  // Zh== and Zm9= have the right shape but leftover bits that are not zero. The others lack or
  // misplace their padding, or use characters outside the alphabet.
  for (const char* text : {"Zg", "Zh==", "Zm9=", "Z===", "====", "Zg==Zg==", "Zm8\n", "-_-_"}) {
    EXPECT_EQ(decode_base64(text), std::nullopt) << text;
  }
}

TEST(Time, IsWrittenInTheLocalZoneWithTheShortestFraction) {
  // The expected texts need a local zone at +01:00 in winter and +02:00 in summer. 23:00 UTC is
  // then midnight of the next day, and 01:00 when 180 days are added.
  const Instant winter = std::chrono::sys_days(2026y / 1 / 5) + 23h;
  EXPECT_EQ(now_rfc3339(winter), "2026-01-06T00:00:00+01:00");
  EXPECT_EQ(now_rfc3339(winter + 120ms), "2026-01-06T00:00:00.120+01:00");
  EXPECT_EQ(now_rfc3339(winter + 24h * 180 + 100ns), "2026-07-05T01:00:00.000000100+02:00");
}

TEST(Time, IsReadStrictly) {
  // 23:00 at -01:30 is 00:30 UTC on the next day, which falls in the year 10000.
  EXPECT_EQ(parse_rfc3339("9999-12-31t23:00:00.5-01:30"),
            (Timestamp{std::chrono::sys_days(10000y / 1 / 1) + 30min, 500ms}));
  for (const char* text : {"2026-02-30T10:00:00Z", "2026-02-03T24:00:00Z", "2026-02-03T10:00:00", "2026-02-03",
                           "2026-02-03T10:00:00.Z", "2026-02-03T10:00:00Z ", "2026-02-03T10:00:00+0100"}) {
    EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
  }
}

TEST(Uuid, IsOfVersionFour) {
  EXPECT_THAT(random_uuid(),
              testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

}  // namespace
}  // namespace velmor::test
