#pragma once

#include <string_view>

namespace velmor {

constexpr std::string_view kProductName = "Velmor";
constexpr std::string_view kVersion = "1.0.1";

/// Names the data and log folders, the passwords' service and the single-instance channel: it must never change.
constexpr std::string_view kApplicationIdentifier = "fr.velmor.desktop";

}  // namespace velmor
