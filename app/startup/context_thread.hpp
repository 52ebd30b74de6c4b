#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace velmoria::app {

inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

// Runs `work` on a new thread with an 8 MiB stack, named "generated velmo context creation"
// (the system keeps its first 15 bytes), and waits for it to end.
std::expected<void, std::string> run_on_context_thread(std::move_only_function<void()> work);

}  // namespace velmoria::app
