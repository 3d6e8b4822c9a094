/*
 * Follows a contact from the card a server stores to the form the user edits and back.
 * build_contacts_view reads the cached cards into contacts and groups, validate_contact checks a
 * form, vcard_properties writes a new card and merge_vcard puts a form into a stored one. Most
 * merge tests read a card, change a few fields of the form and compare the whole card that comes
 * back, since whatever the user left alone has to survive. In the short samples a bar stands for
 * the end of a line.
 */
#include "base/digest.hpp"
#include "engine/dav/contacts/contact_write.hpp"
#include "engine/dav/contacts/contacts_view.hpp"
#include "engine/dav/samples.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using dav::DavContactWrite;
using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;

// Stores the cards in one address book, as b/0.vcf, b/1.vcf and so on, the number being the count
// of resources already there.
dav::ContactsView view_of(const Texts& cards) {
  dav::DavCache cache;
  cache.address_books.push_back({.id = "book", .name = "Amis", .url = "b/"});
  for (const auto& card : cards) {
    dav::put_cached_resource(cache.contact_resources,
                             {"b/", fmt::format("b/{}.vcf", cache.contact_resources.size()), "1", vcard(card)});
  }
  // Belongs to a collection without an address book. It must not show, so tests that count or list
  // the contacts of a view check that as well.
  dav::put_cached_resource(cache.contact_resources, {"gone/", "gone/0.vcf", "1", vcard("FN:Orphelin")});
  return dav::build_contacts_view("acc-1", cache);
}

/// The form as the interface fills it from the card.
DavContactWrite form_of(const std::string& card) {
  // Throws when the card gives no contact, as an empty one does.
  const auto shown = view_of({card}).contacts.at(0);
  // Leaves resource_id unset, which validate_contact takes for a new contact; a test that needs an
  // existing one sets it. An absent organization, title or note becomes an empty string.
  return {.first_name = shown.first_name,
          .last_name = shown.last_name,
          .display_name = shown.display_name,
          .emails = shown.emails,
          .phones = shown.phones,
          .organization = shown.organization.value_or(""),
          .title = shown.title.value_or(""),
          .note = shown.note.value_or("")};
}

TEST(Contacts, AreReadFromTheirCard) {
  // The blank FN makes the display name come from N, without the middle name Paul. The note's
  // escaped backslash must give C:\new and not a line feed.
  const auto view =
      view_of({R"(FN: |N:Du\;pont;Jean;Paul|item1.EMAIL;TYPE=PREF,home: j@x.fr |item2.NOTE:C:\\new|ORG:)"});
  // Without a UID the resource's URL serves as uid. The ids are digests, so they stay the same
  // from one reading to the next. An empty ORG gives "", while the absent TITLE gives null.
  EXPECT_EQ(json::write(view.contacts),
            fmt::format(R"([{{"id":"{}","uid":"b/0.vcf","firstName":"Jean","lastName":"Du;pont",)"
                        R"("displayName":"Jean Du;pont","emails":[{{"id":"{}","value":"j@x.fr","label":"home",)"
                        R"("primary":true}}],"phones":[],"organization":"","title":null,"note":"C:\\new",)"
                        R"("accountId":"acc-1","addressBookId":"book","addressBookName":"Amis",)"
                        R"("resourceId":"b/0.vcf","etag":"1","readOnly":false}}])",
                        name_digest_text("acc-1\nb/0.vcf"), name_digest_text("EMAIL\nj@x.fr")));
}

