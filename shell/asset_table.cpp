/*
 * Looks up compiled-in page files by path and turns the result into a scheme response. lookup
 * tries a fixed list of candidate keys; respond calls it and builds either a 200 with the asset or
 * a plain-text 404.
 */
#include "shell/asset_table.hpp"

#include <spdlog/spdlog.h>

#include <array>

namespace velmoria::shell {

std::optional<Asset> AssetTable::lookup(std::string_view path) const {
  std::string key(path);
  // Drops one leading slash, so "/docs" and "docs" find the same key.
  if (key.starts_with('/')) key.erase(0, 1);
  // For "docs" the candidates are "docs", "docs.html", "docs/index.html" and then "index.html", so
  // any path falls back to the root index when one exists.
  const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html", "index.html"};
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (auto it = assets_.find(candidates[i]); it != assets_.end()) return it->second;
    // Logs each fallback except after the last candidate, which has nothing to fall back to.
    if (i + 1 < candidates.size()) {
      spdlog::debug("asset {} not found; falling back to {}", candidates[i], candidates[i + 1]);
    }
  }
  return std::nullopt;
}

bridge::SchemeResponse AssetTable::respond(std::string_view path, std::string_view page_origin) const {
  bridge::SchemeResponse response;
  // Added before the status is chosen, so both the asset and the 404 carry it.
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(page_origin));
  if (auto asset = lookup(path)) {
    response.status = 200;
    response.headers.emplace_back("Content-Type", asset->mime_type);
    response.body.assign(asset->content.begin(), asset->content.end());
  } else {
    static constexpr std::string_view not_found = "asset not found";
    response.status = 404;
    response.headers.emplace_back("Content-Type", "text/plain");
    response.body.assign(not_found.begin(), not_found.end());
  }
  return response;
}

}  // namespace velmoria::shell
