/*
 * Implements a test-only command that reads JSON arguments into a channel id, a message kind and a
 * list of sizes, builds one message per size and sends them over a channel made for the calling
 * web view. read_arguments checks the keys and returns the first failure as text. probe_body
 * builds each message, and send ties the two together, replying null or the first error. The
 * constructor stores send as a direct command that captures the shared channel data queue, and
 * find hands that command out only for the name "send".
 */
#include "tests/support/channel_probe_module.hpp"

#include <expected>
#include <string>
#include <vector>

#include "bridge/transport/channel.hpp"
#include "bridge/transport/channel_id.hpp"
#include "common/json_describe.hpp"

namespace velmoria::test_support {
namespace {

// Serves both as the lookup name in find and as the command name in every error text.
constexpr std::string_view send_command = "send";

enum class ProbeKind { json, bytes };

struct ProbeArguments {
  std::uint32_t channel = 0;
  ProbeKind kind = ProbeKind::json;
  std::vector<std::size_t> sizes;
};

// Error texts take the shape "invalid args `key` for command `send`: reason".
std::string invalid_argument(std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(send_command) +
         "`: " + std::string(reason);
}

// A body that is not an object is treated as lacking every key, so it gets the same "missing
// required key" text. The iterator is dereferenced only after both checks pass.
std::expected<const Json*, std::string> member(const Json& body, std::string_view key) {
  const auto found = body.is_object() ? body.find(key) : body.end();
  if (!body.is_object() || found == body.end()) {
    return std::unexpected(invalid_argument(
        key, "command " + std::string(send_command) + " missing required key " + std::string(key)));
  }
  return &*found;
}

// Keys are checked in a fixed order (channel, kind, sizes), so only the first failure is reported.
// For example, a body lacking both channel and sizes reports channel. A non-JSON invoke body is
// refused before any key is read.
std::expected<ProbeArguments, std::string> read_arguments(const bridge::InvokeBody& body) {
  const auto* json = std::get_if<Json>(&body);
  if (!json) return std::unexpected(std::string("channel_probe send takes a JSON body"));
  ProbeArguments arguments;

  const auto channel = member(*json, "channel");
  if (!channel) return std::unexpected(channel.error());
  // The parser's own error text is wrapped with the `channel` key.
  const auto channel_id = bridge::channel_id_from_argument(**channel);
  if (!channel_id) return std::unexpected(invalid_argument("channel", channel_id.error()));
  arguments.channel = *channel_id;

  const auto kind = member(*json, "kind");
  if (!kind) return std::unexpected(kind.error());
  // kind must equal one of the two words. Any other value, including a non-string, fails and shows
  // its JSON dump.
  if (**kind == "json") {
    arguments.kind = ProbeKind::json;
  } else if (**kind == "bytes") {
    arguments.kind = ProbeKind::bytes;
  } else {
    return std::unexpected(invalid_argument(
        "kind", "unknown variant " + (*kind)->dump() + ", expected `json` or `bytes`"));
  }

  const auto sizes = member(*json, "sizes");
  if (!sizes) return std::unexpected(sizes.error());
  if (!(*sizes)->is_array()) {
    return std::unexpected(invalid_argument("sizes", invalid_type_text(**sizes, "a sequence")));
  }
  for (const auto& size : **sizes) {
    // Non-integers such as 1.5 or "3", and negatives, are refused before the conversion to size_t,
    // so the conversion never sees a negative value.
    if (!size.is_number_integer() || size.get<std::int64_t>() < 0) {
      return std::unexpected(invalid_argument("sizes", invalid_type_text(size, "usize")));
    }
    const auto count = size.get<std::size_t>();
    // kind is read before sizes, so this minimum is checked per element. With kind json, sizes [5,
    // 1] fails on 1. With kind bytes, 0 is allowed.
    if (arguments.kind == ProbeKind::json && count < 2) {
      return std::unexpected(invalid_argument("sizes", "a JSON message takes at least 2 bytes"));
    }
    arguments.sizes.push_back(count);
  }
  return arguments;
}

bridge::ChannelBody probe_body(ProbeKind kind, std::size_t size) {
  // A json message of size n is a quoted run of n-2 letters, so its text is exactly n bytes long;
  // size 2 gives an empty string. The check in read_arguments keeps size - 2 from wrapping.
  if (kind == ProbeKind::json) return bridge::JsonReply{"\"" + std::string(size - 2, 'a') + "\""};
  Bytes bytes(size);
  // Byte i holds i mod 256. With size 300, indices 256..299 hold 0..43 again.
  for (std::size_t index = 0; index < size; ++index) {
    bytes[index] = static_cast<std::uint8_t>(index % 256);
  }
  return bridge::BytesReply{std::move(bytes)};
}

bridge::Reply send(const std::shared_ptr<bridge::ChannelDataQueue>& queue,
                   const modules::CommandCall& call) {
  const auto arguments = read_arguments(call.message.body);
  if (!arguments) return bridge::reply_error(arguments.error());
  {
    const auto channel = bridge::Channel::create(arguments->channel, call.webview, queue);
    for (const auto size : arguments->sizes) {
      // Stops at the first failed send. Messages sent before it stay sent, and the failure text
      // becomes the reply.
      if (auto sent = channel->send(probe_body(arguments->kind, size)); !sent) {
        return bridge::reply_error(sent.error());
      }
    }
  }
  return bridge::reply_json(nullptr);
}

}  // namespace

// The queue is moved into the lambda, so the stored command holds its own shared reference for as
// long as the module lives.
ChannelProbeModule::ChannelProbeModule(std::shared_ptr<bridge::ChannelDataQueue> queue)
    : send_{modules::CommandKind::direct,
            [queue = std::move(queue)](const modules::CommandCall& call) {
              return send(queue, call);
            }} {}

// Only the exact name "send" resolves; every other name yields nullptr.
const modules::Command* ChannelProbeModule::find(std::string_view command) const {
  return command == send_command ? &send_ : nullptr;
}

}  // namespace velmoria::test_support
