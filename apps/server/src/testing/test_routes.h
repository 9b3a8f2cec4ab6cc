#pragma once
#include <string>

#include "app_context.h"
#include "http/router.h"
#include "testing/faults.h"

namespace talvane::testing {

// State the test controls change; lives beside the server.
struct TestState {
  FaultTable faults;
  std::string static_body;  // the bench's baseline answer
  std::string static_type = "application/json";
};

// Routes under /__test/, registered only with --test-controls.
void add_test_routes(http::Router& router, AppContext& ctx, TestState& state);

// Deletes every row of every data table; the schema stays.
void wipe_database(db::Database& db);

}  // namespace talvane::testing
