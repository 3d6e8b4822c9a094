#include "reliability/saves.hpp"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>
#include <utility>

#include "base/base64.hpp"
#include "engine/dav/protocol/client.hpp"
#include "support/certificates.hpp"
#include "support/matchers.hpp"
#include "support/rule_samples.hpp"

namespace velmor::test {
namespace {

int version_in(const Json& text) { return std::stoi(text.get<std::string>()); }

/// Long enough for a kill to fall inside its write.
std::string long_text(int version) { return std::to_string(version) + std::string(100'000, '.'); }

constexpr const char* kSorted = "Tri";

/// UID, subject and whether it was read, by ascending UID.
using SortedRows = std::vector<std::tuple<std::uint32_t, std::string, bool>>;

SortedRows rows_on_server(ImapClient& client) {
  client.search(kSorted);
  const std::string answer = client.command("UID FETCH 1:* (UID FLAGS BODY.PEEK[HEADER.FIELDS (SUBJECT)])");
  static const std::regex kFetch(R"(\* \d+ FETCH \((?:UID (\d+) FLAGS \(([^)]*)\)|FLAGS \(([^)]*)\) UID (\d+)))"
                                 R"([^\r\n]*\r\nSubject: ([^\r\n]*))");
  SortedRows rows;
  for (auto match = std::sregex_iterator(answer.begin(), answer.end(), kFetch); match != std::sregex_iterator();
       ++match) {
    const auto& found = *match;
    const std::string uid = found[1].matched ? found[1] : found[4];
    const std::string flags = found[1].matched ? found[2] : found[3];
    rows.emplace_back(std::stoul(uid), found[5], flags.find("\\Seen") != std::string::npos);
  }
  std::ranges::sort(rows);
  return rows;
}

SortedRows rows_in_cache(Driver& program, const std::string& account_id) {
  const Json cache = program.ok("mail_cached", {{"accountId", account_id}, {"folder", kSorted}});
  SortedRows rows;
  for (const Json& row : cache.at("messages")) {
    rows.emplace_back(row.at("uid"), row.at("subject"), row.at("seen"));
  }
  std::ranges::sort(rows);
  return rows;
}

/// The marks that the program shows of each message of the inbox: read, flagged, and its labels in order.
using InboxMarks = std::map<std::uint32_t, std::tuple<bool, bool, std::vector<std::string>>>;

InboxMarks marks_on_server(ImapClient& client) {
  client.search("INBOX");
  const std::string answer = client.command("UID FETCH 1:* (UID FLAGS)");
  static const std::regex kFetch(R"(\* \d+ FETCH \((?:UID (\d+) FLAGS \(([^)]*)\)|FLAGS \(([^)]*)\) UID (\d+)))");
  InboxMarks marks;
  for (auto match = std::sregex_iterator(answer.begin(), answer.end(), kFetch); match != std::sregex_iterator();
       ++match) {
    const auto& found = *match;
    std::istringstream flags(found[1].matched ? found[2] : found[3]);
    auto& [seen, flagged, keywords] =
        marks[static_cast<std::uint32_t>(std::stoul(found[1].matched ? found[1] : found[4]))];
    for (std::string flag; flags >> flag;) {
      seen = seen || flag == "\\Seen";
      flagged = flagged || flag == "\\Flagged";
      if (!flag.starts_with('\\') && !flag.starts_with('$')) keywords.push_back(flag);
    }
    std::ranges::sort(keywords);
  }
  return marks;
}

InboxMarks marks_in_cache(Driver& program, const std::string& account_id) {
  InboxMarks marks;
  const Json cached = program.ok("mail_cached", {{"accountId", account_id}, {"folder", "INBOX"}});
  for (const Json& row : cached.at("messages")) {
    auto keywords = row.at("keywords").get<std::vector<std::string>>();
    std::ranges::sort(keywords);
    marks[row.at("uid")] = {row.at("seen"), row.at("flagged"), keywords};
  }
  return marks;
}

}  // namespace

SavesFixture::SavesFixture() {
  account.carddav.enabled = true;
  other.append("INBOX", std::vector(500, mail("0")));
  other.command(std::string("CREATE ") + kSorted);
  send_to_address_book("MKCOL", "",
                       R"(<mkcol xmlns="DAV:"><set><prop><resourcetype><collection/>)"
                       R"(<addressbook xmlns="urn:ietf:params:xml:ns:carddav"/></resourcetype></prop></set></mkcol>)");
}

void SavesFixture::fill_profile(Driver& program) {
  program.ok("mail_watch_configure", {{"mode", "manual"}});
  account_id = program.add_account(account);
  for (const Save& save : saves) ASSERT_THAT(save.write(program, 0), Succeeds()) << save.name;
}

void SavesFixture::log_in(Driver& program) {
  program.ok("mail_watch_configure", {{"mode", "manual"}});
  const Json stored = program.ok("accounts_list").at(0);
  program.ok("account_update", {{"accountId", account_id}, {"account", stored}, {"password", Servers::kPassword}});
}

Save SavesFixture::account_save() {
  const auto write = [this](Driver& program, int version) {
    NewAccount renamed = account;
    renamed.display_name = std::to_string(version);
    return program.call("account_update", {{"accountId", account_id}, {"account", as_json(renamed)}});
  };
  const auto read = [](Driver& program) { return version_in(program.ok("accounts_list").at(0).at("displayName")); };
  return {"accounts", "storage", write, read};
}

Save SavesFixture::rules_save() {
  const auto write = [](Driver& program, int version) {
    const Json named =
        rule("r", when("subject", "isNotEmpty"), {action("addFlag")}, {{"name", std::to_string(version)}});
    return program.call("rules_save", {{"rules", Json::array({named})}});
  };
  const auto read = [](Driver& program) { return version_in(program.ok("rules_list").at(0).at("name")); };
  return {"rules", "rules_storage", write, read};
}

/// Each version has an attachment of its own, and every third is an explicit save, which clears the earlier ones away.
Save SavesFixture::draft_save() {
  const auto write = [](Driver& program, int version) {
    const Json file{{"draftId", "d"}, {"name", "a"}, {"mimeType", ""}, {"data", encode_base64(long_text(version))}};
    Reply attachment = program.call("draft_attachment_put", file);
    if (!attachment) return attachment;
    const Json draft{{"id", "d"},
                     {"accountId", "acc-1"},
                     {"mode", "new"},
                     {"body", long_text(version)},
                     {"attachments", Json::array({*attachment})}};
    return program.call("draft_save", {{"draft", draft}, {"kind", version % 3 == 0 ? "manual" : "auto"}});
  };
  const auto read = [](Driver& program) {
    const Json draft = program.ok("draft_load", {{"draftId", "d"}}).at("document");
    const int version = version_in(draft.at("body"));
    const Json file{{"draftId", "d"}, {"attachmentId", draft.at("attachments").at(0).at("id")}};
    EXPECT_TRUE(program.ok("draft_attachment_get", file) == encode_base64(long_text(version)));
    return version;
  };
  return {"draft", "draft_storage", write, read};
}

/// The version is the highest subject. The rules run too, and write their state and their history.
Save SavesFixture::mail_cache_save() {
  const auto write = [this](Driver& program, int version) {
    other.append("INBOX", {mail(std::to_string(version))});
    const auto rules_run = program.start("rules_run", {{"accountId", account_id}});
    Reply refresh = program.call("mail_messages", {{"accountId", account_id}, {"folder", "INBOX"}, {"limit", 500}});
    rules_run.wait();
    return refresh;
  };
  const auto read = [this](Driver& program) {
    const Json cache = program.ok("mail_cached", {{"accountId", account_id}, {"folder", "INBOX"}});
    int version = -1;
    for (const Json& row : cache.at("messages")) version = std::max(version, version_in(row.at("subject")));
    return version;
  };
  // Whatever a kill cut short, of the program's marks and those of another client, one refresh puts right.
  const auto check_with_server = [this](Driver& program) {
    program.ok("mail_messages", {{"accountId", account_id}, {"folder", "INBOX"}, {"limit", 1}});
    const InboxMarks server = marks_on_server(other);
    for (const auto& [uid, marks] : marks_in_cache(program, account_id)) {
      ASSERT_TRUE(server.contains(uid)) << "UID " << uid << " is no longer on the server";
      EXPECT_EQ(marks, server.at(uid)) << "UID " << uid;
    }
  };
  return {"mail cache", "", write, read, check_with_server};
}

/// The version is the newest message of a folder that the user sorts by hand: each write brings a message in, marks it
/// read and moves the others to the Trash, so that the folder never holds more than a few. A kill may fall inside the
/// mark or the move, but no mark or removal may land on another message, and a refresh then finds the server's folder.
Save SavesFixture::marks_and_moves_save() {
  const auto write = [this](Driver& program, int version) {
    sorter.append(kSorted, {mail(std::to_string(version))});
    const Json folder{{"accountId", account_id}, {"folder", kSorted}};
    Reply listed = program.call("mail_messages", {{"accountId", account_id}, {"folder", kSorted}, {"limit", 50}});
    if (!listed) return listed;
    std::vector<std::uint32_t> uids;
    for (const Json& row : listed->at("messages")) uids.push_back(row.at("uid"));
    std::ranges::sort(uids);
    // The newest of this version: a write cut short by a kill may have left one before it.
    Json mark = folder;
    mark.update({{"uids", {uids.back()}}, {"flag", "seen"}, {"value", true}});
    Reply marked = program.call("mail_set_flags", mark);
    uids.pop_back();
    if (!marked || uids.empty()) return marked;
    Json move = folder;
    move.update({{"uids", uids}, {"target", {{"role", "trash"}}}});
    return program.call("mail_move", move);
  };
  // The oldest version left, which must have been read: a move or a mark that was acknowledged and then lost shows. A
  // write cut short by a kill leaves a message of its version that the next try moves away with the others.
  const auto read = [this](Driver& program) {
    const SortedRows cached = rows_in_cache(program, account_id);
    const SortedRows present = rows_on_server(sorter);
    std::map<int, bool> read_by_version;
    for (const auto& [uid, subject, seen] : cached) {
      read_by_version[std::stoi(subject)] |= seen;
      const auto same = std::ranges::find(present, uid, [](const auto& row) { return std::get<0>(row); });
      if (same == present.end()) continue;
      EXPECT_EQ(std::get<1>(*same), subject) << "UID " << uid << " names another message";
      EXPECT_TRUE(std::get<2>(*same) || !seen) << "UID " << uid << " was never marked";
    }
    return !read_by_version.empty() && read_by_version.begin()->second ? read_by_version.begin()->first : -1;
  };
  const auto check_with_server = [this](Driver& program) {
    program.ok("mail_messages", {{"accountId", account_id}, {"folder", kSorted}, {"limit", 50}});
    EXPECT_EQ(rows_in_cache(program, account_id), rows_on_server(sorter));
  };
  return {"mail marks and moves", "", write, read, check_with_server};
}

Save SavesFixture::dav_cache_save() {
  const auto write = [this](Driver& program, int version) {
    send_to_address_book(
        "PUT", "card.vcf",
        fmt::format("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card\r\nN:{0};;;;\r\nFN:{0}\r\nEND:VCARD\r\n", version));
    return program.call("dav_sync", {{"accountId", account_id},
                                     {"start", "2025-01-01T00:00:00Z"},
                                     {"end", "2025-02-01T00:00:00Z"},
                                     {"syncCalendars", false},
                                     {"syncContacts", true}});
  };
  const auto read = [this](Driver& program) {
    return version_in(program.ok("contacts_local", {{"accountId", account_id}}).at("contacts").at(0).at("displayName"));
  };
  return {"DAV cache", "storage", write, read};
}

void SavesFixture::send_to_address_book(const std::string& method, const std::string& resource,
                                        std::string body) const {
  auto client =
      dav::dav_client(account.carddav.base_url, Servers::kUser, Servers::kPassword, net::HttpClient(trusted_tls()))
          .value();
  const auto url = dav::dav_resolve_href(client, fmt::format("/{}/amis/{}", Servers::kUser, resource)).value();
  EXPECT_TRUE(dav::is_success(dav::dav_send(client, {method, url, {}, std::move(body)}).value().status));
}

}  // namespace velmor::test
