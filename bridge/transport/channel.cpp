/*
 * Turns channel messages into scripts evaluated in the page. Each send takes the next index. A
 * body under its direct limit is written into the callback script itself. A larger body is pushed
 * to the shared data queue, and the script instead makes the page invoke the fetch command with
 * the data id in a header. The destructor, which runs on the last holder's release, sends the end
 * message with the count of indices handed out. If the web view cannot take a fetch script, the
 * body is taken back out of the queue.
 */
#include "bridge/transport/channel.hpp"

#include <spdlog/spdlog.h>

#include "bridge/transport/reply_text.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

// The message text is inserted unquoted, so it must already be a script expression: JSON text, the
// variable name "response", or a byte-array constructor. For example, text `[1]` with index 3
// gives `{ message: [1], index: 3 }`.
std::string message_object(std::string_view message, std::uint32_t index) {
  return "{ message: " + std::string(message) + ", index: " + std::to_string(index) + " }";
}

std::string bridge() { return "window." + std::string(names::bridge_global); }

// Invokes the fetch command for a queued body, then hands the result on as the message.
std::string fetch_script(std::uint32_t callback_id, std::uint32_t data_id, std::uint32_t index) {
  return bridge() + ".invoke('" + std::string(names::fetch_channel_data_command) +
         "', null, { headers: { '" + std::string(names::channel_id_header) + "': '" +
         std::to_string(data_id) + "' } }).then((response) => " +
         run_callback_script(callback_id, message_object("response", index)) +
         ").catch(console.error)";
}

}  // namespace

std::shared_ptr<Channel> Channel::create(std::uint32_t callback_id,
                                         std::shared_ptr<shell::WebviewRef> webview,
                                         std::shared_ptr<ChannelDataQueue> queue) {
  return std::make_shared<Channel>(CreationKey{}, callback_id, std::move(webview),
                                   std::move(queue));
}

Channel::Channel(CreationKey, std::uint32_t callback_id, std::shared_ptr<shell::WebviewRef> webview,
                 std::shared_ptr<ChannelDataQueue> queue)
    : callback_id_(callback_id), webview_(std::move(webview)), queue_(std::move(queue)) {}

Channel::~Channel() {
  // next_index_ counts every index taken, including sends that failed, so after three sends the
  // end message carries index 3.
  const auto sent = next_index_.load();
  auto end = webview_->eval(
      run_callback_script(callback_id_, "{ end: true, index: " + std::to_string(sent) + " }"));
  if (!end) spdlog::debug("could not end channel {}: {}", callback_id_, end.error());
}

std::string Channel::direct_script(const ChannelBody& body, std::uint32_t index) const {
  if (const auto* json = std::get_if<JsonReply>(&body);
      json && json->json_text.size() < json_direct_limit) {
    return run_callback_script(callback_id_, message_object(json->json_text, index));
  }
  if (const auto* bytes = std::get_if<BytesReply>(&body);
      bytes && bytes->bytes.size() < bytes_direct_limit) {
    return run_callback_script(
        callback_id_,
        message_object("new Uint8Array(" + byte_array_text(bytes->bytes) + ").buffer", index));
  }
  return {};
}

std::expected<void, std::string> Channel::send(ChannelBody body) {
  // fetch_add gives each concurrent send its own index, even if the scripts reach the page in
  // another order.
  const auto index = next_index_.fetch_add(1);
  if (auto script = direct_script(body, index); !script.empty())
    return webview_->eval(std::move(script));

  const auto data_id = queue_->push(std::move(body));
  auto sent = webview_->eval(fetch_script(callback_id_, data_id, index));
  // Nobody will fetch it now; do not keep it until exit.
  if (!sent) queue_->take(data_id);
  return sent;
}

std::expected<void, std::string> Channel::send_json(const Json& value) {
  std::string text;
  try {
    text = value.dump();
  } catch (const Json::exception& error) {
    return std::unexpected("the channel message is not valid JSON: " + std::string(error.what()));
  }
  return send(JsonReply{std::move(text)});
}

std::expected<void, std::string> Channel::send_bytes(Bytes bytes) {
  return send(BytesReply{std::move(bytes)});
}

}  // namespace velmoria::bridge
