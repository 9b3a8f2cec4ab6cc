#pragma once
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

// A store is a plain file name inside the app's data folder: no folders, no way out of it.
Status check_store_name(const std::string& name);

}  // namespace talvane::framework
