/*
 * Sends through the whole program to the mail servers that Servers provides, then fetches what
 * arrived over IMAP and compares it with what was asked. The fixture shares one set of servers and
 * one program within a test; accounts are seeded first, because the commands refer to them by id.
 * The EachSecurity tests run once over TLS and once over STARTTLS, while the forwarding test runs
 * once.
 */
#include "base/base64.hpp"
#include "engine/send/read_back.hpp"
#include "support/imap_client.hpp"
#include "support/matchers.hpp"
#include "support/mime_text.hpp"
#include "support/servers.hpp"

namespace velmor::test {
namespace {

using testing::IsEmpty;
using testing::Not;

/// The one message of a folder, byte for byte.
std::string only_message(ImapClient client, const std::string& folder, const std::string& criteria = "ALL") {
  // The count covers the whole folder, whatever the criteria. The criteria then select from it, so
  // a message without the wanted flag leaves the second search empty and at(0) throws.
  EXPECT_EQ(client.search(folder).size(), 1U);
  // PEEK fetches the body without setting the \Seen flag.
  const std::string answer =
      client.command(fmt::format("UID FETCH {} BODY.PEEK[]", client.search(folder, criteria).at(0)));
  // IMAP announces a literal as {N}, a line break, then N bytes. For {12}, stoul reads 12 and
  // stops at the brace, and the 12 bytes after the line feed are the message, without the rest of
  // the answer.
  const std::size_t announcement = answer.find('{');
  return answer.substr(answer.find('\n', announcement) + 1, std::stoul(answer.substr(announcement + 1)));
}

class RealServer : public testing::Test {
 protected:
  // Members are destroyed in reverse order, so the program ends while the servers still exist.
  Servers servers;
  TestProgram program;
};

class EachSecurity : public RealServer, public testing::WithParamInterface<SecurityMode> {};
INSTANTIATE_TEST_SUITE_P(RealServer, EachSecurity, testing::Values(SecurityMode::Tls, SecurityMode::Starttls));

TEST_P(EachSecurity, DeliversAMessageUnchangedAndFilesOneCopy) {
  // Lines made only of dots would end the message early, or lose a dot, if the SMTP client did not
  // double them.
  const std::string text = "Voilà,\n.\n..\nfin";
  // The length 7 is given because the content begins with a zero byte, at which a plain string
  // literal would end.
  const std::string file = encode_base64(std::string("\0\r\n.\r\n\xFF", 7));
  const std::string image = encode_base64("\x89PNG\r\n\x1A\n....");
  const Json message{
      {"sendId", "s"},
      {"to", {Servers::kUser}},
      {"bcc", {Servers::kOtherUser}},
      {"fromName", "Zoé"},
      {"text", text},
      {"signatureImage", {{"mimeType", "image/png"}, {"data", image}, {"width", 3}, {"height", 2}}},
      {"attachments", {{{"name", "relevé d’été.pdf"}, {"mimeType", "application/pdf"}, {"data", file}}}}};

  const Json outcome =
      program.ok("mail_send", {{"accountId", program.seed_account(servers.account(GetParam()))}, {"message", message}});

  // Bob is the Bcc recipient, so this is the delivery in which his address must not be listed.
  const std::string delivered = only_message(ImapClient(servers, Servers::kOtherUser), "INBOX");
  const Json read = read_back(delivered);
  EXPECT_THAT(read["defects"], IsEmpty());
  EXPECT_THAT(read["fields"], Not(testing::Contains("Bcc")));
  EXPECT_EQ(read["headers"]["From"], "Zoé <alice@test.invalid>");
  EXPECT_EQ(read["headers"]["Message-ID"], outcome["messageId"]);
  // The first part holds the alternatives: the plain text, then the HTML grouped with its
  // signature image. The attachment follows as the second part.
  const Json& alternatives = read["parts"][0]["parts"];
  EXPECT_EQ(alternatives[0]["text"], text);
  EXPECT_EQ(alternatives[1]["parts"][1]["data"], image);
  EXPECT_EQ(read["parts"][1], (Json{{"type", "application/pdf"}, {"name", "relevé d’été.pdf"}, {"data", file}}));

  const std::string bcc_line = "Bcc: bob@test.invalid\r\n";
  const std::string copy = only_message(ImapClient(servers), "Sent", "SEEN");
  EXPECT_THAT(copy, testing::StartsWith(bcc_line));
  // A receiving server adds its own headers at the top, so the comparison runs from the end: apart
  // from the Bcc line, the filed copy is what was delivered.
  EXPECT_THAT(delivered, testing::EndsWith(copy.substr(bcc_line.size())));
  EXPECT_EQ(outcome["copy"], (Json{{"status", "saved"}, {"detail", "Copie enregistrée dans « Envoyés »."}}));
}

TEST_P(EachSecurity, TestsSettingsWithTheTypedPasswordOrElseTheStoredOne) {
  SmtpSettings smtp = *servers.account(GetParam()).smtp;
  const std::string id = program.seed_account(servers.account());
  // smtp is captured by reference, so the changes made to it further down apply to the later
  // calls.
  const auto test = [&](const Json& account_id, const Json& password) {
    return program.call(
        "account_test_smtp",
        {{"accountId", account_id}, {"smtp", as_json(smtp)}, {"imapUsername", Servers::kUser}, {"password", password}});
  };

  // An empty typed password counts as none, and the one stored for the account is used. Without an
  // account there is nothing to fall back on.
  const Json report = test(id, "").value();
  EXPECT_EQ(report["authentication"], "PLAIN");
  EXPECT_EQ(report["starttls"], GetParam() == SecurityMode::Starttls);
  EXPECT_THAT(test(nullptr, nullptr), FailsWith("invalid_configuration", "Mot de passe SMTP manquant."));

  // From here SMTP has a login of its own, for which the seeded account holds no password. The
  // typed password still works, even without an account.
  smtp.same_credentials = false;
  smtp.username = Servers::kOtherUser;
  EXPECT_THAT(test(id, nullptr), FailsWith("credential_missing"));
  EXPECT_THAT(test(nullptr, Servers::kPassword), Succeeds());
  EXPECT_THAT(test(id, "wrong"), FailsWith("auth_failed"));
}

TEST_F(RealServer, ForwardsTheFilesOfTheOriginalsOwnAccount) {
  const auto with_file = [](const std::string& content) {
    return multipart("mixed", {mime_part("text/plain", "Text"), mime_part("IMAGE/PNG", content)});
  };
  ImapClient(servers).append("Drafts", {with_file("of Alice")});
  // Both originals are the first message of their own Drafts folder, so folder and uid are the
  // same and only the account tells them apart.
  ImapClient(servers, Servers::kOtherUser).append("Drafts", {with_file("of Bob")});
  const std::string alice = program.seed_account(servers.account());
  const std::string bob = program.seed_account(servers.account(SecurityMode::Tls, Servers::kOtherUser));
  // A null owner means the sending account, here Bob's. The two forwards go to different inboxes
  // because only_message expects a single message in the folder.
  const auto forward = [&](const char* send_id, const char* to, const Json& owner) {
    const Json source{{"folder", "Drafts"}, {"uid", 1}, {"accountId", owner}};
    program.ok("mail_send",
               {{"accountId", bob}, {"message", {{"sendId", send_id}, {"to", {to}}, {"forward", source}}}});
    return read_back(only_message(ImapClient(servers, to), "INBOX"))["parts"][1];
  };

  // The original file has no name and an upper-case type: it gets a numbered name and a lower-case
  // type.
  EXPECT_EQ(forward("1", Servers::kUser, alice),
            (Json{{"type", "image/png"}, {"name", "piece-jointe-1"}, {"data", encode_base64("of Alice")}}));
  EXPECT_EQ(forward("2", Servers::kOtherUser, nullptr)["data"], encode_base64("of Bob"));
}

}  // namespace
}  // namespace velmor::test
