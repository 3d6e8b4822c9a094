// velmor-embed FOLDER OUTPUT QUALITY: writes the C++ source of `embedded_assets()` from the built interface in FOLDER,
// compressed at that brotli quality (0 to 11).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/base64.hpp"
#include "base/digest.hpp"
#include "base/text.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;

constexpr int kWindowBits = 22;

// A fmt format string: doubled braces come out single, so `{{{}}}` is a braced list around one
// argument, first the assets and then the script hashes.
constexpr std::string_view kSource = R"(#include "app/assets.hpp"

velmor::AssetTable velmor::embedded_assets() {{
  using namespace std::string_view_literals;
  static constexpr EmbeddedAsset kAssets[]{{{}}};
  static constexpr std::string_view kScriptHashes[]{{{}}};
  return {{kAssets, kScriptHashes}};
}}
)";

std::string compress(std::string_view content, int quality) {
  std::string stream(BrotliEncoderMaxCompressedSize(content.size()), '\0');
  // Goes in as the room available and comes back as the length written, which the resize below
  // cuts the buffer to.
  std::size_t size = stream.size();
  // It fails only for want of room, and it has the most that it can need.
  BrotliEncoderCompress(quality, kWindowBits, BROTLI_MODE_GENERIC, content.size(),
                        reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                        reinterpret_cast<std::uint8_t*>(stream.data()));
  stream.resize(size);
  return stream;
}

/// A string literal compiles many times faster than a list of numbers.
std::string literal_of(std::string_view bytes) {
  std::string literal = "\"";
  // Bytes 0x0A 0xC3 become `\12\303`. A short octal escape can't swallow what follows, since that
  // is a backslash or the closing quote. The cast keeps bytes above 127 from turning negative.
  for (const char byte : bytes) fmt::format_to(std::back_inserter(literal), "\\{:o}", static_cast<unsigned char>(byte));
  // The sv suffix carries the length, so zero bytes inside the data don't end it early.
  return literal + "\"sv";
}

// The last field is the size before compression.
std::string entry_of(const std::string& path, const std::string& content, int quality) {
  return fmt::format("{{{}, {}, {}}}", literal_of(path), literal_of(compress(content, quality)), content.size());
}

// Directory iteration has no set order; the sorted set gives the generated table a stable one.
std::set<fs::path> files_under(const fs::path& folder) {
  std::set<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path());
  }
  return files;
}

std::string source_for(const fs::path& folder, int quality) {
  std::vector<std::future<std::string>> compressing;
  std::set<std::string> script_hashes;
  for (const fs::path& file : files_under(folder)) {
    std::string content(fs::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(content.data(), std::ssize(content));
    if (file.extension() == ".js" || file.extension() == ".mjs") {
      // Hashes the uncompressed script, and must come before content is moved into the task below.
      // Identical scripts share one entry in the set.
      script_hashes.insert(fmt::format("\"'sha256-{}'\"", encode_base64(sha256(content))));
    }
    // FOLDER/js/app.js becomes /js/app.js, with forward slashes on any platform.
    const std::string path = "/" + file.lexically_relative(folder).generic_string();
    compressing.push_back(std::async(std::launch::async, entry_of, path, std::move(content), quality));
  }
  std::vector<std::string> entries;
  entries.reserve(compressing.size());
  // Collected in launch order, whichever task finishes first, so entries stay sorted by path. An
  // exception from a task is rethrown here.
  for (auto& entry : compressing) entries.push_back(entry.get());
  return fmt::format(kSource, fmt::join(entries, ",\n"), fmt::join(script_hashes, ",\n"));
}

}  // namespace
}  // namespace velmor

int main(int count, char** values) {
  const std::span arguments(values, static_cast<std::size_t>(count));
  const auto quality = count == 4 ? velmor::parse_integer<int>(arguments[3]) : std::nullopt;
  // Quality is empty unless there are exactly three arguments, so the short circuit keeps
  // arguments[1] from being read when absent.
  if (!quality || !std::filesystem::exists(std::filesystem::path(arguments[1]) / "index.html")) {
    fmt::print(stderr, "usage: velmor-embed FOLDER OUTPUT QUALITY, where FOLDER holds index.html\n");
    return EXIT_FAILURE;
  }
  std::ofstream output(arguments[2]);
  output << velmor::source_for(arguments[1], *quality) << std::flush;
  // The flush above comes first so that a failed write shows in the exit code.
  return output ? EXIT_SUCCESS : EXIT_FAILURE;
}
