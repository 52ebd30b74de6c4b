/*
 * Reads the callback id out of a page's channel string, the prefix followed by a decimal number;
 * for example `__CHANNEL__:42` gives 42.
 */
#include "bridge/transport/channel_id.hpp"

#include "bridge/transport/wire_text.hpp"
#include "common/json_describe.hpp"

namespace velmoria::bridge {

std::expected<std::uint32_t, std::string> parse_channel_id(std::string_view text) {
  // A bare prefix with nothing after it fails here with the string error, before any number is
  // read.
  if (!text.starts_with(channel_prefix) || text.size() == channel_prefix.size()) {
    return std::unexpected(std::string("invalid channel string"));
  }
  const auto id = parse_decimal_u32(text.substr(channel_prefix.size()));
  if (!id) return std::unexpected(std::string("invalid channel ID"));
  return *id;
}

std::expected<std::uint32_t, std::string> channel_id_from_argument(const Json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type_text(value, "a string"));
  const auto& text = value.get_ref<const std::string&>();
  // Any parse failure is reworded into one message that names the expected format.
  if (const auto id = parse_channel_id(text)) return *id;
  return std::unexpected("invalid channel value `" + text + "`, expected a string in the `" +
                         std::string(channel_prefix) + "ID` format");
}

}  // namespace velmoria::bridge
