/*
 * Produces invoke keys from OS randomness as Z85 text and compares key texts in time that does not
 * depend on where they differ. generate fills a byte buffer through getrandom, encodes it with
 * z85_encode and then zeroes the buffer.
 */
#include "bridge/invoke_key.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace velmoria::bridge {
namespace {

constexpr std::string_view z85_alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

std::expected<void, std::string> fill_from_random_source(std::span<std::uint8_t> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    // getrandom may return fewer bytes than asked, so the loop resumes at the filled count; a call
    // interrupted by a signal is retried.
    const auto got = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::string("the OS random source failed: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  return {};
}

}  // namespace

std::expected<std::string, std::string> z85_encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) {
    return std::unexpected("Z85 input length " + std::to_string(bytes.size()) +
                           " is not a multiple of 4");
  }
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  // Each four bytes are read big-endian into one 32-bit value and written as five base-85 digits,
  // most significant first: bytes 00 00 00 01 give value 1 and the text `00001`.
  for (std::size_t group = 0; group < bytes.size(); group += 4) {
    std::uint32_t value = 0;
    for (std::size_t offset = 0; offset < 4; ++offset) value = (value << 8) | bytes[group + offset];
    std::array<char, 5> digits{};
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
      *digit = z85_alphabet[value % 85];
      value /= 85;
    }
    text.append(digits.data(), digits.size());
  }
  return text;
}

bool constant_time_equals(std::string_view left, std::string_view right) {
  // Only a length difference ends the comparison early; equal-length inputs are always compared
  // over every byte.
  if (left.size() != right.size()) return false;
  unsigned char difference = 0;
  for (std::size_t index = 0; index < left.size(); ++index) {
    difference |= static_cast<unsigned char>(left[index] ^ right[index]);
  }
  // Keep the compiler from turning the loop back into an early-exit comparison.
  volatile unsigned char result = difference;
  return result == 0;
}

std::expected<InvokeKey, std::string> InvokeKey::generate() {
  std::array<std::uint8_t, random_byte_count> bytes{};
  if (auto filled = fill_from_random_source(bytes); !filled) return std::unexpected(filled.error());
  auto text = z85_encode(bytes);
  // The raw bytes are wiped before the error check, so they are cleared on the failing path as
  // well.
  std::memset(bytes.data(), 0, bytes.size());
  if (!text) return std::unexpected(text.error());
  return InvokeKey(std::move(*text));
}

// The text is wrapped as given, with no check of length or alphabet.
InvokeKey InvokeKey::from_text(std::string text) { return InvokeKey(std::move(text)); }

}  // namespace velmoria::bridge
