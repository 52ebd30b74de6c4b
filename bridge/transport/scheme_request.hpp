#pragma once

#include <string>

#include "common/bytes.hpp"
#include "common/headers.hpp"

namespace velmoria::bridge {

// An `ipc` custom-scheme request as the web view layer hands it over.
struct SchemeRequest {
  std::string method;
  std::string path;  // still percent-encoded, with its leading "/" and maybe a query
  HeaderList headers;
  Bytes body;
};

}  // namespace velmoria::bridge
