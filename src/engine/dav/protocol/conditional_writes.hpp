#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/dav/protocol/client.hpp"

/// Writes that go through only while the server holds the version that was read; otherwise `dav_conflict`. An ETag
/// that could not guard the write is a conflict too, and nothing is sent. After a failure of the transport, only the
/// next synchronisation tells whether the server applied the write.
namespace velmor::dav {

/// Without `etag`, the resource must not exist yet. Gives the new ETag, which is empty when the server sent none.
Result<std::string> dav_put_resource(DavClient& client, std::string_view target, std::string body,
                                     std::string_view content_type, const std::optional<std::string>& etag);

/// A resource that is already gone (404 or 410) counts as deleted.
Result<> dav_delete_resource(DavClient& client, std::string_view target, std::string_view etag);

}  // namespace velmor::dav
