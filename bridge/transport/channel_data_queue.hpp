#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>

#include "bridge/reply.hpp"

namespace velmoria::bridge {

// A channel message body: JSON text or raw bytes.
using ChannelBody = std::variant<JsonReply, BytesReply>;

// Channel messages too large to pass in a script, held until the page fetches them. Shared by
// the whole application; an entry nobody fetches stays until exit.
class ChannelDataQueue {
 public:
  // Stores the body under the next data id (a 32-bit counter from 0 that wraps) and returns it.
  std::uint32_t push(ChannelBody body);
  // Removes and returns the body stored under `id`, if there is one.
  std::optional<ChannelBody> take(std::uint32_t id);

 private:
  std::atomic<std::uint32_t> next_id_{0};
  std::mutex pending_lock_;
  std::unordered_map<std::uint32_t, ChannelBody> pending_;
};

}  // namespace velmoria::bridge
