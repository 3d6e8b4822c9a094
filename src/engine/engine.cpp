#include "engine/engine.hpp"

#include <utility>

namespace velmor {

Engine::Engine(EngineSetup setup)
    : data_root(std::move(setup.data_root)),
      journal(setup.journal),
      desktop(setup.desktop),
      tls_config(std::move(setup.tls_config)),
      clocks(std::move(setup.clocks)),
      events(desktop),
      accounts(data_root),
      credentials(setup.secrets, tasks.stop_token()) {}

Engine::~Engine() { tasks.shut_down(); }

}  // namespace velmor
