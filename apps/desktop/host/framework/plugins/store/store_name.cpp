/*
 * Refuses a name that, joined to a folder, would not be one file directly inside it, and reports
 * the first rule it breaks.
 */
#include "framework/plugins/store/store_name.h"

namespace talvane::framework {

Status check_store_name(const std::string& name) {
  if (name.empty()) return error("A store name must not be empty");
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    return error("A store name must not contain a path separator: " + name);
  // As a C string the name would end here.
  if (name.find('\0') != std::string::npos) return error("A store name must not contain a NUL character");
  if (name == "." || name == "..") return error("A store name must not be . or ..: " + name);
  return ok();
}

}  // namespace talvane::framework
