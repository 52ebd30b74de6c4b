#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <boost/url/url.hpp>

#include "common/bytes.hpp"
#include "common/headers.hpp"
#include "common/json.hpp"

namespace velmoria::bridge {

// A command's arguments: JSON, or raw bytes when the page sent binary data.
using InvokeBody = std::variant<Json, Bytes>;

// One decoded page request, the same whichever transport carried it.
struct InvokeMessage {
  std::string command;
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
  boost::urls::url page_url;
  InvokeBody body;
  HeaderList headers;
  std::string invoke_key;
};

}  // namespace velmoria::bridge
