#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/json.hpp"

namespace velmoria::bridge {

// Parses large page JSON quickly. Answers nothing when the text is not plain valid JSON within
// `max_depth` levels or holds a fraction, so that the careful parser decides (and words the error).
std::optional<Json> parse_json_fast(std::string_view text, std::size_t max_depth);

}  // namespace velmoria::bridge