TEST(Contacts, ReadEveryTypeAndThePreferenceOfEachValueInEveryVersion) {
  struct Case {
    std::string line;
    std::string value;
    std::string label;
    bool primary;
  };
  // The label is the list of types without the preference, in the case the card has. With no type
  // at all it is "other", but an empty TYPE= gives an empty label. A tel: prefix goes only where
  // VALUE=uri announces it; then %20 becomes a blank and ext=102 becomes "poste 102".
  const std::vector<Case> cases{
      {"TEL;TYPE=WORK,FAX;TYPE=PREF:1", "1", "WORK,FAX", true},
      {"TEL;pref=1:2", "2", "other", true},
      {"TEL;type=cell:3", "3", "cell", false},
      {R"(TEL;X="a:b";TYPE=:4)", "4", "", false},
      {"TEL;PREF:5", "5", "other", true},
      {R"(TEL;VALUE=uri;TYPE="work,voice";PREF=1:tel:+1-418-656-9254;ext=102)", "+1-418-656-9254 poste 102",
       "work,voice", true},
      {R"(TEL;TYPE="home";PREF=2;VALUE=uri:TEL:+33%206%2012%20)", "+33 6 12", "home", true},
      {R"(TEL;TYPE="voice,cell":tel:+33612345678)", "+33612345678", "voice,cell", false},
      {"TEL;TYPE=voice,\"cell\",pref:0612", "0612", "voice,cell", true},
      {"TEL;TYPE=PREF;TYPE=work:07", "07", "work", true},
      {"TEL;TYPE=voice,home:08", "08", "voice,home", false},
      // vCard 2.1's bare words.
      {"TEL;HOME;FAX:09", "09", "HOME,FAX", false},
      {"TEL;WORK;FAX;PREF:10", "10", "WORK,FAX", true},
      {"TEL;VOICE;CELL:11", "11", "VOICE,CELL", false},
  };
  // All the lines go into one card, so a phone's position must match its case's: a line that is
  // skipped or out of order shows up too.
  std::string card = "FN:A";
  for (const Case& each : cases) card += "|" + each.line;
  const auto phones = view_of({card}).contacts.at(0).phones;
  // Stops the test here when the counts differ, as the loop indexes both lists.
  ASSERT_EQ(phones.size(), cases.size());
  for (std::size_t at = 0; at < cases.size(); ++at) {
    EXPECT_THAT(phones[at], FieldsAre(_, cases[at].value, cases[at].label, cases[at].primary)) << cases[at].line;
  }
  EXPECT_THAT(view_of({"FN:A|EMAIL;INTERNET;WORK:a@x.fr"}).contacts.at(0).emails,
              ElementsAre(FieldsAre(_, "a@x.fr", "INTERNET,WORK", false)));
}

TEST(Contacts, ReadVcardTwoAsPhonesWriteIt) {
  dav::DavCache cache;
  cache.address_books.push_back({.id = "book", .name = "Amis", .url = "b/"});
  // Stored as it stands, since view_of would wrap it in a second card.
  dav::put_cached_resource(cache.contact_resources, {"b/", "b/0.vcf", "1", kVersionTwoCard});
  const auto shown = dav::build_contacts_view("acc-1", cache).contacts.at(0);
  EXPECT_EQ(shown.display_name, "Ñ Ñ Ñ");
  EXPECT_EQ(shown.last_name, "Muñoz");
  EXPECT_EQ(shown.first_name, "José");
  EXPECT_EQ(shown.note, std::string(40, 'a') + "été\n" + std::string(80, 'b'));
  EXPECT_THAT(shown.phones,
              ElementsAre(FieldsAre(_, "234567", "HOME", false), FieldsAre(_, "345678", "WORK,VOICE", false)));
  // The address is marked as preferred while INTERNET alone remains as its label.
  EXPECT_THAT(shown.emails, ElementsAre(FieldsAre(_, "jose@x.fr", "INTERNET", true)));
}

