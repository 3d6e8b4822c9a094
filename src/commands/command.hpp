#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/json.hpp"
#include "base/result.hpp"

namespace velmor {

struct Engine;

/// The JSON of a command's result, or of its failure: {code, message}, or a text when the call itself was at fault.
using Answer = Result<std::string, json::Text>;

/// The failure of a call that was refused, unknown or malformed.
Answer refuse_call(std::string_view reason);
Answer invalid_argument(std::string_view command, std::string_view key, std::string_view reason);
Answer missing_argument(std::string_view command, std::string_view key);

/// Delivers one progress message to the channel that the page passed as an argument. Both are JSON.
using ProgressSink = std::function<void(std::string_view channel, std::string message)>;

/// What a command is given besides its arguments.
struct Call {
  Engine& engine;
  /// The label of the calling window.
  std::string window;
  ProgressSink progress;
};

/// An argument through which a command reports while it runs.
class ProgressChannel {
 public:
  ProgressChannel() = default;
  ProgressChannel(ProgressSink sink, std::string channel) : sink_(std::move(sink)), channel_(std::move(channel)) {}

  template <typename Message>
  void send(const Message& message) const {
    sink_(channel_, json::write(message));
  }

 private:
  ProgressSink sink_;
  std::string channel_;
};

enum class Mode {
  /// On the windows' thread, in the order of the calls: short locks and small files only.
  Sync,
  /// As a task of its own.
  Async,
};

struct Command {
  Mode mode;
  std::function<Answer(const Call&, json::Value arguments)> run;
};

/// The commands by name. A body is a plain function: it takes the `Call`, then its arguments, of any type that JSON
/// reads, and returns a value, nothing, or a `Result` of either.
///
///     Result<bool> account_remove(const Call& call, const std::string& account_id);
///     table.add("account_remove", Mode::Async, account_remove, "accountId");
///
/// Arguments are decoded in order, and only a `std::optional` may be absent. One that is a `std::string_view` or a
/// `json::Value` is not copied, and lasts until the body returns.
class CommandTable {
 public:
  template <typename Outcome, typename... Arguments, typename... Keys>
  void add(std::string_view name, Mode mode, Outcome (*body)(const Call&, Arguments...), Keys... keys) {
    static_assert(sizeof...(Arguments) == sizeof...(Keys), "each argument needs its key");
    const auto run = [=](const Call& call, json::Value arguments) -> Answer {
      std::tuple<std::decay_t<Arguments>...> values;
      Answer decoded;
      std::apply([&](auto&... value) { (void)(... && (decoded = decode(call, name, arguments, keys, value))); },
                 values);
      if (!decoded) return decoded;
      return std::apply([&](auto&... value) { return answer(body, call, std::move(value)...); }, values);
    };
    commands_.emplace(name, Command{mode, run});
  }

  [[nodiscard]] const Command* find(std::string_view name) const;

 private:
  template <typename T>
  static Answer decode(const Call& call, std::string_view command, json::Value arguments, std::string_view key,
                       T& target) {
    const auto value = arguments.find(key);
    if (!value) return json::detail::kIsOptional<T> ? Answer() : missing_argument(command, key);
    if constexpr (std::is_same_v<T, ProgressChannel>) {
      target = ProgressChannel(call.progress, json::write(*value));
    } else if (const json::Status status = read_json(*value, target); !status) {
      return invalid_argument(command, key, status.error().text);
    }
    return {};
  }

  static Answer to_answer(json::Text text) { return std::move(text.json); }

  template <typename T>
  static Answer to_answer(const T& value) {
    return json::write(value);
  }

  template <typename T>
  static Answer to_answer(Result<T> result) {
    if (!result) return fail(json::Text{json::write(result.error())});
    if constexpr (std::is_void_v<T>) {
      return "null";
    } else {
      return to_answer(*std::move(result));
    }
  }

  template <typename Body, typename... Values>
  static Answer answer(Body body, const Call& call, Values&&... values) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body, const Call&, Values...>>) {
      body(call, std::forward<Values>(values)...);
      return "null";
    } else {
      return to_answer(body(call, std::forward<Values>(values)...));
    }
  }

  std::map<std::string_view, Command> commands_;
};

}  // namespace velmor
