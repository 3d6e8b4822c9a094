/*
 * Checks how the header fields of a message are read: subject, addresses, identifiers, dates and
 * type. The samples imitate what mailers really write, with encoded words, raw Latin bytes,
 * comments, groups and broken syntax. A field that is absent or unreadable must give an empty
 * value and no error.
 */
#include "mime/headers.hpp"

#include <gmock/gmock.h>

#include "support/repeat.hpp"

namespace velmor::test {
namespace {

using mime::Address;
using mime::Headers;
using testing::ElementsAre;

// The mbox "From " line is no field, field names match in any case and with a space before the
// colon, and a later field replaces an earlier one. The Subject after the blank line belongs to
// the body and must not win.
TEST(Headers, DecodesTheLastOfEachField) {
  const Headers headers{
      "From nobody Mon Jan  1 00:00:00 2024\r\nSubject: first\r\nTo: old@x.fr\r\n"
      "SUBJECT : =?iso-8859-1?Q?R=E9union?=\r\n =?UTF-8?B?IGTigJnDqXTDqQ==?= et\r\n apr\xE8s \r\nto: new@x.fr\r\n"
      "Message-ID: (note) <Id@x.fr>\r\nReferences: <a@x>\r\n\t<b@x>, <c@x><d@x>\r\n"
      "Content-Type: Multipart/Mixed; boundary=x\r\n\r\nSubject: of the body\r\n"};
  // The line break between the two encoded words disappears, and the space in the result comes
  // from inside the second. The raw byte E8 is not valid UTF-8 and is read as a Latin letter.
  EXPECT_EQ(headers.subject(), "Réunion d’été et après");
  EXPECT_THAT(address_list(headers.to()), ElementsAre("new@x.fr"));
  EXPECT_EQ(headers.message_id(), "Id@x.fr");
  // Identifiers are found by their angle brackets, whether spaces, commas or nothing at all stands
  // between them.
  EXPECT_THAT(headers.references(), ElementsAre("a@x", "b@x", "c@x", "d@x"));
  EXPECT_TRUE(headers.is_multipart_mixed());

  // A header without one readable field. Text and addresses come back empty, while the identifier
  // and the date are absent.
  const Headers none{"\xFF garbage"};
  EXPECT_EQ(none.subject(), "");
  EXPECT_EQ(first_address(none.from()), Address{});
  EXPECT_EQ(none.message_id(), std::nullopt);
  EXPECT_EQ(none.date(), std::nullopt);
  EXPECT_FALSE(none.is_multipart_mixed());
}

// A mailer may cut a character in two: C3 ends one word and A9 begins the next, so the bytes are
// joined before they are decoded to "é". Each Japanese word carries its own shift sequences, and
// joining must survive that. Words with an unknown encoding or without an end stay as they were
// written.
TEST(Headers, JoinsEncodedWordsWhereverTheyWereCut) {
  for (const auto& [value, expected] : std::initializer_list<std::pair<std::string, std::string_view>>{
           {"=?utf-8?b?w6k=?= =?utf-8?b?dA==?=\t=?UTF-8*fr?B?w6k?=", "été"},
           {"=?utf-8?q?a_=C3?= =?utf-8?b?qQ==?= =?iso-8859-1?q?=92 b?=!", "a é’ b!"},
           {"=?iso-2022-jp?B?GyRCJCIbKEI=?= =?iso-2022-jp?B?GyRCJCIbKEI=?=", "ああ"},
           {"1=? =?utf-8?x?a?= =?utf-8?q?b?= =?utf-8?q?c", "1=? =?utf-8?x?a?= b =?utf-8?q?c"},
       }) {
    EXPECT_EQ(Headers{"Subject: " + value}.subject(), expected);
  }
}

// The local time is kept and the offset written behind it, with no conversion to UTC. A zero
// offset becomes "Z", missing seconds become 00, and the year 99 is 1999. A day that does not
// exist, such as 31 February, gives no date.
TEST(Headers, WritesADateInItsOwnOffset) {
  for (const auto& [value, expected] : std::initializer_list<std::pair<std::string, std::string_view>>{
           {"Fri, 3 May 2024 09:15:00 -0500", "2024-05-03T09:15:00-05:00"},
           {"Fri, 03 May 2024 09:15:07 +0000 (UTC)", "2024-05-03T09:15:07Z"},
           {"3 May 2024 23:59 -0330", "2024-05-03T23:59:00-03:30"},
           {"Mon, 1 Feb 99 01:02:03 EST", "1999-02-01T01:02:03-05:00"},
           // Zone names are read whatever their case (RFC 5322, section 4.3).
           {"Tue, 1 Jul 2003 12:24:23 cst", "2003-07-01T12:24:23-06:00"},
           {"Tue, 1 Jul 2003 12:24:23 pdt (Pacific)", "2003-07-01T12:24:23-07:00"},
           {"1 Jul 2003 12:24 Mdt", "2003-07-01T12:24:00-06:00"},
           {"Tue, 1 Jul 2003 12:24:23 gmt", "2003-07-01T12:24:23Z"},
           // The military letters, and names that nobody defined, say nothing of the offset.
           {"Tue, 1 Jul 2003 12:24:23 A", "2003-07-01T12:24:23Z"},
           {"Tue, 1 Jul 2003 12:24:23 n", "2003-07-01T12:24:23Z"},
           {"Tue, 1 Jul 2003 12:24:23 CEST", "2003-07-01T12:24:23Z"},
           {"Tue, 1 Jul 2003 12:24:23 +0200 (cest)", "2003-07-01T12:24:23+02:00"},
           {"31 Feb 2024 10:00:00 +0100", "none"},
           {"demain", "none"},
       }) {
    EXPECT_EQ(Headers{"Date: " + value}.date().value_or("none"), expected) << value;
  }
}

// Quoted names, comments, groups, routes and missing brackets all come out as pairs of name and
// address. A name in brackets with no address behind it is kept with an empty address, and empty
// entries between commas are dropped.
TEST(Addresses, ReadsWhatMailersWrite) {
  for (const auto& [value, expected] : std::initializer_list<std::pair<std::string_view, std::vector<Address>>>{
           {R"("Dupont, \"Jo\" <a@b>" <j@x.fr>, J.  Martin<m@x.fr>)",
            {{R"(Dupont, "Jo" <a@b>)", "j@x.fr"}, {"J. Martin", "m@x.fr"}}},
           {"=?utf-8?Q?L=C3=A9a,_B?= <l@x.fr>", {{"Léa, B", "l@x.fr"}}},
           {"a@x.fr (Anne (RH)), root; b@[IPv6:::1]", {{"Anne (RH)", "a@x.fr"}, {"", "root"}, {"", "b@[IPv6:::1]"}}},
           {"Vide:;, Équipe: a@x.fr, B <b@x.fr>;", {{"", "a@x.fr"}, {"B", "b@x.fr"}}},
           {R"("a b"@x.fr, <@relay:c@x.fr>, "  " <d@x.fr)", {{"", R"("a b"@x.fr)"}, {"", "c@x.fr"}, {"", "d@x.fr"}}},
           {"Service Client, Rien <>,,", {{"Service Client", ""}, {"Rien", ""}}},
           {"Jean <Direction> <j@x.fr>", {{"Jean <Direction>", "j@x.fr"}}},
           // Neither a name nor a look-alike domain may pass for another sender's address.
           {"chef@x.fr <pirate@xn--80ak6aa92e.com>", {{"chef@x.fr", "pirate@xn--80ak6aa92e.com"}}},
       }) {
    EXPECT_EQ(mime::parse_addresses(value), expected) << value;
  }
  // 100,000 groups opened and never closed. The parser has to get through them without running out
  // of stack, and still find the one address behind them.
  EXPECT_THAT(mime::parse_addresses(repeat("g:", 100'000) + "a@x.fr"), ElementsAre(Address{"", "a@x.fr"}));
}

TEST(Addresses, AreShownByNameThenByAddress) {
  const auto addresses = mime::parse_addresses("a@x.fr, Sans Adresse, B <b@x.fr>");
  // An address without a name is shown under the address itself, so the name is never empty here.
  EXPECT_EQ(first_address(addresses), (Address{"a@x.fr", "a@x.fr"}));
  // "Sans Adresse" has a name but no address, and is left out of the list.
  EXPECT_THAT(address_list(addresses), ElementsAre("a@x.fr", "B <b@x.fr>"));
}

}  // namespace
}  // namespace velmor::test
