#pragma once

#include <cstdint>
#include <string_view>

#include "base/result.hpp"
#include "engine/folders/mail_folder.hpp"
#include "engine/imap/session.hpp"

/// The server's side of a change to the folder tree, each in one step. Run the three changes through
/// `with_imap_session_once`.
namespace velmor {

Result<> imap_create_folder(ImapSession& session, std::string_view path);
/// Gives the new folder a special-use attribute such as \Sent where the server takes one with CREATE (RFC 6154). A
/// refusal names the folder by `label`, since the user asked for something else, such as a move.
Result<> imap_create_special_folder(ImapSession& session, std::string_view path, std::string_view attribute,
                                    std::string_view label);
Result<> imap_rename_folder(ImapSession& session, std::string_view old_path, std::string_view new_path);
/// Deletes nothing, and fails with `folder_changed`, unless the folder holds the number of messages the user confirmed.
Result<> imap_delete_folder(ImapSession& session, const MailFolder& folder, std::uint32_t confirmed);

Result<std::uint32_t> imap_count_messages(ImapSession& session, std::string_view path);

/// Words a server's refusal in French. `verb` is the infinitive of what was refused, such as "créer", and `folder`
/// what it was refused on.
EngineError classify_folder_refusal(const ImapError& error, std::string_view verb,
                                    std::string_view folder = "ce dossier");

}  // namespace velmor
