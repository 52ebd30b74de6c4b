/*
 * Runs spawned tasks on a Boost.Asio thread pool that is held behind a private Pool type.
 */
#include "common/thread_pool_runner.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

namespace velmoria {

struct ThreadPoolRunner::Pool {
  explicit Pool(unsigned threads) : pool(threads) {}
  boost::asio::thread_pool pool;
};

ThreadPoolRunner::ThreadPoolRunner(unsigned threads) : pool_(std::make_unique<Pool>(threads)) {}

ThreadPoolRunner::~ThreadPoolRunner() {
  // stop() discards queued tasks that have not started, and join() then waits for running ones
  // before the pool is freed.
  pool_->pool.stop();
  pool_->pool.join();
}

void ThreadPoolRunner::spawn(std::move_only_function<void()> task) {
  // Asio wants copyable handlers; keep the task in a shared holder.
  auto holder = std::make_shared<std::move_only_function<void()>>(std::move(task));
  // The handler copies only the shared pointer, and the task runs once on a pool thread.
  boost::asio::post(pool_->pool, [holder] { (*holder)(); });
}

}  // namespace velmoria
