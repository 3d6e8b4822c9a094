/*
 * Drives a velmor-drive process with one line of JSON for each request, and pairs answers with
 * futures by id, in whatever order they come. start files a promise, and read_answers fulfils it.
 * Once the output ends, open and later calls fail with kEnded. calls_lock_ guards the promises,
 * the ids and the ended flag; input_lock_ keeps request lines whole.
 */
#include "support/driver.hpp"

#include <utility>

#include "support/certificates.hpp"
#include "support/servers.hpp"

namespace velmor::test {
namespace {

std::vector<std::string> command_line(const std::filesystem::path& profile, std::vector<std::string> launcher) {
  // The launcher's words come first, so it runs env, which makes the program trust the test
  // authority.
  launcher.insert(launcher.end(), {"env", "SSL_CERT_FILE=" + (certificate_folder() / "ca.pem").string(),
                                   VELMOR_BINARY_DIR "/velmor-drive", profile});
  return launcher;
}

Reply ended() { return Reply(std::unexpect, Failure{{Driver::kEnded}, "the process has ended"}); }

}  // namespace

Driver::Driver(const std::filesystem::path& profile, std::vector<std::string> launcher)
    : process_(command_line(profile, std::move(launcher))) {}

std::future<Reply> Driver::start(const std::string& command, const Json& arguments) {
  std::promise<Reply> reply;
  auto future = reply.get_future();
  std::unique_lock calls(calls_lock_);
  if (ended_) {
    reply.set_value(ended());
    return future;
  }
  const std::size_t call = ++last_call_;
  // Filed before the request is written, so that even an immediate answer finds its promise. The
  // lock is then released, and a blocked write cannot hold up read_answers.
  unanswered_.emplace(call, std::move(reply));
  calls.unlock();

  const Json request{{"id", call}, {"window", window_for(command)}, {"command", command}, {"args", arguments}};
  const std::scoped_lock input(input_lock_);
  process_.write(request.dump() + "\n");
  return future;
}

Json Driver::ok(const std::string& command, const Json& arguments) {
  return result_of(command, call(command, arguments));
}

std::string Driver::add_account(const NewAccount& account) {
  return ok("account_add", {{"account", as_json(account)}, {"password", Servers::kPassword}})["id"];
}

int Driver::quit() {
  process_.close_input();
  return process_.wait();
}

void Driver::read_answers() {
  while (const auto line = process_.read_line()) {
    const Json answer = Json::parse(*line);
    if (!answer.contains("ok") && !answer.contains("error")) continue;
    const std::scoped_lock calls(calls_lock_);
    // Taking the entry out leaves only unanswered calls for the loop at the end, as a promise can
    // be set only once.
    unanswered_.extract(answer["id"].get<std::size_t>())
        .mapped()
        .set_value(answer.contains("ok") ? Reply(std::in_place, answer["ok"]) : failed_reply(answer["error"]));
  }
  const std::scoped_lock calls(calls_lock_);
  ended_ = true;
  for (auto& [call, reply] : unanswered_) reply.set_value(ended());
}

}  // namespace velmor::test
