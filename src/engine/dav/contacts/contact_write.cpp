#include "engine/dav/contacts/contact_write.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/dav/errors.hpp"
#include "engine/errors.hpp"

namespace velmor::dav {
namespace {

using Lines = std::vector<std::string>;

constexpr std::size_t kMaxNameBytes = 256;
constexpr std::size_t kMaxTextBytes = 512;
constexpr std::size_t kMaxNoteBytes = 20'000;
constexpr std::size_t kMaxLabelBytes = 64;
constexpr std::size_t kMaxValues = 50;

bool is_blank(std::string_view text) { return trim(text).empty(); }

bool are_valid(std::span<const DavContactValue> values) {
  return values.size() <= kMaxValues && std::ranges::all_of(values, [](const DavContactValue& each) {
           return each.value.size() <= kMaxTextBytes && each.label.size() <= kMaxLabelBytes &&
                  !any_character(each.value, is_control);
         });
}

/// A parameter cannot be escaped, so only plain words of the label are written.
std::vector<std::string> types_of(const DavContactValue& entry) {
  std::vector<std::string> types;
  for (const std::string_view piece : split(entry.label, ",")) {
    const std::string_view word = trim(piece);
    const bool plain = std::ranges::all_of(word, [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
    if (plain && !word.empty()) types.push_back(ascii_upper(word));
  }
  if (entry.primary && std::ranges::count(types, "PREF") == 0) types.emplace_back("PREF");
  return types;
}

std::string typed_line(std::string_view name, const DavContactValue& entry) {
  const auto types = types_of(entry);
  return text_line(types.empty() ? std::string(name) : fmt::format("{};TYPE={}", name, join(types, ",")), entry.value);
}

struct StoredValue {
  const ContentLine* line;
  DavContactValue shown;
};

std::vector<StoredValue> stored_values(const Properties& card, std::string_view name) {
  std::vector<StoredValue> values;
  for (const ContentLine& line : card) {
    if (auto shown = typed_value(line, name)) values.push_back({&line, *std::move(shown)});
  }
  return values;
}

/// A label is changed on purpose only when it comes with the id of the value that it describes. Under another id it
/// belongs to another entry, and the stored line knows better.
bool is_unchanged(const DavContactValue& shown, const DavContactValue& entry) {
  if (shown.value != trim(entry.value)) return false;
  return shown.id != entry.id || (shown.label == entry.label && shown.primary == entry.primary);
}

/// The entry is that stored value with another value, and the same label and preference.
bool is_new_value_of(const DavContactValue& shown, const DavContactValue& entry) {
  return shown.id == entry.id && shown.label == entry.label && shown.primary == entry.primary;
}

/// Of a stored line's parameters, those that tell how its value is written.
bool is_value_form(std::string_view parameter) {
  parameter = trim(parameter);
  return starts_with_ignoring_case(parameter, "VALUE=") || starts_with_ignoring_case(parameter, "ENCODING=") ||
         starts_with_ignoring_case(parameter, "CHARSET=") || equals_ignoring_case(parameter, "QUOTED-PRINTABLE");
}

/// The stored line with another value and every one of its parameters but those of the value's form: the new value
/// is text, in UTF-8.
std::string line_with_value(const ContentLine& stored, std::string_view value) {
  std::string head(stored.head().substr(0, stored.head().find(';')));
  for (const std::string_view parameter : stored.parameters()) {
    if (!is_value_form(parameter)) head.append(";").append(parameter);
  }
  return text_line(head, trim(value));
}

/// The lines of the entries that have a value; for an unchanged one, its line among `stored`.
Lines typed_property_lines(std::string_view name, std::span<const DavContactValue> entries,
                           std::vector<StoredValue> stored = {}) {
  Lines lines;
  for (const DavContactValue& entry : entries) {
    if (is_blank(entry.value)) continue;
    const auto kept = std::ranges::find_if(stored, [&](const auto& each) { return is_unchanged(each.shown, entry); });
    const auto edited =
        std::ranges::find_if(stored, [&](const auto& each) { return is_new_value_of(each.shown, entry); });
    if (kept != stored.end()) {
      lines.emplace_back(kept->line->text());
      stored.erase(kept);
    } else if (edited != stored.end()) {
      lines.push_back(line_with_value(*edited->line, entry.value));
      stored.erase(edited);
    } else {
      lines.push_back(typed_line(name, entry));
    }
  }
  return lines;
}

Lines text_property_line(std::string_view name, std::string_view value) {
  return is_blank(value) ? Lines{} : Lines{text_line(name, value)};
}

/// Takes from `card` the middle names and honorifics, which the form does not show.
std::string name_line(const DavContactWrite& contact, const Properties& card = {}) {
  const auto stored = name_components(card);
  std::vector<std::string> components(stored.begin(), stored.end());
  if (component_text(stored[0]) != contact.last_name) components[0] = escape_ical_text(contact.last_name);
  if (component_text(stored[1]) != contact.first_name) components[1] = escape_ical_text(contact.first_name);
  return "N:" + join(components, ";");
}

/// Gathers the replacements that turn a stored card into the form's contact.
class CardChanges {
 public:
  explicit CardChanges(const Properties& card) : card_(card) {}

  void set_name(const DavContactWrite& contact) {
    const auto stored = name_components(card_);
    const bool same = component_text(stored[0]) == contact.last_name && component_text(stored[1]) == contact.first_name;
    if (!same || find_property(card_, "N") == nullptr) replace_first("N", {name_line(contact, card_)});
  }

  void set_text(const std::string& name, std::string_view value) {
    if (text_property(card_, name).value_or("") != value) replace_first(name, text_property_line(name, value));
  }

  /// A value of several components is replaced only when what the form shows of it changed.
  void set_structured_text(const std::string& name, std::string_view value) {
    if (structured_text(card_, name).value_or("") != value) replace_first(name, text_property_line(name, value));
  }

  void set_values(const std::string& name, std::span<const DavContactValue> entries) {
    const auto stored = stored_values(card_, name);
    Lines lines = typed_property_lines(name, entries, stored);
    const auto same_line = [](const std::string& line, const StoredValue& value) { return line == value.line->text(); };
    if (!std::ranges::equal(lines, stored, same_line)) replacements_[name] = std::move(lines);
  }

  [[nodiscard]] const PropertyReplacements& replacements() const { return replacements_; }

 private:
  /// The form shows only the first line of these properties, so the user changed no other.
  void replace_first(const std::string& name, Lines lines) {
    const ContentLine* first = find_property(card_, name);
    for (const ContentLine& line : card_) {
      if (line.is(name) && &line != first) lines.emplace_back(line.text());
    }
    replacements_[name] = std::move(lines);
  }

  Properties card_;
  PropertyReplacements replacements_;
};

/// A card may have none: some phones write one with an address alone, which keeps that form when edited.
bool has_name(const Properties& card) {
  const auto name = name_components(card);
  return !is_blank(text_property(card, "FN").value_or("")) || !is_blank(component_text(name[0])) ||
         !is_blank(component_text(name[1]));
}

EngineError name_needed() { return invalid_configuration("Le nom affiché du contact est obligatoire."); }

}  // namespace

Result<> validate_contact(const DavContactWrite& contact) {
  if (!contact.resource_id && is_blank(contact.display_name)) return fail(name_needed());
  const bool valid = contact.display_name.size() <= kMaxTextBytes && contact.first_name.size() <= kMaxNameBytes &&
                     contact.last_name.size() <= kMaxNameBytes && contact.organization.size() <= kMaxTextBytes &&
                     contact.title.size() <= kMaxTextBytes && contact.note.size() <= kMaxNoteBytes &&
                     are_valid(contact.emails) && are_valid(contact.phones);
  if (!valid) return fail(invalid_configuration("Les informations du contact sont invalides ou trop longues."));
  return {};
}

std::string vcard_properties(std::string_view uid, const DavContactWrite& contact) {
  Lines lines{"BEGIN:VCARD", "VERSION:3.0", fmt::format("UID:{}", uid), name_line(contact),
              text_line("FN", contact.display_name)};
  const auto append = [&](const Lines& more) { lines.insert(lines.end(), more.begin(), more.end()); };
  append(text_property_line("ORG", contact.organization));
  append(text_property_line("TITLE", contact.title));
  append(typed_property_lines("EMAIL", contact.emails));
  append(typed_property_lines("TEL", contact.phones));
  append(text_property_line("NOTE", contact.note));
  lines.emplace_back("END:VCARD");
  return fold_content_lines(lines);
}

Result<std::string> merge_vcard(std::string_view stored, const DavContactWrite& contact) {
  ContentObject object(stored);
  const auto cards = object.components("VCARD");
  if (cards.empty()) return fail(dav_conflict());

  if (is_blank(contact.display_name) && has_name(cards.front().properties)) return fail(name_needed());

  CardChanges changes(cards.front().properties);
  changes.set_name(contact);
  changes.set_text("FN", contact.display_name);
  changes.set_structured_text("ORG", contact.organization);
  changes.set_text("TITLE", contact.title);
  changes.set_text("NOTE", contact.note);
  changes.set_values("EMAIL", contact.emails);
  changes.set_values("TEL", contact.phones);
  object.replace_component(cards.front(), changes.replacements());
  return object.folded();
}

}  // namespace velmor::dav
