#pragma once
#include "framework/core/plugin.h"

namespace talvane::framework {

// A platform service registered by name; its commands arrive with its own module.
class ServicePlugin final : public Plugin {
 public:
  explicit ServicePlugin(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }

 private:
  std::string name_;
};

}  // namespace talvane::framework
