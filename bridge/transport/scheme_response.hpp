#pragma once

#include <functional>

#include "common/bytes.hpp"
#include "common/headers.hpp"

namespace velmoria::bridge {

// The answer to an `ipc` custom-scheme request; Content-Type travels in the headers.
struct SchemeResponse {
  int status = 200;
  HeaderList headers;
  Bytes body;
};

// One-shot: called at most once, possibly after the handler returned and from any thread.
using SchemeResponder = std::move_only_function<void(SchemeResponse)>;

}  // namespace velmoria::bridge
