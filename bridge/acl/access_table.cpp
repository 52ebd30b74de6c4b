/*
 * Converts the compiled-in, view-based access data into an owned AccessTable. Label patterns are
 * parsed at build time, grants are grouped per command, and permission manifests are copied. Any
 * pattern that fails to parse aborts the whole build with an error naming the command.
 */
#include "bridge/acl/access_table.hpp"

namespace velmoria::bridge {
namespace {

std::vector<std::string> to_strings(compiled::TextList texts) {
  return {texts.begin(), texts.end()};
}

PermissionGroup to_group(const compiled::Group& group) {
  return {std::string(group.identifier), std::string(group.description), to_strings(group.members)};
}

PermissionManifest to_manifest(const compiled::Manifest& source) {
  PermissionManifest manifest;
  if (source.default_group) manifest.default_group = to_group(*source.default_group);
  // std::map::emplace does not replace an existing key, so if two entries share an identifier, the
  // first one is kept.
  for (const auto& entry : source.entries) {
    manifest.entries.emplace(entry.identifier,
                             PermissionEntry{.identifier = std::string(entry.identifier),
                                             .allowed_commands = to_strings(entry.allowed_commands),
                                             .denied_commands = to_strings(entry.denied_commands)});
  }
  for (const auto& group : source.groups)
    manifest.groups.emplace(group.identifier, to_group(group));
  return manifest;
}

// The first pattern that fails to parse stops the loop, giving for example "invalid grant of
// `plugin:window|title`: " followed by the parser's text.
std::expected<std::vector<LabelPattern>, std::string> parse_patterns(compiled::TextList texts,
                                                                     std::string_view command) {
  std::vector<LabelPattern> patterns;
  patterns.reserve(texts.size());
  for (const auto text : texts) {
    auto pattern = LabelPattern::parse(text);
    if (!pattern) {
      return std::unexpected("invalid grant of `" + std::string(command) + "`: " + pattern.error());
    }
    patterns.push_back(std::move(*pattern));
  }
  return patterns;
}

using GrantMap = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

// Rows for the same command append to one vector in row order, which is the table order resolve
// returns. Every grant built here is local and has no scope id.
std::expected<GrantMap, std::string> to_grants(std::span<const compiled::Grant> rows) {
  GrantMap grants;
  for (const auto& row : rows) {
    auto windows = parse_patterns(row.window_patterns, row.command);
    if (!windows) return std::unexpected(windows.error());
    auto webviews = parse_patterns(row.webview_patterns, row.command);
    if (!webviews) return std::unexpected(webviews.error());
    // operator[] creates the command's vector the first time the command appears.
    grants[std::string(row.command)].push_back(
        CommandGrant{.origin_context = LocalContext{},
                     .window_patterns = std::move(*windows),
                     .webview_patterns = std::move(*webviews),
                     .scope_id = std::nullopt});
  }
  return grants;
}

}  // namespace

std::expected<AccessTable, std::string> make_access_table() {
  return make_access_table(compiled::access_data());
}

std::expected<AccessTable, std::string> make_access_table(const compiled::AccessData& data) {
  AccessTable table;
  // Allowed rows are parsed before denied rows, so when both contain a bad pattern, the error
  // comes from the allowed rows.
  auto allowed = to_grants(data.allowed);
  if (!allowed) return std::unexpected(allowed.error());
  auto denied = to_grants(data.denied);
  if (!denied) return std::unexpected(denied.error());
  table.allowed_commands = std::move(*allowed);
  table.denied_commands = std::move(*denied);
  // Manifests sharing a key keep the first one. command_scopes and global_scopes are not filled
  // here and stay empty.
  for (const auto& manifest : data.manifests) {
    table.manifests.emplace(manifest.key, to_manifest(manifest));
  }
  table.has_application_entries = data.has_application_entries;
  return table;
}

}  // namespace velmoria::bridge
