/*
 * Inert versions of the test hooks: nothing is recorded, and the queries answer false or null
 * whatever the environment holds.
 */
#include "framework/core/test_hooks.h"

namespace talvane::test_hooks {

void probe(const nlohmann::json&) {}
bool fail_context_requested() { return false; }

const char* automation_socket() { return nullptr; }

bool record_launches() { return false; }

std::unique_ptr<AssetProvider> frontend_from_folder() { return nullptr; }

}  // namespace talvane::test_hooks
