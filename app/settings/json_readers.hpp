#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/json.hpp"
#include "common/json_describe.hpp"

// Typed readers for settings values, with the error texts of a standard JSON decoder.
namespace velmoria::app::readers {

template <typename T>
using Read = std::expected<T, std::string>;

Read<bool> read_boolean(const Json& value);
Read<double> read_number(const Json& value);  // any JSON number
Read<std::string> read_string(const Json& value);
Read<std::uint8_t> read_byte(const Json& value);
Read<std::uint32_t> read_unsigned32(const Json& value);

// Null is none; anything else goes to `Reader`.
template <auto Reader>
auto read_optional(const Json& value)
    -> Read<std::optional<typename std::invoke_result_t<decltype(Reader), const Json&>::value_type>> {
  using Value = typename std::invoke_result_t<decltype(Reader), const Json&>::value_type;
  if (value.is_null()) return std::optional<Value>{};
  auto read = Reader(value);
  if (!read) return std::unexpected(std::move(read.error()));
  return std::optional<Value>{std::move(*read)};
}

// "`a`", "`a` or `b`", or "one of `a`, `b`, `c`".
std::string expected_names_text(std::span<const std::string_view> names);

std::string unknown_field_text(std::string_view key, std::span<const std::string_view> names);
std::string unknown_variant_text(std::string_view value, std::span<const std::string_view> names);
std::string missing_field_text(std::string_view name);
std::string invalid_value_text(const Json& found, std::string_view expected);
std::string invalid_length_text(std::size_t length, std::string_view expected);
std::string untagged_mismatch_text(std::string_view type_name);

// A string that must be one of a fixed list of names.
template <typename Enum>
struct VariantName {
  std::string_view name;
  Enum value;
};

template <typename Enum>
Read<Enum> read_variant(const Json& value, std::span<const VariantName<Enum>> variants) {
  if (!value.is_string()) return std::unexpected(invalid_type_text(value, "a string"));
  const auto& text = value.get_ref<const std::string&>();
  for (const auto& variant : variants)
    if (variant.name == text) return variant.value;
  std::vector<std::string_view> names;
  for (const auto& variant : variants) names.push_back(variant.name);
  return std::unexpected(unknown_variant_text(text, names));
}

// The shape of a record read from an object, or from an array of its fields in order.
struct RecordShape {
  std::string_view name;                     // "struct LogicalPosition"
  std::span<const std::string_view> fields;  // in order
  bool accepts_sequence = true;
};

using FieldVisitor = std::function<std::expected<void, std::string>(std::size_t field, const Json& value)>;

// Calls `visit` for every member in turn; unknown member names are refused. An array must hold
// exactly one element per field. Returns which fields were present.
Read<std::vector<bool>> read_record(const Json& value, const RecordShape& shape, const FieldVisitor& visit);

// "missing field" for the first required field that is absent.
std::expected<void, std::string> require_fields(const RecordShape& shape, const std::vector<bool>& present,
                                                std::span<const std::size_t> required);

}  // namespace velmoria::app::readers
