#pragma once

#include <string_view>

#include "support/process.hpp"
#include "support/test_program.hpp"

namespace velmor::test {

/// What a parser that is not ours makes of a message: see read_back.py.
inline Json read_back(std::string_view message) {
  return Json::parse(run_process({"python3", VELMOR_SOURCE_DIR "/tests/engine/send/read_back.py"}, message));
}

}  // namespace velmor::test
