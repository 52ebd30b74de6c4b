#include "bridge/transport/fast_json.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

namespace velmoria::bridge {
namespace {

struct HasFraction {};

// The same value in the project's JSON type. Fractions are left to the careful parser, whose
// rounding is exact.
Json convert(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::null:
      return nullptr;
    case boost::json::kind::bool_:
      return value.get_bool();
    case boost::json::kind::int64: {
      std::int64_t number = value.get_int64();
      // Non-negative integers are unsigned in the project's JSON, as its own parser makes them.
      return number >= 0 ? Json(static_cast<std::uint64_t>(number)) : Json(number);
    }
    case boost::json::kind::uint64:
      return value.get_uint64();
    case boost::json::kind::double_:
      throw HasFraction{};
    case boost::json::kind::string: {
      const auto& text = value.get_string();
      return std::string(text.data(), text.size());
    }
    case boost::json::kind::array: {
      Json array = Json::array();
      auto& elements = array.get_ref<Json::array_t&>();
      elements.reserve(value.get_array().size());
      for (const auto& element : value.get_array()) elements.push_back(convert(element));
      return array;
    }
    case boost::json::kind::object: {
      Json object = Json::object();
      for (const auto& [key, member] : value.get_object()) object[std::string(key)] = convert(member);
      return object;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<Json> parse_json_fast(std::string_view text, std::size_t max_depth) {
  boost::json::parse_options options;
  options.max_depth = max_depth;
  boost::json::error_code error;
  boost::json::value parsed = boost::json::parse(boost::json::string_view(text.data(), text.size()), error, {},
                                                 options);
  if (error) return std::nullopt;
  try {
    return convert(parsed);
  } catch (const HasFraction&) {
    return std::nullopt;
  }
}

}  // namespace velmoria::bridge
