/*
 * Builds the shared errors of the DAV code: a fixed message for edit conflicts, and one code for
 * protocol failures with the caller's wording.
 */
#include "engine/dav/errors.hpp"

#include <utility>

namespace velmor::dav {

EngineError dav_conflict() {
  return {"dav_conflict",
          "Cette fiche a été modifiée sur le serveur depuis sa dernière synchronisation. Rechargez les données avant "
          "de réessayer."};
}

EngineError dav_protocol(std::string message) { return {"dav_protocol", std::move(message)}; }

}  // namespace velmor::dav
