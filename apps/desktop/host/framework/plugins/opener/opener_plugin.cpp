/*
 * Answers open_url in a fixed order: it refuses a named program, normalises the URL, tests it
 * against the call's scopes and only then launches it.
 */
#include "framework/plugins/opener/opener_plugin.h"

#include "framework/core/args.h"
#include "framework/plugins/opener/url_scope.h"

namespace talvane::framework {

OpenerPlugin::OpenerPlugin(std::unique_ptr<UrlLauncher> launcher) : launcher_(std::move(launcher)) {}

std::optional<Reply> OpenerPlugin::invoke(App&, const Invocation& call, const std::string& command) {
  if (command != "open_url") return std::nullopt;
  auto url = string_arg(call, "url");
  if (!url) return Reply(Error{url.error()});
  // A page naming the program to run would choose what this process starts.
  if (call.args.contains("with") && !call.args["with"].is_null())
    return Reply(error("Opening a URL with a chosen program is not allowed"));
  // The scopes and the launcher both get this form, so what was tested is what opens; the refusals
  // here quote the page's own text.
  auto normal = normalise_url(*url);
  if (!normal) return Reply(error("Not a valid URL: " + *url));
  if (!url_in_scope(call.scope_allow, call.scope_deny, *normal))
    return Reply(error("Not allowed to open URL: " + *url));
  if (auto launched = launcher_->launch(*normal); !launched) return Reply(Error{launched.error()});
  return Reply(nlohmann::ordered_json(nullptr));
}

}  // namespace talvane::framework
