#pragma once
// Observation points for the host's own end-to-end tests. In the shipped
// executable these do nothing; only the test build links the live versions.
#include <nlohmann/json.hpp>

namespace talvane::test_hooks {

// Appends one JSON line to the file named by TALVANE_TEST_PROBE.
void probe(const nlohmann::json& record);
// TALVANE_TEST_FAIL_CONTEXT=1: building the application context fails.
bool fail_context_requested();
// TALVANE_TEST_AUTOMATION=<socket path>: the host runs page scripts sent there.
const char* automation_socket();
// TALVANE_TEST_RECORD_LAUNCHES=1: links are recorded by the probe instead of opened.
bool record_launches();

}  // namespace talvane::test_hooks
