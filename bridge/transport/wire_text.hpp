#pragma once

#include <boost/url/url.hpp>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"

// Checks and conversions for text that arrives from a page over either transport.
namespace velmoria::bridge {

// Visible ASCII, space and tab: what a header value must hold to be read as text.
bool is_visible_ascii(std::string_view text);

// A decimal unsigned 32-bit number; one leading "+" is allowed, nothing else around the digits.
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

// A character of an HTTP token (header names, media types and their parameters).
bool is_token_character(char c);

// An HTTP header name (a token) and an HTTP header value (no control characters but tab).
bool is_header_name(std::string_view name);
bool is_header_value(std::string_view value);

// The text with every "%" that does not start a percent-escape written as "%25".
std::string escape_lone_percents(std::string_view text);

// An absolute URL (a scheme is required). The engine writes some characters that RFC 3986 does
// not allow (such as "|" or "{" in a path or query, or a "%" on its own); those are
// percent-encoded first so that such a page still has a URL.
std::optional<boost::urls::url> parse_absolute_url(std::string_view text);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Deepest nesting of arrays and objects a page may send; deeper input would overflow the stack
// of the code that walks the value.
inline constexpr int json_nesting_limit = 128;

// Parses JSON sent by a page. Errors name the problem and where it is: "... at line L column C".
std::expected<Json, std::string> parse_page_json(std::string_view text);

}  // namespace velmoria::bridge
