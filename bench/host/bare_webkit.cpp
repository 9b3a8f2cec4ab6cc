// The floor the host is measured against: a bare WebKitGTK window that serves
// the same built front end from disk on the same scheme and reports when the
// page has loaded and when the app was ready, in the host's probe format.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app_ready.h"

// Set once in main before any page loads and then read by serve; request paths begin with a slash,
// so the directory is joined to them as it is.
static std::string dist;

static void serve(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path == "/" || path.empty()) path = "/index.html";
  std::ifstream in(dist + path, std::ios::binary);
  // A path with no file behind it gets the index page, so a route such as /dashboard still opens
  // the app.
  if (!in) in.open(dist + "/index.html", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The bytes are copied here and the stream holds its own reference, so both may outlive this
  // function's string and the two unrefs below.
  GBytes* data = g_bytes_new(bytes.data(), bytes.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  const char* type = path.ends_with(".js") ? "text/javascript" : path.ends_with(".css") ? "text/css" : "text/html";
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(bytes.size()), type);
  g_object_unref(stream);
  g_bytes_unref(data);
}

static void note(const std::string& record) {
  // With the variable unset nothing is recorded. Each record is appended and the file closed at
  // once, so a reader polling it sees the record straight away.
  if (const char* probe = std::getenv("TALVANE_TEST_PROBE"))
    if (FILE* f = std::fopen(probe, "a")) {
      std::fprintf(f, "%s\n", record.c_str());
      std::fclose(f);
    }
}

// Receives what app_ready_script returned, the paint time in epoch milliseconds. A script that
// failed gives null, and then no record is written.
static void ready(GObject* view, GAsyncResult* result, gpointer) {
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (!value) return;
  note("{\"probe\":\"app-ready\",\"label\":\"main\",\"at\":" + std::to_string(jsc_value_to_double(value)) + "}");
  g_object_unref(value);
}

static void loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  // Noted before the script starts, so the wait for the first paint is not part of the load time.
  note("{\"probe\":\"page-loaded\",\"label\":\"main\"}");
  webkit_web_view_call_async_javascript_function(view, app_ready_script, -1, nullptr, nullptr, nullptr, nullptr, ready,
                                                 nullptr);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <dist-dir>\n", argv[0]);
    return 2;
  }
  dist = argv[1];
  gtk_init(&argc, &argv);
  WebKitWebContext* ctx = webkit_web_context_get_default();
  // The scheme has to be known to the context before the view loads its first address on it.
  webkit_web_context_register_uri_scheme(ctx, "app", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(ctx), "app");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget* view = webkit_web_view_new_with_context(ctx);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(loaded), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "app://localhost/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
