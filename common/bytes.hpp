#pragma once

#include <cstdint>
#include <vector>

namespace velmoria {

using Bytes = std::vector<std::uint8_t>;

}  // namespace velmoria
