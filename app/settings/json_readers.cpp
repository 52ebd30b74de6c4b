/*
 * Turns JSON values into typed settings values and reports failures as text worded like a standard
 * JSON decoder's. The scalar readers check the JSON kind and, for integers, the range of the
 * target type. read_record walks an object's members or an array's elements and passes each one to
 * a caller's visitor by field index. It returns a presence mask, which require_fields then checks
 * against the required indices. The text builders share quoted(), so field and variant names
 * appear in backticks.
 */
#include "app/settings/json_readers.hpp"

#include <limits>

namespace velmoria::app::readers {
namespace {

std::string quoted(std::string_view name) { return "`" + std::string(name) + "`"; }

// An integer in [0, maximum]; other integers are out of range, other values the wrong type.
template <typename Unsigned>
Read<Unsigned> read_unsigned(const Json& value, std::string_view expected) {
  // Unsigned and signed JSON integers are checked separately. For a u8, 300 and -1 both give
  // "invalid value", while 1.5 or "1" gives an invalid-type error.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > std::numeric_limits<Unsigned>::max()) return std::unexpected(invalid_value_text(value, expected));
    return static_cast<Unsigned>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    // The test for a negative number comes before the cast, because the cast alone would turn -1
    // into 2^64 - 1.
    if (number < 0 || static_cast<std::uint64_t>(number) > std::numeric_limits<Unsigned>::max())
      return std::unexpected(invalid_value_text(value, expected));
    return static_cast<Unsigned>(number);
  }
  return std::unexpected(invalid_type_text(value, expected));
}

}  // namespace

Read<bool> read_boolean(const Json& value) {
  if (!value.is_boolean()) return std::unexpected(invalid_type_text(value, "a boolean"));
  return value.get<bool>();
}

Read<double> read_number(const Json& value) {
  // Integer and floating JSON numbers are both accepted and converted to double.
  if (!value.is_number()) return std::unexpected(invalid_type_text(value, "f64"));
  return value.get<double>();
}

Read<std::string> read_string(const Json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type_text(value, "a string"));
  return value.get<std::string>();
}

Read<std::uint8_t> read_byte(const Json& value) { return read_unsigned<std::uint8_t>(value, "u8"); }

Read<std::uint32_t> read_unsigned32(const Json& value) { return read_unsigned<std::uint32_t>(value, "u32"); }

std::string expected_names_text(std::span<const std::string_view> names) {
  // An empty span falls through to the loop and yields the bare "one of ", so the two callers
  // below handle the empty case themselves.
  if (names.size() == 1) return quoted(names[0]);
  if (names.size() == 2) return quoted(names[0]) + " or " + quoted(names[1]);
  std::string text = "one of ";
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (index > 0) text += ", ";
    text += quoted(names[index]);
  }
  return text;
}

std::string unknown_field_text(std::string_view key, std::span<const std::string_view> names) {
  // An empty field list gets its own wording, so expected_names_text is never reached with no
  // names from here.
  if (names.empty()) return "unknown field " + quoted(key) + ", there are no fields";
  return "unknown field " + quoted(key) + ", expected " + expected_names_text(names);
}

std::string unknown_variant_text(std::string_view value, std::span<const std::string_view> names) {
  if (names.empty()) return "unknown variant " + quoted(value) + ", there are no variants";
  return "unknown variant " + quoted(value) + ", expected " + expected_names_text(names);
}

std::string missing_field_text(std::string_view name) { return "missing field " + quoted(name); }

std::string invalid_value_text(const Json& found, std::string_view expected) {
  return "invalid value: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::string invalid_length_text(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string untagged_mismatch_text(std::string_view type_name) {
  return "data did not match any variant of untagged enum " + std::string(type_name);
}

Read<std::vector<bool>> read_record(const Json& value, const RecordShape& shape, const FieldVisitor& visit) {
  // The mask holds one flag per field, in the order of shape.fields. The visitor gets that index,
  // never the key.
  std::vector<bool> present(shape.fields.size(), false);
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      // The lookup is a linear, exact, case-sensitive match. The first unknown key stops the read,
      // even if the visitor has already stored earlier members.
      std::size_t field = 0;
      while (field < shape.fields.size() && shape.fields[field] != key) ++field;
      if (field == shape.fields.size()) return std::unexpected(unknown_field_text(key, shape.fields));
      // The visitor's error is passed on unchanged, so the message describes the inner value and
      // does not name the field.
      if (auto visited = visit(field, member); !visited) return std::unexpected(std::move(visited.error()));
      present[field] = true;
    }
    return present;
  }
  // If the shape does not accept a sequence, an array falls through to the invalid-type error. For
  // example, [1, 2] as a margin gives the expected text "struct PreventOverflowMargin".
  if (value.is_array() && shape.accepts_sequence) {
    // Elements are read in order before the length is judged, as a streaming reader would.
    const auto count = value.size();
    for (std::size_t field = 0; field < shape.fields.size() && field < count; ++field) {
      if (auto visited = visit(field, value[field]); !visited) return std::unexpected(std::move(visited.error()));
      present[field] = true;
    }
    // For the position shape, [1] gives "invalid length 1, expected struct LogicalPosition with 2
    // elements". [1, 2, 3] stores x and y first and then fails with "expected fewer elements in
    // array".
    if (count < shape.fields.size())
      return std::unexpected(invalid_length_text(
          count, std::string(shape.name) + " with " + std::to_string(shape.fields.size()) + " elements"));
    if (count > shape.fields.size()) return std::unexpected(invalid_length_text(count, "fewer elements in array"));
    return present;
  }
  return std::unexpected(invalid_type_text(value, shape.name));
}

std::expected<void, std::string> require_fields(const RecordShape& shape, const std::vector<bool>& present,
                                                std::span<const std::size_t> required) {
  // The entries of `required` index into shape.fields and are used unchecked, so `present` must
  // come from read_record with the same shape. Only the first missing field, in the order of
  // `required`, is reported.
  for (auto field : required)
    if (!present[field]) return std::unexpected(missing_field_text(shape.fields[field]));
  return {};
}

}  // namespace velmoria::app::readers
