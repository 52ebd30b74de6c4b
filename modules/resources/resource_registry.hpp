#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace velmoria::modules {

// A native object that a page holds by resource id.
class Resource {
 public:
  virtual ~Resource() = default;
};

// Resource id to native object, one per web view, one per window and one for the application.
class ResourceRegistry {
 public:
  // Stores the object under a fresh random id and returns the id.
  std::uint32_t add(std::shared_ptr<Resource> resource);
  std::shared_ptr<Resource> get(std::uint32_t rid) const;
  // False when no object has that id.
  bool close(std::uint32_t rid);
  // Releases every object.
  void clear();
  std::size_t size() const;

 private:
  mutable std::mutex resources_lock_;
  std::map<std::uint32_t, std::shared_ptr<Resource>> resources_;
};

}  // namespace velmoria::modules
