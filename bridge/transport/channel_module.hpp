#pragma once

#include <memory>
#include <string_view>

#include "bridge/transport/channel_data_queue.hpp"
#include "modules/module.hpp"

namespace velmoria::bridge {

// The module behind the fetch-channel-data command: `fetch` hands a queued channel message to
// the page that was told its data id. It has no other command and no page script.
class ChannelModule final : public modules::Module {
 public:
  explicit ChannelModule(std::shared_ptr<ChannelDataQueue> queue);

  std::string_view name() const override;
  const modules::Command* find(std::string_view command) const override;

 private:
  modules::Command fetch_;
};

}  // namespace velmoria::bridge
