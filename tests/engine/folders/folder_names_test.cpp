/*
 * Tests the pure folder logic, without a server or a program: the encoding of names, the building
 * of the tree with its roles, the checks on new names and paths, and the wording of refusals.
 * folders_of turns compact strings into the mailboxes a server would list and builds the tree, and
 * roles_of prints that tree one line per folder, so an expectation fixes order, depth, role and
 * label at once. A level that no mailbox names but that a path implies appears as "(x)".
 */
#include "engine/folders/folder_names.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/folders/folder_steps.hpp"
#include "engine/folders/utf7.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Pairs = std::vector<std::pair<std::string, std::string>>;

/// Each mailbox is its name, then its attributes, separated by bars.
FolderList folders_of(const std::vector<std::string>& mailboxes, const std::optional<std::string>& delimiter = "/",
                      const Namespaces& namespaces = {}) {
  std::vector<ListedMailbox> listed;
  for (const std::string& mailbox : mailboxes) {
    // "Bin|\Junk|\Trash" gives the name Bin and two attributes, and a name without bars gives
    // none. No test name may contain a bar itself.
    const auto words = split(mailbox, "|");
    listed.push_back({{words.begin() + 1, words.end()}, delimiter, std::string(words.front())});
  }
  return build_folder_list(listed, namespaces);
}

/// The user's folders under INBOX., other users' under user., and shared ones at the top.
const Namespaces kSharedLayout{{NamespaceKind::Personal, "INBOX.", "."},
                               {NamespaceKind::OtherUsers, "user.", "."},
                               {NamespaceKind::Shared, "", "."}};

/// Each folder as its depth in ">", its path, its role, its label, and "(x)" when it cannot hold messages.
std::vector<std::string> roles_of(const std::vector<std::string>& mailboxes,
                                  const std::optional<std::string>& delimiter = "/",
                                  const Namespaces& namespaces = {}) {
  std::vector<std::string> lines;
  for (const MailFolder& folder : folders_of(mailboxes, delimiter, namespaces)) {
    lines.push_back(fmt::format("{}{} {} {}{}", std::string(folder.depth, '>'), folder.path,
                                folder.role ? json::name_of(*folder.role) : "-", folder.label,
                                folder.selectable ? "" : " (x)"));
  }
  return lines;
}

TEST(Utf7, EncodesAndDecodes) {
  // These pairs hold in both directions. A plain "&" is written "&-", DEL is encoded although it
  // is ASCII, a character beyond 16 bits takes two surrogates, and a comma stands in for the slash
  // of ordinary base64, so a slash in a name can only be a delimiter.
  for (const auto& [text, name] : Pairs{{"Été", "&AMk-t&AOk-"},
                                        {"R&D é&", "R&-D &AOk-&-"},
                                        {"📧", "&2D3c5w-"},
                                        {"a\x7F", "a&AH8-"},
                                        {"台北/日本語", "&U,BTFw-/&ZeVnLIqe-"}}) {
    EXPECT_EQ(encode_modified_utf7(text), name);
    EXPECT_EQ(decode_modified_utf7(name), text);
  }
  // These names are only decoded. A section that is unfinished, holds a wrong character or
  // contains half a surrogate pair stays as written, while sound sections beside it are still
  // decoded. "&A-" is too short for one character and yields nothing.
  for (const auto& [name, text] :
       Pairs{{"Boîte &x", "Boîte &x"}, {"&Zm9v=-&AOk-", "&Zm9v=-é"}, {"&2D0-&3Oc-", "&2D0-&3Oc-"}, {"&A-&AGE-", "a"}}) {
    EXPECT_EQ(decode_modified_utf7(name), text);
  }
}

TEST(FolderList, FindsRolesByNameWhenTheServerGivesNone) {
  // A name gives a role only at the top level, so Drafts under A/B or B gets none, yet two
  // top-level folders can share one, like Trash and Corbeille. Children directly follow their
  // parent: sorted as plain text, "A-B" would come between A and A/B, as "-" precedes "/". "Z/"
  // ends in the delimiter and yields a child with an empty label.
  EXPECT_THAT(roles_of({"Trash", "amis", "Corbeille", "A/B/Drafts", "A/Brouillons", "B/Drafts",
                        "&AMk-L&AMk-MENTS ENVOY&AMk-S", "inbox", "A/Spam|\\NoSelect", "&AMk-t&AOk-", "Z/", "A-B"}),
              ElementsAre("inbox inbox Réception", "&AMk-L&AMk-MENTS ENVOY&AMk-S sent Envoyés",
                          "Corbeille trash Corbeille", "Trash trash Corbeille", "&AMk-t&AOk- - Été", "A - A (x)",
                          ">A/B - B (x)", ">>A/B/Drafts - Drafts", ">A/Brouillons - Brouillons", ">A/Spam - Spam (x)",
                          "A-B - A-B", "amis - amis", "B - B (x)", ">B/Drafts - Drafts", "Z - Z (x)", ">Z/ - "));
}

