#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/dav/calendar/occurrences.hpp"

/// Calendar objects and cards for the tests, with "|" standing for the end of a line.
namespace velmor::test {

using Texts = std::vector<std::string>;

inline std::string crlf(std::string_view lines) { return replace_all(lines, "|", "\r\n") + "\r\n"; }

inline std::string vevent(std::string_view lines, std::string_view uid = "u") {
  return crlf(fmt::format("BEGIN:VEVENT|UID:{}|{}|END:VEVENT", uid, lines));
}

inline std::string vcalendar(const std::string& events) {
  return crlf("BEGIN:VCALENDAR|VERSION:2.0|PRODID:test") + events + crlf("END:VCALENDAR");
}

inline std::string vcard(std::string_view lines) {
  return crlf(fmt::format("BEGIN:VCARD|VERSION:3.0|{}|END:VCARD", lines));
}

/// As phones export a card: bare types, and values in quoted-printable, whose "=" at the end of a line goes on.
inline const std::string kVersionTwoCard = crlf(
    "BEGIN:VCARD|VERSION:2.1|N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Mu=C3=B1oz;Jos=C3=A9;;;|"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=91=20=C3=91=|=20=C3=91|TEL;HOME:234567|TEL;WORK;VOICE:345678|"
    "ADR;WORK:;;1 rue de la Paix;Paris;;75002;France|EMAIL;INTERNET;PREF:jose@x.fr|"
    "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:" +
    std::string(40, 'a') + "=E9t=E9=0D=0A" + std::string(80, 'b') + "|END:VCARD");

/// Folded at 75 octets, an event at midnight UTC on 1 January 2025 whose RDATE adds `count` dates a minute apart.
inline std::string every_minute(int count) {
  std::string line = "RDATE:";
  line.reserve(line.size() + count * 17);
  const Seconds midnight{std::chrono::seconds(1'735'689'600)};
  for (int minute = 1; minute <= count; ++minute) {
    line.append(minute == 1 ? "" : ",").append(dav::dav_utc_stamp(midnight + std::chrono::minutes(minute)));
  }
  return crlf(
             "BEGIN:VCALENDAR|VERSION:2.0|PRODID:test|BEGIN:VEVENT|UID:minutes|DTSTART:20250101T000000Z|"
             "DURATION:PT1M|SUMMARY:Chaque minute") +
         dav::fold_content_lines(std::vector{line}) + crlf("END:VEVENT|END:VCALENDAR");
}

inline dav::Zone paris() { return dav::find_zone("Europe/Paris").value(); }

/// What a machine in Paris shows between two UTC midnights.
inline std::vector<dav::EventOccurrence> expand(const std::string& body, const std::string& from,
                                                const std::string& to) {
  const dav::Window window{parse_rfc3339(from + "T00:00:00Z").value(), parse_rfc3339(to + "T00:00:00Z").value()};
  return dav::expand_calendar_events({"https://dav.test/c/", "https://dav.test/c/e.ics", "\"1\"", body}, "acc-1",
                                     {.id = "cal", .name = "Travail", .shared = true}, window, paris());
}

inline Texts starts(const std::string& body, const std::string& from, const std::string& to) {
  Texts found;
  for (const auto& occurrence : expand(body, from, to)) found.push_back(occurrence.occurrence_start);
  std::ranges::sort(found);
  return found;
}

}  // namespace velmor::test
