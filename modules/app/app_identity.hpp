#pragma once

#include <string>

namespace velmoria::modules {

// What the app module tells pages about the application.
struct AppIdentity {
  std::string name;        // product name, "Velmoria"
  std::string version;     // semantic version, "0.1.2"
  std::string identifier;  // reverse-domain identifier
};

}  // namespace velmoria::modules
