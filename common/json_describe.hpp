#pragma once

#include <string>
#include <string_view>

#include "common/json.hpp"

namespace velmoria {

// How a decoding error names the value it found: `string "abc"`, `integer `5``,
// `floating point `1.5``, `boolean `true``, `null`, `sequence`, `map`.
std::string describe_json_value(const Json& value);

// "invalid type: <found>, expected <expected>", the text every typed reader uses.
std::string invalid_type_text(const Json& found, std::string_view expected);

}  // namespace velmoria
