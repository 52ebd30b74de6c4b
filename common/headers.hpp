#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoria {

// HTTP-style headers in arrival order; names compare without regard to ASCII case.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

bool header_name_equals(std::string_view a, std::string_view b);

// The first header of that name, if any.
std::optional<std::string_view> find_header(const HeaderList& headers, std::string_view name);

}  // namespace velmoria
