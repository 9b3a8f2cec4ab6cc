#pragma once
#include <mutex>
#include <string>

#include "app_context.h"
#include "http/router.h"
#include "testing/faults.h"
#include "testing/holds.h"

namespace talvane::testing {

// A fixed answer the bench compares others with.
class StaticAnswer {
 public:
  void set(std::string body, std::string type) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    type_ = std::move(type);
  }
  http::Response get() {
    std::lock_guard lock(mutex_);
    http::Response response;
    response.content_type = type_;
    response.body = body_;
    return response;
  }

 private:
  std::mutex mutex_;
  std::string body_;
  std::string type_ = "application/json";
};

// State the test controls change; lives beside the server.
struct TestState {
  FaultTable faults;
  HoldTable holds;
  StaticAnswer static_answer;
};

// Routes under /__test/, registered only with --test-controls.
void add_test_routes(http::Router& router, AppContext& ctx, TestState& state);

}  // namespace talvane::testing
