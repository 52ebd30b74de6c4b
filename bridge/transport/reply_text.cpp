/*
 * Builds the script text that hands a bridge reply to the page. reply_script chooses the success
 * or failure callback id from the reply kind and wraps the value, as JSON text or a byte array, in
 * a runCallback call.
 */
#include "bridge/transport/reply_text.hpp"

#include "common/reserved_names.hpp"

namespace velmoria::bridge {

std::string failure_json_text(const Json& value) {
  try {
    return value.dump();
  } catch (const Json::exception& error) {
    // The default strict dump throws on invalid UTF-8, so the message is written with the replace
    // handler, which keeps this second dump from throwing.
    return Json(std::string(error.what())).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::string run_callback_script(std::uint32_t id, std::string_view value) {
  std::string script = "window.";
  script += names::bridge_global;
  script += ".runCallback(";
  script += std::to_string(id);
  script += ", ";
  // The value is pasted in verbatim and nothing here escapes it, so it must already be valid
  // script text such as JSON.
  script += value;
  script += ")";
  return script;
}

std::string byte_array_text(const Bytes& bytes) {
  std::string text = "[";
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (index > 0) text += ',';
    // Each byte is written as a decimal number, so bytes {1, 255} become "[1,255]".
    text += std::to_string(bytes[index]);
  }
  text += ']';
  return text;
}

std::string reply_script(const Reply& reply, std::uint32_t callback, std::uint32_t error) {
  if (const auto* json = std::get_if<JsonReply>(&reply)) {
    return run_callback_script(callback, json->json_text);
  }
  if (const auto* bytes = std::get_if<BytesReply>(&reply)) {
    return run_callback_script(callback, byte_array_text(bytes->bytes));
  }
  // The reply is neither JSON nor bytes here, so it is read as FailureReply; std::get throws
  // bad_variant_access if it is not one.
  return run_callback_script(error, failure_json_text(std::get<FailureReply>(reply).value));
}

}  // namespace velmoria::bridge
