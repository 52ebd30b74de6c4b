/*
 * Fills script templates whose placeholders are `__TEMPLATE_name__` and `__RAW_name__`. The first
 * is replaced by a JSON.parse call on the quoted JSON of a value, the second by script text as
 * given. render_template scans for each "__" and asks placeholder_at whether a placeholder starts
 * there; if not, it copies one character and moves on. After the scan every argument must have
 * been used. The two string-literal helpers escape U+2028 and U+2029 so that a value stays inside
 * one literal.
 */
#include "bridge/scripts/script_template.hpp"

#include <algorithm>
#include <optional>
#include <set>

namespace velmoria::bridge {
namespace {

constexpr std::string_view value_prefix = "__TEMPLATE_";
constexpr std::string_view raw_prefix = "__RAW_";
constexpr std::string_view placeholder_end = "__";

// U+2028 and U+2029 end a line in older script engines even inside a string literal.
constexpr std::string_view line_separator = "\xE2\x80\xA8";
constexpr std::string_view paragraph_separator = "\xE2\x80\xA9";

bool is_name_character(char c) {
  // Names use lowercase ASCII letters, digits and underscores only, so an uppercase letter ends
  // the name.
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string json_text(const Json& value) {
  // Invalid UTF-8 is replaced instead of throwing, and non-ASCII text stays as UTF-8, which is why
  // the separators are escaped afterwards.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string escape_line_separators(std::string text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t index = 0; index < text.size();) {
    const auto rest = std::string_view(text).substr(index);
    // Works on bytes, matching the separators' three-byte UTF-8 form.
    if (rest.starts_with(line_separator)) {
      result += "\\u2028";
      index += line_separator.size();
    } else if (rest.starts_with(paragraph_separator)) {
      result += "\\u2029";
      index += paragraph_separator.size();
    } else {
      result += text[index++];
    }
  }
  return result;
}

struct Placeholder {
  bool is_value = false;
  std::string name;
  std::size_t length = 0;  // characters the placeholder takes in the template
};

// The placeholder starting at `position`, if one does.
std::expected<std::optional<Placeholder>, std::string> placeholder_at(std::string_view text,
                                                                      std::size_t position) {
  const auto rest = text.substr(position);
  std::string_view prefix;
  if (rest.starts_with(value_prefix)) {
    prefix = value_prefix;
  } else if (rest.starts_with(raw_prefix)) {
    prefix = raw_prefix;
  } else {
    return std::nullopt;
  }
  const auto body = rest.substr(prefix.size());
  // Name characters include '_', so the closing "__" is taken in and checked for afterwards:
  // "__RAW_core_script__;" gives "core_script__", the name "core_script" and a length of 6 + 13 =
  // 19.
  const auto name_end = std::ranges::find_if_not(body, is_name_character) - body.begin();
  const auto name_with_end = body.substr(0, static_cast<std::size_t>(name_end));
  const auto name = name_with_end.ends_with(placeholder_end)
                        ? name_with_end.substr(0, name_with_end.size() - placeholder_end.size())
                        : std::string_view{};
  // "__TEMPLATE_x___" yields the name "x_" and is rejected. Any text that starts with a prefix but
  // has no valid name fails the whole render instead of being copied through.
  if (name.empty() || name.front() < 'a' || name.front() > 'z' || name.ends_with('_')) {
    return std::unexpected("malformed placeholder at offset " + std::to_string(position));
  }
  return Placeholder{prefix == value_prefix, std::string(name),
                     prefix.size() + name_with_end.size()};
}

template <typename Entries>
auto find_argument(const Entries& entries, std::string_view name) {
  // A linear search in which the first entry with the name wins, so a later duplicate never takes
  // effect.
  return std::ranges::find_if(entries, [&](const auto& entry) { return entry.first == name; });
}

}  // namespace

// Escapes only backslash, quote, LF and CR; other control characters pass through unchanged.
std::string single_quoted_script_string(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size() + 2);
  escaped += '\'';
  for (const char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\'':
        escaped += "\\'";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  escaped += '\'';
  return escape_line_separators(std::move(escaped));
}

// A JSON string is also a valid double-quoted script literal once the separators are escaped.
std::string script_string_literal(std::string_view text) {
  return escape_line_separators(json_text(Json(std::string(text))));
}

std::expected<std::string, std::string> render_template(std::string_view script_template,
                                                        const TemplateArguments& arguments) {
  std::string rendered;
  rendered.reserve(script_template.size());
  std::set<std::string, std::less<>> used_values;
  std::set<std::string, std::less<>> used_raw;

  std::size_t position = 0;
  while (position < script_template.size()) {
    // Every "__" is a candidate. Where no placeholder starts, only one '_' is copied, so in
    // "___TEMPLATE_x__" the placeholder is still found one offset later.
    const auto next = script_template.find("__", position);
    if (next == std::string_view::npos) {
      rendered += script_template.substr(position);
      break;
    }
    rendered += script_template.substr(position, next - position);
    auto placeholder = placeholder_at(script_template, next);
    if (!placeholder) return std::unexpected(placeholder.error());
    if (!placeholder->has_value()) {
      rendered += script_template[next];
      position = next + 1;
      continue;
    }
    const auto& found = **placeholder;
    if (found.is_value) {
      const auto argument = find_argument(arguments.values, found.name);
      if (argument == arguments.values.end()) {
        return std::unexpected("no value given for placeholder `" + found.name + "`");
      }
      // The value is parsed at run time from single-quoted JSON text, so Json("https") becomes
      // JSON.parse('"https"').
      rendered += "JSON.parse(" + single_quoted_script_string(json_text(argument->second)) + ")";
      used_values.insert(found.name);
    } else {
      const auto argument = find_argument(arguments.raw, found.name);
      if (argument == arguments.raw.end()) {
        return std::unexpected("no script given for placeholder `" + found.name + "`");
      }
      rendered += argument->second;
      used_raw.insert(found.name);
    }
    // Skips past the placeholder, so inserted text is never rescanned and any placeholder pattern
    // inside it stays as it is.
    position = next + found.length;
  }

  // A placeholder may appear more than once, but every value and script given must fill at least
  // one.
  for (const auto& [name, value] : arguments.values) {
    if (!used_values.contains(name)) return std::unexpected("value `" + name + "` is not used");
  }
  for (const auto& [name, text] : arguments.raw) {
    if (!used_raw.contains(name)) return std::unexpected("script `" + name + "` is not used");
  }
  return rendered;
}

}  // namespace velmoria::bridge
