#pragma once

#include <functional>
#include <string>
#include <variant>

#include "common/bytes.hpp"
#include "common/json.hpp"

namespace velmoria::bridge {

struct JsonReply {
  std::string json_text;  // already serialised; a command without a result answers "null"
};

struct BytesReply {
  Bytes bytes;
};

struct FailureReply {
  Json value;  // in practice a string carrying the message
};

using Reply = std::variant<JsonReply, BytesReply, FailureReply>;

// One-shot: called exactly once with the outcome, from any thread, or dropped unanswered.
using Responder = std::move_only_function<void(Reply)>;

inline Reply reply_json(const Json& value) { return JsonReply{value.dump()}; }
inline Reply reply_bytes(Bytes bytes) { return BytesReply{std::move(bytes)}; }
inline Reply reply_error(std::string message) { return FailureReply{Json(std::move(message))}; }

}  // namespace velmoria::bridge
