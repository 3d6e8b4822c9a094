#pragma once

#include <array>
#include <string_view>

/// Which window may call which command. A command that is not listed here can be called by none.
namespace velmor {

// clang-format off
/// The main window alone.
inline constexpr auto kMainWindowCommands = std::to_array<std::string_view>({
    "account_add",
    "account_remove",
    "account_set_read_only",
    "account_test_imap",
    "account_test_smtp",
    "account_update",
    "dav_cached",
    "dav_contact_delete",
    "dav_contact_save",
    "dav_event_delete",
    "dav_event_save",
    "dav_sync",
    "drafts_list",
    "engine_status",
    "folder_create",
    "folder_delete",
    "folder_details",
    "folder_rename",
    "mail_cached",
    "mail_folder_access",
    "mail_folders",
    "mail_history",
    "mail_history_cancel",
    "mail_messages",
    "mail_move",
    "mail_open_attachment",
    "mail_set_flag",
    "mail_set_flags",
    "mail_set_keyword",
    "mail_watch_configure",
    "mail_watch_restart",
    "mail_watch_status",
    "rules_export_prepare",
    "rules_export_save",
    "rules_history",
    "rules_history_clear",
    "rules_import_commit",
    "rules_import_preview",
    "rules_job_apply",
    "rules_job_cancel",
    "rules_job_dismiss",
    "rules_job_plans",
    "rules_job_start",
    "rules_job_status",
    "rules_list",
    "rules_run",
    "rules_runs",
    "rules_save",
    "rules_status",
    "plugin:webview|create_webview_window",
});

/// Compose windows alone: what writing one message needs.
inline constexpr auto kComposeWindowCommands = std::to_array<std::string_view>({
    "app_quit_cancel",
    "contacts_local",
    "contacts_refresh",
    "draft_attachment_get",
    "draft_attachment_put",
    "draft_discard",
    "draft_load",
    "draft_save",
    "plugin:window|close",
    "plugin:window|destroy",
    "plugin:window|set_focus",
});

/// Both kinds of window.
inline constexpr auto kSharedCommands = std::to_array<std::string_view>({
    "accounts_list",
    "draft_delete",
    "journal_write",
    "mail_message",
    "mail_send",
    "window_chrome_set",
    "plugin:event|emit",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|start_dragging",
});
// clang-format on

}  // namespace velmor
