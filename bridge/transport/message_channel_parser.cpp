/*
 * Decodes a posted message's JSON text into an InvokeMessage. It checks fields in a fixed order
 * (cmd, callback, error, payload, options, the invoke key, then the page URL) and fails with the
 * first problem found. Error texts use converter wording, such as "missing field `cmd`" or an
 * invalid-type text naming the expected kind.
 */
#include "bridge/transport/message_channel_parser.hpp"

#include <limits>

#include "bridge/transport/wire_text.hpp"
#include "common/json_describe.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

// `Value` is Json or const Json, so the caller may take a member it owns.
template <typename Value>
std::expected<Value*, std::string> required_member(Value& object, std::string_view key) {
  const auto member = object.find(key);
  if (member == object.end()) return std::unexpected("missing field `" + std::string(key) + "`");
  // The pointer points into `object`, so it is valid only while that object lives unchanged.
  return &*member;
}

std::expected<std::string, std::string> string_member(const Json& object, std::string_view key) {
  const auto member = required_member(object, key);
  if (!member) return std::unexpected(member.error());
  if (!(*member)->is_string()) return std::unexpected(invalid_type_text(**member, "a string"));
  return (*member)->get<std::string>();
}

std::expected<std::uint32_t, std::string> id_member(const Json& object, std::string_view key) {
  const auto member = required_member(object, key);
  if (!member) return std::unexpected(member.error());
  const Json& value = **member;
  // For example, 7 and 4294967295 are accepted. -1 and 4294967296 fail with the invalid-value
  // text, while 1.5 or "7" fail with the invalid-type text.
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() || value.get<std::int64_t>() >= 0) {
      const auto number = value.get<std::uint64_t>();
      if (number <= std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::uint32_t>(number);
    }
    return std::unexpected("invalid value: " + describe_json_value(value) + ", expected u32");
  }
  return std::unexpected(invalid_type_text(value, "u32"));
}

std::expected<HeaderList, std::string> read_headers(const Json& headers) {
  if (!headers.is_object()) return std::unexpected(invalid_type_text(headers, "a map"));
  HeaderList list;
  for (const auto& [name, value] : headers.items()) {
    if (!value.is_string()) return std::unexpected(invalid_type_text(value, "a string"));
    const auto& text = value.get_ref<const std::string&>();
    // A string that breaks the header-name or header-value rules fails, and the message quotes
    // both the name and the value.
    if (!is_header_name(name) || !is_header_value(text)) {
      return std::unexpected("invalid header `" + name + "` `" + text + "`");
    }
    list.emplace_back(name, text);
  }
  return list;
}

// `options` may be absent or null; only its `headers` matter here.
std::expected<HeaderList, std::string> read_options(const Json& message) {
  const auto options = message.find("options");
  // Absent or null options, like absent or null headers below, give an empty header list.
  if (options == message.end() || options->is_null()) return HeaderList{};
  if (!options->is_object()) return std::unexpected(invalid_type_text(*options, "struct Options"));
  // customProtocolIpcBlocked is only type-checked: a boolean or null passes, and its value is not
  // used here.
  if (const auto blocked = options->find("customProtocolIpcBlocked");
      blocked != options->end() && !blocked->is_boolean() && !blocked->is_null()) {
    return std::unexpected(invalid_type_text(*blocked, "a boolean"));
  }
  const auto headers = options->find("headers");
  if (headers == options->end() || headers->is_null()) return HeaderList{};
  return read_headers(*headers);
}

}  // namespace

std::expected<InvokeMessage, std::string> parse_channel_message(std::string_view posted,
                                                                std::string_view page_url) {
  auto parsed = parse_page_json(posted);
  if (!parsed) return std::unexpected(parsed.error());
  Json& json = *parsed;
  if (!json.is_object()) return std::unexpected(invalid_type_text(json, "struct Message"));

  InvokeMessage message;
  auto command = string_member(json, "cmd");
  if (!command) return std::unexpected(command.error());
  message.command = std::move(*command);

  const auto callback = id_member(json, "callback");
  if (!callback) return std::unexpected(callback.error());
  message.callback = *callback;

  const auto error = id_member(json, "error");
  if (!error) return std::unexpected(error.error());
  message.error = *error;

  const auto payload = required_member(json, "payload");
  if (!payload) return std::unexpected(payload.error());
  // The message is ours alone: a large payload is moved, not copied.
  message.body = std::move(**payload);

  auto headers = read_options(json);
  if (!headers) return std::unexpected(headers.error());
  message.headers = std::move(*headers);

  // The invoke key is only read here; the acceptor compares it.
  auto key = string_member(json, names::invoke_key_message_key);
  if (!key) return std::unexpected(key.error());
  message.invoke_key = std::move(*key);

  // The URL comes from the engine, not from the posted text, so a failure here names the engine's
  // URL.
  auto url = parse_absolute_url(page_url);
  if (!url)
    return std::unexpected("the page URL `" + std::string(page_url) + "` is not a valid URL");
  message.page_url = std::move(*url);
  return message;
}

}  // namespace velmoria::bridge