TEST(ContactMerge, GivesBackEveryLineOfAVcardTwoThatWasNotEditedAsItCame) {
  dav::DavCache cache;
  cache.address_books.push_back({.id = "book", .name = "Amis", .url = "b/"});
  dav::put_cached_resource(cache.contact_resources, {"b/", "b/0.vcf", "1", kVersionTwoCard});
  const auto shown = dav::build_contacts_view("acc-1", cache).contacts.at(0);
  // Organization and title stay empty as the card has neither; saving must not add lines for them.
  DavContactWrite contact{.resource_id = "b/0.vcf",
                          .first_name = shown.first_name,
                          .last_name = shown.last_name,
                          .display_name = shown.display_name,
                          .emails = shown.emails,
                          .phones = shown.phones,
                          .note = *shown.note};
  // A form that changes nothing has to give the stored bytes back, encodings and folds included.
  EXPECT_THAT(dav::merge_vcard(kVersionTwoCard, contact), SucceedsWith(kVersionTwoCard));

  contact.title = "Chef";
  contact.phones[1].value = "999";
  // The new number takes the place of the old within its line, whose parameters stay. The title
  // has no line to replace, so it goes in just before the end of the card.
  EXPECT_THAT(
      dav::merge_vcard(kVersionTwoCard, contact),
      SucceedsWith(replace_all(replace_all(kVersionTwoCard, "345678", "999"), "END:VCARD", "TITLE:Chef\r\nEND:VCARD")));
  // A value written anew is text in UTF-8.
  contact.display_name = "Ñ";
  EXPECT_THAT(dav::merge_vcard(kVersionTwoCard, contact),
              SucceedsWith(testing::HasSubstr("\r\nFN:Ñ\r\nTEL;HOME:234567\r\n")));
}

TEST(ContactMerge, GivesBackEveryShapeOfLineThatAnEditLeavesSoThatItReadsTheSame) {
  // Gives an empty contact for a card that shows none, so such shapes can be compared as well.
  const auto shown_of = [](const std::string& body) {
    dav::DavCache cache;
    cache.address_books.push_back({.id = "book", .name = "Amis", .url = "b/"});
    dav::put_cached_resource(cache.contact_resources, {"b/", "b/0.vcf", "1", body});
    auto contacts = dav::build_contacts_view("acc-1", cache).contacts;
    return contacts.empty() ? dav::ContactView{} : contacts.front();
  };
  // Takes out the one property the test edits, both as a sample may have it and as the save writes
  // it, so that the rest can be compared as text.
  const auto without_title = [](std::string text) {
    for (const std::string_view title : {"TITLE:Avant\r\n", "TITLE:Chef\r\n"}) text = replace_all(text, title, "");
    // Nor the empty lines, of which a save adds one where a new line follows a value that the card's end ended: what
    // they do shows in the reading.
    return replace_all(text, "\r\n\r\n", "\r\n");
  };
  for (const std::string& card : kCardLineShapes) {
    const dav::ContactView shown = shown_of(card);
    DavContactWrite contact{.resource_id = "b/0.vcf",
                            .first_name = shown.first_name,
                            .last_name = shown.last_name,
                            .display_name = shown.display_name,
                            .emails = shown.emails,
                            .phones = shown.phones,
                            .organization = shown.organization.value_or(""),
                            .title = "Chef",
                            .note = shown.note.value_or("")};
    const auto saved = dav::merge_vcard(card, contact);
    ASSERT_THAT(saved, Succeeds()) << card;
    // The save ends its lines with CRLF whatever the card had, so the card is brought to the same
    // form first.
    EXPECT_EQ(without_title(*saved), without_title(with_crlf(card))) << card;
    dav::ContactView again = shown_of(*saved);
    EXPECT_EQ(again.title, "Chef") << *saved;
    // With the old title put back, the two readings must agree in all their fields, ids included.
    again.title = shown.title;
    EXPECT_EQ(json::write(again), json::write(shown)) << *saved;
  }
}

TEST(Contacts, ReadBytesThatAreNotUtf8WithoutACharsetAsAMessagesAre) {
  // Without a charset, bytes that are valid UTF-8 are read as such and others as Windows-1252,
  // where 80 is the euro sign. A charset that is given is believed: under UTF-8 the lone byte FC
  // becomes the replacement character.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"N;ENCODING=QUOTED-PRINTABLE:M=FCller;Hans", "Müller"},
      {"N;QUOTED-PRINTABLE:=80=20M=FCller;Hans", "€ Müller"},
      {"N;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Hans", "Müller"},
      {"N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;Hans", "Müller"},
      {"N:M\xFCller;Hans", "Müller"},
      {"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=FCller;Hans", "M\uFFFDller"},
      {"N;CHARSET=UTF-8:M\xFCller;Hans", "M\uFFFDller"},
  };
  for (const auto& [line, last_name] : cases) {
    EXPECT_EQ(view_of({line}).contacts.at(0).last_name, last_name) << line;
  }
  // Line breaks read as line feeds, as the form writes them back.
  EXPECT_EQ(view_of({"FN:A|NOTE;QUOTED-PRINTABLE:a=0Db=0D=0Ac"}).contacts.at(0).note, "a\nb\nc");
}

