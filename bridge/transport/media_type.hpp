#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velmoria::bridge {

// A media type as a request's Content-Type header gives it.
struct MediaType {
  std::string text;     // as written, surrounding blanks trimmed
  std::string type;     // lower case
  std::string subtype;  // lower case
  bool has_parameters = false;

  // True only for exactly `type/subtype` without parameters: a parameter such as a character
  // set makes it a different media type.
  bool is(std::string_view essence) const;
};

// Parses `type/subtype` followed by any `; name=value` parameters (value a token or a quoted
// string). Fails with "unknown content type".
std::expected<MediaType, std::string> parse_media_type(std::string_view text);

}  // namespace velmoria::bridge
