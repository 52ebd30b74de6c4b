#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/reply_channel.hpp"
#include "platform/window_event.hpp"

namespace velmoria::app {

// The events the run loop hands to the application, every module and the run handler.
struct ReadyEvent {};
struct MainEventsClearedEvent {};
struct WindowRunEvent {
  std::string label;
  platform::WindowEvent event;
  std::shared_ptr<ReplyChannel> close_reply;  // set only for a close request
};
struct WebviewRunEvent {
  std::string label;
  platform::WebviewEvent event;
};
struct ExitRequestedEvent {
  std::optional<int> code;
  std::shared_ptr<ReplyChannel> reply;
};
struct ExitEvent {};
struct OpenedEvent {
  std::vector<std::string> urls;
};
struct ReopenEvent {
  bool has_visible_windows = false;
};
struct MenuRunEvent {
  std::string item_id;
};

using RunEvent = std::variant<ReadyEvent, MainEventsClearedEvent, WindowRunEvent, WebviewRunEvent,
                              ExitRequestedEvent, ExitEvent, OpenedEvent, ReopenEvent, MenuRunEvent>;

// Short name of a run event, for traces.
std::string run_event_name(const RunEvent& event);

}  // namespace velmoria::app
