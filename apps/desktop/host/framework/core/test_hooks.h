#pragma once
// Observation points for the host's own end-to-end tests. In the shipped
// executable these do nothing; only the test build links the live versions.
#include <memory>
#include <nlohmann/json.hpp>

#include "framework/core/asset_provider.h"

namespace talvane::test_hooks {

// Appends one JSON line to the file named by TALVANE_TEST_PROBE.
void probe(const nlohmann::json& record);
// TALVANE_TEST_FAIL_CONTEXT=1: building the application context fails.
bool fail_context_requested();
// TALVANE_TEST_AUTOMATION=<socket path>: the host runs page scripts sent there.
const char* automation_socket();
// TALVANE_TEST_RECORD_LAUNCHES=1: links are recorded by the probe instead of opened.
bool record_launches();
// TALVANE_TEST_FRONTEND_DIR=<folder>: the pages are that built front end's files instead
// of the embedded ones (a journey builds one that talks to its own server). Nothing otherwise.
std::unique_ptr<AssetProvider> frontend_from_folder();

}  // namespace talvane::test_hooks
