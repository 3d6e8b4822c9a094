#pragma once

#include <cstdlib>
#include <string>

namespace velmor::test {

/// How often a test repeats: a few times in the ordinary run, many when scripts/stress sets the variable.
inline int run_size(const char* variable, int ordinary) {
  const char* size = std::getenv(variable);  // NOLINT(concurrency-mt-unsafe): only main sets a variable.
  return size != nullptr ? std::stoi(size) : ordinary;
}

}  // namespace velmor::test
