#include "bridge/transport/fast_json.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <string>
#include <vector>

namespace velmoria::bridge {
namespace {

using boost::json::error_code;
using boost::json::string_view;

// Builds the project's JSON value straight from the parser's events, so a large string is
// copied once, from the request body into its place in the value. Fractions stop the parse:
// they are left to the careful parser, whose rounding is exact.
class JsonBuilder {
 public:
  static constexpr std::size_t max_array_size = -1;
  static constexpr std::size_t max_object_size = -1;
  static constexpr std::size_t max_string_size = -1;
  static constexpr std::size_t max_key_size = -1;

  Json take() { return std::move(root_); }

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }

  bool on_array_begin(error_code&) { return open(Json::array()); }
  bool on_array_end(std::size_t, error_code&) { return close(); }
  bool on_object_begin(error_code&) { return open(Json::object()); }
  bool on_object_end(std::size_t, error_code&) { return close(); }

  bool on_string_part(string_view part, std::size_t, error_code&) {
    text_.append(part.data(), part.size());
    return true;
  }
  bool on_string(string_view part, std::size_t, error_code&) {
    text_.append(part.data(), part.size());
    std::string text;
    text.swap(text_);
    return place(Json(std::move(text)));
  }
  bool on_key_part(string_view part, std::size_t, error_code&) {
    key_.append(part.data(), part.size());
    return true;
  }
  bool on_key(string_view part, std::size_t, error_code&) {
    key_.append(part.data(), part.size());
    return true;
  }

  bool on_number_part(string_view, error_code&) { return true; }
  // Non-negative integers are unsigned in the project's JSON, as its own parser makes them.
  bool on_int64(std::int64_t number, string_view, error_code&) {
    return number >= 0 ? place(Json(static_cast<std::uint64_t>(number))) : place(Json(number));
  }
  bool on_uint64(std::uint64_t number, string_view, error_code&) { return place(Json(number)); }
  bool on_double(double, string_view, error_code& error) {
    error = boost::json::error::not_number;
    return false;
  }
  bool on_bool(bool value, error_code&) { return place(Json(value)); }
  bool on_null(error_code&) { return place(Json(nullptr)); }
  bool on_comment_part(string_view, error_code&) { return true; }
  bool on_comment(string_view, error_code&) { return true; }

 private:
  // Puts a finished value into the innermost open container, or makes it the document.
  // Returns the slot it went into.
  Json* insert(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      auto& elements = container.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    // A repeated key keeps the last value, as the careful parser does.
    Json& slot = container[key_];
    key_.clear();
    slot = std::move(value);
    return &slot;
  }

  bool place(Json value) {
    insert(std::move(value));
    return true;
  }

  // Containers are filled in place; the pointers stay valid because only the innermost open
  // container grows, and its parents are not touched until it is closed.
  bool open(Json container) {
    open_.push_back(insert(std::move(container)));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Json*> open_;
  std::string text_;
  std::string key_;
};

}  // namespace

std::optional<Json> parse_json_fast(std::string_view text, std::size_t max_depth) {
  boost::json::parse_options options;
  options.max_depth = max_depth;
  boost::json::basic_parser<JsonBuilder> parser(options);
  error_code error;
  const auto used = parser.write_some(false, text.data(), text.size(), error);
  if (error || !parser.done() || used != text.size()) return std::nullopt;
  return parser.handler().take();
}

}  // namespace velmoria::bridge
