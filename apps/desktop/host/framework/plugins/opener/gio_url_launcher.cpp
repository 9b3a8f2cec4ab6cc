/*
 * Opens a URL through GIO and turns a failure into a Status that names the URL.
 */
#include <gio/gio.h>

#include "framework/plugins/opener/url_launcher.h"

namespace talvane::framework {

Status GioUrlLauncher::launch(const std::string& url) {
  GError* failure = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &failure)) return ok();
  // Copied before the GError that owns the text is freed.
  std::string message = failure ? failure->message : "unknown error";
  if (failure) g_error_free(failure);
  return error("Failed to open " + url + ": " + message);
}

}  // namespace talvane::framework
