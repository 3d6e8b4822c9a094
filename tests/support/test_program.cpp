/*
 * Runs the engine and dispatcher inside the test process and lets tests call commands and watch
 * events. A call goes from `ok` or `call` through `start` to `start_raw`, and the dispatcher's
 * answer comes back through a callback that fulfils a future. Events take another path: the
 * headless desktop passes them to `record_event`, which stores them under `events_lock_` and wakes
 * `wait_for_event`.
 */
#include "support/test_program.hpp"

#include <stdexcept>
#include <utility>

#include "commands/permissions.hpp"
#include "support/certificates.hpp"

namespace velmor::test {
namespace {

// Counted anew for each payload examined, so it bounds the silence between events and not the
// whole wait.
constexpr std::chrono::seconds kEventPatience(60);

Reply to_reply(const Answer& answer) {
  return answer ? Reply(std::in_place, Json::parse(*answer)) : failed_reply(Json::parse(answer.error().json));
}

}  // namespace

Reply failed_reply(const Json& error) {
  if (error.is_string()) return Reply(std::unexpect, Failure{{}, error.get<std::string>()});
  return Reply(std::unexpect, Failure{{error.at("code").get<std::string>()}, error.at("message").get<std::string>()});
}

Json result_of(const std::string& command, Reply reply) {
  if (!reply) throw std::runtime_error(command + " failed: " + reply.error().code.value + ": " + reply.error().message);
  return *std::move(reply);
}

std::string window_for(std::string_view command) {
  return std::string(is_allowed(kMainWindowLabel, command) ? kMainWindowLabel : "compose-1");
}

TestProgram::TestProgram(ProgramOptions options)
    : options_(std::move(options)),
      journal_(profile_ / "logs"),
      desktop_(downloads(), std::bind_front(&TestProgram::record_event, this)) {
  restart();
}

void TestProgram::restart() {
  // The dispatcher is built on the engine, so it goes first, and the old engine ends before
  // another opens the same data.
  dispatcher_.reset();
  engine_.reset();
  engine_.emplace(EngineSetup{
      .data_root = data(),
      .journal = journal_,
      .desktop = options_.desktop != nullptr ? *options_.desktop : desktop_,
      .secrets = options_.secrets != nullptr ? *options_.secrets : secrets_,
      .tls_config = trusted_tls(),
      .clocks = options_.clocks,
  });
  dispatcher_.emplace(*engine_);
}

Reply TestProgram::call(const std::string& command, const Json& arguments, CallOptions options) {
  return start(command, arguments, std::move(options)).get();
}

std::future<Reply> TestProgram::start(const std::string& command, const Json& arguments, CallOptions options) {
  return start_raw(command, arguments.dump(), std::move(options));
}

std::future<Reply> TestProgram::start_raw(const std::string& command, std::string arguments, CallOptions options) {
  if (options.window.empty()) options.window = window_for(command);
  // Shared with the answer callback, because this function may return before the answer comes.
  const auto reply = std::make_shared<std::promise<Reply>>();
  auto future = reply->get_future();
  dispatcher_->invoke_handler({
      .window = options.window,
      .command = command,
      .arguments = std::move(arguments),
      .answer = [reply](const Answer& answer) { reply->set_value(to_reply(answer)); },
      .progress =
          [report = std::move(options.on_progress)](std::string_view, const std::string& message) {
            if (report) report(Json::parse(message));
          },
  });
  return future;
}

Json TestProgram::ok(const std::string& command, const Json& arguments, CallOptions options) {
  return result_of(command, call(command, arguments, std::move(options)));
}

std::string TestProgram::seed_account(const NewAccount& account, std::string_view password) {
  const AccountList starting = engine().accounts.accounts_snapshot().value();
  AccountList changed = starting;
  // Numbered from the list's length: with two accounts stored, the next is "acc-3".
  std::string id = "acc-" + std::to_string(starting.size() + 1);
  changed.push_back({account, id});
  // Stored before the account is committed, so the account does not appear without its password.
  engine().credentials.store_password(id, password).value();
  engine().accounts.commit_accounts(starting, std::move(changed)).value();
  return id;
}

std::vector<Json> TestProgram::events(std::string_view name) {
  const std::scoped_lock guard(events_lock_);
  return events_[std::string(name)].payloads;
}

Json TestProgram::wait_for_event(const std::string& name, const std::function<bool(const Json&)>& accepts) {
  std::unique_lock guard(events_lock_);
  // This reference survives the waits, during which the lock is released: a map does not move its
  // entries when others are added.
  Received& received = events_[name];
  while (event_arrived_.wait_for(guard, kEventPatience, [&] { return received.passed < received.payloads.size(); })) {
    // Refused payloads are passed too. If the second of three is accepted, the next wait for this
    // event starts at the third.
    const Json& payload = received.payloads[received.passed++];
    if (!accepts || accepts(payload)) return payload;
  }
  throw std::runtime_error("the event " + name + " did not come");
}

void TestProgram::record_event(std::string_view name, const std::string& payload) {
  const std::scoped_lock guard(events_lock_);
  events_[std::string(name)].payloads.push_back(Json::parse(payload));
  // Waits for different events share this one condition, so all must wake and check their own.
  event_arrived_.notify_all();
}

}  // namespace velmor::test
