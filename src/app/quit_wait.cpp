/*
 * Polls the job every 100 milliseconds until it no longer blocks the quit, the program stops or
 * the limit passes.
 */
#include "app/quit_wait.hpp"

#include "engine/rules/rules_store.hpp"

namespace velmor {
namespace {

constexpr auto kLimit = std::chrono::seconds(10);
constexpr auto kPollPeriod = std::chrono::milliseconds(100);

}  // namespace

void QuitWait::run() const {
  for (std::chrono::milliseconds waited{}; job_blocks_quit(); waited += kPollPeriod) {
    // Reached only while the job still blocks, so one that finishes during the last wait logs no
    // warning.
    if (waited >= kLimit) {
      journal.write_journal_line(Level::Warn, kRulesScope, "fermeture : traitement manuel non terminé dans le délai");
      return;
    }
    if (!wait(kPollPeriod)) return;
  }
}

}  // namespace velmor
