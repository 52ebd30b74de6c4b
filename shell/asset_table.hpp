#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/transport/scheme_response.hpp"

namespace velmoria::shell {

struct Asset {
  std::string mime_type;
  std::string content;
};

// Page files compiled into the program, served by the local asset scheme. Empty in this program:
// the main window loads the hosted application instead.
class AssetTable {
 public:
  AssetTable() = default;
  explicit AssetTable(std::map<std::string, Asset, std::less<>> assets) : assets_(std::move(assets)) {}

  // The path itself, then with ".html", then with "/index.html", then "index.html".
  std::optional<Asset> lookup(std::string_view path) const;

  // The answer to a local asset request: the asset, or 404; both carry the page origin as the
  // allowed origin.
  bridge::SchemeResponse respond(std::string_view path, std::string_view page_origin) const;

 private:
  std::map<std::string, Asset, std::less<>> assets_;
};

}  // namespace velmoria::shell
