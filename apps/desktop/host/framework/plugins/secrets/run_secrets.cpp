/*
 * Holds named secrets in a map, zeroing an old value's bytes before it is replaced, erased or
 * destroyed, and raises a version number with each change so that a caller who noted it earlier
 * can tell that something has moved since.
 */
#include "framework/plugins/secrets/run_secrets.h"

#include <string.h>

namespace talvane::framework {
namespace {

void wipe(std::string& value) {
  // Unlike a memset before the clear, this overwrite may not be optimised away as a dead store.
  explicit_bzero(value.data(), value.size());
  value.clear();
}

}  // namespace

RunSecrets::~RunSecrets() {
  for (auto& [name, kept] : kept_) wipe(kept.value);
}

const RunSecrets::Kept* RunSecrets::find(const std::string& name) const {
  auto found = kept_.find(name);
  return found == kept_.end() ? nullptr : &found->second;
}

void RunSecrets::keep(const std::string& name, std::string value, bool lasting) {
  // A new name gets an empty entry here, so the wipe then has nothing to do.
  auto& kept = kept_[name];
  wipe(kept.value);
  kept.value = std::move(value);
  kept.lasting = lasting;
  ++version_;
}

bool RunSecrets::replace(const std::string& name, std::string value) {
  auto found = kept_.find(name);
  if (found == kept_.end()) return false;
  wipe(found->second.value);
  found->second.value = std::move(value);
  ++version_;
  return true;
}

void RunSecrets::mark_lasting(const std::string& name, bool lasting) {
  auto found = kept_.find(name);
  if (found == kept_.end()) return;
  found->second.lasting = lasting;
  ++version_;
}

void RunSecrets::forget(const std::string& name) {
  auto found = kept_.find(name);
  if (found == kept_.end()) return;
  wipe(found->second.value);
  kept_.erase(found);
  ++version_;
}

}  // namespace talvane::framework
