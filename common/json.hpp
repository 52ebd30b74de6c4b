#pragma once

#include <nlohmann/json.hpp>

namespace velmoria {

using Json = nlohmann::json;

}  // namespace velmoria
