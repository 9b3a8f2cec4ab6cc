#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace talvane::framework {

// Which page listens for which event, by window: the host asks before it hands a page a
// decision (a close request) that it would otherwise make itself.
class EventListeners {
 public:
  void add(const std::string& label, const std::string& event, long id);
  void remove(const std::string& label, long id);
  // The page reloaded or its window went: its listeners went with it.
  void forget(const std::string& label);
  bool has(std::string_view label, std::string_view event) const;

 private:
  std::map<std::string, std::map<long, std::string>, std::less<>> by_window_;
};

}  // namespace talvane::framework
