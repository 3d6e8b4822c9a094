#include <csignal>
#include <cstdlib>

#include <gmock/gmock.h>

int main(int count, char** arguments) {
  // A zone with summer time, so that no test passes only because local time is UTC.
  setenv("TZ", "Europe/Paris", 1);  // NOLINT(concurrency-mt-unsafe): there is no other thread yet.
  (void)std::signal(SIGPIPE, SIG_IGN);
  testing::InitGoogleMock(&count, arguments);
  return RUN_ALL_TESTS();
}