TEST(FolderList, PrefersSpecialUseAttributes) {
  // An attribute gives a role at any depth and takes it from a folder that only has the name:
  // X/Out becomes sent and Sent loses it. Bin carries two and keeps the first, junk, which leaves
  // trash to be found by name. X leads the list because its child holds a role.
  EXPECT_THAT(roles_of({"Sent", "X/Out|\\sent", "Bin|\\HasNoChildren|\\Junk|\\Trash", "Trash", "Tous|\\All",
                        "Etoiles|\\Flagged"}),
              ElementsAre("X - X (x)", ">X/Out sent Envoyés", "Tous archive Tous", "Bin junk Indésirables",
                          "Trash trash Corbeille", "Etoiles flagged Etoiles", "Sent - Sent"));
}

// A shared Spam or another user's Archives taking a role would file the user's private mail where others read it; so
// would the user who took a public folder drawn under the user's own for one of them.
TEST(FolderList, GivesRolesOnlyToTheUsersOwnFoldersAndShowsEachUnderItsParent) {
  EXPECT_THAT(
      roles_of({"Spam|\\Junk", "Annonces", "user|\\Noselect", "user.bob.Archives", "user.bob.Partage", "INBOX",
                "INBOX.Vieux", "INBOX.Archive.2023", "INBOX.Archive", "INBOX.Clients", "INBOX.Clients.Dupont",
                "INBOX.Clients.Dupont.Archives", "INBOX.Sent", "INBOX.Trash"},
               ".", kSharedLayout),
      ElementsAre("INBOX inbox Réception", "INBOX.Sent sent Envoyés", "INBOX.Archive archive Archives",
                  ">INBOX.Archive.2023 - 2023", "INBOX.Trash trash Corbeille", "INBOX.Clients - Clients",
                  ">INBOX.Clients.Dupont - Dupont", ">>INBOX.Clients.Dupont.Archives - Archives", "INBOX.Vieux - Vieux",
                  "user - user (x)", ">user.bob - bob (x)", ">>user.bob.Archives - Archives",
                  ">>user.bob.Partage - Partage", " - Dossiers partagés (x)", ">Annonces - Annonces", ">Spam - Spam"));
  // The Junk attribute on the shared folder gives it nothing, so the user's own Spam takes the
  // role by its name.
  EXPECT_THAT(roles_of({"INBOX", "Spam", "Shared/Junk|\\Junk", "Archives/2024", "Archives|\\Archive"}, "/",
                       {{NamespaceKind::Personal, "", "/"}, {NamespaceKind::Shared, "Shared/", "/"}}),
              ElementsAre("INBOX inbox Réception", "Archives archive Archives", ">Archives/2024 - 2024",
                          "Spam junk Indésirables", "Shared - Shared (x)", ">Shared/Junk - Junk"));
}

TEST(FolderNames, AreCheckedAfterTrimming) {
  EXPECT_THAT(validate_folder_name("\t Factures 2024\n", "/"), SucceedsWith("Factures 2024"));
  // 199 letters and "é" are 200 characters but 201 bytes: the limit counts characters.
  EXPECT_THAT(validate_folder_name(" " + std::string(199, 'a') + "é ", "/"), Succeeds());
  for (const auto& [name, reason] : Pairs{{"  ", "Donnez un nom"},
                                          {std::string(201, 'a'), "(200 caractères au plus)"},
                                          {"a\tb", "caractère de contrôle"},
                                          {"100%", "caractère de contrôle"},
                                          {"a.b", "« . » sur ce serveur"}}) {
    // The delimiter here is ".", so "a.b" would name two levels. "%" is a wildcard in IMAP's LIST
    // and is refused with the control characters.
    EXPECT_THAT(validate_folder_name(name, "."), FailsWith("invalid_configuration", HasSubstr(reason)));
  }
}

