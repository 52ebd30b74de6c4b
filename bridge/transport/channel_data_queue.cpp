/*
 * Hands out data ids from an atomic counter and keeps bodies in a map under a mutex, so push and
 * take may run on different threads.
 */
#include "bridge/transport/channel_data_queue.hpp"

namespace velmoria::bridge {

std::uint32_t ChannelDataQueue::push(ChannelBody body) {
  const auto id = next_id_.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(pending_lock_);
  // insert_or_assign replaces an entry if the wrapped counter lands on an id still waiting.
  pending_.insert_or_assign(id, std::move(body));
  return id;
}

std::optional<ChannelBody> ChannelDataQueue::take(std::uint32_t id) {
  std::lock_guard lock(pending_lock_);
  const auto entry = pending_.find(id);
  if (entry == pending_.end()) return std::nullopt;
  auto body = std::move(entry->second);
  pending_.erase(entry);
  return body;
}

}  // namespace velmoria::bridge
