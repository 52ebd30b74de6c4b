#pragma once

#include <array>
#include <cstdint>

namespace velmoria::app {

// Names the web view's data store: 16 bytes.
using DataStoreIdentifier = std::array<std::uint8_t, 16>;

}  // namespace velmoria::app
