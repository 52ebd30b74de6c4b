#pragma once

#include <expected>
#include <string>

#include "bridge/invoke_message.hpp"
#include "bridge/transport/scheme_request.hpp"

namespace velmoria::bridge {

// Decodes a POST to the `ipc` scheme into an invoke message. The checks run in a fixed order
// (command, content type, invoke key, Origin, callback id, error id, body) and the first that
// fails gives the error text the page receives.
std::expected<InvokeMessage, std::string> parse_scheme_request(const SchemeRequest& request);

}  // namespace velmoria::bridge
