#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "bridge/transport/channel_data_queue.hpp"
#include "common/json.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::bridge {

// Streams messages from a command to one page callback after the command's call. Each message
// carries an index from 0. Small bodies go straight into a script; larger ones wait in the
// channel data queue and the page fetches them. When the last holder releases the channel, the
// page gets the end message with the number of messages sent.
class Channel {
 public:
  // JSON text of this many bytes or more, and byte bodies of this many bytes or more, go
  // through the channel data queue.
  static constexpr std::size_t json_direct_limit = 8192;
  static constexpr std::size_t bytes_direct_limit = 1024;

  static std::shared_ptr<Channel> create(std::uint32_t callback_id,
                                         std::shared_ptr<shell::WebviewRef> webview,
                                         std::shared_ptr<ChannelDataQueue> queue);

  // Only create() makes channels, so every channel is shared and ends with its last holder.
  class CreationKey {
    friend class Channel;
    CreationKey() = default;
  };
  Channel(CreationKey, std::uint32_t callback_id, std::shared_ptr<shell::WebviewRef> webview,
          std::shared_ptr<ChannelDataQueue> queue);

  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel();

  std::uint32_t callback_id() const { return callback_id_; }

  // Fails when the script cannot be handed to the web view.
  std::expected<void, std::string> send(ChannelBody body);
  std::expected<void, std::string> send_json(const Json& value);
  std::expected<void, std::string> send_bytes(Bytes bytes);

 private:
  // The script that carries the body itself, or empty when it is too large for one.
  std::string direct_script(const ChannelBody& body, std::uint32_t index) const;

  std::uint32_t callback_id_;
  std::shared_ptr<shell::WebviewRef> webview_;
  std::shared_ptr<ChannelDataQueue> queue_;
  std::atomic<std::uint32_t> next_index_{0};
};

}  // namespace velmoria::bridge
