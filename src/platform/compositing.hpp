#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

namespace velmor::platform {

/// How the web views draw their pages.
enum class Compositing {
  /// The engine's own choice: layers composited by the GPU.
  EngineDefault,
  /// Everything painted into one surface, as with no GPU at all.
  Never,
};

/// The names under which Mesa's renderers that run on the processor report themselves.
inline constexpr std::array<std::string_view, 4> kSoftwareRenderers{"llvmpipe", "softpipe", "swrast",
                                                                    "software rasterizer"};

/// Compositing on a renderer that runs on the processor costs more than painting the page in one piece, with nothing
/// to show for it; so does having no working GL at all. `renderer` is the GL renderer's name, as the driver gives it.
inline Compositing compositing_for(std::optional<std::string_view> renderer) {
  if (!renderer || renderer->empty()) return Compositing::Never;
  const auto lower = [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); };
  const auto names = [&](std::string_view software) {
    return std::ranges::search(*renderer, software, {}, lower, {}).begin() != renderer->end();
  };
  return std::ranges::any_of(kSoftwareRenderers, names) ? Compositing::Never : Compositing::EngineDefault;
}

}  // namespace velmor::platform
