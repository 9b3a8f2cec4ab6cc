#pragma once
// Where host code sends events for the pages. Safe to call from any thread:
// the framework queues events raised off the main loop and delivers them there.
#include <nlohmann/json.hpp>
#include <string>

namespace talvane {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // To every window.
  virtual void emit_all(const std::string& event, nlohmann::json payload) = 0;
};

}  // namespace talvane
