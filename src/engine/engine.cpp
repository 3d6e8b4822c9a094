/*
 * Wires the engine's areas together and stops their tasks at the end.
 */
#include "engine/engine.hpp"

#include <functional>
#include <utility>

#include "engine/mail_changed.hpp"

namespace velmor {

// Members are built in the header's order, whatever the order here. Later initializers read the
// members, since `data_root`, `tls_config` and `clocks` have been moved out of `setup`. `tasks`
// comes early because several areas take its stop token.
Engine::Engine(EngineSetup setup)
    : data_root(std::move(setup.data_root)),
      journal(setup.journal),
      desktop(setup.desktop),
      tls_config(std::move(setup.tls_config)),
      clocks(std::move(setup.clocks)),
      events(desktop),
      accounts(data_root),
      credentials(setup.secrets, tasks.stop_token()),
      logins(accounts, credentials),
      dav_store(data_root, {accounts, logins, journal, tls_config, clocks, tasks.stop_token()}),
      imap_pool(accounts, logins, {.tls = tls_config, .stop = tasks.stop_token()}),
      mail_cache(data_root, clocks),
      folder_sync(imap_pool, mail_cache),
      mail_actions(accounts, imap_pool, mail_cache),
      drafts(data_root, journal, events, clocks),
      mail_sender(accounts, credentials, logins, imap_pool, {.tls = tls_config, .stop = tasks.stop_token()}, clocks),
      rules(data_root, journal, clocks),
      rule_services{accounts, imap_pool, mail_actions, rules, journal, clocks},
      automatic_rules(rule_services),
      rule_jobs(rule_services, automatic_rules, events, tasks),
      mail_watch(accounts, logins,
                 {.tls = tls_config,
                  .mail_changed = std::bind_front(mail_changed_callback, std::ref(*this)),
                  .clocks = clocks}) {}

// Members are destroyed after this body, last declared first, so waiting in the pool's own
// destructor would come after the areas below it were gone.
Engine::~Engine() { tasks.shut_down(); }

}  // namespace velmor
