/*
 * Lets tests run dialog code without a display. A test fills the two answer queues in a Script,
 * and each dialog records its request and takes the next answer from the front. The presenter only
 * refers to the Script, so the test can add answers and read requests after handing the presenter
 * to a plugin, but must keep the Script alive longer.
 */
#pragma once
// Answers dialogs from a script instead of a person, and keeps what was asked.
#include <deque>

#include "framework/core/dialog_presenter.h"

namespace talvane::testing {

class ScriptedPresenter final : public framework::DialogPresenter {
 public:
  struct Script {
    std::deque<std::optional<std::string>> save_answers;
    std::deque<bool> message_answers;
    std::vector<framework::SaveDialogRequest> save_requests;
    std::vector<framework::MessageRequest> message_requests;
  };
  explicit ScriptedPresenter(Script& script) : script_(script) {}

  std::optional<std::string> save(const framework::SaveDialogRequest& request) override {
    script_.save_requests.push_back(request);
    // An empty queue answers like a person who cancels, so a test that needs no choice can leave
    // it unfilled.
    auto answer = script_.save_answers.empty() ? std::nullopt : script_.save_answers.front();
    if (!script_.save_answers.empty()) script_.save_answers.pop_front();
    return answer;
  }
  bool message(const framework::MessageRequest& request) override {
    script_.message_requests.push_back(request);
    // With no answer left, the result is false.
    bool answer = !script_.message_answers.empty() && script_.message_answers.front();
    if (!script_.message_answers.empty()) script_.message_answers.pop_front();
    return answer;
  }

 private:
  Script& script_;
};

}  // namespace talvane::testing
