#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/reply.hpp"
#include "common/json.hpp"

namespace velmoria::bridge {

// The JSON text of a failure value. A value that cannot be written (a string that is not UTF-8)
// becomes a JSON string naming that problem, so the page still gets its failure.
std::string failure_json_text(const Json& value);

// `window.__VELMO_INTERNALS__.runCallback(<id>, <value>)`, the value being script text.
std::string run_callback_script(std::uint32_t id, std::string_view value);

// The script that hands a reply to the page's callbacks on the message-channel path: success to
// `callback`, failure to `error`.
std::string reply_script(const Reply& reply, std::uint32_t callback, std::uint32_t error);

// A byte string as a JSON array of numbers.
std::string byte_array_text(const Bytes& bytes);

}  // namespace velmoria::bridge
