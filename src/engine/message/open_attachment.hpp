#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/desktop.hpp"

namespace velmor {

struct OpenedAttachment {
  /// Within the Downloads folder.
  std::string file_name;
  /// False when the file was only shown in its folder.
  bool opened = false;

  static void fields(auto& self, auto&& field) {
    field("fileName", self.file_name);
    field("opened", self.opened);
  }
};

/// Saves the attachment at `index` of a raw message in Downloads, under a name that overwrites nothing. An everyday
/// document or image is then opened; any other file, which might run, is only shown. Fails with `not_found` or
/// `storage`.
Result<OpenedAttachment> open_attachment(platform::Desktop& desktop, std::string_view raw, std::size_t index);

}  // namespace velmor
