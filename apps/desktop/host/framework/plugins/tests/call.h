#pragma once
// Calling a plugin as the page would.
#include <glib.h>
#include <gtest/gtest.h>

#include <optional>

#include "framework/core/plugin.h"

namespace talvane::testing {

inline framework::Invocation invocation(const std::string& command, nlohmann::json args,
                                        nlohmann::json allow = nlohmann::json::array()) {
  framework::Invocation call;
  call.command = command;
  call.args = std::move(args);
  call.window_label = "main";
  call.scope_allow = std::move(allow);
  return call;
}

// The plugin's answer; fails the test when the plugin does not know the command. A command
// that answers asynchronously is waited for on the main loop, as the host would.
inline framework::Reply call(framework::Plugin& plugin, framework::App& app, const std::string& command,
                             nlohmann::json args = nlohmann::json::object(),
                             nlohmann::json allow = nlohmann::json::array()) {
  auto request = invocation(command, std::move(args), std::move(allow));
  auto answer = std::make_shared<std::optional<framework::Reply>>();
  if (plugin.invoke_async(app, request, command, [answer](framework::Reply r) { answer->emplace(std::move(r)); })) {
    while (!*answer) g_main_context_iteration(nullptr, TRUE);
    return std::move(**answer);
  }
  auto reply = plugin.invoke(app, request, command);
  if (!reply) {
    ADD_FAILURE() << "no such command: " << command;
    return Error{"no such command"};
  }
  return std::move(*reply);
}

// The value of an answer that must succeed.
inline nlohmann::json value_of(const framework::Reply& reply) {
  EXPECT_TRUE(reply.ok()) << (reply.ok() ? "" : reply.error());
  return reply.ok() ? nlohmann::json::parse(reply.value().dump()) : nlohmann::json();
}

}  // namespace talvane::testing