TEST(Contacts, ShowStructuredValuesWithoutTheirSeparators) {
  // An escaped comma belongs to the name and stays as it is, while a bare one separates two names
  // and is shown with a blank after it. The empty unit of ORG leaves no doubled separator.
  const auto contact =
      view_of({R"(N:Dupont\,Durand;Jean,Marie;;;|FN:J|ORG:ABC\, Inc.;North American Division;;Marketing)"})
          .contacts.at(0);
  EXPECT_EQ(contact.last_name, "Dupont,Durand");
  EXPECT_EQ(contact.first_name, "Jean, Marie");
  EXPECT_EQ(contact.organization, "ABC, Inc., North American Division, Marketing");
}

TEST(Contacts, AreSortedByLowerCaseBytesWithoutTheEmptyCards) {
  Texts names;
  // The third card has a note but neither name, address nor number, and is left out.
  for (const auto& contact : view_of({"FN:Émile", "FN:Zoé", "N:;;|NOTE:x", "FN:Alain-Marie", "FN:alain"}).contacts) {
    names.push_back(contact.display_name);
  }
  // "alain" is a prefix of "alain-marie" and so comes first. "Émile" begins with the byte C3,
  // which is above any ASCII letter.
  EXPECT_THAT(names, ElementsAre("alain", "Alain-Marie", "Zoé", "Émile"));
}

TEST(Groups, ResolveTheirMembersByUidBeforeTakingThemForAddresses) {
  const auto view = view_of({
      "UID:1@velmor-desktop|FN:A|EMAIL:a@x.fr|EMAIL:a2@x.fr",
      "UID:urn:uuid:2|FN:B|EMAIL:b@x.fr",
      "UID:3|FN:Sans adresse",
      "UID:d@x.fr|FN:D|EMAIL:not-d@x.fr",
      "g.KIND:Group|MEMBER:urn:uuid:1@velmor-desktop|X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:2|MEMBER:urn:uuid:3|"
      "MEMBER:1@velmor-desktop|MEMBER:MAILTO:d@x.fr|MEMBER:e@x.fr|MEMBER:urn:uuid:9@velmor-desktop|MEMBER:nobody",
  });
  // Neither the group's own card nor the orphan counts as a contact.
  EXPECT_EQ(view.contacts.size(), 4U);
  EXPECT_THAT(view.groups, ElementsAre(FieldsAre(_, "Amis", "acc-1", "book",
                                                 ElementsAre("a@x.fr", "a2@x.fr", "b@x.fr", "d@x.fr", "e@x.fr"), 2)));
}

