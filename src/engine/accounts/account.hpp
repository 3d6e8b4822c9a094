#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.hpp"

/// The records of accounts.json, which are also those that the interface exchanges. No password is among them.
namespace velmor {

/// There is no unencrypted mode.
enum class SecurityMode { Tls, Starttls };

constexpr auto json_names(SecurityMode) { return json::names("tls", "starttls"); }

struct ImapSettings {
  std::string host;
  std::uint16_t port = 0;
  SecurityMode security = SecurityMode::Tls;
  std::string username;

  bool operator==(const ImapSettings&) const = default;

  static void fields(auto& self, auto&& field) {
    field("host", self.host);
    field("port", self.port);
    field("security", self.security);
    field("username", self.username);
  }
};

inline json::Status read_json(json::Value value, ImapSettings& imap) { return json::read_object_or_array(value, imap); }

struct SmtpSettings {
  std::string host;
  std::uint16_t port = 0;
  SecurityMode security = SecurityMode::Tls;
  bool authenticate = true;
  /// Log in with the IMAP user name and password, instead of `username` and a password of its own.
  bool same_credentials = true;
  std::string username;

  [[nodiscard]] bool has_own_credentials() const { return authenticate && !same_credentials; }
  bool operator==(const SmtpSettings&) const = default;

  static void fields(auto& self, auto&& field) {
    field("host", self.host);
    field("port", self.port);
    field("security", self.security);
    field("authenticate", self.authenticate, json::Presence::Defaulted);
    field("sameCredentials", self.same_credentials, json::Presence::Defaulted);
    field("username", self.username, json::Presence::Defaulted);
  }
};

struct GraphicSignature {
  std::string file_name;
  std::string mime_type;
  /// The image file in base64.
  std::string data;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t pixel_width = 0;
  std::uint32_t pixel_height = 0;

  bool operator==(const GraphicSignature&) const = default;

  static void fields(auto& self, auto&& field) {
    field("fileName", self.file_name);
    field("mimeType", self.mime_type);
    field("data", self.data);
    field("width", self.width);
    field("height", self.height);
    field("pixelWidth", self.pixel_width);
    field("pixelHeight", self.pixel_height);
  }
};

struct SignatureConfig {
  bool enabled = false;
  std::string text;
  bool insert_on_new = true;
  bool insert_on_replies = true;
  bool insert_on_forwards = false;
  std::optional<GraphicSignature> graphic;

  bool operator==(const SignatureConfig&) const = default;

  static void fields(auto& self, auto&& field) {
    field("enabled", self.enabled, json::Presence::Defaulted);
    field("text", self.text, json::Presence::Defaulted);
    field("insertOnNew", self.insert_on_new, json::Presence::Defaulted);
    field("insertOnReplies", self.insert_on_replies, json::Presence::Defaulted);
    field("insertOnForwards", self.insert_on_forwards, json::Presence::Defaulted);
    field("graphic", self.graphic);
  }
};

struct DavSettings {
  bool enabled = false;
  std::string base_url;

  bool operator==(const DavSettings&) const = default;

  static void fields(auto& self, auto&& field) {
    field("enabled", self.enabled, json::Presence::Defaulted);
    field("baseUrl", self.base_url, json::Presence::Defaulted);
  }
};

/// An account as the user enters it.
struct NewAccount {
  std::string display_name;
  std::string email;
  ImapSettings imap;
  /// Consultation mode: nothing is changed on the server.
  bool read_only = false;
  std::optional<SmtpSettings> smtp;
  SignatureConfig signature;
  DavSettings caldav;
  DavSettings carddav;

  bool operator==(const NewAccount&) const = default;

  static void fields(auto& self, auto&& field) {
    field("displayName", self.display_name);
    field("email", self.email);
    field("imap", self.imap);
    field("readOnly", self.read_only, json::Presence::Defaulted);
    field("smtp", self.smtp);
    field("signature", self.signature, json::Presence::Defaulted);
    field("caldav", self.caldav, json::Presence::Defaulted);
    field("carddav", self.carddav, json::Presence::Defaulted);
  }
};

struct AccountConfig : NewAccount {
  std::string id;

  bool operator==(const AccountConfig&) const = default;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    NewAccount::fields(self, field);
  }
};

}  // namespace velmor
