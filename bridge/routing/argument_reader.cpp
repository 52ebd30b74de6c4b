/*
 * Builds the error texts for bad command arguments and finds a named argument in an invoke body
 * for ArgumentReader::read to convert. find_member returns a pointer into the body's JSON, or null
 * for an optional argument that is absent or null, or else the full invalid-arguments text.
 */
#include "bridge/routing/argument_reader.hpp"

namespace velmoria::bridge {

std::string invalid_arguments_text(std::string_view key, std::string_view command,
                                   std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(reason);
}

std::string invalid_value_text(const Json& found, std::string_view expected) {
  return "invalid value: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::expected<const Json*, std::string> ArgumentReader::find_member(std::string_view key,
                                                                    bool optional) const {
  const std::string command(command_);
  const auto fail = [&](const std::string& reason) {
    return std::unexpected(invalid_arguments_text(key, command_, reason));
  };
  if (key.empty() && !optional) {
    return fail("command " + command + " has an argument with no name with a non-optional value");
  }
  // A bytes body has no named members, so every named argument fails here, optional ones too.
  if (std::holds_alternative<Bytes>(body_)) {
    return fail("command " + command + " expected a value for key " + std::string(key) +
                " but the IPC call used a bytes payload");
  }
  const Json& arguments = std::get<Json>(body_);
  // A body that is not an object is treated as having no members: optional arguments read as
  // absent and required ones fail as missing.
  if (arguments.is_object()) {
    if (const auto member = arguments.find(key); member != arguments.end()) {
      // A required null is passed on for the converter to accept or reject.
      if (!(optional && member->is_null())) return &*member;
      return nullptr;
    }
  }
  if (optional) return nullptr;
  return fail("command " + command + " missing required key " + std::string(key));
}

}  // namespace velmoria::bridge
