#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "bridge/invoke_message.hpp"
#include "common/json.hpp"
#include "common/json_describe.hpp"
#include "modules/module.hpp"

namespace velmoria::bridge {

// "invalid args `key` for command `command`: reason", the error of every bad argument.
std::string invalid_arguments_text(std::string_view key, std::string_view command,
                                   std::string_view reason);

// "invalid value: integer `300`, expected u8": right type, out of range.
std::string invalid_value_text(const Json& found, std::string_view expected);

// Turns one JSON value into T, or says what was found and what was expected.
template <class T>
struct ArgumentConverter;

template <>
struct ArgumentConverter<bool> {
  static std::expected<bool, std::string> convert(const Json& value) {
    if (!value.is_boolean()) return std::unexpected(invalid_type_text(value, "a boolean"));
    return value.get<bool>();
  }
};

template <>
struct ArgumentConverter<std::string> {
  static std::expected<std::string, std::string> convert(const Json& value) {
    if (!value.is_string()) return std::unexpected(invalid_type_text(value, "a string"));
    return value.get<std::string>();
  }
};

template <std::floating_point T>
struct ArgumentConverter<T> {
  static constexpr std::string_view expected = sizeof(T) == sizeof(float) ? "f32" : "f64";
  static std::expected<T, std::string> convert(const Json& value) {
    if (!value.is_number()) return std::unexpected(invalid_type_text(value, expected));
    return value.get<T>();
  }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct ArgumentConverter<T> {
  static std::string expected() {
    return (std::is_signed_v<T> ? "i" : "u") + std::to_string(sizeof(T) * 8);
  }
  static std::expected<T, std::string> convert(const Json& value) {
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (std::in_range<T>(number)) return static_cast<T>(number);
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      if (std::in_range<T>(number)) return static_cast<T>(number);
    } else {
      return std::unexpected(invalid_type_text(value, expected()));
    }
    return std::unexpected(invalid_value_text(value, expected()));
  }
};

template <>
struct ArgumentConverter<Json> {
  static std::expected<Json, std::string> convert(const Json& value) { return value; }
};

// Null means not given.
template <class T>
struct ArgumentConverter<std::optional<T>> {
  static std::expected<std::optional<T>, std::string> convert(const Json& value) {
    if (value.is_null()) return std::optional<T>();
    auto converted = ArgumentConverter<T>::convert(value);
    if (!converted) return std::unexpected(std::move(converted.error()));
    return std::optional<T>(std::move(*converted));
  }
};

template <class T>
struct ArgumentConverter<std::vector<T>> {
  static std::expected<std::vector<T>, std::string> convert(const Json& value) {
    if (!value.is_array()) return std::unexpected(invalid_type_text(value, "a sequence"));
    std::vector<T> result;
    result.reserve(value.size());
    for (const auto& element : value) {
      auto converted = ArgumentConverter<T>::convert(element);
      if (!converted) return std::unexpected(std::move(converted.error()));
      result.push_back(std::move(*converted));
    }
    return result;
  }
};

template <class T, std::size_t Length>
struct ArgumentConverter<std::array<T, Length>> {
  static std::string expected() { return "an array of length " + std::to_string(Length); }
  static std::expected<std::array<T, Length>, std::string> convert(const Json& value) {
    if (!value.is_array()) return std::unexpected(invalid_type_text(value, expected()));
    if (value.size() != Length) {
      return std::unexpected("invalid length " + std::to_string(value.size()) + ", expected " +
                             expected());
    }
    std::array<T, Length> result{};
    for (std::size_t index = 0; index < Length; ++index) {
      auto converted = ArgumentConverter<T>::convert(value[index]);
      if (!converted) return std::unexpected(std::move(converted.error()));
      result[index] = std::move(*converted);
    }
    return result;
  }
};

// Reads a command's named arguments from the body of its invoke message. Every error is the
// full invalid-arguments text, ready to send to the page.
class ArgumentReader {
 public:
  // `command` is the command name without the module prefix.
  ArgumentReader(const InvokeBody& body, std::string_view command)
      : body_(body), command_(command) {}
  explicit ArgumentReader(const modules::CommandCall& call)
      : ArgumentReader(call.message.body, call.command) {}

  // A required argument; with T = std::optional<U> an optional one (absent or null: nullopt).
  template <class T>
  std::expected<T, std::string> read(std::string_view key) const {
    auto member = find_member(key, is_optional<T>::value);
    if (!member) return std::unexpected(std::move(member.error()));
    if (*member == nullptr) return T{};  // only reached for optional arguments
    auto converted = ArgumentConverter<T>::convert(**member);
    if (!converted) {
      return std::unexpected(invalid_arguments_text(key, command_, converted.error()));
    }
    return std::move(*converted);
  }

 private:
  template <class T>
  struct is_optional : std::false_type {};
  template <class T>
  struct is_optional<std::optional<T>> : std::true_type {};

  // The member of that name, null when an optional argument is absent.
  std::expected<const Json*, std::string> find_member(std::string_view key, bool optional) const;

  const InvokeBody& body_;
  std::string_view command_;
};

}  // namespace velmoria::bridge
