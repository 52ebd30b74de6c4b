#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "bridge/invoke_message.hpp"

namespace velmoria::bridge {

// Decodes a string posted on the "ipc" message channel. `page_url` is the URL of the document
// that posted it as the engine reports it, never anything the message itself claims.
std::expected<InvokeMessage, std::string> parse_channel_message(std::string_view posted,
                                                                std::string_view page_url);

}  // namespace velmoria::bridge
