/*
 * Serves `fetch` for channel bodies too large for a script. The page sends, as a header, the data
 * id that Channel put in its fetch script. The queued body is taken out and returned unchanged as
 * the reply, JSON or bytes.
 */
#include "bridge/transport/channel_module.hpp"

#include "bridge/transport/wire_text.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

constexpr std::string_view fetch_command = "fetch";

Reply fetch(ChannelDataQueue& queue, const modules::CommandCall& call) {
  const auto header = find_header(call.message.headers, names::channel_id_header);
  // A header that is absent, not visible ASCII, or not a decimal u32 gives the same missing-header
  // error.
  const auto data_id =
      header && is_visible_ascii(*header) ? parse_decimal_u32(*header) : std::nullopt;
  if (!data_id) return reply_error("missing channel id header");
  // take removes the body, so a second fetch of the same id answers "data not found".
  auto body = queue.take(*data_id);
  if (!body) return reply_error("data not found");
  return std::visit([](auto&& stored) -> Reply { return std::move(stored); }, std::move(*body));
}

}  // namespace

ChannelModule::ChannelModule(std::shared_ptr<ChannelDataQueue> queue)
    : fetch_{modules::CommandKind::direct,
             [queue = std::move(queue)](const modules::CommandCall& call) {
               return fetch(*queue, call);
             }} {}

std::string_view ChannelModule::name() const { return names::channel_module; }

const modules::Command* ChannelModule::find(std::string_view command) const {
  return command == fetch_command ? &fetch_ : nullptr;
}

}  // namespace velmoria::bridge