TEST(ContactForm, IsHeldToItsLimits) {
  // Past the blank name, each form has one fault; the plain name "a" keeps the missing name from
  // being the reason.
  const std::vector<DavContactWrite> refused{
      {.display_name = "  "},
      {.display_name = std::string(513, 'a')},
      {.first_name = std::string(257, 'a'), .display_name = "a"},
      {.display_name = "a", .emails = std::vector<dav::DavContactValue>(51)},
      {.display_name = "a", .emails = {{.label = std::string(65, 'a')}}},
      {.display_name = "a", .phones = {{.value = "1\t2"}}},
  };
  for (const auto& contact : refused) EXPECT_THAT(dav::validate_contact(contact), FailsWith("invalid_configuration"));
  // 512 characters pass where 513 were refused, and a note may hold line breaks although a phone
  // may not hold a tab.
  EXPECT_THAT(dav::validate_contact({.display_name = std::string(512, 'a'), .note = std::string(20'000, '\n')}),
              Succeeds());
}

TEST(ContactMerge, SavesACardWithoutANameAsItIsAndKeepsTheNameOfOneThatHasIt) {
  const std::string nameless = vcard("UID:u|EMAIL;TYPE=INTERNET:a@x.fr");
  auto contact = form_of("UID:u|EMAIL;TYPE=INTERNET:a@x.fr");
  // Marks the form as an edit, for which validate_contact lets the empty name pass.
  contact.resource_id = "b/0.vcf";
  contact.title = "Chef";
  EXPECT_THAT(dav::validate_contact(contact), Succeeds());
  // The card gains the N line it lacked but no empty FN.
  EXPECT_THAT(dav::merge_vcard(nameless, contact),
              SucceedsWith(vcard("UID:u|EMAIL;TYPE=INTERNET:a@x.fr|N:;;;;|TITLE:Chef")));

  const auto needs_name = FailsWith("invalid_configuration", "Le nom affiché du contact est obligatoire.");
  // Only the merge sees the stored card, so it is the merge that refuses to empty a name the card
  // has.
  EXPECT_THAT(dav::merge_vcard(vcard("FN:Ana|EMAIL:a@x.fr"), contact), needs_name);
  // Without a resource the form is a new contact, whose name is required from the start.
  contact.resource_id.reset();
  EXPECT_THAT(dav::validate_contact(contact), needs_name);
}

TEST(NewContact, IsAVcardThatNoFieldCanAddLinesTo) {
  EXPECT_EQ(dav::vcard_properties("u", {.display_name = "A"}), vcard("UID:u|N:;;;;|FN:A"));
  // The line break in the name is written as \n within the value, so KIND:group cannot become a
  // line of its own and turn the contact into a group.
  const DavContactWrite contact{.first_name = "Jean",
                                .last_name = "Du;pont",
                                .display_name = "J\r\nKIND:group",
                                .emails = {{"", "j@x.fr", "home, x:y", true}, {"", " ", "work", false}},
                                .phones = {{"", "1", "pref,work", true}, {"", "2", "", false}},
                                .organization = "Acme",
                                .title = " ",
                                .note = "a,b"};
  // The type x:y is dropped, as its colon would end the parameters. A preference already in the
  // label is not written twice, an empty label gives no TYPE, and blank values give no line.
  EXPECT_EQ(dav::vcard_properties("u", contact),
            vcard(R"(UID:u|N:Du\;pont;Jean;;;|FN:J\nKIND:group|ORG:Acme|EMAIL;TYPE=HOME,PREF:j@x.fr|)"
                  R"(TEL;TYPE=PREF,WORK:1|TEL:2|NOTE:a\,b)"));
}

TEST(Contacts, AreReadFromTheFirstWholeCardAsAnEditChangesIt) {
  // The end of a card that the server cut, then two cards in one resource.
  const auto view = [](const std::string& body) {
    dav::DavCache cache;
    cache.address_books.push_back({.id = "book", .name = "Amis", .url = "b/"});
    dav::put_cached_resource(cache.contact_resources, {"b/", "b/0.vcf", "1", body});
    return dav::build_contacts_view("acc-1", cache).contacts.at(0);
  };
  // Neither the N of the cut card nor that of the last one may leak into the contact: the middle
  // card is the first with both its beginning and its end.
  const std::string stored =
      crlf("N:Avant;;;;|TEL:1|END:VCARD|BEGIN:VCARD|FN:Ana|END:VCARD|BEGIN:VCARD|N:Second;;;;|TEL:2|END:VCARD");
  const auto shown = view(stored);
  EXPECT_EQ(shown.display_name, "Ana");
  EXPECT_EQ(shown.last_name, "");
  EXPECT_THAT(shown.phones, testing::IsEmpty());

  const auto edited = dav::merge_vcard(stored, {.last_name = "Durand", .display_name = "Ana"});
  ASSERT_TRUE(edited);
  // Reading the result back shows that the merge changed the same card that the view reads.
  EXPECT_EQ(view(*edited).last_name, "Durand");
}

// Has what the form cannot show: the further parts of N, a grouped label, a second NOTE and a
// birthday.
const std::string kRichCard =
    "UID:u|N;LANGUAGE=fr:Dupont;Jean;Paul;Dr;PhD|FN:Jean|ORG:Acme;Ventes|item1.EMAIL;type=INTERNET:a@x.fr|"
    "item1.X-ABLabel:Bureau|EMAIL;TYPE=HOME:b@x.fr|TEL;TYPE=WORK,FAX:1|item2.TITLE:Chef|NOTE:un|NOTE:deux|BDAY:"
    "19800101";

TEST(ContactMerge, ChangesNothingThatTheUserDidNotChange) {
  auto contact = form_of(kRichCard);
  EXPECT_THAT(dav::merge_vcard(vcard(kRichCard), contact), SucceedsWith(vcard(kRichCard)));

  contact.last_name = "Durand";
  contact.title = "";
  contact.note = "trois";
  contact.phones.push_back({"phone-1", "2", "other", false});
  // The first address is removed: the form gives its id and label to the second.
  contact.emails[0].value = "b@x.fr";
  contact.emails.pop_back();
  // N is rewritten with the parts the form lacks, Paul, Dr and PhD, but without its parameter. The
  // remaining address finds its line by its value and keeps it as it was, instead of taking over
  // the line whose id the form gave it. The first NOTE alone changes, the emptied title loses its
  // line, and the new number follows the last TEL.
  EXPECT_THAT(dav::merge_vcard(vcard(kRichCard), contact),
              SucceedsWith(vcard("UID:u|N:Durand;Jean;Paul;Dr;PhD|FN:Jean|ORG:Acme;Ventes|EMAIL;TYPE=HOME:b@x.fr|"
                                 "item1.X-ABLabel:Bureau|TEL;TYPE=WORK,FAX:1|TEL;TYPE=OTHER:2|NOTE:trois|NOTE:deux|"
                                 "BDAY:19800101")));
}

TEST(ContactMerge, KeepsEveryParameterOfALineWhoseValueAloneChanged) {
  const std::string lines = R"(N:Dupont;Jean,Marie;;;|FN:J|ORG:IBM;Accounting|EMAIL;TYPE=INTERNET,WORK:a@x.fr|)"
                            R"(TEL;VALUE=uri;TYPE="work,voice";PREF=1:tel:+1-418-656-9254;ext=102)";
  const std::string stored = vcard(lines);
  auto contact = form_of(lines);
  // The form shows "Jean, Marie" and "IBM, Accounting". The merge has to recognise these as the
  // card's own values, or it would rewrite both lines and lose their separators.
  EXPECT_THAT(dav::merge_vcard(stored, contact), SucceedsWith(stored));

  contact.emails[0].value = "b@x.fr";
  contact.phones[0].value = "+1 418 656 9255";
  // VALUE=uri goes because the new number is plain text, and the extension goes with the old value
  // it was part of. The types and the preference stay.
  EXPECT_THAT(dav::merge_vcard(stored, contact),
              SucceedsWith(replace_all(replace_all(stored, ":a@x.fr", ":b@x.fr"),
                                       "VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-656-9254;ext=102",
                                       "TYPE=\"work,voice\";PREF=1:+1 418 656 9255")));
}

TEST(ContactMerge, AddsWhatTheCardLacksAndRelabelsOnRequest) {
  auto contact = form_of("FN:A|TEL;TYPE=WORK:1");
  contact.phones[0].label = "home";
  contact.organization = "Acme";
  // The changed label replaces TYPE in place, in capitals. N and ORG have no line yet and are
  // added after the others.
  EXPECT_THAT(dav::merge_vcard(vcard("FN:A|TEL;TYPE=WORK:1"), contact),
              SucceedsWith(vcard("FN:A|TEL;TYPE=HOME:1|N:;;;;|ORG:Acme")));
  // This card never ends, so there is no whole card to change.
  EXPECT_THAT(dav::merge_vcard(crlf("BEGIN:VCARD|FN:A"), contact), FailsWith("dav_conflict"));
}

}  // namespace
}  // namespace velmor::test
