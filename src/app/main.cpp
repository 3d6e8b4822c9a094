/*
 * Builds the platform objects and the application, hands control to the window host until it
 * returns, and turns the outcome into the exit code.
 */
#include <chrono>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "app/application.hpp"
#include "app/assets.hpp"
#include "base/identity.hpp"
#include "platform/native.hpp"

namespace velmor {
namespace {

Result<void, std::string> run() {
  // Taken before any other work, so that start-up timing includes the folders and the secret
  // store.
  const auto start_instant = std::chrono::steady_clock::now();
  VELMOR_TRY(const auto folders, platform::prepare_user_folders(kApplicationIdentifier));
  const auto host = platform::make_window_host(folders);
  const auto secrets = platform::make_secret_store(kApplicationIdentifier);
  // Declared after host and secrets, to which it keeps references, so it is destroyed before them.
  Application application({.host = *host,
                           .secrets = *secrets,
                           .folders = folders,
                           .assets = embedded_assets(),
                           .start_instant = start_instant});
  return host->run(application);
}

}  // namespace
}  // namespace velmor

int main() {
  const auto outcome = velmor::run();
  if (outcome) return EXIT_SUCCESS;
  fmt::print(stderr, "échec du démarrage de Velmor : {}\n", outcome.error());
  return EXIT_FAILURE;
}
