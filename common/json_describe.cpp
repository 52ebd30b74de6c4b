/*
 * Writes the words a decoding error uses for a JSON value it found, based on the value's type and,
 * for scalars, on the value itself, and joins them into "invalid type: ..., expected ..."
 * messages.
 */
#include "common/json_describe.hpp"

#include <charconv>

namespace velmoria {
namespace {

// Shortest text that reads back to the same double, with a ".0" on whole numbers.
std::string float_text(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // If to_chars reports an error, the text is left empty.
  std::string text(buffer, ec == std::errc{} ? end : buffer);
  // 3 becomes "3.0", while "1e+20", "inf" and "nan" are left as they are because they contain e or
  // n.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case Json::value_t::string:
      // The string is written out again as JSON, so quotes and escapes appear: a"b is shown as
      // "a\"b".
      return "string " + Json(value.get<std::string>()).dump();
    case Json::value_t::array:
    // Arrays and binary values both read as "sequence".
    case Json::value_t::binary:
      return "sequence";
    case Json::value_t::object:
      return "map";
    case Json::value_t::discarded:
      // A discarded value falls through to the generic "value".
      break;
  }
  return "value";
}

std::string invalid_type_text(const Json& found, std::string_view expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

}  // namespace velmoria
