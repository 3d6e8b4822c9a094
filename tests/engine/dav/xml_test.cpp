/*
 * Holds the DAV XML reader to what it tolerates and what it refuses: one document full of oddities
 * is parsed and looked up through the tree helpers, then each answer in a table must fail as
 * dav_protocol, with a message ending that tells empty, malformed and bad-reference answers apart.
 */
#include "engine/dav/protocol/xml.hpp"

#include "support/matchers.hpp"
#include "support/repeat.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

TEST(DavXml, ReadsLocalNamesAndTextAsServersWriteThem) {
  const auto root =
      dav::parse_dav_xml(
          "\xEF\xBB\xBF<?xml version='1.0' encoding='latin1'?><!DOCTYPE m [<!ENTITY e 'x'>]><D:m xmlns:D='DAV:'>"
          "<data> é\x0B&lt;&#xE9;&#13;\r\n<![CDATA[&amp;\r]]><!-- c --> </data>"
          "<set><C:comp C:name='A&amp;'/><href> </href><p><D:href> /a </D:href></p></set></D:m ><open><x/>")
          .value();
  // The root is a holder above the document element; the unclosed element after that one leaves no
  // child.
  ASSERT_EQ(root.children.size(), 1U);
  // The &#13; stays a carriage return, while the literal CRLF after it and the CR inside the CDATA
  // each become one LF. CDATA text is not unescaped.
  EXPECT_EQ(dav::xml_descendants(root, "data").at(0)->text, " é\x0B<é\r\n&amp;\n ");
  EXPECT_EQ(dav::xml_descendants(root, "comp").at(0)->name_attribute, "A&amp;");
  EXPECT_THAT(dav::names_under(root, "set"), ElementsAre("comp", "href", "p"));
  EXPECT_THAT(dav::hrefs_under(root, "set"), ElementsAre("/a"));
  // The direct href is blank, which counts as none, and the one inside p is not a child of the
  // set.
  EXPECT_EQ(dav::child_href(*dav::xml_descendants(root, "set").at(0)), std::nullopt);
}

TEST(DavXml, RefusesWhatIsBrokenOrHostile) {
  // The explicit length of 8 keeps the NUL and the tag after it, where a plain literal would stop
  // before the NUL.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "vide."},
      {"Service indisponible", "vide."},
      {"<multistatus><response/>", "vide."},
      {"<a></b>", "invalide."},
      {"<a/></a>", "invalide."},
      {"<a><b", "invalide."},
      {"<a>R&D</a>", "invalide."},
      {std::string("<a/>\0<b>", 8), "invalide."},
      {repeat("<a>", 500'000) + repeat("</a>", 500'000), "invalide."},
      {repeat("<a>", 500'000), "invalide."},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>", "entité inconnue."},
      {"<a>&#0;</a>", "entité inconnue."},
      {"<a>&#xD800;</a>", "entité inconnue."},
      {"<a>&#1;</a>", "entité inconnue."},
      {"<a>&#xFFFE;</a>", "entité inconnue."},
      {"<a>&#x110000;</a>", "entité inconnue."},
  };
  for (const auto& [answer, reason] : cases) {
    EXPECT_THAT(dav::parse_dav_xml(answer), FailsWith("dav_protocol", EndsWith(reason))) << answer.substr(0, 80);
  }
}

}  // namespace
}  // namespace velmor::test
