/*
 * Runs the drive program as a separate process on a fresh profile: each input line is a call, each
 * output line its reply under the same id, be it a number or a string, and the end of the input
 * ends the program.
 */
#include "support/matchers.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

TEST(Drive, AnswersEachLineUnderItsIdAndEndsWithItsInput) {
  const TempDir profile;
  // The call with 9999 nested lists must fail alone, with its id kept and the next lines still
  // answered. 3.0 must reach the decoder as a floating point, not as 3.
  const std::string input = R"({"id":1,"window":"main","command":"engine_status","args":{}}
{"id":"b","window":"compose-1-1","command":"engine_status","args":{}}
{"id":3,"window":"main","command":"engine_status","args":)" +
                            std::string(9999, '[') + std::string(9999, ']') + R"(}
{"id":4,"window":"main","command":"journal_write","args":{"level":"info","scope":"s","message":"m"}}
{"id":5,"window":"main","command":"rules_save","args":{"rules":3.0}})";

  EXPECT_EQ(run_process({VELMOR_BINARY_DIR "/velmor-drive", profile.path()}, input),
            R"({"id":1,"ok":{"version":"1.0.1","accounts":0}}
{"id":"b","error":"Command engine_status not allowed by ACL"}
{"id":3,"error":"invalid args `args` for command `engine_status`: recursion limit exceeded"}
{"id":4,"ok":null}
{"id":5,"error":"invalid args `rules` for command `rules_save`: invalid type: floating point `3.0`, expected a sequence"}
)");
  EXPECT_THAT(read_file(profile / "logs/velmor.log"), testing::EndsWith(" info [s] m\n"));
}

}  // namespace
}  // namespace velmor::test
