#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json.hpp"

namespace velmoria::bridge {

// What fills a page script template's placeholders. In the template a value placeholder is
// written `__TEMPLATE_name__` and becomes `JSON.parse('<the value's JSON text, escaped>')`; a raw
// placeholder is written `__RAW_name__` and becomes the given script text verbatim. Names are
// lower-case snake case.
struct TemplateArguments {
  std::vector<std::pair<std::string, Json>> values;
  std::vector<std::pair<std::string, std::string>> raw;
};

// Fills every placeholder in one pass (inserted text is not scanned again). Fails when the
// template names a placeholder without an argument, an argument is never used, or a placeholder
// is malformed: a compiled-in template and its caller must agree exactly.
std::expected<std::string, std::string> render_template(std::string_view script_template,
                                                        const TemplateArguments& arguments);

// A JSON text written into a single-quoted script string literal.
std::string single_quoted_script_string(std::string_view text);

// A string as a JSON string literal that is also a valid script expression.
std::string script_string_literal(std::string_view text);

}  // namespace velmoria::bridge
