// Build step: resolves capability.json against manifests.json and writes the finished access
// table as constant data (see bridge/acl/compiled_access_data.hpp).
//
// Usage: generate_access_table <manifests.json> <capability.json> <output.cpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/acl/generator/permission_resolver.hpp"

namespace velmoria::bridge::access_build {
namespace {

std::expected<Json, std::string> read_json_file(const std::string& path) {
  std::ifstream input(path, std::ios::binary);
  if (!input) return std::unexpected("cannot open " + path);
  try {
    return Json::parse(input);
  } catch (const Json::parse_error& error) {
    return std::unexpected(path + ": " + error.what());
  }
}

std::string cpp_literal(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      result += '\\';
      result += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Octal escapes stop after three digits, so a following digit cannot join them.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      result += escape;
    } else {
      result += c;
    }
  }
  return result + "\"";
}

// Writes the arrays that the spans point into, sharing identical lists.
class SourceWriter {
 public:
  std::string text_list(const std::vector<std::string>& items) {
    if (items.empty()) return "{}";
    auto [found, inserted] = text_lists_.try_emplace(items, "");
    if (inserted) {
      found->second = "texts_" + std::to_string(text_lists_.size() - 1);
      definitions_ << "constexpr std::string_view " << found->second << "[] = {";
      for (std::size_t index = 0; index < items.size(); ++index) {
        definitions_ << (index ? ", " : "") << cpp_literal(items[index]);
      }
      definitions_ << "};\n";
    }
    return found->second;
  }

  std::string group(const PermissionGroup& group) {
    return "{" + cpp_literal(group.identifier) + ", " + cpp_literal(group.description) + ", " +
           text_list(group.members) + "}";
  }

  std::string manifests(const ManifestMap& manifests) {
    std::ostringstream rows;
    std::size_t index = 0;
    for (const auto& [key, manifest] : manifests) {
      const std::string suffix = std::to_string(index++);
      std::string default_group = "nullptr";
      if (manifest.default_group) {
        const std::string name = "default_group_" + suffix;
        const std::string value = group(*manifest.default_group);
        definitions_ << "constexpr Group " << name << " = " << value << ";\n";
        default_group = "&" + name;
      }
      std::string entries = "{}";
      if (!manifest.entries.empty()) {
        entries = "entries_" + suffix;
        std::ostringstream values;
        for (const auto& [name, entry] : manifest.entries) {
          values << "    {" << cpp_literal(entry.identifier) << ", "
                 << text_list(entry.allowed_commands) << ", " << text_list(entry.denied_commands)
                 << "},\n";
        }
        definitions_ << "constexpr Entry " << entries << "[] = {\n" << values.str() << "};\n";
      }
      std::string groups = "{}";
      if (!manifest.groups.empty()) {
        groups = "groups_" + suffix;
        std::ostringstream values;
        for (const auto& [name, named_group] : manifest.groups)
          values << "    " << group(named_group) << ",\n";
        definitions_ << "constexpr Group " << groups << "[] = {\n" << values.str() << "};\n";
      }
      rows << "    {" << cpp_literal(key) << ", " << default_group << ", " << entries << ", "
           << groups << "},\n";
    }
    if (manifests.empty()) return "{}";
    definitions_ << "constexpr Manifest manifests[] = {\n" << rows.str() << "};\n";
    return "manifests";
  }

  std::string grants(const GrantMap& grants, const std::string& name) {
    if (grants.empty()) return "{}";
    std::ostringstream rows;
    for (const auto& [command, list] : grants) {
      for (const auto& grant : list) {
        rows << "    {" << cpp_literal(command) << ", " << text_list(grant.windows) << ", "
             << text_list(grant.webviews) << "},\n";
      }
    }
    definitions_ << "constexpr Grant " << name << "[] = {\n" << rows.str() << "};\n";
    return name;
  }

  std::string definitions() const { return definitions_.str(); }

 private:
  std::map<std::vector<std::string>, std::string> text_lists_;
  std::ostringstream definitions_;
};

std::string generate_source(const ResolvedAccess& access) {
  SourceWriter writer;
  const std::string manifests = writer.manifests(access.manifests);
  const std::string allowed = writer.grants(access.allowed, "allowed_grants");
  const std::string denied = writer.grants(access.denied, "denied_grants");

  std::ostringstream source;
  source << "// Generated from bridge/acl/manifests.json and bridge/acl/capability.json by the\n"
            "// access table generator. Do not edit.\n\n"
            "#include <string_view>\n\n"
            "#include \"bridge/acl/compiled_access_data.hpp\"\n\n"
            "namespace velmoria::bridge::compiled {\n"
            "namespace {\n\n"
         << writer.definitions()
         << "\n}  // namespace\n\n"
            "const AccessData& access_data() {\n"
            // Capabilities here only name module permissions, never the application's own.
            "  static constexpr AccessData data{"
         << manifests << ", " << allowed << ", " << denied
         << ", false};\n"
            "  return data;\n"
            "}\n\n"
            "}  // namespace velmoria::bridge::compiled\n";
  return source.str();
}

int run(int argument_count, char** arguments) {
  if (argument_count != 4) {
    std::cerr << "usage: " << arguments[0] << " <manifests.json> <capability.json> <output.cpp>\n";
    return 2;
  }
  const auto fail = [](const std::string& message) {
    std::cerr << "access table generator: " << message << "\n";
    return 1;
  };
  const auto manifests_document = read_json_file(arguments[1]);
  if (!manifests_document) return fail(manifests_document.error());
  const auto capability_document = read_json_file(arguments[2]);
  if (!capability_document) return fail(capability_document.error());

  auto manifests = read_manifests(*manifests_document);
  if (!manifests) return fail(std::string(arguments[1]) + ": " + manifests.error());
  const auto capability = read_capability(*capability_document);
  if (!capability) return fail(std::string(arguments[2]) + ": " + capability.error());
  const auto access = resolve_access(std::move(*manifests), *capability);
  if (!access) return fail(access.error());

  const std::string output_path = arguments[3];
  std::ofstream output(output_path, std::ios::binary | std::ios::trunc);
  output << generate_source(*access);
  output.close();
  if (!output) return fail("cannot write " + output_path);
  return 0;
}

}  // namespace
}  // namespace velmoria::bridge::access_build

int main(int argument_count, char** arguments) {
  return velmoria::bridge::access_build::run(argument_count, arguments);
}
