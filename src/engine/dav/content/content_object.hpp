#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/dav/content/content_line.hpp"

namespace velmor::dav {

/// Lines of an object, in one run or in several: those of a component around its nested components, which are not
/// copied, however many they are.
class Properties {
 public:
  using Run = std::span<const ContentLine>;

  class Iterator {
   public:
    using value_type = ContentLine;
    using difference_type = std::ptrdiff_t;
    using reference = const ContentLine&;
    using pointer = const ContentLine*;
    using iterator_category = std::forward_iterator_tag;

    Iterator() = default;
    Iterator(const std::vector<Run>* runs, std::size_t run) : runs_(runs), run_(run) { skip_empty_runs(); }

    const ContentLine& operator*() const { return (*runs_)[run_][at_]; }
    const ContentLine* operator->() const { return &**this; }
    Iterator& operator++() {
      if (++at_ == (*runs_)[run_].size()) {
        ++run_;
        at_ = 0;
        skip_empty_runs();
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    void skip_empty_runs() {
      while (runs_ != nullptr && run_ < runs_->size() && (*runs_)[run_].empty()) ++run_;
    }

    const std::vector<Run>* runs_ = nullptr;
    std::size_t run_ = 0;
    std::size_t at_ = 0;
  };

  Properties() : Properties(Run{}) {}
  // NOLINTNEXTLINE(google-explicit-constructor): every run of lines is a list of properties.
  Properties(Run lines) : Properties(std::vector{lines}) {}
  explicit Properties(std::vector<Run> runs) : runs_(std::make_shared<const std::vector<Run>>(std::move(runs))) {}

  [[nodiscard]] Iterator begin() const { return {runs_.get(), 0}; }
  [[nodiscard]] Iterator end() const { return {runs_.get(), runs_->size()}; }
  [[nodiscard]] bool empty() const { return begin() == end(); }

 private:
  std::shared_ptr<const std::vector<Run>> runs_;
};

/// The first line of that name in any letter case, or null.
const ContentLine* find_property(const Properties& properties, std::string_view name);
/// Its value, unescaped.
std::optional<std::string> text_property(const Properties& properties, std::string_view name);

/// What stands between a BEGIN line and its END line. It views its object's lines, and lives no longer.
struct Component {
  /// Its own lines, without those of the components nested in it, such as an event's alarms.
  Properties properties;
  /// The index of the line before which a new property goes: RFC 5545 wants them ahead of the nested components.
  std::size_t insertion_index = 0;
};

/// For each upper-case property name, the whole lines that replace it. No line removes the property.
using PropertyReplacements = std::map<std::string, std::vector<std::string>, std::less<>>;

/// A stored iCalendar object or vCard, to read or to edit. Edits show only in `folded`, which gives back every other
/// line as it came, byte for byte but for its line breaks: what other programs wrote survives a save, vCard 2.1's long
/// quoted-printable lines included. The lines are views into this object; the value of a line in quoted-printable, or
/// in a CHARSET other than UTF-8, is the text that it stands for, in UTF-8.
class ContentObject {
 public:
  /// The text must outlive the object, which reads a large event without a copy of it.
  explicit ContentObject(std::string_view text);
  explicit ContentObject(std::string&& text) = delete;
  ContentObject(const ContentObject&) = delete;
  ContentObject& operator=(const ContentObject&) = delete;

  [[nodiscard]] std::span<const ContentLine> lines() const { return lines_; }
  /// The complete components of that kind, such as "VEVENT". One that is not ended before the next begins is left out.
  [[nodiscard]] std::vector<Component> components(std::string_view kind) const;

  void replace_line(const ContentLine& line, std::string replacement);
  /// The new lines of a property go where it first stood, and its other lines are dropped. A new line that spells one
  /// of the property's lines in the component goes back as that line came.
  void replace_component(const Component& component, const PropertyReplacements& replacements);

  /// New lines folded at 75 octets, every line ended with CR LF.
  [[nodiscard]] std::string folded() const;

 private:
  /// A new line, or the index of a line that goes back as it came.
  using Written = std::variant<std::string, std::size_t>;
  using LinesByIndex = std::map<std::size_t, std::vector<Written>>;

  [[nodiscard]] std::vector<ContentLine> read_lines();

  const std::string_view text_;
  const UnfoldedLines unfolded_;
  /// The values of the lines that are not written as they read; they never move.
  std::deque<std::string> decoded_values_;
  const std::vector<ContentLine> lines_;
  LinesByIndex replaced_;
  LinesByIndex inserted_;
};

}  // namespace velmor::dav
