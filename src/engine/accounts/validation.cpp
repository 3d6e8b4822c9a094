/*
 * Decides whether the settings entered for an account are acceptable, and words the message for
 * the first one that is not. Conditions go through require, which turns a false one into an
 * invalid_configuration failure, and a failure ends the chain of checks. Trimming during a check
 * changes only local views, so the account keeps its surrounding spaces; normalize_smtp_settings
 * is the separate step that removes them from SMTP settings.
 */
#include "engine/accounts/validation.hpp"

#include <utility>

#include <fmt/core.h>

#include "base/base64.hpp"
#include "base/text.hpp"
#include "engine/accounts/signature_image.hpp"
#include "engine/errors.hpp"
#include "net/url.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxHostSize = 253;
constexpr std::size_t kMaxAddressSize = 320;
constexpr std::size_t kMaxFileNameSize = 255;
constexpr std::uint32_t kMaxImagePixelHeight = 12'000;

Result<> require(bool condition, std::string message) {
  if (!condition) return fail(invalid_configuration(std::move(message)));
  return {};
}

// Width, height and pixel width must lie within 1 to 2400, while the pixel height may reach 12000.
// The file name's limit of 255 counts bytes as entered, surrounding spaces included.
bool is_well_described(const GraphicSignature& graphic) {
  return !file_signature(graphic.mime_type).empty() && !trim(graphic.file_name).empty() &&
         graphic.file_name.size() <= kMaxFileNameSize && is_valid_signature_side(graphic.width) &&
         is_valid_signature_side(graphic.height) && is_valid_signature_side(graphic.pixel_width) &&
         graphic.pixel_height >= 1 && graphic.pixel_height <= kMaxImagePixelHeight;
}

bool is_plain_https(const net::Url& url) {
  return url.scheme() == "https" && url.username().empty() && url.password().empty() && !url.query() &&
         !url.fragment() && url.port() != 0;
}

/// `kind` is "IMAP" or "SMTP".
Result<> validate_server_host(std::string_view host, std::string_view kind) {
  host = trim(host);
  // A slash or an at sign means that a URL or an e-mail address was entered in place of a bare
  // host name.
  return require(!host.empty() && host.size() <= kMaxHostSize && !any_character(host, is_white_space) &&
                     host.find_first_of("/@\\") == std::string_view::npos,
                 fmt::format("Adresse du serveur {} invalide.", kind));
}

Result<> check_graphic_signature(const GraphicSignature& graphic) {
  VELMOR_CHECK(require(is_well_described(graphic), "La signature graphique est invalide."));
  // The encoded size is tested first, so oversized text is not decoded. Base64 turns four
  // characters into three bytes: 819200 / 4 * 3 = 614400 bytes, which is 600 * 1024.
  VELMOR_CHECK(require(!graphic.data.empty() && graphic.data.size() <= kMaxSignatureBase64Size,
                       "La signature graphique doit peser au maximum 600 Ko."));
  const auto image = decode_base64(graphic.data);
  if (!image) return fail(invalid_configuration("Les données de la signature graphique sont illisibles."));
  // Any data starts with an empty string, so this test relies on is_well_described having refused
  // the types whose signature is empty.
  return require(image->starts_with(file_signature(graphic.mime_type)),
                 "Le fichier de signature ne correspond pas à une image PNG ou JPEG valide.");
}

/// `label` is "CalDAV" or "CardDAV".
Result<> check_dav_url(const DavSettings& dav, std::string_view label) {
  const auto address = trim(dav.base_url);
  // An empty address is accepted only while the service is off. One that is filled in goes through
  // the checks below either way.
  if (address.empty()) return require(!dav.enabled, fmt::format("Adresse {} manquante.", label));
  const auto url = net::Url::parse(address);
  if (!url) return fail(invalid_configuration(fmt::format("Adresse {} invalide.", label)));
  return require(
      is_plain_https(*url),
      fmt::format("Adresse {} invalide : HTTPS est obligatoire et aucun identifiant ne doit apparaître dans l’URL.",
                  label));
}

}  // namespace

Result<> validate_account(const NewAccount& account) {
  const ImapSettings& imap = account.imap;
  VELMOR_CHECK(validate_server_host(imap.host, "IMAP"));
  if (account.smtp) VELMOR_CHECK(validate_smtp_settings(*account.smtp));
  VELMOR_CHECK(require(imap.port != 0, "Port IMAP invalide."));
  VELMOR_CHECK(
      require(!trim(imap.username).empty() && imap.username.size() <= kMaxAddressSize, "Identifiant manquant."));
  // The address check refuses white space, so surrounding spaces have to go first.
  VELMOR_CHECK(require(is_valid_email_address(trim(account.email)), "Adresse électronique invalide."));
  if (account.signature.graphic) VELMOR_CHECK(check_graphic_signature(*account.signature.graphic));
  return check_dav_urls(account);
}

Result<> validate_smtp_settings(const SmtpSettings& smtp) {
  VELMOR_CHECK(validate_server_host(smtp.host, "SMTP"));
  VELMOR_CHECK(require(smtp.port != 0, "Port SMTP invalide."));
  // A user name made only of spaces counts as missing, but that matters only when SMTP has
  // credentials of its own.
  return require(!smtp.has_own_credentials() || !trim(smtp.username).empty(), "Identifiant SMTP manquant.");
}

Result<> check_dav_urls(const NewAccount& account) {
  VELMOR_CHECK(check_dav_url(account.caldav, "CalDAV"));
  return check_dav_url(account.carddav, "CardDAV");
}

bool is_valid_email_address(std::string_view address) {
  const auto at = address.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  const auto domain = address.substr(at + 1);
  return domain.contains('.') && !domain.starts_with('.') && !domain.ends_with('.') && !domain.contains('@') &&
         address.size() <= kMaxAddressSize && address.find_first_of("\"(),;<>[]") == std::string_view::npos &&
         !any_character(address, [](char32_t c) { return is_white_space(c) || is_control(c); });
}

SmtpSettings normalize_smtp_settings(SmtpSettings smtp) {
  smtp.host = std::string(trim(smtp.host));
  smtp.username = std::string(trim(smtp.username));
  return smtp;
}

}  // namespace velmor
