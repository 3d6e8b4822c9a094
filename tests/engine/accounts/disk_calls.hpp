#pragma once

#include <string>
#include <vector>

namespace velmor::test {

/// The flushes and renames that this executable asks of the system while one of these lives, in their order:
/// "flush PATH" and "rename FROM TO", with the paths as the system resolves them. The executable defines `fsync`,
/// `fdatasync` and `rename` in front of the C library's, which they then call.
class DiskCalls {
 public:
  DiskCalls();
  DiskCalls(const DiskCalls&) = delete;
  DiskCalls& operator=(const DiskCalls&) = delete;
  ~DiskCalls();

  [[nodiscard]] std::vector<std::string> taken() const;
};

}  // namespace velmor::test
