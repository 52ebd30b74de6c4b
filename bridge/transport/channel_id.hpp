#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "common/json.hpp"

namespace velmoria::bridge {

// How a page names a channel in a command argument: this prefix and a callback id in decimal.
inline constexpr std::string_view channel_prefix = "__CHANNEL__:";

// The callback id of a channel string. Fails with "invalid channel string" (no prefix or nothing
// after it) or "invalid channel ID" (not a decimal unsigned 32-bit number, one "+" allowed).
std::expected<std::uint32_t, std::string> parse_channel_id(std::string_view text);

// A channel command argument as a converter reads it: a string that parse_channel_id accepts.
// The errors are the converter messages that the invalid-arguments error carries.
std::expected<std::uint32_t, std::string> channel_id_from_argument(const Json& value);

}  // namespace velmoria::bridge
