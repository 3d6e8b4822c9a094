/*
 * Holds the element names, namespaces, media types and file endings of the two protocols as
 * compile-time constants. Code that serves both takes a DavKind, gets its Dialect from dialect_of,
 * and uses these words to write requests and recognise answers.
 */
#pragma once

#include <string_view>

namespace velmor::dav {

enum class DavKind { Calendars, AddressBooks };

/// The words in which CalDAV and CardDAV differ.
struct Dialect {
  std::string_view name;
  std::string_view xml_prefix;
  std::string_view xml_namespace;
  std::string_view home_set;
  std::string_view multiget;
  std::string_view data_element;
  // In capitals, because holds_object raises only the text it searches.
  std::string_view begin_line;
  std::string_view content_type;
  // In lower case, because is_card lowers only the path it compares.
  std::string_view extension;
};

constexpr Dialect kCalDav{
    .name = "CalDAV",
    .xml_prefix = "c",
    .xml_namespace = "urn:ietf:params:xml:ns:caldav",
    .home_set = "calendar-home-set",
    .multiget = "calendar-multiget",
    .data_element = "calendar-data",
    .begin_line = "BEGIN:VCALENDAR",
    .content_type = "text/calendar; charset=utf-8",
    .extension = ".ics",
};

constexpr Dialect kCardDav{
    .name = "CardDAV",
    .xml_prefix = "a",
    .xml_namespace = "urn:ietf:params:xml:ns:carddav",
    .home_set = "addressbook-home-set",
    .multiget = "addressbook-multiget",
    .data_element = "address-data",
    .begin_line = "BEGIN:VCARD",
    .content_type = "text/vcard; charset=utf-8",
    .extension = ".vcf",
};

// Refers to a constant with static storage, so the reference can be kept, as BatchFetch does.
constexpr const Dialect& dialect_of(DavKind kind) { return kind == DavKind::Calendars ? kCalDav : kCardDav; }

constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

}  // namespace velmor::dav
