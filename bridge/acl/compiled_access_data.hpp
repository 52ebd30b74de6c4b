#pragma once

#include <span>
#include <string_view>

// The access table as the build resolved it from manifests.json and capability.json: constant
// data in the program's read-only segment. make_access_table() turns it into an AccessTable.
namespace velmoria::bridge::compiled {

using TextList = std::span<const std::string_view>;

struct Entry {
  std::string_view identifier;
  TextList allowed_commands;
  TextList denied_commands;
};

struct Group {
  std::string_view identifier;
  std::string_view description;
  TextList members;
};

struct Manifest {
  std::string_view key;
  const Group* default_group;  // null when the manifest has none
  std::span<const Entry> entries;
  std::span<const Group> groups;
};

// One grant row; rows of the same command are adjacent and in resolution order. Every compiled
// grant is for local pages: the generator refuses capabilities for remote origins.
struct Grant {
  std::string_view command;
  TextList window_patterns;
  TextList webview_patterns;
};

struct AccessData {
  std::span<const Manifest> manifests;
  std::span<const Grant> allowed;
  std::span<const Grant> denied;
  bool has_application_entries;
};

// Defined in the generated source.
const AccessData& access_data();

}  // namespace velmoria::bridge::compiled
