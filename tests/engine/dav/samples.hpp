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

/// Cards of vCard 2.1 whose lines a save must give back as they came, each with a shape that phones write: "|" ends a
/// line with CR LF, "~" with a line feed alone.
inline const Texts kCardLineShapes = [] {
  Texts cards;
  for (const std::string_view lines : {
           // A soft line break at the end of a value, and then an empty line.
           "FN:A|ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=89cole=||NOTE:Fin",
           "FN:B~ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=89cole=~~NOTE:Fin",
           "FN:C|NOTE;ENCODING=QUOTED-PRINTABLE:Fin=||TITLE:Avant",
           // At the end of the card, whose end the value does not swallow.
           "FN:D|NOTE;ENCODING=QUOTED-PRINTABLE:Fin=",
           "FN:E~NOTE;ENCODING=QUOTED-PRINTABLE:Fin=",
           "FN:F|NOTE;ENCODING=QUOTED-PRINTABLE:Fin=|",
           // Before a folded line, and inside a character.
           "FN:G|NOTE;ENCODING=QUOTED-PRINTABLE:ab=| cd|TEL;HOME:1",
           "FN:H|N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=|=89cole;Jean;;;~TEL:2",
           // Photos in base64, with the empty line that ends them and without.
           "FN:I|PHOTO;ENCODING=BASE64;TYPE=JPEG:|  /9j/4AAQSkZJRgABAQ|  AAAQABAAD//2Q==||TEL:3",
           "FN:J~PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ~ AAAQABAAD//2Q==~TEL:4",
           "FN:K|PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ| AAAQABAAD//2Q==|",
           // Bytes of no charset that are not UTF-8, and a number of two types.
           "FN:L|N;ENCODING=QUOTED-PRINTABLE:M=FCller;Hans;;;|TEL;HOME;FAX:5",
       }) {
    const std::string_view name = lines.contains("N;") ? "" : "N:Nom;;;;|";
    cards.push_back(replace_all(crlf(fmt::format("BEGIN:VCARD|VERSION:2.1|{}{}|END:VCARD", name, lines)), "~", "\n"));
  }
  return cards;
}();

/// What a program that writes every line break as CR LF gives back of a text.
inline std::string with_crlf(std::string_view text) {
  std::string lines = replace_all(replace_all(text, "\r\n", "\n"), "\n", "\r\n");
  return lines.ends_with("\r\n") ? lines : lines + "\r\n";
}

/// Folded at 75 octets, an event that begins at `first` and whose RDATE adds `count` dates `step` apart after it, of
/// which EXDATE takes away the first `excluded`.
inline std::string added_dates(Seconds first, std::chrono::seconds step, int count, int excluded = 0) {
  const auto dates = [&](std::string_view name, int how_many) {
    std::string line(name);
    line.reserve(line.size() + how_many * 17);
    for (int number = 1; number <= how_many; ++number) {
      line.append(number == 1 ? ":" : ",").append(dav::dav_utc_stamp(first + number * step));
    }
    return how_many == 0 ? std::string() : dav::fold_content_lines(std::vector{line});
  };
  return crlf(fmt::format("BEGIN:VCALENDAR|VERSION:2.0|PRODID:test|BEGIN:VEVENT|UID:minutes|DTSTART:{}|"
                          "DURATION:PT1M|SUMMARY:Chaque minute",
                          dav::dav_utc_stamp(first))) +
         dates("RDATE", count) + dates("EXDATE", excluded) + crlf("END:VEVENT|END:VCALENDAR");
}

/// An event at midnight UTC on 1 January 2025 whose RDATE adds `count` dates a minute apart.
inline std::string every_minute(int count, int excluded = 0) {
  return added_dates(Seconds{std::chrono::seconds(1'735'689'600)}, std::chrono::minutes(1), count, excluded);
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
