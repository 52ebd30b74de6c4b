// The bridge benchmark's program: the development shell plus two bare native floors in the same
// web view, so that a page can time each bridge transport against the least the engine needs for
// the same round trip.
//   - scheme `floor`: answers every POST at once with the JSON text "0.1.2";
//   - message channel `floor`: a message starting with a decimal id gets the script
//     `window.floorReply(<id>, "0.1.2")` evaluated in the page.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app/run.hpp"
#include "platform/backend.hpp"

namespace {

using namespace velmoria;

constexpr std::string_view floor_name = "floor";
constexpr std::string_view floor_answer = "\"0.1.2\"";
// Longer ids than an unsigned 32-bit number are not ids.
constexpr std::size_t longest_id = 10;

Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

bridge::SchemeResponse floor_response(const bridge::SchemeRequest& request) {
  bridge::SchemeResponse response{.status = 200, .headers = {{"Access-Control-Allow-Origin", "*"}}, .body = {}};
  if (request.method == "OPTIONS") {
    // The engine may ask first, as it does for the ipc scheme; answered the same way.
    response.headers.emplace_back("Access-Control-Allow-Headers", "*");
  } else if (request.method == "POST") {
    response.headers.emplace_back("Content-Type", "application/json");
    response.body = to_bytes(floor_answer);
  } else {
    response.status = 405;
    response.headers.emplace_back("Content-Type", "text/plain");
    response.body = to_bytes("only POST and OPTIONS are allowed");
  }
  return response;
}

// Only the leading digits of the message reach the script, so the page cannot inject anything.
std::optional<std::string> floor_reply_script(std::string_view message) {
  const auto digits = std::ranges::find_if_not(message, [](char c) { return c >= '0' && c <= '9'; });
  const auto length = static_cast<std::size_t>(digits - message.begin());
  if (length == 0 || length > longest_id) return std::nullopt;
  return "window.floorReply(" + std::string(message.substr(0, length)) + ", " + std::string(floor_answer) + ")";
}

}  // namespace

int main() {
  app::RunOptions options{.settings = app::development_settings_source()};
  options.customize_backend = [](platform::Backend& backend) {
    backend.add_extra_scheme(platform::ExtraScheme{
        .name = std::string(floor_name),
        .handler = [](bridge::SchemeRequest request,
                      bridge::SchemeResponder respond) { respond(floor_response(request)); },
    });
    backend.add_extra_message_handler(platform::ExtraMessageHandler{
        .name = std::string(floor_name),
        .handler = floor_reply_script,
    });
  };
  return app::run_application(std::move(options));
}
