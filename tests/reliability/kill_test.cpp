#include <array>
#include <chrono>
#include <list>
#include <random>
#include <thread>

#include "reliability/run_size.hpp"
#include "reliability/saves.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Writes one version after another, until the program has ended.
class Writer {
 public:
  Writer(const Save& save, Driver& program, int stored)
      : acknowledged_(stored), thread_([this, &save, &program] { write(save, program); }) {}

  /// Waits for the end of the first write, and tells how long it took.
  Clock::duration first_write() { return first_write_.get_future().get(); }

  int last_acknowledged() {
    thread_.join();
    return acknowledged_;
  }

 private:
  void write(const Save& save, Driver& program) {
    const auto start = Clock::now();
    Reply reply = save.write(program, acknowledged_ + 1);
    first_write_.set_value(Clock::now() - start);
    while (reply) reply = save.write(program, ++acknowledged_ + 1);
    EXPECT_THAT(reply, FailsWith(Driver::kEnded)) << save.name;
  }

  int acknowledged_;
  std::promise<Clock::duration> first_write_;
  std::jthread thread_;
};

/// Another client of the same mailbox, as a phone is: it flags, labels and removes old messages of the inbox, one a
/// moment, while the program writes.
class Phone {
 public:
  Phone(const Servers& servers, std::mt19937& chance)
      : client_(servers), chance_(chance), thread_([this](const std::stop_token& stop) { use(stop); }) {}

 private:
  void use(const std::stop_token& stop) {
    static constexpr std::array kChanges{"+FLAGS (\\Flagged)", "-FLAGS (\\Flagged)", "+FLAGS (Rouge)", "-FLAGS (Rouge)",
                                         "+FLAGS (\\Seen)"};
    client_.search("INBOX");
    while (!stop.stop_requested()) {
      // Among the messages that the inbox held from the start, which no version names.
      const auto uid = std::uniform_int_distribution<std::uint32_t>(1, 500)(chance_);
      const auto change = std::uniform_int_distribution<std::size_t>(0, kChanges.size())(chance_);
      if (change == kChanges.size()) {
        client_.command(fmt::format("UID STORE {} +FLAGS.SILENT (\\Deleted)", uid));
        client_.command(fmt::format("UID EXPUNGE {}", uid));
      } else {
        client_.command(fmt::format("UID STORE {} {}", uid, kChanges.at(change)));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  ImapClient client_;
  std::mt19937 chance_;
  std::jthread thread_;
};

class Kill : public SavesFixture {
 protected:
  /// Kills the program a random way into a write of that kind, while all the others go on too, and another client.
  void kill_while_writing(Driver& program, std::size_t aimed_at) {
    const Phone phone(servers, chance);
    std::list<Writer> writers;
    for (std::size_t kind = 0; kind < saves.size(); ++kind) writers.emplace_back(saves[kind], program, versions[kind]);
    const Clock::duration one_write = std::next(writers.begin(), aimed_at)->first_write();
    std::this_thread::sleep_for(one_write * std::uniform_real_distribution(0.0, 1.0)(chance));
    program.kill();
    std::ranges::transform(writers, versions.begin(), &Writer::last_acknowledged);
  }

  /// Also the files that the program would silently start afresh.
  void expect_whole_files() const {
    for (const auto& file : fs::recursive_directory_iterator(profile / "data")) {
      EXPECT_TRUE(file.path().extension() != ".json" || Json::accept(read_file(file))) << file;
    }
  }

  void expect_acknowledged_or_next(Driver& program) {
    for (std::size_t kind = 0; kind < saves.size(); ++kind) {
      const int acknowledged = std::exchange(versions[kind], saves[kind].read(program));
      EXPECT_THAT(versions[kind], testing::AnyOf(acknowledged, acknowledged + 1)) << saves[kind].name;
    }
  }

  [[nodiscard]] bool has_temporary_newer_than(fs::file_time_type instant) const {
    return std::ranges::any_of(fs::recursive_directory_iterator(profile / "data"), [&](const auto& file) {
      return file.path().extension() == ".tmp" && file.last_write_time() >= instant;
    });
  }

  std::vector<int> versions = std::vector(saves.size(), 0);
  std::mt19937 chance{std::random_device{}()};
};

TEST_F(Kill, LeavesEachFileOldOrNewAndKeepsEveryAcknowledgedSave) {
  std::optional<Driver> program(profile.path());
  fill_profile(*program);
  const int kills = run_size("VELMOR_KILLS", 10);
  int inside_a_write = 0;

  for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
    SCOPED_TRACE(fmt::format("kill {}", kill + 1));
    const auto start = fs::file_time_type::clock::now();
    kill_while_writing(*program, kill % saves.size());
    inside_a_write += has_temporary_newer_than(start) ? 1 : 0;
    expect_whole_files();
    program.emplace(profile.path());
    expect_acknowledged_or_next(*program);
    log_in(*program);
    for (const Save& save : saves) save.check_with_server(*program);
  }
  fmt::print("{} of {} kills fell inside a write; versions reached: {}\n", inside_a_write, kills,
             fmt::join(versions, ", "));
}

}  // namespace
}  // namespace velmor::test