TEST(FolderPaths, GoBelowInboxOnlyWhereEveryFolderIs) {
  const std::vector<std::string> segments{" Été ", "2024"};
  // Every other folder lies under INBOX, so the new path goes there too. The folder A in the next
  // case breaks that pattern and the path starts at the top.
  EXPECT_THAT(import_folder_path(folders_of({"INBOX", "INBOX.Sent"}, "."), segments),
              SucceedsWith("INBOX.&AMk-t&AOk-.2024"));
  EXPECT_THAT(import_folder_path(folders_of({"INBOX", "INBOX.Sent", "A"}, "."), segments),
              SucceedsWith("&AMk-t&AOk-.2024"));
  // Without a delimiter from the server, the segments are joined with "/".
  EXPECT_THAT(import_folder_path(folders_of({"INBOX"}, std::nullopt), segments), SucceedsWith("&AMk-t&AOk-/2024"));
  // Shared folders beside the user's own no longer hide where those go.
  EXPECT_THAT(import_folder_path(folders_of({"INBOX", "Spam", "user.bob"}, ".", kSharedLayout), segments),
              SucceedsWith("INBOX.&AMk-t&AOk-.2024"));
  // INBOX alone shows no pattern, so here the personal namespace's prefix decides.
  EXPECT_THAT(import_folder_path(folders_of({"INBOX"}, ".", kSharedLayout), segments),
              SucceedsWith("INBOX.&AMk-t&AOk-.2024"));
  // A folder of the inbox there is one of the top level, never INBOX.INBOX.Été.
  EXPECT_THAT(import_folder_path(folders_of({"INBOX"}, ".", kSharedLayout), std::vector<std::string>{"inbox", "Été"}),
              SucceedsWith("INBOX.&AMk-t&AOk-"));
  EXPECT_THAT(import_folder_path(folders_of({"INBOX", "INBOX.Sent"}, "."), std::vector<std::string>{"INBOX", "Été"}),
              SucceedsWith("INBOX.&AMk-t&AOk-"));
  // Sent stands beside INBOX, so folders normally go to the top. INBOX is kept here because the
  // path to import names it.
  EXPECT_THAT(import_folder_path(folders_of({"INBOX", "Sent"}, "/"), std::vector<std::string>{"INBOX", "Été"}),
              SucceedsWith("INBOX/&AMk-t&AOk-"));
  // Refused are no segments, a blank one, one with a control character, one with the delimiter,
  // and eleven of them. The line break counts here even at the end, where validate_folder_name
  // trims it.
  for (const auto& invalid :
       std::vector<std::vector<std::string>>{{}, {" "}, {"a\n"}, {"a/b"}, std::vector<std::string>(11, "a")}) {
    EXPECT_THAT(import_folder_path({}, invalid), FailsWith("invalid_configuration"));
  }
  EXPECT_EQ(
      renamed_folder_path(find_folder(folders_of({"INBOX.A.B"}, "."), "INBOX.A.B", MailboxUse::Changed).value(), "é"),
      "INBOX.A.&AOk-");
  // With no delimiter "A/B" is one flat name, so the new name replaces all of it and not just the
  // part after the slash.
  EXPECT_EQ(renamed_folder_path(folders_of({"A/B"}, std::nullopt)[0], "C"), "C");
  EXPECT_TRUE(is_folder_or_below("A/B", "A", "/"));
  // Comparing by prefix alone would put AB below A. The delimiter has to follow the parent's path.
  EXPECT_FALSE(is_folder_or_below("AB", "A", "/"));
}

TEST(FolderRefusals, AreWordedInFrench) {
  // Order matters where a text fits two cases: the first speaks of permission too but counts as a
  // taken name, and "does not exists" contains "exists" yet means a missing folder. Unrecognised
  // text is quoted without its bracketed code, control characters and outer spaces.
  for (const auto& [text, message] :
       Pairs{{"Exists, permission denied", "porte déjà ce nom"},
             {"[NOPERM] No", "ne vous autorise pas à créer ce dossier"},
             {"Mailbox does not exists", "n’existe plus"},
             {"Invalid\tname ", "Le serveur a refusé de créer ce dossier (Invalidname)."},
             {"[OVERQUOTA] Over quota", "Le serveur a refusé de créer ce dossier (Over quota)."}}) {
    EXPECT_THAT(classify_folder_refusal(ImapRefusal{text}, "créer").message, HasSubstr(message));
  }
  // A failed connection is no refusal by the server and keeps its own code.
  EXPECT_EQ(classify_folder_refusal(net::IoError::Network, "créer").code.text(), "network");
}

}  // namespace
}  // namespace velmor::test
