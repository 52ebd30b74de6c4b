/*
 * Runs a callable to completion on a new pthread that has a larger stack, then returns. The stack
 * size goes into thread attributes, and the run_work trampoline receives a pointer to the caller's
 * work object. The caller then blocks in pthread_join. That wait keeps the local work object alive
 * while the thread uses it.
 */
#include "app/startup/context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <memory>

#include "common/reserved_names.hpp"

namespace velmoria::app {
namespace {

using Work = std::move_only_function<void()>;

// Wraps pthread_attr_t so the attributes are destroyed on every return path, including a failed
// create. It cannot be copied, so destroy runs once.
class ThreadAttributes {
 public:
  ThreadAttributes() { pthread_attr_init(&attributes_); }
  ~ThreadAttributes() { pthread_attr_destroy(&attributes_); }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  pthread_attr_t* get() { return &attributes_; }

 private:
  pthread_attr_t attributes_;
};

void* run_work(void* data) {
  auto* work = static_cast<Work*>(data);
  // The system allows 15 bytes of name.
  std::string name(names::context_thread_name.substr(0, 15));
  pthread_setname_np(pthread_self(), name.c_str());
  (*work)();
  return nullptr;
}

// The pthread functions return an error number rather than setting errno, so that number is what
// strerror describes.
std::string failure(int error) { return "unable to create thread with 8MiB stack: " + std::string(std::strerror(error)); }

}  // namespace

std::expected<void, std::string> run_on_context_thread(std::move_only_function<void()> work) {
  ThreadAttributes attributes;
  if (int error = pthread_attr_setstacksize(attributes.get(), context_thread_stack_size)) {
    return std::unexpected(failure(error));
  }
  pthread_t thread;
  // &work points into this function's frame, which is valid only because the join below waits for
  // the thread to finish.
  if (int error = pthread_create(&thread, attributes.get(), run_work, &work)) return std::unexpected(failure(error));
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace velmoria::app
