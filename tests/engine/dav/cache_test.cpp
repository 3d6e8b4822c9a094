/*
 * Loads a DAV cache from text written by hand, to check what the reader fills in, what it refuses
 * and what a save writes back. The fixture writes the file under the name the engine looks for, so
 * both sides work on the same path.
 */
#include "engine/dav/cache/cache_file.hpp"
#include "engine/file_names.hpp"
#include "support/matchers.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

class DavCacheFile : public testing::Test {
 protected:
  Result<dav::DavCache> load(std::string_view content) {
    write_file(file, content);
    return dav::load_dav_cache(folder.path(), "acc-1");
  }

  TempDir folder;
  // Built from folder, which must therefore be declared before it.
  std::filesystem::path file = folder / cache_file_name("acc-1", "json");
};

TEST_F(DavCacheFile, FillsInWhatIsAbsentAndWritesEveryMember) {
  // The unknown member "later" is dropped on saving. A resource's key is its collection's URL, a
  // line feed and its own URL.
  const auto cache =
      load(R"({"later":[1],"addressBooks":[{"id":"i","accountId":"a","name":"n","url":"u","readOnly":true}],
      "contactResources":{"u\nr":{"collection_url":"u","resource_url":"r","etag":"","body":"é"}}})");
  ASSERT_THAT(dav::save_dav_cache(folder.path(), "acc-1", cache.value()), Succeeds());
  EXPECT_EQ(
      read_file(file),
      R"({"calendars":[],"addressBooks":[{"id":"i","accountId":"a","name":"n","url":"u","readOnly":true,"path":"",)"
      R"("parentId":null,"memberCount":null,"ignoredMembers":0,"unreadableMembers":0,"error":null}],)"
      R"("calendarResources":{},"contactResources":{"u\nr":{"collection_url":"u","resource_url":"r","etag":"",)"
      R"("body":"é"}},"syncedAt":null,"ignored":[]})");
}

TEST_F(DavCacheFile, IsCorruptWhenAnyRecordIs) {
  // One bad record refuses the whole file. The calendar has just the members that suffice for an
  // address book above, and the last resource has no etag.
  for (const char* content : {"", "[]", "{} x", R"({"ignored":[],"ignored":[]})", R"({"calendars":null})",
                              R"({"calendars":[{"id":"i","accountId":"a","name":"n","url":"u","readOnly":true}]})",
                              R"({"calendarResources":{"k":{"collection_url":"u","resource_url":"r","body":""}}})"}) {
    EXPECT_THAT(load(content), FailsWith("dav_cache_corrupt")) << content;
  }
}

}  // namespace
}  // namespace velmor::test
