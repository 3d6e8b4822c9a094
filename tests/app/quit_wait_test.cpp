/*
 * Measures how long a quit waits for a running job, on a simulated clock: each wait only adds its
 * period to a counter, so ten seconds pass at once.
 */
#include "app/quit_wait.hpp"

#include <gmock/gmock.h>

#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;

std::chrono::milliseconds time_given_to_a_job_that_needs(std::chrono::milliseconds needed, const TempDir& logs) {
  Journal journal(logs.path());
  std::chrono::milliseconds elapsed{};
  const auto wait = [&](std::chrono::milliseconds period) {
    elapsed += period;
    return true;
  };
  QuitWait{[&] { return elapsed < needed; }, wait, journal}.run();
  return elapsed;
}

TEST(QuitWait, EndsWhenTheJobStopsOrAfterTenSeconds) {
  const TempDir logs;
  // A job of 250 ms ends between two polls and is noticed at 300 ms. Nothing is journaled for it,
  // so the file does not exist yet.
  EXPECT_EQ(time_given_to_a_job_that_needs(250ms, logs), 300ms);
  EXPECT_FALSE(std::filesystem::exists(logs / "velmor.log"));
  EXPECT_EQ(time_given_to_a_job_that_needs(1h, logs), 10s);
  EXPECT_THAT(read_file(logs / "velmor.log"), testing::HasSubstr("warn [rules] fermeture : traitement manuel non"));
}

}  // namespace
}  // namespace velmor::test
