/*
 * Renders run events as short trace text by visiting each variant. Window and webview events give
 * their kind, their label and then the inner event's name. Drag events append each path, each
 * preceded by a space; for example, a drop of paths a and b on webview w gives "webview w
 * drag-drop a b".
 */
#include "app/run_event.hpp"

namespace velmoria::app {
namespace {

// Merges several lambdas into one visitor. std::visit needs one matching lambda for each
// alternative, so a new event type without a lambda here fails to compile.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

std::string drag_name(const platform::DragEvent& event) {
  // Each path is prefixed by a space, so an empty path list adds nothing and the name stays bare.
  auto paths_of = [](const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& path : paths) text += " " + path;
    return text;
  };
  return std::visit(Overloaded{
                        [&](const platform::DragEnter& e) { return "drag-enter" + paths_of(e.paths); },
                        [](const platform::DragOver&) { return std::string("drag-over"); },
                        [&](const platform::DragDrop& e) { return "drag-drop" + paths_of(e.paths); },
                        [](const platform::DragLeave&) { return std::string("drag-leave"); },
                    },
                    event);
}

std::string window_event_name(const platform::WindowEvent& event) {
  return std::visit(Overloaded{
                        [](const platform::WindowResized&) { return std::string("resized"); },
                        [](const platform::WindowMoved&) { return std::string("moved"); },
                        [](const platform::WindowCloseRequested&) { return std::string("close-requested"); },
                        [](const platform::WindowDestroyed&) { return std::string("destroyed"); },
                        [](const platform::WindowFocused& e) { return std::string(e.focused ? "focused" : "unfocused"); },
                        [](const platform::WindowScaleFactorChanged&) { return std::string("scale-factor-changed"); },
                        [](const platform::WindowThemeChanged&) { return std::string("theme-changed"); },
                        [](const platform::DragEvent& e) { return drag_name(e); },
                    },
                    event);
}

}  // namespace

// Menu events show the item id, for example "menu quit" for an item with id quit.
std::string run_event_name(const RunEvent& event) {
  return std::visit(Overloaded{
                        [](const ReadyEvent&) { return std::string("ready"); },
                        [](const MainEventsClearedEvent&) { return std::string("main-events-cleared"); },
                        [](const WindowRunEvent& e) { return "window " + e.label + " " + window_event_name(e.event); },
                        [](const WebviewRunEvent& e) { return "webview " + e.label + " " + drag_name(e.event); },
                        [](const ExitRequestedEvent&) { return std::string("exit-requested"); },
                        [](const ExitEvent&) { return std::string("exit"); },
                        [](const OpenedEvent&) { return std::string("opened"); },
                        [](const ReopenEvent&) { return std::string("reopen"); },
                        [](const MenuRunEvent& e) { return "menu " + e.item_id; },
                    },
                    event);
}

}  // namespace velmoria::app
