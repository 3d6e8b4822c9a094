#include "platform/compositing.hpp"

#include <gtest/gtest.h>

namespace velmor::test {
namespace {

using platform::Compositing;

TEST(Compositing, NeverCompositesWithoutAGraphicsProcessor) {
  const std::vector<std::pair<std::optional<std::string_view>, Compositing>> cases{
      {std::nullopt, Compositing::Never},
      {"", Compositing::Never},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", Compositing::Never},
      {"softpipe", Compositing::Never},
      {"Mesa DRI swrast", Compositing::Never},
      {"Software Rasterizer", Compositing::Never},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", Compositing::Never},
      {"LLVMPIPE", Compositing::Never},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Compositing::EngineDefault},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", Compositing::EngineDefault},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", Compositing::EngineDefault},
      {"virgl (NVIDIA GeForce GTX 1080)", Compositing::EngineDefault},
      {"SVGA3D; build: RELEASE;  LLVM;", Compositing::EngineDefault},
  };
  for (const auto& [renderer, compositing] : cases) {
    EXPECT_EQ(platform::compositing_for(renderer), compositing) << renderer.value_or("(no GL)");
  }
}

}  // namespace
}  // namespace velmor::test
