#pragma once

#include <memory>
#include <string_view>

#include "bridge/transport/channel_data_queue.hpp"
#include "modules/module.hpp"

namespace velmoria::test_support {

// A module for test programs only: `plugin:channel_probe|send` streams messages of chosen sizes
// over a channel so that tests can watch both the direct and the queued delivery.
//
// Arguments: `channel` (a channel string), `kind` ("json" or "bytes") and `sizes` (an array of
// byte counts). Each size gives one message of exactly that many bytes: for "json" a JSON string
// whose text is that long (at least 2 bytes, the quotes), for "bytes" that many bytes counting
// 0..255 over and over. The channel is released afterwards, which ends it; the answer is null.
class ChannelProbeModule final : public modules::Module {
 public:
  static constexpr std::string_view module_name = "channel_probe";

  explicit ChannelProbeModule(std::shared_ptr<bridge::ChannelDataQueue> queue);

  std::string_view name() const override { return module_name; }
  const modules::Command* find(std::string_view command) const override;

 private:
  modules::Command send_;
};

}  // namespace velmoria::test_support
