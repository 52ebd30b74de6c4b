/*
 * Maps random 32-bit ids to shared native objects under one mutex. Callers store an object with
 * add, look it up with get, and drop it with close or clear.
 */
#include "modules/resources/resource_registry.hpp"

#include <random>

namespace velmoria::modules {

std::uint32_t ResourceRegistry::add(std::shared_ptr<Resource> resource) {
  // Each thread seeds its own generator once, so drawing an id needs no lock for the generator.
  thread_local std::mt19937 generator{std::random_device{}()};
  std::lock_guard lock(resources_lock_);
  std::uint32_t rid = 0;
  // Draws again until the id is unused, so a collision never replaces a live object.
  do {
    rid = static_cast<std::uint32_t>(generator());
  } while (resources_.contains(rid));
  resources_.emplace(rid, std::move(resource));
  return rid;
}

std::shared_ptr<Resource> ResourceRegistry::get(std::uint32_t rid) const {
  std::lock_guard lock(resources_lock_);
  auto it = resources_.find(rid);
  // Returns a shared copy, so the object stays alive for the caller even if it is closed
  // meanwhile.
  return it == resources_.end() ? nullptr : it->second;
}

bool ResourceRegistry::close(std::uint32_t rid) {
  std::lock_guard lock(resources_lock_);
  return resources_.erase(rid) > 0;
}

void ResourceRegistry::clear() {
  // Release outside the lock: an object's destructor may reach back into registries.
  std::map<std::uint32_t, std::shared_ptr<Resource>> released;
  {
    std::lock_guard lock(resources_lock_);
    released.swap(resources_);
  }
}

std::size_t ResourceRegistry::size() const {
  std::lock_guard lock(resources_lock_);
  return resources_.size();
}

}  // namespace velmoria::modules
