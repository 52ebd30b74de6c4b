#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace velmoria::bridge {

// Z85 (the ZeroMQ base-85 encoding): every 4-byte group, read big-endian, becomes 5 characters.
// Fails when the input length is not a multiple of 4.
std::expected<std::string, std::string> z85_encode(std::span<const std::uint8_t> bytes);

// Compares without an early exit, so the time taken does not reveal where the texts differ.
bool constant_time_equals(std::string_view left, std::string_view right);

// The secret every invoke request carries: made once per run, the same for every web view.
class InvokeKey {
 public:
  static constexpr std::size_t random_byte_count = 16;
  static constexpr std::size_t text_length = 20;

  // 16 bytes from the OS random source, Z85-encoded. Fails when the random source does.
  static std::expected<InvokeKey, std::string> generate();
  // A key with a known text, for callers that already hold one.
  static InvokeKey from_text(std::string text);

  std::string_view text() const { return text_; }
  bool matches(std::string_view candidate) const { return constant_time_equals(text_, candidate); }

 private:
  explicit InvokeKey(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace velmoria::bridge
